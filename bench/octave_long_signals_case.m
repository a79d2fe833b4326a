## octave_long_signals_case (NAME, MODE, REPEATS): one measurement of octave_long_signals, run
## in the process that octave_long_signals starts for it. Prints one line:
##   MEM baseline_MB peak_above_baseline_MB seconds
##   TIME call_min call_median fft_min fft_median ratio_median RATIOMIN ratio_min
##   CPU  the same six figures in processor time (cputime: user and system) instead of wall time
function octave_long_signals_case (name, mode, repeats)
  [call, rows, cols] = case_call (name);
  if (strcmp (mode, "mem"))
    reset_peak ();
    base = status_kb ("VmRSS");
    t0 = tic ();
    d = call ();
    t = toc (t0);
    peak = status_kb ("VmHWM");
    clear d;
    printf ("MEM %.1f %.1f %.4f\n", base / 1024, (peak - base) / 1024, t);
    return;
  endif
  a = complex (randn (rows, cols), randn (rows, cols));
  d = call (); clear d;
  f = fft (a); clear f;
  tc = zeros (1, repeats); tf = tc; cc = tc; cf = tc;
  for r = 1:repeats
    c0 = cputime (); t0 = tic (); d = call (); tc(r) = toc (t0); cc(r) = cputime () - c0; clear d;
    c0 = cputime (); t0 = tic (); f = fft (a); tf(r) = toc (t0); cf(r) = cputime () - c0; clear f;
  endfor
  report ("TIME", tc, tf);
  report ("CPU", cc, cf);
endfunction

function report (what, tc, tf)
  ratio = tc ./ tf;
  printf ("%s %.4f %.4f %.4f %.4f %.3f RATIOMIN %.3f\n", what, min (tc), median (tc), min (tf), median (tf),
          median (ratio), min (ratio));
endfunction

## The call of case NAME as a function handle, and the size of the complex matrix whose fft it
## is compared with.
function [call, rows, cols] = case_call (name)
  switch (name)
    case "mv4096"
      x = chirp (4096); call = @() modvane (x, 1, 4096, 0, 255, "hann"); rows = 4096; cols = 4096;
    case "mv1024"
      x = chirp (1024); call = @() modvane (x, 1, 1024, 1, 255, "hamm"); rows = 1024; cols = 1024;
    case "mv16384"
      x = chirp (16384); call = @() modvane (x, 1, 16384, 1, 255, "hann"); rows = 16384; cols = 16384;
    case "hv4096"
      x = chirp (4096); call = @() halvor (x, "csk", 1, 0.3); rows = 4096; cols = 4096;
    case "hv2048"
      x = chirp (2048); call = @() halvor (x, "ckd", 1, 0.1, 0.05); rows = 2048; cols = 2048;
    case "hv8192"
      x = chirp (8192); call = @() halvor (x, "ckd", 1, 0.1, 0.05); rows = 8192; cols = 8192;
    otherwise
      error ("unknown case %s", name);
  endswitch
endfunction

function x = chirp (n)
  t = (0:n-1)';
  x = cos (2 * pi * (0.05 * t + 0.2 * t .^ 2 / n));
endfunction

## Resets the process's peak resident size to its current size (Linux 4.0 and later).
function reset_peak ()
  fid = fopen ("/proc/self/clear_refs", "w");
  if (fid >= 0)
    fputs (fid, "5");
    fclose (fid);
  endif
endfunction

function kb = status_kb (field)
  s = fileread ("/proc/self/status");
  kb = sscanf (s(strfind (s, [field ":"]) + numel (field) + 1:end), "%f", 1);
endfunction
