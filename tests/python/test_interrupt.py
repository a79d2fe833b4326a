"""Ctrl-C during a long call: KeyboardInterrupt within a fraction of a second, nothing kept, and
the next call as if nothing had happened."""
import os
import signal
import threading
import time

import numpy as np
import pytest

import tfkit

X = tfkit.fenwid("lin", 0.05, 0.45, 2 ** 18, 1)

# Long calls, each with the time into it at which Ctrl-C comes (well before its end: gindle4's and
# delfo's work grows with their output, which must stay a few hundred megabytes), and a short
# call of each module.
LONG = [
    ("tarsel", lambda x: tfkit.tarsel(x, 4095, 1), 0.5),
    ("hovat", lambda x: tfkit.hovat(x, 4095, 1, 8192), 0.5),
    ("gindle4", lambda x: tfkit.gindle4(x[:65536], 2047, 1), 0.3),
    ("delfo", lambda x: tfkit.delfo(x[:16384], 1, 2049), 0.15),
    ("modvane", lambda x: tfkit.modvane(x[:16384], 1, 16384, 1, 255, "hann"), 0.5),
    ("halvor", lambda x: tfkit.halvor(x[:8192], "ckd", 1, 0.1, 0.05), 0.5),
]


@pytest.mark.parametrize("name, call, delay", LONG, ids=[n for n, _, _ in LONG])
def test_ctrl_c_stops_a_long_call(name, call, delay):
    short = X[:4096]
    want = call(short)
    timer = threading.Timer(delay, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    start = time.perf_counter()
    try:
        with pytest.raises(KeyboardInterrupt):
            call(X)
    finally:
        timer.cancel()
    latency = time.perf_counter() - start - delay
    assert latency < 0.5, f"{name} answered Ctrl-C after {latency:.2f} s"
    assert call(short).tobytes() == want.tobytes()


@pytest.mark.parametrize("workers", [1, 2, 4])
def test_ctrl_c_stops_every_channel_of_a_batch(workers):
    """The calling thread answers for the batch's other threads, also once its own channels are
    done and it only waits for theirs."""
    batch = np.stack([X[:2 ** 17], X[2 ** 17:]] * 2)
    short = batch[:, :4096]
    want = tfkit.if_pwvd(short, window=4095)[1]
    timer = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    start = time.perf_counter()
    try:
        with pytest.raises(KeyboardInterrupt):
            tfkit.if_pwvd(batch, window=4095, workers=workers)
    finally:
        timer.cancel()
    latency = time.perf_counter() - start - 0.5
    assert latency < 0.5, f"the batch answered Ctrl-C after {latency:.2f} s"
    assert tfkit.if_pwvd(short, window=4095)[1].tobytes() == want.tobytes()
