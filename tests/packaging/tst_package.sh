#!/usr/bin/env bash
# Builds the Debian package from the build folder (cpack -G DEB, into a
# folder of its own) and checks what it holds and what it declares.
# Usage: tst_package.sh BUILD_FOLDER VERSION
set -Eeuo pipefail
build=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FALLA: $*" >&2; exit 1; }

if ! (cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1); then
  cat "$out/cpack.log" >&2
  fail "cpack -G DEB no hizo el paquete"
fi
deb="$out/velmora_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$out" >&2; fail "no está $deb"; }

# The files, each where Debian and the desktops look for it.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/velmora \
         ./usr/share/velmora/Factura.xlsx ./usr/share/velmora/Cotizacion.xlsx ./usr/share/velmora/C_Cobro.xlsx \
         ./usr/share/velmora/Costos_Reales.xlsx ./usr/share/velmora/Estado_Cuenta.xlsx \
         ./usr/share/velmora/wallpaper.png \
         ./usr/share/applications/velmora.desktop \
         ./usr/share/icons/hicolor/16x16/apps/velmora.png ./usr/share/icons/hicolor/48x48/apps/velmora.png \
         ./usr/share/icons/hicolor/256x256/apps/velmora.png \
         ./usr/share/man/man1/velmora.1.gz \
         ./usr/share/doc/velmora/velmora.conf.example; do
  grep -qxF "$f" <<<"$contents" || fail "el paquete no tiene $f"
done
# Nothing of the build or the tests, and no database.
if grep -E 'VELMORA_2003|tst_|bench_|velmora_icon|/build/' <<<"$contents"; then
  fail "el paquete lleva archivos que no son del programa"
fi

# The control fields: name, version, architecture, and the dependencies the
# program's libraries need plus those Qt loads at run time.
[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "Architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6widgets6 libqt6sql6 libqt6charts6 libsodium23 libzip4 libpugixml1v5 \
         libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n; do
  grep -qE "(^|[ ,])$d([ ,(]|$)" <<<"$depends" || fail "Depends no nombra $d: $depends"
done

# What was packed works: the desktop entry, the manual page, the program.
mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
desktop="$out/root/usr/share/applications/velmora.desktop"
for line in 'Exec=velmora' 'Icon=velmora' 'Categories=Office;Finance;' 'Type=Application'; do
  grep -qxF "$line" "$desktop" || fail "velmora.desktop no tiene «$line»"
done
grep -q '^Comment=.*carpintería' "$desktop" || fail "velmora.desktop sin comentario en español"
man=$(zcat "$out/root/usr/share/man/man1/velmora.1.gz")
grep -q '^\.TH VELMORA 1 .*velmora '"$version" <<<"$man" || fail "la página de manual no lleva la versión"
for option in --data --init-db --backup --restore --version --help; do
  grep -qF -- "${option//-/\\-}" <<<"$man" || fail "la página de manual no explica $option"
done
file "$out/root/usr/share/icons/hicolor/48x48/apps/velmora.png" | grep -q '48 x 48' || fail "icono de 48"
printed=$(QT_QPA_PLATFORM=offscreen "$out/root/usr/bin/velmora" --version)
grep -qx "velmora $version" <<<"$(head -1 <<<"$printed")" || fail "--version dice: $printed"
echo "paquete correcto: $(basename "$deb"), $(wc -l <<<"$contents") entradas"
