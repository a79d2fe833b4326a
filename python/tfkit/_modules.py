"""The nine modules as Python functions: each takes the module's own positional arguments in the
module's order and meaning; optional ones may be left out or given as None."""
from __future__ import annotations

from typing import Optional, Union

import numpy as np
from numpy.typing import ArrayLike, NDArray

from ._call import run
from ._errors import TfkitError
from ._signature import as_written

Scalar = Union[float, int, ArrayLike]
Real = NDArray[np.float64]
Complex = NDArray[np.complex128]
RealOrComplex = Union[NDArray[np.float64], NDArray[np.complex128]]


@as_written
def fenwid(law: str, a: Scalar, b: Scalar, N: Scalar, s: Scalar,
           p: Optional[Scalar] = None) -> RealOrComplex:
    """Test signal whose instantaneous frequency follows a chosen law.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.test_signal` makes the same signals with a sampling rate, keyword
    arguments and a time axis.

    Parameters
    ----------
    law : str
        The frequency law, in cycles per sample, of sample ``n = 0 .. N-1``; the names may also
        be given in capitals ('LIN', 'SIN', ...):

        - 'lin': linear from `a` at n = 0 to `b` at n = N, ``a + (b-a)*n/N``.
        - 'quad': quadratic, `a` at both ends and `b` at n = N/2.
        - 'cubic': cubic, `a` at n = 0, ``(a+b)/2`` at n = N/3 and `b` at n = N.
        - 'hyp': hyperbolic (1/f linear in n) from `a` at n = 0 to `b` at n = N; ``a == b``
          or ``a == -b`` gives NaN samples.
        - 'sin': carrier `a`, modulation frequency `b`, depth `p`:
          ``a + pi*b*p*cos(2*pi*b*n)``.
        - 'step': `p` equal steps from `a` to `b`, each N/p samples long, smoothed over
          three samples.
    a, b : float
        The law's two frequencies, in cycles per sample (0.5 is half the sampling rate).
    N : int
        Number of samples, at least 1; truncated toward zero (2.9 gives 2).
    s : int
        1 for a real signal ``cos(phi(n))``, anything else for an analytic, complex one
        ``exp(1j*phi(n))``. Truncated toward zero and read in 16 bits: 65537 is also 1.
    p : float, optional
        Required by 'sin' (the depth) and 'step' (the number of steps, at least 2, truncated
        toward zero); not taken by the other laws.

    Returns
    -------
    x : ndarray, shape (N,)
        Samples of unit amplitude: float64 for ``s == 1``, complex128 otherwise.

    Raises
    ------
    TfkitError
        An unknown law ("Unknown data type"), ``N < 1``, a missing or extra `p`, fewer than two
        steps, or an argument that is not a scalar.
    TypeError
        An argument of a type no module takes, or None followed by a given argument.

    See Also
    --------
    fenwid_law : The intended instantaneous frequency of every sample.
    tfaxes : The time of every sample, in seconds.

    Notes
    -----
    ``x[n]`` is sample n, at time ``n/fs``; ``tfaxes(fs, 'fenwid', law, a, b, N, s)`` gives
    those times and ``fenwid_law(law, a, b, N, s, p)`` the intended IF of every sample.

    Examples
    --------
    >>> import numpy as np
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.1, 0.3, 64, 0)   # analytic linear chirp
    >>> x.shape, x.dtype
    ((64,), dtype('complex128'))
    >>> np.round(x[:3], 3)
    array([1.   +0.j   , 0.803+0.596j, 0.271+0.962j])
    >>> tfkit.fenwid('step', 0.1, 0.4, 64, 1, 4).dtype   # real, four steps
    dtype('float64')
    """
    return run("fenwid", (law, a, b, N, s, p), matrix=False)


