#!/usr/bin/env bash
# The office guide (docs/admin/office.md) followed as it stands: its `sh` blocks of "From a bare
# server to ten clerks" run in order, as root, against a scratch cluster made here the way
# Debian makes its first cluster, the guide's names standing for the scratch ones. Then a clerk
# made by the guide logs in with the settings the guide wrote into the workstation's zovirav.xml
# (verify-full against the guide's authority), and what must be refused is: a name the
# certificate does not carry, a connection without TLS.
#   officeguide.sh SOURCE_ROOT BIN_DIR DEFAULT_ZOVIRAV_XML
set -uo pipefail
root=$1 bin=$2 defaults=$3
guide=$root/docs/admin/office.md
pgbin=${ZOVIRAV_PG_BIN:-/usr/lib/postgresql/15/bin}

if [ "$(id -u)" -ne 0 ]; then
    echo "the guide's commands are run as root (its cluster belongs to the postgres account)"
    exit 77
fi
for tool in openssl xmllint setsid runuser "$pgbin/initdb" "$pgbin/pg_ctl"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
chmod 711 "$work"
stop() {
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$work"
}
trap stop EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

# A free port on the loopback, for this run only.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# The cluster as Debian's pg_createcluster leaves it: peer for local connections, SCRAM for the
# network ones, conf.d read, the socket in its own folder.
install -d -o postgres -g postgres -m 700 "$work/data" "$work/run"
runuser -u postgres -- "$pgbin/initdb" -D "$work/data" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=peer --auth-host=scram-sha-256 >/dev/null || { echo "FAIL: initdb" >&2; exit 1; }
install -d -o postgres -g postgres -m 755 "$work/data/conf.d"
cat >> "$work/data/postgresql.conf" <<CONF
port = $port
unix_socket_directories = '$work/run'
listen_addresses = ''
fsync = off
include_dir = 'conf.d'
CONF
runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/data" -l "$work/data/server.log" -w start >/dev/null ||
    { echo "FAIL: the scratch cluster does not start" >&2; exit 1; }

# The guide's commands, its names standing for this run's.
install -d -m 755 "$work/etc"
cp "$defaults" "$work/zovirav.xml"
awk '/^## From a bare server to ten clerks/ { on = 1; next } on && /^## / { on = 0 }
     on && /^```sh$/ { code = 1; next } code && /^```$/ { code = 0; next } code' "$guide" |
    sed -e "s|/etc/postgresql/15/main|$work/data|g" \
        -e "s|/var/run/postgresql|$work/run|g" \
        -e "s|5432|$port|g" \
        -e "s|db\.birou\.local|localhost|g" \
        -e "s|192\.168\.1\.0/24|127.0.0.1/32|g" \
        -e "s|listen_addresses = '\*'|listen_addresses = '127.0.0.1'|" \
        -e "s|/root/zovirav-ca|$work/ca|g" \
        -e "s|/etc/zovirav|$work/etc|g" \
        -e "s|/usr/share/zovirav/zovirav.xml|$work/zovirav.xml|g" > "$work/guide.sh"
[ "$(grep -c . "$work/guide.sh")" -gt 20 ] || fail "the guide's commands were not found in $guide"
grep -q 'db\.birou\|/etc/postgresql\|5432' "$work/guide.sh" && fail "a name of the guide was left unreplaced"

# What the machine of the test stands in for: the packages are there, the service is the
# scratch cluster, the postgres account runs with the scratch socket, the workstation copies the
# authority's certificate from the server (the same machine), and the passwords the guide asks
# for are typed in.
declare -A password=([postgres]=AdminP4ss [gestiune]=Gest1une [ana]=AnaParola9)
cat > "$work/prelude.sh" <<PRE
set -euo pipefail
export PATH="$bin:\$PATH" PGHOST="$work/run" PGPORT="$port"
apt-get() { :; }
systemctl() { runuser -u postgres -- "$pgbin/pg_ctl" -D "$work/data" -l "$work/data/server.log" -w restart >/dev/null; }
scp() { cp "\${1#*:}" "\$2"; }
sudo() {
    [ "\$1" = -u ] && [ "\$2" = postgres ] || { echo "unexpected sudo \$*" >&2; return 1; }
    shift 2
    local answer=
    case "\$*" in
        *'\\password postgres'*) answer=${password[postgres]} ;;
        *'\\password gestiune'*) answer=${password[gestiune]} ;;
        *'\\password ana'*) answer=${password[ana]} ;;
    esac
    printf '%s\n%s\n' "\$answer" "\$answer" | runuser -u postgres -- env PATH="\$PATH" PGHOST="\$PGHOST" PGPORT="\$PGPORT" "\$@"
}
PRE
cat "$work/prelude.sh" "$work/guide.sh" > "$work/run.sh"
# no terminal: psql takes the typed passwords from its input, schemaseed asks for none
if ! (cd "$work" && setsid -w bash "$work/run.sh" </dev/null >"$work/guide.out" 2>&1); then
    cat "$work/guide.out" >&2
    tail -20 "$work/data/server.log" >&2
    fail "the guide's commands failed"
fi
grep -qx on "$work/guide.out" || fail "step 5: the server does not say ssl is on"

# The workstation's settings as the guide left them.
setting() { xmllint --xpath "string(/setari/informatiiutilizator/$1/@valoare)" "$work/zovirav.xml"; }
gazda=$(setting gazda) wport=$(setting port) baza=$(setting bazadedate) mode=$(setting sslmode) ca=$(setting sslrootcert)
[ "$gazda" = localhost ] && [ "$wport" = "$port" ] && [ "$mode" = verify-full ] && [ "$ca" = "$work/etc/root.crt" ] ||
    fail "zovirav.xml: gazda=$gazda port=$wport sslmode=$mode sslrootcert=$ca"

clerk() { # clerk USER HOST SSLMODE SQL: as the program connects (libpq, no user's own certificates)
    env -u PGHOST -u PGPORT HOME="$work" PGPASSWORD="${password[$1]}" PGCONNECT_TIMEOUT=10 \
        psql -X -tA "host=$2 port=$wport dbname=$baza user=$1 sslmode=$3 sslrootcert=$ca" -c "$4" 2>&1
}
out=$(clerk ana "$gazda" "$mode" "select ssl, (select count(*) from public.utilizatori) from pg_stat_ssl where pid = pg_backend_pid()")
[[ $out =~ ^t\|[1-9][0-9]*$ ]] || fail "ana over verify-full: '$out'"
out=$(clerk gestiune "$gazda" "$mode" "select pg_has_role('norvaleadministrare', 'member'), (select administrare from public.utilizatori where nume = 'gestiune')")
[ "$out" = "t|t" ] || fail "gestiune, the program's administrator: '$out'"
out=$(clerk ana 127.0.0.1 verify-full "select 1")
case "$out" in *"does not match host name"*|*"server certificate for"*) ;; *) fail "a name the certificate lacks was not refused: '$out'" ;; esac
out=$(clerk ana "$gazda" disable "select 1")
case "$out" in *"no pg_hba.conf entry"*) ;; *) fail "a connection without TLS was not refused: '$out'" ;; esac

[ "$failures" -eq 0 ] && echo "the office guide sets up the server: ok"
exit $((failures > 0))
