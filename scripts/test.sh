#!/usr/bin/env bash
# The same set-up as scripts/run.sh, then every test through ctest on a cluster of its own.
# Stops every server it started.
source "$(dirname "$0")/common.sh"
install_packages
build_project

started=()
stop_started() { local d; for d in "${started[@]}"; do cluster_stop "$d"; done; }
trap stop_started EXIT

[ "$(cluster_start "$APP_PGDATA" "$APP_PGPORT")" = started ] && started+=("$APP_PGDATA")
seed_app_database
[ "$(cluster_start "$TEST_PGDATA" "$TEST_PGPORT")" = started ] && started+=("$TEST_PGDATA")

export ZOVIRAV_TEST_PGHOST=127.0.0.1
export ZOVIRAV_TEST_PGPORT=$TEST_PGPORT
export ZOVIRAV_TEST_PGPASSWORD
ZOVIRAV_TEST_PGPASSWORD=$(secret pgadmin)
export QT_QPA_PLATFORM=offscreen

# The matrix of companies through every month (label d112matrix) and the roads of the keys in every
# order and with the customers' switches (label roadsmatrix) run only when asked for by name.
exclude=(-LE '^(d112matrix|roadsmatrix)$')
case " $* " in *d112matrix*|*roadsmatrix*) exclude=() ;; esac

cd "$BUILD_DIR"
ctest --output-on-failure -j "$(build_jobs)" --timeout 900 "${exclude[@]}" "$@" </dev/null
