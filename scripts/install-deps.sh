#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only when some are missing. Run as root on Debian 12. With --tests it also
# installs the PostgreSQL server the tests start a throw-away cluster of.
set -Eeuo pipefail
# A step that fails says which one, instead of ending the script silently.
trap 'rc=$?; echo "install-deps.sh: falló (código $rc) en la línea $LINENO: $BASH_COMMAND" >&2' ERR

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libsodium-dev
  qt6-charts-dev libqt6opengl6-dev
  libzip-dev libpugixml-dev
  python3-openpyxl
  poppler-utils
  sqlite3 postgresql-client xvfb xauth fonts-dejavu-core
  x11vnc openbox
  dpkg-dev file
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(postgresql)
fi

# One query for all of them keeps a start on a ready machine quick. dpkg-query
# ends with status 1 when some package was never installed (it still lists the
# others), so its status says nothing here: only its listing counts.
listing=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
installed=" $(awk '$1 == "installed" { printf "%s ", $2 }' <<<"$listing")"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando los paquetes que faltan: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get update; then
  echo "install-deps.sh: 'apt-get update' falló; revise la conexión y las fuentes de apt (/etc/apt/sources.list)." >&2
  exit 1
fi
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "install-deps.sh: no se pudieron instalar: ${missing[*]}" >&2
  exit 1
fi
