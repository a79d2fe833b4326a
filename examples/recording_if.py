"""Instantaneous frequency of a recording: a WAV file in, a figure and a short summary out.

    /usr/bin/python3 examples/recording_if.py speech.wav
    /usr/bin/python3 examples/recording_if.py speech.wav --out speech.png --start 1.2 --duration 0.8
    /usr/bin/python3 examples/recording_if.py stereo.wav --channel 2 --tfd ckd --duration 0.25

The file is read with the standard library's wave module: integer PCM of 8, 16, 24 or 32 bits,
one or several channels (the first is analysed unless --channel says otherwise), scaled to
[-1, 1). Other formats (floating point, compressed, broken files) are refused with exit status 2.

Two things are computed on the chosen part of the recording:
  * the instantaneous frequency (IF) in Hz, from the peaks of a spectrogram
    (tfkit.if_spectrogram); on a signal with several components, such as voiced speech, it
    follows the strongest one at each instant, which is a harmonic or formant, not always
    the pitch;
  * a time-frequency distribution to draw it on: the smoothed Rihaczek distribution's real
    part (tfkit.rihaczek, the default) or a compact-kernel distribution (tfkit.compact_kernel,
    --tfd ckd), sharper but costlier.
The figure shows the distribution in dB with the IF estimate over it; the summary gives the
median IF over the strong part of the recording: the instants whose short-time power lies
within 20 dB (STRONG_DB) of the loudest, which in speech is mostly the voiced sounds.

The distributions take memory growing as the square of the number of samples, so a long part
is cut (with a warning) to --max-samples; choose the part with --start and --duration.
"""
import argparse
import math
import sys
import wave
from pathlib import Path

import numpy as np

import tfkit

STRONG_DB = 20.0        # an estimate counts as strong within this many dB of the loudest instant
COLUMNS = 600           # about this many time steps in the IF and the figure
MAX_ROWS = 800          # frequency rows drawn at most (neighbouring rows are merged)
MAX_SAMPLES = {"rihaczek": 2 ** 16, "ckd": 2 ** 12}   # default cut per distribution
# WAV format codes the wave module refuses, by name, for the message that refuses them.
FORMAT_NAMES = {"3": "its samples are floating-point", "6": "its samples are A-law",
                "7": "its samples are mu-law",
                "65534": "its header is of the extensible kind, which this Python's wave module "
                         "does not read"}


class Refusal(Exception):
    """An input this example cannot or will not analyse: reported, exit status 2."""


# --- Reading ------------------------------------------------------------------------------------

