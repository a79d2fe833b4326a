"""
Rihaczek distribution, plain and smoothed
=========================================

:func:`tfkit.rihaczek` forms ``z(t) * conj(Z(f)) * exp(-2j*pi*f*t)`` from the analytic signal z
and its spectrum Z. Without smoothing it is sharp in time and frequency at once but carries
strong cross-terms between components (and between every time and every frequency at which a
single component has energy); with a ``window``, Z is a short-time spectrum around each time,
which keeps the picture near the components, as a spectrogram would, at the cost of
frequency resolution. The real part (``real=True``) is the Levin distribution.
"""
import time

import matplotlib.pyplot as plt

import tfkit
from _helpers import panels, show_tfd, signals

HOP = 4

sigs = signals()

# %%
# Unsmoothed
# ----------
# The magnitude of the complex distribution is ``|z(t)| |Z(f)|``, the envelope times the
# spectrum, which says nothing about when each frequency occurs; the real part (the Levin
# distribution, ``real=True``) does. It is drawn here on a linear scale, red positive and blue
# negative: along each IF its values add up, and everywhere else the signal has energy
# (every time and frequency it ever occupied) they oscillate in sign.

fig, axes = panels(len(sigs), f"tfkit.rihaczek, real part, no smoothing, hop {HOP}")
for ax, s in zip(axes, sigs):
    start = time.perf_counter()
    f, t, S = tfkit.rihaczek(s.x, s.fs, hop=HOP, real=True)
    print(f"plain     {s.title:28s} {S.shape[0]} x {S.shape[1]}, "
          f"{1e3 * (time.perf_counter() - start):.1f} ms")
    show_tfd(ax, f, t, S, s, scale="linear")
axes[0].legend(loc="upper left", fontsize="small")

# %%
# Smoothed with a Hann window
# ---------------------------
# A window of 63 samples (63 ms at 1 kHz, 0.25 ms for the call) around each time, and the
# magnitude of the complex distribution in dB: the components stand out clearly, the cross-terms are gone except where the components
# are closer than the window's resolution (the crossing point).

WINDOW = 63
fig, axes = panels(len(sigs), f"tfkit.rihaczek, Hann window of {WINDOW} samples, hop {HOP}")
for ax, s in zip(axes, sigs):
    start = time.perf_counter()
    f, t, S = tfkit.rihaczek(s.x, s.fs, hop=HOP, window=WINDOW, window_type="hann")
    print(f"smoothed  {s.title:28s} {S.shape[0]} x {S.shape[1]}, "
          f"{1e3 * (time.perf_counter() - start):.1f} ms")
    show_tfd(ax, f, t, S, s)
axes[0].legend(loc="upper left", fontsize="small")

plt.show()