@as_written
def nupe(s: ArrayLike, alpha: Scalar) -> Real:
    """Instantaneous frequency at every sample, by a recursive-least-squares predictor.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.if_rls` does the same with a sampling rate, keyword arguments and a
    time axis.

    A one-coefficient complex linear predictor follows the signal, its weight adapted by
    recursive least squares; the phase of the weight, folded into half a turn, is the estimate.

    Parameters
    ----------
    s : array_like
        The signal: a vector of at least 2 samples (1-D, or 2-D with one row or one column),
        real or complex. A real signal is made analytic first; a complex one is taken to be
        analytic already.
    alpha : float
        Forgetting factor, at least 0: the past is weighted by alpha per sample. Values near 1
        give a long memory, 0 the phase advance from one sample to the next. Held in single
        precision.

    Returns
    -------
    f : ndarray of float64, shape (len(s),)
        The estimate at every sample, in cycles per sample, in [0, 0.5].

    Raises
    ------
    TfkitError
        A signal that is not a vector ("Input must be a vector"), or a negative or non-scalar
        `alpha`.

    Warns
    -----
    TfkitWarning
        The signal holds NaN or Inf samples; the estimates from the first of them on are NaN
        (for a real signal all but ``f[0]``, through the analytic step).

    Notes
    -----
    ``f[i]`` is the estimate at sample i, computed from the samples up to it; ``f[0]`` is 0.
    On a chirp it lags the true IF by about ``0.5 + alpha/(1-alpha)`` samples (4.5 at
    alpha = 0.8). Frequencies half a sampling rate apart give the same estimate: a tone at
    -0.1 reads as 0.4. A DC offset pulls the estimate toward 0 (remove the mean first).
    Typical values of `alpha` are 0.5 to 0.99.

    Examples
    --------
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.2, 0.2, 64, 0)   # a tone at 0.2 cycles per sample
    >>> f = tfkit.nupe(x, 0.9)
    >>> f.shape, round(f[0], 3), round(f[-1], 4)
    ((64,), 0.0, 0.2)
    """
    return run("nupe", (s, alpha), matrix=False)


@as_written
def yeskel(s: ArrayLike, mu: Scalar) -> Real:
    """Instantaneous frequency at every sample, by a least-mean-squares predictor.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.if_lms` does the same with a sampling rate, keyword arguments and a
    time axis.

    A one-coefficient complex linear predictor follows the signal, its weight adapted by least
    mean squares (a stochastic gradient step of size `mu`); the phase of the weight, folded
    into half a turn, is the estimate.

    Parameters
    ----------
    s : array_like
        The signal: a vector of at least 2 samples (1-D, or 2-D with one row or one column),
        real or complex. A real signal is made analytic first; a complex one is taken to be
        analytic already.
    mu : float
        Step size, at least 0; 0 keeps the weight of the first sample. The step acts in
        proportion to the signal's power: at unit power 0.5 follows the phase advance from
        sample to sample and 1 or more diverges, which nothing reports.

    Returns
    -------
    f : ndarray of float64, shape (len(s),)
        The estimate at every sample, in cycles per sample, in [0, 0.5].

    Raises
    ------
    TfkitError
        A signal that is not a vector ("Input must be a vector"), or a negative or non-scalar
        `mu`.

    Warns
    -----
    TfkitWarning
        The signal holds NaN or Inf samples; the estimates from the first of them on are NaN
        (for a real signal all but ``f[0]``, through the analytic step).

    Notes
    -----
    ``f[i]`` is the estimate at sample i, computed from the samples up to it; ``f[0]`` is 0.
    On a chirp of unit amplitude it lags the true IF by about ``1/(2*mu) - 1/2`` samples.
    Normalise the signal first (``s / np.sqrt(np.mean(abs(s)**2))``); typical values of `mu`
    are then 0.02 to 0.5. Frequencies half a sampling rate apart give the same estimate: a
    tone at -0.1 reads as 0.4.

    Examples
    --------
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.2, 0.2, 64, 0)   # a tone at 0.2 cycles per sample
    >>> f = tfkit.yeskel(x, 0.2)
    >>> f.shape, round(f[-1], 4)
    ((64,), 0.2)
    """
    return run("yeskel", (s, mu), matrix=False)


