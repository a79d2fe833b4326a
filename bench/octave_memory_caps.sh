#!/usr/bin/env bash
# Runs octave_memory_caps.m without a cap (the reference answers), then under each cap in MB
# given (default 600 900 1200 1600 2000). Usage: bench/octave_memory_caps.sh TOOLBOX_DIR [MB...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolbox=${1:?toolbox folder}; shift
caps=("$@"); [ ${#caps[@]} -eq 0 ] && caps=(600 900 1200 1600 2000)
export REFERENCE=$(mktemp)
run() { octave-cli --no-gui --norc --quiet --eval "addpath('$toolbox'); run('$here/octave_memory_caps.m')" 2>&1 \
        | grep -v "ignoring const execution_exception"; }
run
for mb in "${caps[@]}"; do
  echo "== cap $mb MB"
  (ulimit -v $((mb * 1024)); CAPPED=1 run)
done
rm -f "$REFERENCE"
