"""Runs a table of calls in octave-cli against the Octave build of the modules (toolbox/*.mex,
built by CMake) and reads back what each printed and returned."""
import os
import shutil
import struct
import subprocess
import tempfile
from dataclasses import dataclass
from typing import Any, List, Optional, Sequence, Tuple

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


@dataclass
class OctaveResult:
    printed: str
    output: Optional[np.ndarray]  # None when the call left no output
    failure: str                  # error raised in the client ("" when none)


def _put_text(f, s: str):
    b = s.encode("latin-1")
    f.write(struct.pack("<i", len(b)) + b)


def _put_array(f, value: Any):
    if isinstance(value, str):
        f.write(struct.pack("<iii", 2, 1 if value else 0, len(value)) + value.encode("latin-1"))
        return
    a = np.asarray(value)
    if a.ndim < 2:
        a = a.reshape(-1, 1)
    kind = 1 if np.iscomplexobj(a) else 0
    f.write(struct.pack("<iii", kind, a.shape[0], a.shape[1]))
    f.write(np.asfortranarray(a.real, dtype="<f8").tobytes(order="F"))
    if kind:
        f.write(np.asfortranarray(a.imag, dtype="<f8").tobytes(order="F"))


class _Reader:
    def __init__(self, data: bytes):
        self.data, self.pos = data, 0

    def take(self, n: int) -> bytes:
        b = self.data[self.pos:self.pos + n]
        if len(b) != n:
            raise EOFError("octave_calls wrote a short result file")
        self.pos += n
        return b

    def int(self) -> int:
        return struct.unpack("<i", self.take(4))[0]

    def text(self) -> str:
        return self.take(self.int()).decode("latin-1")

    def array(self) -> np.ndarray:
        cplx, m, n = self.int(), self.int(), self.int()
        re = np.frombuffer(self.take(8 * m * n), "<f8").reshape((m, n), order="F")
        if not cplx:
            return re.copy()
        # Part by part: re + 1j * im would turn an imaginary -0.0 into +0.0.
        z = np.empty((m, n), np.complex128, order="F")
        z.real = re
        z.imag = np.frombuffer(self.take(8 * m * n), "<f8").reshape((m, n), order="F")
        return z


def octave_dir() -> str:
    return os.environ.get("TFKIT_OCTAVE_DIR", os.path.join(REPO, "toolbox"))


def run_octave(calls: Sequence[Tuple[str, Sequence[Any]]], workdir: str) -> List[OctaveResult]:
    """Makes every call in a fresh octave-cli whose current folder is workdir."""
    octave = shutil.which("octave-cli")
    if not octave:
        raise RuntimeError("octave-cli is not installed (scripts/deps installs it)")
    missing = [n for n in {c[0] for c in calls}
               if not os.path.exists(os.path.join(octave_dir(), n + ".mex"))]
    if missing:
        raise RuntimeError(f"no Octave build of {', '.join(sorted(missing))} in {octave_dir()}: "
                           "build with CMake first")
    fd, inp = tempfile.mkstemp(suffix=".in", dir=workdir)
    out = inp[:-3] + ".out"
    with os.fdopen(fd, "wb") as f:
        f.write(struct.pack("<i", len(calls)))
        for name, args in calls:
            _put_text(f, name)
            f.write(struct.pack("<i", len(args)))
            for a in args:
                _put_array(f, a)
    script = f"addpath('{octave_dir()}'); addpath('{HERE}'); octave_calls('{inp}', '{out}');"
    done = subprocess.run([octave, "--no-gui", "--norc", "--quiet", "--no-window-system",
                           "--eval", script], cwd=workdir, capture_output=True, text=True,
                          timeout=600)
    if done.returncode != 0:
        raise RuntimeError(f"octave-cli failed ({done.returncode}): {done.stderr[-2000:]}")
    with open(out, "rb") as f:
        r = _Reader(f.read())
    results = []
    for _ in calls:
        printed = r.text()
        if r.int():
            results.append(OctaveResult(printed, r.array(), ""))
        else:
            results.append(OctaveResult(printed, None, r.text()))
    return results