@as_written
def tarsel(x: ArrayLike, W: Scalar, T: Scalar, F: Optional[Scalar] = None) -> Real:
    """Instantaneous frequency every T samples, from pseudo Wigner-Ville peaks.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.if_pwvd` does the same with a sampling rate, keyword arguments and a
    time axis.

    At each instant the lag products ``x[t+m] * conj(x[t-m])`` of the analytic signal over the
    lags ``|m| <= W/2`` are transformed over the lag into one slice of a pseudo Wigner-Ville
    distribution; the frequency of the slice's largest value is the estimate.

    Parameters
    ----------
    x : array_like
        The signal: a vector (1-D, or 2-D with one row or one column), real or complex. A real
        signal is made analytic first; a complex one is taken to be analytic already.
    W : int
        Lag window length in samples, at least 1. Typical: odd, 31 to 255.
    T : int
        Step between estimates, ``1 <= T <= len(x)``.
    F : int, optional
        FFT length, by default `W`; raised to at least `W` and then to a power of two, NFFT.

    Returns
    -------
    f : ndarray of float64, shape (ceil(len(x)/T),)
        The estimates in cycles per sample, on the grid ``k/(2*NFFT)`` in [0, 0.5).

    Raises
    ------
    TfkitError
        An empty or non-vector signal, ``W < 1``, ``T < 1`` or ``T > len(x)``, ``F < 1``, or an
        argument that is not a scalar.

    Warns
    -----
    TfkitWarning
        `W` longer than the signal is cut to the largest odd length not above it ("Window
        length has been truncated to signal length"). Estimates whose lags reach a NaN or Inf
        sample are NaN, and one warning counts them.

    Notes
    -----
    ``f[i]`` is the IF at sample ``i*T``, the centre of the lags it uses;
    ``tfaxes(fs, 'tarsel', x, W, T)`` gives those times in seconds, and ``f*fs`` is in Hz.
    `W`, `T` and `F` are truncated toward zero (2.9 gives 2).

    The estimates fold into [0, 0.5): a complex component at -0.1 reads as 0.4. With two
    components the cross-terms midway between them can win the peak. The analytic step
    spreads every sample of a real signal over the whole signal, so one NaN in a real `x` makes
    every estimate NaN.

    Examples
    --------
    >>> import numpy as np
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.1, 0.3, 256, 1)   # real linear chirp
    >>> f = tfkit.tarsel(x, 63, 32, 256)
    >>> f.shape
    (8,)
    >>> np.round(f, 3)      # estimates at samples 0, 32, ..., 224, on the grid k/512
    array([0.127, 0.125, 0.15 , 0.176, 0.199, 0.225, 0.25 , 0.275])
    >>> tfkit.fenwid_law('lin', 0.1, 0.3, 256, 1)[::32]   # the law at those samples
    array([0.1  , 0.125, 0.15 , 0.175, 0.2  , 0.225, 0.25 , 0.275])

    Near the ends of the signal fewer lags fit: the estimate at sample 0 is the least sure.
    """
    return run("tarsel", (x, W, T, F), matrix=False)


