"""The computations in numpy's and scipy's vocabulary: a sampling rate, keyword arguments with
readable names, the axes returned with the values, and any number of channels along an axis.

Each function calls one module per channel with the arguments its keywords stand for, so its
values are the module's, bit for bit (frequencies and IF multiplied by fs); the channels run on
all cores at once.
"""
from __future__ import annotations

import warnings
from typing import Any, List, Optional, Sequence, Tuple, Union

import numpy as np
from numpy.typing import ArrayLike, NDArray

from . import _checks as check
from ._axes import _pow2_at_least, fenwid_law, tfaxes
from ._call import run, run_channels
from ._errors import TfkitWarning
from ._signature import as_written

Array = NDArray[Any]


def _stacked(outs: Union[np.ndarray, List[np.ndarray]], lead: Tuple[int, ...],
             shape: Tuple[int, ...], dtype: type) -> np.ndarray:
    """The channels' results as one array of shape lead + shape. Results the library made side
    by side are only reshaped; a list is copied, each channel's array let go once copied."""
    if isinstance(outs, np.ndarray):
        return outs.reshape(lead + shape)
    if not lead and outs:
        return outs[0].reshape(shape)
    stacked = np.empty((len(outs),) + shape, dtype=dtype)
    for i in range(len(outs)):
        stacked[i] = outs[i].reshape(shape)
        outs[i] = None  # type: ignore[call-overload]
    return stacked.reshape(lead + shape)


def _batch(function: str, module: str, X: np.ndarray, args: Sequence[Any], matrix: bool,
           workers: Optional[int]) -> Union[np.ndarray, List[np.ndarray]]:
    """The module's result for each channel (row) of X, called as module(channel, *args)."""
    workers = check.optional_length(function, "workers", workers)
    return run_channels(module, [(channel,) + tuple(args) for channel in X], matrix, workers,
                        stacklevel=4)


def _estimates(function: str, module: str, x: ArrayLike, fs: float, window: int, hop: int,
               nfft: Optional[int], axis: int, workers: Optional[int]) -> Tuple[Array, Array]:
    """(t, f) of the peak IF estimators: the module's estimates times fs, NaN where no lag or
    no sample was there to form one."""
    fs = check.rate(function, fs)
    W = check.length(function, "window", window)
    T = check.length(function, "hop", hop)
    F = check.optional_length(function, "nfft", nfft)
    X, lead = check.channels(function, x, axis)
    N = X.shape[1]
    if T > N:
        raise ValueError(f"{function}: hop must be at most the signal's length {N}, not {T}")
    outs = _batch(function, module, X, (W, T, F), False, workers)
    t = tfaxes(fs, module, N, W, T)[0]
    H = t.size
    f = _stacked(outs, lead, (H,), np.float64) * fs
    f[..., _unformed(module, N, W, T, H)] = np.nan
    return t, f


def _unformed(module: str, N: int, W: int, T: int, H: int) -> Any:
    """The estimates with nothing to form them from: no lag at all beside lag 0 (tarsel: the
    first instant, the last sample, or a window of one lag), or an empty segment (hovat: the
    last instant, at or past the end; every instant for a window of one sample)."""
    if module == "tarsel":
        M = (W if W <= N else N - 1 + N % 2) // 2
        if M == 0:
            return slice(None)
        return [0, H - 1] if (H - 1) * T == N - 1 else [0]
    return slice(None) if min(W, N) // 2 == 0 else [H - 1]


