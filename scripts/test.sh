#!/usr/bin/env bash
# Builds and runs the tests.
#   scripts/test.sh            release build with debug information (build/),
#                              every test
#   scripts/test.sh --sanitize debug build with AddressSanitizer, leak checks
#                              and UndefinedBehaviorSanitizer (build-asan/),
#                              every test
#   scripts/test.sh --tsan     ThreadSanitizer build (build-tsan/) of the
#                              suites whose code runs on several threads, and
#                              those suites
# A sanitizer's finding fails the run: AddressSanitizer's and
# UndefinedBehaviorSanitizer's stop the test that meets them;
# ThreadSanitizer's are judged at the end against tests/sanitizers/tsan.supp.
# With JSP_WARNINGS_AS_ERRORS=ON in the environment (CI) a compiler warning
# fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."

# The suites of the hand-over, events, window functions, ribbon, HTTP
# transfers and task panes: the host thread, the engine's threads and Qt's
# network thread all take part in them.
threaded_suites=(bridge_service_test events_test window_test ribbon_test http_test http_transfer_test task_panes_test)

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
ctest_args=()
case "${1:-}" in
  "") ;;
  --sanitize)
    build_dir=build-asan
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DJSP_SANITIZE=ON)
    # Leaks are checked, except those allocated inside fontconfig (lsan.supp).
    export ASAN_OPTIONS="detect_leaks=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1"
    ;;
  --tsan)
    build_dir=build-tsan
    cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DJSP_TSAN=ON -DJSP_BUILD_BENCHMARKS=OFF)
    targets=(--target "${threaded_suites[@]}")
    ctest_args=(-L "^($(IFS='|'; echo "${threaded_suites[*]}"))\$")
    # Every report goes to a file; tsan_reports.py judges them after the run.
    tsan_reports="$PWD/$build_dir/tsan-reports"
    rm -rf "$tsan_reports"
    mkdir -p "$tsan_reports"
    export TSAN_OPTIONS="log_path=$tsan_reports/report:exitcode=0:history_size=7"
    ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --tsan]" >&2
    exit 2
    ;;
esac

scripts/setup-deps.sh "$PWD/$build_dir"
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" \
  -DJSP_WARNINGS_AS_ERRORS="${JSP_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
status=0
ctest --test-dir "$build_dir" -j "$(nproc)" --output-on-failure "${ctest_args[@]}" || status=$?
if [ -n "${tsan_reports:-}" ]; then
  shopt -s nullglob
  python3 tests/sanitizers/tsan_reports.py tests/sanitizers/tsan.supp "$tsan_reports"/report.* || status=1
fi
exit "$status"
