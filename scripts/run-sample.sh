#!/usr/bin/env bash
# Builds the sample host and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
scripts/setup-deps.sh "$PWD/$build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target pres-host
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" exec "$build_dir/apps/pres-host/pres-host" "$@"
