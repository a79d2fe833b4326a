"""tfkit: time-frequency analysis of non-stationary signals for numpy users.

In numpy's and scipy's vocabulary (a sampling rate ``fs``, keyword arguments, the axes returned
with the values, channels along any axis computed on all cores)::

    if_pwvd(x, fs, window=, hop=, nfft=)         IF from pseudo Wigner-Ville peaks -> t, f
    if_spectrogram(x, fs, window=, hop=, nfft=)  IF from spectrogram peaks -> t, f
    if_rls(x, fs, alpha=), if_lms(x, fs, mu=)    IF at every sample, adaptive -> t, f
    wvd4(x, fs, window=, hop=, nfft=)            fourth-order Wigner-Ville -> f, t, S
    rihaczek(x, fs, hop=, nfft=, window=, real=) Rihaczek / Levin distribution -> f, t, S
    compact_kernel(x, fs, kernel=, c=, D=, E=)   compact-kernel distribution -> f, t, S
    ambiguity(x, fs, lags=, lag_step=)           ambiguity function -> delay, doppler, A
    test_signal(law, f0, f1, n, fs)              test signal and its IF law -> x, inst_freq

With the MATLAB/Octave modules' own positional arguments and results, for porting scripts:
fenwid, nupe, yeskel, tarsel, hovat, gindle4, delfo, modvane, halvor; ``tfaxes(fs, name, *args)``
gives their axes and ``fenwid_law(*args)`` fenwid's intended IF.

config() reads or sets how the calls cut their work (threads, blocks of columns) and halvor's
kernel dump, for a ``with`` block or until changed; release_caches() hands back the FFT's
cached tables. Errors raise TfkitError (a ValueError; TfkitMemoryError, also a MemoryError,
when memory runs out), warnings go through the warnings module as TfkitWarning. Calls may run
from several threads at once (they compute without the interpreter lock), and the functions
pickle by reference for multiprocessing and dask workers.
"""
from importlib import metadata as _metadata

from ._axes import fenwid_law, tfaxes
from ._call import release_caches
from ._config import config
from ._errors import TfkitError, TfkitMemoryError, TfkitWarning
from ._functions import (ambiguity, compact_kernel, if_lms, if_pwvd, if_rls, if_spectrogram,
                         rihaczek, test_signal, wvd4)
from ._modules import delfo, fenwid, gindle4, halvor, hovat, modvane, nupe, tarsel, yeskel

try:
    __version__ = _metadata.version("tfkit")
except _metadata.PackageNotFoundError:  # not installed (a build folder on sys.path)
    __version__ = "unknown"

__all__ = ["if_pwvd", "if_spectrogram", "if_rls", "if_lms", "wvd4", "rihaczek", "compact_kernel",
           "ambiguity", "test_signal", "TfkitError", "TfkitMemoryError", "TfkitWarning", "fenwid", "nupe", "yeskel", "tarsel", "hovat",
           "gindle4", "delfo", "modvane", "halvor", "tfaxes", "fenwid_law", "release_caches",
           "config"]
