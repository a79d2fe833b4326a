## Resident-memory growth per call of every module in the client (the least of three rounds of
## CALLS calls each), printed, nothing asserted. Run from any folder with the modules on the path:
##   octave-cli --eval "addpath('toolbox'); run('bench/octave_resident_growth.m')"
1;
function kb = resident_kb ()
  kb = str2double (regexp (fileread ("/proc/self/status"), 'VmRSS:\s*(\d+)', "tokens", "once"){1});
end
function b = growth_per_call (f, calls)
  evalc ("for i = 1:calls, f (); end");
  b = Inf;
  for round = 1:3
    r0 = resident_kb ();
    evalc ("for i = 1:calls, f (); end");
    b = min (b, (resident_kb () - r0) * 1024 / calls);
  end
end
x = cos (2*pi*(0.05*(0:255)' + 0.0008*(0:255)'.^2));
z = exp (2i*pi*(0.1*(0:255)' + 0.0005*(0:255)'.^2));
x2k = cos (2*pi*0.1*(0:2047)');
calls = {
  @() fenwid ("lin", 0.05, 0.45, 256, 0),                     300
  @() nupe (x, 0.9),                                          300
  @() yeskel (z, 0.2),                                        300
  @() tarsel (x, 31, 4),                                      300
  @() hovat (x, 32, 4, 64),                                   300
  @() gindle4 (x, 31, 4),                                     300
  @() delfo (x, 1, 31),                                       300
  @() modvane (x, 1, 256, 1, 31, "hann"),                     300
  @() halvor (x, "csk", 1, 0.3),                              300
  @() halvor (x, "ckd", 1, 0.1, 0.05),                        300
  @() halvor (x, "mfk", 1, [0 45], [0.1 0.2], [0.05 0.1]),    300
  @() halvor (x2k, "ckd", 1, 0.1, 0.05),                      5
};
folder = tempname (); mkdir (folder); here = pwd (); cd (folder);
printf ("%-58s %14s\n", "call", "bytes per call");
for c = 1:rows (calls)
  printf ("%-58s %14.0f\n", func2str (calls{c,1}), growth_per_call (calls{c,1}, calls{c,2}));
end
cd (here); confirm_recursive_rmdir (false, "local"); rmdir (folder, "s");
