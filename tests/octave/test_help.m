## The toolbox's help as users find it: Contents.m lists every function with its own H1 line,
## and lookfor finds the functions by the words users search for.

%!function folder = help_dir ()
%!  folder = getenv ("TOOLBOX_HELP_DIR");
%!  if (isempty (folder))
%!    folder = fileparts (which ("fenwid"));   # an installed package: help beside the modules
%!  endif
%!endfunction

## Contents.m entries: "%   name - text", one per function, under task headings.
%!function [names, texts] = contents_entries (folder)
%!  t = regexp (fileread (fullfile (folder, "Contents.m")), '(?m)^%\s+(\w+)\s+- (.*?)\s*$', "tokens");
%!  names = cellfun (@(c) c{1}, t, "UniformOutput", false);
%!  texts = cellfun (@(c) c{2}, t, "UniformOutput", false);
%!endfunction

## Every function file is listed once, with the H1 line of its own help file.
%!test
%! folder = help_dir ();
%! [names, texts] = contents_entries (folder);
%! files = dir (fullfile (folder, "*.m"));
%! files = setdiff (regexprep ({files.name}, '\.m$', ""), {"Contents"});
%! assert (sort (names), sort (files));
%! for i = 1:numel (names)
%!   ## The H1 line is the first comment line, above or below the function line.
%!   first = regexp (fileread (fullfile (folder, [names{i} ".m"])), '(?m)^%[^\n]*', "match", "once");
%!   first = strtrim (first);
%!   assert (first, ["%" upper(names{i}) "  " texts{i}]);
%! endfor

## lookfor finds each function by the words users search for, with the help files beside the
## modules as a user installs them.
%!test
%! words = {"instantaneous frequency", {"nupe", "yeskel", "tarsel", "hovat", "fenwid"};
%!          "chirp",                   {"fenwid"};
%!          "Wigner",                  {"tarsel", "gindle4"};
%!          "spectrogram",             {"hovat"};
%!          "ambiguity",               {"delfo"};
%!          "time-frequency",          {"gindle4", "modvane", "halvor"}};
%! folder = tempname ();
%! mkdir (folder);
%! unwind_protect
%!   for name = unique ([words{:, 2}])
%!     copyfile (which (name{1}), folder);
%!     copyfile (fullfile (help_dir (), [name{1} ".m"]), folder);
%!   endfor
%!   addpath (folder);
%!   for i = 1:rows (words)
%!     missing = setdiff (words{i, 2}, lookfor (words{i, 1}));
%!     assert (isempty (missing), sprintf ("lookfor '%s' misses %s", words{i, 1}, strjoin (missing, ", ")));
%!   endfor
%! unwind_protect_cleanup
%!   rmpath (folder);
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (folder, "s");
%! end_unwind_protect

## help on the toolbox folder shows Contents.m.
%!test
%! text = evalc (["help " help_dir()]);
%! assert (! isempty (strfind (text, "Instantaneous frequency estimation")));
%! assert (! isempty (strfind (text, "tarsel        - Instantaneous frequency")));
