"""
Ambiguity function
==================

:func:`tfkit.ambiguity` transforms over time the lag products ``z(i + m) * conj(z(i - m))`` of
the analytic signal: row ``m`` holds a delay of ``2 m / fs`` between the two factors, and each
column a Doppler frequency. It is the domain in which the distributions' kernels act: the
auto-terms of every component pass through the origin, the cross-terms between two components
lie away from it, at the delay and Doppler that separate them.
"""
import time

import matplotlib.pyplot as plt
import numpy as np

import tfkit
from _helpers import panels, show_tfd, signals

sigs = signals()
fig, axes = panels(len(sigs), "|tfkit.ambiguity| in dB")
for ax, s in zip(axes, sigs):
    start = time.perf_counter()
    delay, doppler, A = tfkit.ambiguity(s.x, s.fs)
    print(f"{s.title:28s} A {A.shape[0]} x {A.shape[1]}, "
          f"{1e3 * (time.perf_counter() - start):.1f} ms")
    # Rows are delays (drawn up), columns Doppler frequencies (drawn across).
    show_tfd(ax, delay, doppler, A, title=s.title)
    ax.set_xlabel("Doppler (Hz)")
    ax.set_ylabel("delay (s)")
    ax.set_ylim(delay[0], delay[-1])
    span = 0.3 * s.fs if s.key != "call" else 0.5 * s.fs
    ax.set_xlim(-span, span)
    ax.locator_params(axis="x", nbins=5)

# %%
# Reading the pictures
# --------------------
# A linear chirp of rate ``k`` (Hz per second) puts its energy along the line where the Doppler
# is ``k`` times the delay, through the origin (measured below); the noise adds a floor everywhere but at the
# origin, where it piles up. The two crossing chirps give two such lines of opposite slope
# through the origin (the auto-terms); their cross-terms fill the diamond between the lines.
# As the two chirps share their centre in time and frequency, the cross-terms come close to
# the origin too, which is why the distributions keep some of them at the crossing. The modulated
# chirp's auto-term bends around the origin; the distributions' kernels keep a region
# around the origin and weight down the rest.

# The linear chirp's ridge, measured: the Doppler of the largest value on a few delay rows,
# over the delay, is the chirp's rate.

chirp = sigs[0]
rate = (chirp.laws[0][-1] - chirp.laws[0][0]) / (chirp.t[-1] - chirp.t[0])
delay, doppler, A = tfkit.ambiguity(chirp.x, chirp.fs)
rows = np.searchsorted(delay, [0.2, 0.4, 0.6])
slopes = doppler[np.argmax(np.abs(A[rows]), axis=1)] / delay[rows]
print(f"chirp rate {rate:.1f} Hz/s; ridge slope at delays {np.round(delay[rows], 3)} s: "
      f"{np.round(slopes, 1)} Hz/s")

plt.show()
