"""The numpy-style functions: each is its module's call with the same arguments (values times
fs where they are frequencies, the axes of tfaxes), channel by channel, whatever the workers."""
import warnings

import numpy as np
import pytest

import tfkit

FS = 8000.0
RNG = np.random.default_rng(7)
XR = tfkit.fenwid("quad", 0.05, 0.3, 300, 1)          # real
XC = tfkit.fenwid("lin", 0.1, 0.4, 257, 0)            # complex, odd length
BATCH = RNG.standard_normal((2, 3, 300))              # six real channels


def same_bits(a, b):
    a, b = np.asarray(a), np.asarray(b)
    return a.shape == b.shape and a.dtype == b.dtype and a.tobytes() == b.tobytes()


# function, keywords, module, the module's arguments after x, the output's kind:
# "if" (t, f), or "tfd" (f, t, S) / "amb" (delay, doppler, A) with tfaxes' (t, f) swapped.
CASES = [
    (tfkit.if_pwvd, dict(window=63, hop=7), "tarsel", (63, 7), "if"),
    (tfkit.if_pwvd, dict(window=64, hop=1, nfft=100), "tarsel", (64, 1, 100), "if"),
    (tfkit.if_spectrogram, dict(window=31, hop=5), "hovat", (31, 5), "if"),
    (tfkit.if_spectrogram, dict(window=16, hop=3, nfft=64), "hovat", (16, 3, 64), "if"),
    (tfkit.if_rls, dict(alpha=0.8), "nupe", (0.8,), "if"),
    (tfkit.if_lms, dict(mu=0.02), "yeskel", (0.02,), "if"),
    (tfkit.wvd4, dict(window=31, hop=4), "gindle4", (31, 4), "tfd"),
    (tfkit.wvd4, dict(window=16, hop=9, nfft=40), "gindle4", (16, 9, 40), "tfd"),
    (tfkit.rihaczek, dict(hop=3), "modvane", (3,), "tfd"),
    (tfkit.rihaczek, dict(hop=2, real=True, window=15, window_type="hamming"), "modvane",
     (2, None, 1, 15, "hamm"), "tfd"),
    (tfkit.compact_kernel, dict(kernel="ckd", c=1.0, D=0.1, E=0.2), "halvor",
     ("ckd", 1.0, 0.1, 0.2), "tfd"),
    (tfkit.compact_kernel, dict(kernel="csk", c=2.0, D=0.3), "halvor", ("csk", 2.0, 0.3), "tfd"),
    (tfkit.compact_kernel, dict(kernel="mfk", c=1.0, theta=[0, 45], D=[0.1, 0.2], E=[0.2, 0.1]),
     "halvor", ("mfk", 1.0, [0, 45], [0.1, 0.2], [0.2, 0.1]), "tfd"),
    (tfkit.ambiguity, dict(lags=21, lag_step=2), "delfo", (2, 21), "amb"),
]
IDS = [f"{c[0].__name__}-{i}" for i, c in enumerate(CASES)]


def module_args(x, module, args):
    """The module's arguments for signal x: modvane's FFT length defaults to the signal's."""
    if module == "modvane":
        args = tuple(len(x) if a is None and i == 1 else a for i, a in enumerate(args))
        if len(args) == 1:
            args += (len(x), 0)
    return args


