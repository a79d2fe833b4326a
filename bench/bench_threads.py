"""One thread against the default number, for the modules that split their work, in Python and
(through octave-cli and TFKIT_THREADS) in Octave: the minimum of several interleaved runs, and
their ratio. Figures only: nothing is asserted.

    .venv/bin/python bench/bench_threads.py [--runs 7] [--octave DIR] [--busy]

--busy keeps the other processor busy (one `yes > /dev/null`, ended by its process id at the
end), to show that the default threads cost nothing when there is no core to spare.
"""
import argparse
import os
import shutil
import subprocess
import time

import tfkit

CALLS = [  # (label, Python call on x, Octave call on x, N)
    ("tarsel(x,255,1)", lambda x: tfkit.tarsel(x, 255, 1), "tarsel(x,255,1)", 16384),
    ("hovat(x,255,1,256)", lambda x: tfkit.hovat(x, 255, 1, 256), "hovat(x,255,1,256)", 16384),
    ("gindle4(x,127,1)", lambda x: tfkit.gindle4(x, 127, 1), "gindle4(x,127,1)", 4096),
    ("delfo(x,1,1025)", lambda x: tfkit.delfo(x, 1, 1025), "delfo(x,1,1025)", 2048),
    ("modvane(x,1,1024,1,255,'hamm')", lambda x: tfkit.modvane(x, 1, 1024, 1, 255, "hamm"),
     "modvane(x,1,1024,1,255,'hamm')", 1024),
    ("halvor(x,'ckd',1,0.1,0.05)", lambda x: tfkit.halvor(x, "ckd", 1, 0.1, 0.05),
     "halvor(x,'ckd',1,0.1,0.05)", 2048),
    ("tarsel(x,127,1), N=256", lambda x: tfkit.tarsel(x, 127, 1), "tarsel(x,127,1)", 256),
]


def python_times(runs):
    rows = []
    for label, call, _, n in CALLS:
        x = tfkit.fenwid("lin", 0.05, 0.45, n, 1)
        best = {1: float("inf"), 0: float("inf")}
        for threads in (1, 0):
            with tfkit.config(threads=threads):
                call(x)
        for _ in range(runs):
            for threads in (1, 0):
                with tfkit.config(threads=threads):
                    start = time.perf_counter()
                    call(x)
                    best[threads] = min(best[threads], time.perf_counter() - start)
        rows.append((label, best[1], best[0]))
    return rows


def octave_times(runs, folder):
    octave = shutil.which("octave-cli")
    if not octave:
        return None
    lines = [f"addpath('{folder}');"]
    for _, _, call, n in CALLS:
        lines.append(f"x = fenwid('lin', 0.05, 0.45, {n}, 1); b = [Inf Inf]; s = {{'1', ''}};")
        lines.append(f"for k = 1:2, setenv('TFKIT_THREADS', s{{k}}); {call}; end")
        lines.append(f"for r = 1:{runs}, for k = 1:2, setenv('TFKIT_THREADS', s{{k}}); t0 = tic; {call}; "
                     "b(k) = min(b(k), toc(t0)); end, end; printf('%.9g %.9g\\n', b);")
    done = subprocess.run([octave, "--no-gui", "--norc", "--quiet", "--eval", "\n".join(lines)],
                          capture_output=True, text=True, timeout=1200)
    if done.returncode != 0:
        return None
    return [tuple(float(v) for v in line.split()) for line in done.stdout.split("\n") if line.strip()]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--runs", type=int, default=7)
    p.add_argument("--octave", default=os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                                   "toolbox"))
    p.add_argument("--busy", action="store_true", help="run one `yes > /dev/null` beside the benchmark")
    a = p.parse_args()
    busy = subprocess.Popen(["yes"], stdout=subprocess.DEVNULL) if a.busy else None
    try:
        py = python_times(a.runs)
        octv = octave_times(a.runs, a.octave)
    finally:
        if busy:
            busy.kill()
            busy.wait()
    print(f"{'call':34} {'py 1 thread':>12} {'py default':>11} {'ratio':>6}   {'oct 1':>9} {'oct default':>11} {'ratio':>6}")
    for i, (label, one, default) in enumerate(py):
        o = f"{octv[i][0] * 1e3:8.2f}ms {octv[i][1] * 1e3:10.2f}ms {octv[i][0] / octv[i][1]:6.2f}" if octv else ""
        print(f"{label:34} {one * 1e3:10.2f}ms {default * 1e3:9.2f}ms {one / default:6.2f}   {o}")


if __name__ == "__main__":
    main()