@as_written
def hovat(x: ArrayLike, W: Scalar, T: Scalar, F: Optional[Scalar] = None) -> Real:
    """Instantaneous frequency every T samples, from the peaks of a spectrogram.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.if_spectrogram` does the same with a sampling rate, keyword arguments
    and a time axis.

    At each instant a segment of ``2*(W//2)`` samples of the analytic signal, unweighted, is
    transformed; the frequency of the bin of largest power is the estimate.

    Parameters
    ----------
    x : array_like
        The signal: a vector (1-D, or 2-D with one row or one column), real or complex. A real
        signal is made analytic first; a complex one is taken to be analytic already.
    W : int
        Window length in samples, at least 1. Typical: 16 to 256.
    T : int
        Step between estimates, ``1 <= T <= len(x)``.
    F : int, optional
        FFT length, by default `W`; raised to at least `W` and then to a power of two, NFFT.
        4 to 8 times `W` gives a grid finer than ``1/W``.

    Returns
    -------
    f : ndarray of float64, shape (ceil(len(x)/T),)
        The estimates in cycles per sample, on the grid ``k/NFFT``.

    Raises
    ------
    TfkitError
        An empty or non-vector signal, ``W < 1``, ``T < 1`` or ``T > len(x)``, ``F < 1``, or an
        argument that is not a scalar.

    Warns
    -----
    TfkitWarning
        `W` longer than the signal is cut to the signal's length ("Window length has been
        truncated to signal length"). Estimates whose segment holds a NaN or Inf sample are
        NaN, and one warning counts them.

    Notes
    -----
    ``f[i]`` comes from the samples ``(i+1)*T - W//2`` to ``(i+1)*T + W//2 - 1``, so it belongs
    to the time ``(i+1)*T - 1/2`` samples; ``tfaxes(fs, 'hovat', x, W, T)`` gives it in
    seconds. Near the ends the segment shrinks; the last one lies at or past the end of the
    signal, so the last estimate is always 0. `W`, `T` and `F` are truncated toward zero.

    A complex signal's estimates lie in [0, 1): -0.1 reads as 0.9. The window is rectangular,
    so a strong component's sidelobes can hide a weak one.

    Examples
    --------
    >>> import numpy as np
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.25, 0.25, 64, 0)   # a tone at 0.25 cycles per sample
    >>> tfkit.hovat(x, 16, 8, 64)
    array([0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.  ])
    """
    return run("hovat", (x, W, T, F), matrix=False)


@as_written
def gindle4(x: ArrayLike, W: Scalar, T: Scalar, F: Optional[Scalar] = None) -> Real:
    """Fourth-order Wigner-type time-frequency distribution.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.wvd4` does the same with a sampling rate, keyword arguments and
    axes.

    The analytic signal is interpolated to twice its rate (y), and every T samples the lag
    products ``y[t+m]**2 * conj(y[t-m])**2`` over the lags ``|m| <= W/2``, counted in samples
    of y, are transformed over the lag. A component whose frequency changes linearly is
    concentrated on its instantaneous frequency.

    Parameters
    ----------
    x : array_like
        The signal: a vector (1-D, or 2-D with one row or one column), real or complex. A real
        signal is made analytic first; a complex one is taken to be analytic already.
    W : int
        Lag window length in samples of y: ``W = 2*m`` spans ``m/2`` signal samples either
        side. Typical: 63 to 255.
    T : int
        Step between columns, ``1 <= T <= len(x)``.
    F : int, optional
        FFT length, by default `W`; raised to at least `W` and then to a power of two, NFFT.

    Returns
    -------
    tfd : ndarray of float64, shape (2*NFFT, ceil(len(x)/T))
        The distribution, frequency by time.

    Raises
    ------
    TfkitError
        An empty or non-vector signal, ``W < 1``, ``T < 1`` or ``T > len(x)``, ``F < 1``, or an
        argument that is not a scalar.

    Warns
    -----
    TfkitWarning
        `W` longer than the signal is cut to the signal's length ("Window length has been
        truncated to signal length"). The signal holds NaN or Inf samples; the values they
        reach are NaN.

    Notes
    -----
    Column i is the distribution at sample ``i*T``; row k is the frequency ``k/(4*NFFT)``
    cycles per sample, so the rows cover [0, 0.5). ``tfaxes(fs, 'gindle4', x, W, T, F)``
    gives both in seconds and Hz. `W`, `T` and `F` are truncated toward zero.

    Like every Wigner-type distribution it takes negative values and shows cross-terms
    between components, oscillating ridges midway between them. Frequencies fold into
    [0, 0.5): a complex component at -0.1 shows at 0.4.

    Examples
    --------
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.25, 0.25, 64, 0)   # a tone at 0.25 cycles per sample
    >>> tfd = tfkit.gindle4(x, 32, 8)                # NFFT = 32
    >>> tfd.shape
    (64, 8)
    >>> tfd[:, 4].argmax() / (4 * 32)   # the frequency of the peak at sample 4*8
    0.25
    """
    return run("gindle4", (x, W, T, F), matrix=True)


