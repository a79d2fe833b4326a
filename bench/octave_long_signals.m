## octave_long_signals (TOOLBOX [, REPEATS [, CASES]]): memory and time of modvane's smoothed
## path and of halvor on long signals, in the real client.
##
##   cd bench
##   octave-cli --norc --quiet --eval "octave_long_signals('../toolbox')"
##
## Every measurement runs in a fresh octave-cli (so that the peak resident size belongs to one
## call), under a virtual-memory cap of 10 GiB so that a call that would need more fails
## instead of pushing the machine into its limits.
##   mem   one call in a fresh process: peak resident memory above the process's baseline
##         (VmHWM after the call minus VmRSS just before it, from /proc/self/status, with the
##         high-water mark reset just before the call), and the time of that first call.
##   time  REPEATS pairs in one process, after one warm-up of each: the call, then Octave's
##         fft of a complex matrix of the call's size (NFFT-by-C or N-by-P). Printed: min and
##         median of the call's time and of the ratio of the pair, in wall time ("time") and
##         in processor time ("cpu", steadier on a machine shared with other work).
## Cases (CASES picks some by name):
##   mv4096   modvane(x, 1, 4096, 0, 255, 'hann')     mem, time
##   hv4096   halvor(x, 'csk', 1, 0.3), N = 4096      mem, time
##   mv1024   modvane(x, 1, 1024, 1, 255, 'hamm')     mem, time
##   hv2048   halvor(x, 'ckd', 1, 0.1, 0.05)           mem, time
##   mv16384  modvane(x, 1, 16384, 1, 255, 'hann')    mem (REPEATS fresh processes)
##   hv8192   halvor(x, 'ckd', 1, 0.1, 0.05)           mem (REPEATS fresh processes)
## x is a real linear chirp from 0.05 to 0.45 cycles per sample. Setting TFKIT_WHOLE_MATRIX=1
## in the environment measures the whole-matrix transforms instead of the column blocks.
function octave_long_signals (toolbox, repeats, cases)
  if (nargin < 2)
    repeats = 5;
  endif
  all_cases = {"mv4096", "hv4096", "mv1024", "hv2048", "mv16384", "hv8192"};
  if (nargin < 3)
    cases = all_cases;
  endif
  toolbox = make_absolute_filename (toolbox);
  here = fileparts (mfilename ("fullpath"));
  printf ("toolbox %s, TFKIT_WHOLE_MATRIX='%s', %d repeats\n", toolbox, getenv ("TFKIT_WHOLE_MATRIX"), repeats);
  for i = 1:numel (cases)
    name = cases{i};
    big = any (strcmp (name, {"mv16384", "hv8192"}));
    mem_runs = ifelse (big, repeats, 1);
    peaks = []; firsts = [];
    for r = 1:mem_runs
      out = child (here, toolbox, name, "mem", 1);
      v = sscanf (out, "MEM %f %f %f");
      if (numel (v) == 3)
        peaks(end+1) = v(2); firsts(end+1) = v(3);
      else
        printf ("%-8s mem: did not complete: %s\n", name, strtrim (out));
      endif
    endfor
    if (! isempty (peaks))
      printf ("%-8s mem: peak above baseline %s MB (min %.0f, median %.0f); first-call time min %.3f s, median %.3f s (%d runs)\n",
              name, sprintf ("%.0f ", peaks), min (peaks), median (peaks), min (firsts), median (firsts), numel (peaks));
    endif
    if (! big)
      out = child (here, toolbox, name, "time", repeats);
      for what = {"TIME", "CPU"}
        line = out(strfind (out, [what{1} " "]):end);
        v = sscanf (line, [what{1} " %f %f %f %f %f RATIOMIN %f"]);
        if (numel (v) == 6)
          printf ("%-8s %-4s: call min %.4f s, median %.4f s; fft floor min %.4f s, median %.4f s; ratio min %.2f, median %.2f\n",
                  name, lower (what{1}), v(1), v(2), v(3), v(4), v(6), v(5));
        else
          printf ("%-8s %-4s: did not complete: %s\n", name, lower (what{1}), strtrim (out));
        endif
      endfor
    endif
  endfor
endfunction

function y = ifelse (c, a, b)
  if (c)
    y = a;
  else
    y = b;
  endif
endfunction

## Runs one measurement in a fresh octave-cli and returns what it printed.
function out = child (here, toolbox, name, mode, repeats)
  code = sprintf ("addpath('%s'); addpath('%s'); octave_long_signals_case('%s', '%s', %d);",
                  here, toolbox, name, mode, repeats);
  cmd = sprintf ("ulimit -v 10485760; octave-cli --norc --quiet --no-window-system --eval \"%s\" 2>&1", code);
  [~, out] = system (cmd);
endfunction