@as_written
def if_pwvd(x: ArrayLike, fs: float = 1.0, *, window: int = 127, hop: int = 1,
            nfft: Optional[int] = None, axis: int = -1,
            workers: Optional[int] = None) -> Tuple[Array, Array]:
    """Instantaneous frequency from the peaks of the pseudo Wigner-Ville distribution.

    At every `hop`-th sample, the lag products of the analytic signal over `window` lags are
    transformed over the lag, and the frequency of the largest value is the estimate.

    Parameters
    ----------
    x : array_like
        The signal, real (made analytic first) or complex (used as it is); several channels
        may be given along other axes.
    fs : float, optional
        Sampling rate in Hz (default 1: frequencies in cycles per sample).
    window : int, optional
        Number of lags (the window length, in samples). A window longer than the signal is cut
        to the largest odd length not above it, with a TfkitWarning.
    hop : int, optional
        Samples between estimates, 1 to the signal's length.
    nfft : int, optional
        FFT length, raised to the window length and then to a power of two (default: the
        window length). The frequency grid is fs / (2 * NFFT).
    axis : int, optional
        The axis of `x` along which the samples lie (default: the last).
    workers : int, optional
        Cores to compute the channels on (default: all of them, or
        ``tfkit.config(threads=...)``). The results do not depend on it.

    Returns
    -------
    t : ndarray, shape (H,)
        Time of each estimate in seconds, ``H = ceil(n / hop)``; sample ``i * hop`` for
        estimate ``i``, time 0 being the first sample.
    f : ndarray, shape x's other axes + (H,)
        Estimated IF in Hz, in [0, fs/2). NaN where no lag is available (the first and
        the last sample, or a window of one lag).

    Raises
    ------
    ValueError
        A length that is not an integer of at least 1, a hop longer than the signal, fs not
        positive; TfkitError (a ValueError) for what the module refuses.
    TypeError
        A bool or non-number given as a length or as fs, or a non-numeric x.

    See Also
    --------
    if_spectrogram : the same from spectrogram peaks.
    tarsel : the same computation with the MATLAB module's arguments.

    Notes
    -----
    For a component at frequency f0 (Hz), the estimate is f0 rounded down to the grid
    fs / (2 * NFFT) where the window sees it clearly; near the ends of the signal fewer lags
    are available and the estimates are rougher.

    Examples
    --------
    >>> import numpy as np, tfkit
    >>> fs = 8000.0
    >>> x, law = tfkit.test_signal("lin", 400.0, 3600.0, 1024, fs)
    >>> t, f = tfkit.if_pwvd(x, fs, window=127, hop=64)
    >>> t.shape, f.shape
    ((16,), (16,))
    >>> bool(np.isnan(f[0])), round(float(f[8]))
    (True, 2000)
    >>> round(float(law[512]))
    2000

    Two channels along the first axis:

    >>> t, f = tfkit.if_pwvd(np.stack([x, x[::-1]]), fs, window=127, hop=64)
    >>> f.shape
    (2, 16)
    """
    return _estimates("if_pwvd", "tarsel", x, fs, window, hop, nfft, axis, workers)


@as_written
def if_spectrogram(x: ArrayLike, fs: float = 1.0, *, window: int = 127, hop: int = 1,
                   nfft: Optional[int] = None, axis: int = -1,
                   workers: Optional[int] = None) -> Tuple[Array, Array]:
    """Instantaneous frequency from the peaks of the spectrogram.

    At every `hop`-th sample a segment of the analytic signal around it (rectangular window,
    an even number of samples, at most `window`) is transformed, and the frequency of the bin
    of largest power is the estimate.

    Parameters
    ----------
    x : array_like
        The signal, real (made analytic first) or complex; channels along other axes.
    fs : float, optional
        Sampling rate in Hz.
    window : int, optional
        Segment length in samples; cut to the signal's length with a TfkitWarning.
    hop : int, optional
        Samples between estimates, 1 to the signal's length.
    nfft : int, optional
        FFT length, raised to the window length and then to a power of two (default: the
        window length). The frequency grid is fs / NFFT.
    axis : int, optional
        The axis of the samples.
    workers : int, optional
        Cores for the channels (default: all).

    Returns
    -------
    t : ndarray, shape (H,)
        Time in seconds at the centre of each segment: ``((i + 1) * hop - 0.5) / fs``.
    f : ndarray, shape x's other axes + (H,)
        Estimated IF in Hz, in [0, fs) (values above fs/2 are negative frequencies of a
        complex signal). NaN where the segment holds no sample: always the last estimate,
        whose centre lies at or past the end of the signal.

    Raises
    ------
    ValueError, TypeError
        As :func:`if_pwvd`.

    See Also
    --------
    if_pwvd, hovat

    Examples
    --------
    >>> import numpy as np, tfkit
    >>> x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 512, 8000.0)
    >>> t, f = tfkit.if_spectrogram(x, 8000.0, window=64, hop=128)
    >>> t
    array([0.0159375, 0.0319375, 0.0479375, 0.0639375])
    >>> f
    array([1000., 1000., 1000.,   nan])
    """
    return _estimates("if_spectrogram", "hovat", x, fs, window, hop, nfft, axis, workers)


