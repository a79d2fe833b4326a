function f = fenwid_law(law, a, b, N, s, p)
%FENWID_LAW  The intended instantaneous frequency of each sample of a fenwid signal.
%
%   f = fenwid_law(law, a, b, N, s)
%   f = fenwid_law('sin', a, b, N, s, c)
%   f = fenwid_law('step', a, b, N, s, K)
%
%   Takes the same arguments as FENWID and returns an N-by-1 column: f(n+1) is the frequency law
%   at sample n (counted from 0) in cycles per sample, the derivative of the phase fenwid uses
%   divided by 2*pi. s (real or analytic) does not change it. N and K are truncated toward zero as
%   fenwid truncates them.
%
%     lin    a + (b-a)*n/N
%     quad   a + 4*(b-a)*(n/N)*(1-n/N)
%     cubic  a + l*n + h*n^2 + g*n^3, with fenwid's own coefficients: a at 0, (a+b)/2 at N/3,
%            b at N
%     hyp    A*k/(1 + k*(n - N/2)), 1/f linear in n: a at 0, b at N
%     sin    a + pi*b*c*cos(2*pi*b*n)
%     step   the running mean over three samples of K equal steps from a to b, each N/K samples
%            long. fenwid forms this law's phase as n*2*pi*f(n), not as a running sum, so the
%            phase jumps where f changes: the law is the signal's frequency only where it is
%            constant.
%
%   Frequencies beyond +-0.5 cycles per sample are returned as they are; the signal aliases them.
%
%   Example:
%      x = fenwid('quad', 0.1, 0.4, 512, 0);
%      plot(0:511, fenwid_law('quad', 0.1, 0.4, 512, 0))
%
%   See also FENWID, TFAXES, TFPLOT.

  if nargin < 5
    error('tfkit:fenwid_law:notEnoughInputs', 'fenwid_law takes the arguments of fenwid');
  end
  if ~ischar(law)
    error('tfkit:fenwid_law:lawNotText', 'The law must be text');
  end
  N = fix(double(N));
  if ~(N >= 1)
    error('tfkit:fenwid_law:lengthNotPositive', 'Number of samples must be greater than zero');
  end
  n = (0:N - 1)';
  switch law
    case {'lin', 'LIN'}
      f = a + (b - a) * n / N;
    case {'quad', 'QUAD'}
      f = a + 4 * (b - a) * (n / N) .* (1 - n / N);
    case {'cubic', 'CUBIC'}
      % fenwid's stored constants, so that the law is the derivative of its phase.
      t = 0.33333333333; c1 = 0.07407407407185185; c2 = 0.22222222221777777;
      c3 = 0.1481481481437037; c4 = 0.33333333332666665; q = 0.44444444444888886;
      m = -4.50000000009;
      g = ((((((a * c2 + (b * 2) * t) - c2 * b) - (2 * a) * t) + a) - b) * m) / N / N / N / q;
      h = ((((((a * c3 + (b * c4 + a)) - c3 * b) - b) - a * c4) * 0.5) / t / t / N / N) / q;
      l = (((((((a * c1 - c1 * b) - (a * 3) * t) + (b * 3) * t) + 2 * a) - b * 2) * (-0.5)) ...
           / t / N) / q;
      f = a + l * n + h * n.^2 + g * n.^3;
    case {'hyp', 'HYP'}
      k = ((a - b) + (a - b)) / ((a + b) * N);
      A = (a * (1 - (N * k) * 0.5)) / k;
      f = A * k ./ (1 + k * (n - N / 2));
    case {'sin', 'SIN'}
      need_sixth(nargin, law);
      f = a + pi * b * p * cos(2 * pi * b * n);
    case {'step', 'STEP'}
      need_sixth(nargin, law);
      f = step_law(a, b, N, fix(double(p)));
    otherwise
      error('tfkit:fenwid_law:lawUnknown', 'Unknown data type');
  end
end

function need_sixth(count, law)
  if count < 6
    error('tfkit:fenwid_law:notEnoughInputs', 'The ''%s'' law takes a sixth argument', law);
  end
end

% fenwid's smoothed step frequency, sample by sample as it forms it.
function f = step_law(a, b, N, K)
  if ~(K >= 2)
    error('tfkit:fenwid_law:stepCountTooSmall', ...
          'Number of frequency steps must be greater than or equal to two');
  end
  delta = (b - a) / (K - 1);
  L = N / K;
  E = K * L;
  f = zeros(N, 1);
  hist = zeros(1, 3);
  S = 0;
  mean3 = 0;
  n = 0;
  while n < E && n < N
    fn = fix(n / L) * delta + a;
    if n < 3
      mean3 = fn;
      S = S + fn;
      hist(n + 1) = fn;
    else
      r = mod(n, 3);
      S = S + (fn - hist(r + 1));
      mean3 = S / 3;
      hist(r + 1) = fn;
    end
    f(n + 1) = mean3;
    n = n + 1;
  end
  f(n + 1:N) = mean3;
end
