"""What the modules report: an error ends the call, a warning lets it go on."""
from typing import Optional

# The identifiers of a module that could not obtain its memory.
_MEMORY_IDS = frozenset({"internalMemory", "noMemory", "noWorkingMemory", "noOutputMemory",
                         "noAnalyticMemory", "noWindowMemory", "noSignalMemory", "noOutput"})


class TfkitError(ValueError):
    """A module refused its arguments or could not compute.

    The message is the module's own text.

    Attributes
    ----------
    id : str
        The identifier ``"tfkit:<module>:<what>"``, the one MATLAB and Octave raise, for
        telling errors apart without reading their text (for example
        ``"tfkit:tarsel:stepTooLarge"``).
    module : str
        The module (or Python function) that reported it.
    """

    def __init__(self, message: str, module: str = "", id: Optional[str] = None):
        super().__init__(message)
        self.module = module
        self.id = id if id is not None else f"tfkit:{module or 'tfkit'}:error"


class TfkitMemoryError(TfkitError, MemoryError):
    """A module could not obtain the memory it needs: both a :class:`TfkitError` and a
    :class:`MemoryError`, so ``except MemoryError`` holds it."""


class TfkitWarning(UserWarning):
    """A module adjusted a value (a window cut to the signal length, ...) and went on."""


def module_error(message: str, module: str, id: str) -> TfkitError:
    """The exception for a module's error message: a TfkitMemoryError when it could not
    obtain memory."""
    what = id.rsplit(":", 1)[-1]
    kind = TfkitMemoryError if what in _MEMORY_IDS else TfkitError
    return kind(message, module, id)
