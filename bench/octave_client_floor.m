## octave_client_floor (TOOLBOX [, N [, REPEATS]]): how much of halvor's time is the client's own
## work on halvor's blocks, against Octave's fft of one complex N-by-N matrix.
##
##   cd bench
##   octave-cli --norc --quiet --eval "octave_client_floor('../toolbox', 2048, 15)"
##
## client_transforms.cpp, built here with mkoctfile into a temporary folder, makes exactly
## halvor's calls to the client's fft and ifft, on blocks of halvor's width, and reads each
## result as halvor does, with none of halvor's own arithmetic. In one process, REPEATS rounds
## of: that, halvor(x, 'ckd', 1, 0.1, 0.05) and fft of a complex N-by-N matrix; printed: min
## and median of each time and of each time over the fft's in the same round.
function octave_client_floor (toolbox, N, repeats)
  if (nargin < 2)
    N = 2048;
  endif
  if (nargin < 3)
    repeats = 15;
  endif
  here = fileparts (mfilename ("fullpath"));
  dir = tempname ();
  mkdir (dir);
  unwind_protect
    [out, status] = mkoctfile ("--mex", ["-I" fullfile(here, "..", "common")], "-o", ...
                               fullfile (dir, ["client_transforms." mexext()]), ...
                               fullfile (here, "client_transforms.cpp"));
    if (status != 0)
      error ("octave_client_floor: client_transforms did not build:\n%s", out);
    endif
    addpath (dir);
    addpath (make_absolute_filename (toolbox));
    t = (0:N-1)';
    x = cos (2 * pi * (0.05 * t + 0.2 * t .^ 2 / N));
    a = complex (randn (N), randn (N));
    client_transforms (N); d = halvor (x, "ckd", 1, 0.1, 0.05); f = fft (a); clear d f;
    tc = zeros (1, repeats); th = tc; tf = tc;
    for r = 1:repeats
      t0 = tic (); client_transforms (N); tc(r) = toc (t0);
      t0 = tic (); d = halvor (x, "ckd", 1, 0.1, 0.05); th(r) = toc (t0); clear d;
      t0 = tic (); f = fft (a); tf(r) = toc (t0); clear f;
    endfor
    printf ("N = %d, %d rounds; fft of a complex N-by-N matrix: min %.4f s, median %.4f s\n",
            N, repeats, min (tf), median (tf));
    printf ("client's work on halvor's blocks: min %.4f s, median %.4f s; over the fft: min %.2f, median %.2f\n",
            min (tc), median (tc), min (tc ./ tf), median (tc ./ tf));
    printf ("halvor(x, 'ckd', 1, 0.1, 0.05):   min %.4f s, median %.4f s; over the fft: min %.2f, median %.2f\n",
            min (th), median (th), min (th ./ tf), median (th ./ tf));
  unwind_protect_cleanup
    rmpath (dir);
    confirm_recursive_rmdir (false, "local");
    rmdir (dir, "s");
  end_unwind_protect
endfunction