def _adaptive(function: str, module: str, x: ArrayLike, fs: float, name: str, value: float,
              axis: int, workers: Optional[int]) -> Tuple[Array, Array]:
    fs = check.rate(function, fs)
    value = check.number(function, name, value)
    X, lead = check.channels(function, x, axis)
    N = X.shape[1]
    outs = _batch(function, module, X, (value,), False, workers)
    return np.arange(N) / fs, _stacked(outs, lead, (N,), np.float64) * fs


@as_written
def if_rls(x: ArrayLike, fs: float = 1.0, *, alpha: float = 0.9, axis: int = -1,
           workers: Optional[int] = None) -> Tuple[Array, Array]:
    """Instantaneous frequency at every sample from a recursive-least-squares predictor.

    Parameters
    ----------
    x : array_like
        The signal, real (made analytic first) or complex; channels along other axes.
    fs : float, optional
        Sampling rate in Hz.
    alpha : float, optional
        Forgetting factor, 0 or more (values near 1 remember longer and follow slower).
    axis : int, optional
        The axis of the samples.
    workers : int, optional
        Cores for the channels (default: all).

    Returns
    -------
    t : ndarray, shape (n,)
        Time of each sample in seconds.
    f : ndarray, shape x's other axes + (n,)
        Estimated IF in Hz, in [0, fs/2); the first estimate is always 0.

    Raises
    ------
    TfkitError
        A negative alpha.

    See Also
    --------
    if_lms, nupe

    Examples
    --------
    >>> import numpy as np, tfkit
    >>> x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 400, 8000.0)
    >>> t, f = tfkit.if_rls(x, 8000.0, alpha=0.9)
    >>> f.shape, round(float(np.median(f[100:])))
    ((400,), 1000)
    """
    return _adaptive("if_rls", "nupe", x, fs, "alpha", alpha, axis, workers)


@as_written
def if_lms(x: ArrayLike, fs: float = 1.0, *, mu: float = 0.05, axis: int = -1,
           workers: Optional[int] = None) -> Tuple[Array, Array]:
    """Instantaneous frequency at every sample from a least-mean-squares predictor.

    Parameters
    ----------
    x : array_like
        The signal, real (made analytic first) or complex; channels along other axes.
    fs : float, optional
        Sampling rate in Hz.
    mu : float, optional
        Adaptation step, 0 or more (larger follows faster and is noisier).
    axis : int, optional
        The axis of the samples.
    workers : int, optional
        Cores for the channels (default: all).

    Returns
    -------
    t : ndarray, shape (n,)
        Time of each sample in seconds.
    f : ndarray, shape x's other axes + (n,)
        Estimated IF in Hz; the first estimate is always 0.

    Raises
    ------
    TfkitError
        A negative mu.

    See Also
    --------
    if_rls, yeskel

    Examples
    --------
    >>> import tfkit
    >>> x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 400, 8000.0)
    >>> t, f = tfkit.if_lms(x, 8000.0, mu=0.05)
    >>> t[:3]
    array([0.      , 0.000125, 0.00025 ])
    """
    return _adaptive("if_lms", "yeskel", x, fs, "mu", mu, axis, workers)