@as_written
def delfo(x: ArrayLike, R: Scalar, W: Scalar) -> Complex:
    """Ambiguity function of a signal: lag rows by Doppler columns.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.ambiguity` does the same with a sampling rate, keyword arguments and
    axes.

    For the lags ``m = 0, R, 2R, ...`` below ``(W-1)//2`` the lag products
    ``x[i+m] * conj(x[i-m])`` and their conjugates are transformed over time.

    Parameters
    ----------
    x : array_like
        The signal: a vector of at least 2 samples (1-D, or 2-D with one row or one column),
        real or complex. A real signal is made analytic first; a complex one is used as it is,
        even when its imaginary parts are all zero.
    R : int
        Lag resolution, at least 1; truncated toward zero. Typical: 1.
    W : int
        Number of lag rows, at least 1; truncated toward zero. Typical: odd, up to about the
        signal's length.

    Returns
    -------
    A : ndarray of complex128, shape (W, P)
        The ambiguity function, P the smallest power of two not below ``len(x)`` (the lag
        products are zero-padded to P samples).

    Raises
    ------
    TfkitError
        A non-vector signal, ``R < 1``, ``W < 1``, or an argument that is not a scalar.

    Warns
    -----
    TfkitWarning
        The signal holds NaN or Inf samples.

    Notes
    -----
    With ``B = (W+1)//2``, row r holds the lag ``m = r - B``, a delay of ``2*m`` samples (the
    products span ``x[i+m]`` to ``x[i-m]``): row ``B+m`` holds lag m and row ``B-m`` lag -m
    (the conjugate products). Column c holds the Doppler bin ``c - P//2``, that is
    ``(c - P//2)/P`` cycles per sample, so Doppler 0 is column ``P//2``. Rows 0 and 1 (and row
    ``W-1`` for even W) are never reached and stay zero, as do the rows of lags between
    multiples of R. ``tfaxes(fs, 'delfo', x, R, W)`` gives the delay of every row in seconds
    and the Doppler of every column in Hz. A linear chirp of rate k Hz/s puts its ridge at
    ``Doppler = k * delay``. Plot ``abs(A)``.

    Examples
    --------
    >>> import numpy as np
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.25, 0.25, 64, 0)   # a tone
    >>> A = tfkit.delfo(x, 1, 15)                    # B = 8, P = 64
    >>> A.shape
    (15, 64)
    >>> np.unravel_index(np.abs(A).argmax(), A.shape)   # lag 0, Doppler 0
    (8, 32)
    >>> abs(A[8, 32])   # at lag 0 and Doppler 0: the signal's energy
    64.0
    """
    return run("delfo", (x, R, W), matrix=True)


