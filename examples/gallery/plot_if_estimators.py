"""
Instantaneous-frequency estimators
==================================

Four estimators of the instantaneous frequency (IF) in Hz, each drawn in red over the smoothed
Rihaczek distribution of the same signal, with the true IF dashed in white:

* :func:`tfkit.if_pwvd`: the frequency of the peak of the pseudo Wigner-Ville distribution, on
  a grid of ``fs / (2 * NFFT)``;
* :func:`tfkit.if_spectrogram`: the frequency of the peak of the spectrogram, on a grid of
  ``fs / NFFT``;
* :func:`tfkit.if_rls`: an adaptive linear predictor updated by recursive least squares,
  forgetting the past by a factor ``alpha`` per sample; an estimate at every sample;
* :func:`tfkit.if_lms`: the same predictor adapted by least mean squares with step ``mu``.

The peak estimators follow the strongest component at each instant; the adaptive ones follow
the signal's mean frequency, so on two components they settle in between. All four return
NaN (peak estimators) or 0 (adaptive ones, at the first sample) where no estimate can be
formed.
"""
import time

import matplotlib.pyplot as plt
import numpy as np

import tfkit
from _helpers import panels, show_tfd, signals

WINDOW, HOP = 127, 8

sigs = signals()
backgrounds = [tfkit.rihaczek(s.x, s.fs, hop=4, window=63) for s in sigs]

estimators = [
    ("tfkit.if_pwvd", lambda s: tfkit.if_pwvd(s.x, s.fs, window=WINDOW, hop=HOP, nfft=512)),
    ("tfkit.if_spectrogram",
     lambda s: tfkit.if_spectrogram(s.x, s.fs, window=WINDOW, hop=HOP, nfft=512)),
    ("tfkit.if_rls", lambda s: tfkit.if_rls(s.x, s.fs, alpha=0.95)),
    ("tfkit.if_lms", lambda s: tfkit.if_lms(s.x, s.fs, mu=0.05)),
]


def rms_error(s, t, f):
    """RMS error against the first true IF, where both are defined (Hz)."""
    if not s.laws:
        return float("nan")
    truth = np.interp(t, s.t, s.laws[0])
    ok = np.isfinite(f) & np.isfinite(truth)
    return float(np.sqrt(np.mean((f[ok] - truth[ok]) ** 2)))


# %%
# Each estimator on the five signals
# ----------------------------------
# The peak estimators use a window of 127 samples and an FFT of 512 points, one estimate every
# 8 samples; ``if_rls`` forgets by 0.95 a sample (a memory of some 20 samples) and
# ``if_lms`` adapts by 0.05. The printed RMS error is taken against the first true IF (for the
# crossing chirps, the rising one; for the call, the fundamental).

for name, estimate in estimators:
    fig, axes = panels(len(sigs), name)
    for ax, s, (f_bg, t_bg, S_bg) in zip(axes, sigs, backgrounds):
        start = time.perf_counter()
        t, f = estimate(s)
        elapsed = time.perf_counter() - start
        print(f"{name:22s} {s.title:28s} {len(t):5d} estimates, RMS error "
              f"{rms_error(s, t, f):9.1f} Hz, {1e3 * elapsed:.1f} ms")
        show_tfd(ax, f_bg, t_bg, S_bg, s, cmap="Greys_r")
        style = ".-" if len(t) < 200 else "-"
        ax.plot(t, f, style, color="red", lw=0.8, ms=2.5, label="estimate")
    axes[0].legend(loc="upper left", fontsize="small")

# %%
# What the pictures show
# ----------------------
# On one clean component every estimator follows the law; the adaptive ones lag behind a fast
# change (the modulated chirp's turns) by about their memory. At 0 dB the peak estimators
# still find the chirp at most instants, with a few outliers where a noise peak wins; the
# adaptive estimators, which see only a short memory, wander. On the crossing chirps the peak
# estimators jump from one component to the other; the adaptive ones give a frequency between
# them.

plt.show()
