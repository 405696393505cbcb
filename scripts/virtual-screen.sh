# Sourced by run.sh (and its test): a virtual screen for a machine without a
# display. Xvfb takes only clients that hold this run's X cookie, kept in a
# file only its owner can read; Openbox draws frames and titles; x11vnc serves
# the screen over VNC on this machine's loopback addresses only, on a port it
# is seen to hold on each of them.
#
#   vs_start WORK   starts everything, files in the private folder WORK; sets
#                   DISPLAY, XAUTHORITY, VS_PORT, VS_PASSWORD and appends the
#                   started processes to the array vs_pids. Returns 1, having
#                   said why, when the screen or the VNC server cannot start.

vs_pids=()

# The port as /proc/net/tcp* write it (4 upper-case hex digits).
vs_hex_port() { printf '%04X' "$1"; }

# Socket inodes listening on PORT at ADDRESS (hex, as /proc/net writes it) in
# TABLE (/proc/net/tcp or /proc/net/tcp6); every address when ADDRESS is "*".
vs_listeners() {
  local table=$1 address=$2 port
  port=$(vs_hex_port "$3")
  [ -r "$table" ] || return 0
  awk -v a="$address" -v p="$port" 'NR > 1 && $4 == "0A" {
      split($2, l, ":"); if (l[2] == p && (a == "*" || l[1] == a)) print $10 }' "$table"
}

vs_v4_loopback=0100007F
vs_v6_loopback=00000000000000000000000001000000
vs_has_ipv6() { [ -r /proc/net/if_inet6 ] && grep -q "^$vs_v6_loopback " /proc/net/if_inet6; }

# True when anything at all listens on PORT (any address, either family).
vs_port_busy() {
  [ -n "$(vs_listeners /proc/net/tcp '*' "$1")$(vs_listeners /proc/net/tcp6 '*' "$1")" ]
}

# True when process PID holds the listening socket of INODE.
vs_holds() {
  local pid=$1 inode=$2 fd
  for fd in /proc/"$pid"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
  done
  return 1
}

# True when PID listens on PORT at 127.0.0.1 and, where the machine has it, at ::1.
vs_holds_port() {
  local pid=$1 port=$2 inode ok4=1 ok6=0
  for inode in $(vs_listeners /proc/net/tcp "$vs_v4_loopback" "$port"); do vs_holds "$pid" "$inode" && ok4=0; done
  if vs_has_ipv6; then
    ok6=1
    for inode in $(vs_listeners /proc/net/tcp6 "$vs_v6_loopback" "$port"); do vs_holds "$pid" "$inode" && ok6=0; done
  fi
  [ $ok4 = 0 ] && [ $ok6 = 0 ]
}

vs_start() {
  local work=$1 n=99 cookie port pid
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  export XAUTHORITY="$work/Xauthority"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM

  # The cookie: 16 random bytes, written only into the owner's file.
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  (umask 077 && : >"$XAUTHORITY")
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"

  Xvfb "$DISPLAY" -auth "$XAUTHORITY" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  vs_pids+=($!)
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if [ ! -e "/tmp/.X11-unix/X$n" ]; then
    echo "No se pudo iniciar la pantalla virtual (Xvfb): $(tail -n 3 "$work/xvfb.log")" >&2
    return 1
  fi

  openbox >"$work/openbox.log" 2>&1 &
  vs_pids+=($!)

  # VNC passwords hold at most 8 characters.
  VS_PASSWORD=$(tr -dc 'A-HJ-NP-Za-km-z2-9' </dev/urandom | head -c 8 || true)
  x11vnc -storepasswd "$VS_PASSWORD" "$work/passwd" >/dev/null 2>&1

  # Another program (maybe another user's) may already listen on a port, on
  # one loopback address or both: a viewer would then reach it instead of
  # this screen. Take the first port nobody holds, and only once x11vnc is
  # seen holding it on every loopback address.
  for port in $(seq 5900 5909); do
    vs_port_busy "$port" && continue
    x11vnc -display "$DISPLAY" -auth "$XAUTHORITY" -localhost -rfbport "$port" -rfbauth "$work/passwd" \
      -forever -shared -quiet -o "$work/x11vnc.log" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      vs_holds_port "$pid" "$port" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if vs_holds_port "$pid" "$port"; then
      vs_pids+=("$pid")
      VS_PORT=$port
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "No se pudo servir la pantalla por VNC: los puertos 5900 a 5909 de esta máquina están ocupados por otros programas." >&2
  return 1
}
