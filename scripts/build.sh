#!/usr/bin/env bash
# Configures (once) and builds incrementally. Usage: build.sh [BUILD_DIR [CMAKE_ARGS...]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-${CORVALEN_BUILD_DIR:-$root/build}}
shift || true
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build_dir" --parallel "${CORVALEN_JOBS:-$(nproc)}"
