"""Eight channels through the numpy-style functions: one call per channel against one call on the
batch.

    .venv/bin/python bench/bench_batch.py [--repeats 5]

For each function, on 8 channels of a chirp: (a) one channel after another with workers=1,
(b) one channel after another with the default workers (all cores; one call may itself use
several threads), (c) the batch X of shape (8, n) in one call (default workers). The three take
turns in every repeat; the table gives the median seconds of the 8 channels for each, and the
speed-ups (a)/(c) and (b)/(c). "same" tells whether (c) returned the bits of (a). Figures only:
nothing is asserted.
"""
import argparse
import os
import statistics
import time

import numpy as np

import tfkit

CHANNELS = 8

CASES = [  # (label, function, n, keywords)
    ("if_pwvd(window=255, hop=1)", tfkit.if_pwvd, 65536, dict(window=255, hop=1)),
    ("if_spectrogram(window=255, hop=1)", tfkit.if_spectrogram, 65536, dict(window=255, hop=1)),
    ("wvd4(window=127, hop=8)", tfkit.wvd4, 16384, dict(window=127, hop=8)),
    ("rihaczek(real=True)", tfkit.rihaczek, 2048, dict(real=True)),
    ("compact_kernel(kernel='ckd', D=0.1, E=0.05)", tfkit.compact_kernel, 2048,
     dict(kernel="ckd", c=1.0, D=0.1, E=0.05)),
]


def batch(n):
    """8 real chirps of n samples, each with its own frequency range."""
    return np.stack([tfkit.fenwid("lin", 0.02 + 0.01 * c, 0.4 + 0.01 * c, n, 1)
                     for c in range(CHANNELS)])


def values(result):
    return result[-1]  # the estimates or the distribution, after the axes


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--repeats", type=int, default=5)
    repeats = p.parse_args().repeats
    cores = len(os.sched_getaffinity(0))
    print(f"{CHANNELS} channels, {cores} cores; median seconds of the {CHANNELS} channels over "
          f"{repeats} repeats")
    print(f"{'call':44} {'n':>6} {'(a) serial,1':>13} {'(b) serial':>11} {'(c) batch':>10} "
          f"{'a/c':>5} {'b/c':>5} {'same':>5}")
    for name, fn, n, kw in CASES:
        X = batch(n)

        def serial(workers):
            return [values(fn(x, **kw, workers=workers)) for x in X]

        def whole():
            return values(fn(X, **kw))

        modes = {"a": lambda: serial(1), "b": lambda: serial(None), "c": whole}
        first = {m: f() for m, f in modes.items()}  # warm-up, and the results to compare
        same = all(np.array_equal(r, c, equal_nan=True)
                   for r, c in zip(first["a"], first["c"]))
        del first
        times = {m: [] for m in modes}
        for _ in range(repeats):
            for m, f in modes.items():
                start = time.perf_counter()
                r = f()
                times[m].append(time.perf_counter() - start)
                del r
        a, b, c = (statistics.median(times[m]) for m in "abc")
        print(f"{name:44} {n:6d} {a:12.3f}s {b:10.3f}s {c:9.3f}s {a / c:5.2f} {b / c:5.2f} "
              f"{'yes' if same else 'NO':>5}")


if __name__ == "__main__":
    main()
