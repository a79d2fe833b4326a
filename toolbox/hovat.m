%HOVAT  Instantaneous frequency from the peaks of a spectrogram.
%
%   f = hovat(x, W, T)
%   f = hovat(x, W, T, F)
%
%   Estimates the instantaneous frequency (IF) of the signal x every T samples from the peak
%   power of a spectrogram: at each instant n a segment of the analytic signal around n, of
%   2*floor(W/2) samples (n-floor(W/2) to n+floor(W/2)-1), unweighted, is transformed, and the
%   frequency of the bin of largest power is the estimate.
%
%   x   signal vector (row or column), real or complex. A real signal is made analytic first;
%       a complex one is taken to be analytic already.
%   W   window length in samples. Longer than x, it is truncated (with a warning) to the
%       length of x.
%   T   time resolution: the step between estimates, 1 <= T <= length(x).
%   F   FFT length (default W); at least W, rounded up to a power of two NFFT.
%
%   f is a column of ceil(N/T) estimates, N = length(x): f(i) is the IF at sample i*T (counted
%   from 0), in cycles per sample, on the grid k/NFFT. Near the ends the segment shrinks; the
%   last instant lies at or past the end of the signal, so the last estimate is always 0.
%   W, T and F are truncated toward zero (2.9 gives 2).
%
%   Reading the output: f(i) comes from the samples i*T-W/2 .. i*T+W/2-1, so it belongs to the
%   time i*T-1/2 (half a sample before i*T): t = tfaxes(fs, 'hovat', x, W, T) gives it in
%   seconds. The last estimate's segment lies past the end of x: it is always 0.
%   Caveats: a complex signal's estimates lie on [0, 1) (-0.1 reads as 0.9); the analytic
%   signal of a real x has no component above 0.5. The window is rectangular, so a strong
%   component's sidelobes can hide a weak one. An estimate whose segment holds a NaN or Inf
%   sample is NaN, and one warning counts them; the analytic step spreads every sample of a
%   real x over the whole signal, so one NaN in a real x makes every estimate but the empty
%   last one NaN.
%   Typical values: W 16 to 256; T 1 to W/2; F 4 to 8 times W for a grid finer than 1/W.
%
%   Errors are printed in the command window and leave an empty result. After
%   tfkit_config('errors', 'raise') they are raised instead, with identifiers
%   tfkit:hovat:<what>, and warnings are issued with identifiers (warning('off', id) works).
%
%   Example:
%      x = fenwid('quad', 0.1, 0.4, 1024, 0);    % analytic quadratic-law signal
%      f = hovat(x, 64, 8, 256);
%      plot((1:numel(f)) * 8, f)
%
%   See also TFAXES, TFPLOT, TFKIT_CONFIG, TARSEL, GINDLE4, FENWID.
