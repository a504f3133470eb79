#!/usr/bin/env bash
# Runs a command on an X server of its own, so that the windows of test programs running side by side never
# take each other's focus, activation or screen pixels. Usage: own_display.sh COMMAND [ARGS...]
set -uo pipefail
ready=$(mktemp -u)
mkfifo "$ready"
server=""
trap '[[ -n "$server" ]] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }; rm -f "$ready"' EXIT
# A display number from the process id, so that a number freed moments ago is not taken again at once.
# Xvfb writes it to the pipe once it accepts clients, and closes the pipe unwritten when the number is in
# use. -noreset: a server that resets when its last client leaves turns the next connection away meanwhile.
display=$((1000 + $$ % 30000))
for _ in 1 2 3 4 5 6 7 8; do
  Xvfb ":$display" -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset \
    3>"$ready" 2>"${OWN_DISPLAY_LOG:-/dev/null}" &
  server=$!
  if read -r _ <"$ready"; then
    DISPLAY=":$display" "$@"
    exit
  fi
  wait "$server" 2>/dev/null
  server=""
  display=$((display + 1))
done
echo "own_display.sh: Xvfb did not start" >&2
exit 1
