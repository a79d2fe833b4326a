%MODVANE  Modvane (complex) or Levin (real) time-frequency distribution, plain or smoothed.
%
%   D = modvane(x)
%   D = modvane(x, T)
%   D = modvane(x, T, F)
%   D = modvane(x, T, F, L)
%   D = modvane(x, T, F, L, W, wtype)
%
%   Computes D(k, c) = z(t) * conj(Z(k)) * exp(-j*2*pi*k*t/NFFT) for the times t = c*T and the
%   bins k = 0 .. NFFT/2 (frequency k/NFFT in cycles per sample, 0 to 0.5). z is the analytic
%   signal of a real x (formed over NFFT points, zero padding included) or x itself when x is
%   complex, and Z its NFFT-point Fourier transform. With smoothing, Z is replaced by the
%   short-time spectrum of z around each time t through a window of W points.
%
%   x      the signal: a real or complex vector (row or column) of at least two samples;
%          single and integer classes are converted to double.
%   T      time resolution: columns are T samples apart (default 1).
%   F      FFT length, raised to the next power of two NFFT (default: the signal length;
%          at most 2^30). Only the first min(NFFT, length(x)) samples are analysed.
%   L      0 for the modvane distribution (complex output, default), 1 for the Levin
%          distribution (its real part, a real output).
%   W      smoothing window length: longer than the signal is cut to the signal length (with
%          a warning), an even length is made odd by taking one off (with a warning).
%   wtype  window type, required with W: 'rect', 'hann', 'hamm' or 'bart' (or in capitals).
%          The rect window weights every point by 1/W.
%
%   T, F, L and W are truncated toward zero (2.9 gives 2). The output is an (NFFT/2+1)-by-C
%   matrix, C = ceil(min(NFFT, length(x)) / T). Smoothing transforms the columns with fft in
%   blocks of about 2 MiB (one call of fft per block, never fewer than three columns): besides
%   the output it holds one block and fft's result for it. With TFKIT_WHOLE_MATRIX=1 in the
%   environment (setenv) all columns go to fft in one call, with the same bits.
%
%   Reading the output: column c (from 1) is time (c-1)*T samples, row k (from 1) frequency
%   (k-1)/NFFT cycles per sample; [t, f] = tfaxes(fs, 'modvane', x, T, F, L, W, wtype) gives
%   them in seconds and Hz.
%   Caveats: with L = 0 (the default) D is complex: use real(D) or abs(D) for an image. Negative
%   frequencies of a complex signal are not among the rows. The unsmoothed distribution has
%   strong cross-terms and fringes; smoothing (W 15 to 63, 'hann') tames them. A signal with NaN
%   or Inf samples draws a warning.
%   Typical values: T 1 to 8; F the signal length (default) or more; W odd, 15 to 63.
%
%   Errors are printed in the command window and leave an empty result. After
%   tfkit_config('errors', 'raise') they are raised instead, with identifiers
%   tfkit:modvane:<what>, and warnings are issued with identifiers (warning('off', id) works).
%
%   Example:
%      x = fenwid('lin', 0.05, 0.45, 256, 1);          % real linear chirp
%      D = modvane(x, 1, 256, 1, 31, 'hann');          % smoothed Levin distribution
%      imagesc(0:255, (0:128)/256, D); axis xy
%      xlabel('time (samples)'); ylabel('frequency (cycles/sample)')
%
%   See also TFAXES, TFPLOT, TFKIT_CONFIG, FENWID, HALVOR, DELFO, GINDLE4.
