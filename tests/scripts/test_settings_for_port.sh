#!/usr/bin/env bash
# settings_for_port of scripts/common.sh: the settings file the program starts with names the
# port its cluster was started on, whatever the file held before; every other setting is kept.
# The files are read back with xmllint, which shares no code with the writer.
#   test_settings_for_port.sh SOURCE_ROOT DEFAULT_ZOVIRAV_XML
set -uo pipefail
root=$1 defaults=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

# shellcheck source=../../scripts/common.sh
source "$root/scripts/common.sh"
set +e

xpath() { xmllint --xpath "$2" "$1" 2>/dev/null; }
port_of() { xpath "$1" 'string(/setari/informatiiutilizator/port/@valoare)'; }
ports_in() { xpath "$1" 'count(//port)'; }
# The file without its port line, to compare the rest byte for byte.
rest_of() { grep -v '<port ' "$1"; }

# 1. No settings yet: the defaults copied, with the port; the rest as shipped.
settings_for_port "$work/new" "$defaults" 54345 || fail "a missing file: the step failed"
f=$work/new/zovirav.xml
[ "$(port_of "$f")" = 54345 ] || fail "a missing file: port '$(port_of "$f")', not 54345"
[ "$(ports_in "$f")" = 1 ] || fail "a missing file: $(ports_in "$f") port elements"
diff <(rest_of "$defaults") <(rest_of "$f") >&2 || fail "a missing file: the other settings differ from the defaults"

# 2. A file of the user's, with another port and settings of its own: only the port changes,
#    again at the next start with another port.
mkdir -p "$work/old"
f=$work/old/zovirav.xml
sed -e 's|<gazda valoare="[^"]*"/>|<gazda valoare="10.0.0.5"/>|' -e 's|<port valoare="[^"]*"/>|<port valoare="5432"/>|' \
    "$defaults" >"$f"
cp "$f" "$work/old.before"
for port in 54346 54347; do
    settings_for_port "$work/old" "$defaults" "$port" || fail "the user's file: the step failed"
    [ "$(port_of "$f")" = "$port" ] || fail "the user's file: port '$(port_of "$f")', not $port"
    [ "$(ports_in "$f")" = 1 ] || fail "the user's file: $(ports_in "$f") port elements"
done
[ "$(xpath "$f" 'string(/setari/informatiiutilizator/gazda/@valoare)')" = 10.0.0.5 ] || fail "the user's host is lost"
diff <(rest_of "$work/old.before") <(rest_of "$f") >&2 || fail "the user's file: other settings changed"

# 3. A file without a port element: one is added where the program reads it.
mkdir -p "$work/noport"
f=$work/noport/zovirav.xml
rest_of "$defaults" >"$f"
settings_for_port "$work/noport" "$defaults" 54348 || fail "no port element: the step failed"
[ "$(port_of "$f")" = 54348 ] || fail "no port element: port '$(port_of "$f")', not 54348"
[ "$(ports_in "$f")" = 1 ] || fail "no port element: $(ports_in "$f") port elements"
diff <(rest_of "$defaults") <(rest_of "$f") >&2 || fail "no port element: other settings changed"
[ "$(xpath "$f" 'string(/setari/informatiiutilizator/bazadedate/@valoare)')" = norvale ] || fail "no port element: database lost"

# 4. What is no port is refused, the file left alone.
cp "$work/old/zovirav.xml" "$work/old.now"
for bad in "" abc 0 70000 "54329\"/><x a=\""; do
    settings_for_port "$work/old" "$defaults" "$bad" 2>/dev/null && fail "port '$bad' taken"
done
cmp -s "$work/old.now" "$work/old/zovirav.xml" || fail "a refused port changed the file"

# 5. run.sh leaves the settings to this step.
grep -q 'settings_for_port "$ZOVIRAV_CONFIG_DIR"' "$root/scripts/run.sh" || fail "run.sh does not call settings_for_port"

[ "$failures" = 0 ] && echo "settings_for_port: all cases pass"
exit $((failures > 0))
