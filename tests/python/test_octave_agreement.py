"""Every call of the table gives what the Octave build gives: the same bits (modvane and halvor
within 1e-12 relative), the same shape, and the same error and warning texts."""
import re
import warnings

import numpy as np
import pytest

import tfkit
from cases import CASES, EXACT, REFUSED
from octave_ref import run_octave

# The message is the module's text: the full stop the frame prints after it is not part of it.
_ERROR = re.compile(r"\?\?\? Error using ==> [^\n]*\a\n(.*?)\.\n\n", re.S)
_WARNING = re.compile(r"\?\?\? Warning ==> [^\n]*\n(.*?)\.\n\n", re.S)


def octave_messages(printed):
    """(errors, warnings, other text) printed in the Octave command window."""
    errors = [m.strip() for m in _ERROR.findall(printed)]
    warns = [m.strip() for m in _WARNING.findall(printed)]
    other = _WARNING.sub("", _ERROR.sub("", printed)).strip()
    return errors, warns, other


def python_call(name, args):
    """(output or None, error message or None, warning messages)."""
    with warnings.catch_warnings(record=True) as seen:
        warnings.simplefilter("always")
        try:
            out, err = getattr(tfkit, name)(*args), None
        except tfkit.TfkitError as e:
            out, err = None, str(e)
    return out, err, [str(w.message) for w in seen if issubclass(w.category, tfkit.TfkitWarning)]


def same_bits(a, b):
    return a.shape == b.shape and a.dtype == b.dtype and a.tobytes() == b.tobytes()


@pytest.mark.parametrize("index", range(len(CASES)),
                         ids=[f"{c[0]}-{i}" for i, c in enumerate(CASES)])
def test_call_agrees_with_octave(index, octave_results):
    name, args = CASES[index]
    ref = octave_results[index]
    out, err, warns = python_call(name, args)
    errors, oct_warns, other = octave_messages(ref.printed)
    failed = bool(errors) or ref.output is None or (ref.output.size == 0 and bool(other))

    assert err is not None if failed else err is None, (err, ref)
    if failed:
        # The client puts "NAME: " before an error the module raises; Python gives its text only.
        raised = ref.failure.strip().removeprefix(name + ": ")
        expected = errors[0] if errors else raised or other
        assert err == expected
        return
    assert warns == oct_warns + ([other] if other else [])
    expected = ref.output
    if name in ("fenwid", "nupe", "yeskel", "tarsel", "hovat"):
        assert out.ndim == 1 and expected.shape == (out.size, 1)
        expected = expected.reshape(-1)
    else:
        assert out.ndim == 2
    assert out.dtype == (np.complex128 if np.iscomplexobj(expected) else np.float64)
    if name in EXACT:
        assert same_bits(out, expected)
    else:
        assert out.shape == expected.shape
        scale = np.max(np.abs(expected)) if expected.size else 0.0
        assert np.max(np.abs(out - expected), initial=0.0) <= 1e-12 * scale


def test_python_refuses_what_octave_reads_with_a_notice(tmp_path):
    """halvor given a matrix: Octave prints "Invalid Dimensions" and returns a result; Python
    raises before the module runs."""
    for (name, args), ref in zip(REFUSED, run_octave(REFUSED, str(tmp_path))):
        assert ref.output is not None and ref.output.size > 0
        assert "Invalid Dimensions" in ref.printed
        out, err, warns = python_call(name, args)
        assert (out, err, warns) == (None, "Invalid Dimensions: the signal must be a vector", [])


def test_mfk_kernel_dump_matches_octave(octave_results, octave_folder, tmp_path, monkeypatch):
    """kernel_dump=True writes the very check.txt the Octave build wrote for the last mfk call."""
    last = max(i for i, (name, args) in enumerate(CASES) if name == "halvor"
               and args[1].lower() == "mfk" and octave_results[i].output is not None)
    monkeypatch.chdir(tmp_path)
    tfkit.halvor(*CASES[last][1], kernel_dump=True)
    with open(f"{octave_folder}/check.txt", "rb") as ref:
        assert (tmp_path / "check.txt").read_bytes() == ref.read()
