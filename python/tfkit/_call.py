"""One call of a module: numpy values in, the library's messages turned into exceptions and
warnings, outputs shaped as numpy users expect."""
import os
import warnings
from typing import Any, List, Optional, Sequence, Tuple, Union

import numpy as np

from . import _core
from ._config import for_call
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
    if type(value) in (float, int, bool):
        return float(value)  # a single number: the extension reads it as a 1-by-1 double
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
    threads, block_columns, whole_matrix, dump = for_call()
    return min(threads, 64), min(block_columns, 2 ** 62), whole_matrix, dump


def _prepared(name: str, args: Sequence[Any]) -> list:
    """The arguments as the module sees them; trailing None arguments are the optional ones
    left out."""
    args = list(args)
    while args and args[-1] is None:
        args.pop()
    if any(a is None for a in args):
        raise TypeError(f"{name}: an argument left out (None) cannot be followed by given ones")
    return [to_argument(a) for a in args]


def _raise_or_warn(name: str, message_lists: Sequence[Sequence[Tuple[bool, str, bytes]]],
                   stacklevel: int) -> None:
    """Issues the warnings of one or more calls (each distinct text once, in order), then raises
    the first error."""
    error = None
    warned = set()
    for messages in message_lists:
        for is_error, id, msg in messages:
            # Without the blanks some texts begin or end with, as the command window's reader
            # sees them.
            text = msg.decode("latin-1").strip()
            if not is_error:
                if text not in warned:
                    warned.add(text)
                    warnings.warn(text, TfkitWarning, stacklevel=stacklevel + 1)
            elif error is None:
                error = module_error(text, name, id)  # the first error is the one the user needs
    if error is not None:
        raise error


def _shaped(name: str, out: Optional[np.ndarray], matrix: bool) -> np.ndarray:
    if out is None:
        raise TfkitError(f"{name} returned no output", name, f"tfkit:{name}:noOutput")
    return out if matrix else out.reshape(-1, order="F")


def _call_one(name: str, converted: list, matrix: bool, kernel_dump: bool, threads: int,
              block_columns: int, whole_matrix: bool, stacklevel: int) -> np.ndarray:
    """One module call over converted arguments: its warnings issued, its error raised, its
    output shaped."""
    out: Optional[np.ndarray]
    out, messages = _core.call(name, converted, kernel_dump, threads, block_columns,
                               whole_matrix)
    _raise_or_warn(name, [messages], stacklevel=stacklevel + 1)
    return _shaped(name, out, matrix)


def run(name: str, args: Sequence[Any], matrix: bool,
        kernel_dump: Optional[bool] = None) -> np.ndarray:
    """Calls module `name` with one output. `matrix`: the output is 2-D (else a 1-D vector).
    `kernel_dump`: halvor's mfk kernel writes check.txt into the current folder; None takes
    tfkit.config's value."""
    threads, block_columns, whole_matrix, dump = _settings()  # once, before anything else
    return _call_one(name, _prepared(name, args), matrix,
                     dump if kernel_dump is None else kernel_dump, threads, block_columns,
                     whole_matrix, stacklevel=3)


def _workers(chosen: int) -> int:
    """The cores this process may run on: tfkit.config's thread count `chosen` where one is
    set."""
    if chosen > 0:
        return chosen
    global _cores
    if _cores == 0:  # read once, as the library reads the processor count
        try:
            _cores = len(os.sched_getaffinity(0))
        except (AttributeError, OSError):
            _cores = os.cpu_count() or 1
    return _cores


_cores = 0


def run_channels(name: str, batch: Sequence[Sequence[Any]], matrix: bool,
                 workers: Optional[int] = None, stacklevel: int = 3
                 ) -> Union[np.ndarray, List[np.ndarray]]:
    """Calls module `name` once for each argument list of `batch` (the channels of a signal),
    spreading the calls and their threads over `workers` cores (None: all of them). Each
    result has the bits of its own call; warnings are issued once, the first error raised.
    Returns the results stacked, an array of shape (len(batch), rows, cols), when they all have
    one shape (the library writes them side by side: no copy), else a list of them."""
    threads_set, block_columns, whole_matrix, dump = _settings()
    if workers is None:
        workers = _workers(threads_set)
    converted = [_prepared(name, args) for args in batch]
    if len(converted) == 1:  # one call, on all the workers' threads
        return [_call_one(name, converted[0], matrix, dump, min(workers, 64), block_columns,
                          whole_matrix, stacklevel + 1)]
    calls_at_once = max(1, min(workers, len(converted)))
    threads = max(1, workers // calls_at_once)
    stacked, results = _core.call_many(name, converted, dump, min(threads, 64), block_columns,
                                       whole_matrix, calls_at_once)
    _raise_or_warn(name, [messages for _, messages in results], stacklevel=stacklevel + 1)
    if stacked is not None:
        # rows x (calls * cols) in Fortran order: call c's matrix in its own run of columns.
        rows, total = stacked.shape
        calls = len(converted)
        return np.moveaxis(stacked.reshape(rows, total // calls, calls, order="F"), 2, 0)
    return [_shaped(name, out, matrix) for out, _ in results]


def release_caches() -> None:
    """Hands back the FFT's cached twiddle tables (up to 64 MiB, and whatever transforms above
    2^21 points left) and the large working blocks kept for the next call (up to 64 MiB); both
    are made again when next needed. Results do not change."""
    _core.release_caches()
