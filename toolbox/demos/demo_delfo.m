## demo_delfo (OUTDIR): the magnitude of the ambiguity function of a linear chirp against delay
## and Doppler (1 kHz sampling), with the ridge it must follow: Doppler = rate x delay.
function demo_delfo (outdir)
  fs = 1000;
  N = 256;
  W = 127;
  a = 0.1;
  b = 0.35;
  x = fenwid ("lin", a, b, N, 0);
  fig = figure ("visible", "off", "position", [0 0 900 720]);
  colormap (jet (256));
  tfplot (delfo (x, 1, W), fs, "delfo", {x, 1, W}, ...
          "title", sprintf ("|delfo(x, 1, %d)|, x = fenwid('lin', %g, %g, %d, 0); dashed: Doppler = rate x delay", ...
                            W, a, b, N));
  tau = tfaxes (fs, "delfo", x, 1, W);
  rate = (b - a) / N * fs ^ 2;           # Hz per second
  hold on;
  plot (rate * tau, tau, "w--", "linewidth", 1);
  hold off;
  print (fig, fullfile (outdir, "delfo_chirp.png"), "-dpngcairo");
  close (fig);
endfunction