@as_written
def wvd4(x: ArrayLike, fs: float = 1.0, *, window: int = 127, hop: int = 1,
         nfft: Optional[int] = None, axis: int = -1,
         workers: Optional[int] = None) -> Tuple[Array, Array, Array]:
    """Fourth-order Wigner-Ville distribution.

    At every `hop`-th sample, the fourth-order lag products of the analytic signal
    (interpolated to twice its rate) over `window` lags are transformed over the lag.

    Parameters
    ----------
    x : array_like
        The signal, real (made analytic first) or complex; channels along other axes.
    fs : float, optional
        Sampling rate in Hz.
    window : int, optional
        Number of lags; cut to the signal's length with a TfkitWarning.
    hop : int, optional
        Samples between columns, 1 to the signal's length.
    nfft : int, optional
        FFT length, raised to the window length and then to a power of two NFFT (default:
        the window length). The output has 2 * NFFT rows.
    axis : int, optional
        The axis of the samples.
    workers : int, optional
        Cores for the channels (default: all).

    Returns
    -------
    f : ndarray, shape (2 * NFFT,)
        Frequency of each row in Hz: ``k * fs / (4 * NFFT)``, covering [0, fs/2).
    t : ndarray, shape (H,)
        Time of each column in seconds: sample ``i * hop``.
    S : ndarray, shape x's other axes + (2 * NFFT, H)
        The distribution (float64), row k at f[k], column i at t[i].

    Raises
    ------
    ValueError, TypeError
        As :func:`if_pwvd`.

    See Also
    --------
    gindle4

    Notes
    -----
    The output holds ``2 * NFFT * H`` values: a long signal at hop 1 needs a large memory
    (8 GiB for 2**18 samples and a window of 2047); choose `hop` accordingly.

    Examples
    --------
    >>> import numpy as np, tfkit
    >>> x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 256, 8000.0)
    >>> f, t, S = tfkit.wvd4(x, 8000.0, window=63, hop=16)
    >>> S.shape, f.shape, t.shape
    ((128, 16), (128,), (16,))
    >>> float(f[np.argmax(S[:, 8])])
    1000.0
    """
    function = "wvd4"
    fs = check.rate(function, fs)
    W = check.length(function, "window", window)
    T = check.length(function, "hop", hop)
    F = check.optional_length(function, "nfft", nfft)
    X, lead = check.channels(function, x, axis)
    N = X.shape[1]
    args = (N, W, T) if F is None else (N, W, T, F)
    t, f = tfaxes(fs, "gindle4", *args)
    outs = _batch(function, "gindle4", X, (W, T, F), True, workers)
    return f, t, _stacked(outs, lead, (f.size, t.size), np.float64)


_WINDOW_TYPES = {"rect": "rect", "boxcar": "rect", "rectangular": "rect", "hann": "hann",
                 "hanning": "hann", "hamm": "hamm", "hamming": "hamm", "bart": "bart",
                 "bartlett": "bart"}


