## tfaxes and fenwid_law in the real client: known features land where the axes say (a tone on
## its row, a burst on its column, a frequency step at its time, a chirp's ambiguity ridge at
## Doppler = rate x delay), and fenwid_law is the phase slope of fenwid's own analytic signal.

%!function x = burst (n, centre, f0, width)
%!  k = (0:n-1)';
%!  x = exp (-((k - centre) / width) .^ 2) .* exp (2i * pi * f0 * k);
%!endfunction

## fenwid_law against the phase of fenwid's analytic output: the phase step from sample n to
## n+1, over 2*pi, is the mean of the law at n and n+1 up to the law's curvature. The stepped
## law forms its phase as n*2*pi*f(n), so it is compared where f does not change.
%!test
%! N = 512;
%! laws = {
%!   "lin",   {0.05, 0.45}
%!   "quad",  {0.1, 0.4}
%!   "cubic", {0.05, 0.4}
%!   "hyp",   {0.05, 0.4}
%!   "sin",   {0.25, 0.01, 5}
%!   "step",  {0.05, 0.4, 0, 6}
%! };
%! for k = 1:rows (laws)
%!   [law, p] = laws{k, :};
%!   if (numel (p) == 4)            # step: a, b, s, K
%!     args = {p{1}, p{2}, N, p{3}, p{4}};
%!   elseif (numel (p) == 3)        # sin: a, b, s = 0, c
%!     args = {p{1}, p{2}, N, 0, p{3}};
%!   else
%!     args = {p{1}, p{2}, N, 0};
%!   endif
%!   x = fenwid (law, args{:});
%!   f = fenwid_law (law, args{:});
%!   assert (size (f), size (x));
%!   assert (isreal (f));
%!   assert (isequal (fenwid_law (law, args{1:3}, 1, args{5:end}), f));   # s does not matter
%!   slope = angle (x(2:end) .* conj (x(1:end-1))) / (2 * pi);
%!   want = (f(1:end-1) + f(2:end)) / 2;
%!   if (strcmp (law, "step"))
%!     keep = f(1:end-1) == f(2:end);
%!     assert (nnz (keep) > N / 2);
%!     assert (slope(keep), f(keep), 1e-9);
%!   else
%!     assert (slope, want, 2e-4);
%!   endif
%! endfor
%! ## The law's end values as fenwid's help states them.
%! assert (fenwid_law ("lin", 0.1, 0.3, 100, 1)([1 end]), [0.1; 0.1 + 0.2 * 99 / 100], 1e-15);
%! assert (max (fenwid_law ("quad", 0.1, 0.4, 100, 1)), 0.4, 1e-15);

