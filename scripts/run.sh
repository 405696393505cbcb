#!/usr/bin/env bash
# Installs what is missing, builds the program, creates a demo database beside
# it when there is none, and starts the application.
set -Eeuo pipefail
trap 'rc=$?; echo "$(basename "$0"): falló (código $rc) en la línea $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# Only the program is built here (the tests are built by scripts/test.sh);
# the build is configured once, the first time, and skipped when no source
# is newer than the program.
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ ! -x build/bin/velmora ] ||
  [ -n "$(find src templates CMakeLists.txt -newer build/bin/velmora -print -quit)" ]; then
  cmake --build build -j"$(nproc)" --target velmora
fi

bin=build/bin
# With a server in the settings (velmora.conf beside the program, or the
# environment) the database is the server's: it is never made here.
engine=${VELMORA_DB_ENGINE:-}
if [ -z "$engine" ] && [ -f "$bin/velmora.conf" ]; then
  engine=$(sed -n 's/^[[:space:]]*engine[[:space:]]*=[[:space:]]*//p' "$bin/velmora.conf" | tail -n 1 | tr -d '"[:space:]')
fi
engine=${engine,,}
if [ "$engine" != postgresql ] && [ "$engine" != postgres ] && [ ! -f "$bin/VELMORA_2003.mdb" ]; then
  # The first user's password comes from VELMORA_ADMIN_PASSWORD; without it
  # a random one is printed once.
  "$bin/velmora" --init-db --demo
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/velmora"
fi

# No display on this machine: a virtual screen with a light window manager
# (so windows and message boxes get frames and titles), served over VNC on
# this machine only, with a password made for this run.
source scripts/virtual-screen.sh
work=$(mktemp -d)
cleanup() {
  for p in "${vs_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
vs_start "$work"

echo "Sin pantalla: la aplicación se muestra por VNC en localhost:$VS_PORT (solo desde esta máquina)."
echo "Contraseña VNC de esta sesión: $VS_PASSWORD"
"$bin/velmora"
