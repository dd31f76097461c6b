#!/usr/bin/env bash
# Installs everything the build needs. Safe to run again: it does nothing when
# everything is already in place.
#   scripts/setup-deps.sh BUILD_DIR [--fuzz | --format]
# --fuzz adds the fuzz build's compiler: clang with libFuzzer and the
# sanitizer run-time libraries, and the symbolizer for its reports.
# --format installs the source formatter alone.
# V8 comes from Debian's libnode. Where a preinstalled Node.js package keeps
# apt-get from installing libnode-dev, the two packages are fetched and unpacked
# under BUILD_DIR/third_party/libnode instead.
set -euo pipefail

BUILD_DIR="${1:?usage: setup-deps.sh BUILD_DIR}"
LIBNODE_DIR="$BUILD_DIR/third_party/libnode"

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config python3
  qt6-base-dev libgumbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # runtime libraries of libnode108
  libbrotli1 libc-ares2 libicu72 libnghttp2-14 libssl3 libuv1 zlib1g
)
if [ "${2:-}" = "--fuzz" ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev llvm-14)
elif [ "${2:-}" = "--format" ]; then
  PACKAGES=(clang-format-14)
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
apt_updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  apt_updated=1
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "${2:-}" != "--format" ] || exit 0

v8_header=include/node/v8-version.h
if [ -f "$LIBNODE_DIR/usr/$v8_header" ] && [ -f "$LIBNODE_DIR/usr/lib/x86_64-linux-gnu/libnode.so.108" ]; then
  exit 0
fi
echo "setup: fetching libnode108 and libnode-dev into $LIBNODE_DIR"
[ "$apt_updated" -eq 1 ] || as_root apt-get update -qq
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
chmod 777 "$tmp"
(cd "$tmp" && apt-get download -qq libnode108 libnode-dev)
rm -rf "$LIBNODE_DIR"
mkdir -p "$LIBNODE_DIR"
for deb in "$tmp"/*.deb; do
  dpkg-deb -x "$deb" "$LIBNODE_DIR"
done
test -f "$LIBNODE_DIR/usr/$v8_header"
