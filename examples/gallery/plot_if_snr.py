r"""
IF accuracy against noise, and the Cramér–Rao bound
===================================================

How close do the estimators come to the best any unbiased estimator can do? This page
estimates the frequency of a single tone in white noise with :func:`tfkit.if_pwvd`,
:func:`tfkit.if_spectrogram` and :func:`tfkit.if_rls` over a range of signal-to-noise ratios
(SNR), a few dozen Monte-Carlo runs each (random frequency between 150 and 350 Hz, random
phase, new noise), and compares the mean-square error (MSE) with the Cramér–Rao bound (CRB).

The bound
---------
Let :math:`z_n = A e^{j(\omega n + \phi)} + w_n`, :math:`n = 0 \ldots N-1`, with complex white
Gaussian noise of total power :math:`\sigma^2` and :math:`\mathrm{SNR} = A^2/\sigma^2`. The
Fisher information of :math:`(\omega, \phi)` is
:math:`\frac{2A^2}{\sigma^2}\begin{pmatrix}\sum n^2 & \sum n\\ \sum n & N\end{pmatrix}`
(the amplitude decouples from both), and inverting it gives

.. math::

   \operatorname{var}(\hat\omega) \ge \frac{\sigma^2}{2A^2}\,
   \frac{N}{N\sum n^2 - (\sum n)^2} = \frac{6}{\mathrm{SNR}\, N (N^2 - 1)}.

A real tone :math:`A\cos(\omega n + \phi)` in real white noise of variance :math:`\sigma^2` has
:math:`\mathrm{SNR} = A^2 / (2\sigma^2)` (signal power over noise power); its analytic signal is
a complex tone of amplitude A whose noise, of power :math:`2\sigma^2`, lies in half the band, so
the complex tone's SNR is effectively halved. With :math:`f = \omega f_s / 2\pi` in Hz:

.. math::

   \operatorname{var}(\hat f) \ge \frac{12 f_s^2}{(2\pi)^2\, \mathrm{SNR}\, N (N^2 - 1)}
   \quad\text{(real tone)}, \qquad
   \operatorname{var}(\hat f) \ge \frac{6 f_s^2}{(2\pi)^2\, \mathrm{SNR}\, N (N^2 - 1)}
   \quad\text{(complex tone)}.

The bound is for an estimate made from N samples. The estimators here are local: each
estimate looks at a window of W samples (the peak estimators' ``window``), so the bound that
applies is the one with :math:`N = W`, not the signal's length. ``if_rls`` has no window but
forgets by ``alpha`` per sample; with :math:`\alpha = (W - 1)/(W + 1)` its exponential weights
have the same equivalent length, :math:`(\sum w)^2 / \sum w^2 = (1 + \alpha)/(1 - \alpha) = W`.
We use the real-tone form on real test signals, as :func:`tfkit.test_signal` makes them and as
recordings are, and check the complex-tone form on complex ones.
"""
import time

import matplotlib.pyplot as plt
import numpy as np

import tfkit
from _helpers import SEED

FS = 1000.0                 # Hz
N = 256                     # samples per run
W = 127                     # the peak estimators' window: the bound's N
NFFT = 65536                # fine frequency grid, so that rounding to it stays below the bound
ALPHA = (W - 1) / (W + 1)   # if_rls forgets with the same equivalent length
RUNS = 40
SNRS_DB = np.arange(-10.0, 31.0, 5.0)
HOP = 64                    # estimates at samples 0, 64, 128, 192: the one at 128 is used


def crb(snr_db, real):
    snr = 10 ** (snr_db / 10)
    return (12.0 if real else 6.0) * FS ** 2 / ((2 * np.pi) ** 2 * snr * W * (W ** 2 - 1))


