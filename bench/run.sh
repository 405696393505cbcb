#!/usr/bin/env bash
# Builds the program and the benchmarks, generates the workshop databases of
# one and ten years (cached), runs every benchmark of bench/benches.list on
# both and prints one table. See bench/README.md.
#
#   bench/run.sh [--runs N] [--scales "1 10"] [--only NAME] [--load]
#
# --load runs every benchmark while two busy processes share the cores, as on
# a shop computer that also runs other programs.
#
# Environment: VELMORA_BUILD (build folder, default build/),
# VELMORA_BENCH_CACHE (generated databases and results, default
# ${TMPDIR:-/tmp}/velmora-bench).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD:-$root/build}
cache=${VELMORA_BENCH_CACHE:-${TMPDIR:-/tmp}/velmora-bench}
scales="1 10"
runs_override=""
only=""
load=0
while [ $# -gt 0 ]; do
  case "$1" in
    --load) load=1; shift ;;
    --runs) runs_override=$2; shift 2 ;;
    --scales) scales=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
password=Bench-Clave-1   # BenchDatabase::password()

# name runs db, from the list, comments and blank lines skipped
mapfile -t benches < <(grep -Ev '^[[:space:]]*(#|$)' "$root/bench/benches.list")
if [ -n "$only" ]; then
  mapfile -t benches < <(printf '%s\n' "${benches[@]}" | awk -v o="$only" '$1 == o')
fi

# The generated files are kept while the generator is unchanged; the key is
# taken before building, from the sources the program is built from.
key=$(cat "$root/src/data/scale_data.cpp" "$root/src/data/schema.cpp" | sha1sum | cut -c1-12)

echo "== building"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(velmora)
for line in "${benches[@]}"; do targets+=("bench_$(awk '{print $1}' <<<"$line")"); done
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

