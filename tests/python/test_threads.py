"""Calls from several threads at once give what serial calls give; a call lets other Python
threads run; the functions pickle by reference and work in other processes."""
import multiprocessing
import pickle
import threading
import time
import warnings
from concurrent.futures import ThreadPoolExecutor

import tfkit
from cases import NOISE, XR, XR1K, ZC

# A mix that exercises the toolbox's own FFT, the client's fft (modvane smoothing, halvor),
# halvor's private working folder, warnings and errors.
MIX = [
    ("tarsel", (XR1K, 127, 2)),
    ("hovat", (XR1K, 64, 2, 256)),
    ("gindle4", (XR, 64, 3)),
    ("nupe", (NOISE, 0.9)),
    ("yeskel", (ZC, 0.1)),
    ("delfo", (ZC, 1, 63)),
    ("modvane", (XR, 1, 256, 0, 31, "hann")),
    ("modvane", (NOISE, 2, 128, 1, 20, "bart")),
    ("halvor", (XR1K[:256], "mfk", 1, [0, 45], [0.1, 0.2], [0.05, 0.1])),
    ("halvor", (XR, "ckd", 1, 0.1, 0.05)),
    ("tarsel", (ZC[:30], 127, 4)),
    ("fenwid", ("step", 0.1, 0.4, 256, 1, 1)),
]


def outcome(job):
    name, args = job
    try:
        return getattr(tfkit, name)(*args)
    except tfkit.TfkitError as e:
        return str(e)


def run_all(jobs, threads):
    """(results, warning messages sorted) of the jobs run serially or on threads."""
    with warnings.catch_warnings(record=True) as seen:  # the record is process-wide
        warnings.simplefilter("always")
        if threads:
            with ThreadPoolExecutor(max_workers=threads) as pool:
                results = list(pool.map(outcome, jobs))
        else:
            results = [outcome(job) for job in jobs]
    return results, sorted(str(w.message) for w in seen)


def same(a, b):
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    return a.shape == b.shape and a.dtype == b.dtype and a.tobytes() == b.tobytes()


def test_threads_give_the_serial_results():
    jobs = MIX * 6
    serial, serial_warnings = run_all(jobs, 0)
    threaded, threaded_warnings = run_all(jobs, 4)
    assert all(same(t, s) for t, s in zip(threaded, serial))
    assert threaded_warnings == serial_warnings and len(serial_warnings) == 6 * 2


def test_a_call_lets_other_threads_run():
    x = tfkit.fenwid("lin", 0.05, 0.45, 2048, 1)
    start = time.perf_counter()
    tfkit.halvor(x, "ckd", 1, 0.1, 0.05)
    alone = time.perf_counter() - start
    worker = threading.Thread(target=tfkit.halvor, args=(x, "ckd", 1, 0.1, 0.05))
    last = time.perf_counter()
    longest_wait = 0.0
    worker.start()
    while worker.is_alive():
        now = time.perf_counter()
        longest_wait = max(longest_wait, now - last)
        last = now
    worker.join()
    # Holding the interpreter lock for the whole call would stall this loop for about as long.
    assert alone > 0.05 and longest_wait < alone / 2, (alone, longest_wait)


def test_functions_pickle_by_reference():
    for name in tfkit.__all__:
        obj = getattr(tfkit, name)
        assert pickle.loads(pickle.dumps(obj)) is obj


def _estimate(x):
    return tfkit.tarsel(x, 64, 4), tfkit.halvor(x, "csk", 1, 0.2)


def test_processes_give_the_serial_results():
    signals = [XR1K[:256] + k for k in range(4)]
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        remote = pool.map(_estimate, signals, chunksize=1)
    for (t, h), x in zip(remote, signals):
        t0, h0 = _estimate(x)
        assert t.tobytes() == t0.tobytes() and h.tobytes() == h0.tobytes()
