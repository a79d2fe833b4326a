"""The Python face of the modules: what values are taken, what comes back, how errors and
warnings arrive, and halvor's kernel file."""
import inspect
import os
import subprocess
import sys
import warnings

import numpy as np
import pytest

import tfkit
from cases import XR, ZC


@pytest.mark.parametrize("variant", [
    lambda x: x.reshape(1, -1),             # row
    lambda x: x.reshape(-1, 1),             # column
    lambda x: list(x),                      # plain list
    lambda x: tuple(x),
])
def test_signal_forms_give_the_same_result(variant):
    x = np.round(XR * 1000) / 1000
    assert np.array_equal(tfkit.tarsel(variant(x), 64, 3), tfkit.tarsel(x, 64, 3))


def test_any_numeric_dtype_is_taken_as_double():
    ints = np.arange(-50, 50, dtype=np.int16) % 7
    assert np.array_equal(tfkit.nupe(ints, 0.5), tfkit.nupe(ints.astype(float), 0.5))
    f32 = XR.astype(np.float32)
    assert np.array_equal(tfkit.hovat(f32, 32, 4), tfkit.hovat(f32.astype(np.float64), 32, 4))
    assert np.array_equal(tfkit.delfo(ZC.astype(np.complex64), 1, 15),
                          tfkit.delfo(ZC.astype(np.complex64).astype(np.complex128), 1, 15))
    # Scalars as numpy scalars, 0-d arrays and booleans.
    assert np.array_equal(tfkit.fenwid("lin", np.float32(0.25), 0.5, np.array(64), True),
                          tfkit.fenwid("lin", 0.25, 0.5, 64, 1))


def test_output_kinds():
    assert tfkit.fenwid("lin", 0.1, 0.2, 32, 1).dtype == np.float64
    assert tfkit.fenwid("lin", 0.1, 0.2, 32, 0).dtype == np.complex128
    assert tfkit.nupe(ZC, 0.9).shape == (256,)
    assert tfkit.delfo(ZC, 1, 15).shape == (15, 256)
    assert tfkit.modvane(XR, 4, 64, 1).dtype == np.float64
    d = tfkit.gindle4(ZC[:20], 8, 20)  # a single column stays a matrix
    assert d.ndim == 2 and d.shape[1] == 1


@pytest.fixture(params=["print", "raise"])
def errors_setting(request, monkeypatch):
    """The toolbox's errors setting as tfkit_config leaves it in the environment: Python sees
    the same exceptions and warnings either way."""
    monkeypatch.setenv("TFKIT_ERRORS", request.param)
    return request.param


@pytest.mark.parametrize("call, message, id", [
    (lambda: tfkit.fenwid("nope", 0.1, 0.2, 32, 1), "Unknown data type", "tfkit:fenwid:lawUnknown"),
    (lambda: tfkit.tarsel(ZC, 64, 0), "Time resolution must be greater than zero", "tfkit:tarsel:stepNotPositive"),
    (lambda: tfkit.modvane(XR, 1, 64, 0, 9, "gauss"), "Unknown smoothing window type", "tfkit:modvane:windowTypeUnknown"),
    (lambda: tfkit.halvor(XR, "csk", [1, 2], 0.2), "Inputs must be a scalar.", "tfkit:halvor:notScalar"),
    (lambda: tfkit.halvor(XR, "ckd", 1, "x", 0.2), "Inputs must be a scalar.", "tfkit:halvor:notScalar"),
    # The module would print a notice and read the matrix's first values as the signal.
    (lambda: tfkit.halvor(np.ones((4, 4)), "csk", 1, 0.2),
     "Invalid Dimensions: the signal must be a vector", "tfkit:halvor:invalidDimensions"),
])
def test_errors_raise_the_module_message_and_print_nothing(call, message, id, capfd, errors_setting):
    with pytest.raises(tfkit.TfkitError) as caught:
        call()
    assert str(caught.value) == message
    assert (caught.value.id, caught.value.module) == (id, id.split(":")[1])
    assert isinstance(caught.value, ValueError)
    assert capfd.readouterr() == ("", "")


@pytest.mark.parametrize("call, messages", [
    (lambda: tfkit.tarsel(ZC[:40], 127, 4), ["Window length has been truncated to signal length"]),
    (lambda: tfkit.modvane(XR, 1, 64, 1, 10, "hann"),
     ["Window length is not odd, truncating to odd value."]),
    (lambda: tfkit.halvor(np.where(np.arange(16) == 3, np.nan, 1.0), "csk", 1, 0.2),
     ["Signal holds 1 NaN or Inf samples; the result may hold NaN"]),
])
def test_warnings_go_through_the_warnings_module(call, messages, capfd, errors_setting):
    with warnings.catch_warnings(record=True) as seen:
        warnings.simplefilter("always")
        out = call()
    assert out.size > 0
    assert [str(w.message) for w in seen] == messages
    assert all(w.category is tfkit.TfkitWarning for w in seen)
    assert all(w.filename == __file__ for w in seen)  # points at the caller's line
    assert capfd.readouterr() == ("", "")
    with warnings.catch_warnings():
        warnings.simplefilter("error", tfkit.TfkitWarning)
        with pytest.raises(tfkit.TfkitWarning):
            call()


def test_argument_misuse_is_a_python_error():
    with pytest.raises(TypeError):
        tfkit.tarsel(ZC, None, 4)
    with pytest.raises(TypeError):
        tfkit.nupe(np.array(["a", "b"]), 0.5)
    with pytest.raises(ValueError):
        tfkit.nupe(np.zeros((2, 2, 2)), 0.5)