bench_binary() {
  for candidate in "$build/bench/bench_$1" "$build/bin/bench_$1"; do
    [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
  echo "bench_$1 not built" >&2
  return 1
}

results="$cache/results-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$results"

declare -A generation
for n in $scales; do
  dir="$cache/n$n-$key"
  if [ ! -f "$dir/VELMORA_2003.mdb" ]; then
    echo "== generating $n year(s) of data in $dir"
    rm -rf "$dir" && mkdir -p "$dir"
    # The program beside its database, with its templates and wallpaper, as
    # a workshop would have it: xvfb-run -a "$dir/velmora" opens it.
    cp "$build/bin/velmora" "$dir/"
    cp "$build/bin/"*.xlsx "$build/bin/"*.png "$dir/" 2>/dev/null || true
    start=$(date +%s.%N)
    VELMORA_ADMIN_PASSWORD=$password "$dir/velmora" --init-db --scale "$n" >/dev/null
    end=$(date +%s.%N)
    generation[$n]=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    printf 'generate:\t%s\t%s\t%s\t<= 60000 ms\t\tms\n' "${generation[$n]}" "${generation[$n]}" "${generation[$n]}" \
      > "$dir/generation.tsv"
  fi
  mkdir -p "$results/n$n"
  sed 's/^generate:/generating the database (velmora --init-db --scale N)/' "$dir/generation.tsv" \
    > "$results/n$n/00-generate.tsv"
done

# Two processes that only spin, started around each benchmark and always
# stopped with the script.
load_pids=()
stop_load() {
  [ ${#load_pids[@]} -eq 0 ] && return 0
  kill "${load_pids[@]}" 2>/dev/null || true
  wait "${load_pids[@]}" 2>/dev/null || true
  load_pids=()
}
start_load() {
  [ "$load" = 1 ] || return 0
  for _ in 1 2; do
    bash -c 'while :; do :; done' &
    load_pids+=($!)
  done
}
trap stop_load EXIT INT TERM

failed=()
index=0
for line in "${benches[@]}"; do
  read -r name runs db <<<"$line"
  index=$((index + 1))
  [ -n "$runs_override" ] && runs=$runs_override
  binary=$(bench_binary "$name")
  for n in $scales; do
    out="$results/n$n/$(printf '%02d' "$index")-$name"
    args=("$runs")
    [ "$db" = db ] && args+=(--db "$cache/n$n-$key/VELMORA_2003.mdb")
    echo "== $name, $n year(s)$([ "$load" = 1 ] && echo ", two busy processes beside it")"
    start_load
    if ! VELMORA_BENCH_RESULTS="$out.tsv" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
         "$binary" "${args[@]}" >"$out.log" 2>&1; then
      echo "   failed, see $out.log" >&2
      tail -5 "$out.log" >&2
      failed+=("$name at $n")
    fi
    stop_load
  done
done

# One table: a row per figure, the scales side by side.
table="$results/table.md"
{
  echo "Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -1)," \
       "$(free -m | awk '/^Mem:/ {printf "%.1f GiB", $2 / 1024}') memory; load average at the end:" \
       "$(cut -d' ' -f1-3 /proc/loadavg)$([ "$load" = 1 ] && echo "; every benchmark ran beside two busy processes (--load)")"
  echo
  awk -F'\t' -v scales="$scales" '
    BEGIN { ns = split(scales, s, " ") }
    FNR == 1 { split(FILENAME, parts, "/"); scale = substr(parts[length(parts) - 1], 2) }
    {
      label = $1
      if (!(label in seen)) { seen[label] = 1; order[++count] = label }
      med[label, scale] = $2; lo[label, scale] = $3; hi[label, scale] = $4
      if ($5 != "") goal[label] = $5
      if ($6 != "") cpu[label, scale] = $6
      unit[label] = $7
    }
    function cell(l, sc,   u) {
      if (!((l, sc) in med)) return "–"
      u = unit[l]
      if (lo[l, sc] == "") return med[l, sc] u
      return sprintf("%s (%s–%s)", med[l, sc], lo[l, sc], hi[l, sc])
    }
    function verdict(l, sc,   g, v, limit) {
      g = goal[l]; if (g == "" || !((l, sc) in med)) return ""
      v = med[l, sc] + 0; limit = g; gsub(/[^0-9.]/, "", limit); limit += 0
      # A goal on processor time is judged on that column.
      if (g ~ /processor time/) { if (!((l, sc) in cpu)) return ""; v = cpu[l, sc] + 0 }
      if (g ~ /^>=/) return v >= limit ? " met" : " NOT MET"
      return v <= limit ? " met" : " NOT MET"
    }
    END {
      printf "| operation | unit |"
      for (i = 1; i <= ns; i++) printf " N = %s: median (min–max) |", s[i]
      printf " target | processor time, N = %s |", s[ns]
      if (ns > 1) printf " N = %s ÷ N = %s (data ÷ %g) |", s[ns], s[1], s[ns] / s[1]
      printf "\n|---|---|"
      for (i = 1; i <= ns; i++) printf "---|"
      printf "---|---|"
      if (ns > 1) printf "---|"
      printf "\n"
      for (k = 1; k <= count; k++) {
        l = order[k]
        printf "| %s | %s |", l, unit[l]
        for (i = 1; i <= ns; i++) printf " %s |", cell(l, s[i])
        printf " %s%s |", goal[l], verdict(l, s[ns])
        printf " %s |", ((l, s[ns]) in cpu) ? cpu[l, s[ns]] : ""
        # How much an operation grows against how much the data grows.
        if (ns > 1) {
          if (((l, s[1]) in med) && ((l, s[ns]) in med) && med[l, s[1]] + 0 > 0)
            printf " %.1f× |", (med[l, s[ns]] + 0) / (med[l, s[1]] + 0)
          else printf " |"
        }
        printf "\n"
      }
    }' $(for n in $scales; do ls "$results/n$n/"*.tsv 2>/dev/null; done)
} > "$table"

echo
cat "$table"
echo
echo "Table: $table; logs beside it. Databases: $cache/n<N>-$key/"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
