#!/usr/bin/env bash
# Builds the sample host and runs it. Without arguments it loads the sample
# add-ins (examples/addins), shows their ribbons, presses the agenda
# add-in's "Build agenda" and "Count shapes" buttons, saves (the reviewer
# add-in is asked first) and prints the presentation. Arguments go to the
# sample host instead (see: run-sample.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
scripts/setup-deps.sh "$PWD/$build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target pres-host
if [ "$#" -eq 0 ]; then
  set -- --list --press agenda:buildAgenda --press agenda:countShapes --save
fi
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" exec "$build_dir/apps/pres-host/pres-host" "$@"