@as_written
def rihaczek(x: ArrayLike, fs: float = 1.0, *, hop: int = 1, nfft: Optional[int] = None,
             window: Optional[int] = None, window_type: str = "hann", real: bool = False,
             axis: int = -1, workers: Optional[int] = None) -> Tuple[Array, Array, Array]:
    """Rihaczek distribution (complex), or its real part, the Levin distribution.

    The value at time t and frequency bin k is ``z(t) * conj(Z(k)) * exp(-2j*pi*k*t/NFFT)``,
    z the analytic signal and Z its NFFT-point transform; with `window`, Z is replaced by a
    short-time spectrum through that window around each time (a smoothed distribution).

    Parameters
    ----------
    x : array_like
        The signal, real (made analytic first) or complex; channels along other axes.
    fs : float, optional
        Sampling rate in Hz.
    hop : int, optional
        Samples between columns.
    nfft : int, optional
        FFT length, raised to a power of two NFFT. Default: the signal's length, so that every
        sample is covered. Only the first NFFT samples are analysed: a smaller nfft leaves the
        rest out, with a TfkitWarning.
    window : int, optional
        Smoothing window length (odd; an even one is shortened by one, a longer one cut to the
        signal, with a TfkitWarning). Default: no smoothing.
    window_type : {'hann', 'hamming', 'bartlett', 'boxcar'}, optional
        The smoothing window (also 'hanning', 'hamm', 'bart', 'rect', 'rectangular').
    real : bool, optional
        True: the real part only (float64 output); False: the complex distribution.
    axis : int, optional
        The axis of the samples.
    workers : int, optional
        Cores for the channels (default: all).

    Returns
    -------
    f : ndarray, shape (NFFT // 2 + 1,)
        Frequency of each row in Hz, 0 to fs/2.
    t : ndarray, shape (C,)
        Time of each column in seconds, ``C = ceil(min(NFFT, n) / hop)``.
    S : ndarray, shape x's other axes + (NFFT // 2 + 1, C)
        complex128, or float64 with ``real=True``.

    Warns
    -----
    TfkitWarning
        When nfft leaves samples out, or the window is adjusted.

    See Also
    --------
    modvane

    Examples
    --------
    >>> import numpy as np, tfkit
    >>> x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 256, 8000.0)
    >>> f, t, S = tfkit.rihaczek(x, 8000.0, hop=8, real=True)
    >>> S.shape, S.dtype
    ((129, 32), dtype('float64'))
    >>> float(f[np.argmax(np.abs(S).sum(axis=1))])
    1000.0
    """
    function = "rihaczek"
    fs = check.rate(function, fs)
    T = check.length(function, "hop", hop)
    F = check.optional_length(function, "nfft", nfft)
    W = check.optional_length(function, "window", window)
    if not isinstance(window_type, str) or window_type.lower() not in _WINDOW_TYPES:
        raise ValueError(f"{function}: window_type must be one of 'hann', 'hamming', "
                         f"'bartlett', 'boxcar', not {window_type!r}")
    L = 1 if check.flag(function, "real", real) else 0
    X, lead = check.channels(function, x, axis)
    N = X.shape[1]
    if F is None:
        F = N
    covered = _pow2_at_least(F)  # the samples analysed: the first NFFT
    if covered < N:
        warnings.warn(f"rihaczek: nfft={F} covers the first {covered} of the {N} "
                      f"samples; the rest is left out (nfft=None covers them all)",
                      TfkitWarning, stacklevel=2)
    t, f = tfaxes(fs, "modvane", N, T, F)
    args: Tuple[Any, ...] = (T, F, L)
    if W is not None:
        args += (W, _WINDOW_TYPES[window_type.lower()])
    outs = _batch(function, "modvane", X, args, True, workers)
    return f, t, _stacked(outs, lead, (f.size, t.size), np.float64 if L else np.complex128)


