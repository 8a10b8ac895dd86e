#!/usr/bin/env bash
# Stops the Firebird 5 server that firebird5-start.sh started (by its own pid file only).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/firebird5-env.sh"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
[ -x "$QUIB01_FB5_ROOT/stop-fb5.sh" ] || exit 0
$sudo env FB5_ROOT="$QUIB01_FB5_ROOT" bash "$QUIB01_FB5_ROOT/stop-fb5.sh" >/dev/null
echo "Firebird 5 stopped"
