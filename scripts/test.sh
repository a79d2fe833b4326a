#!/usr/bin/env bash
# Runs every test: the host and C++ API suites under the address (leaks included) and
# undefined-behaviour sanitizers, and the Python suite's own cases against the extension built
# in that sanitized build; the full suite (host, C++ API with the installed package's example,
# Octave) on the regular build; then the two install routes that need no CMake, each followed by
# the Octave suites against its own modules:
#   export   build_toolbox run in Octave from a `git archive HEAD` export (committed files only)
#   package  the Octave package, installed with pkg under a temporary prefix and loaded
# then the Python package's suite (installed into .venv from the regular build's library,
# compared with the Octave build), the documentation site (built with warnings as errors, which
# counts as one test, and its reference checked against the toolbox, the package and the header),
# and last the Python suite's own cases under the thread sanitizer. The last line sums
# everything; each route check counts as one test.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
total_pass=0
total_fail=0
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # passed failed
  total_pass=$((total_pass + $1))
  total_fail=$((total_fail + $2))
  [ "$2" -eq 0 ] || status=1
}

check() {  # label command...: one route check
  local label=$1
  shift
  if "$@"; then
    echo "PASS  $label"
    count 1 0
  else
    echo "FAIL  $label"
    count 0 1
  fi
}

run_ctest() {  # build-folder label
  local log
  log=$(mktemp)
  (cd "$1" && ctest --output-on-failure -j"$jobs") 2>&1 | tee "$log"
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    echo "$2: no test summary" >&2
    count 0 1
  else
    local failed all
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    all=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    count $((all - failed)) "$failed"
  fi
  rm -f "$log"
}

# octave-cli without its closing "ignoring const execution_exception" line; keeps the status.
octave_run() {
  local log rc
  log=$(mktemp)
  timeout 900 octave-cli --no-gui --norc --quiet --no-window-system "$@" > "$log" 2>&1
  rc=$?
  grep -v "ignoring const execution_exception" "$log"
  rm -f "$log"
  return $rc
}

