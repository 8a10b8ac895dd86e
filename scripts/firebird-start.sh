#!/usr/bin/env bash
# Starts Debian's Firebird 3 SuperServer on 127.0.0.1:3050 without a service manager and sets the
# SYSDBA password the tests use ($QUIB01_FB_PASSWORD). Safe to run again while the server runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/firebird-env.sh"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
as_firebird() { $sudo runuser -u firebird -- "$@"; }

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

$sudo mkdir -p /run/firebird3.0 /tmp/firebird "$QUIB01_DB_DIR"
$sudo chown firebird:firebird /run/firebird3.0 /tmp/firebird "$QUIB01_DB_DIR"
$sudo chmod 0777 "$QUIB01_DB_DIR"

isql_login() { isql-fb -q -user "$QUIB01_FB_USER" -password "$QUIB01_FB_PASSWORD" "$@"; }
ping_db="$QUIB01_FB_HOST/3050:$QUIB01_DB_DIR/ping.fdb"
login_ok() {
  [ -f "$QUIB01_DB_DIR/ping.fdb" ] || echo "create database '$ping_db';" | isql_login >/dev/null 2>&1 || true
  echo "select 1 from rdb\$database;" | isql_login "$ping_db" >/dev/null 2>&1
}

# A server that runs with another password (started by the package with its random one, say)
# is restarted with ours.
if listening && ! login_ok; then
  bash "$here/firebird-stop.sh"
fi

if ! listening; then
  # The security database can be changed embedded only while no server holds it.
  echo "create or alter user $QUIB01_FB_USER password '$QUIB01_FB_PASSWORD';" |
    as_firebird isql-fb -q -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb >/dev/null
  # setsid: the server outlives the shell that started it.
  setsid $sudo runuser -u firebird -- /usr/sbin/fbguard -daemon -forever </dev/null >/dev/null 2>&1
  for _ in $(seq 1 100); do listening && break; sleep 0.1; done
  listening || { echo "Firebird did not start listening on 127.0.0.1:3050" >&2; exit 1; }
fi

if ! login_ok; then
  echo "Firebird runs but does not accept $QUIB01_FB_USER with \$QUIB01_FB_PASSWORD" >&2
  exit 1
fi
echo "Firebird 3 is listening on 127.0.0.1:3050"
