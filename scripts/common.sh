# Shared set-up of the payroll project: packages, build, local PostgreSQL clusters.
# Sourced by scripts/run.sh and scripts/test.sh; not meant to be run on its own.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZOVIRAV_BUILD_DIR:-$ROOT/build}
LOCAL_DIR=$ROOT/.local
PG_BIN=${ZOVIRAV_PG_BIN:-/usr/lib/postgresql/15/bin}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
mkdir -p "$LOCAL_DIR"
chmod 700 "$LOCAL_DIR"

log() { printf '== %s\n' "$*" >&2; }

# Packages: install whatever packages.txt lists and the machine lacks.
install_packages() {
    local missing=() p
    while read -r p; do
        p=${p%%#*}; p=${p//[[:space:]]/}
        [ -n "$p" ] || continue
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done < "$ROOT/packages.txt"
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q </dev/null
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# How many compilers and tests run at once: ZOVIRAV_JOBS when set, else one per core.
build_jobs() { echo "${ZOVIRAV_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# build_project [target...]: everything, or only the targets named (run.sh: `programs`).
build_project() {
    local jobs
    jobs=$(build_jobs)
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    if [ $# -gt 0 ]; then
        cmake --build "$BUILD_DIR" -j "$jobs" --target "$@"
    else
        cmake --build "$BUILD_DIR" -j "$jobs"
    fi
}

# A random secret kept in .local (mode 600), made on first use.
secret() {
    local f="$LOCAL_DIR/$1.secret"
    if [ ! -s "$f" ]; then
        (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=\n' > "$f")
    fi
    cat "$f"
}

# The server refuses to run as root: as root, the cluster belongs to the postgres account.
as_pg() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The postgres account must be able to reach a data folder inside the checkout.
make_reachable() {
    [ "$(id -u)" -eq 0 ] || return 0
    local d=$1
    while [ "$d" != "/" ]; do
        if ! runuser -u postgres -- test -x "$d" 2>/dev/null; then
            log "allowing the postgres account to traverse $d"
            chmod o+x "$d"
        fi
        d=$(dirname "$d")
    done
}

# cluster_start <folder> <port>: initdb on first use, then start when not running.
# Prints "started" on stdout when this call started it.
cluster_start() {
    local dir=$1 port=$2
    local pw
    pw=$(secret pgadmin)
    if [ ! -f "$dir/PG_VERSION" ]; then
        log "creating PostgreSQL cluster in $dir"
        mkdir -p "$dir"
        [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
        chmod 700 "$dir"
        make_reachable "$dir"
        local pwfile
        pwfile=$(mktemp)
        printf '%s\n' "$pw" > "$pwfile"
        [ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"
        as_pg "$PG_BIN/initdb" -D "$dir" -U postgres -E UTF8 --locale=C.UTF-8 \
            --auth-local=scram-sha-256 --auth-host=scram-sha-256 --pwfile="$pwfile" >/dev/null
        rm -f "$pwfile"
        cat >> "$dir/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = ''
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
CONF
    fi
    make_reachable "$dir"
    if as_pg "$PG_BIN/pg_ctl" -D "$dir" status >/dev/null 2>&1; then
        return 0
    fi
    as_pg "$PG_BIN/pg_ctl" -D "$dir" -l "$dir/server.log" -w -t 60 start >/dev/null
    echo started
}

cluster_stop() {
    local dir=$1
    as_pg "$PG_BIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null 2>&1 || true
}

# The program's own cluster and database.
APP_PGDATA=$ROOT/.pgdata
APP_PGPORT=${ZOVIRAV_PGPORT:-54329}
TEST_PGDATA=$ROOT/.pgtest
TEST_PGPORT=${ZOVIRAV_TEST_PGPORT:-54339}

seed_app_database() {
    ZOVIRAV_PG_ADMIN_PASSWORD=$(secret pgadmin) \
    ZOVIRAV_GESTIUNE_PASSWORD=$(secret gestiune) \
        "$BUILD_DIR/bin/schemaseed" 127.0.0.1 "$APP_PGPORT" </dev/null
}

# The program's settings file zovirav.xml in the folder $1, copied from the defaults' file $2 when
# it is missing, told the server port $3: the program connects to the port its cluster was
# started on. Every other setting, and the file's comments, stay as they are; a file without a
# port gets one.
settings_for_port() {
    local dir=$1 defaults=$2 port=$3
    local file=$dir/zovirav.xml
    if ! [[ $port =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
        log "settings_for_port: '$port' is no port number"
        return 1
    fi
    if [ ! -f "$file" ]; then
        mkdir -p "$dir"
        cp "$defaults" "$file"
    fi
    python3 - "$file" "$port" <<'PY' || { log "the settings file $file could not be changed"; return 1; }
import sys
import xml.dom.minidom as minidom

path, port = sys.argv[1], sys.argv[2]
doc = minidom.parse(path)
root = doc.documentElement

def child(parent, name):
    for n in parent.childNodes:
        if n.nodeType == n.ELEMENT_NODE and n.tagName == name:
            return n
    # a new element goes after the last one, on a line of its own, indented as that one
    e = doc.createElement(name)
    last = [n for n in parent.childNodes if n.nodeType == n.ELEMENT_NODE][-1:]
    if not last:
        parent.appendChild(e)
        return e
    before = last[0].previousSibling
    indent = before.data if before is not None and before.nodeType == before.TEXT_NODE and not before.data.strip() else '\n'
    parent.insertBefore(doc.createTextNode(indent), last[0].nextSibling)
    parent.insertBefore(e, last[0].nextSibling.nextSibling)
    return e

child(child(root, 'informatiiutilizator'), 'port').setAttribute('valoare', port)
with open(path, 'w', encoding='utf-8') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    for n in doc.childNodes:
        f.write(n.toxml() + '\n')
PY
}
