"""One call of a module: numpy values in, the library's messages turned into exceptions and
warnings, outputs shaped as numpy users expect."""
import warnings
from typing import Any, Optional, Sequence, Tuple

import numpy as np

from . import _core
from ._config import current
from ._errors import TfkitError, TfkitWarning, module_error


def _doubles(arr: np.ndarray) -> np.ndarray:
    """A 2-D float64 array in Fortran order, aligned: the array itself where it already is one."""
    if arr.ndim == 0:
        arr = arr.reshape(1, 1)
    elif arr.ndim == 1:
        arr = arr.reshape(-1, 1)
    elif arr.ndim > 2:
        raise ValueError("arrays of more than two dimensions are not accepted")
    return np.require(arr, np.float64, ["F", "A"])


def to_argument(value: Any) -> Any:
    """A Python value as the module sees it: str stays text; numbers, booleans and arrays of
    any numeric dtype become double, a complex one as its (real, imaginary) parts; a 1-D array
    is a column."""
    if isinstance(value, str):
        return value
    arr = np.asarray(value)
    if arr.dtype.kind == "U" and arr.ndim == 0:
        return str(arr)
    if arr.dtype.kind == "c":
        arr = arr.astype(np.complex128, copy=False)
        return (_doubles(arr.real), _doubles(arr.imag))
    if arr.dtype.kind not in "biuf":
        raise TypeError(f"cannot pass a value of dtype {arr.dtype} to a module")
    return _doubles(arr)


def _settings() -> Tuple[int, int, bool, bool]:
    """(threads, block columns, whole matrix, kernel dump) for one call: tfkit.config's values,
    the environment's where none was set. Counts beyond what the library takes mean the same
    as its largest: as many threads as it runs, or the whole matrix."""
    s = current()
    return (min(s["threads"], 64), min(s["block_columns"], 2 ** 62), s["whole_matrix"],
            s["kernel_dump"])


def run(name: str, args: Sequence[Any], matrix: bool,
        kernel_dump: Optional[bool] = None) -> np.ndarray:
    """Calls module `name` with one output. `matrix`: the output is 2-D (else a 1-D vector).
    `kernel_dump`: halvor's mfk kernel writes check.txt into the current folder; None takes
    tfkit.config's value."""
    threads, block_columns, whole_matrix, dump = _settings()  # once, before anything else
    if kernel_dump is None:
        kernel_dump = dump
    # Trailing None arguments are the optional ones left out.
    args = list(args)
    while args and args[-1] is None:
        args.pop()
    if any(a is None for a in args):
        raise TypeError(f"{name}: an argument left out (None) cannot be followed by given ones")
    converted = [to_argument(a) for a in args]
    out: Optional[np.ndarray]
    out, messages = _core.call(name, converted, kernel_dump, threads, block_columns,
                               whole_matrix)
    error = None
    for is_error, id, msg in messages:
        # Without the blanks some texts begin or end with, as the command window's reader sees them.
        text = msg.decode("latin-1").strip()
        if not is_error:
            warnings.warn(text, TfkitWarning, stacklevel=3)
        elif error is None:
            error = module_error(text, name, id)  # the first error is the one the user needs
    if error is not None:
        raise error
    if out is None:
        raise TfkitError(f"{name} returned no output", name, f"tfkit:{name}:noOutput")
    return out if matrix else out.reshape(-1, order="F")


def release_caches() -> None:
    """Hands back the FFT's cached twiddle tables (up to 64 MiB, and whatever transforms above
    2^21 points left) and the large working blocks kept for the next call (up to 64 MiB); both
    are made again when next needed. Results do not change."""
    _core.release_caches()
