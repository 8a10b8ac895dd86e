# Sourced by the scripts: where the local Firebird server listens and how tests log in.
export QUIB01_FB_HOST="${QUIB01_FB_HOST:-127.0.0.1}"
# The server's port: 3050 is Debian's Firebird 3, 3055 the Firebird 5 of scripts/firebird5-start.sh.
export QUIB01_FB_PORT="${QUIB01_FB_PORT:-3050}"
export QUIB01_FB_USER="${QUIB01_FB_USER:-SYSDBA}"
export QUIB01_FB_PASSWORD="${QUIB01_FB_PASSWORD:-masterkey}"
# Folder for the demo, test and benchmark databases; the server (user firebird) must write it.
export QUIB01_DB_DIR="${QUIB01_DB_DIR:-/var/tmp/quib01-db}"