@as_written
def modvane(x: ArrayLike, T: Optional[Scalar] = None, F: Optional[Scalar] = None,
            L: Optional[Scalar] = None, W: Optional[Scalar] = None,
            wtype: Optional[str] = None) -> RealOrComplex:
    """Modvane (complex) or Levin (real) time-frequency distribution, plain or smoothed.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.rihaczek` does the same with a sampling rate, keyword arguments and
    axes.

    ``D[k, c] = z[t] * conj(Z[k]) * exp(-2j*pi*k*t/NFFT)`` for the times ``t = c*T`` and the
    bins ``k = 0 .. NFFT/2``, z the analytic signal of a real x (formed over NFFT points, zero
    padding included) or x itself when it is complex, and Z its NFFT-point Fourier transform.
    With smoothing, Z is replaced by the short-time spectrum of z around each time through a
    window of W points.

    Parameters
    ----------
    x : array_like
        The signal: a vector of at least 2 samples (1-D, or 2-D with one row or one column),
        real or complex.
    T : int, optional
        Step between columns, at least 1 (default 1). Typical: 1 to 8.
    F : int, optional
        FFT length, raised to a power of two NFFT, at most 2**30 (default: the signal's
        length). Only the first ``min(NFFT, len(x))`` samples are analysed.
    L : int, optional
        0 for the modvane distribution (complex, the default), 1 for the Levin distribution
        (its real part).
    W : int, optional
        Smoothing window length, at least 1; needs `wtype`. Typical: odd, 15 to 63.
    wtype : str, optional
        Smoothing window: 'rect', 'hann', 'hamm' or 'bart' (or in capitals). 'rect' weights
        every point by ``1/W``.

    Returns
    -------
    D : ndarray, shape (NFFT//2 + 1, ceil(min(NFFT, len(x))/T))
        The distribution, frequency by time: complex128 for ``L == 0``, float64 for
        ``L == 1``.

    Raises
    ------
    TfkitError
        An empty or non-vector signal, a step, FFT length or window length below 1, `L` other
        than 0 or 1, `W` without `wtype`, or an unknown window type.

    Warns
    -----
    TfkitWarning
        `W` longer than the signal is cut to the signal's length ("Window length has been
        truncated to signal length"); an even `W` is made odd by taking one off ("Window length
        is not odd, truncating to odd value."). The signal holds NaN or Inf samples.

    Notes
    -----
    Column c is the time ``c*T`` samples, row k the frequency ``k/NFFT`` cycles per sample
    (0 to 0.5); ``tfaxes(fs, 'modvane', x, T, F, L, W, wtype)`` gives them in seconds and Hz.
    `T`, `F`, `L` and `W` are truncated toward zero. Negative frequencies of a complex signal
    are not among the rows. The unsmoothed distribution has strong cross-terms and fringes;
    smoothing (W 15 to 63, 'hann') tames them. The results do not depend on the threads and
    blocks :func:`tfkit.config` sets.

    Examples
    --------
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.25, 0.25, 64, 1)   # a real tone at 0.25 cycles per sample
    >>> D = tfkit.modvane(x, 4, 64, 1, 15, 'hann')   # smoothed Levin distribution
    >>> D.shape, D.dtype
    ((33, 16), dtype('float64'))
    >>> D.argmax(axis=0)[:4] / 64                    # row 16: 16/64 cycles per sample
    array([0.25, 0.25, 0.25, 0.25])
    """
    return run("modvane", (x, T, F, L, W, wtype), matrix=True)


def _not_a_vector(x: object) -> bool:
    """x has values but not the shape of a signal: 1-D, or 2-D with one row or one column,
    and more than one value. Empty arrays and values numpy cannot shape are left to the
    module to judge."""
    if isinstance(x, str):
        return False
    try:
        shape = np.shape(x)
    except ValueError:
        return False
    size = int(np.prod(shape))
    if size == 0:
        return False
    return size == 1 or len(shape) > 2 or (len(shape) == 2 and min(shape) > 1)


