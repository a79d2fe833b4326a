"""The table of calls compared with the Octave build: (module, arguments). Signals are made
here with numpy so both clients get the very same bits."""
import numpy as np

_rng = np.random.default_rng(14)
_n = np.arange(1024)


def _chirp(length, f0, f1, real):
    phase = 2 * np.pi * (f0 * _n[:length] + (f1 - f0) * _n[:length] ** 2 / (2 * length))
    return np.cos(phase) if real else np.exp(1j * phase)


ZC = _chirp(256, 0.05, 0.45, real=False)
XR = _chirp(300, 0.1, 0.4, real=True) + 0.3 * _rng.standard_normal(300)
XR1K = _chirp(1024, 0.05, 0.45, real=True)
NOISE = _rng.standard_normal(200) + 1j * _rng.standard_normal(200)
ROW = XR[:128].reshape(1, -1)

# Bit for bit: the modules whose transforms are the toolbox's own. Within 1e-12 relative:
# modvane and halvor, which go through the client's fft.
EXACT = {"fenwid", "nupe", "yeskel", "tarsel", "hovat", "gindle4", "delfo"}

CASES = [
    ("fenwid", ("lin", 0.05, 0.45, 256, 0)),
    ("fenwid", ("quad", 0.1, 0.4, 200, 1)),
    ("fenwid", ("CUBIC", 0.05, 0.4, 129, 0)),
    ("fenwid", ("hyp", 0.1, 0.3, 100, 1)),
    ("fenwid", ("sin", 0.25, 0.01, 300, 0, 5)),
    ("fenwid", ("step", 0.1, 0.4, 256, 1, 4)),
    ("fenwid", ("lin", 0.05, 0.45, 64.9, 2)),
    ("fenwid", ("chirp", 0.05, 0.45, 64, 0)),
    ("fenwid", ("step", 0.1, 0.4, 256, 1, 1)),
    ("nupe", (ZC, 0.9)),
    ("nupe", (XR, 0.5)),
    ("nupe", (ROW, 0.0)),
    ("nupe", (NOISE, -1)),
    ("yeskel", (ZC, 0.2)),
    ("yeskel", (XR, 0.05)),
    ("yeskel", (ZC[:1], 0.2)),
    ("tarsel", (XR1K, 127, 4)),
    ("tarsel", (NOISE, 64, 3, 200)),
    ("tarsel", (ROW, 33, 1)),
    ("tarsel", (XR[:50], 127, 4)),
    ("tarsel", (XR, 64, 0)),
    ("hovat", (XR1K, 64, 4, 256)),
    ("hovat", (ZC, 33, 7)),
    ("hovat", (XR[:40], 64, 4)),
    ("hovat", (XR, 64, 4, 16)),
    ("gindle4", (XR, 127, 2)),
    ("gindle4", (ZC, 64, 5, 100)),
    ("gindle4", (ROW, 200, 8)),
    ("delfo", (ZC, 1, 63)),
    ("delfo", (XR[:100], 2, 20)),
    ("delfo", (ZC, 0, 63)),
    ("modvane", (XR,)),
    ("modvane", (ZC, 2)),
    ("modvane", (XR, 1, 256, 1)),
    ("modvane", (ZC, 1, 256, 0, 31, "hann")),
    ("modvane", (XR, 3, 128, 1, 16, "bart")),
    ("modvane", (XR, 2, 512, 0, 21, "RECT")),
    ("modvane", (NOISE, 1, 64, 1, 400, "hamm")),
    ("modvane", (XR, 1, 256, 0, 31, "kaiser")),
    ("halvor", (XR1K[:256], "csk", 1, 0.2)),
    ("halvor", (XR, "ckd", 1, 0.1, 0.05)),
    ("halvor", (XR1K[:200], "MFK", 1, [0, 45], [0.1, 0.2], [0.05, 0.1])),
    ("halvor", (XR[:64], "mfk", 1, [0, 45], [0.1, 0.2], [0.05])),
    ("halvor", (XR[:64], "csk", [1, 2], 0.2)),
    ("halvor", (XR[:64], "ckd", 1, [0.1, 0.2], 0.05)),
    ("halvor", (XR[:64], "xyz", 1, 0.2)),
]

# Calls Python refuses before the module runs, where the module in Octave prints a notice and
# goes on, reading the matrix as a signal.
REFUSED = [
    ("halvor", (XR[:64].reshape(8, 8), "csk", 1, 0.2)),
]
