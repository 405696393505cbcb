#!/usr/bin/env bash
# The run command's virtual screen: only this run's cookie opens the display,
# the cookie file is the owner's alone, and the VNC port printed is one that
# x11vnc holds on every loopback address, also when another program already
# listens on the usual port.
set -uo pipefail
scripts=${1:?usage: tst_virtual_screen.sh SCRIPTS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
work=$(mktemp -d)
squatter=
cleanup() {
  for p in "${vs_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$squatter" ] && kill "$squatter" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$scripts/virtual-screen.sh"

passed=0
failed=0
check() { if [ "$2" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi; }

# Somebody else listens on the first free VNC port, on 127.0.0.1 only.
first=5900
while vs_port_busy $first; do first=$((first + 1)); done
"$py" -c "
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', $first)); s.listen(1); time.sleep(120)" &
squatter=$!
for _ in $(seq 50); do vs_port_busy $first && break; sleep 0.1; done

vs_start "$work" >"$work/out" 2>&1
check "starts" $?
n=${DISPLAY#:}
check "cookie file is the owner's alone" $([ "$(stat -c %a "$XAUTHORITY")" = 600 ]; echo $?)
cookie=$(xauth -f "$XAUTHORITY" list "$DISPLAY" | awk '{print $3}')
check "a client without the cookie is refused" $([ "$("$py" "$here/x11_hello.py" "$n")" = 0 ]; echo $?)
check "a client with a wrong cookie is refused" \
  $([ "$("$py" "$here/x11_hello.py" "$n" 00112233445566778899aabbccddeeff)" = 0 ]; echo $?)
check "a client with the cookie is let in" $([ "$("$py" "$here/x11_hello.py" "$n" "$cookie")" = 1 ]; echo $?)
check "the squatted port is not the one served" $([ "${VS_PORT:-}" != "$first" ]; echo $?)
vnc=${vs_pids[${#vs_pids[@]}-1]}
check "x11vnc holds the port it serves on every loopback address" $(vs_holds_port "$vnc" "${VS_PORT:-0}"; echo $?)
check "x11vnc takes the cookie" $(tr '\0' ' ' </proc/"$vnc"/cmdline | grep -q -- "-auth $XAUTHORITY"; echo $?)
[ "$failed" = 0 ] || cat "$work/out" "$work"/*.log 2>/dev/null | tail -20

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
