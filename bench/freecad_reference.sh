# Sourced by the reference scripts: exits when `freecadcmd` is not on PATH, otherwise names a
# temporary file for the Python script in $script, removed at exit.
set -eu
if ! command -v freecadcmd > /dev/null 2>&1; then
  echo "freecadcmd is not installed: no reference figures."
  exit 0
fi
script=$(mktemp --suffix=.py)
trap 'rm -f "$script"' EXIT
