"""
The distributions side by side
==============================

Every time-frequency distribution trades three things against one another: how narrow a
component's ridge is (resolution), how much energy appears where there is no component
(cross-terms, and smoothing's spread), and how long it takes to compute (cost). This page
computes each distribution of tfkit on the same two-component signal, the two crossing chirps,
draws them side by side, times each call with :func:`time.perf_counter`, and measures the
other two:

* **ridge width**: the width at half height of the rising chirp's peak in each column where
  the two chirps are more than 150 Hz apart, in Hz (median over those columns);
* **off-ridge share**: the share of the distribution's magnitude in those columns that lies
  more than 40 Hz away from both true IFs: cross-terms, and whatever smoothing spreads that far.
"""
import time

import matplotlib.pyplot as plt
import numpy as np

import tfkit
from _helpers import crossing_chirps, panels, show_tfd

s = crossing_chirps()

# name, call, drawing scale
distributions = [
    ("Rihaczek, real part (Levin)", lambda: tfkit.rihaczek(s.x, s.fs, real=True), "linear"),
    ("Rihaczek, Hann window 63",
     lambda: tfkit.rihaczek(s.x, s.fs, window=63, window_type="hann"), "db"),
    ("fourth-order WVD, window 127", lambda: tfkit.wvd4(s.x, s.fs, window=127, nfft=256), "db"),
    ("compact kernel 'ckd', D = E = 0.1",
     lambda: tfkit.compact_kernel(s.x, s.fs, kernel="ckd", c=1.0, D=0.1, E=0.1), "db"),
    ("compact kernel 'csk', D = 0.1",
     lambda: tfkit.compact_kernel(s.x, s.fs, kernel="csk", c=1.0, D=0.1), "db"),
    ("compact kernel 'mfk', two terms at +-45 deg",
     lambda: tfkit.compact_kernel(s.x, s.fs, kernel="mfk", c=1.0, D=[0.1, 0.1], E=[0.02, 0.02],
                                  theta=[-45.0, 45.0]), "db"),
]


def ridge_width(f, column, f_true):
    """Width at half height (Hz) of the peak of `column` within 30 Hz of f_true."""
    near = np.flatnonzero(np.abs(f - f_true) < 30)
    k = near[np.argmax(column[near])]
    half = column[k] / 2
    lo = hi = k
    while lo > 0 and column[lo - 1] >= half:
        lo -= 1
    while hi < len(column) - 1 and column[hi + 1] >= half:
        hi += 1
    return (hi - lo + 1) * (f[1] - f[0])


def measure(f, t, S):
    """(ridge width in Hz, off-ridge share in %) of a distribution of the crossing chirps."""
    M = np.abs(S)
    law_up, law_down = (np.interp(t, s.t, law) for law in s.laws)
    cols = np.flatnonzero((np.abs(law_up - law_down) > 150) & (t > 0.05) & (t < s.t[-1] - 0.05))
    width = np.median([ridge_width(f, M[:, c], law_up[c]) for c in cols])
    rows = f[:, None]
    on_ridge = (np.abs(rows - law_up[cols]) < 40) | (np.abs(rows - law_down[cols]) < 40)
    part = M[:, cols]
    return width, 100 * part[~on_ridge].sum() / part.sum()


# %%
# Computing and timing each
# -------------------------
# Each call is timed three times and the shortest kept, so that a busy machine
# disturbs the figure less; the times are for this signal (1024 samples) on the machine that
# built this page.

results = []
print(f"{'distribution':44s} {'size':>11s} {'time':>9s} {'ridge':>9s} {'off-ridge':>9s}")
for name, call, scale in distributions:
    times = []
    for _ in range(3):
        start = time.perf_counter()
        f, t, S = call()
        times.append(time.perf_counter() - start)
    width, spread = measure(f, t, S)
    results.append((name, f, t, S, scale, min(times), width, spread))
    print(f"{name:44s} {S.shape[0]:4d} x {S.shape[1]:4d} {1e3 * min(times):6.1f} ms "
          f"{width:6.1f} Hz {spread:7.1f} %")

fig, axes = panels(len(results), "Two crossing chirps, every distribution")
for ax, (name, f, t, S, scale, cost, width, spread) in zip(axes, results):
    show_tfd(ax, f, t, S, s, scale=scale,
             title=f"{name}\n{1e3 * cost:.1f} ms, ridge {width:.1f} Hz, off-ridge {spread:.1f} %")
    ax.title.set_fontsize("small")

# %%
# The trade-offs in numbers
# -------------------------
# The same measurements as bars. The unsmoothed Rihaczek distribution's ridge is as narrow
# as its frequency grid, but most of its magnitude lies off the ridges; a window removes that
# at the price of a ridge tens of hertz wide. The fourth-order distribution is the cheapest
# here and sharp, but its cross-terms (between every pair of the four factors)
# are the strongest. The compact kernels keep the ridge a few hertz wide with little
# off-ridge energy, at the cost of a full-size output (a column per sample, twice the
# frequency rows) and the transforms to and from the ambiguity domain.

names = [r[0] for r in results]
fig, axes = plt.subplots(1, 3, figsize=(13, 4.2), constrained_layout=True, sharey=True)
for ax, k, label in zip(axes, (5, 6, 7), ("time (ms)", "ridge width (Hz)", "off-ridge share (%)")):
    values = [r[k] * (1e3 if k == 5 else 1) for r in results]
    ax.barh(range(len(names)), values, color="tab:blue")
    ax.set_xlabel(label)
    ax.grid(axis="x", alpha=0.4)
axes[0].set_yticks(range(len(names)), names)
axes[0].invert_yaxis()
fig.suptitle("Cost, resolution and cross-terms on the two crossing chirps")

plt.show()
