"""
The test signals
================

Every page of this gallery works on the same five signals, so that what one distribution or
estimator does can be compared with another on the same input. Four are made with
:func:`tfkit.test_signal`, which also returns the instantaneous frequency (IF) each sample was
made with: the *true IF* dashed over the pictures of the other pages. The fifth stands for a
real recording: a synthetic bat-like echolocation call (or your own WAV file, named by the
environment variable ``TFKIT_GALLERY_WAV``).
"""
import matplotlib.pyplot as plt
import numpy as np

from _helpers import panels, signals

sigs = signals()
for s in sigs:
    print(f"{s.title:28s} {s.n:5d} samples at {s.fs:8g} Hz = {s.n / s.fs:.4f} s")

# %%
# The waveforms
# -------------
# The four synthetic signals are real, of unit amplitude, sampled at 1 kHz for 1.024 s. The
# chirp in noise is the linear chirp with white Gaussian noise of the same power added (0 dB
# signal-to-noise ratio). The call lasts 3 ms within 4.1 ms sampled at 250 kHz; its envelope
# rises and falls smoothly, as a real call's does.

fig, axes = panels(len(sigs), "The gallery's signals", height=2.4)
for ax, s in zip(axes, sigs):
    ax.plot(s.t, s.x, lw=0.6)
    ax.set_title(s.title)
    ax.set_xlabel("time (s)")
    ax.set_ylabel("amplitude")
    ax.set_xlim(s.t[0], s.t[-1])

# %%
# Their instantaneous frequencies
# -------------------------------
# The linear chirp rises from 50 to 400 Hz; the modulated chirp swings +-100 Hz around 250 Hz
# three times a second; the crossing chirps are the linear chirp plus its mirror image, falling
# from 400 to 50 Hz, so the two components meet at 225 Hz at mid-signal. The call sweeps
# down from 60 to 25 kHz along a hyperbola (its period rises linearly with time) and carries a
# second harmonic at a third of its amplitude, from 120 down to 50 kHz, just below the
# recording's Nyquist frequency (125 kHz) at its start.

fig, axes = panels(len(sigs), "True instantaneous frequencies", height=2.6)
for ax, s in zip(axes, sigs):
    if not s.laws:
        ax.text(0.5, 0.5, "not known for a recording", ha="center", va="center",
                transform=ax.transAxes)
    for k, law in enumerate(s.laws):
        ax.plot(s.t, law, lw=1.5, label=f"component {k + 1}")
    if len(s.laws) > 1:
        ax.legend(loc="best", fontsize="small")
    ax.set_title(s.title)
    ax.set_xlabel("time (s)")
    ax.set_ylabel("frequency (Hz)")
    ax.set_xlim(s.t[0], s.t[-1])
    ax.set_ylim(0, s.fs / 2)

plt.show()
