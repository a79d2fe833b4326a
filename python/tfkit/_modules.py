"""The nine modules as Python functions: each takes the module's own positional arguments in the
module's order and meaning; optional ones may be left out or given as None."""
import os
from typing import Callable, Optional, TypeVar, Union

import numpy as np
from numpy.typing import ArrayLike, NDArray

from ._call import run
from ._errors import TfkitError

Scalar = Union[float, int, ArrayLike]
Real = NDArray[np.float64]
RealOrComplex = Union[NDArray[np.float64], NDArray[np.complex128]]
F = TypeVar("F", bound=Callable)

_HELP_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "help")

_NOTES = """
In Python: arguments are numbers, strings or array-likes of any numeric dtype (a 1-D array is
taken as a column). The result is a numpy float64 or complex128 array:
{shape}.
An error raises tfkit.TfkitError with the module's message; a warning is issued as
tfkit.TfkitWarning.

The module's help follows (MATLAB notation: indices from 1, sizes rows-by-columns).

"""


def _documented(usage: str, shape: str) -> Callable[[F], F]:
    """Docstring: the Python call, how values cross over, then the module's help file."""
    def attach(fn: F) -> F:
        try:
            with open(os.path.join(_HELP_DIR, fn.__name__ + ".txt")) as f:
                text = f.read()
        except OSError:
            text = ""
        fn.__doc__ = usage.strip() + "\n" + _NOTES.format(shape=shape) + text
        return fn
    return attach


_VECTOR = "a 1-D array"
_MATRIX = "a 2-D array with the rows and columns of the MATLAB output"


@_documented("fenwid(law, a, b, N, s, p=None): test signal with frequency law `law`; p is c "
             "for 'sin' and K for 'step'.", _VECTOR)
def fenwid(law: str, a: Scalar, b: Scalar, N: Scalar, s: Scalar,
           p: Optional[Scalar] = None) -> RealOrComplex:
    return run("fenwid", (law, a, b, N, s, p), matrix=False)


@_documented("nupe(s, alpha): IF at every sample, recursive-least-squares predictor.", _VECTOR)
def nupe(s: ArrayLike, alpha: Scalar) -> Real:
    return run("nupe", (s, alpha), matrix=False)


@_documented("yeskel(s, mu): IF at every sample, least-mean-squares predictor.", _VECTOR)
def yeskel(s: ArrayLike, mu: Scalar) -> Real:
    return run("yeskel", (s, mu), matrix=False)


@_documented("tarsel(x, W, T, F=None): IF every T samples from pseudo Wigner-Ville peaks.", _VECTOR)
def tarsel(x: ArrayLike, W: Scalar, T: Scalar, F: Optional[Scalar] = None) -> Real:
    return run("tarsel", (x, W, T, F), matrix=False)


@_documented("hovat(x, W, T, F=None): IF every T samples from spectrogram peaks.", _VECTOR)
def hovat(x: ArrayLike, W: Scalar, T: Scalar, F: Optional[Scalar] = None) -> Real:
    return run("hovat", (x, W, T, F), matrix=False)


@_documented("gindle4(x, W, T, F=None): fourth-order Wigner-type distribution.", _MATRIX)
def gindle4(x: ArrayLike, W: Scalar, T: Scalar, F: Optional[Scalar] = None) -> Real:
    return run("gindle4", (x, W, T, F), matrix=True)


@_documented("delfo(x, R, W): ambiguity function, W lag rows by P Doppler columns.", _MATRIX)
def delfo(x: ArrayLike, R: Scalar, W: Scalar) -> NDArray[np.complex128]:
    return run("delfo", (x, R, W), matrix=True)


@_documented("modvane(x, T=None, F=None, L=None, W=None, wtype=None): modvane or Levin "
             "distribution, plain or smoothed.", _MATRIX)
def modvane(x: ArrayLike, T: Optional[Scalar] = None, F: Optional[Scalar] = None,
            L: Optional[Scalar] = None, W: Optional[Scalar] = None,
            wtype: Optional[str] = None) -> RealOrComplex:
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


@_documented("""halvor(x, kernel, c, *params, kernel_dump=None): compact-kernel distribution.
    halvor(x, 'csk', c, D)
    halvor(x, 'ckd', c, D, E)
    halvor(x, 'mfk', c, theta, D, E)
The 'mfk' kernel table is written to check.txt in the current folder only with
kernel_dump=True; otherwise nothing is written. None takes tfkit.config()['kernel_dump']
(False unless set). A signal that is not a vector (a matrix, a single value) raises
TfkitError, where the module would read the matrix's first values as the signal.""", _MATRIX)
def halvor(x: ArrayLike, kernel: str, c: Scalar, *params: ArrayLike,
           kernel_dump: Optional[bool] = None) -> Real:
    if _not_a_vector(x):
        raise TfkitError("Invalid Dimensions: the signal must be a vector", "halvor",
                         "tfkit:halvor:invalidDimensions")
    return run("halvor", (x, kernel, c) + params, matrix=True, kernel_dump=kernel_dump)