@as_written
def compact_kernel(x: ArrayLike, fs: float = 1.0, *, kernel: str = "ckd", c: float = 1.0,
                   D: ArrayLike = 0.1, E: ArrayLike = 0.1, theta: Optional[ArrayLike] = None,
                   axis: int = -1, workers: Optional[int] = None
                   ) -> Tuple[Array, Array, Array]:
    """Compact-kernel time-frequency distribution of a real signal.

    Parameters
    ----------
    x : array_like
        The real signal; channels along other axes.
    fs : float, optional
        Sampling rate in Hz.
    kernel : {'ckd', 'csk', 'mfk'}, optional
        'csk': a separable kernel of support width D; 'ckd': lag width D and Doppler width E;
        'mfk': a sum of elliptic terms at angles `theta` (degrees) with widths D and E.
    c : float, optional
        The kernel's decay.
    D, E : float or array_like, optional
        Widths (fractions of the lag and Doppler ranges); vectors of one entry per term for
        'mfk'. E is not used by 'csk'.
    theta : array_like, optional
        The angles of the 'mfk' terms in degrees (required for 'mfk').
    axis : int, optional
        The axis of the samples.
    workers : int, optional
        Cores for the channels (default: all).

    Returns
    -------
    f : ndarray, shape (P,)
        Frequency of each row in Hz, ``k * fs / (2 * P)``, P the smallest power of two not
        below n.
    t : ndarray, shape (n,)
        Time of each column in seconds, ``(i - 1) / fs``: column i holds sample i - 1.
    S : ndarray, shape x's other axes + (P, n)
        The distribution (float64).

    Raises
    ------
    TypeError
        A complex x, or a non-number parameter.
    ValueError
        An unknown kernel, 'mfk' without theta or with terms of different lengths.

    See Also
    --------
    halvor

    Notes
    -----
    With ``tfkit.config(kernel_dump=True)``, 'mfk' writes its kernel table to check.txt in the
    current folder.

    Examples
    --------
    >>> import numpy as np, tfkit
    >>> x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 128, 8000.0)
    >>> f, t, S = tfkit.compact_kernel(x, 8000.0, kernel="ckd", c=1.0, D=0.1, E=0.1)
    >>> S.shape, f[1], t[:2]
    ((128, 128), 31.25, array([-0.000125,  0.      ]))
    """
    function = "compact_kernel"
    fs = check.rate(function, fs)
    if not isinstance(kernel, str) or kernel.lower() not in ("csk", "ckd", "mfk"):
        raise ValueError(f"{function}: kernel must be 'ckd', 'csk' or 'mfk', not {kernel!r}")
    kernel = kernel.lower()
    c = check.number(function, "c", c)
    args: Tuple[Any, ...]
    if kernel == "mfk":
        if theta is None:
            raise ValueError(f"{function}: the 'mfk' kernel needs theta, the terms' angles")
        terms = [np.atleast_1d(np.asarray(v, dtype=np.float64)) for v in (theta, D, E)]
        if any(v.ndim != 1 for v in terms) or len({v.size for v in terms}) != 1:
            raise ValueError(f"{function}: theta, D and E must be vectors of one length, not "
                             f"of shapes {[v.shape for v in terms]}")
        args = (kernel, c, *terms)
    else:
        D = check.number(function, "D", D)
        args = (kernel, c, D) if kernel == "csk" else (kernel, c, D,
                                                       check.number(function, "E", E))
    X, lead = check.channels(function, x, axis, complex_ok=False)
    N = X.shape[1]
    t, f = tfaxes(fs, "halvor", N)
    outs = _batch(function, "halvor", X, args, True, workers)
    return f, t, _stacked(outs, lead, (f.size, t.size), np.float64)


