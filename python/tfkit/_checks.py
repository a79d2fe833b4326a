"""Argument checks of the numpy-style functions: made in Python, before any module is called,
so that a wrong value raises ValueError or TypeError naming the argument instead of being
truncated or adjusted silently."""
from __future__ import annotations

import math
import numbers
from typing import Any, Optional, Tuple

import numpy as np

# The modules read lengths as 32-bit signed integers.
_LARGEST = 2 ** 31 - 1


def length(function: str, name: str, value: Any, minimum: int = 1) -> int:
    """value as an int of at least `minimum`: an integer (a float with an integer value
    passes), never a bool."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{function}: {name} must be an integer, not a bool")
    if isinstance(value, numbers.Integral):
        n = int(value)
    elif isinstance(value, numbers.Real) and math.isfinite(value) and float(value).is_integer():
        n = int(value)
    else:
        raise ValueError(f"{function}: {name} must be an integer, not {value!r}")
    if n < minimum:
        raise ValueError(f"{function}: {name} must be at least {minimum}, not {n}")
    if n > _LARGEST:
        raise ValueError(f"{function}: {name} must be at most {_LARGEST}, not {n}")
    return n


def optional_length(function: str, name: str, value: Any, minimum: int = 1) -> Optional[int]:
    return None if value is None else length(function, name, value, minimum)


def rate(function: str, fs: Any) -> float:
    """The sampling rate: a positive finite number, in Hz."""
    if isinstance(fs, (bool, np.bool_)) or not isinstance(fs, numbers.Real):
        raise TypeError(f"{function}: fs must be a number, not {type(fs).__name__}")
    fs = float(fs)
    if not (math.isfinite(fs) and fs > 0):
        raise ValueError(f"{function}: fs must be positive and finite, not {fs!r}")
    return fs


def number(function: str, name: str, value: Any) -> float:
    """A real, finite number (a parameter such as alpha or c)."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{function}: {name} must be a number, not {type(value).__name__}")
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{function}: {name} must be finite, not {value!r}")
    return value


def flag(function: str, name: str, value: Any) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{function}: {name} must be True or False, not {value!r}")
    return bool(value)


def channels(function: str, x: Any, axis: int, complex_ok: bool = True
             ) -> Tuple[np.ndarray, Tuple[int, ...]]:
    """x with the samples along `axis` as rows of a 2-D (channels, samples) array of float64
    or complex128, and the shape of x's other axes."""
    a = np.asarray(x)
    if a.ndim == 1 and a.dtype in (np.float64, np.complex128) and axis in (-1, 0) \
            and a.size >= 2 and (a.dtype.kind != "c" or complex_ok):
        return a.reshape(1, -1), ()  # the common case, quickly: one channel, no copy
    if a.dtype.kind not in "biufc":
        raise TypeError(f"{function}: x must be numeric, not of dtype {a.dtype}")
    if a.dtype.kind == "c" and not complex_ok:
        raise TypeError(f"{function}: x must be real (the distribution reads real signals)")
    if a.ndim == 0:
        raise ValueError(f"{function}: x must have at least one axis of samples")
    if not isinstance(axis, numbers.Integral) or isinstance(axis, (bool, np.bool_)):
        raise TypeError(f"{function}: axis must be an integer, not {axis!r}")
    if not -a.ndim <= axis < a.ndim:
        raise ValueError(f"{function}: axis {axis} is out of range for x of {a.ndim} dimensions")
    a = np.moveaxis(a, axis, -1)
    lead = a.shape[:-1]
    if a.shape[-1] < 2:
        raise ValueError(f"{function}: x must hold at least two samples along axis {axis}, "
                         f"not {a.shape[-1]}")
    dtype = np.complex128 if a.dtype.kind == "c" else np.float64
    return np.ascontiguousarray(a.reshape(-1, a.shape[-1]), dtype=dtype), lead
