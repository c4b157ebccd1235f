# A private PostgreSQL server for the test run: a fresh cluster in a temporary folder,
# listening on a free loopback port, with a test user and database (citext installed in
# template1, so databases that tests create have it too).

pg_bindir() {
  ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null \
    || echo $(( 20000 + RANDOM % 20000 ))
}

# Runs a command as the cluster's owner (postgres when we are root).
as_pg_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start_test_postgres() {
  local bin; bin=$(pg_bindir)
  if [ -z "$bin" ]; then echo "PostgreSQL is not installed" >&2; return 1; fi
  PG_TEST_DIR=$(mktemp -d /tmp/quillory-pg.XXXXXX)
  chmod 755 "$PG_TEST_DIR"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$PG_TEST_DIR"
  as_pg_owner "$bin/initdb" -D "$PG_TEST_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  # Settings for a cluster that is thrown away after the run: nothing needs to survive a
  # crash, so no flushing and no full pages in the WAL; no WAL beyond what the running
  # server needs (then CREATE DATABASE copies a template without writing every page to the
  # WAL); no checkpoint unless one is asked for; and no background vacuum or JIT, as every
  # test's database lives for seconds.
  local throwaway=(-c max_connections=200 -c fsync=off -c synchronous_commit=off -c full_page_writes=off
    -c wal_level=minimal -c max_wal_senders=0 -c checkpoint_timeout=1h -c max_wal_size=4GB
    -c autovacuum=off -c jit=off)
  local port attempt
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    if as_pg_owner "$bin/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w -t 60 \
         -o "-c listen_addresses=127.0.0.1 -p $port -k $PG_TEST_DIR ${throwaway[*]}" start >/dev/null; then
      break
    fi
    port=
  done
  if [ -z "$port" ]; then cat "$PG_TEST_DIR/server.log" >&2; return 1; fi
  local psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$PG_TEST_DIR" -p "$port" -U postgres)
  export QUILLORY_PG_HOST=127.0.0.1 QUILLORY_PG_PORT=$port QUILLORY_PG_DATABASE=quillory_test \
         QUILLORY_PG_USER=quillory_test QUILLORY_PG_PASSWORD="test-$RANDOM$RANDOM"
  as_pg_owner "${psql[@]}" -d template1 -c "CREATE EXTENSION IF NOT EXISTS citext" >/dev/null
  as_pg_owner "${psql[@]}" -d postgres \
    -c "CREATE ROLE quillory_test LOGIN CREATEDB PASSWORD '$QUILLORY_PG_PASSWORD'" \
    -c "CREATE DATABASE quillory_test OWNER quillory_test" >/dev/null
  echo "PostgreSQL test server on 127.0.0.1:$port"
}

stop_test_postgres() {
  [ -n "${PG_TEST_DIR:-}" ] || return 0
  as_pg_owner "$(pg_bindir)/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_TEST_DIR"
  PG_TEST_DIR=
}
