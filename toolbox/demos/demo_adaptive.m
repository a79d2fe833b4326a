## demo_adaptive (OUTDIR): the sample-by-sample IF estimates of nupe and yeskel on a linear
## chirp, real and analytic, against the chirp's true instantaneous frequency (1 kHz sampling).
function demo_adaptive (outdir)
  fs = 1000;
  N = 512;
  a = 0.05;
  b = 0.45;
  alpha = 0.8;
  mu = 0.25;
  kinds = {1, "real"; 0, "analytic"};
  fig = figure ("visible", "off", "position", [0 0 900 720]);
  for i = 1:rows (kinds)
    s = kinds{i, 1};
    x = fenwid ("lin", a, b, N, s);
    subplot (2, 1, i);
    h = tfplot (nupe (x, alpha), fs, "nupe", {x, alpha}, "truth", fenwid_law ("lin", a, b, N, s), ...
                "title", sprintf ("nupe(x, %g) and yeskel(x, %g), x = fenwid('lin', %g, %g, %d, %d): %s chirp", ...
                                  alpha, mu, a, b, N, s, kinds{i, 2}));
    set (h.plot, "color", "k");
    hold on;
    plot (tfaxes (fs, "yeskel", x, mu), yeskel (x, mu) * fs, "b.", "markersize", 4);
    hold off;
    legend ({sprintf("nupe, alpha = %g", alpha), "true IF", sprintf("yeskel, mu = %g", mu)}, "location", "northwest");
  endfor
  print (fig, fullfile (outdir, "adaptive_chirp.png"), "-dpngcairo");
  close (fig);
endfunction
