"""Axes in physical units for any call, and the intended IF of fenwid's laws: the same
arithmetic as toolbox/tfaxes.m and toolbox/fenwid_law.m, term for term, so both give the same
numbers."""
from __future__ import annotations

import math
from typing import Any, Optional, Tuple

import numpy as np
from numpy.typing import NDArray

from ._errors import TfkitError
from ._signature import as_written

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


@as_written
def tfaxes(fs: float, name: str, *args: Any) -> Tuple[Axis, Optional[Axis]]:
    """Time and frequency axes, in seconds and Hz, of the output of a call.

    Parameters
    ----------
    fs : float
        The sampling rate in Hz, positive and finite; 1 gives samples and cycles per sample.
    name : str
        The function called: 'fenwid', 'nupe', 'yeskel', 'tarsel', 'hovat', 'gindle4',
        'delfo', 'modvane' or 'halvor'.
    *args
        Exactly the arguments of the call ``tfkit.<name>(*args)``; the signal may be given
        as its length instead.

    Returns
    -------
    t : ndarray of float64, 1-D
        fenwid: the time of each sample. nupe, yeskel: the sample each estimate is computed
        at. tarsel, hovat: the centre of the data each estimate comes from. gindle4,
        modvane, halvor: the time on which each column is centred. delfo: the delay of each
        row, the rows that hold no lag included.
    f : ndarray of float64, 1-D, or None
        gindle4, modvane, halvor: the frequency of each row. delfo: the Doppler of each
        column. None for the others.

    Raises
    ------
    TfkitError
        A sampling rate that is not a positive finite number, a name that is not text or not
        one of the nine, or too few arguments for the call.

    Notes
    -----
    Time 0 is the first sample. In samples and cycles per sample, for output indices from 0:

    - tarsel: estimate i at sample ``i*T``.
    - hovat: estimate i from the samples ``(i+1)*T - W//2`` to ``(i+1)*T + W//2 - 1``,
      centred on ``(i+1)*T - 1/2``.
    - gindle4: column i at sample ``i*T``; row k at ``k/(4*NFFT)``.
    - modvane: column i at sample ``i*T``; row k at ``k/NFFT``.
    - halvor: column n centred on sample ``n-1`` (the first column at -1 wraps round to the
      last sample); row k at ``k/(2*P)``.
    - delfo: row r holds lag ``m = r - (W+1)//2``, a delay of ``2*m`` samples; column c the
      Doppler bin ``c - P//2`` of P, ``(c - P//2)/P`` cycles per sample.

    NFFT is the transform length the call uses (a power of two), P the power of two not
    below the signal's length.

    Examples
    --------
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.05, 0.45, 64, 1)
    >>> t, f = tfkit.tfaxes(8000, 'gindle4', x, 16, 8)   # NFFT = 16: 32 rows, 8 columns
    >>> t
    array([0.   , 0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 0.007])
    >>> f[:4], f.shape
    (array([  0., 125., 250., 375.]), (32,))
    >>> tfkit.tfaxes(1, 'tarsel', 100, 31, 25)   # the signal given as its length
    (array([ 0., 25., 50., 75.]), None)

    The axes label a picture:

    >>> import matplotlib.pyplot as plt
    >>> tfd = tfkit.gindle4(x, 16, 8)
    >>> fig, ax = plt.subplots()
    >>> mesh = ax.pcolormesh(t, f, tfd, shading='nearest')
    >>> plt.close(fig)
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


@as_written
def fenwid_law(law: str, a: float, b: float, N: float, s: float,
               p: Optional[float] = None) -> Axis:
    """The intended instantaneous frequency of every sample of a :func:`fenwid` signal.

    Parameters
    ----------
    law, a, b, N, s, p
        The arguments of ``tfkit.fenwid(law, a, b, N, s, p)``. `s` (real or analytic) does
        not change the law; `N` and `p` are truncated toward zero as fenwid truncates them.

    Returns
    -------
    f : ndarray of float64, shape (N,)
        ``f[n]`` is the law at sample n, in cycles per sample: the derivative of the phase
        fenwid uses, divided by ``2*pi``.

    Raises
    ------
    TfkitError
        A law that is not text or not known, ``N < 1``, a 'sin' or 'step' law without `p`,
        or fewer than two steps.

    Notes
    -----
    The laws, for ``n = 0 .. N-1``:

    - 'lin': ``a + (b-a)*n/N``.
    - 'quad': ``a + 4*(b-a)*(n/N)*(1-n/N)``.
    - 'cubic': a cubic through a at 0, ``(a+b)/2`` at N/3 and b at N, with fenwid's own
      coefficients.
    - 'hyp': ``A*k/(1 + k*(n - N/2))``, 1/f linear in n, a at 0 and b at N.
    - 'sin': ``a + pi*b*p*cos(2*pi*b*n)``.
    - 'step': the running mean over three samples of p equal steps from a to b, each N/p
      samples long. fenwid forms this law's phase as ``n*2*pi*f[n]``, not as a running sum,
      so the phase jumps where f changes: the law is the signal's frequency only where it is
      constant.

    Frequencies beyond +-0.5 cycles per sample are returned as they are; the signal aliases
    them.

    Examples
    --------
    >>> import tfkit
    >>> tfkit.fenwid_law('lin', 0.1, 0.3, 8, 0)
    array([0.1  , 0.125, 0.15 , 0.175, 0.2  , 0.225, 0.25 , 0.275])
    >>> tfkit.fenwid_law('quad', 0.1, 0.4, 8, 1)[[0, 4]]   # a at n = 0, b at n = N/2
    array([0.1, 0.4])
    >>> tfkit.fenwid_law('step', 0.1, 0.4, 12, 0, 4).round(2)   # steps of 3 samples, smoothed
    array([0.1 , 0.1 , 0.1 , 0.13, 0.17, 0.2 , 0.23, 0.27, 0.3 , 0.33, 0.37,
           0.4 ])
    """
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
