## Resident memory of the client across many calls of every module, on successful and failing
## paths: a module that keeps anything per call (a block displaced by mxSetPr, heap memory)
## shows up here and nowhere else, since the client frees only what it handed out.

%!function kb = resident_kb ()
%!  kb = str2double (regexp (fileread ("/proc/self/status"), 'VmRSS:\s*(\d+)', "tokens", "once"){1});
%!endfunction

## Growth in bytes per call: the least of five rounds, as the client's own heap grows now and
## then by a few hundred kB (for several rounds running where a call's blocks are large, as
## halvor's client transforms are), while a leak shows in every round. The bound of 200 leaves
## room for the client's heap; the test of complex signals below is the finer one.
%!function b = growth_per_call (f, calls)
%!  evalc ("for i = 1:calls, f (); end");
%!  b = Inf;
%!  for round = 1:5
%!    r0 = resident_kb ();
%!    evalc ("for i = 1:calls, f (); end");
%!    b = min (b, (resident_kb () - r0) * 1024 / calls);
%!  endfor
%!endfunction

%!shared here, folder
%! here = pwd ();
%! folder = tempname ();
%! mkdir (folder);
%! cd (folder);  # halvor's mfk writes its kernel dump into the current folder

%!test
%! ## Octave 7.3 keeps 80 bytes a call wherever mxGetN has read an array of its own that is then
%! ## converted for mxGetPr/mxGetPi (a complex signal, a client transform's result); the modules
%! ## read column counts another way. First in the file and many calls a round, so that 80
%! ## bytes each outgrow the free memory the client's heap already holds.
%! z = exp (2i*pi*(0.1*(0:255)' + 0.0005*(0:255)'.^2));
%! calls = {@() yeskel (z, 0.2), 20000; @() modvane (z, 2, 256, 0), 2000};
%! for c = 1:rows (calls)
%!   b = growth_per_call (calls{c, 1}, calls{c, 2});
%!   assert (b <= 20, "%s: %.0f bytes per call", func2str (calls{c, 1}), b);
%! endfor

%!test
%! x = cos (2*pi*(0.05*(0:255)' + 0.0008*(0:255)'.^2));
%! z = exp (2i*pi*(0.1*(0:255)' + 0.0005*(0:255)'.^2));
%! calls = {
%!   @() fenwid ("lin", 0.05, 0.45, 256, 0)
%!   @() fenwid ("sin", 0.05, 0.45, 256, 1, 3)
%!   @() nupe (x, 0.9)
%!   @() yeskel (z, 0.2)
%!   @() tarsel (x, 31, 4)
%!   @() hovat (x, 32, 4, 64)
%!   @() gindle4 (x, 31, 4)
%!   @() delfo (x, 1, 31)
%!   @() modvane (x, 1, 256, 1, 31, "hann")
%!   @() modvane (z, 2, 256, 0)
%!   @() halvor (x, "csk", 1, 0.3)
%!   @() halvor (x, "ckd", 1, 0.1, 0.05)
%!   @() halvor (x, "mfk", 1, [0 45], [0.1 0.2], [0.05 0.1])
%!   ## failing paths
%!   @() fenwid ("nope", 0.05, 0.45, 256, 0)
%!   @() nupe (x)
%!   @() tarsel (x, -1, 4)
%!   @() delfo (x, 1)
%!   @() modvane (x, 1, 256, 1, 31, "nope")
%!   @() halvor (x, "xyz", 1, 2)
%!   @() halvor (x, "mfk", 1, [0 45], [0.1], [0.05 0.1])
%! };
%! for c = 1:numel (calls)
%!   b = growth_per_call (calls{c}, 300);
%!   assert (b <= 200, "%s: %.0f bytes per call", func2str (calls{c}), b);
%! endfor

%!test
%! ## halvor's output is 32 MiB here: a kept block would be that much a call.
%! x = cos (2*pi*0.1*(0:2047)');
%! b = growth_per_call (@() halvor (x, "ckd", 1, 0.1, 0.05), 5);
%! assert (b <= 2^20, "halvor at N = 2048: %.0f bytes per call", b);

%!test
%! cd (here);
%! confirm_recursive_rmdir (false, "local");
%! rmdir (folder, "s");
