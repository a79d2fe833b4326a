"""How the calls cut their work, and halvor's kernel dump, set from Python.

The values live in a context variable: a ``with tfkit.config(...)`` block changes them for the
code it runs and nothing else, and calls running in other threads at the same time keep their
own. Where no value was set, the environment variables the MEX modules read are the defaults.
"""
from __future__ import annotations

import operator
import os
from contextvars import ContextVar
from types import MappingProxyType
from typing import Any, Dict, Mapping, Tuple

import numpy as np

from ._signature import as_written

_NAMES = ("threads", "block_columns", "whole_matrix", "kernel_dump")

# The values set in this context, by name; a name that is absent falls back to its default.
# The mapping is never changed in place: each change sets a new one, so a context copied
# (a task, a copied context run in a thread) keeps what it was given.
_chosen: ContextVar[Mapping[str, Any]] = ContextVar("tfkit_config", default=MappingProxyType({}))


class _Keep:
    """The default of config's keywords: the setting is left as it is."""

    def __repr__(self) -> str:
        return "<unchanged>"


_KEEP: Any = _Keep()


def _env_count(name: str) -> int:
    """A positive count from the environment variable name, or 0."""
    v = os.environ.get(name, "").strip()
    n = int(v) if v.isdigit() else 0  # no exception to raise and catch on every call
    return n if n >= 1 else 0


def _checked(name: str, value: Any) -> Any:
    """value as the setting keeps it, or TypeError / ValueError naming the setting."""
    if name in ("whole_matrix", "kernel_dump"):
        if isinstance(value, (bool, np.bool_)):
            return bool(value)
        raise TypeError(f"tfkit.config: {name} must be True or False, "
                        f"not {type(value).__name__}")
    # A bool is an int to Python, but threads=True says nothing clear: refused.
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"tfkit.config: {name} must be a non-negative integer, not bool")
    try:
        n = operator.index(value)
    except TypeError:
        raise TypeError(f"tfkit.config: {name} must be a non-negative integer, "
                        f"not {type(value).__name__}") from None
    if n < 0:
        raise ValueError(f"tfkit.config: {name} must be a non-negative integer, not {n}")
    return n


def for_call() -> Tuple[int, int, bool, bool]:
    """(threads, block_columns, whole_matrix, kernel_dump) for a call starting now: the values
    set in this context, else the environment's (the MEX modules' variables), else the
    built-in ones; read with as little work as a small call can afford."""
    chosen = _chosen.get()
    return (chosen["threads"] if "threads" in chosen else _env_count("TFKIT_THREADS"),
            chosen["block_columns"] if "block_columns" in chosen
            else _env_count("TFKIT_BLOCK_COLUMNS"),
            chosen["whole_matrix"] if "whole_matrix" in chosen
            else os.environ.get("TFKIT_WHOLE_MATRIX") == "1",
            chosen.get("kernel_dump", False))  # no environment variable in Python


def current() -> Dict[str, Any]:
    """The settings a call starting now uses, by name."""
    return dict(zip(_NAMES, for_call()))


class Settings(dict):
    """The settings in effect after a call of :func:`config`, as a dict; as a context manager
    its exit puts back the values that were set before that call."""

    def __init__(self, values: Dict[str, Any], before: Mapping[str, Any]):
        super().__init__(values)
        self._before = before

    def __enter__(self) -> "Settings":
        return self

    def __exit__(self, *exc: Any) -> None:
        _chosen.set(self._before)  # an exception, if any, goes on


@as_written
def config(*, threads: int = _KEEP, block_columns: int = _KEEP, whole_matrix: bool = _KEEP,
           kernel_dump: bool = _KEEP) -> Settings:
    """Reads or sets how the modules cut their work, and halvor's kernel dump.

    Without arguments, returns the settings in effect. With keywords, sets those given; used in
    a ``with`` statement they hold for the block only and the previous values come back when it
    ends, also when it ends with an exception. Called plainly they hold until changed.

    Every call reads the settings once, when it starts. The results do not depend on
    `threads`, `block_columns` or `whole_matrix`: they change how the work is cut, not the
    bits.

    The values belong to the current context (:mod:`contextvars`): a ``with`` block in one
    thread does not change the calls of another. A new thread starts from the defaults, not
    from the values of the thread that started it; to carry them over, run the thread's
    function with ``contextvars.copy_context().run`` (``asyncio.to_thread`` does). An asyncio
    task starts with the values in effect where it was created, and what it sets stays in the
    task.

    Where no value was set the environment gives it, read at each call as the MEX modules read
    it: TFKIT_THREADS=n, TFKIT_BLOCK_COLUMNS=n, TFKIT_WHOLE_MATRIX=1; kernel_dump defaults to
    False.

    Parameters
    ----------
    threads : int, optional
        Threads for modvane's distribution: 0 as many as the processors (at most four are
        used), 1 everything on the calling thread, n up to n.
    block_columns : int, optional
        Columns per call of the client's transforms in halvor and smoothed modvane: 0 blocks
        of about 2 MiB, n blocks of n columns.
    whole_matrix : bool, optional
        True: every matrix in one transform call, no blocks.
    kernel_dump : bool, optional
        True: halvor's 'mfk' kernel writes its table to check.txt in the current folder, unless
        the call says ``kernel_dump=False``.

    Returns
    -------
    Settings
        A dict of the settings now in effect, with keys 'threads', 'block_columns',
        'whole_matrix' and 'kernel_dump'; as a context manager its exit restores the values set
        before this call.

    Raises
    ------
    TypeError
        An unknown keyword, a positional argument, or a value of the wrong type (a bool for a
        count, a number for a switch).
    ValueError
        A negative count.

    Examples
    --------
    >>> import tfkit
    >>> with tfkit.config(threads=1, kernel_dump=True) as settings:
    ...     settings['threads'], tfkit.config()['kernel_dump']
    (1, True)
    >>> tfkit.config()['kernel_dump']
    False
    >>> previous = tfkit.config(block_columns=16)  # until changed
    >>> tfkit.config()['block_columns']
    16
    >>> previous.__exit__(None, None, None)  # the values set before
    >>> tfkit.config(threads=-1)
    Traceback (most recent call last):
    ...
    ValueError: tfkit.config: threads must be a non-negative integer, not -1
    """
    given = {"threads": threads, "block_columns": block_columns, "whole_matrix": whole_matrix,
             "kernel_dump": kernel_dump}
    changes = {name: _checked(name, value) for name, value in given.items() if value is not _KEEP}
    before = _chosen.get()
    if changes:
        _chosen.set(MappingProxyType({**before, **changes}))
    return Settings(current(), before)
