%DELFO  Ambiguity function of a signal: lag rows by Doppler columns.
%
%   A = delfo(x, R, W)
%
%   For the lags m = 0, R, 2R, ... below (W-1)/2 (integer division), transforms over time the
%   lag products x(i+m)*conj(x(i-m)) and their conjugates.
%
%   x   signal vector (row or column, at least 2 samples), real or complex. A real signal is
%       made analytic first; a complex signal is used as it is, even when its imaginary parts
%       are all zero.
%   R   lag resolution, a scalar truncated toward zero; at least 1.
%   W   number of lag rows, a scalar truncated toward zero; at least 1.
%
%   A   W-by-P complex matrix, P the smallest power of two not below the length N of x (the
%       lag products are zero-padded to P samples). With B = floor((W+1)/2), row B+m+1 holds
%       lag m and row B-m+1 lag -m (the conjugate products); column c holds Doppler bin
%       c-1-P/2, so Doppler 0 is column P/2+1. Rows 1 and 2 (and row W for even W) are never
%       reached and stay zero, as do the rows of lags between multiples of R.
%
%   Reading the output: row r holds lag m = r-1-floor((W+1)/2), a delay of 2*m samples (the
%   products span x(i+m) to x(i-m)); column c holds (c-1-P/2)/P cycles per sample of Doppler.
%   [tau, nu] = tfaxes(fs, 'delfo', x, R, W) gives the delay of every row (the empty ones too)
%   in seconds and the Doppler of every column in Hz. A linear chirp of rate k Hz/s puts its
%   ridge at Doppler = k * delay.
%   Caveats: A is complex: show abs(A). A signal with NaN or Inf samples draws a warning.
%   Typical values: R = 1; W odd, up to about the signal length.
%
%   Errors are printed in the command window (under the name Amb) and leave an empty result.
%   After tfkit_config('errors', 'raise') they are raised instead, with identifiers
%   tfkit:delfo:<what>, and warnings are issued with identifiers (warning('off', id) works).
%
%   Example:
%      x = fenwid('lin', 0.1, 0.3, 256, 0);
%      A = delfo(x, 1, 63);
%      imagesc(abs(A)); xlabel('Doppler bin'); ylabel('lag row')
%
%   See also TFAXES, TFPLOT, TFKIT_CONFIG, FENWID, MODVANE, HALVOR.
