%ZARN_ERR  Raise an error with the given text (the modules' way to raise a real error).
%
%   zarn_err(msg)
%
%   The modules call it by name to hand a failure to MATLAB or Octave as a real error.
function zarn_err (msg)
  error('%s', msg);
end
