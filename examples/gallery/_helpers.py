"""The gallery's signals and drawing helpers, shared by every example in this folder.

Every example works on the same five signals, all made here:

* ``chirp``: a linear chirp from 50 to 400 Hz,
* ``fm``: a sinusoidally modulated chirp, 250 Hz swinging +-100 Hz three times a second,
* ``crossing``: two linear chirps, one rising and one falling, crossing at mid-signal,
* ``noisy``: the linear chirp in white noise at 0 dB signal-to-noise ratio,
* ``call``: a bat-call-like recording: a 3 ms hyperbolic sweep down from 60 to 25 kHz with a
  weaker second harmonic and a little noise, sampled at 250 kHz. When the environment variable
  ``TFKIT_GALLERY_WAV`` names an integer PCM WAV file, 2048 samples of its first channel
  around its loudest instant are used instead (its true IF is then unknown).

The first four are sampled at 1 kHz, 1024 samples (1.024 s). Each comes with its true
instantaneous frequency (IF) in Hz, as returned by ``tfkit.test_signal``, so that the figures
can draw it over the estimates. The examples import this module from their own folder.
"""
import os
import wave

import numpy as np

import tfkit

FS = 1000.0      # sampling rate of the four synthetic test signals, Hz
N = 1024         # their number of samples
SEED = 20240607  # every random draw of the gallery starts from this seed


class Signal:
    """A signal with its sampling rate and its components' true IFs (Hz, NaN where absent)."""

    def __init__(self, key, title, x, fs, laws=()):
        self.key, self.title, self.x, self.fs = key, title, np.asarray(x), float(fs)
        self.laws = [np.asarray(law, dtype=float) for law in laws]

    @property
    def n(self):
        return self.x.shape[-1]

    @property
    def t(self):
        """Time of each sample in seconds, 0 at the first."""
        return np.arange(self.n) / self.fs

    def __repr__(self):
        return f"<{self.key}: {self.n} samples at {self.fs:g} Hz>"


def linear_chirp():
    x, law = tfkit.test_signal("lin", 50.0, 400.0, N, FS)
    return Signal("chirp", "linear chirp", x, FS, [law])


def fm_chirp():
    rate, deviation = 3.0, 100.0
    # The depth is the peak deviation over pi times the modulation rate.
    x, law = tfkit.test_signal("sin", 250.0, rate, N, FS, param=deviation / (np.pi * rate))
    return Signal("fm", "sinusoidal FM", x, FS, [law])


def crossing_chirps():
    up, law_up = tfkit.test_signal("lin", 50.0, 400.0, N, FS)
    down, law_down = tfkit.test_signal("lin", 400.0, 50.0, N, FS)
    return Signal("crossing", "two crossing chirps", up + down, FS, [law_up, law_down])


def noisy_chirp(snr_db=0.0):
    clean = linear_chirp()
    rng = np.random.default_rng(SEED)
    power = np.mean(clean.x ** 2)
    noise = rng.standard_normal(N) * np.sqrt(power / 10 ** (snr_db / 10))
    return Signal("noisy", f"chirp in noise ({snr_db:g} dB)", clean.x + noise, FS, clean.laws)


def bat_call():
    """A synthetic echolocation call: an FM sweep with its second harmonic, in light noise."""
    fs, n, start, length = 250e3, 1024, 150, 750
    _, sweep = tfkit.test_signal("hyp", 60e3, 25e3, length, fs)
    phase = 2 * np.pi * np.cumsum(sweep) / fs
    envelope = np.sin(np.linspace(0, np.pi, length)) ** 2
    x = np.zeros(n)
    x[start:start + length] = envelope * (np.cos(phase) + 0.3 * np.cos(2 * phase + 0.5))
    rng = np.random.default_rng(SEED + 1)
    x += 0.01 * rng.standard_normal(n)
    first, second = np.full(n, np.nan), np.full(n, np.nan)
    first[start:start + length] = sweep
    second[start:start + length] = 2 * sweep
    return Signal("call", "bat-like call", x, fs, [first, second])


