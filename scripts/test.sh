#!/usr/bin/env bash
# Runs every test: the host suites under the address and undefined-behaviour sanitizers, then
# the full suite (host and Octave) on the regular build, then the Python package's suite
# (installed into .venv, compared with the Octave build). The last line sums every run.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
total_pass=0
total_fail=0
status=0

run_ctest() {  # build-folder label
  local log
  log=$(mktemp)
  (cd "$1" && ctest --output-on-failure -j"$jobs") 2>&1 | tee "$log"
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    echo "$2: no test summary" >&2
    status=1
  else
    local failed all
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    all=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    total_fail=$((total_fail + failed))
    total_pass=$((total_pass + all - failed))
    [ "$failed" -eq 0 ] || status=1
  fi
  rm -f "$log"
}

cmake -S . -B build-asan -DTOOLBOX_SANITIZE=ON -DTOOLBOX_OCTAVE=OFF -DTOOLBOX_BENCH=OFF > /dev/null || exit 1
cmake --build build-asan -j"$jobs" > build-asan/build.log 2>&1 || { tail -50 build-asan/build.log; exit 1; }
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan "sanitized host suite"

cmake -S . -B build > /dev/null || exit 1
cmake --build build -j"$jobs" > build/build.log 2>&1 || { tail -50 build/build.log; exit 1; }
run_ctest build "full suite"

# The Python package, installed the way the README says, against Debian's numpy and pybind11.
run_pytest() {
  local log line passed failed errors rc
  log=$(mktemp)
  { /usr/bin/python3 -m venv --system-site-packages .venv &&
    mkdir -p build-python &&
    .venv/bin/pip install --disable-pip-version-check --no-build-isolation --no-deps . > build-python/install.log 2>&1; } ||
    { tail -30 build-python/install.log; echo "python suite: the package did not install" >&2
      total_fail=$((total_fail + 1)); status=1; return; }
  TFKIT_OCTAVE_DIR="$PWD/toolbox" .venv/bin/python -m pytest tests/python -q -p no:cacheprovider 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  line=$(grep -E '^=*[ ]*[0-9]+ (passed|failed|error)' "$log" | tail -1)
  passed=$(grep -oE '[0-9]+ passed' <<<"$line" | grep -oE '[0-9]+' || true)
  failed=$(grep -oE '[0-9]+ failed' <<<"$line" | grep -oE '[0-9]+' || true)
  errors=$(grep -oE '[0-9]+ errors?' <<<"$line" | grep -oE '[0-9]+' || true)
  if [ -z "$line" ] || [ -z "$passed$failed$errors" ]; then
    echo "python suite: no test summary" >&2
    total_fail=$((total_fail + 1))
    status=1
  else
    total_pass=$((total_pass + ${passed:-0}))
    total_fail=$((total_fail + ${failed:-0} + ${errors:-0}))
    [ $((${failed:-0} + ${errors:-0})) -eq 0 ] || status=1
    # An exit that the summary does not account for (a crash after it) fails the suite too.
    if [ "$rc" -ne 0 ] && [ $((${failed:-0} + ${errors:-0})) -eq 0 ]; then
      total_fail=$((total_fail + 1))
      status=1
    fi
  fi
  rm -f "$log"
}
run_pytest

echo "all suites: $total_pass passed, $total_fail failed"
exit $status
