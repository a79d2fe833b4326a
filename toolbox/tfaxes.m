function [t, f] = tfaxes(fs, name, varargin)
%TFAXES  Time and frequency axes, in physical units, of the output of a tfkit call.
%
%   [t, f] = tfaxes(fs, name, args...)
%
%   args are exactly the arguments of a call of the module name (the signal may be given as
%   its length N instead); fs is the sampling frequency in Hz (fs = 1 gives samples and cycles
%   per sample). Time 0 is the first sample.
%
%   gindle4, modvane, halvor   t (1-by-columns): the time in seconds on which each output
%                              column is centred; f (rows-by-1): the frequency in Hz of each row.
%   tarsel, hovat              t (a column, like the estimates): the centre of the data each
%                              estimate comes from; f = [].
%   nupe, yeskel               t (a column): the sample each estimate is computed at; f = [].
%   fenwid                     t (a column): the time of each sample; f = [].
%   delfo                      [tau, nu]: tau (rows-by-1) the delay in seconds of each row, rows
%                              that hold no lag included; nu (1-by-columns) the Doppler in Hz of
%                              each column.
%
%   The conventions, as each module's help states them:
%     tarsel   estimate i (from 1) at sample (i-1)*T
%     hovat    estimate i from the segment of samples i*T-W/2 .. i*T+W/2-1: centred on i*T-1/2
%     gindle4  column i at sample (i-1)*T; row k (from 1) at (k-1)/(4*NFFT) cycles per sample
%     modvane  column i at sample (i-1)*T; row k at (k-1)/NFFT
%     halvor   column n centred on sample n-2 (the first column wraps round to the last
%              sample); row k at (k-1)/(2*P)
%     delfo    row r holds lag m = r-1-floor((W+1)/2), a delay of 2*m samples; column c holds
%              Doppler bin c-1-P/2 of P, (c-1-P/2)/P cycles per sample
%   where NFFT is the transform length the call uses (a power of two) and P the power of two
%   not below the signal length.
%
%   Example:
%      fs = 8000;
%      x = fenwid('lin', 0.05, 0.45, 1024, 1);
%      D = gindle4(x, 127, 8);
%      [t, f] = tfaxes(fs, 'gindle4', x, 127, 8);
%      imagesc(t, f, D); axis xy; xlabel('time (s)'); ylabel('frequency (Hz)')
%
%   See also TFPLOT, FENWID_LAW, TFKIT_CONFIG.

  if nargin < 3
    error('tfkit:tfaxes:notEnoughInputs', 'tfaxes needs fs, a module name and its arguments');
  end
  if ~isnumeric(fs) || ~isscalar(fs) || ~(fs > 0) || ~isfinite(fs)
    error('tfkit:tfaxes:badRate', 'The sampling frequency must be a positive finite scalar');
  end
  if ~ischar(name)
    error('tfkit:tfaxes:badName', 'The module name must be text');
  end
  args = varargin;
  f = [];
  switch name
    case 'fenwid'
      need(args, 4, name);
      t = (0:fix(args{4}) - 1)' / fs;
    case {'nupe', 'yeskel'}
      t = (0:signal_length(args{1}) - 1)' / fs;
    case {'tarsel', 'hovat'}
      need(args, 3, name);
      N = signal_length(args{1});
      T = fix(args{3});
      H = ceil(N / T);
      if strcmp(name, 'tarsel')
        t = (0:H - 1)' * T / fs;
      else
        t = ((1:H)' * T - 0.5) / fs;
      end
    case 'gindle4'
      need(args, 3, name);
      N = signal_length(args{1});
      W = min(fix(args{2}), N);
      T = fix(args{3});
      F = W;
      if numel(args) >= 4
        F = max(fix(args{4}), W);
      end
      nfft = pow2_at_least(F);
      t = (0:ceil(N / T) - 1) * T / fs;
      f = (0:2 * nfft - 1)' / (4 * nfft) * fs;
    case 'modvane'
      N = signal_length(args{1});
      T = 1;
      F = N;
      if numel(args) >= 2, T = fix(args{2}); end
      if numel(args) >= 3, F = fix(args{3}); end
      nfft = pow2_at_least(F);
      t = (0:ceil(min(nfft, N) / T) - 1) * T / fs;
      f = (0:nfft / 2)' / nfft * fs;
    case 'halvor'
      N = signal_length(args{1});
      P = pow2_at_least(N);
      t = ((0:N - 1) - 1) / fs;
      f = (0:P - 1)' / (2 * P) * fs;
    case 'delfo'
      need(args, 3, name);
      N = signal_length(args{1});
      W = fix(args{3});
      P = pow2_at_least(N);
      B = floor((W + 1) / 2);
      t = 2 * ((0:W - 1)' - B) / fs;
      f = ((0:P - 1) - floor(P / 2)) / P * fs;
    otherwise
      error('tfkit:tfaxes:unknownModule', 'Unknown module ''%s''', name);
  end
end

function need(args, count, name)
  if numel(args) < count
    error('tfkit:tfaxes:notEnoughInputs', '%s takes at least %d arguments', name, count);
  end
end

% The signal, or its length given as a scalar.
function N = signal_length(x)
  if isscalar(x)
    N = fix(double(x));
  else
    N = numel(x);
  end
end

% The smallest power of two not below n, as the modules find it.
function p = pow2_at_least(n)
  p = 1;
  while p < n
    p = 2 * p;
  end
end
