function h = tfplot(out, fs, name, args, varargin)
%TFPLOT  Draw the output of a tfkit call against its axes in physical units.
%
%   h = tfplot(out, fs, name, args)
%   h = tfplot(out, fs, name, args, option, value, ...)
%
%   out is what the call name(args{:}) returned; args is the cell of that call's arguments (the
%   signal may be given as its length); fs is the sampling frequency in Hz (1: samples and
%   cycles per sample). The axes come from TFAXES.
%
%   gindle4, modvane, halvor, delfo   an image (magnitude for a complex output), axis xy,
%                                     a colorbar
%   tarsel, hovat, nupe, yeskel       the estimates as points against time, 0 to fs/2
%   fenwid                            the real part (and the imaginary part of an analytic signal)
%
%   Options:
%     'truth'   true IF in cycles per sample, one row per signal sample (a column per component,
%               for example fenwid_law(...)); drawn over the plot in Hz against the time of
%               each sample. Not for delfo.
%     'title'   the title (default: the call, for example "gindle4(x, 127, 2)")
%     'signal'  the name the default title gives the signal (default 'x')
%     'parent'  the axes to draw in (default: the current axes)
%     'clim'    the colour limits of an image
%
%   h is a struct of handles: axes, plot (the image or the lines), colorbar (empty when there is
%   no colour), truth (the overlay lines, empty without one) and title.
%
%   Example:
%      fs = 8000; x = fenwid('lin', 0.05, 0.45, 1024, 1);
%      h = tfplot(gindle4(x, 127, 8), fs, 'gindle4', {x, 127, 8}, ...
%                 'truth', fenwid_law('lin', 0.05, 0.45, 1024, 1));
%
%   See also TFAXES, FENWID_LAW.

  if nargin < 4 || ~iscell(args)
    error('tfkit:tfplot:notEnoughInputs', ...
          'tfplot takes the output, fs, the module name and a cell of its arguments');
  end
  opt = struct('truth', [], 'title', '', 'signal', 'x', 'parent', [], 'clim', []);
  if mod(numel(varargin), 2) ~= 0
    error('tfkit:tfplot:badOption', 'Options come in name, value pairs');
  end
  for k = 1:2:numel(varargin)
    key = varargin{k};
    if ~ischar(key) || ~isfield(opt, key)
      error('tfkit:tfplot:badOption', 'Unknown option');
    end
    opt.(key) = varargin{k + 1};
  end
  if isempty(opt.parent)
    opt.parent = gca();
  end
  ax = opt.parent;
  [t, f] = tfaxes(fs, name, args{:});
  [tunit, funit] = units(fs);
  h = struct('axes', ax, 'plot', [], 'colorbar', [], 'truth', [], 'title', []);
  hold(ax, 'off');

  switch name
    case {'gindle4', 'modvane', 'halvor', 'delfo'}
      v = out;
      if ~isreal(v)
        v = abs(v);
      end
      if strcmp(name, 'delfo')
        % Rows are delays, columns Doppler: Doppler runs across.
        h.plot = imagesc(f, t, v, 'parent', ax);
        xlabel(ax, ['Doppler (' funit ')']);
        ylabel(ax, ['delay (' tunit ')']);
        set(ax, 'xlim', span(f), 'ylim', span(t));
      else
        h.plot = imagesc(t, f, v, 'parent', ax);
        xlabel(ax, ['time (' tunit ')']);
        ylabel(ax, ['frequency (' funit ')']);
        set(ax, 'xlim', span(t), 'ylim', span(f));
      end
      axis(ax, 'xy');
      if ~isempty(opt.clim)
        set(ax, 'clim', opt.clim);
      end
      h.colorbar = colorbar(ax);
    case {'tarsel', 'hovat', 'nupe', 'yeskel'}
      h.plot = plot(ax, t, out * fs, 'b.');
      xlabel(ax, ['time (' tunit ')']);
      ylabel(ax, ['frequency (' funit ')']);
      set(ax, 'ylim', [0 fs / 2]);
      if numel(t) > 1
        set(ax, 'xlim', t([1 end]));
      end
    case 'fenwid'
      if isreal(out)
        h.plot = plot(ax, t, out, 'b-');
      else
        h.plot = plot(ax, t, real(out), 'b-', t, imag(out), 'r-');
      end
      xlabel(ax, ['time (' tunit ')']);
      ylabel(ax, 'amplitude');
      if numel(t) > 1
        set(ax, 'xlim', t([1 end]));
      end
    otherwise
      error('tfkit:tfplot:unknownModule', 'Unknown module ''%s''', name);
  end

  if ~isempty(opt.truth)
    if strcmp(name, 'delfo') || strcmp(name, 'fenwid')
      error('tfkit:tfplot:noTruth', ...
            'A true IF is drawn over time-frequency plots and estimates only');
    end
    truth = opt.truth;
    if isvector(truth)
      truth = truth(:);
    end
    ts = (0:size(truth, 1) - 1)' / fs;
    hold(ax, 'on');
    h.truth = plot(ax, ts, truth * fs, 'r-', 'linewidth', 1.5);
    hold(ax, 'off');
  end
  if isempty(opt.title)
    opt.title = call_text(name, args, opt.signal);
  end
  h.title = title(ax, opt.title, 'interpreter', 'none');
end

function [tunit, funit] = units(fs)
  if fs == 1
    tunit = 'samples';
    funit = 'cycles/sample';
  else
    tunit = 's';
    funit = 'Hz';
  end
end

% The extent of an image axis: its first and last centres, half a step beyond each.
function s = span(v)
  d = 0.5;
  if numel(v) > 1
    d = (v(2) - v(1)) / 2;
  end
  s = [v(1) - d, v(end) + d];
end

% "name(x, 127, 2)": the signal by its name, short arguments by their values.
function s = call_text(name, args, signal)
  parts = cell(1, numel(args));
  for k = 1:numel(args)
    a = args{k};
    if ischar(a)
      parts{k} = ['''' a ''''];
    elseif k == 1 && ~strcmp(name, 'fenwid')
      parts{k} = signal;
    elseif isnumeric(a) && numel(a) <= 4
      parts{k} = mat2str(a, 4);
    else
      parts{k} = sprintf('[%dx%d]', size(a, 1), size(a, 2));
    end
  end
  s = sprintf('%s(%s)', name, strjoin(parts, ', '));
end