def read_wav(path, channel=1, start=0.0, duration=None, max_samples=None):
    """One channel (counted from 1) of a part of an integer PCM WAV file.

    Returns (x, fs, info): x the samples in [-1, 1) as float64, fs in Hz, and info a dict
    describing the file and the part read. Only the part asked for is read from the file.
    """
    try:
        with wave.open(str(path), "rb") as w:
            fs, width = w.getframerate(), w.getsampwidth()
            channels, frames = w.getnchannels(), w.getnframes()
            if width > 4:
                raise Refusal(f"{path}: samples of {8 * width} bits are not supported "
                              "(8, 16, 24 or 32)")
            if frames == 0:
                raise Refusal(f"{path}: holds no samples")
            if not 1 <= channel <= channels:
                raise Refusal(f"{path}: has {channels} channel(s); --channel {channel} is not one")
            first = int(round(start * fs))
            if not 0 <= first < frames:
                raise Refusal(f"{path}: --start {start:g} s lies outside the recording "
                              f"(0 to {frames / fs:.3f} s)")
            count = frames - first
            if duration is not None:
                count = min(count, int(round(duration * fs)))
            cut = max_samples is not None and count > max_samples
            if cut:
                count = max_samples
            w.setpos(first)
            raw = w.readframes(count)
    except wave.Error as e:
        what = str(e)
        code = what.rpartition(":")[2].strip()
        if what.startswith("unknown format") and code in FORMAT_NAMES:
            what = FORMAT_NAMES[code]
        raise Refusal(f"{path}: cannot be read as an integer PCM WAV file ({what}); this "
                      "example reads 8-, 16-, 24- and 32-bit integer PCM: convert the file to "
                      "one of those first") from None
    except EOFError:
        raise Refusal(f"{path}: too short for a WAV file, or its header is cut short") from None
    except OSError as e:
        raise Refusal(f"{path}: {e.strerror or e}") from None

    frame_bytes = width * channels
    raw = raw[:len(raw) // frame_bytes * frame_bytes]   # a truncated file may end mid-frame
    if not raw:
        raise Refusal(f"{path}: holds no samples where asked (is the file cut short?)")
    x = pcm_to_float(raw, width).reshape(-1, channels)[:, channel - 1]
    info = dict(fs=fs, bits=8 * width, channels=channels, seconds=frames / fs, channel=channel,
                start=first / fs, samples=x.size, cut=cut)
    return x, fs, info


def pcm_to_float(raw, width):
    """Little-endian integer PCM bytes as float64 in [-1, 1). 8-bit WAV samples are unsigned,
    the wider ones signed."""
    if width == 1:
        return (np.frombuffer(raw, np.uint8).astype(np.float64) - 128.0) / 128.0
    if width == 3:
        # Put each 3-byte sample in the top of an int32; the arithmetic shift keeps the sign.
        b = np.frombuffer(raw, np.uint8).reshape(-1, 3)
        wide = np.zeros((b.shape[0], 4), np.uint8)
        wide[:, 1:] = b
        ints = wide.view("<i4")[:, 0] >> 8
    elif width in (2, 4):
        ints = np.frombuffer(raw, f"<i{width}")
    else:
        raise ValueError(f"no PCM samples of {width} bytes")
    return ints / float(2 ** (8 * width - 1))


# --- Analysis -----------------------------------------------------------------------------------

def odd_samples(seconds, fs):
    """A window of about `seconds`, as an odd number of samples (a centre sample), at least 15."""
    n = max(15, int(round(seconds * fs)))
    return n if n % 2 else n + 1


def strong_instants(x, fs, t, window, below_db=STRONG_DB):
    """True at the times t (s) whose power, averaged over `window` samples, lies within
    below_db dB of the loudest such time."""
    power = np.convolve(x * x, np.ones(window) / window, mode="same")
    p = power[np.clip(np.round(np.asarray(t) * fs).astype(int), 0, x.size - 1)]
    top = p.max()
    return (p > 0) & (p >= top * 10.0 ** (-below_db / 10.0))


def distribution(x, fs, tfd, window, hop):
    """(f, t, S): frequencies in Hz, times in s, S of shape (len(f), len(t))."""
    if tfd == "ckd":
        return tfkit.compact_kernel(x, fs, kernel="ckd", c=1.0, D=0.1, E=0.1)
    # The real part of the Rihaczek distribution, smoothed over the same window as the IF's
    # spectrogram: that tames its cross-terms. nfft is left to cover the whole signal.
    return tfkit.rihaczek(x, fs, hop=hop, window=window, real=True)


# --- Figure -------------------------------------------------------------------------------------

def fewer_rows(f, S, rows):
    """At most `rows` rows: each group of neighbouring rows becomes its largest value, so that a
    thin ridge stays visible however small the figure."""
    k = -(-f.size // rows)
    if k <= 1:
        return f, S
    m = f.size // k * k
    return f[:m].reshape(-1, k).mean(axis=1), S[:m].reshape(-1, k, S.shape[1]).max(axis=1)


def draw(out, f, t, S, t_if, f_if, strong, fmax, floor_db, title):
    """The distribution in dB (its negative values shown as the floor) with the IF over it."""
    import matplotlib
    matplotlib.use("Agg")           # files only, no display needed
    import matplotlib.pyplot as plt

    shown = f <= fmax
    f, S = fewer_rows(f[shown], S[shown], MAX_ROWS)
    power = np.maximum(S, 0.0)
    top = power.max()
    if top > 0:
        db = 10 * np.log10(np.maximum(power / top, 10.0 ** (-floor_db / 10)))
    else:
        db = np.full(power.shape, -floor_db)
    dt = t[1] - t[0] if t.size > 1 else 1.0
    df = f[1] - f[0] if f.size > 1 else 1.0
    extent = (t[0] - dt / 2, t[-1] + dt / 2, f[0] - df / 2, f[-1] + df / 2)

    fig, ax = plt.subplots(figsize=(9, 4.8), constrained_layout=True)
    image = ax.imshow(db, origin="lower", aspect="auto", extent=extent, cmap="magma",
                      vmin=-floor_db, vmax=0, interpolation="nearest")
    ax.plot(t_if, np.where(strong, f_if, np.nan), color="cyan", lw=1.2, label="IF estimate")
    ax.plot(t_if, np.where(strong, np.nan, f_if), color="cyan", lw=0.6, ls=":", alpha=0.6,
            label=f"IF, more than {STRONG_DB:g} dB down")
    ax.set(xlabel="time (s)", ylabel="frequency (Hz)", title=title, ylim=(0, fmax),
           xlim=extent[:2])
    ax.legend(loc="upper right", fontsize="small")
    fig.colorbar(image, ax=ax, label="dB re. the maximum")
    fig.savefig(out, dpi=120)
    plt.close(fig)


# --- The command --------------------------------------------------------------------------------

def parse(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("wav", help="the recording: an integer PCM WAV file")
    p.add_argument("--out", metavar="PNG",
                   help="the figure to write (default: <name>_if.png in the current folder)")
    p.add_argument("--channel", type=int, default=1, metavar="N",
                   help="channel to analyse, from 1 (1)")
    p.add_argument("--start", type=float, default=0.0, metavar="S",
                   help="start of the part, s (0)")
    p.add_argument("--duration", type=float, metavar="S",
                   help="length of the part, s (to the end)")
    p.add_argument("--tfd", choices=("rihaczek", "ckd"), default="rihaczek",
                   help="distribution drawn: smoothed Rihaczek (default) or compact-kernel")
    p.add_argument("--window", type=float, default=0.032, metavar="S",
                   help="spectrogram window of the IF estimate, s (0.032)")
    p.add_argument("--fmax", type=float, metavar="HZ",
                   help="highest frequency drawn, Hz (fs/2)")
    p.add_argument("--floor", type=float, default=60.0, metavar="DB",
                   help="dB range of the figure (60)")
    p.add_argument("--max-samples", type=int, metavar="N",
                   help="longest part analysed (2**16 with rihaczek, 2**12 with ckd)")
    args = p.parse_args(argv)
    if args.start < 0 or (args.duration is not None and args.duration <= 0):
        p.error("--start must be 0 or more and --duration more than 0")
    if args.window <= 0 or args.floor <= 0 or (args.max_samples is not None
                                                and args.max_samples < 64):
        p.error("--window and --floor must be positive, --max-samples at least 64")
    return args


def main(argv=None):
    args = parse(argv)
    prog = Path(sys.argv[0]).name
    limit = args.max_samples or MAX_SAMPLES[args.tfd]
    try:
        x, fs, info = read_wav(args.wav, args.channel, args.start, args.duration, limit)
        window = odd_samples(args.window, fs)
        if x.size < 2 * window:
            raise Refusal(f"{args.wav}: the part is {x.size} samples long; the IF window of "
                          f"{window} samples needs at least {2 * window}")
    except Refusal as e:
        print(f"{prog}: {e}", file=sys.stderr)
        return 2
    if info["cut"]:
        print(f"{prog}: warning: the part is long for a time-frequency distribution; analysing "
              f"its first {limit} samples ({limit / fs:.3f} s). Choose another part with "
              "--start and --duration, or raise --max-samples (memory grows as its square).",
              file=sys.stderr)

    peak = np.abs(x).max()
    peak_db = f"{20 * np.log10(peak):.1f} dBFS" if peak > 0 else "0 (silent)"
    x = x - x.mean()    # an offset would otherwise win the peak search at 0 Hz
    hop = max(1, math.ceil(x.size / COLUMNS))
    nfft = 2 ** math.ceil(math.log2(4 * window))   # a frequency grid 4 times finer than 1/window
    t_if, f_if = tfkit.if_spectrogram(x, fs, window=window, hop=hop, nfft=nfft)
    strong = strong_instants(x, fs, t_if, window) & np.isfinite(f_if)
    f, t, S = distribution(x, fs, args.tfd, window, hop)

    # Times in the figure count from the start of the file, not of the part.
    t0 = info["start"]
    out = Path(args.out) if args.out else Path(Path(args.wav).stem + "_if.png")
    name = {"rihaczek": "Rihaczek (real part, smoothed)", "ckd": "compact-kernel (ckd)"}[args.tfd]
    draw(out, f, t + t0, S, t_if + t0, f_if, strong, args.fmax or fs / 2, args.floor,
         f"{Path(args.wav).name}, channel {info['channel']}: {name} and IF")

    print(f"recording: {args.wav}: {info['seconds']:.3f} s, {fs} Hz, {info['bits']}-bit, "
          f"{info['channels']} channel(s)")
    print(f"analysed:  channel {info['channel']}, {t0:.3f} s to "
          f"{t0 + info['samples'] / fs:.3f} s ({info['samples']} samples), peak {peak_db}")
    if strong.any():
        print(f"median IF: {np.median(f_if[strong]):.1f} Hz over the strong part "
              f"({int(strong.sum())} of {f_if.size} estimates within {STRONG_DB:g} dB "
              "of the loudest)")
    else:
        print("median IF: none (the part is silent)")
    print(f"figure:    {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
