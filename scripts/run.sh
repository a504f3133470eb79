#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvalen with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh"
exec "${CORVALEN_BUILD_DIR:-$root/build}/app/corvalen" "$@"
