#!/bin/sh
# Builds the Debian package of a build tree and checks it the way a user
# would meet it: the file list, lintian (no errors), the manual pages (mandoc
# lint and man -l), the run paths of the programs, and the unpacked
# pane-roster, pane-reader and pane-inspect on a virtual desktop with fixture
# chat windows. Nothing is installed on the system: the package is unpacked
# with dpkg-deb -x into an empty folder.
#
#   scripts/check-package.sh [BUILD_DIR]     (default build/default)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)

# Everything the package holds is built first: cpack only installs.
cmake --build "$build" >/dev/null
rm -f "$build"/pane_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb=$(ls "$build"/pane_*.deb)
echo "check-package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
dpkg-deb -x "$deb" "$work/unpacked"

failed=0
fail() {
  echo "check-package: $*" >&2
  failed=1
}

# What a user gets: the programs, the models, the private runtime, the
# manual pages and the copyright.
for file in usr/bin/pane-reader usr/bin/pane-roster usr/bin/pane-ocr \
  usr/bin/pane-inspect usr/lib/pane/libonnxruntime.so.1 \
  usr/share/pane/models/ch_PP-OCRv4_det.onnx \
  usr/share/pane/models/ch_PP-OCRv4_rec.onnx \
  usr/share/pane/models/ch_PP-OCRv4_det.blocked.ort \
  usr/share/pane/models/ch_PP-OCRv4_rec.blocked.ort \
  usr/share/pane/models/blocked-layout-width \
  usr/share/pane/models/ppocr_keys_v1.txt \
  usr/share/man/man1/pane-reader.1.gz usr/share/man/man1/pane-roster.1.gz \
  usr/share/doc/pane/copyright usr/share/doc/pane/changelog.gz; do
  [ -f "$work/unpacked/$file" ] || fail "missing from the package: /$file"
done
[ -z "$(dpkg-deb -f "$deb" Depends)" ] && fail "no Depends computed"

# Nothing is registered or set up on installation: the package carries no
# maintainer script (a library in /usr/lib/pane is loaded by path, so an
# ldconfig call would only rebuild the system's cache).
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  if [ -e "$work/control/$script" ]; then
    fail "the package has a $script script"
  fi
done

# The programs link only the system's libraries (ONNX Runtime is loaded by
# its path from lib/pane): a run path, if any, must be exactly
# $ORIGIN/../lib.
for program in "$work"/unpacked/usr/bin/*; do
  paths=$(readelf -d "$program" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  case "$paths" in
  "" | '$ORIGIN/../lib') ;;
  *) fail "$(basename "$program") has the run path $paths" ;;
  esac
done

# Nothing in the package may point back at the tree it was built from: the
# unpacked tools must find everything inside the package.
if grep -rlF "$root" "$work/unpacked" >"$work/naming"; then
  fail "files that name $root: $(cat "$work/naming")"
fi

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 |
  grep -v "running with root privileges" || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

echo "== manual pages"
for page in "$work"/unpacked/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  before=$failed
  zcat "$page" >"$work/$name.1"
  mandoc -T lint -W warning "$work/$name.1" || fail "mandoc lint: $name(1)"
  lexgrog "$page" >/dev/null || fail "lexgrog finds no NAME in $name(1)"
  rendered=$(MANWIDTH=80 man -l "$page" 2>"$work/man.err") ||
    fail "man -l cannot render $name(1)"
  [ -s "$work/man.err" ] && fail "man -l warns on $name(1): $(cat "$work/man.err")"
  echo "$rendered" | grep -q "^NAME" || fail "$name(1) renders without NAME"
  [ "$failed" = "$before" ] && echo "$name(1): mandoc lint, lexgrog and man -l clean"
done

echo "== the unpacked tools on a virtual desktop"
"$build/bin/pane_package_tests" --unpacked="$work/unpacked" || fail "the unpacked tools fail"

if [ "$failed" -ne 0 ]; then
  echo "check-package: FAILED" >&2
  exit 1
fi
echo "check-package: $(basename "$deb") passed"
