"""One call of a module through the host: numpy values in, what the module printed turned into
exceptions and warnings, outputs shaped as numpy users expect."""
import os
import re
import shutil
import tempfile
import threading
import warnings
from typing import Any, List, Optional, Sequence

import numpy as np

from . import _core
from ._errors import TfkitError, TfkitWarning

MODULE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "modules")

# The frame's two message forms: "??? Error using ==> NAME<BEL>\nMSG.\n\n" and
# "??? Warning ==> NAME\nMSG.\n\n"; the full stop after MSG is the frame's, not the module's.
_MESSAGE = re.compile(r"\?\?\? (Error using|Warning) ==> [^\n]*\n(.*?)\.\n\n", re.S)


def to_argument(value: Any) -> Any:
    """A Python value as the module sees it: str stays text; numbers, booleans and arrays of
    any numeric dtype become double (complex when complex); a 1-D array is a column."""
    if isinstance(value, str):
        return value
    arr = np.asarray(value)
    if arr.dtype.kind == "U" and arr.ndim == 0:
        return str(arr)
    if arr.dtype.kind == "c":
        arr = arr.astype(np.complex128, copy=False)
    elif arr.dtype.kind in "biuf":
        arr = arr.astype(np.float64, copy=False)
    else:
        raise TypeError(f"cannot pass a value of dtype {arr.dtype} to a module")
    if arr.ndim == 0:
        return arr.reshape(1, 1)
    if arr.ndim == 1:
        return arr.reshape(-1, 1)
    if arr.ndim > 2:
        raise ValueError("arrays of more than two dimensions are not accepted")
    return arr


def split_printed(printed: str):
    """(errors, warnings, other text) in what a call printed."""
    errors, warns, rest, pos = [], [], [], 0
    for m in _MESSAGE.finditer(printed):
        rest.append(printed[pos:m.start()])
        (errors if m.group(1) == "Error using" else warns).append(m.group(2).strip())
        pos = m.end()
    rest.append(printed[pos:])
    other = " ".join(t.strip() for t in rest if t.strip())
    return errors, warns, other


# Without per-thread working folders (a sandbox that refuses them), calls that need a private
# folder take the process's own in turn.
_folder_lock = threading.Lock()


def _call_in_private_folder(name: str, args: List[Any]):
    folder = tempfile.mkdtemp(prefix="tfkit-")
    try:
        try:
            return _core.call(name, MODULE_DIR, args, 1, folder)
        except OSError:
            with _folder_lock:
                here = os.getcwd()
                os.chdir(folder)
                try:
                    return _core.call(name, MODULE_DIR, args, 1)
                finally:
                    os.chdir(here)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _check_built(name: str) -> None:
    # The host ends the process when a module cannot be loaded: a missing file is reported here.
    if not os.path.exists(os.path.join(MODULE_DIR, name + ".so")):
        raise ImportError(f"tfkit: the module {name} was not built into {MODULE_DIR}")


def run(name: str, args: Sequence[Any], matrix: bool, private_folder: bool = False) -> np.ndarray:
    """Calls module `name` with one output. `matrix`: the output is 2-D (else a 1-D vector).
    `private_folder`: files the module writes to its current folder go to a temporary one."""
    # Trailing None arguments are the optional ones left out.
    args = list(args)
    while args and args[-1] is None:
        args.pop()
    if any(a is None for a in args):
        raise TypeError(f"{name}: an argument left out (None) cannot be followed by given ones")
    converted = [to_argument(a) for a in args]
    _check_built(name)
    if private_folder:
        printed, raised, error, outputs, raised_warnings = _call_in_private_folder(name, converted)
    else:
        printed, raised, error, outputs, raised_warnings = _core.call(name, MODULE_DIR, converted, 1)
    errors, warns, other = split_printed(printed.decode("latin-1"))
    for w in warns + [w.decode("latin-1") for w in raised_warnings]:
        warnings.warn(w, TfkitWarning, stacklevel=3)
    if errors:
        raise TfkitError(errors[0], name)
    if raised:
        raise TfkitError(error.decode("latin-1").strip(), name)
    out: Optional[np.ndarray] = outputs[0]
    if out is None or (out.size == 0 and other):
        # A path that leaves no result: its notice, if it printed one, is the message.
        raise TfkitError(other or f"{name} returned no output", name)
    if other:
        warnings.warn(other, TfkitWarning, stacklevel=3)
    return out if matrix else out.reshape(-1, order="F")
