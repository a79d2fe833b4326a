"""IF of a batch of noisy chirps with tarsel and hovat on a dask.distributed cluster.

    python examples/batch_dask.py                       # a LocalCluster of 2 worker processes
    python examples/batch_dask.py tcp://host:8786       # any running scheduler
    python examples/batch_dask.py --count 200 --length 512 --workers 4

Each worker estimates the IF of its signals with tarsel (pseudo Wigner-Ville peaks) and hovat
(spectrogram peaks); the results are gathered, checked equal (bit for bit) to the same
estimates made here serially, and their error against the true linear law is printed.
Exits with status 1 when a distributed result differs from the serial one.
"""
import argparse
import sys
import time
from typing import List, Tuple

import numpy as np

import tfkit

W, T = 127, 8  # lag window and step of the estimates
TIMEOUT = 600  # seconds the cluster may take for the whole batch


def make_batch(count: int, length: int, seed: int = 1) -> Tuple[List[np.ndarray], np.ndarray]:
    """count real linear chirps with random start and end frequencies in white noise at 10 dB
    SNR, and the laws (f0, f1) they follow."""
    rng = np.random.default_rng(seed)
    laws = rng.uniform([0.05, 0.25], [0.2, 0.45], size=(count, 2))
    noise = 10 ** (-10 / 20) / np.sqrt(2)  # a unit-amplitude cosine has power 1/2
    signals = [tfkit.fenwid("lin", f0, f1, length, 1) + noise * rng.standard_normal(length)
               for f0, f1 in laws]
    return signals, laws


def estimate(x: np.ndarray) -> Tuple[np.ndarray, np.ndarray]:
    """The IF of x every T samples: (tarsel, hovat)."""
    return tfkit.tarsel(x, W, T), tfkit.hovat(x, W, T)


def estimate_all(signals: List[np.ndarray]) -> List[Tuple[np.ndarray, np.ndarray]]:
    return [estimate(x) for x in signals]


def on_cluster(client, signals: List[np.ndarray], chunk: int):
    """estimate() of every signal on the cluster, chunk signals per task."""
    from dask.distributed import wait

    chunks = [signals[i:i + chunk] for i in range(0, len(signals), chunk)]
    futures = client.map(estimate_all, chunks)
    wait(futures, timeout=TIMEOUT)
    return [r for part in client.gather(futures) for r in part]


def rms_error(results, laws, length: int) -> Tuple[float, float]:
    """RMS IF error of tarsel and hovat over the batch, away from the signal ends."""
    errs = [[], []]
    for (ft, fh), (f0, f1) in zip(results, laws):
        # tarsel's estimate i is at sample i*T, hovat's at (i+1)*T.
        for k, (f, shift) in enumerate(((ft, 0), (fh, 1))):
            n = (np.arange(f.size) + shift) * T
            keep = (n >= W) & (n < length - W)
            errs[k].append(f[keep] - (f0 + (f1 - f0) * n[keep] / length))
    return tuple(float(np.sqrt(np.mean(np.concatenate(e) ** 2))) for e in errs)


def main(argv=None) -> int:
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("scheduler", nargs="?", help="scheduler address (default: a LocalCluster)")
    p.add_argument("--count", type=int, default=1000, help="signals in the batch (1000)")
    p.add_argument("--length", type=int, default=1024, help="samples per signal (1024)")
    p.add_argument("--workers", type=int, default=2, help="LocalCluster worker processes (2)")
    p.add_argument("--chunk", type=int, default=50, help="signals per task (50)")
    args = p.parse_args(argv)

    from dask.distributed import Client, LocalCluster

    signals, laws = make_batch(args.count, args.length)
    if args.scheduler:
        cluster, client = None, Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        start = time.perf_counter()
        distributed = on_cluster(client, signals, max(1, args.chunk))
        took = time.perf_counter() - start
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    start = time.perf_counter()
    serial = estimate_all(signals)
    serial_took = time.perf_counter() - start

    same = all(a.tobytes() == c.tobytes() and b.tobytes() == d.tobytes()
               for (a, b), (c, d) in zip(distributed, serial))
    e_tarsel, e_hovat = rms_error(distributed, laws, args.length)
    print(f"{args.count} chirps of {args.length} samples: cluster {took:.2f} s, "
          f"serial {serial_took:.2f} s")
    print(f"RMS IF error (cycles/sample): tarsel {e_tarsel:.4f}, hovat {e_hovat:.4f}")
    print("distributed results equal the serial ones" if same else
          "DISTRIBUTED RESULTS DIFFER FROM THE SERIAL ONES")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