@as_written
def halvor(x: ArrayLike, kernel: str, c: Scalar, *params: ArrayLike,
           kernel_dump: Optional[bool] = None) -> Real:
    """Compact-kernel time-frequency distribution of a real signal.

    This function keeps the MATLAB/Octave module's positional arguments and result, for porting
    scripts; :func:`tfkit.compact_kernel` does the same with a sampling rate, keyword arguments
    and axes.

    The ambiguity function of the analytic signal of x is weighted with a smooth kernel that is
    exactly zero outside a bounded region; the kernel is 1 at the origin and falls to 0 at the
    edge of its support, faster for a larger c. The calls are::

        halvor(x, 'csk', c, D)
        halvor(x, 'ckd', c, D, E)
        halvor(x, 'mfk', c, theta, D, E)

    Parameters
    ----------
    x : array_like
        The signal: a vector (1-D, or 2-D with one row or one column) of N samples; an
        imaginary part is ignored.
    kernel : str
        Over the normalised lag u and Doppler v (both in [0, 1/2)), or in capitals:

        - 'csk': square support ``|u| < D``, ``|v| < D``.
        - 'ckd': elliptic support ``u**2/D**2 + v**2/E**2 < 1`` (D on the lag axis, E on the
          Doppler axis).
        - 'mfk': one elliptic term per entry of the equally long vectors theta (degrees), D
          and E, each rotated by its angle (at theta = 0, D is on the Doppler axis and E on the
          lag axis); a later term replaces the earlier ones inside its own support.
    c : float
        The kernel's decay, typically 0.5 to 2. A scalar for 'csk' and 'ckd'; for 'mfk' its
        first value is taken.
    *params : float or array_like
        D for 'csk'; D, E for 'ckd'; theta, D, E for 'mfk'. Only ``D**2`` and ``E**2``
        enter, so their signs do not matter. Typical D and E: 0.02 to 0.3.
    kernel_dump : bool, optional
        True: an 'mfk' call writes the quadrant of non-negative lags and Dopplers of its
        kernel to check.txt in the current folder (37 MB at N = 4096), into a new file renamed
        over check.txt when complete. None takes ``tfkit.config()['kernel_dump']`` (False
        unless set). Other kernels write nothing.

    Returns
    -------
    tfd : ndarray of float64, shape (P, N)
        The distribution, frequency by time, P the smallest power of two not below N.

    Raises
    ------
    TfkitError
        A signal that is not a vector ("Invalid Dimensions: the signal must be a vector"; a
        single value is not one either) or is empty, an unknown kernel, a 'csk' or 'ckd'
        parameter that is not a real scalar ("Inputs must be a scalar."), 'mfk' vectors of
        different lengths, or too few parameters.

    Warns
    -----
    TfkitWarning
        The signal holds NaN or Inf samples; with ``kernel_dump=True``, the kernel dump could
        not be written.

    Notes
    -----
    Row k is the frequency ``k/(2*P)`` cycles per sample, so the rows cover [0, 0.5); column n
    is centred on sample ``n-1``, the first column taking its centre from the last sample.
    ``tfaxes(fs, 'halvor', x, ...)`` gives both in seconds and Hz. The distribution takes
    negative values (show ``np.maximum(tfd, 0)`` or ``abs(tfd)``), and a kernel too wide lets
    cross-terms between components through. The results do not depend on the blocks
    :func:`tfkit.config` sets.

    Examples
    --------
    >>> import numpy as np
    >>> import tfkit
    >>> x = tfkit.fenwid('lin', 0.25, 0.25, 64, 1)   # a real tone at 0.25 cycles per sample
    >>> tfd = tfkit.halvor(x, 'ckd', 1, 0.1, 0.05)   # P = 64
    >>> tfd.shape
    (64, 64)
    >>> np.unique(tfd.argmax(axis=0)) / (2 * 64)     # every column peaks at row 32
    array([0.25])
    >>> try:
    ...     tfkit.halvor(np.ones((8, 8)), 'csk', 1, 0.2)   # a matrix is not a signal
    ... except tfkit.TfkitError as e:
    ...     print(e.id)
    tfkit:halvor:invalidDimensions

    A picture of a chirp, in seconds and Hz:

    >>> import matplotlib.pyplot as plt
    >>> fs = 1000
    >>> x = tfkit.fenwid('lin', 0.05, 0.45, 128, 1)
    >>> tfd = tfkit.halvor(x, 'ckd', 1, 0.1, 0.05)
    >>> t, f = tfkit.tfaxes(fs, 'halvor', x, 'ckd', 1, 0.1, 0.05)
    >>> fig, ax = plt.subplots()
    >>> mesh = ax.pcolormesh(t, f, np.maximum(tfd, 0), shading='nearest')
    >>> labels = ax.set_xlabel('time (s)'), ax.set_ylabel('frequency (Hz)')
    >>> plt.close(fig)
    """
    if _not_a_vector(x):
        raise TfkitError("Invalid Dimensions: the signal must be a vector", "halvor",
                         "tfkit:halvor:invalidDimensions")
    return run("halvor", (x, kernel, c) + params, matrix=True, kernel_dump=kernel_dump)
