"""What the binding must survive: memory running out, a fork while other threads compute, the
environment changing under a call, arrays at odd addresses, and the FFT's cached tables."""
import multiprocessing
import os
import subprocess
import sys
import textwrap
import threading

import numpy as np
import pytest

import tfkit
from cases import XR, XR1K, ZC


def _run_python(code: str, timeout: float = 120) -> str:
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          timeout=timeout)
    assert done.returncode == 0, done.stderr[-3000:]
    return done.stdout


@pytest.mark.skipif(os.environ.get("TFKIT_SANITIZED") is not None,
                    reason="a sanitizer's runtime reserves more address space than any cap allows")
def test_running_out_of_memory_releases_everything():
    """Under an address-space cap, a call too large for it fails, keeps nothing, and a call that
    fits still succeeds afterwards, again and again."""
    out = _run_python("""
        import resource, numpy as np, tfkit
        def resident():
            with open("/proc/self/statm") as f:
                return int(f.read().split()[1]) * resource.getpagesize()
        x = tfkit.fenwid("lin", 0.05, 0.45, 4096, 1)
        small = tfkit.modvane(x, 1, 4096, 0, 255, "hann")    # warms everything up
        before = resident()
        resource.setrlimit(resource.RLIMIT_AS, (before + (700 << 20),) * 2)
        failures = 0
        for n in (16384, 12288, 8192, 16384):
            try:
                tfkit.modvane(tfkit.fenwid("lin", 0.05, 0.45, n, 1), 1, n, 0, 255, "hann")
            except (tfkit.TfkitError, MemoryError):
                failures += 1
            again = tfkit.modvane(x, 1, 4096, 0, 255, "hann")
            assert again.tobytes() == small.tobytes()
            del again
        print(failures, (resident() - before) >> 20)
    """)
    failures, grown_mb = map(int, out.split())
    assert failures >= 2
    assert grown_mb < 64


def _halvor_forever(stop):
    x = tfkit.fenwid("lin", 0.05, 0.45, 512, 1)
    while not stop.is_set():
        tfkit.halvor(x, "ckd", 1, 0.1, 0.05)
        tfkit.modvane(x, 1, 512, 0, 31, "hann")
        tfkit.tarsel(x, 511, 512, 1 << 22)  # tables deeper than those kept between calls


def _estimate(x):
    return tfkit.tarsel(x, 64, 4), tfkit.halvor(x, "csk", 1, 0.2), tfkit.modvane(x, 1, 256, 0, 31, "hann")


@pytest.mark.skipif(os.environ.get("TFKIT_SANITIZED") == "tsan",
                    reason="the thread sanitizer cannot follow a process forked with threads")
def test_fork_while_other_threads_compute():
    """Processes forked while threads are inside the library (planning transforms, building and
    trimming tables) do not wait for ever on a lock those threads held."""
    stop = threading.Event()
    workers = [threading.Thread(target=_halvor_forever, args=(stop,)) for _ in range(3)]
    for w in workers:
        w.start()
    try:
        signals = [XR1K[:256] + k for k in range(8)]
        ctx = multiprocessing.get_context("fork")
        for _ in range(4):
            with ctx.Pool(2) as pool:
                remote = pool.map_async(_estimate, signals, chunksize=1).get(timeout=60)
            for got, x in zip(remote, signals):
                assert all(a.tobytes() == b.tobytes() for a, b in zip(got, _estimate(x)))
    finally:
        stop.set()
        for w in workers:
            w.join()


def test_environment_changing_during_calls():
    stop = threading.Event()

    def churn():
        i = 0
        while not stop.is_set():
            os.environ[f"TFKIT_TEST_CHURN_{i % 500}"] = "x" * (i % 300)
            i += 1

    expected = [tfkit.halvor(XR, "ckd", 1, 0.1, 0.05), tfkit.modvane(XR, 1, 256, 0, 31, "hann")]
    writer = threading.Thread(target=churn)
    writer.start()
    try:
        for _ in range(30):
            got = [tfkit.halvor(XR, "ckd", 1, 0.1, 0.05), tfkit.modvane(XR, 1, 256, 0, 31, "hann")]
            assert all(a.tobytes() == b.tobytes() for a, b in zip(got, expected))
    finally:
        stop.set()
        writer.join()
        for k in [k for k in os.environ if k.startswith("TFKIT_TEST_CHURN_")]:
            del os.environ[k]


@pytest.mark.parametrize("dtype", [np.complex128, np.float64])
def test_arrays_at_any_address(dtype):
    """Arrays that start at an address their element size does not divide, or that skip
    elements, give what their aligned, contiguous copies give."""
    x = (ZC if dtype == np.complex128 else XR).astype(dtype)
    raw = np.zeros(x.nbytes + 8, dtype=np.uint8)
    odd = raw[1:1 + x.nbytes].view(dtype)
    odd[:] = x
    assert not odd.flags.aligned
    strided = np.repeat(x, 2)[::2]
    for name, args in (("nupe", (0.9,)), ("delfo", (1, 31)), ("tarsel", (63, 3)), ("modvane", (2, 256, 0))):
        fn = getattr(tfkit, name)
        want = fn(x, *args)
        assert fn(odd, *args).tobytes() == want.tobytes()
        assert fn(strided, *args).tobytes() == want.tobytes()


def test_cached_tables_can_be_released():
    out = _run_python("""
        import resource, tfkit
        def resident():
            with open("/proc/self/statm") as f:
                return int(f.read().split()[1]) * resource.getpagesize()
        x = tfkit.fenwid("lin", 0.05, 0.45, 64, 1)
        first = tfkit.tarsel(x, 63, 1, 1 << 21)     # tables of 2^21 points are kept
        held = resident()
        tfkit.release_caches()
        freed = held - resident()
        assert tfkit.tarsel(x, 63, 1, 1 << 21).tobytes() == first.tobytes()
        print(freed >> 20)
    """)
    assert int(out) >= 24
