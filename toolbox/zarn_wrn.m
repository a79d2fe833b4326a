%ZARN_WRN  Issue a warning with the given text (the modules' way to raise a real warning).
%
%   zarn_wrn(msg)
%
%   The modules call it by name to hand a warning to MATLAB or Octave.
function zarn_wrn (msg)
  warning('%s', msg);
end
