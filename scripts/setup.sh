#!/bin/sh
# Installs everything the project needs on a Debian 12 machine, as root:
# the build tools and libraries from Debian, then the pinned recognizer
# models and ONNX Runtime (scripts/fetch-ocr.sh). Quick when all is there.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)

# libopenblas0-pthread: the process tests also run the tools with OpenBLAS
# as LAPACK (where the alternatives are in auto mode, as on a fresh machine,
# apt makes it the system's BLAS and LAPACK).
packages="
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
  libc++-14-dev libc6-dev-arm64-cross
  libicu-dev libgtest-dev libgmock-dev nlohmann-json3-dev
  libxau-dev libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-composite0-dev
  libxcb-damage0-dev libxcb-res0-dev libxcb-shm0-dev libxcb-xfixes0-dev
  libopencv-core-dev libopencv-imgproc-dev
  libcairo2-dev libpango1.0-dev fonts-noto-cjk fonts-noto-color-emoji
  fonts-wqy-microhei fonts-wqy-zenhei fonts-arphic-uming
  xvfb openbox x11-utils xauth
  mutter kwin-wayland sway weston xwayland x11-xserver-utils dbus
  python3-yaml python3-onnx strace libopenblas0-pthread
  lintian mandoc
"
command -v npm >/dev/null || packages="$packages nodejs npm"

missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    missing="$missing $package"
done
if [ -n "$missing" ]; then
  echo "setup: installing$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# The end-to-end rows on Wayland compositors run them as this user when the
# tests run as root: mutter, kwin and sway will not run as root.
if [ "$(id -u)" = 0 ] && ! getent passwd pane-compositor >/dev/null; then
  useradd --system --user-group --no-create-home --home-dir /nonexistent \
    --shell /usr/sbin/nologin pane-compositor
fi

"$root/scripts/fetch-ocr.sh"
