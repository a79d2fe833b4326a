## tfkit_config in the real client: errors raised with identifiers, warnings that answer to
## warning('off'/'error', id) and lastwarn, halvor without its kernel dump, and the NaN handling
## of tarsel and hovat with the warning the other modules give for non-finite samples.

## Runs code with the settings given (name, value pairs) and puts the defaults back afterwards.
%!function varargout = with_settings (settings, fn, varargin)
%!  unwind_protect
%!    for k = 1:2:numel (settings)
%!      tfkit_config (settings{k}, settings{k+1});
%!    endfor
%!    [varargout{1:nargout}] = fn (varargin{:});
%!  unwind_protect_cleanup
%!    tfkit_config ("errors", "print");
%!    tfkit_config ("kernel_dump", true);
%!  end_unwind_protect
%!endfunction

## The identifier, message and printed text of a call of module with args in raise mode.
%!function [id, msg, printed] = raised (module, args)
%!  id = ""; msg = ""; printed = "";
%!  try
%!    printed = evalc ("y = feval (module, args{:});");
%!  catch err
%!    id = err.identifier;
%!    msg = err.message;
%!  end_try_catch
%!endfunction

%!function x = chirp (n)
%!  x = cos (0.002 * (0:n-1)' .^ 2);
%!endfunction

%!test  # reading, writing and rejecting settings; the environment holds them
%! assert (tfkit_config ("errors"), "print");
%! assert (tfkit_config ("kernel_dump"), true);
%! unwind_protect
%!   tfkit_config ("errors", "raise");
%!   assert (getenv ("TFKIT_ERRORS"), "raise");
%!   assert (tfkit_config ("errors"), "raise");
%!   tfkit_config ("kernel_dump", false);
%!   assert (getenv ("TFKIT_KERNEL_DUMP"), "0");
%!   assert (tfkit_config ("kernel_dump"), false);
%! unwind_protect_cleanup
%!   tfkit_config ("errors", "print");
%!   tfkit_config ("kernel_dump", true);
%! end_unwind_protect
%! assert (tfkit_config ("errors"), "print");
%! fail ('tfkit_config ("errors", "loud")', "print");
%! fail ('tfkit_config ("kernel_dump", 2)', "true or false");
%! fail ('tfkit_config ("colour", 1)', "Unknown setting");

%!test  # threads: read back, rejected values, and the same bits for one thread and three
%! x = cos (0.0003 * (0:3300)' .^ 2);
%! old = getenv ("TFKIT_THREADS");
%! unwind_protect
%!   tfkit_config ("threads", 1);
%!   assert (tfkit_config ("threads"), 1);
%!   one = {tarsel(x, 127, 1), hovat(x, 127, 1), gindle4(x, 63, 1), delfo(x, 1, 201)};
%!   tfkit_config ("threads", 3);
%!   assert (getenv ("TFKIT_THREADS"), "3");
%!   three = {tarsel(x, 127, 1), hovat(x, 127, 1), gindle4(x, 63, 1), delfo(x, 1, 201)};
%!   for k = 1:numel (one)
%!     assert (bits_equal (one{k}, three{k}), sprintf ("call %d", k));
%!   endfor
%!   tfkit_config ("threads", 0);
%!   assert (tfkit_config ("threads"), 0);
%!   fail ('tfkit_config ("threads", -1)', "all processors");
%!   fail ('tfkit_config ("threads", 1.5)', "all processors");
%! unwind_protect_cleanup
%!   setenv ("TFKIT_THREADS", old);
%! end_unwind_protect
%! try
%!   tfkit_config ("colour");
%! catch err
%!   assert (err.identifier, "tfkit:config:unknownSetting");
%! end_try_catch

## Every module raises its errors with identifiers in raise mode (the client puts the module's
## name before the text); nothing is printed. By default the same call prints the text and
## raises nothing.
%!test
%! x = chirp (16);
%! cases = {
%!   "fenwid",  {"saw", 0.1, 0.2, 8, 1},          "tfkit:fenwid:lawUnknown",         "Unknown data type"
%!   "nupe",    {x, -1},                          "tfkit:nupe:alphaNegative",        "Forgetting factor 'alpha' must be a non-negative scalar"
%!   "yeskel",  {x},                              "tfkit:yeskel:notEnoughInputs",    "Not enough input arguments"
%!   "tarsel",  {x, 0, 1},                        "tfkit:tarsel:windowNotPositive",  "Window length must be greater than zero"
%!   "hovat",   {x, 4, 17},                       "tfkit:hovat:stepTooLarge",        "Time resolution must be no greater than signal length"
%!   "gindle4", {x, 4, 1, 0},                     "tfkit:gindle4:fftLengthNotPositive", "FFT length must be greater than zero"
%!   "delfo",   {x, 1},                           "tfkit:delfo:inputCount",          "Three input arguments must exist"
%!   "modvane", {x, 1, 16, 1, 5},                 "tfkit:modvane:windowTypeMissing", "Need to specify window type"
%!   "halvor",  {x, "abc", 1, 1},                 "tfkit:halvor:kernelTypeUnknown",  "Unknown kernel type"
%!   "halvor",  {x, "csk", "c", 0.1},             "tfkit:halvor:notScalar",          "Inputs must be a scalar."
%!   "halvor",  {x, "mfk", 1, [0 10], 0.1, 0.1},  "tfkit:halvor:termLengthsDiffer",  " length of all the parameters should be same"
%! };
%! for k = 1:rows (cases)
%!   [module, args, want_id, want_msg] = cases{k, :};
%!   [id, msg, printed] = with_settings ({"errors", "raise"}, @raised, module, args);
%!   assert (id, want_id);
%!   assert (msg, [module ": " want_msg]);
%!   assert (printed, "");
%!   [id, msg, printed] = raised (module, args);
%!   if (strcmp (module, "halvor") && any (strcmp (want_id, {"tfkit:halvor:notScalar", "tfkit:halvor:termLengthsDiffer"})))
%!     assert (strfind (msg, "undefined"));  # the default leaves the output unassigned
%!   else
%!     assert (id, "");
%!   endif
%!   assert (! isempty (strfind (printed, want_msg)) || ! isempty (strfind (msg, "undefined")));
%! endfor

## Warnings: lastwarn sees the identifier, warning('off', id) silences it without changing the
## result, warning('error', id) turns it into an error with that identifier.
%!test
%! x = chirp (20);
%! id = "tfkit:tarsel:windowTruncated";
%! [f0, printed] = deal ([]);
%! printed = evalc ("f0 = tarsel (x, 31, 4);");
%! assert (printed, "??? Warning ==> tarsel\nWindow length has been truncated to signal length.\n\n");
%! state = warning ();
%! unwind_protect
%!   tfkit_config ("errors", "raise");
%!   lastwarn ("");
%!   warning ("off", "backtrace");
%!   f1 = tarsel (x, 31, 4);
%!   [msg, got] = lastwarn ();
%!   assert (got, id);
%!   assert (msg, "tarsel: Window length has been truncated to signal length");
%!   assert (isequal (f1, f0));
%!   lastwarn ("");
%!   warning ("off", id);
%!   f2 = tarsel (x, 31, 4);
%!   [msg, got] = lastwarn ();
%!   assert (got, "");
%!   assert (isequal (f2, f0));
%!   warning ("error", id);
%!   err = [];
%!   try
%!     tarsel (x, 31, 4);
%!   catch err
%!   end_try_catch
%!   assert (err.identifier, id);
%! unwind_protect_cleanup
%!   warning (state);
%!   tfkit_config ("errors", "print");
%! end_unwind_protect

## kernel_dump false: an mfk call writes no check.txt and gives the same result.
%!test
%! here = pwd ();
%! dir = tempname ();
%! mkdir (dir);
%! unwind_protect
%!   cd (dir);
%!   args = {chirp(16), "mfk", 1, 10, 0.2, 0.2};
%!   y0 = halvor (args{:});
%!   assert (exist ("check.txt", "file") == 2);
%!   delete ("check.txt");
%!   y1 = with_settings ({"kernel_dump", false}, @halvor, args{:});
%!   assert (exist ("check.txt", "file"), 0);
%!   assert (isequal (y1, y0));
%! unwind_protect_cleanup
%!   cd (here);
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (dir, "s");
%! end_unwind_protect

## tarsel and hovat: exactly the estimates whose windows reach a NaN sample of a complex signal
## are NaN, the others keep the bits of the host build; a real signal's analytic step spreads one
## NaN over every window. One warning counts them.
%!test
%! n = 64;
%! x = exp (2i * pi * 0.2 * (0:n-1)');
%! x(41) = NaN;                              # sample 40, counted from 0
%! printed = evalc ("f = tarsel (x, 9, 4);");
%! t = (0:15)' * 4;
%! assert (isnan (f), abs (t - 40) <= 4);
%! assert (printed, "??? Warning ==> tarsel\n3 of 16 estimates have a NaN or Inf sample in their window and are NaN.\n\n");
%! out = host_call ("tarsel", 1, x, 9, 4);
%! assert (isequaln (f, out{1}));
%! assert (all (abs (f(! isnan (f) & t > 0 & t < 60) - 0.2) < 1/32));
%! evalc ("g = hovat (x, 8, 4);");
%! at = (1:16)' * 4;
%! half = min (4, min (at, n - at));
%! assert (isnan (g), half > 0 & at - half <= 40 & 40 < at + half);
%! out = host_call ("hovat", 1, x, 8, 4);
%! assert (isequaln (g, out{1}));
%! r = real (x);
%! r(41) = Inf;
%! evalc ("fr = tarsel (r, 9, 4);");
%! assert (all (isnan (fr)));

## The NaN warning in raise mode, and the other modules' warning about non-finite samples: one
## per call, with its identifier, the arithmetic unchanged.
%!test
%! x = chirp (32);
%! x([5 9]) = [NaN -Inf];
%! state = warning ();
%! unwind_protect
%!   warning ("off", "backtrace");
%!   tfkit_config ("errors", "raise");
%!   calls = {
%!     "tarsel",  {x, 9, 4},                  "tfkit:tarsel:nonFiniteEstimates"
%!     "hovat",   {x, 9, 4},                  "tfkit:hovat:nonFiniteEstimates"
%!     "nupe",    {x, 0.9},                   "tfkit:nupe:nonFiniteSignal"
%!     "yeskel",  {x, 0.1},                   "tfkit:yeskel:nonFiniteSignal"
%!     "gindle4", {x, 9, 4},                  "tfkit:gindle4:nonFiniteSignal"
%!     "delfo",   {x, 1, 7},                  "tfkit:delfo:nonFiniteSignal"
%!     "modvane", {x},                        "tfkit:modvane:nonFiniteSignal"
%!     "halvor",  {x, "csk", 1, 0.1},         "tfkit:halvor:nonFiniteSignal"
%!   };
%!   for k = 1:rows (calls)
%!     [module, args, id] = calls{k, :};
%!     lastwarn ("");
%!     feval (module, args{:});
%!     [msg, got] = lastwarn ();
%!     assert (got, id);
%!     warning ("off", id);
%!     lastwarn ("");
%!     feval (module, args{:});
%!     [msg, got] = lastwarn ();
%!     assert (got, "");
%!   endfor
%!   [msg] = evalc ("nupe (x, 0.9);");
%!   assert (msg, "");
%! unwind_protect_cleanup
%!   warning (state);
%!   tfkit_config ("errors", "print");
%! end_unwind_protect
%! printed = evalc ("y = delfo (x, 1, 7);");
%! assert (printed, "??? Warning ==> Amb\nSignal holds 2 NaN or Inf samples; the result may hold NaN.\n\n");
