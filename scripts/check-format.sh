#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted as .clang-format says,
# naming the lines that differ. To format a file: clang-format-14 -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh build --format
git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 32 clang-format-14 --dry-run --Werror
echo "check-format: every source matches .clang-format"
