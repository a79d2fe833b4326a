## demo_fenwid (OUTDIR): one signal of each frequency law, its real part and its intended
## instantaneous frequency (fenwid_law), one figure per law, at a sampling rate of 1 kHz.
function demo_fenwid (outdir)
  fs = 1000;
  N = 256;
  laws = {
    "lin",   {0.05, 0.45};
    "quad",  {0.05, 0.40};
    "cubic", {0.05, 0.45};
    "hyp",   {0.05, 0.40};
    "sin",   {0.25, 0.01, 5};
    "step",  {0.05, 0.45, 5}};
  for i = 1:rows (laws)
    [law, p] = laws{i, :};
    args = [{law}, p(1:2), {N, 1}, p(3:end)];
    call = call_text (args);
    fig = figure ("visible", "off", "position", [0 0 900 720]);
    subplot (2, 1, 1);
    tfplot (fenwid (args{:}), fs, "fenwid", args, "title", [call ": real signal"]);
    subplot (2, 1, 2);
    t = tfaxes (fs, "fenwid", args{:});
    plot (t, fenwid_law (args{:}) * fs, "r-", "linewidth", 2);
    axis ([t(1) t(end) 0 fs / 2]);
    title (["fenwid_law" call(7:end) ": intended instantaneous frequency"], "interpreter", "none");
    xlabel ("time (s)");
    ylabel ("frequency (Hz)");
    print (fig, fullfile (outdir, sprintf ("fenwid_%s.png", law)), "-dpngcairo");
    close (fig);
  endfor
endfunction

function s = call_text (args)
  s = sprintf ("fenwid('%s'%s)", args{1}, sprintf (", %g", args{2:end}));
endfunction
