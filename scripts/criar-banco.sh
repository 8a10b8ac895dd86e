#!/usr/bin/env bash
# Creates a fresh database (default character set WIN1252) from schema/schema.sql on the local
# server ($QUIB01_FB_HOST, port $QUIB01_FB_PORT). Usage: scripts/criar-banco.sh /path/to/database.fdb   (an existing file is replaced)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/firebird-env.sh"
[ $# -eq 1 ] || { echo "usage: $0 /path/to/database.fdb" >&2; exit 2; }
db=$1
rm -f "$db"
isql-fb -q -bail <<SQL
create database '$QUIB01_FB_HOST/$QUIB01_FB_PORT:$db' user '$QUIB01_FB_USER' password '$QUIB01_FB_PASSWORD'
  page_size 8192 default character set WIN1252;
input '$here/../schema/schema.sql';
SQL
