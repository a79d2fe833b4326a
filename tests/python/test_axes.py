"""tfaxes and fenwid_law against the toolbox's own .m functions run in octave-cli: the same
numbers to the last bit, and the same refusals."""
import os
import shutil
import subprocess

import numpy as np
import pytest

import tfkit
from octave_ref import REPO

N = 300  # signals are given by their length, as tfaxes allows

AXES = [
    (8000.0, "fenwid", ("lin", 0.05, 0.45, 256, 0)),
    (1.0, "nupe", (N, 0.9)),
    (44100.0, "yeskel", (N, 0.2)),
    (1000.0, "tarsel", (N, 31, 7)),
    (1000.0, "hovat", (N, 32, 4, 64)),
    (3.0, "gindle4", (N, 31, 5)),
    (3.0, "gindle4", (N, 400, 3, 100)),
    (250.0, "modvane", (N,)),
    (250.0, "modvane", (N, 3, 128, 1, 31, "hann")),
    (1e6, "halvor", (N, "ckd", 1, 0.1, 0.05)),
    (48000.0, "delfo", (N, 1, 63)),
    (48000.0, "delfo", (N, 2, 64)),
]

LAWS = [
    ("lin", 0.05, 0.45, 256, 0),
    ("QUAD", 0.1, 0.4, 200, 1),
    ("cubic", 0.05, 0.4, 129, 0),
    ("hyp", 0.1, 0.3, 100, 1),
    ("sin", 0.25, 0.01, 300, 0, 5),
    ("step", 0.1, 0.4, 256, 1, 4),
    ("step", 0.1, 0.4, 10, 1, 3),
]


def _octave_literal(v):
    if isinstance(v, str):
        return "'" + v + "'"
    return repr(float(v))


@pytest.fixture(scope="module")
def octave_values(tmp_path_factory):
    """Every row of AXES and LAWS computed by the .m functions, printed with 17 digits."""
    octave = shutil.which("octave-cli")
    if not octave:
        raise RuntimeError("octave-cli is not installed (scripts/deps installs it)")
    lines = ["function show (v)", "  printf ('%d', numel (v)); printf (' %.17g', v); printf ('\\n');",
             "end"]
    for fs, name, args in AXES:
        lines.append(f"[t, f] = tfaxes ({fs!r}, '{name}', {', '.join(map(_octave_literal, args))});")
        lines += ["show (t);", "show (f);"]
    for args in LAWS:
        lines += [f"show (fenwid_law ({', '.join(map(_octave_literal, args))}));"]
    folder = tmp_path_factory.mktemp("axes")
    script = os.path.join(folder, "axes_values.m")
    with open(script, "w") as f:
        f.write("1;\n" + "\n".join(lines) + "\n")
    done = subprocess.run([octave, "--no-gui", "--norc", "--quiet", "--no-window-system", "--eval",
                           f"addpath('{os.path.join(REPO, 'toolbox')}'); source('{script}');"],
                          capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr[-2000:]
    rows = [np.array([float(w) for w in line.split()[1:]]) for line in done.stdout.splitlines()
            if line and line[0].isdigit()]
    assert len(rows) == 2 * len(AXES) + len(LAWS)
    return rows


def _same(got, want):
    got = np.zeros(0) if got is None else np.asarray(got)
    return got.ndim == 1 and got.shape == want.shape and np.array_equal(got, want)


@pytest.mark.parametrize("i", range(len(AXES)), ids=[f"{c[1]}{c[2][1:3]}" for c in AXES])
def test_tfaxes_as_in_octave(octave_values, i):
    fs, name, args = AXES[i]
    t, f = tfkit.tfaxes(fs, name, *args)
    assert _same(t, octave_values[2 * i])
    assert _same(f, octave_values[2 * i + 1])
    assert (f is None) == (name in ("fenwid", "nupe", "yeskel", "tarsel", "hovat"))


@pytest.mark.parametrize("i", range(len(LAWS)), ids=[c[0] + str(c[3]) for c in LAWS])
def test_fenwid_law_as_in_octave(octave_values, i):
    assert _same(tfkit.fenwid_law(*LAWS[i]), octave_values[2 * len(AXES) + i])


def test_axes_fit_the_outputs():
    x = tfkit.fenwid("lin", 0.05, 0.45, 100, 1)
    assert tfkit.tfaxes(1, "tarsel", x, 15, 4)[0].shape == tfkit.tarsel(x, 15, 4).shape
    t, f = tfkit.tfaxes(1, "halvor", x, "csk", 1, 0.3)
    assert (f.size, t.size) == tfkit.halvor(x, "csk", 1, 0.3).shape
    t, f = tfkit.tfaxes(1, "delfo", x, 1, 15)
    assert (t.size, f.size) == tfkit.delfo(x, 1, 15).shape


@pytest.mark.parametrize("call, text", [
    (lambda: tfkit.tfaxes(0, "nupe", 10, 0.9), "sampling frequency"),
    (lambda: tfkit.tfaxes(1, "nope", 10), "Unknown module"),
    (lambda: tfkit.tfaxes(1, "tarsel", 10, 3), "at least 3"),
    (lambda: tfkit.fenwid_law("sin", 0.1, 0.2, 10, 0), "sixth argument"),
    (lambda: tfkit.fenwid_law("step", 0.1, 0.2, 10, 0, 1), "greater than or equal to two"),
    (lambda: tfkit.fenwid_law("lin", 0.1, 0.2, 0, 0), "greater than zero"),
    (lambda: tfkit.fenwid_law("nope", 0.1, 0.2, 10, 0), "Unknown data type"),
])
def test_refusals(call, text):
    with pytest.raises(tfkit.TfkitError, match=text):
        call()
