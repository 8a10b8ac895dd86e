#!/usr/bin/env bash
# Starts the Firebird 5 server from the shared tarball on 127.0.0.1:$QUIB01_FB5_PORT (3055), beside
# Debian's Firebird 3 on 3050, with the SYSDBA password the tests use ($QUIB01_FB_PASSWORD). The
# tarball is checked and unpacked once into $QUIB01_FB5_DIR. Safe to run again while it runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/firebird-env.sh"
. "$here/firebird5-env.sh"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ ! -x "$QUIB01_FB5_ROOT/bin/firebird" ]; then
  [ -f "$QUIB01_FB5_TARBALL" ] || { echo "No Firebird 5 tarball at $QUIB01_FB5_TARBALL" >&2; exit 1; }
  if [ -f "$QUIB01_FB5_TARBALL.sha256" ]; then
    (cd "$(dirname "$QUIB01_FB5_TARBALL")" && sha256sum --quiet -c "$(basename "$QUIB01_FB5_TARBALL").sha256")
  fi
  $sudo mkdir -p "$QUIB01_FB5_DIR"
  $sudo tar -xJf "$QUIB01_FB5_TARBALL" -C "$QUIB01_FB5_DIR"
fi
$sudo mkdir -p "$QUIB01_DB_DIR"
$sudo chmod 0777 "$QUIB01_DB_DIR"

# The server runs as user firebird, like the Firebird 3 one, so both write the same database folder.
$sudo env FB5_ROOT="$QUIB01_FB5_ROOT" FB5_PORT="$QUIB01_FB5_PORT" FB5_SYSDBA_PASSWORD="$QUIB01_FB_PASSWORD" \
  bash "$QUIB01_FB5_ROOT/start-fb5.sh" firebird >/dev/null

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$QUIB01_FB5_PORT") 2>/dev/null; }
listening || { echo "Firebird 5 did not start listening on 127.0.0.1:$QUIB01_FB5_PORT" >&2; exit 1; }
echo "Firebird 5 is listening on 127.0.0.1:$QUIB01_FB5_PORT"
