## The client's fft and ifft on blocks of columns against one call on the whole matrix.
##
## Octave's transforms give a column the same bits in every call that holds at least three
## columns, whatever the column's place in the call. A call of one column (and at 25 rows one of
## two) may take another route and differ in the last bits, for about half of all lengths
## (1458, 1459 and 1460 among them). So blocks reproduce the whole-matrix bits when every call,
## the narrower last one included, holds at least three columns; otherwise they agree within a
## few units in the last place.

## F applied to X in blocks of W columns, the last one narrower when W does not divide.
%!function B = in_blocks (f, X, w)
%!  B = complex (zeros (size (X)));
%!  for a = 1:w:columns (X)
%!    b = min (a + w - 1, columns (X));
%!    B(:, a:b) = f (X(:, a:b));
%!  endfor
%!endfunction

## True when every call of a C-column matrix in blocks of W holds at least three columns, or
## the matrix goes in one call.
%!function ok = wide_calls (C, w)
%!  last = mod (C, w);
%!  ok = w >= C || (w >= 3 && (last == 0 || last >= 3));
%!endfunction

## Column by column, the largest difference within TOL units of the column's largest element.
%!function ok = near (A, B, tol)
%!  ok = all (max (abs (A - B), [], 1) <= tol * eps * max (abs (B), [], 1));
%!endfunction

## F() with the environment variable NAME set to VALUE ("" leaves both block settings unset);
## both are restored afterwards. Anything the call prints is dropped.
%!function y = call_with (f, name, value)
%!  names = {"TFKIT_WHOLE_MATRIX", "TFKIT_BLOCK_COLUMNS"};
%!  saved = cellfun (@getenv, names, "UniformOutput", false);
%!  unwind_protect
%!    cellfun (@unsetenv, names);
%!    if (! isempty (name))
%!      setenv (name, value);
%!    endif
%!    y = [];
%!    evalc ("y = f ();");
%!  unwind_protect_cleanup
%!    for i = 1:numel (names)
%!      if (isempty (saved{i}))
%!        unsetenv (names{i});
%!      else
%!        setenv (names{i}, saved{i});
%!      endif
%!    endfor
%!  end_unwind_protect
%!endfunction

## Octave's own fft and ifft. From 1024 rows on, R rows get C = 2*D + 1 columns, D the modules'
## default width floor (2^21 / (16*R)): the default blocks then end in a single column, as
## halvor's first stage does at N = 1458..1460. Shorter columns get 67 (one call at width D).
%!test
%! for R = [18 25 64 100 128 255 331 1458 1459 1460 2048]
%!   D = floor (2^21 / (16 * R));
%!   C = 2 * D + 1;
%!   if (R < 1024)
%!     C = 67;
%!   endif
%!   [r, c] = ndgrid (0:R-1, 0:C-1);
%!   X = cos (0.013 * r .* (1 + mod (c, 7)) + 0.7 * c) + 1i * sin (1e-3 * r .^ 2 + 0.31 * c);
%!   for f = {@fft, @ifft}
%!     W = f{1} (X);
%!     for w = [1 2 3 4 7 8 64 D D+1 C]
%!       B = in_blocks (f{1}, X, w);
%!       what = sprintf ("%s, %d rows, %d columns in blocks of %d", func2str (f{1}), R, C, w);
%!       if (wide_calls (C, w))
%!         assert (bits_equal (B, W), what);
%!       else
%!         assert (near (B, W, 8), what);
%!       endif
%!     endfor
%!   endfor
%! endfor

## A column's place in a call does not matter: three or more columns from any offset give the
## bits of the same columns inside a wide call.
%!test
%! for R = [25 64 331 1459]
%!   [r, c] = ndgrid (0:R-1, 0:39);
%!   X = exp (2i * pi * (1e-3 * r .^ 2 .* (1 + 0.1 * c) + 0.05 * c));
%!   W = fft (X);
%!   for k = [3 4 5 6 9]
%!     for a = 1:4
%!       cols = a:a+k-1;
%!       assert (bits_equal (fft (X(:, cols)), W(:, cols)), sprintf ("%d rows, %d columns from %d", R, k, a));
%!     endfor
%!   endfor
%! endfor

## The modules never make a call of fewer than three columns (unless the matrix has fewer), so
## their blocks give the whole-matrix bits whatever the width asked for: halvor at N = 1458..1460,
## where blocks of 89 lag columns would leave one column last, and modvane's smoothing at
## NFFT = 64 (64 rows, 64 columns), where blocks of 1, 3 or 7 would.
%!test
%! for N = [1458 1459 1460]
%!   t = (0:N-1)';
%!   x = cos (2 * pi * (0.05 * t + 0.2 * t .^ 2 / N)) + 0.3 * sin (0.013 * t .^ 1.5);
%!   f = @() halvor (x, "ckd", 1, 0.1, 0.05);
%!   whole = call_with (f, "TFKIT_WHOLE_MATRIX", "1");
%!   assert (size (whole), [2048 N]);
%!   assert (bits_equal (call_with (f, "", ""), whole), sprintf ("N = %d, default blocks", N));
%!   for w = [1 2 5 64]
%!     assert (bits_equal (call_with (f, "TFKIT_BLOCK_COLUMNS", sprintf ("%d", w)), whole),
%!             sprintf ("N = %d, blocks of %d", N, w));
%!   endfor
%! endfor

%!test
%! t = (0:599)';
%! x = cos (2 * pi * (0.05 * t + 0.2 * t .^ 2 / 600));
%! f = @() modvane (x, 1, 64, 0, 31, "hann");
%! whole = call_with (f, "TFKIT_WHOLE_MATRIX", "1");
%! assert (bits_equal (call_with (f, "", ""), whole));
%! for w = [1 2 3 4 7 8]
%!   assert (bits_equal (call_with (f, "TFKIT_BLOCK_COLUMNS", sprintf ("%d", w)), whole), sprintf ("blocks of %d", w));
%! endfor
