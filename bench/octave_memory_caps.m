## Each call under the address-space cap the caller set (ulimit -v) must give the uncapped answer
## or an error with an empty output, never a different answer without one. Prints one line per
## call: "same", "error" (printed message, empty output) or "WRONG". Run by octave_memory_caps.sh.
x = fenwid ("lin", 0.05, 0.45, 64, 1);
big = fenwid ("lin", 0.05, 0.45, 2^22, 1);
calls = {
  "tarsel (x, 15, 16, 2^24)"
  "hovat (x, 15, 16, 2^24)"
  "gindle4 (x, 15, 16, 2^23)"
  "modvane (x, 16, 2^24, 1)"
  "nupe (big, 0.9)"
  "yeskel (big, 0.2)"
  "delfo (big(1:2^20), 1, 3)"
};
## A fingerprint of each answer, so the reference needs no memory of its own under the cap.
fp = @(v) [size(v), sum(double (v(:)) .* (1:numel (v))')];
ref_file = getenv ("REFERENCE");
if (isempty (getenv ("CAPPED")))
  ref = cell (size (calls));
  for i = 1:numel (calls)
    ref{i} = fp (eval (calls{i}));
  end
  save ("-binary", ref_file, "ref");
  exit (0);
end
load (ref_file);
for i = 1:numel (calls)
  try
    [printed, got] = evalc (["got = " calls{i} ";"]);
  catch err
    printf ("%-28s error raised by the client: %s\n", calls{i}, err.message);
    continue;
  end
  try
    same = isequaln (fp (got), ref{i});
  catch
    printf ("%-28s not checked: the fingerprint itself found no memory\n", calls{i});
    continue;
  end
  if (same)
    state = "same";
  elseif (isempty (got) && ! isempty (strfind (printed, "??? Error using")))
    state = "error";
  else
    state = "WRONG";
  end
  printf ("%-28s %s\n", calls{i}, state);
end
