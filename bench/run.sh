#!/usr/bin/env bash
# Builds the program and the benchmarks, generates the workshop databases of
# one and ten years (cached), runs every benchmark of bench/benches.list on
# both and prints one table. See bench/README.md.
#
#   bench/run.sh [--runs N] [--scales "1 10"] [--only NAME] [--load]
#                [--engine sqlite|postgresql|both] [--no-huge-pages]
#
# --load runs every benchmark while two busy processes share the cores, as on
# a shop computer that also runs other programs. --engine postgresql runs
# them on a local PostgreSQL server instead of the SQLite file (both: on
# each, side by side in the table): a cluster of the server's own kept in the
# cache folder with its generated databases, started for the run and stopped
# at its end. Run as root, the server's shared memory is kept in huge pages,
# as on a server set up as README.md says (the pages are reserved for the
# run and given back at its end); --no-huge-pages leaves it in ordinary pages.
#
# Environment: VELMORA_BUILD (build folder, default build/),
# VELMORA_BENCH_CACHE (generated databases and results, default
# ${TMPDIR:-/tmp}/velmora-bench), VELMORA_BENCH_SCREENS (with --only screens:
# the screens' commands to time, comma-separated; default every screen).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD:-$root/build}
cache=${VELMORA_BENCH_CACHE:-${TMPDIR:-/tmp}/velmora-bench}
scales="1 10"
runs_override=""
only=""
load=0
engines="sqlite"
huge=1
while [ $# -gt 0 ]; do
  case "$1" in
    --load) load=1; shift ;;
    --engine)
      case "$2" in
        sqlite | postgresql) engines=$2 ;;
        both) engines="sqlite postgresql" ;;
        *) echo "--engine takes sqlite, postgresql or both" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --runs) runs_override=$2; shift 2 ;;
    --scales) scales=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --no-huge-pages) huge=0; shift ;;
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
key=$(cat "$root/src/data/scale_data.cpp" "$root/src/data/schema.cpp" "$root/src/data/cost_sums.cpp" | sha1sum | cut -c1-12)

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

# Two processes that only spin, and the benchmark's server; both always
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
server=0
hugepages_before=""
server_memory="ordinary pages"
finish() {
  stop_load
  [ "$server" = 1 ] && pgc_stop
  [ -n "$hugepages_before" ] && { echo "$hugepages_before" >/proc/sys/vm/nr_hugepages; } 2>/dev/null
  return 0
}
trap finish EXIT INT TERM

# The server's shared memory in huge pages, as PostgreSQL's documentation
# advises for a server of its own: each session of the program then maps the
# shared buffers it reads with one page fault per 2 MB instead of one per
# 4 kB. The pages the running server says it needs are reserved (as root
# only), the server started again on them, and the pages given back at the end.
reserve_huge_pages() {
  local needed free
  [ "$huge" = 1 ] && [ "$(id -u)" = 0 ] && [ -w /proc/sys/vm/nr_hugepages ] || return 0
  needed=$(psql -X -Atq -c "SHOW shared_memory_size_in_huge_pages" 2>/dev/null) || return 0
  [[ "$needed" =~ ^[0-9]+$ ]] && [ "$needed" -gt 0 ] || return 0
  hugepages_before=$(cat /proc/sys/vm/nr_hugepages)
  free=$(awk '/^HugePages_Free:/ {print $2}' /proc/meminfo)
  # A system that refuses them (a container, say) leaves the server as it was.
  if [ "$free" -lt "$needed" ] &&
     ! { echo $((hugepages_before + needed - free)) >/proc/sys/vm/nr_hugepages; } 2>/dev/null; then
    hugepages_before=""
    return 0
  fi
  pgc_stop
  PGC_DURABLE=1 pgc_start "$cache/pg"
  grep -qs '^KernelPageSize: *2048 kB' "/proc/$(head -n 1 "$cache/pg/data/postmaster.pid")/smaps" &&
    server_memory="huge pages"
  echo "== the server's shared memory in $server_memory"
  return 0
}

if [[ " $engines " == *" postgresql "* ]]; then
  # A local server as a shop's would be (its usual care for the disk), kept
  # in the cache with the generated databases.
  echo "== starting the PostgreSQL server in $cache/pg"
  source "$root/scripts/pg-cluster.sh"
  mkdir -p "$cache/pg"
  PGC_DURABLE=1 pgc_start "$cache/pg"
  server=1
  reserve_huge_pages
