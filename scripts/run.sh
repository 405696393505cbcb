#!/usr/bin/env bash
# Installs what is missing, builds, creates a demo database beside the program
# when there is none, and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

bin=build/bin
if [ ! -f "$bin/VELMORA_2003.mdb" ]; then
  # The first user's password comes from VELMORA_ADMIN_PASSWORD; without it
  # a random one is printed once.
  "$bin/velmora" --init-db --demo
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/velmora"
fi
# No display on this machine: serve the window over VNC on port 5900
# (connect with any VNC viewer to localhost:5900).
echo "Sin pantalla: la aplicación se muestra por VNC en localhost:5900"
exec env QT_QPA_PLATFORM="vnc:size=1366x768:port=5900" "$bin/velmora"
