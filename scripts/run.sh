#!/usr/bin/env bash
# Installs what is missing, builds, starts the checkout's PostgreSQL cluster,
# creates the database and starts the payroll program.
source "$(dirname "$0")/common.sh"
install_packages
build_project
cluster_start "$APP_PGDATA" "$APP_PGPORT" >/dev/null
seed_app_database
log "database norvale on 127.0.0.1:$APP_PGPORT; the password of gestiune is in .local/gestiune.secret"
cd "$BUILD_DIR/bin"
exec ./zovirav "$@"
