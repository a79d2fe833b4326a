"""Time per call of the Python package next to the Octave build for the same calls.

    .venv/bin/python bench/bench_python.py [--budget SECONDS] [--rounds R]

One octave-cli process is kept for the whole run. For every call (all nine modules, at N = 256
and at a large N) the two clients take turns: a Python round times k calls with perf_counter,
then an Octave round times the same k calls with tic/toc, R times over; the tables give the
median time per call of each and their ratio. Then: the cost of a call that computes almost
nothing (an upper bound of what the binding adds to a call), the modules entered from C++ where
build/bench/bench_peak is built, and the numpy-style functions next to the module call each one
makes. Octave times need octave-cli and the Octave modules built by CMake into toolbox/ (or the
folder in $TFKIT_OCTAVE_DIR); without them only the Python column is printed. Figures only:
nothing is asserted.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time

import numpy as np

import tfkit

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODULES = ("fenwid", "nupe", "yeskel", "tarsel", "hovat", "gindle4", "delfo", "modvane", "halvor")
MAX_CALLS = 20000  # per round


def signal_name(kind, n):
    """The variable holding fenwid's linear chirp of n samples: r<n> real, z<n> analytic."""
    return f"{kind}{n}"


def chirp(kind, n):
    return ("lin", 0.05, 0.45, n, 1 if kind == "r" else 0)


class Sig(str):
    """A call argument naming one of the chirps (a variable in both clients)."""


def R(n):
    return Sig(signal_name("r", n))


def Z(n):
    return Sig(signal_name("z", n))


MFK = (1, [0, 45], [0.1, 0.2], [0.05, 0.1])
BIG = 1 << 20  # the O(N) modules: long enough for tens of milliseconds a call
EST = 16384    # the peak estimators and gindle4
TFD = 2048     # the N-by-N distributions

CALLS_LARGE = [
    ("fenwid", ("lin", 0.05, 0.45, BIG, 1)),
    ("fenwid", ("lin", 0.05, 0.45, BIG, 0)),
    ("nupe", (Z(BIG), 0.9)),
    ("nupe", (R(BIG), 0.9)),
    ("yeskel", (Z(BIG), 0.2)),
    ("tarsel", (R(EST), 255, 1)),
    ("tarsel", (R(EST), 127, 4)),
    ("hovat", (R(EST), 255, 1, 256)),
    ("hovat", (R(EST), 64, 4, 256)),
    ("gindle4", (R(EST), 127, 4)),
    ("gindle4", (R(EST), 255, 2)),
    ("delfo", (Z(TFD), 1, 1025)),
    ("delfo", (R(TFD), 1, 1025)),
    ("modvane", (R(TFD), 1, TFD, 1)),
    ("modvane", (R(TFD), 1, TFD, 0)),
    ("modvane", (R(TFD), 1, TFD, 1, 255, "hamm")),
    ("halvor", (R(TFD), "ckd", 1, 0.1, 0.05)),
    ("halvor", (R(TFD), "csk", 1, 0.1)),
    ("halvor", (R(TFD), "mfk") + MFK),
]

CALLS_SMALL = [
    ("fenwid", ("lin", 0.05, 0.45, 256, 1)),
    ("fenwid", ("lin", 0.05, 0.45, 256, 0)),
    ("nupe", (Z(256), 0.9)),
    ("nupe", (R(256), 0.9)),
    ("yeskel", (Z(256), 0.2)),
    ("tarsel", (R(256), 127, 1)),
    ("tarsel", (R(256), 127, 4)),
    ("hovat", (R(256), 64, 1, 256)),
    ("hovat", (R(256), 64, 4, 256)),
    ("gindle4", (R(256), 127, 4)),
    ("gindle4", (R(256), 63, 1)),
    ("delfo", (Z(256), 1, 63)),
    ("delfo", (R(256), 1, 129)),
    ("modvane", (R(256), 1, 256, 1)),
    ("modvane", (R(256), 1, 256, 0)),
    ("modvane", (R(256), 1, 256, 1, 31, "hann")),
    ("halvor", (R(256), "ckd", 1, 0.1, 0.05)),
    ("halvor", (R(256), "csk", 1, 0.1)),
    ("halvor", (R(256), "mfk") + MFK),
]

# Calls that compute almost nothing: what is left is the cost of making a call.
CALLS_EMPTY = [
    ("fenwid", ("lin", 0.1, 0.2, 2, 1)),
    ("tarsel", (Sig("r4"), 1, 4)),
]


