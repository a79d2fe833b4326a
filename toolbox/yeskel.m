%YESKEL  Instantaneous frequency at every sample, by a least-mean-squares predictor.
%
%   f = yeskel(s, mu)
%
%   Tracks the frequency of the signal s with a one-coefficient complex linear predictor whose
%   weight is adapted by least mean squares (a stochastic gradient step of size mu); the
%   phase of the weight, folded into half a turn, is the estimate.
%
%   s   signal vector (row or column, at least 2 samples), real or complex. A real signal is
%       made analytic first; a complex signal is taken as analytic already.
%   mu  step size, a scalar >= 0. mu = 0 keeps the weight at the first sample. A step too
%       large for the signal's power makes the weight grow without bound; nothing reports it.
%
%   f   L-by-1 real column, L the length of s: the estimate at each sample in cycles per
%       sample, in [0, 0.5]; f(1) is 0. Frequencies half a sampling rate apart give the same
%       estimate (a tone at -0.1 reads as 0.4).
%
%   Reading the output: f(i) is the estimate at sample i-1 (counted from 0), computed from the
%   samples up to it: t = tfaxes(fs, 'yeskel', s, mu). On a chirp of unit amplitude it lags the
%   true IF by about 1/(2*mu) - 1/2 samples (4.5 at mu = 0.1).
%   Caveats: the step acts in proportion to the signal's power, so normalise s first (for
%   example s / sqrt(mean(abs(s).^2))); at unit power mu = 0.5 follows the phase advance from
%   sample to sample and mu >= 1 diverges. A DC offset pulls the estimate toward 0 (remove the
%   mean first); negative frequencies of a complex baseband signal fold into [0, 0.5]. A signal
%   with NaN or Inf samples draws a warning; the estimates from the first of them
%   on are NaN (for a real s all but f(1), through the analytic step).
%   Typical values: mu 0.02 to 0.5 for a signal of unit power.
%
%   Errors are printed in the command window and leave an empty result. After
%   tfkit_config('errors', 'raise') they are raised instead, with identifiers
%   tfkit:yeskel:<what>, and warnings are issued with identifiers (warning('off', id) works).
%
%   Example:
%      x = fenwid('lin', 0.05, 0.45, 512, 0);   % analytic linear chirp
%      f = yeskel(x, 0.2);
%      plot(0:511, f, 0:511, 0.05 + 0.4*(0:511)/512)
%
%   See also TFAXES, TFPLOT, TFKIT_CONFIG, NUPE, FENWID, TARSEL, HOVAT.
