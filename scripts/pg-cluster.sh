# Sourced by test.sh (and by bench/run.sh): a throw-away PostgreSQL cluster
# for tests and benchmarks, made by the server's own initdb and pg_ctl in a
# folder of its own, run by an unprivileged user (the Debian package's
# "postgres" when this runs as root, as initdb refuses root), listening on a
# socket in that folder and on 127.0.0.1 at a free port.
#
#   pgc_start WORK  makes and starts the cluster in the empty folder WORK (or
#                   starts the one made there before, with its databases) and
#                   exports what libpq and the tests need: PGHOST (the socket
#                   folder), PGPORT, PGUSER (a role that may create
#                   databases, no superuser), PGDATABASE, and
#                   VELMORA_TEST_PG_TCP / VELMORA_TEST_PG_PASSWORD (the same
#                   role through 127.0.0.1, where the server asks for a
#                   password). With PGC_DURABLE=1 a new cluster keeps the
#                   server's usual care for the disk (benchmarks); otherwise
#                   it trades it for speed (tests). Returns 1, having said
#                   why, when it cannot.
#   pgc_stop        stops the cluster started here (fast, without waiting for
#                   clients); the caller removes WORK when it is done with it.

pgc_bin=""
pgc_data=""
pgc_owner=""

pgc_find_bin() {
  local d
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && pgc_bin=$d
  done
  [ -n "$pgc_bin" ]
}

# Runs a command as the cluster's owner.
pgc_as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u "$pgc_owner" -- "$@"
  else
    "$@"
  fi
}

# True when nothing listens on 127.0.0.1:PORT.
pgc_port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

pgc_start() {
  local work=$1 password
  if ! pgc_find_bin; then
    echo "No se encontró PostgreSQL (initdb y pg_ctl en /usr/lib/postgresql/*/bin): instale el paquete postgresql." >&2
    return 1
  fi
  pgc_owner=$(id -un)
  if [ "$(id -u)" = 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
      echo "Falta el usuario del sistema «postgres» (lo crea el paquete postgresql)." >&2
      return 1
    fi
    pgc_owner=postgres
    chown postgres: "$work"
  fi
  chmod 700 "$work"
  pgc_data="$work/data"
  if [ -f "$pgc_data/PG_VERSION" ] && [ -f "$work/role-password" ]; then
    pgc_listen "$work" "$(cat "$work/role-password")" existing
    return
  fi
  rm -rf "$pgc_data"
  password=$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 24 || true)
  # The password reaches initdb through a file only its owner reads.
  (umask 077 && printf '%s\n' "$password" >"$work/pwfile")
  [ "$(id -u)" = 0 ] && chown postgres: "$work/pwfile"
  if ! pgc_as_owner "$pgc_bin/initdb" -D "$pgc_data" -U postgres --pwfile="$work/pwfile" -E UTF8 \
    --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 >"$work/initdb.log" 2>&1; then
    echo "initdb falló: $(tail -n 5 "$work/initdb.log")" >&2
    return 1
  fi
  rm -f "$work/pwfile"
  cat >>"$pgc_data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$work'
max_connections = 200
EOF
  if [ "${PGC_DURABLE:-0}" != 1 ]; then
    # A test cluster: speed over durability, nothing kept past the run; no
    # server worker that the tests' role could not end holds a database.
    cat >>"$pgc_data/postgresql.conf" <<EOF
fsync = off
synchronous_commit = off
full_page_writes = off
autovacuum = off
EOF
  fi
  pgc_listen "$work" "$password" new
}

# Starts the cluster of WORK on a free port; a new one gets the tests' role.
pgc_listen() {
  local work=$1 password=$2 kind=$3 port log="$1/server.log"
  for port in $(seq 25432 25531); do
    pgc_port_free "$port" || continue
    if pgc_as_owner "$pgc_bin/pg_ctl" -D "$pgc_data" -l "$log" -o "-p $port" -w -t 60 start >/dev/null 2>&1; then
      export PGHOST=$work PGPORT=$port PGUSER=velmora PGDATABASE=postgres
      # The tests' role: may create and drop its own databases, nothing more.
      if [ "$kind" = new ]; then
        if ! pgc_as_owner "$pgc_bin/psql" -X -h "$work" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 -q \
          -c "CREATE ROLE velmora LOGIN CREATEDB PASSWORD '$password'" >/dev/null; then
          echo "No se pudo crear el usuario de las pruebas en el servidor de pruebas." >&2
          pgc_stop
          return 1
        fi
        (umask 077 && printf '%s\n' "$password" >"$work/role-password")
      fi
      export VELMORA_TEST_PG_TCP=127.0.0.1 VELMORA_TEST_PG_PASSWORD=$password
      return 0
    fi
  done
  echo "No se pudo iniciar el servidor PostgreSQL: $(tail -n 5 "$log" 2>/dev/null)" >&2
  return 1
}

pgc_stop() {
  [ -n "$pgc_data" ] && [ -d "$pgc_data" ] || return 0
  pgc_as_owner "$pgc_bin/pg_ctl" -D "$pgc_data" -m fast -w stop >/dev/null 2>&1 || true
}