def octave_literal(v):
    if isinstance(v, Sig):
        return str(v)
    if isinstance(v, str):
        return "'" + v + "'"
    if isinstance(v, list):
        return "[" + " ".join(repr(e) for e in v) + "]"
    return repr(v)


def label(name, args):
    return f"{name}({', '.join(octave_literal(a) for a in args)})"


def signals_of(calls):
    return sorted({str(a) for _, args in calls for a in args if isinstance(a, Sig)})


def make_signal(name):
    if name == "r4":
        return tfkit.fenwid(*chirp("r", 256))[:4].copy()
    return tfkit.fenwid(*chirp(name[0], int(name[1:])))


def octave_signal(name):
    if name == "r4":
        return f"r4 = {label('fenwid', chirp('r', 256))}; r4 = r4(1:4);"
    return f"{name} = {label('fenwid', chirp(name[0], int(name[1:])))};"


class Octave:
    """One octave-cli kept for the run, the toolbox on its path, fed commands through a pipe."""

    END = "@@tfbench-end"
    ERR = "@@tfbench-error "

    def __init__(self, folder):
        self.work = tempfile.TemporaryDirectory()  # halvor's mfk may write check.txt here
        self.err = open(os.path.join(self.work.name, "stderr.txt"), "w+")
        self.proc = subprocess.Popen(
            [shutil.which("octave-cli"), "--norc", "--quiet", "--no-gui", "--no-window-system"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True,
            bufsize=1, cwd=self.work.name)
        self.run(f"more off; addpath('{folder}');")

    def run(self, command):
        """The lines command printed; RuntimeError with Octave's message if it failed."""
        self.proc.stdin.write(f"try\n{command}\ncatch tfbench_e\n"
                              f"printf('{self.ERR}%s\\n', tfbench_e.message);\nend\n"
                              f"printf('{self.END}\\n'); fflush(stdout);\n")
        self.proc.stdin.flush()
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                self.err.seek(0)
                raise RuntimeError("octave-cli stopped: " + self.err.read()[-2000:])
            line = line.rstrip("\n")
            if line == self.END:
                break
            lines.append(line)
        for line in lines:
            if line.startswith(self.ERR):
                raise RuntimeError(line[len(self.ERR):])
        return lines

    def per_call(self, call, k):
        """Seconds per call of k calls timed in Octave (the last result freed after the clock
        stops, as in python_round)."""
        out = self.run(f"tfbench_r = []; tfbench_t = tic; for tfbench_i = 1:{k}, "
                       f"tfbench_r = {call}; end; tfbench_s = toc(tfbench_t); "
                       f"tfbench_r = []; printf('%.9g\\n', tfbench_s / {k});")
        return float(out[-1])

    def close(self):
        try:
            self.proc.stdin.write("exit\n")
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()
        self.err.close()
        self.work.cleanup()


def start_octave():
    folder = os.environ.get("TFKIT_OCTAVE_DIR", os.path.join(REPO, "toolbox"))
    if not shutil.which("octave-cli"):
        print("(no octave-cli: Python times only)")
        return None
    missing = [m for m in MODULES if not os.path.exists(os.path.join(folder, m + ".mex"))]
    if missing:
        print(f"(no {', '.join(missing)} in {folder}: Python times only)")
        return None
    return Octave(folder)


def python_round(fn, args, k):
    r = None
    start = time.perf_counter()
    for _ in range(k):
        r = fn(*args)
    took = time.perf_counter() - start
    del r
    return took / k


def calls_per_round(one_call, budget):
    return max(1, min(MAX_CALLS, round(budget / max(one_call, 1e-7))))


def time_table(calls, signals, octave, budget, rounds):
    """(python, octave or None) median seconds per call for each of calls."""
    rows = []
    for name, args in calls:
        fn = getattr(tfkit, name)
        real = [signals[a] if isinstance(a, Sig) else a for a in args]
        call = label(name, args)
        fn(*real)
        one = python_round(fn, real, 1)
        if octave:
            octave.per_call(call, 1)
            one = max(one, octave.per_call(call, 1))
        k = calls_per_round(one, budget)
        py, oc = [], []
        for _ in range(rounds):
            py.append(python_round(fn, real, k))
            if octave:
                oc.append(octave.per_call(call, k))
        rows.append((statistics.median(py), statistics.median(oc) if oc else None, k))
    return rows


def us(seconds):
    return f"{seconds * 1e6:11.1f}us" if seconds < 0.01 else f"{seconds * 1e3:11.2f}ms"


def print_table(title, calls, rows):
    print(f"\n{title}")
    print(f"{'call':58} {'k':>5} {'python':>13} {'octave':>13} {'py/oct':>7}")
    ratios = []
    for (name, args), (py, oc, k) in zip(calls, rows):
        o = f"{us(oc)} {py / oc:7.2f}" if oc else f"{'-':>13} {'-':>7}"
        if oc:
            ratios.append(py / oc)
        print(f"{label(name, args):58} {k:5d} {us(py)} {o}")
    return ratios


def binding_cost(signals, octave, rounds):
    """Per-call time of calls that compute almost nothing, in Python (the public function, and
    the extension entered with arguments converted beforehand) and in Octave."""
    from tfkit import _call, _core  # the layers under the public function, for the split

    print("\nThe cost of a call: calls that compute almost nothing (median of "
          f"{rounds} rounds of {MAX_CALLS} calls)")
    print(f"{'call':58} {'python':>13} {'extension':>13} {'octave':>13}")
    for name, args in CALLS_EMPTY:
        fn = getattr(tfkit, name)
        real = [signals[a] if isinstance(a, Sig) else a for a in args]
        converted = _call._prepared(name, real)

        def raw(converted=converted, name=name):
            return _core.call(name, converted, False, 0, 0, False)

        fn(*real)
        try:
            raw()
        except Exception as e:  # the extension's entry changed: leave the column out
            print(f"  (extension entry not timed: {e})")
            raw = None
        py, ext, oc = [], [], []
        for _ in range(rounds):
            py.append(python_round(fn, real, MAX_CALLS))
            if raw:
                ext.append(python_round(raw, (), MAX_CALLS))
            if octave:
                oc.append(octave.per_call(label(name, args), MAX_CALLS))
        e = us(statistics.median(ext)) if ext else f"{'-':>13}"
        o = us(statistics.median(oc)) if oc else f"{'-':>13}"
        print(f"{label(name, args):58} {us(statistics.median(py))} {e} {o}")
    print("python: the public function; extension: tfkit._core.call with the arguments already "
          "converted\n(the rest of python is the argument checks and conversions in tfkit/_call.py)")


BENCH_PEAK = [  # (bench_peak's name, the same call, N = 16384, real chirp)
    ("tarsel_16384_W255_T1", "tarsel", (R(EST), 255, 1)),
    ("hovat_16384_W255_T1", "hovat", (R(EST), 255, 1)),
    ("gindle4_16384_W127_T4", "gindle4", (R(EST), 127, 4)),
]


def cpp_direct(signals, octave, rounds, budget):
    """The modules entered from C++ (build/bench/bench_peak) against the same calls from Python
    and Octave, all on one thread: bench_peak times the calling thread's CPU."""
    exe = os.path.join(REPO, "build", "bench", "bench_peak")
    if not os.access(exe, os.X_OK):
        print("\n(no build/bench/bench_peak: the modules were not timed from C++)")
        return
    env = dict(os.environ, TFKIT_THREADS="1")
    done = subprocess.run([exe, "--benchmark_format=json", "--benchmark_filter=peak/"], env=env,
                          capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        print(f"\n(build/bench/bench_peak failed: {done.stderr[-300:]})")
        return
    cpp = {}
    for b in json.loads(done.stdout)["benchmarks"]:
        scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
        cpp[b["name"].split("/")[1]] = b["real_time"] * scale
    print("\nOne thread (TFKIT_THREADS=1): the module entered from C++ (build/bench/bench_peak, "
          "mean thread CPU\ntime of its 5 calls) next to the same call from Python and Octave "
          f"(median of {rounds} rounds)")
    print(f"{'call':58} {'C++':>13} {'python':>13} {'octave':>13} {'py/C++':>7}")
    if octave:
        octave.run("setenv('TFKIT_THREADS', '1');")
    try:
        with tfkit.config(threads=1):
            calls = [(name, args) for key, name, args in BENCH_PEAK if key in cpp]
            rows = time_table(calls, signals, octave, budget, rounds)
    finally:
        if octave:
            octave.run("unsetenv('TFKIT_THREADS');")
    for (name, args), (py, oc, _) in zip(calls, rows):
        c = cpp[[key for key, n, a in BENCH_PEAK if n == name and a == args][0]]
        o = us(oc) if oc else f"{'-':>13}"
        print(f"{label(name, args):58} {us(c)} {us(py)} {o} {py / c:7.2f}")


# numpy-style function -> the module call it makes, on the same signal.
def wrapped(n_est, n_tfd):
    re, ze, rt, zt = R(n_est), Z(n_est), R(n_tfd), Z(n_tfd)
    w = 255 if n_est > 256 else 127
    lags = 1025 if n_tfd > 256 else 63
    return [
        ("if_pwvd", (re,), dict(window=w, hop=1), "tarsel", (re, w, 1)),
        ("if_spectrogram", (re,), dict(window=w, hop=1, nfft=256), "hovat", (re, w, 1, 256)),
        ("if_rls", (ze,), dict(alpha=0.9), "nupe", (ze, 0.9)),
        ("wvd4", (re,), dict(window=127, hop=4), "gindle4", (re, 127, 4)),
        ("rihaczek", (rt,), dict(real=True), "modvane", (rt, 1, n_tfd, 1)),
        ("rihaczek", (rt,), dict(), "modvane", (rt, 1, n_tfd, 0)),
        ("compact_kernel", (rt,), dict(kernel="ckd", c=1, D=0.1, E=0.05), "halvor",
         (rt, "ckd", 1, 0.1, 0.05)),
        ("ambiguity", (zt,), dict(lags=lags), "delfo", (zt, 1, lags)),
    ]


def function_label(name, args, kwargs):
    parts = [str(a) for a in args] + [f"{k}={v!r}" for k, v in kwargs.items()]
    return f"{name}({', '.join(parts)})"


def wrapper_cost(signals, rounds, budget):
    print(f"\nThe numpy-style functions next to the module call each makes (Python only, "
          f"alternate rounds, median of {rounds})")
    print(f"{'function':56} {'module call':32} {'function':>13} {'module':>13} "
          f"{'extra':>10} {'ratio':>6}")
    for n_est, n_tfd in ((256, 256), (EST, TFD)):
        for fname, fargs, kwargs, mname, margs in wrapped(n_est, n_tfd):
            f = getattr(tfkit, fname)
            m = getattr(tfkit, mname)
            fa = [signals[a] for a in fargs]
            ma = [signals[a] if isinstance(a, Sig) else a for a in margs]

            def fcall(*a, f=f, kwargs=kwargs):
                return f(*a, **kwargs)

            fcall(*fa)
            m(*ma)
            k = calls_per_round(max(python_round(fcall, fa, 1), python_round(m, ma, 1)), budget)
            ft, mt = [], []
            for _ in range(rounds):
                ft.append(python_round(fcall, fa, k))
                mt.append(python_round(m, ma, k))
            ft, mt = statistics.median(ft), statistics.median(mt)
            print(f"{function_label(fname, fargs, kwargs):56} {label(mname, margs):32} "
                  f"{us(ft)} {us(mt)} {(ft - mt) * 1e6:8.1f}us {ft / mt:6.2f}")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--budget", type=float, default=0.1,
                   help="seconds a round of one client aims at (0.1)")
    p.add_argument("--rounds", type=int, default=7, help="rounds of each client per call (7)")
    a = p.parse_args()
    octave = start_octave()
    try:
        names = signals_of(CALLS_LARGE + CALLS_SMALL + CALLS_EMPTY + [
            (m, fargs + margs) for n in ((256, 256), (EST, TFD))
            for _, fargs, _, m, margs in wrapped(*n)])
        signals = {n: make_signal(n) for n in names}
        if octave:
            for n in names:
                octave.run(octave_signal(n))
            # The same bits in both clients: Octave prints its chirps back for a check.
            for n in ("r256", "z256"):
                got = np.array([complex(v.replace("i", "j")) for v in octave.run(
                    f"printf('%.17g%+.17gi\\n', [real({n}(:)) imag({n}(:))].');")])
                if not np.array_equal(got, signals[n]):
                    print(f"(warning: {n} differs between the clients)")
        print(f"Median seconds per call over {a.rounds} alternate rounds of k calls in each "
              f"client (k chosen for rounds of about {a.budget:g} s)")
        large = print_table("Large N", CALLS_LARGE,
                            time_table(CALLS_LARGE, signals, octave, a.budget, a.rounds))
        small = print_table("N = 256", CALLS_SMALL,
                            time_table(CALLS_SMALL, signals, octave, a.budget, a.rounds))
        if large:
            print(f"\nmedian py/oct, large N: {statistics.median(large):.2f} "
                  f"(min {min(large):.2f}, max {max(large):.2f}, {len(large)} calls)")
        if small:
            print(f"median py/oct, N = 256: {statistics.median(small):.2f} "
                  f"(min {min(small):.2f}, max {max(small):.2f}, {len(small)} calls)")
        binding_cost(signals, octave, a.rounds)
        cpp_direct(signals, octave, a.rounds, a.budget)
        wrapper_cost(signals, a.rounds, a.budget)
    finally:
        if octave:
            octave.close()


if __name__ == "__main__":
    main()
