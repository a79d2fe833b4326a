"""Axes in physical units for any call, and the intended IF of fenwid's laws: the same
arithmetic as toolbox/tfaxes.m and toolbox/fenwid_law.m, term for term, so both give the same
numbers."""
import math
from typing import Any, Optional, Tuple

import numpy as np
from numpy.typing import NDArray

from ._errors import TfkitError

Axis = NDArray[np.float64]


def _fix(v: Any) -> int:
    return int(math.trunc(float(v)))


def _signal_length(x: Any) -> int:
    """A signal, or its length given as a number."""
    a = np.asarray(x)
    return _fix(a.reshape(-1)[0]) if a.size == 1 else int(a.size)


def _pow2_at_least(n: int) -> int:
    p = 1
    while p < n:
        p *= 2
    return p


def _need(args: tuple, count: int, name: str) -> None:
    if len(args) < count:
        raise TfkitError(f"{name} takes at least {count} arguments", "tfaxes")


def _counts(n: int) -> Axis:
    return np.arange(n, dtype=np.float64)


def tfaxes(fs: float, name: str, *args: Any) -> Tuple[Axis, Optional[Axis]]:
    """[t, f] = tfaxes(fs, name, args...): the axes of the output of tfkit.NAME(*args).

    args are exactly the arguments of the call (the signal may be given as its length N); fs
    is the sampling frequency in Hz (1 gives samples and cycles per sample). For the
    distributions (gindle4, modvane, halvor) t is the time in seconds at which each output
    column is centred and f the frequency in Hz of each row; for the estimators (tarsel,
    hovat, nupe, yeskel) t is the time of each estimate and f is None; for fenwid t is the time
    of each sample; for delfo t is the delay in seconds of each row and f the Doppler in Hz of
    each column. Time 0 is the first sample. The results are 1-D arrays.
    """
    try:
        fs = float(fs)
    except (TypeError, ValueError):
        raise TfkitError("The sampling frequency must be a positive finite scalar", "tfaxes") from None
    if not (fs > 0) or not math.isfinite(fs):
        raise TfkitError("The sampling frequency must be a positive finite scalar", "tfaxes")
    if not isinstance(name, str):
        raise TfkitError("The module name must be text", "tfaxes")
    if not args:
        raise TfkitError("tfaxes needs fs, a module name and its arguments", "tfaxes")
    f: Optional[Axis] = None
    if name == "fenwid":
        _need(args, 4, name)
        t = _counts(_fix(args[3])) / fs
    elif name in ("nupe", "yeskel"):
        t = _counts(_signal_length(args[0])) / fs
    elif name in ("tarsel", "hovat"):
        _need(args, 3, name)
        N, T = _signal_length(args[0]), _fix(args[2])
        H = math.ceil(N / T)
        if name == "tarsel":
            t = _counts(H) * T / fs
        else:
            t = ((_counts(H) + 1) * T - 0.5) / fs
    elif name == "gindle4":
        _need(args, 3, name)
        N = _signal_length(args[0])
        W, T = min(_fix(args[1]), N), _fix(args[2])
        F = max(_fix(args[3]), W) if len(args) >= 4 else W
        nfft = _pow2_at_least(F)
        t = _counts(math.ceil(N / T)) * T / fs
        f = _counts(2 * nfft) / (4 * nfft) * fs
    elif name == "modvane":
        N = _signal_length(args[0])
        T = _fix(args[1]) if len(args) >= 2 else 1
        F = _fix(args[2]) if len(args) >= 3 else N
        nfft = _pow2_at_least(F)
        t = _counts(math.ceil(min(nfft, N) / T)) * T / fs
        f = _counts(nfft // 2 + 1) / nfft * fs
    elif name == "halvor":
        N = _signal_length(args[0])
        P = _pow2_at_least(N)
        t = (_counts(N) - 1) / fs
        f = _counts(P) / (2 * P) * fs
    elif name == "delfo":
        _need(args, 3, name)
        N, W = _signal_length(args[0]), _fix(args[2])
        P = _pow2_at_least(N)
        B = math.floor((W + 1) / 2)
        t = 2 * (_counts(W) - B) / fs
        f = (_counts(P) - math.floor(P / 2)) / P * fs
    else:
        raise TfkitError(f"Unknown module '{name}'", "tfaxes")
    return t, f


def _step_law(a: float, b: float, N: int, K: int) -> Axis:
    if not K >= 2:
        raise TfkitError("Number of frequency steps must be greater than or equal to two", "fenwid_law")
    delta = (b - a) / (K - 1)
    L = N / K
    E = K * L
    f = np.zeros(N)
    hist = [0.0, 0.0, 0.0]
    S = 0.0
    mean3 = 0.0
    n = 0
    while n < E and n < N:
        fn = math.trunc(n / L) * delta + a
        if n < 3:
            mean3 = fn
            S = S + fn
            hist[n] = fn
        else:
            r = n % 3
            S = S + (fn - hist[r])
            mean3 = S / 3
            hist[r] = fn
        f[n] = mean3
        n += 1
    f[n:] = mean3
    return f


def fenwid_law(law: str, a: float, b: float, N: float, s: float, p: Optional[float] = None) -> Axis:
    """f = fenwid_law(law, a, b, N, s[, p]): the intended IF of each sample of
    tfkit.fenwid(law, a, b, N, s[, p]), in cycles per sample (a 1-D array of N values)."""
    if not isinstance(law, str):
        raise TfkitError("The law must be text", "fenwid_law")
    a, b = float(a), float(b)
    N = _fix(N) if math.isfinite(float(N)) else 0
    if not N >= 1:
        raise TfkitError("Number of samples must be greater than zero", "fenwid_law")
    n = _counts(N)
    if law in ("lin", "LIN"):
        return a + (b - a) * n / N
    if law in ("quad", "QUAD"):
        return a + 4 * (b - a) * (n / N) * (1 - n / N)
    if law in ("cubic", "CUBIC"):
        t = 0.33333333333
        c1, c2, c3 = 0.07407407407185185, 0.22222222221777777, 0.1481481481437037
        c4, q, m = 0.33333333332666665, 0.44444444444888886, -4.50000000009
        g = ((((((a * c2 + (b * 2) * t) - c2 * b) - (2 * a) * t) + a) - b) * m) / N / N / N / q
        h = ((((((a * c3 + (b * c4 + a)) - c3 * b) - b) - a * c4) * 0.5) / t / t / N / N) / q
        lc = (((((((a * c1 - c1 * b) - (a * 3) * t) + (b * 3) * t) + 2 * a) - b * 2) * (-0.5)) / t / N) / q
        # n*n and n*n*n are the exact (or correctly rounded) powers; numpy's ** may not be.
        return a + lc * n + h * (n * n) + g * (n * n * n)
    if law in ("hyp", "HYP"):
        k = ((a - b) + (a - b)) / ((a + b) * N)
        A = (a * (1 - (N * k) * 0.5)) / k
        return A * k / (1 + k * (n - N / 2))
    if law in ("sin", "SIN", "step", "STEP"):
        if p is None:
            raise TfkitError(f"The '{law}' law takes a sixth argument", "fenwid_law")
        if law in ("sin", "SIN"):
            # The C library's cosine, as the client's: numpy's own may differ in the last bit.
            cosine = np.array([math.cos(v) for v in 2 * np.pi * b * n])
            return a + np.pi * b * float(p) * cosine
        return _step_law(a, b, N, _fix(p))
    raise TfkitError("Unknown data type", "fenwid_law")
