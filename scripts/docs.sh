#!/usr/bin/env bash
# Builds the documentation site into out/docs/html (make docs). Sphinx's autodoc imports the
# Python package, so it is first installed into .venv as the README says (pip over the CMake
# build in build-python/cmake, incremental after the first time); the site is then built with
# warnings as errors and broken cross-references failing (nitpicky), every gallery script run.
#   scripts/docs.sh              install the package into .venv, then build the site
#   scripts/docs.sh --installed  build with the package already in .venv (scripts/test.sh)
# OUT=folder changes where the site goes, VENV=folder the virtual environment.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${OUT:-out/docs/html}
venv=${VENV:-.venv}
if [ "${1:-}" != "--installed" ]; then
  mkdir -p build-python out/docs
  /usr/bin/python3 -m venv --system-site-packages "$venv"
  echo "Installing the Python package into $venv (log: out/docs/install.log)"
  TFKIT_BUILD_JOBS=${TFKIT_BUILD_JOBS:-2} "$venv"/bin/pip install --disable-pip-version-check \
    --no-build-isolation --no-deps . > out/docs/install.log 2>&1 ||
    { tail -30 out/docs/install.log; echo "docs: the Python package did not install" >&2; exit 1; }
fi
MPLBACKEND=Agg "$venv"/bin/python -m sphinx -W --keep-going -n -q -b html -d out/docs/doctrees \
  docs "$out"
echo "docs: $out/index.html"
