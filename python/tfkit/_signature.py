"""Signatures that help() can show: the annotations as they are written in the source."""
import inspect
from typing import Any, Callable, TypeVar

F = TypeVar("F", bound=Callable[..., Any])


class _Written(str):
    """An annotation's source text, shown without quotes."""

    def __repr__(self) -> str:
        return str(self)


def _written(annotation: Any) -> Any:
    return _Written(annotation) if isinstance(annotation, str) else annotation


def as_written(fn: F) -> F:
    """Makes inspect.signature (and so help()) show fn's annotations as written, for a module
    with ``from __future__ import annotations``: ``x: ArrayLike`` rather than the union of a
    dozen numpy types that ArrayLike stands for, and without the quotes of a postponed
    annotation. fn.__annotations__ is left alone, so typing.get_type_hints still resolves
    them."""
    sig = inspect.signature(fn)
    params = [p.replace(annotation=_written(p.annotation)) for p in sig.parameters.values()]
    fn.__signature__ = sig.replace(parameters=params,  # type: ignore[attr-defined]
                                   return_annotation=_written(sig.return_annotation))
    return fn
