#!/usr/bin/env bash
# Stops the Firebird 3 server that firebird-start.sh started (Debian's /usr/sbin/firebird only: the
# Firebird 5 server of firebird5-start.sh, also named firebird, goes on running).
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
debian() {
  for pid in $(pgrep -x firebird || true); do
    [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = /usr/sbin/firebird ] && echo "$pid"
  done
  return 0
}
$sudo pkill -x fbguard 2>/dev/null || true
pids=$(debian)
[ -z "$pids" ] || $sudo kill $pids 2>/dev/null || true
for _ in $(seq 1 50); do [ -z "$(debian)" ] && exit 0; sleep 0.1; done
echo "Firebird did not stop" >&2; exit 1
