"""examples/recording_if.py run as a user would, on WAV files written here: chirps whose IF is
known in closed form, in each PCM sample width, and files it must refuse."""
import importlib.util
import os
import re
import struct
import subprocess
import sys
import wave

import numpy as np
import pytest

import tfkit

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                       "examples", "recording_if.py")
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"
FS = 8000
SECONDS = 1.0
# Channel c carries a linear chirp from LAWS[c][0] to LAWS[c][1] Hz over the whole file.
LAWS = [(500.0, 2500.0), (2800.0, 1800.0)]
AMPLITUDE = 0.5   # -6.0 dBFS
IF_TOLERANCE = 20.0   # Hz; the estimate's grid is under 4 Hz at 8 kHz

needs_matplotlib = pytest.mark.skipif(
    importlib.util.find_spec("matplotlib") is None,
    reason="the example draws with matplotlib (Debian package python3-matplotlib)")


def chirp_median(f0, f1, start=0.0, end=SECONDS):
    """Median IF in Hz of a linear law over [start, end) s: its value at the middle."""
    return f0 + (f1 - f0) * (start + end) / 2 / SECONDS


def write_wav(path, width, channels, seconds=SECONDS):
    """The chirps of LAWS (the first `channels` of them) as integer PCM of `width` bytes."""
    t = np.arange(int(seconds * FS)) / FS
    cols = [AMPLITUDE * np.cos(2 * np.pi * (f0 * t + (f1 - f0) * t * t / (2 * SECONDS)))
            for f0, f1 in LAWS[:channels]]
    full = 2 ** (8 * width - 1)
    ints = np.round(np.stack(cols, axis=1) * (full - 1)).astype(np.int64).reshape(-1)
    if width == 1:
        raw = (ints + 128).astype(np.uint8).tobytes()   # 8-bit WAV samples are unsigned
    else:
        # The low `width` bytes of each little-endian int64, two's complement.
        raw = ints.astype("<i8").view(np.uint8).reshape(-1, 8)[:, :width].tobytes()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(FS)
        w.writeframes(raw)
    return path


def write_float_wav(path):
    """A valid WAV file of 32-bit floating-point samples (format code 3)."""
    data = np.zeros(FS // 10, "<f4").tobytes()
    fmt = struct.pack("<HHIIHH", 3, 1, FS, 4 * FS, 4, 32)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + data)
    path.write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)
    return path


def run_example(cwd, *args):
    """The example in a child interpreter that imports the same tfkit as this one."""
    env = dict(os.environ)
    package_parent = os.path.dirname(os.path.dirname(os.path.abspath(tfkit.__file__)))
    env["PYTHONPATH"] = os.pathsep.join(
        p for p in (package_parent, os.environ.get("PYTHONPATH")) if p)
    env["MPLCONFIGDIR"] = str(cwd)   # matplotlib's cache, away from the user's home
    return subprocess.run([sys.executable, EXAMPLE, *map(str, args)], cwd=cwd, env=env,
                          capture_output=True, text=True, timeout=600)


def median_if(stdout):
    m = re.search(r"median IF: ([0-9.]+) Hz", stdout)
    assert m, stdout
    return float(m.group(1))


def assert_png(path):
    assert path.is_file(), f"no figure at {path}"
    assert path.read_bytes()[:8] == PNG_MAGIC


@needs_matplotlib
@pytest.mark.parametrize("width, channels, options, law", [
    (2, 1, [], 0),                       # 16-bit mono, the usual speech file
    (1, 1, [], 0),                       # 8-bit: unsigned samples
    (3, 2, ["--channel", "2"], 1),       # 24-bit: sign of 3-byte samples, second channel
    (4, 2, [], 0),                       # 32-bit, first channel by default
])
def test_formats_give_the_known_median_if(tmp_path, width, channels, options, law):
    wav = write_wav(tmp_path / "chirp.wav", width, channels)
    out = tmp_path / "figure.png"
    r = run_example(tmp_path, wav, "--out", out, *options)
    assert r.returncode == 0, r.stderr
    assert_png(out)
    assert median_if(r.stdout) == pytest.approx(chirp_median(*LAWS[law]), abs=IF_TOLERANCE)
    # Scaled to [-1, 1): the written amplitude comes back, whatever the width and sign handling.
    assert "peak -6.0 dBFS" in r.stdout
    assert f"{FS} Hz, {8 * width}-bit, {channels} channel" in r.stdout
    assert f"channel {law + 1}," in r.stdout
    assert "figure:" in r.stdout and str(out) in r.stdout


@needs_matplotlib
@pytest.mark.parametrize("options, start, end, cut", [
    (["--start", "0.5", "--duration", "0.25"], 0.5, 0.75, False),
    (["--max-samples", "2048"], 0.0, 0.256, True),      # long part: warned about and cut
    (["--tfd", "ckd"], 0.0, 0.512, True),               # the costlier distribution cuts sooner
])
def test_parts_of_the_recording(tmp_path, options, start, end, cut):
    wav = write_wav(tmp_path / "chirp.wav", 2, 1)
    r = run_example(tmp_path, wav, *options)
    assert r.returncode == 0, r.stderr
    assert_png(tmp_path / "chirp_if.png")          # the default name, in the current folder
    assert f"{start:.3f} s to {end:.3f} s" in r.stdout
    assert median_if(r.stdout) == pytest.approx(chirp_median(*LAWS[0], start, end),
                                                abs=IF_TOLERANCE)
    warned = "warning" in r.stderr and "--max-samples" in r.stderr
    assert warned == cut, r.stderr


def write_bytes(data):
    def make(path):
        path.write_bytes(data)
        return path
    return make


def write_header_only(path):
    """A 16-bit WAV cut after its header: it announces samples it does not hold."""
    write_wav(path, 2, 1)
    path.write_bytes(path.read_bytes()[:44])
    return path


@pytest.mark.parametrize("make, options, message", [
    (write_float_wav, [], "floating-point"),
    (write_bytes(b"just some text, not a recording"), [], "integer PCM WAV"),
    (write_bytes(b"RIFF"), [], "too short"),
    (write_header_only, [], "no samples"),
    (lambda p: write_wav(p, 2, 2), ["--channel", "3"], "--channel 3"),
    (lambda p: write_wav(p, 2, 1), ["--start", "2"], "outside the recording"),
    (lambda p: write_wav(p, 2, 1), ["--duration", "0.01"], "samples long"),
    (lambda p: p, [], "No such file"),       # nothing written
])
def test_refusals_exit_2_with_a_message(tmp_path, make, options, message):
    wav = make(tmp_path / "input.wav")
    r = run_example(tmp_path, wav, *options)
    assert r.returncode == 2, (r.stdout, r.stderr)
    assert message in r.stderr and "input.wav" in r.stderr, r.stderr
    assert "Traceback" not in r.stderr
    assert not list(tmp_path.glob("*.png"))
