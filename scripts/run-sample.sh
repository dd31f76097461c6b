#!/usr/bin/env bash
# Builds the sample host and runs it. Without arguments it loads the sample
# add-ins (examples/addins), shows their ribbons, presses the agenda
# add-in's "Build agenda" and "Count shapes" buttons, saves (the reviewer
# add-in is asked first) and prints the presentation. Arguments go to the
# sample host instead (see: run-sample.sh --help).
# The build's log is kept in build/run-sample-build.log and shown only when
# the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build
log="$build_dir/run-sample-build.log"
mkdir -p "$build_dir"
echo "building the sample host..." >&2
if ! {
  scripts/setup-deps.sh "$PWD/$build_dir" &&
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
    cmake --build "$build_dir" -j "$(nproc)" --target pres-host
} >"$log" 2>&1; then
  cat "$log" >&2
  echo "run-sample: the build failed; its log is $log" >&2
  exit 1
fi
if [ "$#" -eq 0 ]; then
  set -- --list --press agenda:buildAgenda --press agenda:countShapes --save
fi
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" exec "$build_dir/apps/pres-host/pres-host" "$@"
