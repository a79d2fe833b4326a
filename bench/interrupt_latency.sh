#!/usr/bin/env bash
# Time from SIGINT to the end of a long call of each module, in octave-cli and in Python:
#   bash bench/interrupt_latency.sh [octave-module-folder] [python]
# (defaults: toolbox/ and .venv/bin/python). Each call gets SIGINT 1 s after it starts; the time
# printed is from the signal to the process's end (a call that does not notice the signal runs on
# to its end first). Figures only: nothing is asserted.
set -u
cd "$(dirname "$0")/.."
modules=$(realpath "${1:-toolbox}")
python=${2:-.venv/bin/python}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A calls=(
  [tarsel]="tarsel(x, 4095, 1)"
  [hovat]="hovat(x, 4095, 1, 8192)"
  [gindle4]="gindle4(x[:32768], 2047, 1)"
  [delfo]="delfo(x[:16384], 1, 2049)"
  [modvane]="modvane(x[:16384], 1, 16384, 1, 255, 'hann')"
  [halvor]="halvor(x[:8192], 'ckd', 1, 0.1, 0.05)"
)
# SIGINT 1 s after the file "go" appears; prints the seconds from the signal to the exit.
interrupt() {  # command...
  rm -f "$work/go"
  "$@" > "$work/out" 2>&1 &
  local pid=$!
  while [ ! -e "$work/go" ]; do sleep 0.01; kill -0 $pid 2> /dev/null || break; done
  sleep 1
  local t0
  t0=$(date +%s.%N)
  kill -INT $pid 2> /dev/null
  wait $pid
  echo "$(date +%s.%N) - $t0" | bc
}
printf '%-8s %12s %12s\n' module octave python
for m in tarsel hovat gindle4 delfo modvane halvor; do
  call=${calls[$m]}
  oct=$(echo "$call" | sed -E 's/x\[:([0-9]+)\]/x(1:\1)/')
  t_oct=$(interrupt octave-cli --no-gui --norc --quiet --eval \
    "addpath('$modules'); x = fenwid('lin', 0.05, 0.45, 2^18, 1); fclose(fopen('$work/go', 'w')); $oct;")
  # A shell starts background jobs with SIGINT ignored: Python's handler is put back first.
  t_py=$(interrupt "$python" -c "
import signal, tfkit
signal.signal(signal.SIGINT, signal.default_int_handler)
x = tfkit.fenwid('lin', 0.05, 0.45, 2**18, 1)
open('$work/go', 'w').close()
try:
    tfkit.$call
except KeyboardInterrupt:
    pass")
  printf '%-8s %11.3fs %11.3fs\n' "$m" "$t_oct" "$t_py"
done
