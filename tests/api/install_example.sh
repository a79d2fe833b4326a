#!/bin/sh
# Installs the library from a build folder into a temporary prefix, builds examples/cpp against
# that installation alone, runs it and checks what it prints.
#   install_example.sh BUILD_DIR SOURCE_DIR        (CMAKE: the cmake to use, default cmake)
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SOURCE_DIR" >&2
    exit 2
fi
build=$1
source=$2
cmake=${CMAKE:-cmake}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/tfkit_prefix.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/tfkit_example.XXXXXX")
trap 'rm -rf "$prefix" "$work"' EXIT

fail() {
    echo "install_example: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
[ -f "$prefix/include/tfkit/tfkit.h" ] || fail "no header under $prefix/include"

mkdir "$work/build"
"$cmake" -S "$source/examples/cpp" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1 || {
    cat "$work/configure.log" >&2
    fail "configuring the example failed"
}
# The package must come from the prefix, not from some other installation.
grep -q "^tfkit_DIR:PATH=$prefix/" "$work/build/CMakeCache.txt" || fail "tfkit was not found under $prefix"
"$cmake" --build "$work/build" >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    fail "building the example failed"
}

# The library's folder: lib, lib64 or a multiarch folder under lib, as the build was configured.
libdirs=$(find "$prefix"/lib* -name 'libtfkit.so*' -exec dirname {} \; | sort -u | tr '\n' ':')
[ -n "$libdirs" ] || fail "no shared library under $prefix"
status=0
LD_LIBRARY_PATH="$libdirs${LD_LIBRARY_PATH:-}" "$work/build/chirp_if" >"$work/out.txt" 2>"$work/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$work/out.txt" "$work/err.txt" >&2
    fail "chirp_if exited with status $status"
fi
cat "$work/out.txt"
[ ! -s "$work/err.txt" ] || {
    cat "$work/err.txt" >&2
    fail "chirp_if reported messages"
}

# tarsel's RMS error within half its frequency grid (fs / (4 * 128) = 15.6 Hz); the peak of the
# distribution within one row (fs / 512 = 15.6 Hz) of the true IF.
awk '
    /^tarsel: 256 estimates, RMS error / { rms = $6; seen_rms = 1 }
    /^halvor_ckd: 256 x 256, column 128 peaks at / { peak = $9; truth = $13; seen_peak = 1 }
    END {
        if (!seen_rms || !seen_peak) { print "install_example: output lines missing" > "/dev/stderr"; exit 1 }
        if (rms + 0 >= 15.6) { print "install_example: RMS error " rms " Hz too large" > "/dev/stderr"; exit 1 }
        d = peak - truth; if (d < 0) d = -d
        if (d > 15.7) { print "install_example: peak " peak " Hz, true IF " truth " Hz" > "/dev/stderr"; exit 1 }
    }' "$work/out.txt" || fail "unexpected output"
echo "install_example: OK"
