#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests: scripts/test.sh builds those),
# starts the checkout's PostgreSQL cluster, creates the database and starts the payroll program.
# The program needs a desktop session (a display); the cluster keeps running after the program
# ends: scripts/stop.sh stops it.
source "$(dirname "$0")/common.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    log "no display: run the program from a desktop session (DISPLAY or WAYLAND_DISPLAY unset)"
    exit 1
fi
install_packages
build_project programs
cluster_start "$APP_PGDATA" "$APP_PGPORT" >/dev/null
seed_app_database
log "database norvale on 127.0.0.1:$APP_PGPORT; the password of gestiune is in .local/gestiune.secret"
log "the server keeps running after the program: scripts/stop.sh stops it"
# Run from the checkout, the program keeps the user's settings and working files (and its log,
# zovirav.log) in the checkout's .local/, next to its cluster; the installed program keeps them
# in ~/.config/zovirav and ~/.local/share/zovirav.
export ZOVIRAV_CONFIG_DIR=${ZOVIRAV_CONFIG_DIR:-$LOCAL_DIR/config}
export ZOVIRAV_DATA_DIR=${ZOVIRAV_DATA_DIR:-$LOCAL_DIR/data}
# The program connects to the port the cluster was started on: its settings file says so, at
# every start (ZOVIRAV_PGPORT may have changed since the file was made).
settings_for_port "$ZOVIRAV_CONFIG_DIR" "$BUILD_DIR/bin/zovirav.xml" "$APP_PGPORT"
cd "$BUILD_DIR/bin"
exec ./zovirav "$@"
