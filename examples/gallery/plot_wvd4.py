"""
Fourth-order Wigner-Ville distribution
======================================

:func:`tfkit.wvd4` transforms, over the lag, the fourth-order lag products of the analytic
signal (interpolated to twice its rate) within a window of ``window`` lags. For a
linear chirp the fourth-order products keep the phase's curvature out of the product much
as the Wigner-Ville distribution does, so the chirp's energy gathers along its IF; for a law that
bends (the modulated chirp, the call) it stays more concentrated than a second-order
distribution with the same window would. The price is more cross-terms between components:
every pair, and every pair of pairs, of the four factors makes one.
"""
import time

import matplotlib.pyplot as plt

import tfkit
from _helpers import panels, show_tfd, signals

WINDOW = 127   # lags
HOP = 4        # samples between columns
FLOOR = 60     # dB: the distribution is of fourth order in the signal, so its range is wider

sigs = signals()
fig, axes = panels(len(sigs), f"tfkit.wvd4, window {WINDOW} lags, hop {HOP}")
for ax, s in zip(axes, sigs):
    start = time.perf_counter()
    f, t, S = tfkit.wvd4(s.x, s.fs, window=WINDOW, hop=HOP, nfft=256)
    elapsed = time.perf_counter() - start
    print(f"{s.title:28s} S {S.shape[0]} x {S.shape[1]}, rows {f[1] - f[0]:.4g} Hz apart, "
          f"{1e3 * elapsed:.1f} ms")
    show_tfd(ax, f, t, S, s, floor_db=FLOOR)
axes[0].legend(loc="upper left", fontsize="small")

# %%
# Reading the pictures
# --------------------
# The rows are ``fs / (4 * NFFT)`` apart (here NFFT = 256: under 1 Hz at 1 kHz) and cover 0
# to ``fs / 2``. On the two crossing chirps the cross-terms stand halfway between the
# components and oscillate; in noise the fourth power of the signal raises the noise floor
# more than a second-order distribution would, which is the usual price of higher-order
# products at low signal-to-noise ratio.

plt.show()
