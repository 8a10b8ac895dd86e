#!/usr/bin/env bash
# The whole test run on a fresh Debian 12 machine: packages, build, local Firebird, every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
bash "$root/scripts/firebird-start.sh"
. "$root/scripts/firebird-env.sh"

# One template database from the schema for the whole run; each test copies it.
export QUIB01_MODELO="$QUIB01_DB_DIR/modelo-testes-$$.fdb"
trap 'rm -f "$QUIB01_MODELO"' EXIT
bash "$root/scripts/criar-banco.sh" "$QUIB01_MODELO" >/dev/null

cd "$root/build"
ctest --output-on-failure -j2 "$@"
bash "$root/scripts/testar-pacote.sh"
bash "$root/scripts/test-firebird5.sh"
