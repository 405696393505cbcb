#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-
# behaviour sanitizers) and runs each for a bounded time.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 60, or FUZZ_SECONDS). Without TARGET names all
# targets run. Work files go to build-fuzz/ (FUZZ_DIR): the growing corpus of
# each target and any input that crashed it (artifacts/TARGET/crash-*). The
# script ends with status 1 when a target found a fault.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
shift || true
out="${FUZZ_DIR:-$root/build-fuzz}"

# clang is needed only here, never by the normal build.
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "Installing clang for the fuzz targets"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends clang
fi

common="$root/src/common"
export_="$root/src/export"
sales="$root/src/sales"
data="$root/src/data"

# Each target with the few program sources it needs, compiled into it so
# that they are instrumented too.
declare -A sources=(
  [validate_numeric]="$common/input_checks.cpp $common/field_limits.cpp $common/formats.cpp $common/message_service.cpp $common/qt_message_service.cpp"
  [validate_emails]="$common/input_checks.cpp $common/field_limits.cpp $common/formats.cpp $common/message_service.cpp $common/qt_message_service.cpp"
  [amounts]="$common/formats.cpp $common/message_service.cpp $common/qt_message_service.cpp $sales/project_totals.cpp $data/row_table.cpp"
  [cell_address]="$export_/cell_address.cpp"
  [xlsx_template]="$export_/xlsx_workbook.cpp $export_/xlsx_sheet.cpp $export_/cell_address.cpp $common/message_service.cpp $common/qt_message_service.cpp"
)
# Seeds: the small files under fuzz/corpus/TARGET, and for the template
# reader the program's own templates.
declare -A seeds=(
  [xlsx_template]="$root/templates"
)

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(validate_numeric validate_emails amounts cell_address xlsx_template)

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$common" -I"$export_" -I"$sales" -I"$data" -I"$root/fuzz")
# shellcheck disable=SC2207
qt=($(pkg-config --cflags --libs Qt6Widgets libzip pugixml))

mkdir -p "$out"
failed=()
for t in "${targets[@]}"; do
  [ -n "${sources[$t]+x}" ] || { echo "no fuzz target $t" >&2; exit 2; }
  bin="$out/fuzz_$t"
  echo "== building $t"
  # shellcheck disable=SC2086
  clang++ "${flags[@]}" "$root/fuzz/fuzz_$t.cpp" ${sources[$t]} "${qt[@]}" -o "$bin"

  corpus="$out/corpus/$t"
  artifacts="$out/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  seed_dirs=()
  [ -d "$root/fuzz/corpus/$t" ] && seed_dirs+=("$root/fuzz/corpus/$t")
  [ -n "${seeds[$t]+x}" ] && seed_dirs+=(${seeds[$t]})

  echo "== running $t for ${seconds}s"
  if QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$bin" -max_total_time="$seconds" -timeout=20 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seed_dirs[@]}" \
       >"$out/$t.log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$out/$t.log" | tail -2 || true
  else
    echo "!! $t found a fault: see $out/$t.log and $artifacts/" >&2
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Faults found by: ${failed[*]}" >&2
  exit 1
fi
echo "No fault found."
