## Every module of one install route, quickly: the module called is the one in TOOLBOX_DIR (the
## route under test, not some other build on the path), and the example call of each module
## gives the same bits as the host build (halvor, whose transforms are the client's own fft,
## agrees to 1e-12 relative).

%!test
%! modules = {"fenwid", "nupe", "yeskel", "tarsel", "hovat", "gindle4", "delfo", "modvane", "halvor"};
%! route = canonicalize_file_name (getenv ("TOOLBOX_DIR"));
%! for i = 1:numel (modules)
%!   file = which (modules{i});
%!   [where, ~, ext] = fileparts (file);
%!   assert (strcmp (canonicalize_file_name (where), route) && strcmp (ext, ".mex"),
%!           sprintf ("%s is %s, not a module in %s", modules{i}, file, route));
%! endfor

%!test
%! chirp = fenwid ("lin", 0.05, 0.45, 256, 0);
%! real_chirp = fenwid ("lin", 0.05, 0.45, 256, 1);
%! calls = {{"fenwid", "sin", 0.25, 0.02, 128, 0, 3};
%!          {"nupe", chirp, 0.9};
%!          {"yeskel", chirp, 0.2};
%!          {"tarsel", real_chirp, 127, 4};
%!          {"hovat", real_chirp, 64, 4, 256};
%!          {"gindle4", fenwid("cubic", 0.05, 0.4, 128, 0), 31, 2};
%!          {"delfo", chirp, 1, 63};
%!          {"modvane", real_chirp, 1, 256, 1, 31, "hann"};
%!          {"halvor", real_chirp, "ckd", 1, 0.1, 0.05}};
%! for i = 1:rows (calls)
%!   name = calls{i}{1};
%!   args = calls{i}(2:end);
%!   printed = evalc ("y = feval (name, args{:});");
%!   [out, host_printed, err] = host_call (name, 1, args{:});
%!   assert (isempty (err) && strcmp (printed, host_printed), [name ": " err printed]);
%!   assert (! isempty (y) && all (isfinite (y(:))), name);
%!   if (strcmp (name, "halvor"))
%!     assert (max (abs (y(:) - out{1}(:))) <= 1e-12 * max (abs (out{1}(:))), name);
%!   else
%!     assert (bits_equal (y, out{1}), name);
%!   endif
%! endfor