def unformed(module, n, args):
    """The estimates tarsel and hovat cannot form: no lag, or an empty segment."""
    W, T = args[0], args[1]
    i = np.arange(-(-n // T))
    if module == "tarsel":
        M = (W if W <= n else n - 1 + n % 2) // 2
        return np.minimum(np.minimum(M, i * T), n - 1 - i * T) <= 0
    M = min(W, n) // 2
    return np.minimum(np.minimum(M, (i + 1) * T), n - (i + 1) * T) <= 0


@pytest.mark.parametrize("fn, kw, module, args, kind", CASES, ids=IDS)
def test_values_and_axes_are_the_module_call_and_tfaxes(fn, kw, module, args, kind):
    for x in (XR, XC) if fn is not tfkit.compact_kernel else (XR,):
        margs = module_args(x, module, args)
        want = getattr(tfkit, module)(x, *[a for a in margs if a is not None])
        axes = tfkit.tfaxes(FS, module, len(x), *[a for a in margs if a is not None])
        got = fn(x, FS, **kw)
        if kind == "if":
            t, f = got
            assert same_bits(t, axes[0])
            want = want * FS
            if module in ("tarsel", "hovat"):
                mask = unformed(module, len(x), args)
                assert mask.any() and np.isnan(f[mask]).all()
                want[mask] = np.nan
            np.testing.assert_array_equal(f, want)
            assert f.dtype == np.float64
        else:
            first, second, S = got
            assert same_bits(first, axes[1] if kind == "tfd" else axes[0])
            assert same_bits(second, axes[0] if kind == "tfd" else axes[1])
            assert same_bits(S, want)
            assert S.shape == (first.size, second.size)


@pytest.mark.parametrize("fn, kw, module, args, kind", CASES, ids=IDS)
def test_every_channel_is_its_own_call_on_any_number_of_workers(fn, kw, module, args, kind):
    singles = [fn(ch, FS, **kw)[-1] for ch in BATCH.reshape(-1, 300)]
    for workers in (1, 2, 5):
        out = fn(BATCH, FS, workers=workers, **kw)[-1]
        assert out.shape == (2, 3) + singles[0].shape
        flat = out.reshape((6,) + singles[0].shape)
        for got, want in zip(flat, singles):
            assert same_bits(got, want)
    # The samples along another axis.
    moved = fn(np.moveaxis(BATCH, -1, 0), FS, axis=0, **kw)[-1]
    assert same_bits(moved, fn(BATCH, FS, **kw)[-1])


def test_channels_of_no_signal_give_an_empty_result_of_the_right_shape():
    t, f = tfkit.if_pwvd(np.zeros((0, 100)), FS, window=15, hop=10)
    assert f.shape == (0, 10) and t.shape == (10,)
    f, t, S = tfkit.rihaczek(np.zeros((4, 0, 100)), FS)
    assert S.shape == (4, 0, 65, 100) and S.dtype == np.complex128


@pytest.mark.parametrize("call, error, words", [
    (lambda: tfkit.if_pwvd(XR, FS, window=127.5), ValueError, "window must be an integer"),
    (lambda: tfkit.if_pwvd(XR, FS, window=True), TypeError, "window must be an integer"),
    (lambda: tfkit.if_pwvd(XR, FS, hop=0), ValueError, "hop must be at least 1"),
    (lambda: tfkit.if_pwvd(XR, FS, hop=301), ValueError, "hop must be at most"),
    (lambda: tfkit.if_spectrogram(XR, FS, nfft=2 ** 31), ValueError, "nfft must be at most"),
    (lambda: tfkit.if_spectrogram(XR, 0.0), ValueError, "fs must be positive"),
    (lambda: tfkit.if_spectrogram(XR, np.inf), ValueError, "fs must be positive"),
    (lambda: tfkit.if_spectrogram(XR, "8k"), TypeError, "fs must be a number"),
    (lambda: tfkit.wvd4(XR, FS, hop=0.5), ValueError, "hop must be an integer"),
    (lambda: tfkit.wvd4(XR, FS, workers=0), ValueError, "workers must be at least 1"),
    (lambda: tfkit.rihaczek(XR, FS, window=8.0, window_type="gauss"), ValueError, "window_type"),
    (lambda: tfkit.rihaczek(XR, FS, real=1), TypeError, "real must be True or False"),
    (lambda: tfkit.compact_kernel(XC, FS), TypeError, "x must be real"),
    (lambda: tfkit.compact_kernel(XR, FS, kernel="gauss"), ValueError, "kernel must be"),
    (lambda: tfkit.compact_kernel(XR, FS, kernel="mfk"), ValueError, "needs theta"),
    (lambda: tfkit.compact_kernel(XR, FS, kernel="mfk", theta=[0, 1], D=[1], E=[1, 2]),
     ValueError, "one length"),
    (lambda: tfkit.ambiguity(XR, FS, lags=0), ValueError, "lags must be at least 1"),
    (lambda: tfkit.if_rls(XR, FS, alpha="a"), TypeError, "alpha must be a number"),
    (lambda: tfkit.if_lms(XR[:1], FS), ValueError, "at least two samples"),
    (lambda: tfkit.if_lms(XR, FS, axis=1), ValueError, "axis 1 is out of range"),
    (lambda: tfkit.if_lms(np.array(["a", "b"]), FS), TypeError, "x must be numeric"),
    (lambda: tfkit.test_signal("chirp", 1, 2, 8), ValueError, "law must be one of"),
    (lambda: tfkit.test_signal("sin", 1, 2, 8), ValueError, "needs param"),
    (lambda: tfkit.test_signal("step", 1, 2, 8, param=2.5), ValueError, "param must be an integer"),
    (lambda: tfkit.test_signal("lin", 1, 2, 0), ValueError, "n must be at least 1"),
])
def test_arguments_are_refused_naming_them_before_any_module_runs(call, error, words,
                                                                  monkeypatch):
    def no_module(*args, **kwargs):
        raise AssertionError("a module was called")
    monkeypatch.setattr(tfkit._call._core, "call", no_module)
    monkeypatch.setattr(tfkit._call._core, "call_many", no_module)
    with pytest.raises(error, match=words):
        call()


def test_module_errors_and_warnings_come_once_for_a_batch():
    with pytest.raises(tfkit.TfkitError) as caught:
        tfkit.if_rls(BATCH, FS, alpha=-1.0)
    assert caught.value.id == "tfkit:nupe:alphaNegative"
    with warnings.catch_warnings(record=True) as seen:
        warnings.simplefilter("always")
        tfkit.if_pwvd(BATCH[..., :40], FS, window=127, hop=8)
    assert [str(w.message) for w in seen] == ["Window length has been truncated to signal length"]
    assert seen[0].filename == __file__


def test_rihaczek_covers_the_whole_signal_unless_told_otherwise():
    x = RNG.standard_normal(1000)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        f, t, S = tfkit.rihaczek(x, FS, hop=10)
    assert t[-1] == 990 / FS and S.shape == (513, 100)
    with pytest.warns(tfkit.TfkitWarning, match="covers the first 512 of the 1000 samples"):
        f, t, S = tfkit.rihaczek(x, FS, nfft=512, hop=10)
    assert S.shape == (257, 52)


@pytest.mark.parametrize("law, f0, f1, param", [
    ("lin", 400.0, 3600.0, None), ("quad", 100.0, 900.0, None), ("cubic", 200.0, 700.0, None),
    ("hyp", 300.0, 2000.0, None), ("SIN", 1000.0, 5.0, 40.0), ("step", 500.0, 1500.0, 4),
])
def test_signal_is_fenwid_in_hz_with_its_law(law, f0, f1, param):
    for real in (True, False):
        x, f = tfkit.test_signal(law, f0, f1, 500, FS, real=real, param=param)
        args = (law.lower(), f0 / FS, f1 / FS, 500, 1 if real else 0, param)
        args = args if param is not None else args[:5]
        assert same_bits(x, tfkit.fenwid(*args))
        assert same_bits(f, tfkit.fenwid_law(*args) * FS)


def test_the_first_estimate_of_a_steady_tone_is_the_tone():
    x, _ = tfkit.test_signal("lin", 1000.0, 1000.0, 4096, FS)
    t, f = tfkit.if_spectrogram(x, FS, window=256, hop=256)
    assert np.all(f[:-1] == 1000.0) and np.isnan(f[-1])
    t, f = tfkit.if_pwvd(x, FS, window=255, hop=256)
    assert np.isnan(f[0]) and np.all(np.abs(f[1:] - 1000.0) <= FS / 512)


def test_a_batch_of_calls_with_results_of_different_sizes_gives_each_its_own():
    """The library stacks a batch's results side by side only when they match; otherwise each
    call's result is handed back on its own, equal to the single call's."""
    from tfkit import _call
    x = XR[:200]
    batch = [[x, 31, 4], [x, 63, 4, 256], [x, 31, 4]]
    for module in ("gindle4", "delfo"):
        args = batch if module == "gindle4" else [[x, 1, 33], [x, 1, 65], [x, 1, 33]]
        outs = _call.run_channels(module, args, True, workers=2)
        assert isinstance(outs, list)
        for got, a in zip(outs, args):
            assert same_bits(got, getattr(tfkit, module)(*a))
    stacked = _call.run_channels("delfo", [[x, 1, 33], [XC[:200], 1, 33]], True, workers=2)
    assert same_bits(stacked[1], tfkit.delfo(XC[:200], 1, 33))
