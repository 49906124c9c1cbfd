#!/usr/bin/env bash
# Stops the checkout's PostgreSQL cluster that scripts/run.sh started (.pgdata, port
# ZOVIRAV_PGPORT or 54329). The test cluster is stopped by scripts/test.sh itself.
source "$(dirname "$0")/common.sh"
if [ ! -f "$APP_PGDATA/PG_VERSION" ]; then
    log "no cluster in $APP_PGDATA"
    exit 0
fi
if as_pg "$PG_BIN/pg_ctl" -D "$APP_PGDATA" status >/dev/null 2>&1; then
    cluster_stop "$APP_PGDATA"
    log "stopped the cluster in $APP_PGDATA"
else
    log "the cluster in $APP_PGDATA is not running"
fi