def read_wav(path, count=2048):
    """Up to `count` samples of a WAV file's first channel around its loudest instant."""
    with wave.open(str(path), "rb") as w:
        fs, width, channels = w.getframerate(), w.getsampwidth(), w.getnchannels()
        raw = w.readframes(w.getnframes())
    if width == 1:
        data = np.frombuffer(raw, np.uint8).astype(float) - 128.0
    elif width == 3:
        b = np.frombuffer(raw, np.uint8).reshape(-1, 3).astype(np.int32)
        data = (b[:, 0] | (b[:, 1] << 8) | (b[:, 2] << 16)).astype(float)
        data[data >= 2 ** 23] -= 2 ** 24
    else:
        data = np.frombuffer(raw, {2: "<i2", 4: "<i4"}[width]).astype(float)
    data = data[:len(data) // channels * channels].reshape(-1, channels)[:, 0]
    data /= 2.0 ** (8 * width - 1)
    if len(data) > count:
        loudest = int(np.argmax(np.abs(data)))
        first = min(max(loudest - count // 2, 0), len(data) - count)
        data = data[first:first + count]
    return Signal("call", os.path.basename(str(path)), data, fs)


def recording():
    path = os.environ.get("TFKIT_GALLERY_WAV")
    return read_wav(path) if path else bat_call()


def signals():
    """The gallery's five signals, in the order the figures show them."""
    return [linear_chirp(), fm_chirp(), crossing_chirps(), noisy_chirp(), recording()]


# --- Drawing --------------------------------------------------------------------------------

def panels(count=5, title=None, width=4.4, height=3.2, columns=3):
    """A figure with `count` axes on a grid of `columns`; unused cells are hidden."""
    import matplotlib.pyplot as plt

    rows = -(-count // columns)
    fig, axes = plt.subplots(rows, columns, figsize=(width * columns, height * rows),
                             constrained_layout=True, squeeze=False)
    axes = axes.ravel()
    for ax in axes[count:]:
        ax.set_visible(False)
    if title:
        fig.suptitle(title)
    return fig, list(axes[:count])


def to_db(S, floor_db=40.0):
    """|S| in dB relative to its largest value, clipped at -floor_db."""
    mag = np.abs(S)
    peak = mag.max()
    if peak == 0:
        return np.full(mag.shape, -floor_db)
    with np.errstate(divide="ignore"):
        return np.maximum(20 * np.log10(mag / peak), -floor_db)


def _edges(centres):
    """Edges of the cells around equally spaced centres, for imshow's extent."""
    step = centres[1] - centres[0] if len(centres) > 1 else 1.0
    return centres[0] - step / 2, centres[-1] + step / 2


def show_tfd(ax, f, t, S, signal=None, title=None, floor_db=40.0, cmap="viridis", laws=True,
             scale="db"):
    """Draws S (rows at f in Hz, columns at t in s) with a colorbar and the true IFs.

    scale "db": |S| in dB relative to its peak, down to -floor_db; "linear": the real values
    relative to the largest magnitude, on a diverging map, so that the sign of oscillating
    cross-terms shows.
    """
    t0, t1 = _edges(t)
    f0, f1 = _edges(f)
    if scale == "db":
        values, lo, hi, label = to_db(S, floor_db), -floor_db, 0.0, "dB re peak"
    else:
        peak = np.abs(S).max() or 1.0
        values, lo, hi, label = np.real(S) / peak, -1.0, 1.0, "value / peak"
        cmap = "RdBu_r" if cmap == "viridis" else cmap
    image = ax.imshow(values, origin="lower", aspect="auto", cmap=cmap, extent=(t0, t1, f0, f1),
                      vmin=lo, vmax=hi, interpolation="nearest")
    ax.figure.colorbar(image, ax=ax, label=label, pad=0.01)
    if signal is not None and laws:
        draw_laws(ax, signal, color="white" if scale == "db" else "black")
    ax.set_xlim(t0, t1)
    ax.set_ylim(max(f0, 0.0), f1)
    ax.set_xlabel("time (s)")
    ax.set_ylabel("frequency (Hz)")
    if title or signal is not None:
        ax.set_title(title or signal.title)
    return image


def draw_laws(ax, signal, color="white", label="true IF"):
    """The signal's true IF laws as dashed lines (labelled once)."""
    for i, law in enumerate(signal.laws):
        ax.plot(signal.t, law, "--", color=color, lw=1.2, label=label if i == 0 else None)