def trial(snr_db, real, rng):
    """Squared errors (Hz^2) of the three estimators over RUNS noisy tones."""
    f0 = rng.uniform(150.0, 350.0, RUNS)
    phase = rng.uniform(0.0, 2 * np.pi, RUNS)
    arg = 2 * np.pi * f0[:, None] * np.arange(N) / FS + phase[:, None]
    power = 10 ** (-snr_db / 10)          # noise power for a tone of unit amplitude ...
    if real:                              # ... whose power is 1/2 when real
        x = np.cos(arg) + np.sqrt(power / 2) * rng.standard_normal((RUNS, N))
    else:
        x = np.exp(1j * arg) + np.sqrt(power / 2) * (rng.standard_normal((RUNS, N))
                                                     + 1j * rng.standard_normal((RUNS, N)))
    # One call per estimator for all runs: the runs are channels along the first axis.
    _, f_pwvd = tfkit.if_pwvd(x, FS, window=W, hop=HOP, nfft=NFFT)
    # The spectrogram's segment has an even length: W + 1 samples, centred at 127.5.
    _, f_spec = tfkit.if_spectrogram(x, FS, window=W + 1, hop=HOP, nfft=NFFT)
    _, f_rls = tfkit.if_rls(x, FS, alpha=ALPHA)
    return {"if_pwvd": (f_pwvd[:, 2] - f0) ** 2,
            "if_spectrogram": (f_spec[:, 1] - f0) ** 2,
            "if_rls": (f_rls[:, -1] - f0) ** 2}


# %%
# Running the experiment
# ----------------------
# Each estimator is called once per SNR with all runs stacked as channels. The peak
# estimators' error is read at mid-signal, where the whole window lies inside the signal;
# ``if_rls``'s at the last sample, long after it has settled.

rng = np.random.default_rng(SEED)
start = time.perf_counter()
mse = {}
for real in (True, False):
    errors = [trial(snr_db, real, rng) for snr_db in SNRS_DB]
    mse[real] = {name: np.array([e[name].mean() for e in errors]) for name in errors[0]}
print(f"{2 * len(SNRS_DB)} SNRs x {RUNS} runs x 3 estimators: "
      f"{time.perf_counter() - start:.2f} s")

for real in (True, False):
    print("real tone" if real else "complex tone")
    print(f"  {'SNR dB':>6s} {'CRB':>10s} {'if_pwvd':>10s} {'if_spectrogram':>14s} {'if_rls':>10s}")
    for k, snr_db in enumerate(SNRS_DB):
        m = mse[real]
        print(f"  {snr_db:6.0f} {crb(snr_db, real):10.3g} {m['if_pwvd'][k]:10.3g} "
              f"{m['if_spectrogram'][k]:14.3g} {m['if_rls'][k]:10.3g}")

# %%
# The mean-square error against the bound
# ---------------------------------------
# Above a threshold SNR the peaks of the spectrogram and of the pseudo Wigner-Ville
# distribution land at the tone and their MSE follows the bound for N = W: the peak of a
# W-sample periodogram is the maximum-likelihood estimate of a single tone's frequency. The
# threshold lies near -5 dB for ``if_spectrogram`` and some 5 dB higher for ``if_pwvd``, whose
# lag products multiply the noise by itself. Below it a noise peak wins somewhere in the band
# and the error jumps towards that of a frequency drawn at random (some 10^3 to 10^4 Hz^2).
# With 40 runs each point scatters by some 20 % around its expectation, so a few fall a
# little below the bound. With a coarser FFT the MSE would stop falling at the rounding of the
# frequency grid (``fs / (2 * NFFT)`` and ``fs / NFFT``, rounded down), which is why ``nfft``
# is large here. ``if_rls`` stays far above the bound, and on the real tone levels off: its
# one-step linear predictor uses the correlation between neighbouring samples only, not the
# phase's slope across its whole memory, so it cannot be efficient; it is the estimator for
# a frequency that changes at every sample, not for a steady tone.

fig, axes = plt.subplots(1, 2, figsize=(12, 4.6), constrained_layout=True, sharey=True)
fine = np.linspace(SNRS_DB[0], SNRS_DB[-1], 200)
for ax, real in zip(axes, (True, False)):
    ax.semilogy(fine, crb(fine, real), "k-", lw=2, label=f"CRB, N = W = {W}")
    for (name, values), marker in zip(mse[real].items(), "osd"):
        ax.semilogy(SNRS_DB, values, marker + "--", label=f"tfkit.{name}")
    ax.set_title(("real tone: CRB = 12 fs² / ((2π)² SNR N (N² - 1))" if real else
                  "complex tone: CRB = 6 fs² / ((2π)² SNR N (N² - 1))"), fontsize="medium")
    ax.set_xlabel("SNR (dB)")
    ax.grid(True, which="both", alpha=0.3)
axes[0].set_ylabel("mean-square error (Hz²)")
axes[0].legend(loc="lower left", fontsize="small")
fig.suptitle(f"Frequency of a tone at {FS:g} Hz, window W = {W} samples, {RUNS} runs per point")

plt.show()
