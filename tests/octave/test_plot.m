## tfplot in the real client, drawn off screen: the handles it returns, labelled axes in the
## units of fs, the image against tfaxes with axis xy and a colorbar, the estimates in Hz, the
## true-IF overlay, and the call as the title.

%!function fig = hidden_figure ()
%!  graphics_toolkit ("gnuplot");
%!  fig = figure ("visible", "off");
%!endfunction

%!test  # a distribution: image on tfaxes, xy, colorbar, labels, title, overlay in Hz
%! fig = hidden_figure ();
%! unwind_protect
%!   fs = 8000;
%!   x = fenwid ("lin", 0.05, 0.45, 256, 1);
%!   D = gindle4 (x, 63, 4);
%!   law = fenwid_law ("lin", 0.05, 0.45, 256, 1);
%!   h = tfplot (D, fs, "gindle4", {x, 63, 4}, "truth", law);
%!   [t, f] = tfaxes (fs, "gindle4", x, 63, 4);
%!   assert (ishghandle (h.axes) && ishghandle (h.plot) && ishghandle (h.colorbar) && ishghandle (h.title));
%!   assert (get (h.plot, "cdata"), D);
%!   assert (get (h.plot, "xdata")([1 end]), t([1 end]));
%!   assert (get (h.plot, "ydata")([1 end]), f([1 end])');
%!   assert (get (h.axes, "ydir"), "normal");
%!   assert (get (get (h.axes, "xlabel"), "string"), "time (s)");
%!   assert (get (get (h.axes, "ylabel"), "string"), "frequency (Hz)");
%!   assert (get (h.title, "string"), "gindle4(x, 63, 4)");
%!   assert (get (h.truth, "ydata")(:), law * fs, 1e-9);
%!   assert (get (h.truth, "xdata")(:), (0:255)' / fs);
%! unwind_protect_cleanup
%!   close (fig);
%! end_unwind_protect

%!test  # complex outputs as magnitudes; delfo with Doppler across and delay up; fs = 1 units
%! fig = hidden_figure ();
%! unwind_protect
%!   x = fenwid ("lin", 0.1, 0.3, 128, 0);
%!   A = delfo (x, 1, 31);
%!   h = tfplot (A, 1, "delfo", {x, 1, 31}, "title", "ambiguity");
%!   [tau, nu] = tfaxes (1, "delfo", x, 1, 31);
%!   assert (get (h.plot, "cdata"), abs (A));
%!   assert (get (h.plot, "xdata")([1 end]), nu([1 end]));
%!   assert (get (h.plot, "ydata")([1 end]), tau([1 end])');
%!   assert (get (get (h.axes, "xlabel"), "string"), "Doppler (cycles/sample)");
%!   assert (get (get (h.axes, "ylabel"), "string"), "delay (samples)");
%!   assert (get (h.title, "string"), "ambiguity");
%!   assert (isempty (h.truth));
%!   M = modvane (x, 2);
%!   h = tfplot (M, 1, "modvane", {x, 2});
%!   assert (get (h.plot, "cdata"), abs (M));
%! unwind_protect_cleanup
%!   close (fig);
%! end_unwind_protect

%!test  # estimates: points at tfaxes times, in Hz, no colorbar
%! fig = hidden_figure ();
%! unwind_protect
%!   fs = 1000;
%!   x = fenwid ("quad", 0.1, 0.4, 512, 1);
%!   f = hovat (x, 64, 8);
%!   h = tfplot (f, fs, "hovat", {x, 64, 8});
%!   assert (get (h.plot, "xdata")(:), tfaxes (fs, "hovat", x, 64, 8));
%!   assert (get (h.plot, "ydata")(:), f * fs);
%!   assert (isempty (h.colorbar));
%!   assert (get (h.axes, "ylim"), [0 fs / 2]);
%!   assert (get (h.title, "string"), "hovat(x, 64, 8)");
%!   fail ('tfplot (f, fs, "hovat", x)', "cell");
%!   fail ('tfplot (f, fs, "hovat", {x, 64, 8}, "colour", 1)', "Unknown option");
%! unwind_protect_cleanup
%!   close (fig);
%! end_unwind_protect
