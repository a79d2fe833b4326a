"""The examples of the package's docstrings run and print what they show, each as its own case;
the functions and classes the docstrings refer to exist."""
import builtins
import doctest
import importlib
import pkgutil
import re

import matplotlib
import numpy as np
import pytest

import tfkit

matplotlib.use("Agg")  # the plotting examples draw off screen
import matplotlib.pyplot as plt  # noqa: E402


def _modules():
    """tfkit and every submodule, a new one included without a change here."""
    found = [tfkit]
    for info in pkgutil.iter_modules(tfkit.__path__, "tfkit."):
        found.append(importlib.import_module(info.name))
    return found


def _doctests():
    finder = doctest.DocTestFinder(exclude_empty=True)
    tests = []
    for module in _modules():
        # Empty globals: an example imports what it uses, as a reader's session would.
        tests.extend(t for t in finder.find(module, globs={}) if t.examples)
    return sorted(tests, key=lambda t: t.name)


DOCTESTS = _doctests()


@pytest.fixture
def fixed_printing():
    """numpy's default print options, as the examples show them (numpy 2 prints scalars as
    np.float64(...) unless told to print them as numpy 1 did)."""
    legacy = "1.25" if int(np.__version__.split(".")[0]) >= 2 else False
    with np.printoptions(precision=8, threshold=1000, edgeitems=3, linewidth=75,
                         suppress=False, nanstr="nan", infstr="inf", sign="-",
                         floatmode="maxprec", legacy=legacy):
        yield


@pytest.mark.parametrize("test", DOCTESTS, ids=[t.name for t in DOCTESTS])
def test_docstring_example(test, fixed_printing, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)  # whatever an example writes lands here
    report = []
    # Blanks apart, the text must match: numpy pads array columns as its width needs.
    runner = doctest.DocTestRunner(verbose=False, optionflags=doctest.NORMALIZE_WHITESPACE)
    try:
        runner.run(test, out=report.append, clear_globs=True)
    finally:
        plt.close("all")
    assert runner.failures == 0, "".join(report)


_ROLE = re.compile(r":(func|class|exc|mod):`~?([\w.]+)`")


def _exists(target):
    """A documented name: tfkit.name, a name of tfkit, a built-in, or an importable dotted
    path."""
    name = target[len("tfkit."):] if target.startswith("tfkit.") else target
    if hasattr(tfkit, name) or hasattr(builtins, target):
        return True
    parts = target.split(".")
    for i in range(len(parts), 0, -1):
        try:
            obj = importlib.import_module(".".join(parts[:i]))
        except ImportError:
            continue
        try:
            for attr in parts[i:]:
                obj = getattr(obj, attr)
        except AttributeError:
            return False
        return True
    return False


def test_references_in_docstrings_exist():
    finder = doctest.DocTestFinder(exclude_empty=False)
    missing = set()
    for module in _modules():
        for test in finder.find(module):
            for _, target in _ROLE.findall(test.docstring or ""):
                if not _exists(target):
                    missing.add(f"{test.name}: {target}")
    assert not missing, sorted(missing)
