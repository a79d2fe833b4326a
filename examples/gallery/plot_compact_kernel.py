"""
Compact-kernel distribution
===========================

:func:`tfkit.compact_kernel` smooths the Wigner-Ville distribution of a real signal with a
kernel of compact support in the ambiguity (lag-Doppler) domain. The ``'ckd'`` kernel has a lag
width ``D`` and a Doppler width ``E`` (fractions of the ranges) and a decay ``c``: narrow widths
suppress the cross-terms, which lie far from the origin of the ambiguity domain, and blur the
auto-terms, which lie near it. The output has a column per sample and rows ``fs / (2 * P)``
apart, P the smallest power of two not below the signal's length.
"""
import time

import matplotlib.pyplot as plt

import tfkit
from _helpers import panels, show_tfd, signals

C, D, E = 1.0, 0.1, 0.1

sigs = signals()
fig, axes = panels(len(sigs), f"tfkit.compact_kernel, kernel 'ckd', c = {C}, D = {D}, E = {E}")
for ax, s in zip(axes, sigs):
    start = time.perf_counter()
    f, t, S = tfkit.compact_kernel(s.x, s.fs, kernel="ckd", c=C, D=D, E=E)
    print(f"{s.title:28s} S {S.shape[0]} x {S.shape[1]}, "
          f"{1e3 * (time.perf_counter() - start):.1f} ms")
    show_tfd(ax, f, t, S, s)
axes[0].legend(loc="upper left", fontsize="small")

# %%
# Narrower and wider kernels
# --------------------------
# On the two crossing chirps: a narrow kernel (small D and E) smooths more, so the cross-term
# midway between the components fades and the components thicken; a wide one
# keeps them sharp and lets the cross-terms through.

crossing = sigs[2]
widths = [0.05, 0.1, 0.3]
fig, axes = panels(len(widths), "Two crossing chirps, 'ckd' kernels of three widths")
for ax, w in zip(axes, widths):
    f, t, S = tfkit.compact_kernel(crossing.x, crossing.fs, kernel="ckd", c=C, D=w, E=w)
    show_tfd(ax, f, t, S, crossing, title=f"D = E = {w}")

plt.show()
