## demo_halvor (OUTDIR): the compact-kernel distribution of a two-component signal (a linear
## chirp and a component with a sinusoidal frequency law) with each of the three kernel types
## (1 kHz sampling), the true instantaneous frequencies drawn over them, and the mfk kernel as its
## dump shows it.
function demo_halvor (outdir)
  fs = 1000;
  N = 256;
  P = 2 ^ nextpow2 (N);
  x = fenwid ("lin", 0.05, 0.2, N, 1) + fenwid ("sin", 0.35, 0.01, N, 1, 3);
  truth = [fenwid_law("lin", 0.05, 0.2, N, 1), fenwid_law("sin", 0.35, 0.01, N, 1, 3)];

  ## At theta = 0 an mfk term has D on the Doppler axis and E on the lag axis.
  theta = [0 30 -30];
  D = [0.05 0.03 0.03];
  E = [0.1 0.08 0.08];
  runs = {
    {"csk", 1, 0.06},            "halvor(x, 'csk', 1, 0.06)";
    {"ckd", 1, 0.1, 0.05},       "halvor(x, 'ckd', 1, 0.1, 0.05)";
    {"mfk", 1, theta, D, E},     "halvor(x, 'mfk', 1, theta, D, E)"};

  ## mfk writes its kernel dump (check.txt) into the current folder: work in a folder of our own.
  here = pwd ();
  work = tempname ();
  mkdir (work);
  unwind_protect
    cd (work);
    tfd = cell (1, rows (runs));
    for i = 1:rows (runs)
      tfd{i} = halvor (x, runs{i, 1}{:});
    endfor
    quadrant = load ("check.txt");
  unwind_protect_cleanup
    cd (here);
    confirm_recursive_rmdir (false, "local");
    rmdir (work, "s");
  end_unwind_protect

  fig = figure ("visible", "off", "position", [0 0 1300 900]);
  colormap (flipud (gray (256)));
  for i = 1:rows (runs)
    subplot (2, 2, i);
    h = tfplot (max (tfd{i}, 0), fs, "halvor", [{x}, runs{i, 1}], "truth", truth, ...
                "title", [runs{i, 2} ", x: chirp + sin law; < 0 as 0"]);
    set (h.truth(2), "color", "b");
  endfor
  subplot (2, 2, 4);
  [H, W] = size (quadrant);
  imagesc ((0:W-1) / N, (0:H-1) / P, quadrant);
  axis xy;
  axis ([0 0.15 0 0.15]);
  colorbar ();
  title ("mfk kernel, theta = [0 30 -30], D = [.05 .03 .03], E = [.1 .08 .08]: check.txt");
  xlabel ("Doppler v = i/N (cycles/sample)");
  ylabel ("lag u = m/P (fraction of the table)");
  print (fig, fullfile (outdir, "halvor_kernels.png"), "-dpngcairo");
  close (fig);
endfunction
