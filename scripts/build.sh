#!/usr/bin/env bash
# Configures and builds everything into build/ (the program lands in build/bin).
set -Eeuo pipefail
trap 'rc=$?; echo "$(basename "$0"): falló (código $rc) en la línea $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
