#!/usr/bin/env bash
# Stops the Firebird server that firebird-start.sh started.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo pkill -x fbguard 2>/dev/null || true
$sudo pkill -x firebird 2>/dev/null || true
for _ in $(seq 1 50); do pgrep -x firebird >/dev/null || exit 0; sleep 0.1; done
echo "Firebird did not stop" >&2; exit 1
