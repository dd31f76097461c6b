#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh            release build with debug information (build/)
#   scripts/test.sh --sanitize debug build with ASan and UBSan (build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DJSP_SANITIZE=ON)
fi

scripts/setup-deps.sh "$PWD/$build_dir"
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
ctest --test-dir "$build_dir" -j "$(nproc)" --output-on-failure
