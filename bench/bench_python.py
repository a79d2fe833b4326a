"""Time per call of the Python package next to the Octave build for the same calls.

    .venv/bin/python bench/bench_python.py [--budget SECONDS]

Octave times need octave-cli and the Octave modules built by CMake into toolbox/ (or the folder
in $TFKIT_OCTAVE_DIR); without them only the Python column is printed. Figures only: nothing
is asserted.
"""
import argparse
import os
import shutil
import subprocess
import tempfile
import time

import tfkit

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Signals made by fenwid in both clients (the same bits), then the calls timed on them.
SIGNALS = {
    "xr": ("lin", 0.05, 0.45, 1024, 1),
    "zc": ("lin", 0.05, 0.45, 1024, 0),
    "xs": ("lin", 0.05, 0.45, 256, 1),
}
CALLS = [
    ("fenwid", ("lin", 0.05, 0.45, 4096, 0)),
    ("nupe", ("zc", 0.9)),
    ("yeskel", ("zc", 0.2)),
    ("tarsel", ("xr", 127, 4)),
    ("hovat", ("xr", 64, 4, 256)),
    ("gindle4", ("xr", 127, 4)),
    ("delfo", ("zc", 1, 63)),
    ("modvane", ("xr", 4, 1024, 1)),
    ("modvane", ("xr", 4, 1024, 1, 31, "hann")),
    ("halvor", ("xs", "ckd", 1, 0.1, 0.05)),
    ("halvor", ("xs", "mfk", 1, [0, 45], [0.1, 0.2], [0.05, 0.1])),
]


def octave_literal(v):
    if isinstance(v, str):
        return v if v in SIGNALS else "'" + v + "'"
    if isinstance(v, list):
        return "[" + " ".join(repr(e) for e in v) + "]"
    return repr(v)


def label(name, args):
    return f"{name}({', '.join(octave_literal(a) for a in args)})"


def python_times(budget):
    signals = {k: tfkit.fenwid(*v) for k, v in SIGNALS.items()}
    times = []
    for name, args in CALLS:
        fn = getattr(tfkit, name)
        real = [signals[a] if isinstance(a, str) and a in signals else a for a in args]
        fn(*real)
        count, start = 0, time.perf_counter()
        while True:
            fn(*real)
            count += 1
            took = time.perf_counter() - start
            if took > budget:
                break
        times.append(took / count)
    return times


def octave_times(budget):
    folder = os.environ.get("TFKIT_OCTAVE_DIR", os.path.join(REPO, "toolbox"))
    octave = shutil.which("octave-cli")
    if not octave or not all(os.path.exists(os.path.join(folder, n + ".mex")) for n, _ in CALLS):
        return None
    lines = [f"addpath('{folder}');"]
    lines += [f"{k} = {label('fenwid', v)};" for k, v in SIGNALS.items()]
    for name, args in CALLS:
        call = label(name, args)
        lines.append(f"r = {call}; n = 0; t0 = tic; do r = {call}; n++; until toc(t0) > {budget}; "
                     f"printf('%.9g\\n', toc(t0) / n);")
    with tempfile.TemporaryDirectory() as work:  # mfk writes check.txt into the current folder
        done = subprocess.run([octave, "--no-gui", "--norc", "--quiet", "--no-window-system",
                               "--eval", "\n".join(lines)], cwd=work, capture_output=True,
                              text=True, timeout=600)
    if done.returncode != 0:
        return None
    return [float(t) for t in done.stdout.split()]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--budget", type=float, default=0.3, help="seconds per call to time (0.3)")
    budget = p.parse_args().budget
    py = python_times(budget)
    octv = octave_times(budget)
    print(f"{'call':62} {'python':>12} {'octave':>12} {'py/oct':>7}")
    for i, (name, args) in enumerate(CALLS):
        o = f"{octv[i] * 1e6:10.1f}us {py[i] / octv[i]:7.2f}" if octv else f"{'-':>12} {'-':>7}"
        print(f"{label(name, args):62} {py[i] * 1e6:10.1f}us {o}")


if __name__ == "__main__":
    main()
