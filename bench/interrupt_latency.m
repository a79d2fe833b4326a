% Time from Ctrl-C to the prompt for a long call of each module, in the real client:
%   octave-cli --norc --quiet --eval "addpath('../toolbox'); interrupt_latency"
% SIGINT reaches this process 1 s into each call (sent by a shell in the background); a module
% that notices it ends with the error tfkit:<module>:interrupted, one that does not runs on. The
% call is then made again on a short signal and compared with an uninterrupted one. Figures
% only: nothing is asserted.
function interrupt_latency()
  x = fenwid('lin', 0.05, 0.45, 2^18, 1);
  calls = {'tarsel',  @(s) tarsel(s, 4095, 1);
           'hovat',   @(s) hovat(s, 4095, 1, 8192);
           'gindle4', @(s) gindle4(s(1:min(end, 32768)), 2047, 1);
           'delfo',   @(s) delfo(s(1:min(end, 16384)), 1, 2049);
           'modvane', @(s) modvane(s(1:min(end, 16384)), 1, 16384, 1, 255, 'hann');
           'halvor',  @(s) halvor(s(1:min(end, 8192)), 'ckd', 1, 0.1, 0.05)};
  short = x(1:4096);
  printf('%-8s %-28s %10s %s\n', 'module', 'ended by', 'latency', 'same result after');
  for k = 1:rows(calls)
    want = calls{k, 2}(short);
    system(sprintf('(sleep 1; kill -INT %d) &', getpid()));
    t0 = tic;
    how = 'ran to its end';
    try
      calls{k, 2}(x);
    catch err
      how = err.identifier;
    end
    latency = toc(t0) - 1;
    pause(1.2);  % a signal that came after the call has been seen by now
    same = isequal(calls{k, 2}(short), want);
    printf('%-8s %-28s %9.3fs %d\n', calls{k, 1}, how, latency, same);
  end
end
