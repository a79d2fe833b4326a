## [whole, blocked, narrow] = whole_and_blocks (F): F() computed with every client transform
## on the whole matrix (TFKIT_WHOLE_MATRIX=1), in the module's own column blocks, and in blocks
## of NARROW columns (TFKIT_BLOCK_COLUMNS), a width that leaves a narrower last block in most
## calls. The environment is restored afterwards.
function [whole, blocked, narrow] = whole_and_blocks (f, width)
  if (nargin < 2)
    width = 7;
  endif
  saved = {getenv("TFKIT_WHOLE_MATRIX"), getenv("TFKIT_BLOCK_COLUMNS")};
  unwind_protect
    unsetenv ("TFKIT_BLOCK_COLUMNS");
    setenv ("TFKIT_WHOLE_MATRIX", "1");
    whole = f ();
    unsetenv ("TFKIT_WHOLE_MATRIX");
    blocked = f ();
    setenv ("TFKIT_BLOCK_COLUMNS", sprintf ("%d", width));
    narrow = f ();
  unwind_protect_cleanup
    restore ("TFKIT_WHOLE_MATRIX", saved{1});
    restore ("TFKIT_BLOCK_COLUMNS", saved{2});
  end_unwind_protect
endfunction

function restore (name, value)
  if (isempty (value))
    unsetenv (name);
  else
    setenv (name, value);
  endif
endfunction
