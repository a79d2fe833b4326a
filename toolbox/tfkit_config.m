function v = tfkit_config(name, value)
%TFKIT_CONFIG  Read or change a setting that every tfkit module honours.
%
%   tfkit_config(name, value)   changes a setting
%   v = tfkit_config(name)      reads it
%   tfkit_config()              lists every setting with its value
%
%   'errors'       'print' (default): errors are printed in the command window and leave
%                  empty results; warnings are printed too.
%                  'raise': every error a module would print is raised as a real error, with
%                  the same text and an identifier tfkit:<module>:<what>, so that try/catch
%                  sees it (err.identifier, err.message); every warning is issued as a real
%                  warning with an identifier, so that lastwarn, warning('off', id) and
%                  warning('error', id) work. Paths that end with no output assigned raise too.
%   'kernel_dump'  true (default): halvor's 'mfk' kernel writes check.txt into the current
%                  folder on every call; once set to true, a dump that cannot be written
%                  (a read-only folder, a folder named check.txt) draws a warning.
%                  false: no file is written.
%   'threads'      0 (default): the modules that split their work use as many threads as
%                  there are processors (at most four); n: n threads (1: the calling thread
%                  alone). The results are the same bits for any number.
%
%   The settings live in the process environment (TFKIT_ERRORS = print | raise,
%   TFKIT_KERNEL_DUMP = 1 | 0, TFKIT_THREADS = n), where every module, a separate shared
%   library, reads them at
%   the start of each call. They last until changed or until the session ends, and a session
%   started with them set (for example by the shell) begins with them.
%
%   Example:
%      tfkit_config('errors', 'raise');
%      try
%        f = tarsel([1 2 3], 0, 1);
%      catch err
%        disp(err.identifier)        % tfkit:tarsel:windowNotPositive
%      end
%      warning('off', 'tfkit:tarsel:windowTruncated');
%
%   See also TFAXES, TFPLOT, FENWID_LAW.

  names = {'errors', 'kernel_dump', 'threads'};
  if nargin == 0
    for k = 1:numel(names)
      s = tfkit_config(names{k});
      if islogical(s) || isnumeric(s)
        s = mat2str(s);
      end
      fprintf('%-12s %s\n', names{k}, s);
    end
    return
  end
  if ~ischar(name) || ~any(strcmp(name, names))
    error('tfkit:config:unknownSetting', ...
          'Unknown setting ''%s'': the settings are ''errors'', ''kernel_dump'' and ''threads''', ...
          char(name));
  end
  switch name
    case 'errors'
      if nargin < 2
        v = 'print';
        if strcmp(getenv('TFKIT_ERRORS'), 'raise')
          v = 'raise';
        end
        return
      end
      if ~ischar(value) || ~any(strcmp(value, {'print', 'raise'}))
        error('tfkit:config:badValue', 'The ''errors'' setting is ''print'' or ''raise''');
      end
      setenv('TFKIT_ERRORS', value);
    case 'kernel_dump'
      if nargin < 2
        v = ~strcmp(getenv('TFKIT_KERNEL_DUMP'), '0');
        return
      end
      if ~isscalar(value) || ~(islogical(value) || isnumeric(value)) || ~any(value == [0 1])
        error('tfkit:config:badValue', 'The ''kernel_dump'' setting is true or false');
      end
      setenv('TFKIT_KERNEL_DUMP', sprintf('%d', logical(value)));
    case 'threads'
      if nargin < 2
        v = str2double(getenv('TFKIT_THREADS'));
        if ~(v >= 1 && v == fix(v))
          v = 0;
        end
        return
      end
      if ~isscalar(value) || ~isnumeric(value) || ~(value >= 0) || value ~= fix(value)
        error('tfkit:config:badValue', 'The ''threads'' setting is 0 (all processors) or a count');
      end
      setenv('TFKIT_THREADS', sprintf('%d', value));
  end
  if nargout > 0
    v = tfkit_config(name);
  end
end

