#!/usr/bin/env bash
# The pay sheet's server work counted in processor instructions, which the load of a shared
# machine does not change: the company of bench_calcul (2,000 employees unless given) is copied
# into a throw-away cluster, and a single-user server under callgrind reads the plain rows and the
# pay sheet of June, each row turned into text as a client would receive it. Prints the
# instructions of one read of each (a run with two reads less a run with one) and their ratio.
# Needs the test cluster running (scripts/test.sh starts it; ZOVIRAV_TEST_PGPORT, and the
# password from .local/pgadmin.secret), valgrind and a build.
#     scripts/callgrind_calcul.sh [employees]
source "$(dirname "$0")/common.sh"
employees=${1:-2000}
port=${ZOVIRAV_TEST_PGPORT:-$TEST_PGPORT}
export PGPASSWORD=${ZOVIRAV_TEST_PGPASSWORD:-$(secret pgadmin)}
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
    as_pg "$PG_BIN/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1 || true
    [ -n "${db:-}" ] && psql -h 127.0.0.1 -p "$port" -U postgres -qc "drop database if exists $db with (force)" || true
    rm -rf "$work"
}
trap cleanup EXIT

db=$(ZOVIRAV_TEST_PGHOST=127.0.0.1 ZOVIRAV_TEST_PGPORT=$port ZOVIRAV_TEST_PGPASSWORD=$PGPASSWORD \
     ZOVIRAV_BENCH_KEEP=1 "$BUILD_DIR/tests/data/bench_calcul" "$employees" | sed -n 's/^kept database //p')
[ -n "$db" ] || { log "bench_calcul kept no database"; exit 1; }
pg_dump -h 127.0.0.1 -p "$port" -U postgres -Fc "$db" -f "$work/company.dump"
chmod 644 "$work/company.dump"
mkdir -p "$work/data" "$work/socket"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$work/data" "$work/socket"
as_pg "$PG_BIN/initdb" -D "$work/data" -U postgres -E UTF8 --locale=C.UTF-8 --auth=trust >/dev/null
as_pg "$PG_BIN/pg_ctl" -D "$work/data" -o "-c listen_addresses='' -c unix_socket_directories=$work/socket" \
    -l "$work/socket/server.log" -w start >/dev/null
as_pg psql -h "$work/socket" -d postgres -qc "create database company"
# the copy needs no owners or grants: the program's group role does not exist in the throw-away cluster
as_pg pg_restore --no-owner --no-acl -h "$work/socket" -d company "$work/company.dump"
as_pg psql -h "$work/socket" -d company -qc "analyze"
as_pg "$PG_BIN/pg_ctl" -D "$work/data" -w stop >/dev/null

# instructions <query> <times>: what callgrind counts for a single-user server running it
instructions() {
    local script=$work/socket/q$2.sql
    {
        echo "set search_path to zovirav0001, public"
        for _ in $(seq "$2"); do echo "$1"; done
    } > "$script"
    chmod 644 "$script"
    as_pg valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$PG_BIN/postgres" --single -D "$work/data" -c jit=off company < "$script" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
once() { echo $(( $(instructions "$1" 2) - $(instructions "$1" 1) )); }

plain=$(once "select sum(length(x::text)) from (select p.*, s.* from personal p join salarizare s on s.idpers = p.id where s.luna = 6 and s.anul = 2011 order by p.nume, p.prenume) x;")
sheet=$(once "select sum(length(t::text)) from calcul_stat(0, 6, 2011, 0, 0, 1) t;")
printf 'plain read of %d employees: %d M instructions\n' "$employees" $((plain / 1000000))
printf 'calcul_stat(0, 6, 2011, 0, 0, 1): %d M instructions\n' $((sheet / 1000000))
awk -v a="$sheet" -v b="$plain" 'BEGIN { printf "ratio: %.2f (target 3)\n", a / b }'