MFK = (XR[:64], "mfk", 1, [0, 30], [0.1, 0.2], [0.05, 0.1])


def test_halvor_writes_check_txt_only_when_asked(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "mine.txt").write_text("kept")
    plain = tfkit.halvor(*MFK)
    assert sorted(os.listdir(tmp_path)) == ["mine.txt"]
    dumped = tfkit.halvor(*MFK, kernel_dump=True)
    assert sorted(os.listdir(tmp_path)) == ["check.txt", "mine.txt"]
    assert np.array_equal(plain, dumped)
    rows = (tmp_path / "check.txt").read_text().splitlines()
    assert len(rows) == 32 and all(len(r.split()) == 32 for r in rows)  # the P/2-by-N/2 quadrant


def test_halvor_leaves_no_temporary_folder(tmp_path, monkeypatch):
    monkeypatch.setenv("TMPDIR", str(tmp_path))
    import tempfile
    monkeypatch.setattr(tempfile, "tempdir", None)
    tfkit.halvor(*MFK)
    with pytest.raises(tfkit.TfkitError):
        tfkit.halvor(XR[:64], "mfk", 1, [0], [0.1, 0.2], [0.05])
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("shape, id", [
    ((16,), None), ((1, 16), None), ((16, 1), None),
    ((), "tfkit:halvor:invalidDimensions"), ((1,), "tfkit:halvor:invalidDimensions"),
    ((1, 1), "tfkit:halvor:invalidDimensions"), ((4, 4), "tfkit:halvor:invalidDimensions"),
    ((2, 8), "tfkit:halvor:invalidDimensions"), ((1, 1, 16), "tfkit:halvor:invalidDimensions"),
    ((0,), "tfkit:halvor:notVector"), ((0, 4), "tfkit:halvor:notVector"),
])
def test_halvor_takes_vectors_alone(shape, id):
    """Like the other modules, halvor takes a row, a column or a 1-D array of more than one
    sample; anything else raises before the module could read it as a signal."""
    x = XR[:int(np.prod(shape))].reshape(shape)
    if id is None:
        assert np.array_equal(tfkit.halvor(x, "ckd", 1, 0.1, 0.05),
                              tfkit.halvor(XR[:16], "ckd", 1, 0.1, 0.05))
        return
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # and no notice before the error
        with pytest.raises(tfkit.TfkitError) as caught:
            tfkit.halvor(x, "ckd", 1, 0.1, 0.05)
    assert caught.value.id == id


# The numpy-style function each module's docstring points to.
COUNTERPARTS = {"fenwid": "test_signal", "nupe": "if_rls", "yeskel": "if_lms", "tarsel": "if_pwvd",
                "hovat": "if_spectrogram", "gindle4": "wvd4", "delfo": "ambiguity",
                "modvane": "rihaczek", "halvor": "compact_kernel"}


@pytest.mark.parametrize("name", sorted(COUNTERPARTS))
def test_module_docstrings(name):
    fn = getattr(tfkit, name)
    for section in ("Parameters", "Returns", "Raises", "Notes", "Examples"):
        assert f"\n    {section}\n    {'-' * len(section)}\n" in fn.__doc__, section
    assert f":func:`tfkit.{COUNTERPARTS[name]}`" in fn.__doc__
    assert callable(getattr(tfkit, COUNTERPARTS[name]))
    assert inspect.signature(fn).return_annotation is not inspect.Signature.empty


def test_parameters_keep_the_module_names():
    assert list(inspect.signature(tfkit.tarsel).parameters) == ["x", "W", "T", "F"]


PUBLIC_FUNCTIONS = [n for n in tfkit.__all__ if inspect.isfunction(getattr(tfkit, n))]


@pytest.mark.parametrize("name", PUBLIC_FUNCTIONS)
def test_help_shows_short_signatures(name):
    """help() shows every annotation as a short name, not the union of numpy types behind an
    alias such as ArrayLike (over a thousand characters for one function)."""
    sig = inspect.signature(getattr(tfkit, name))
    parts = [str(p) for p in sig.parameters.values()]
    parts.append(inspect.formatannotation(sig.return_annotation))
    assert max(len(p) for p in parts) <= 40, str(sig)


@pytest.mark.parametrize("call, id", [
    (lambda: tfkit.gindle4(np.ones(2 ** 20), 2 ** 19, 1, 2 ** 29), "tfkit:gindle4:noMemory"),
    (lambda: tfkit.modvane(np.ones(1024), 1, 2 ** 30), "tfkit:modvane:noMemory"),
])
def test_an_output_too_large_for_memory_raises_memory_error(call, id):
    with pytest.raises(MemoryError) as caught:
        call()
    assert isinstance(caught.value, tfkit.TfkitError) and caught.value.id == id


@pytest.mark.skipif(os.environ.get("TFKIT_SANITIZED") is not None,
                    reason="a sanitizer's allocator keeps freed memory resident")
@pytest.mark.parametrize("call", [
    "tfkit.delfo(tfkit.fenwid('lin', 0.05, 0.45, 8192, 0), 1, 1025)",   # complex, copied
    "tfkit.gindle4(tfkit.fenwid('lin', 0.05, 0.45, 8192, 1), 511, 1)",  # real, handed over
])
def test_a_large_result_needs_hardly_more_memory_than_itself(call):
    code = f"""
import resource, numpy as np, tfkit
tfkit.fenwid('lin', 0.05, 0.45, 8192, 0)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
out = {call}
after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print((after - before) * 1024 / out.nbytes)
"""
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert float(done.stdout) < 1.1