@as_written
def ambiguity(x: ArrayLike, fs: float = 1.0, *, lags: Optional[int] = None,
              lag_step: int = 1, axis: int = -1,
              workers: Optional[int] = None) -> Tuple[Array, Array, Array]:
    """Ambiguity function: the Fourier transform over time of z(i + m) * conj(z(i - m)).

    Parameters
    ----------
    x : array_like
        The signal, real (made analytic first) or complex; channels along other axes.
    fs : float, optional
        Sampling rate in Hz.
    lags : int, optional
        Number of lag rows. Default: enough rows for every lag the signal holds,
        ``2 * ((n - 1) // 2) + 3``.
    lag_step : int, optional
        Step between computed lags; the rows in between are zero.
    axis : int, optional
        The axis of the samples.
    workers : int, optional
        Cores for the channels (default: all).

    Returns
    -------
    delay : ndarray, shape (lags,)
        Delay of each row in seconds: row r holds lag ``m = r - (lags + 1) // 2``, a delay of
        ``2 * m / fs`` between the two factors.
    doppler : ndarray, shape (P,)
        Doppler frequency of each column in Hz, ``(c - P // 2) * fs / P``, P the smallest
        power of two not below n.
    A : ndarray, shape x's other axes + (lags, P)
        complex128. Rows below 2, and the top row for an even `lags`, are zero.

    See Also
    --------
    delfo

    Examples
    --------
    >>> import numpy as np, tfkit
    >>> x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 64, 8000.0)
    >>> delay, doppler, A = tfkit.ambiguity(x, 8000.0)
    >>> A.shape, A.dtype
    ((65, 64), dtype('complex128'))
    >>> r, c = np.unravel_index(np.argmax(np.abs(A)), A.shape)
    >>> float(delay[r]), float(doppler[c])
    (0.0, 0.0)
    """
    function = "ambiguity"
    fs = check.rate(function, fs)
    W = check.optional_length(function, "lags", lags)
    R = check.length(function, "lag_step", lag_step)
    X, lead = check.channels(function, x, axis)
    N = X.shape[1]
    if W is None:
        W = 2 * ((N - 1) // 2) + 3
    delay, doppler = tfaxes(fs, "delfo", N, R, W)
    outs = _batch(function, "delfo", X, (R, W), True, workers)
    return delay, doppler, _stacked(outs, lead, (delay.size, doppler.size), np.complex128)


_LAWS = ("lin", "quad", "cubic", "hyp", "sin", "step")


@as_written
def test_signal(law: str, f0: float, f1: float, n: int, fs: float = 1.0, *,
                real: bool = True, param: Optional[float] = None) -> Tuple[Array, Array]:
    """A test signal of unit amplitude whose instantaneous frequency follows a law.

    Parameters
    ----------
    law : {'lin', 'quad', 'cubic', 'hyp', 'sin', 'step'}
        'lin', 'cubic', 'hyp': from f0 at the first sample to f1 at the end; 'quad': from f0
        out to f1 at mid-signal and back; 'sin': f0 modulated at the rate f1 with depth
        `param`; 'step': `param` equal steps from f0 to f1, smoothed over three samples.
    f0, f1 : float
        Frequencies in Hz (f1 the modulation rate for 'sin').
    n : int
        Number of samples.
    fs : float, optional
        Sampling rate in Hz.
    real : bool, optional
        True: the real signal cos(phi); False: the analytic exp(1j * phi).
    param : float or int, optional
        The modulation depth for 'sin' (dimensionless); the number of steps, at least 2, for
        'step'. Required by those two laws.

    Returns
    -------
    x : ndarray, shape (n,)
        float64, or complex128 with ``real=False``.
    inst_freq : ndarray, shape (n,)
        The intended IF of each sample in Hz.

    Raises
    ------
    ValueError
        An unknown law, n not an integer of at least 1, a missing param.

    See Also
    --------
    fenwid, fenwid_law

    Examples
    --------
    >>> import tfkit
    >>> x, f = tfkit.test_signal("lin", 100.0, 300.0, 8, 800.0, real=False)
    >>> x.dtype, f
    (dtype('complex128'), array([100., 125., 150., 175., 200., 225., 250., 275.]))
    """
    function = "test_signal"
    if not isinstance(law, str) or law.lower() not in _LAWS:
        raise ValueError(f"{function}: law must be one of {', '.join(map(repr, _LAWS))}, "
                         f"not {law!r}")
    law = law.lower()
    fs = check.rate(function, fs)
    a = check.number(function, "f0", f0) / fs
    b = check.number(function, "f1", f1) / fs
    N = check.length(function, "n", n)
    s = 1 if check.flag(function, "real", real) else 0
    p: Optional[float] = None
    if law in ("sin", "step"):
        if param is None:
            raise ValueError(f"{function}: the {law!r} law needs param "
                             f"({'the modulation depth' if law == 'sin' else 'the step count'})")
        p = (check.number(function, "param", param) if law == "sin"
             else check.length(function, "param", param, minimum=2))
    x = run("fenwid", (law, a, b, N, s, p), matrix=False)
    return x, fenwid_law(law, a, b, N, s, p) * fs
