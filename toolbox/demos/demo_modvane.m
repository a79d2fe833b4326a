## demo_modvane (OUTDIR): the Levin distribution of a linear chirp plus a tone (1 kHz sampling),
## plain and smoothed with each window type, with the components' true instantaneous frequencies
## drawn over it.
function demo_modvane (outdir)
  fs = 1000;
  N = 256;
  W = 31;
  n = (0:N-1)';
  fa = 0.05;
  fb = 0.45;
  ftone = 0.25;
  x = fenwid ("lin", fa, fb, N, 1) + 0.8 * cos (2 * pi * ftone * n);
  truth = [fenwid_law("lin", fa, fb, N, 1), ftone + 0 * n];

  panels = {{}, {W, "rect"}, {W, "hann"}, {W, "hamm"}, {W, "bart"}};
  fig = figure ("visible", "off", "position", [0 0 1400 800]);
  colormap (blue_white_red (256));
  for i = 1:numel (panels)
    args = [{x, 1, N, 1}, panels{i}];
    D = modvane (args{:});
    ## The plain distribution puts the whole tone into one row: scale by a high quantile so
    ## that the chirp shows as well.
    lim = quantile (abs (D(:)), 0.995);
    subplot (2, 3, i);
    h = tfplot (D, fs, "modvane", args, "truth", truth, "clim", [-lim lim]);
    set (h.truth, "color", "k", "linestyle", "--");
  endfor
  subplot (2, 3, 6);
  tfplot (x, fs, "fenwid", {"lin", fa, fb, N, 1}, ...
          "title", "x = fenwid('lin', 0.05, 0.45, 256, 1) + 0.8 cos(2 pi 0.25 n)");
  print (fig, fullfile (outdir, "modvane_levin.png"), "-dpngcairo");
  close (fig);
endfunction

## Negative values blue, zero white, positive red: the Levin distribution takes both signs.
function map = blue_white_red (m)
  h = floor (m / 2);
  up = linspace (0, 1, h)';
  map = [up, up, ones(h, 1); ones(m - h, 1), flipud(linspace (0, 1, m - h)'), flipud(linspace (0, 1, m - h)')];
endfunction
