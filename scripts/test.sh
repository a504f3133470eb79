#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${CORVALEN_BUILD_DIR:-$root/build}
asan_dir=${CORVALEN_ASAN_BUILD_DIR:-$root/build-asan}
jobs=${CORVALEN_JOBS:-$(nproc)}

"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "$build_dir" -DCORVALEN_PRECOMPILED_HEADERS=ON

# Numbers must not depend on the user's locale: run under a decimal-comma one when available.
if locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then export LC_ALL=de_DE.UTF-8; fi

echo "== tests"
# A random first display number keeps parallel runs on one machine off each other's servers. The suites
# that fail are run once more, so a display that drops a connection does not fail the run; those that pass
# only then are named at the end, to be mended.
run_suites() {
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1000x24 -noreset" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" "$@"
}
passed_on_retry=()
if ! run_suites; then
  mapfile -t failed < <(sed 's/^[0-9]*://' "$build_dir/Testing/Temporary/LastTestsFailed.log")
  echo "== running the ${#failed[@]} failed suites once more: ${failed[*]}"
  run_suites --rerun-failed
  passed_on_retry=("${failed[@]}")
fi

# The core, the UI library and the program again under AddressSanitizer and UndefinedBehaviorSanitizer, with
# the core tests, the command-line tests and the sanitizer build's named set of UI tests (tests/CMakeLists.txt).
echo "== sanitizer tests"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$asan_dir" -DCMAKE_BUILD_TYPE=Debug \
  -DCORVALEN_SANITIZE=ON -DCORVALEN_BUILD_BENCH=OFF -DCORVALEN_PRECOMPILED_HEADERS=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1000x24 -noreset" \
  ctest --test-dir "$asan_dir" --output-on-failure --parallel "$jobs"

# Every fuzz harness searches for a bounded time from its seed and regression corpus, with a fixed
# random seed (scripts/fuzz.sh NAME SECONDS searches longer).
echo "== fuzzing"
for source in "$root"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  echo "-- $name"
  CORVALEN_ASAN_BUILD_DIR=$asan_dir "$root/scripts/fuzz.sh" "$name" "${CORVALEN_FUZZ_SECONDS:-30}"
done

if [[ ${#passed_on_retry[@]} -gt 0 ]]; then
  echo "== passed only when run again (flaky; mend them): ${passed_on_retry[*]}"
fi
