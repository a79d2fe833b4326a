## [whole, blocked, narrow, one_thread] = whole_and_blocks (F): F() computed with every client
## transform on the whole matrix (TFKIT_WHOLE_MATRIX=1), in the module's own column blocks, in
## blocks of NARROW columns (TFKIT_BLOCK_COLUMNS), a width that leaves a narrower last block in
## most calls, and in the module's own blocks with its loops on one thread (TFKIT_THREADS=1)
## where BLOCKED used as many as it would. The environment is restored afterwards.
function [whole, blocked, narrow, one_thread] = whole_and_blocks (f, width)
  if (nargin < 2)
    width = 7;
  endif
  names = {"TFKIT_WHOLE_MATRIX", "TFKIT_BLOCK_COLUMNS", "TFKIT_THREADS"};
  saved = cellfun (@getenv, names, "UniformOutput", false);
  unwind_protect
    cellfun (@unsetenv, names);
    setenv ("TFKIT_WHOLE_MATRIX", "1");
    whole = f ();
    unsetenv ("TFKIT_WHOLE_MATRIX");
    blocked = f ();
    setenv ("TFKIT_THREADS", "1");
    one_thread = f ();
    unsetenv ("TFKIT_THREADS");
    setenv ("TFKIT_BLOCK_COLUMNS", sprintf ("%d", width));
    narrow = f ();
  unwind_protect_cleanup
    for i = 1:numel (names)
      restore (names{i}, saved{i});
    endfor
  end_unwind_protect
endfunction

function restore (name, value)
  if (isempty (value))
    unsetenv (name);
  else
    setenv (name, value);
  endif
endfunction
