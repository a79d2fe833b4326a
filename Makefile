# Quick start on a fresh Debian machine (as root, or with sudo):
#   make demo   installs what is missing, builds, and writes the demo figures to out/demo/
#   make test   installs what is missing, builds, and runs every test suite
# Other targets:
#   make          the modules alone (needs g++, make, cmake and Octave's development files)
#   make package  the Octave package out/tfkit-<version>.tar.gz (for pkg install)
#   make docs     the documentation site out/docs/html (Sphinx; installs the package into .venv)
SHELL := /bin/bash
BUILD ?= build-modules
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build demo test package docs clean
# One apt-get at a time.
.NOTPARALLEL:

all: build

# scripts/deps SET installs the Debian packages of one set: build, demo, test, package, python
# or docs.
deps: deps-build
deps-%:
	bash scripts/deps $*

build: deps-build
	cmake -S . -B $(BUILD) -DTOOLBOX_HOST=OFF -DTOOLBOX_LIBRARY=OFF -DTOOLBOX_TESTS=OFF \
	  -DTOOLBOX_BENCH=OFF > /dev/null
	cmake --build $(BUILD) -j$(JOBS)

# octave-cli ends every run with a harmless "ignoring const execution_exception" line: not shown.
demo: deps-demo build
	set -o pipefail; octave-cli --no-gui --norc --quiet --no-window-system scripts/run_demo.m 2>&1 \
	  | grep -v "ignoring const execution_exception"

test: deps-test
	bash scripts/test.sh

package:
	bash scripts/package.sh out

docs: deps-docs
	bash scripts/docs.sh

clean:
	rm -rf build build-modules build-asan build-python build-pyasan build-pytsan .venv out toolbox/*.mex
	rm -rf docs/reference/octave docs/reference/generated docs/reference/cpp.rst docs/gallery \
	  docs/sg_execution_times.rst
