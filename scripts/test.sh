#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen: the tests
# labelled "postgresql" run against a throw-away PostgreSQL server started
# here and stopped at the end, the others against SQLite files.
set -Eeuo pipefail
trap 'rc=$?; echo "$(basename "$0"): falló (código $rc) en la línea $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
bash scripts/build.sh

source scripts/pg-cluster.sh
pg_work=$(mktemp -d)
cleanup() {
  pgc_stop
  rm -rf "$pg_work"
}
trap cleanup EXIT
pgc_start "$pg_work"

cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
