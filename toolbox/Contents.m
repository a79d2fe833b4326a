% tfkit: time-frequency analysis of non-stationary signals, for MATLAB and GNU Octave.
%
% Test signals
%   fenwid        - Chirps and other test signals whose instantaneous frequency follows a chosen law.
%   fenwid_law    - The intended instantaneous frequency of each sample of a fenwid signal.
%
% Instantaneous frequency estimation
%   nupe          - Instantaneous frequency at every sample, by a recursive-least-squares predictor.
%   yeskel        - Instantaneous frequency at every sample, by a least-mean-squares predictor.
%   tarsel        - Instantaneous frequency from the peaks of a pseudo Wigner-Ville distribution.
%   hovat         - Instantaneous frequency from the peaks of a spectrogram.
%
% Time-frequency distributions
%   gindle4       - Fourth-order Wigner-type time-frequency distribution.
%   modvane       - Modvane (complex) or Levin (real) time-frequency distribution, plain or smoothed.
%   halvor        - Compact-kernel time-frequency distribution of a real signal.
%
% Ambiguity
%   delfo         - Ambiguity function of a signal: lag rows by Doppler columns.
%
% Axes, plots and settings
%   tfaxes        - Time and frequency axes, in physical units, of the output of a tfkit call.
%   tfplot        - Draw the output of a tfkit call against its axes in physical units.
%   tfkit_config  - Read or change a setting that every tfkit module honours.
%
% Helpers
%   build_toolbox - Build the tfkit modules with MATLAB's mex or Octave's mkoctfile (no CMake).
%   zarn_err      - Raise an error with the given text (the modules' way to raise a real error).
%   zarn_wrn      - Issue a warning with the given text (the modules' way to raise a real warning).
%
% Frequencies are in cycles per sample (0.5 is half the sampling rate); time is in samples.
% help NAME gives each function's call forms, parameters and output.
