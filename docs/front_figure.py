"""Draws the figure of the README and of the site's front page, docs/_static/front.png: a noisy
two-part chirp, its compact-kernel distribution, and the IF that if_pwvd reads off it.

    PYTHONPATH=python /usr/bin/python3 docs/front_figure.py
"""
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import tfkit  # noqa: E402

fs = 8000.0
x, law = tfkit.test_signal("quad", 500.0, 3000.0, 1024, fs)
x = x + 0.3 * np.random.default_rng(0).standard_normal(x.size)

f, t, S = tfkit.compact_kernel(x, fs, kernel="ckd", c=1.0, D=0.1, E=0.05)
te, fe = tfkit.if_pwvd(x, fs, window=127, hop=8)

fig, ax = plt.subplots(figsize=(6.4, 3.2), dpi=100, layout="constrained")
level = 10 * np.log10(np.maximum(S, 1e-12) / S.max())         # dB below the largest value
ax.pcolormesh(t * 1e3, f, np.maximum(level, -20), shading="auto", cmap="magma", rasterized=True)
ax.plot(np.arange(x.size) / fs * 1e3, law, color="white", lw=1.0, ls="--", label="true IF")
ax.plot(te * 1e3, fe, "o", color="#4fc3f7", ms=2, label="if_pwvd")
ax.set_xlim(0, x.size / fs * 1e3)
ax.set_xlabel("time (ms)")
ax.set_ylabel("frequency (Hz)")
ax.set_title("compact_kernel (ckd) of a noisy quadratic chirp, with its IF", fontsize=10)
ax.legend(loc="upper right", fontsize=8, framealpha=0.8)
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "_static", "front.png")
fig.savefig(out)
print(out)