## tfaxes of the estimators: tarsel and hovat name the centre of the data of each estimate,
## which a burst proves: the estimates that find its frequency are those whose data hold two or
## more of its samples, and their times are centred on the burst (hovat's segments are centred
## half a sample before i*T; with one sample of the burst a slice is flat and finds nothing).
%!test
%! fs = 1000;
%! n = 200;
%! x = zeros (n, 1);
%! x(91:101) = exp (2i * pi * 0.25 * (90:100)');    # samples 90 .. 100, centre 95
%! for m = {"tarsel", "hovat"}
%!   module = m{1};
%!   for W = [8 9 16 31]
%!     f = feval (module, x, W, 1);
%!     t = tfaxes (fs, module, x, W, 1);
%!     assert (size (t), size (f));
%!     seen = f == 0.25;
%!     assert (nnz (seen) >= 9);
%!     assert (mean (t(seen)), 95 / fs, 1e-12);
%!   endfor
%! endfor
%! ## Shapes with T > 1; the signal may be given as its length.
%! assert (tfaxes (fs, "tarsel", 1000, 31, 7), (0:142)' * 7 / fs);
%! assert (tfaxes (fs, "hovat", 1000, 31, 7, 64), ((1:143)' * 7 - 0.5) / fs);
%! assert (tfaxes (fs, "nupe", 10, 0.9), (0:9)' / fs);
%! assert (tfaxes (fs, "fenwid", "lin", 0.1, 0.2, 5, 1), (0:4)' / fs);

## A frequency step in the adaptive estimators: at their fastest (nupe with alpha = 0, yeskel
## with mu = 0.5 on a unit-amplitude signal) the estimate at time t is the phase step into
## sample t, so the first estimate of the new frequency is at the sample tfaxes names for it.
%!test
%! fs = 8000;
%! n = 100;
%! n0 = 60;                                       # phase steps into samples 60.. are f2
%! d = [0; 0.1 * ones(n0 - 1, 1); 0.3 * ones(n - n0, 1)];
%! x = exp (2i * pi * cumsum (d));
%! for c = {{"nupe", 0}, {"yeskel", 0.5}}
%!   [module, p] = c{1}{:};
%!   f = feval (module, x, p);
%!   t = tfaxes (fs, module, x, p);
%!   first = find (abs (f - 0.3) < 1e-9, 1);
%!   assert (t(first), n0 / fs, 1e-12);
%!   assert (f(2:first-1), 0.1 * ones (first - 2, 1), 1e-9);
%! endfor
%! ## tarsel and hovat see the same step where their data reach it.
%! for m = {"tarsel", "hovat"}
%!   f = feval (m{1}, x, 16, 2, 256);
%!   t = tfaxes (fs, m{1}, x, 16, 2, 256) * fs;
%!   inside = t >= 8 & t <= n - 9;
%!   before = inside & t < n0 - 8.5;
%!   after = inside & t > n0 + 8;
%!   assert (f(before), 0.1 * ones (nnz (before), 1), 1 / 256);
%!   assert (f(after), 0.3 * ones (nnz (after), 1), 1 / 256);
%! endfor

## Distributions: a tone lands on the row f names, a short burst on the column t names.
%!test
%! fs = 1000;
%! n = 256;
%! tone = exp (2i * pi * 0.15625 * (0:n-1)');      # 156.25 Hz, on every grid below
%! cases = {
%!   "gindle4", {tone, 63, 4}
%!   "modvane", {tone, 4}
%!   "halvor",  {real(tone), "csk", 1, 0.5}
%! };
%! for k = 1:rows (cases)
%!   [module, args] = cases{k, :};
%!   D = abs (feval (module, args{:}));
%!   [t, f] = tfaxes (fs, module, args{:});
%!   assert ([numel(f), numel(t)], size (D));
%!   assert (isrow (t) && iscolumn (f));
%!   mid = numel (t) / 2;
%!   [~, row] = max (D(:, mid));
%!   assert (f(row), 156.25, 1e-9);
%! endfor
%! b = burst (n, 100, 0.2, 3);
%! cases = {
%!   "gindle4", {b, 31, 1}
%!   "modvane", {b, 1}
%!   "halvor",  {real(b), "ckd", 1, 0.2, 0.2}
%! };
%! for k = 1:rows (cases)
%!   [module, args] = cases{k, :};
%!   D = feval (module, args{:});
%!   t = tfaxes (fs, module, args{:});
%!   [~, col] = max (sum (abs (D) .^ 2, 1));
%!   assert (t(col), 100 / fs, 1e-12);
%! endfor
%! ## Axis lengths and steps against the call's own grid.
%! [t, f] = tfaxes (fs, "gindle4", 100, 40, 3, 100);     # NFFT = 128
%! assert (size (f), [256 1]);
%! assert (f(2) - f(1), fs / 512, 1e-12);
%! assert (t, (0:33) * 3 / fs);
%! [t, f] = tfaxes (fs, "modvane", 300, 1, 100);          # NFFT = 128, first 128 samples
%! assert (size (modvane (ones (300, 1) + 0i, 1, 100)), [numel(f), numel(t)]);

## The ambiguity function of a linear chirp (rate k cycles per sample^2): the lag product of lag
## m turns at 2*k*m cycles per sample, so the ridge lies at Doppler = rate x delay.
%!test
%! fs = 2000;
%! n = 256;
%! rate = 0.5 / n;                                  # cycles per sample per sample
%! x = exp (1i * pi * rate * (0:n-1)' .^ 2);
%! W = 41;
%! A = abs (delfo (x, 1, W));
%! [tau, nu] = tfaxes (fs, "delfo", x, 1, W);
%! assert ([numel(tau), numel(nu)], size (A));
%! rows_with_lags = find (any (A, 2))';
%! assert (numel (rows_with_lags) >= 30);
%! for r = rows_with_lags
%!   [~, c] = max (A(r, :));
%!   assert (nu(c), rate * fs ^ 2 * tau(r), fs / n + 1e-9);
%! endfor
%! ## Row B = floor((W+1)/2) (from 0) is lag 0; rows 0 and 1 hold no lag.
%! assert (tau(22), 0);
%! assert (tau(1:2), 2 * [-21; -20] / fs);
%! assert (all (A(1:2, :)(:) == 0));

## The delays the help files state: on a linear chirp of unit amplitude nupe lags the true IF by
## 0.5 + alpha/(1-alpha) samples and yeskel by 1/(2*mu) - 0.5.
%!test
%! N = 2048;
%! x = fenwid ("lin", 0.05, 0.45, N, 0);
%! law = fenwid_law ("lin", 0.05, 0.45, N, 0);
%! slope = 0.4 / N;
%! n = (200:1800)' + 1;
%! for alpha = [0.5 0.8 0.95]
%!   f = nupe (x, alpha);
%!   assert (mean (law(n) - f(n)) / slope, 0.5 + alpha / (1 - alpha), 0.05);
%! endfor
%! for mu = [0.05 0.1 0.25]
%!   f = yeskel (x, mu);
%!   assert (mean (law(n) - f(n)) / slope, 1 / (2 * mu) - 0.5, 0.05);
%! endfor

