#!/usr/bin/env bash
# Writes the Octave package tfkit-<version>.tar.gz (into out/, or the folder given), laid out as
# Octave's pkg expects: DESCRIPTION, INDEX (the groups of Contents.m), COPYING, the help files
# and .m helpers under inst/, and under src/ the sources listed in sources.txt with the
# Makefile that builds them at install time. Prints the path of the archive.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$(realpath -m "${1:-out}")
version=$(tr -d '[:space:]' < VERSION)
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "VERSION: not MAJOR.MINOR.PATCH: $version" >&2; exit 1; }
name="tfkit-$version"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
pkg="$stage/$name"
mkdir -p "$pkg/inst" "$pkg/src/cmake" "$dest"

# inst/: every .m of the toolbox folder but build_toolbox (the package builds at install time),
# and Contents.m without its line.
for f in toolbox/*.m; do
  case "$(basename "$f")" in
    build_toolbox.m) ;;
    Contents.m) grep -v '^%[[:space:]]*build_toolbox[[:space:]]' "$f" > "$pkg/inst/Contents.m" ;;
    *) cp "$f" "$pkg/inst/" ;;
  esac
done

# src/: the source list, what it names, the headers beside them, the export map, the Makefile.
cp sources.txt "$pkg/src/"
cp cmake/module.map "$pkg/src/cmake/"
cp package/Makefile "$pkg/src/Makefile"
sources=$(sed -e 's/#.*//' sources.txt | awk '$1 == "library" || $1 == "module" { for (i = 3; i <= NF; i++) print $i }' | sort -u)
for f in $sources; do
  mkdir -p "$pkg/src/$(dirname "$f")"
  cp "$f" "$pkg/src/$f"
done
for d in $(printf '%s\n' $sources | xargs -n1 dirname | sort -u); do
  cp "$d"/*.h "$pkg/src/$d/" 2>/dev/null || true
done
# The library's records are those of its public header.
mkdir -p "$pkg/src/libtfkit/include/tfkit"
cp libtfkit/include/tfkit/tfkit.h "$pkg/src/libtfkit/include/tfkit/"

# INDEX: the task groups of Contents.m (a heading is the comment line just above a group).
{
  echo "tfkit >> Time-frequency analysis"
  awk '/^%   [A-Za-z_][A-Za-z0-9_]* +- / { if (heading != "") { print heading; heading = "" }
                                           print " " $2; next }
       /^% [^ ]/ { heading = substr($0, 3); next }
       { heading = "" }' "$pkg/inst/Contents.m"
} > "$pkg/INDEX"

date=$(git log -1 --format=%cs 2>/dev/null || date +%F)
cat > "$pkg/DESCRIPTION" <<DESC
Name: tfkit
Version: $version
Date: $date
Author: the tfkit developers
Maintainer: the tfkit developers
Title: Time-frequency analysis of non-stationary signals
Description: Test signals, instantaneous-frequency estimators, time-frequency distributions and the ambiguity function, as nine MEX modules over one shared C++ numeric library. Results are reproducible bit for bit.
Categories: Signal processing
Depends: octave (>= 7.0.0)
License: see COPYING
DESC
cp COPYING "$pkg/"

tar -czf "$dest/$name.tar.gz" -C "$stage" "$name"
echo "$dest/$name.tar.gz"
