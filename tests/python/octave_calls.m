## octave_calls (IN, OUT): makes the calls listed in IN with the Octave build of the modules and
## writes what each printed and returned to OUT, for the Python suite to compare with.
## IN:  int32 count, then per call: name, int32 nargs, args.
## OUT: per call: printed text, then int32 1 and the output, or int32 0 and the error raised
## ("" when the call only left its output unassigned).
## A name or text is int32 length + bytes; an array int32 kind (0 real, 1 complex, 2 char),
## int32 rows, int32 columns, then the real parts, the imaginary parts or the characters.
function octave_calls (in, out)
  fi = fopen (in, "rb");
  fo = fopen (out, "wb");
  count = fread (fi, 1, "int32");
  for c = 1:count
    name = get_text (fi);
    args = cell (1, fread (fi, 1, "int32"));
    for i = 1:numel (args)
      args{i} = get_array (fi);
    endfor
    failure = "";
    printed = evalc ("try, result = feval (name, args{:}); catch e, failure = e.message; end");
    put_text (fo, printed);
    assigned = exist ("result", "var") == 1;
    fwrite (fo, assigned, "int32");
    if (assigned)
      put_array (fo, result);
      clear result;
    else
      if (strncmp (failure, "value on right hand side", 24))
        failure = "";  # the module left its output unassigned: not an error of its own
      endif
      put_text (fo, failure);
    endif
  endfor
  fclose (fi);
  fclose (fo);
endfunction

function s = get_text (f)
  s = char (fread (f, fread (f, 1, "int32"), "uint8")');
endfunction

function put_text (f, s)
  fwrite (f, numel (s), "int32");
  fwrite (f, double (s), "uint8");
endfunction

function a = get_array (f)
  kind = fread (f, 1, "int32");
  m = fread (f, 1, "int32");
  n = fread (f, 1, "int32");
  if (kind == 2)
    a = reshape (char (fread (f, m * n, "uint8")), m, n);
  else
    a = reshape (fread (f, m * n, "double"), m, n);
    if (kind == 1)
      a = complex (a, reshape (fread (f, m * n, "double"), m, n));
    endif
  endif
endfunction

function put_array (f, a)
  fwrite (f, [iscomplex(a), rows(a), columns(a)], "int32");
  fwrite (f, real (a)(:), "double");
  if (iscomplex (a))
    fwrite (f, imag (a)(:), "double");
  endif
endfunction
