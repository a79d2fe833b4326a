## Ctrl-C during a long call, in the real client: the call ends within a fraction of a second
## with the error tfkit:<module>:interrupted (so that a script stops, unless it catches it), and
## the next call gives what an uninterrupted one gives. The signal comes from a shell started in
## the background, `delay` seconds into the call. It must come before the module returns: after
## that the client handles it itself, with an interrupt no try/catch holds, and the suite ends. So
## gindle4 and delfo, whose outputs (half a gigabyte each) take the client about as long to fill
## with zeros as the module takes to compute them, are signalled while the client fills, and are
## allowed what is left of the fill, which no module can cut short and which a machine short of
## free memory makes several times longer (2 GB took 4.5 s after a full build); whether each
## module looks for the signal often enough is proven without the client, in the library's own
## suite. Each call is allowed a second where it answers alone in well under half of one
## (bench/interrupt_latency.sh).

%!function check_interrupt (name, call, delay = 0.5, bound = 1)
%!  short = fenwid ("lin", 0.05, 0.45, 4096, 1);
%!  want = call (short);
%!  x = fenwid ("lin", 0.05, 0.45, 2^20, 1);
%!  [~, killer] = system (sprintf ("(sleep %g; kill -INT %d) > /dev/null 2>&1 & echo $!", delay, getpid ()));
%!  t0 = tic ();
%!  id = "";
%!  try
%!    call (x);
%!  catch err
%!    id = err.identifier;
%!  end_try_catch
%!  latency = toc (t0) - delay;
%!  ## A call that ended first must not meet the signal outside the module: it is called off.
%!  system (sprintf ("kill %d 2> /dev/null", str2double (killer)));
%!  assert (id, ["tfkit:" name ":interrupted"]);
%!  assert (latency < bound, "%s answered Ctrl-C after %.2f s", name, latency);
%!  assert (bits_equal (call (short), want));
%!endfunction

%!test check_interrupt ("tarsel", @(x) tarsel (x, 4095, 1));
%!test check_interrupt ("hovat", @(x) hovat (x, 4095, 1, 8192));
%!test check_interrupt ("gindle4", @(x) gindle4 (x(1:min (end, 16384)), 2047, 1), 0.2, 2);
%!test check_interrupt ("delfo", @(x) delfo (x(1:min (end, 16384)), 1, 2049), 0.1);
%!test check_interrupt ("modvane", @(x) modvane (x(1:min (end, 16384)), 1, 16384, 1, 255, "hann"), 1);
%!test check_interrupt ("halvor", @(x) halvor (x(1:min (end, 8192)), "ckd", 1, 0.1, 0.05));
