## demo_peak (OUTDIR): the peak IF estimators tarsel and hovat on a quadratic-law signal in noise,
## and the fourth-order distribution gindle4 of a cubic-law signal, against the true IF (1 kHz
## sampling). tfaxes places each estimate at the centre of its data.
function demo_peak (outdir)
  fs = 1000;
  N = 1024;

  ## tarsel and hovat: a real quadratic-law signal in white noise, 5 dB signal-to-noise ratio.
  a = 0.1;
  b = 0.4;
  snr = 5;
  randn ("state", 1);
  x = fenwid ("quad", a, b, N, 1) + sqrt (0.5 / 10 ^ (snr / 10)) * randn (N, 1);
  truth = fenwid_law ("quad", a, b, N, 1);
  signal = sprintf ("x = fenwid('quad', %g, %g, %d, 1) + noise, SNR %d dB", a, b, N, snr);
  calls = {"tarsel", {x, 127, 4}, "tarsel(x, 127, 4)";
           "hovat", {x, 64, 4, 256}, "hovat(x, 64, 4, 256)"};
  fig = figure ("visible", "off", "position", [0 0 900 760]);
  for i = 1:rows (calls)
    [name, args, call] = calls{i, :};
    subplot (2, 1, i);
    h = tfplot (feval (name, args{:}), fs, name, args, "truth", truth, "title", [call ", " signal]);
    legend ([h.plot, h.truth], {sprintf("%s estimate", name), "true IF"}, "location", "south");
  endfor
  print (fig, fullfile (outdir, "peak_tarsel_hovat.png"), "-dpngcairo");
  close (fig);

  ## gindle4: an analytic cubic-law signal.
  N = 512;
  a = 0.05;
  b = 0.4;
  x = fenwid ("cubic", a, b, N, 0);
  fig = figure ("visible", "off", "position", [0 0 900 640]);
  colormap (flipud (gray ()));
  tfplot (gindle4 (x, 127, 2), fs, "gindle4", {x, 127, 2}, "truth", fenwid_law ("cubic", a, b, N, 0), ...
          "title", sprintf ("gindle4(x, 127, 2), x = fenwid('cubic', %g, %g, %d, 0); red: true IF", a, b, N));
  print (fig, fullfile (outdir, "peak_gindle4.png"), "-dpngcairo");
  close (fig);
endfunction
