#!/usr/bin/env bash
# The Debian package on this machine, as a store server gets it: built with CPack, checked by
# lintian and systemd-analyze, installed with dpkg -i, the installed program run (--version, a key
# written by `registro --criar`, `verificar` against two fresh test databases as the service
# user), then removed (data and key stay) and purged (the program folder goes). Needs root, the
# build in build/, a running Firebird server and the test template database ($QUIB01_MODELO).
# Leaves nothing of the package behind: what the installation created is removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/firebird-env.sh"

falhar() { echo "testar-pacote: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || falhar "precisa de root (dpkg -i)"
for ferramenta in cpack dpkg lintian systemd-analyze runuser; do
  command -v "$ferramenta" >/dev/null || falhar "falta $ferramenta (scripts/install-deps.sh)"
done
[ -f "${QUIB01_MODELO:-}" ] || falhar "falta o banco modelo \$QUIB01_MODELO (scripts/criar-banco.sh)"
if dpkg-query -W quib01 >/dev/null 2>&1; then falhar "o pacote quib01 já está instalado aqui"; fi

trabalho=$(mktemp -d)
usuario_antes=$(getent passwd quib01 || true)
limpar() {
  dpkg --purge quib01 >/dev/null 2>&1 || true
  if [ -z "$usuario_antes" ]; then
    userdel quib01 >/dev/null 2>&1 || true
    getent group quib01 >/dev/null && groupdel quib01 >/dev/null 2>&1 || true
    rm -rf /var/lib/quib01 /etc/quib01
  fi
  rm -rf "$trabalho"
}
trap limpar EXIT

echo "== cpack -G DEB"
(cd "$root/build" && cpack -G DEB -B "$trabalho/pacote" >/dev/null)
deb=$(ls "$trabalho"/pacote/quib01_*.deb)

echo "== lintian"
# The tag kept on purpose, explained in the README ("Debian package").
permitidas='^(dir-or-file-in-opt)$'
lintian --tag-display-limit 0 "$deb" > "$trabalho/lintian.txt" 2>&1 || true
cat "$trabalho/lintian.txt"
inesperadas=$(sed -n 's/^[EWI]: quib01[^:]*: \([a-z0-9-]*\).*/\1/p' "$trabalho/lintian.txt" | sort -u | grep -Ev "$permitidas" || true)
[ -z "$inesperadas" ] || falhar "lintian: $inesperadas"

echo "== dpkg -i"
dpkg -i "$deb"
# The package's version 2.6.2.1 is the program's 26.02.001.
IFS=. read -r maior menor versao compilacao <<< "$(dpkg-query -W -f='${Version}' quib01)"
esperada=$(printf 'quib01 %s%s.%02d.%03d' "$maior" "$menor" "$versao" "$compilacao")
[ "$(/usr/bin/quib01 --version)" = "$esperada" ] || falhar "quib01 --version: $(/usr/bin/quib01 --version), esperava $esperada"
[ "$(stat -c %U /opt/quib01)" = quib01 ] || falhar "/opt/quib01 não é do usuário quib01"
[ -d /var/lib/quib01/VarMEL ] || falhar "falta /var/lib/quib01/VarMEL"
dpkg-deb -c "$deb" > "$trabalho/conteudo.txt"
for arquivo in usr/share/man/man1/quib01.1.gz usr/share/bash-completion/completions/quib01 lib/systemd/system/quib01.service \
               usr/share/doc/quib01/examples/Quib01.cfg usr/share/doc/quib01/copyright; do
  grep -q " \./$arquivo\$" "$trabalho/conteudo.txt" || falhar "falta $arquivo no pacote"
done

echo "== systemd-analyze verify / security"
# The man page named by Documentation= is checked above; verify looks at the unit itself.
systemd-analyze verify --man=no /lib/systemd/system/quib01.service
systemd-analyze security --offline=true /lib/systemd/system/quib01.service > "$trabalho/seguranca.txt" 2>&1 || true
nivel=$(sed -n 's/.*Overall exposure level for quib01.service: *\([0-9.]*\) *\([A-Z]*\).*/\1 \2/p' "$trabalho/seguranca.txt")
echo "exposição: $nivel"
case "$nivel" in
  *SAFE|*OK|*MEDIUM) ;;
  *) cat "$trabalho/seguranca.txt"; falhar "systemd-analyze security: '$nivel' (no máximo MEDIUM)" ;;
esac

echo "== registro --criar e verificar, como o usuário do serviço"
for lado in loja escritorio; do
  install -d -m 0777 "$trabalho/$lado"
  cp "$QUIB01_MODELO" "$trabalho/$lado/VARMEL.GDB"
  chmod 0666 "$trabalho/$lado/VARMEL.GDB"
done
install -d -m 1777 "$trabalho/travas"
chmod 0755 "$trabalho"
printf '%s\n' "$QUIB01_FB_PASSWORD" | VARMEL_REGISTRO=/etc/quib01/VarMEL.reg quib01 registro --criar --loja 02 \
  --usuario "$QUIB01_FB_USER" --servidor-loja "$QUIB01_FB_HOST" --pasta-loja "$trabalho/loja" \
  --servidor-escritorio="$QUIB01_FB_HOST" --pasta-escritorio="$trabalho/escritorio"
[ "$(stat -c '%G %a' /etc/quib01/VarMEL.reg)" = "quib01 640" ] || falhar "a chave não é 0640 do grupo quib01"
runuser -u quib01 -- env VARMEL_REGISTRO=/etc/quib01/VarMEL.reg VARMEL_HOME=/var/lib/quib01/VarMEL \
  QUIB01_PASTA_TRAVAS="$trabalho/travas" quib01 verificar || falhar "quib01 verificar instalado"

echo "== dpkg -r: dados e chave ficam"
dpkg -r quib01
[ ! -e /usr/bin/quib01 ] || falhar "/usr/bin/quib01 ficou depois da remoção"
[ -d /var/lib/quib01/VarMEL ] || falhar "a remoção apagou a pasta de dados"
[ -f /etc/quib01/VarMEL.reg ] || falhar "a remoção apagou a chave"

echo "== dpkg --purge: a pasta do programa sai, dados e chave ficam"
dpkg --purge quib01
[ ! -e /opt/quib01 ] || falhar "/opt/quib01 ficou depois do purge"
[ -d /var/lib/quib01/VarMEL ] && [ -f /etc/quib01/VarMEL.reg ] || falhar "o purge apagou dados ou chave"
echo "testar-pacote: tudo certo"
