## run_suite (NAME): runs the %!test blocks of the suite file NAME against the modules of one
## install route and exits with status 0 only when every block passed. The route is the
## folders TOOLBOX_DIR (modules) and TOOLBOX_HELP_DIR (help files), or, when TFKIT_PKG_LIST
## names a package list, the package tfkit installed there (both folders become its own).
function run_suite (name)
  list = getenv ("TFKIT_PKG_LIST");
  if (isempty (list))
    addpath (getenv ("TOOLBOX_HELP_DIR"));
    addpath (getenv ("TOOLBOX_DIR"));
  else
    pkg ("local_list", list);
    pkg ("load", "tfkit");
    installed = fileparts (which ("fenwid"));
    setenv ("TOOLBOX_DIR", installed);
    setenv ("TOOLBOX_HELP_DIR", installed);
  endif
  addpath (fileparts (mfilename ("fullpath")));
  [n, nmax] = test (name, "quiet", stdout);
  printf ("%s: %d passed, %d failed\n", name, n, nmax - n);
  exit (double (nmax == 0 || n < nmax));
endfunction