# Every Octave suite of the folder against one route (the environment says which); each
# suite's "NAME: n passed, m failed" line is counted, its whole output shown when it failed.
run_octave_suites() {  # label suite-folder
  local suite name out line
  for suite in "$2"/test_*.m; do
    name=$(basename "$suite" .m)
    # Resident growth per call is the modules' own (the same sources on every route), proven on
    # the CMake build; at a minute a run it is not repeated for each route.
    [ "$name" = test_leaks ] && continue
    out=$(cd "$2" && octave_run --eval "run_suite('$name')")
    # A notice printed without its newline may stand before the summary on its line.
    line=$(grep -oE "$name: [0-9]+ passed, [0-9]+ failed$" <<<"$out" | tail -1)
    if [ -z "$line" ]; then
      echo "$out"
      echo "FAIL  $1: $name gave no summary"
      count 0 1
      continue
    fi
    local p f
    p=$(sed -E 's/.*: ([0-9]+) passed.*/\1/' <<<"$line")
    f=$(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$line")
    [ "$f" -eq 0 ] || echo "$out"
    echo "$1: $line"
    count "$p" "$f"
  done
}

module_count() {
  sed -e 's/#.*//' sources.txt | awk '$1 == "module"' | wc -l
}

# pytest's closing line of a log: its counts, and a failure for an exit it does not account for
# (a crash after it) or for no summary at all.
count_pytest() {  # log exit-status label
  local line passed failed errors
  line=$(grep -E '^=*[ ]*[0-9]+ (passed|failed|error)' "$1" | tail -1)
  passed=$(grep -oE '[0-9]+ passed' <<<"$line" | grep -oE '[0-9]+' || true)
  failed=$(grep -oE '[0-9]+ failed' <<<"$line" | grep -oE '[0-9]+' || true)
  errors=$(grep -oE '[0-9]+ errors?' <<<"$line" | grep -oE '[0-9]+' || true)
  if [ -z "$line" ] || [ -z "$passed$failed$errors" ]; then
    echo "$3: no test summary" >&2
    count 0 1
    return
  fi
  count "${passed:-0}" $((${failed:-0} + ${errors:-0}))
  if [ "$2" -ne 0 ] && [ $((${failed:-0} + ${errors:-0})) -eq 0 ]; then
    count 0 1
  fi
}

# The Python suite's own cases against an extension built with a sanitizer (asan or tsan).
run_sanitized_python() {  # kind [build-folder]
  local log rc
  log=$(mktemp)
  bash scripts/python_sanitized.sh "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  count_pytest "$log" "$rc" "python suite under $1"
  rm -f "$log"
}

# The sanitized runs use .venv's interpreter (pytest and numpy from Debian); the package is
# installed into it for real (from the regular build) further down.
python_venv() {
  /usr/bin/python3 -m venv --system-site-packages .venv && mkdir -p build-python
}

# ---- CMake: sanitized host and API suites, then the full suite ----
cmake -S . -B build-asan -DTOOLBOX_SANITIZE=ON -DTOOLBOX_OCTAVE=OFF -DTOOLBOX_BENCH=OFF > /dev/null || exit 1
cmake --build build-asan -j"$jobs" > build-asan/build.log 2>&1 || { tail -50 build-asan/build.log; exit 1; }
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan "sanitized host suite"

cmake -S . -B build -DTOOLBOX_HOST=ON -DTOOLBOX_TESTS=ON -DTOOLBOX_BENCH=ON > /dev/null || exit 1
cmake --build build -j"$jobs" > build/build.log 2>&1 || { tail -50 build/build.log; exit 1; }
run_ctest build "full suite"

# The routes' suites compare with the host build of the full suite.
export MEXHOST_CALL="$root/build/host/mexhost_call" MEXHOST_MODULE_DIR="$root/build/host_modules"

# ---- Route: build_toolbox from a clean export ----
echo "== build_toolbox from a git archive export of HEAD"
[ -z "$(git status --porcelain 2>/dev/null)" ] || echo "(uncommitted changes are not in the export)"

exported() {
  mkdir -p "$work/export" && git archive --format=tar HEAD | tar -x -C "$work/export"
}

build_from_export() {
  local out
  out=$(octave_run --eval "cd('$work/export/toolbox'); build_toolbox('$work/modules')")
  local rc=$?
  echo "$out"
  local built
  built=$(find "$work/modules" -maxdepth 1 -name '*.mex' 2>/dev/null | wc -l)
  [ $rc -eq 0 ] && [ "$built" -eq "$(module_count)" ]
}

# A module that does not compile: the build stops with its name and the compiler's words.
failure_names_module() {
  local name first out
  read -r _ name first _ < <(sed -e 's/#.*//' sources.txt | awk '$1 == "module"' | head -1)
  cp -r "$work/export" "$work/broken"
  sed -i '1i #error deliberately broken source' "$work/broken/$first"
  out=$(octave_run --eval "cd('$work/broken/toolbox'); build_toolbox('$work/broken-modules')")
  local rc=$?
  grep -q "module $name failed to build" <<<"$out" && grep -q "deliberately broken source" <<<"$out" \
    && [ $rc -ne 0 ] || { echo "$out" | tail -20; return 1; }
}

if check "git archive export" exported; then
  check "build_toolbox builds every module of sources.txt from the export" build_from_export
  check "build_toolbox names the module that fails, with the compiler output" failure_names_module
  TOOLBOX_DIR="$work/modules" TOOLBOX_HELP_DIR="$work/export/toolbox" \
    run_octave_suites "export route" "$work/export/tests/octave"
fi

# ---- Route: the Octave package ----
echo "== Octave package, installed under a temporary prefix"
package_written() {
  archive=$(bash scripts/package.sh "$work/package") && [ -f "$archive" ] \
    && [ "$(basename "$archive")" = "tfkit-$(tr -d '[:space:]' < VERSION).tar.gz" ]
}

package_installed() {
  mkdir -p "$work/pkg"
  octave_run --eval "pkg prefix '$work/pkg' '$work/pkg';
    pkg local_list '$work/pkg/list'; pkg global_list '$work/pkg/global_list';
    pkg install -local '$archive'; pkg load tfkit;
    assert (numel (dir ('$work/pkg/tfkit-$(tr -d '[:space:]' < VERSION)/*.mex')), $(module_count));
    assert (! isempty (strfind (evalc ('help tarsel'), 'f = tarsel(x, W, T)')));" \
    | tail -20
}

if check "make package writes tfkit-<version>.tar.gz" package_written; then
  if check "pkg install and pkg load in a fresh Octave, help after load" package_installed; then
    TFKIT_PKG_LIST="$work/pkg/list" run_octave_suites "package route" "$root/tests/octave"
  fi
fi

# ---- The Python package ----
echo "== Python package"
# Installed the way the README says, against Debian's numpy and pybind11; the extension is built
# in the regular build folder, whose library is compiled already.
run_pytest() {
  local log rc
  log=$(mktemp)
  { python_venv &&
    TFKIT_CMAKE_BUILD="$root/build" .venv/bin/pip install --disable-pip-version-check --no-build-isolation \
      --no-deps . > build-python/install.log 2>&1; } ||
    { tail -30 build-python/install.log; echo "python suite: the package did not install" >&2
      count 0 1; return; }
  TFKIT_OCTAVE_DIR="$PWD/toolbox" .venv/bin/python -m pytest tests/python -q -p no:cacheprovider 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  count_pytest "$log" "$rc" "python suite"
  rm -f "$log"
}
run_pytest

# ---- The documentation site ----
echo "== Documentation site (out/docs/html)"
# Sphinx imports the package just installed into .venv; any warning fails the build.
check "the documentation site builds with warnings as errors" bash scripts/docs.sh --installed

run_docs_checks() {
  local log rc
  log=$(mktemp)
  TFKIT_DOCS_HTML="$root/out/docs/html" .venv/bin/python -m pytest tests/docs -q -p no:cacheprovider 2>&1 \
    | tee "$log"
  rc=${PIPESTATUS[0]}
  count_pytest "$log" "$rc" "documentation checks"
  rm -f "$log"
}
run_docs_checks
# The site as a reader sees it: the front page, the first gallery example and a reference page
# in headless Chromium (rendered, every image loaded, no broken internal link); screenshots of
# the three go to out/docs/.
check "the documentation site renders in headless Chromium, images and internal links whole" \
  /usr/bin/python3 tests/docs/browser_check.py "$root/out/docs/html" --shots "$root/out/docs"

echo "== Python suite under the address and undefined-behaviour sanitizers"
run_sanitized_python asan "$root/build-asan"
echo "== Python suite under the thread sanitizer"
run_sanitized_python tsan

echo "all suites: $total_pass passed, $total_fail failed"
exit $status
