#!/usr/bin/env bash
# Runs one fuzz harness of the sanitizer build. Usage: fuzz.sh NAME SECONDS
# NAME is a harness without the _fuzz suffix (svg_artwork, dxf_artwork, load_project, sketch_records,
# stl_import, brep_import). New inputs go to a scratch folder; the seed corpus is only read. The random seed is
# fixed (CORVALEN_FUZZ_SEED, default 1) so that a run repeats the same search. One input running past
# CORVALEN_FUZZ_TIMEOUT seconds (default 60; text and artwork are slow under the sanitizers) is a finding.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
name=${1:?usage: fuzz.sh NAME SECONDS}
seconds=${2:-60}
asan_dir=${CORVALEN_ASAN_BUILD_DIR:-$root/build-asan}
harness="$asan_dir/tests/fuzz/${name}_fuzz"
[[ -x "$harness" ]] || { echo "fuzz.sh: no harness $harness (build the sanitizer configuration first)" >&2; exit 2; }
scratch=$(mktemp -d)
artifacts="$asan_dir/fuzz-artifacts/$name"
mkdir -p "$artifacts"
trap 'rm -rf "$scratch"' EXIT
# A small quarantine for freed memory: the default 256 MiB hands out fresh pages to nearly every
# allocation, and the page faults, not the code under test, then set the pace of a search.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:quarantine_size_mb=16
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0}
# Inputs that run long get less of the search (a few kernel-heavy ones took most of the time), and
# libFuzzer makes no leak check after every input that allocated more than it freed (a second run of
# the input and a scan of the heap, most of the time of the kernel-heavy harnesses). A leak still
# fails the run, reported by LeakSanitizer at exit, without the input that caused it.
"$harness" -seed="${CORVALEN_FUZZ_SEED:-1}" -max_total_time="$seconds" -entropic_scale_per_exec_time=1 -detect_leaks=0 -timeout="${CORVALEN_FUZZ_TIMEOUT:-60}" -rss_limit_mb=4096 -print_final_stats=1 -close_fd_mask=1 \
  -artifact_prefix="$artifacts/" "$scratch" "$root/tests/fuzz/corpus/$name"
