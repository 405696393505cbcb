#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen.
set -Eeuo pipefail
trap 'rc=$?; echo "$(basename "$0"): falló (código $rc) en la línea $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
