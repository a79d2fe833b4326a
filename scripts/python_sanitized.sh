#!/usr/bin/env bash
# The Python suite's own cases (no Octave) against an extension built with a sanitizer:
#   scripts/python_sanitized.sh asan    address and undefined-behaviour sanitizers
#   scripts/python_sanitized.sh tsan    thread sanitizer
# The extension is built in build-pyasan or build-pytsan, or in the build folder given as a second
# argument (scripts/test.sh passes its sanitized build, whose library is already compiled). The
# interpreter is not built with a sanitizer: the runtime is preloaded. Prints pytest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=$1
root=$PWD
build=${2:-$root/build-py$kind}
pkg=$build/site/tfkit
case "$kind" in
  asan) flag=-DTOOLBOX_SANITIZE=ON
        runtime="$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libubsan.so)"
        export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ;;
  tsan) flag=-DTOOLBOX_TSAN=ON
        runtime=$(gcc -print-file-name=libtsan.so)
        export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 allocator_may_return_null=1" ;;
  *) echo "python_sanitized.sh: asan or tsan" >&2; exit 2 ;;
esac
# A new build folder holds the library and the extension alone; an existing one keeps its own.
alone=()
[ -f "$build/CMakeCache.txt" ] || alone=(-DTOOLBOX_OCTAVE=OFF -DTOOLBOX_HOST=OFF -DTOOLBOX_TESTS=OFF -DTOOLBOX_BENCH=OFF)
cmake -S . -B "$build" "$flag" "${alone[@]}" -DTOOLBOX_PYTHON=ON -DTOOLBOX_PYTHON_OUT="$pkg" \
  -DPython3_EXECUTABLE=/usr/bin/python3 > /dev/null
cmake --build "$build" --target _core -j"$(nproc)" > "$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }
cp python/tfkit/*.py python/tfkit/py.typed "$pkg/"
TFKIT_SANITIZED=$kind PYTHONPATH="$build/site" LD_PRELOAD="$runtime" \
  .venv/bin/python -m pytest tests/python/test_api.py tests/python/test_threads.py tests/python/test_robustness.py \
  tests/python/test_functions.py \
  -q -p no:cacheprovider