fi

# The generated database of an engine and scale: the file, or the server's
# database's name.
database_of() {
  if [ "$1" = postgresql ]; then echo "velmora_n${2//./_}_$key"; else echo "$cache/n$2-$key/VELMORA_2003.mdb"; fi
}

for n in $scales; do
  dir="$cache/n$n-$key"
  if [ ! -x "$dir/velmora" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    # The program beside its database, with its templates and wallpaper, as
    # a workshop would have it: xvfb-run -a "$dir/velmora" opens it.
    cp "$build/bin/velmora" "$dir/"
    cp "$build/bin/"*.xlsx "$build/bin/"*.png "$dir/" 2>/dev/null || true
  fi
  for engine in $engines; do
    generated="$dir/generation-$engine.tsv"
    # A file generated before the engines were told apart.
    [ "$engine" = sqlite ] && [ -f "$dir/generation.tsv" ] && mv "$dir/generation.tsv" "$generated"
    [ "$engine" = sqlite ] && [ ! -f "$generated" ] && rm -f "$dir/VELMORA_2003.mdb"*
    if [ "$engine" = postgresql ]; then
      db=$(database_of postgresql "$n")
      if ! "$pgc_bin/psql" -X -d postgres -tAc "SELECT datname FROM pg_database" | grep -qx "$db"; then
        rm -f "$generated"
        "$pgc_bin/createdb" "$db"
      fi
    fi
    if [ ! -f "$generated" ]; then
      echo "== generating $n year(s) of data ($engine) for $dir"
      start=$(date +%s.%N)
      if ! VELMORA_DB_ENGINE=$engine VELMORA_DB_NAME=$(database_of postgresql "$n") \
           VELMORA_ADMIN_PASSWORD=$password "$dir/velmora" --init-db --scale "$n" >/dev/null; then
        [ "$engine" = postgresql ] && "$pgc_bin/dropdb" "$(database_of postgresql "$n")"
        echo "generating $n year(s) of data on $engine failed" >&2
        exit 1
      fi
      end=$(date +%s.%N)
      ms=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
      # The server's cleaner would have been through a database in use: its
      # rows marked as seen by every session and its pages' visibility kept,
      # so that the first reads of each table neither write to it nor visit
      # rows an index already answers. Not counted in the generation's time.
      [ "$engine" = postgresql ] && "$pgc_bin/vacuumdb" -q -d "$(database_of postgresql "$n")"
      printf 'generate:\t%s\t%s\t%s\t<= 60000 ms\t\tms\n' "$ms" "$ms" "$ms" > "$generated"
    fi
    mkdir -p "$results/$engine-n$n"
    sed 's/^generate:/generating the database (velmora --init-db --scale N)/' "$generated" \
      > "$results/$engine-n$n/00-generate.tsv"
  done
done

failed=()
index=0
for line in "${benches[@]}"; do
  read -r name runs db <<<"$line"
  index=$((index + 1))
  [ -n "$runs_override" ] && runs=$runs_override
  binary=$(bench_binary "$name")
  for engine in $engines; do
    # What reads no database is the same on either engine: run once.
    [ "$db" = nodb ] && [ "$engine" != "${engines%% *}" ] && continue
    for n in $scales; do
      out="$results/$engine-n$n/$(printf '%02d' "$index")-$name"
      args=("$runs")
      [ "$db" = db ] && args+=(--db "$(database_of "$engine" "$n")")
      echo "== $name, $n year(s), $engine$([ "$load" = 1 ] && echo ", two busy processes beside it")"
      start_load
      if ! VELMORA_DB_ENGINE=$engine VELMORA_BENCH_RESULTS="$out.tsv" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
           "$binary" "${args[@]}" >"$out.log" 2>&1; then
        echo "   failed, see $out.log" >&2
        tail -5 "$out.log" >&2
        failed+=("$name at $n on $engine")
      fi
      stop_load
    done
  done
done

# One table: a row per figure, the scales side by side.
table="$results/table.md"
{
  echo "Machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -1)," \
       "$(free -m | awk '/^Mem:/ {printf "%.1f GiB", $2 / 1024}') memory; load average at the end:" \
       "$(cut -d' ' -f1-3 /proc/loadavg)$([ "$load" = 1 ] && echo "; every benchmark ran beside two busy processes (--load)")$([ "$server" = 1 ] && echo "; the server's shared memory in $server_memory")"
  echo
  awk -F'\t' -v scales="$scales" -v engines="$engines" '
    BEGIN {
      ns = split(scales, s, " "); ne = split(engines, e, " ")
      name["sqlite"] = "SQLite"; name["postgresql"] = "PostgreSQL"
    }
    FNR == 1 { split(FILENAME, parts, "/"); col = parts[length(parts) - 1]; engine = col; sub(/-n.*/, "", engine) }
    {
      label = $1
      if (!(label in seen)) { seen[label] = 1; order[++count] = label }
      med[label, col] = $2; lo[label, col] = $3; hi[label, col] = $4
      if ($5 != "") goal[label, engine] = $5
      if ($6 != "") cpu[label, col] = $6
      unit[label] = $7
    }
    function column(ei, si) { return e[ei] "-n" s[si] }
    # One engine keeps the headings it always had; two name theirs.
    function head(ei) { return ne == 1 ? "" : name[e[ei]] ", " }
    function cell(l, c,   u) {
      if (!((l, c) in med)) return "–"
      u = unit[l]
      if (lo[l, c] == "") return med[l, c] u
      return sprintf("%s (%s–%s)", med[l, c], lo[l, c], hi[l, c])
    }
    function verdict(l, ei,   g, v, limit, c) {
      c = column(ei, ns); g = goal[l, e[ei]]; if (g == "" || !((l, c) in med)) return ""
      v = med[l, c] + 0; limit = g; gsub(/[^0-9.]/, "", limit); limit += 0
      # A goal on processor time is judged on that column.
      if (g ~ /processor time/) { if (!((l, c) in cpu)) return ""; v = cpu[l, c] + 0 }
      if (g ~ /^>=/) return v >= limit ? " met" : " NOT MET"
      return v <= limit ? " met" : " NOT MET"
    }
    END {
      printf "| operation | unit |"
      for (j = 1; j <= ne; j++) for (i = 1; i <= ns; i++) printf " %sN = %s: median (min–max) |", head(j), s[i]
      printf " target |"
      for (j = 1; j <= ne; j++) printf " %sprocessor time, N = %s |", head(j), s[ns]
      if (ns > 1) for (j = 1; j <= ne; j++) printf " %sN = %s ÷ N = %s (data ÷ %g) |", head(j), s[ns], s[1], s[ns] / s[1]
      printf "\n|---|---|"
      for (j = 1; j <= ne * ns; j++) printf "---|"
      printf "---|"
      for (j = 1; j <= ne; j++) printf "---|"
      if (ns > 1) for (j = 1; j <= ne; j++) printf "---|"
      printf "\n"
      for (k = 1; k <= count; k++) {
        l = order[k]
        printf "| %s | %s |", l, unit[l]
        for (j = 1; j <= ne; j++) for (i = 1; i <= ns; i++) printf " %s |", cell(l, column(j, i))
        # The target of each engine, judged at the last scale.
        target = ""
        for (j = 1; j <= ne; j++) {
          if (goal[l, e[j]] == "") continue
          if (target != "") target = target "; "
          target = target (ne == 1 ? "" : name[e[j]] " ") goal[l, e[j]] verdict(l, j)
        }
        printf " %s |", target
        for (j = 1; j <= ne; j++) printf " %s |", ((l, column(j, ns)) in cpu) ? cpu[l, column(j, ns)] : ""
        # How much an operation grows against how much the data grows.
        if (ns > 1) for (j = 1; j <= ne; j++) {
          if (((l, column(j, 1)) in med) && ((l, column(j, ns)) in med) && med[l, column(j, 1)] + 0 > 0)
            printf " %.1f× |", (med[l, column(j, ns)] + 0) / (med[l, column(j, 1)] + 0)
          else printf " |"
        }
        printf "\n"
      }
    }' $(for engine in $engines; do for n in $scales; do ls "$results/$engine-n$n/"*.tsv 2>/dev/null; done; done)
} > "$table"

echo
cat "$table"
echo
echo "Table: $table; logs beside it. Databases: $cache/n<N>-$key/$([ "$server" = 1 ] && echo "; on the server (cluster $cache/pg): velmora_n<N>_$key")"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
