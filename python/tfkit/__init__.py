"""tfkit: time-frequency analysis of non-stationary signals for numpy users.

The toolbox's nine computations, from its compiled library:

    fenwid   test signals with linear, quadratic, cubic, hyperbolic, sinusoidal or stepped laws
    nupe     IF at every sample (recursive least squares)
    yeskel   IF at every sample (least mean squares)
    tarsel   IF every T samples from pseudo Wigner-Ville peaks
    hovat    IF every T samples from spectrogram peaks
    gindle4  fourth-order Wigner-type distribution
    delfo    ambiguity function
    modvane  modvane / Levin distribution
    halvor   compact-kernel distribution

tfaxes(fs, name, *args) gives the time and frequency axes of any call in seconds and Hz, and
fenwid_law(*args) the intended IF of fenwid's signals, as the toolbox's .m functions of the same
names do; release_caches() hands back the FFT's cached tables. config() reads or sets how the
calls cut their work (threads, blocks of columns) and halvor's kernel dump, for a `with` block
or until changed, in the current thread or asyncio task. Results are those of the
MATLAB/Octave modules. Errors raise TfkitError (a ValueError), warnings go through the warnings
module as TfkitWarning. Calls may run from several threads at once (the module computes without
the interpreter lock), and the functions pickle by reference for multiprocessing and dask
workers.
"""
from importlib import metadata as _metadata

from ._axes import fenwid_law, tfaxes
from ._call import release_caches
from ._config import config
from ._errors import TfkitError, TfkitMemoryError, TfkitWarning
from ._modules import delfo, fenwid, gindle4, halvor, hovat, modvane, nupe, tarsel, yeskel

try:
    __version__ = _metadata.version("tfkit")
except _metadata.PackageNotFoundError:  # not installed (a build folder on sys.path)
    __version__ = "unknown"

__all__ = ["TfkitError", "TfkitMemoryError", "TfkitWarning", "fenwid", "nupe", "yeskel", "tarsel", "hovat",
           "gindle4", "delfo", "modvane", "halvor", "tfaxes", "fenwid_law", "release_caches",
           "config"]
