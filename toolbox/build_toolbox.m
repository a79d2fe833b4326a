%BUILD_TOOLBOX  Build the tfkit modules with MATLAB's mex or Octave's mkoctfile (no CMake).
%
%   build_toolbox            builds every module into this folder
%   build_toolbox(outdir)    builds them into outdir (created when missing)
%
%   The modules and their sources are read from sources.txt in the folder above this one, the
%   list that the CMake build and the Octave package read too. Each module is reported as it is
%   built; the first one that fails to compile stops the build with an error naming it and
%   holding the compiler's output.
%
%   MATLAB compiles with mex -R2017b: the modules use the separate real/imaginary array API.
%   Every route compiles with -ffp-contract=off (results must not depend on fused multiply-add)
%   and -Wno-psabi (GCC's note on a changed parameter-passing ABI is harmless here).
%
%   See also Contents.
function build_toolbox(outdir)
  here = fileparts(mfilename('fullpath'));
  root = fileparts(here);
  if nargin < 1
    outdir = here;
  end
  if ~exist(outdir, 'dir') && ~mkdir(outdir)
    error('build_toolbox: cannot create the folder %s', outdir);
  end
  [library, modules] = read_sources(fullfile(root, 'sources.txt'));
  flags = '-std=c++17 -ffp-contract=off -fno-fast-math -Wno-psabi';
  map = fullfile(root, 'cmake', 'module.map');
  for m = 1:numel(modules)
    name = modules{m}.name;
    src = fullfile_each(root, [modules{m}.sources, library]);
    inc = strcat('-I', unique(cellfun(@fileparts, src, 'UniformOutput', false)));
    fprintf('build_toolbox: %-8s ... ', name);
    [ok, out] = compile_module(name, src, inc, flags, map, outdir);
    if ~ok
      fprintf('FAILED\n');
      error('build_toolbox:failed', 'build_toolbox: module %s failed to build:\n%s', name, out);
    end
    fprintf('built\n');
  end
  fprintf('build_toolbox: %d modules built into %s\n', numel(modules), outdir);
end

% One module, by the client's own compiler driver. ok is false and out holds the compiler's
% output when the module did not build.
function [ok, out] = compile_module(name, src, inc, flags, map, outdir)
  if exist('OCTAVE_VERSION', 'builtin') ~= 0
    old = getenv('CXXFLAGS');
    restore = onCleanup(@() setenv('CXXFLAGS', old));
    setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' ' flags]);
    [out, status] = mkoctfile('--mex', inc{:}, ['-Wl,--version-script=' map], ...
                              '-o', fullfile(outdir, [name '.' mexext]), src{:});
    ok = status == 0;
  else
    try
      out = evalc(['mex(''-R2017b'', ''CXXFLAGS=$CXXFLAGS ' flags ''', inc{:}, ' ...
                   '''-outdir'', outdir, ''-output'', name, src{:})']);
      ok = true;
    catch err
      out = err.message;
      ok = false;
    end
  end
end

% The library's sources (a cell of paths) and the modules (a cell of structs with fields name
% and sources) listed in FILE: lines "library NAME SOURCE..." and "module NAME SOURCE...",
% '#' starting a comment.
function [library, modules] = read_sources(file)
  if ~exist(file, 'file')
    error('build_toolbox: no source list %s', file);
  end
  lines = regexp(fileread(file), '\r?\n', 'split');
  library = {};
  modules = {};
  for n = 1:numel(lines)
    line = strtrim(regexprep(lines{n}, '#.*', ''));
    if isempty(line)
      continue;
    end
    words = regexp(line, '\s+', 'split');
    if numel(words) < 3 || ~any(strcmp(words{1}, {'library', 'module'}))
      error('build_toolbox: %s:%d: expected ''library NAME SOURCE...'' or ''module NAME SOURCE...''', ...
            file, n);
    end
    if strcmp(words{1}, 'library')
      library = [library, words(3:end)]; %#ok<AGROW>
    else
      modules{end + 1} = struct('name', words{2}, 'sources', {words(3:end)}); %#ok<AGROW>
    end
  end
end

function paths = fullfile_each(root, names)
  paths = cellfun(@(s) fullfile(root, s), names, 'UniformOutput', false);
end
