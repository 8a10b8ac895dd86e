# Sourced by the scripts: where the Firebird 5 tarball is, where it is unpacked, its port.
# The tarball's default is the shared folder beside the repository (beside the main checkout for
# a git worktree).
quib01_fb5_padrao() {
  local raiz comum
  raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  comum=$(git -C "$raiz" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
  for base in "$raiz/.." "${comum:+$comum/../..}"; do
    [ -n "$base" ] && [ -d "$base/shared/firebird5" ] && { (cd "$base/shared/firebird5" && pwd); return; }
  done
  echo "$raiz/../shared/firebird5"
}
export QUIB01_FB5_TARBALL="${QUIB01_FB5_TARBALL:-$(quib01_fb5_padrao)/firebird-5.0.4-debian12-amd64.tar.xz}"
unset -f quib01_fb5_padrao
export QUIB01_FB5_DIR="${QUIB01_FB5_DIR:-/var/tmp/quib01-fb5}"
export QUIB01_FB5_ROOT="$QUIB01_FB5_DIR/firebird-5.0.4"
export QUIB01_FB5_PORT="${QUIB01_FB5_PORT:-3055}"
