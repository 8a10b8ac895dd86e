#!/usr/bin/env bash
# The array and end-to-end tests again with the Firebird 5 server of the shared tarball: arrays
# as batches through its client library (and as blocks through Debian's), then the mixed chains
# (store on Firebird 3 and office on Firebird 5, and the reverse). Expects build/ built and the
# Firebird 3 server started (scripts/test.sh runs it after the whole suite). Extra arguments go to
# every ctest call.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/firebird-env.sh"
. "$root/scripts/firebird5-env.sh"
bash "$root/scripts/firebird5-start.sh"

# One template per server for the whole run.
modelo3="$QUIB01_DB_DIR/modelo-fb3-$$.fdb" modelo5="$QUIB01_DB_DIR/modelo-fb5-$$.fdb"
trap 'rm -f "$modelo3" "$modelo5"' EXIT
QUIB01_FB_PORT=3050 bash "$root/scripts/criar-banco.sh" "$modelo3" >/dev/null
QUIB01_FB_PORT=$QUIB01_FB5_PORT bash "$root/scripts/criar-banco.sh" "$modelo5" >/dev/null
unset QUIB01_MODELO
export "QUIB01_MODELO_3050=$modelo3" "QUIB01_MODELO_$QUIB01_FB5_PORT=$modelo5"

# The toolkit's arrays, the import pattern and the tables that receive or send in arrays; the
# transfers end to end.
arrays='^(ToolkitBanco|ToolkitNomes|LinhaRecusadaBanco|SaltarRecusadasBanco|SelecaoEmFatias|PadraoTeste|Prod01NcmTeste|CirculacaoEmLotes|GruposBanco)\.'
pontaAPonta='^(EnvioCortado|ComandoReceberTeste|ReceberCadastrosTeste|ComandoMovimentosBanco|Pedi01Banco|SincronizarMovimentosBanco|Prod01Teste|TabelasSimplesTeste)\.'
# Which of two store rows with one key (a source without the shipped key) reaches the office
# follows the order the store's server reads them in, another one on Firebird 5.
fora='^SincronizarMovimentosBanco\.DoisRegistrosDoMesmoGrupoDeixamSoOSegundo$'
# A store day sent, master data received: both sides checked.
cadeia='^(EnvioCortado\.DiaInteiroSemCorteDeixaOEscritorioIgualALoja|ReceberCadastrosTeste\.ProdutosDePontaAPontaEUmaExcecaoQueEscapa|ComandoReceberTeste\..*)$'

fb5=(env "FIREBIRD=$QUIB01_FB5_ROOT" "LD_LIBRARY_PATH=$QUIB01_FB5_ROOT/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}")
rodar() {  # title, then env assignments and the ctest pattern
  echo "== $1"
  shift
  (cd "$root/build" && "$@" --output-on-failure -j2 "${extras[@]}")
}
extras=("$@")
rodar "Firebird 5, its client library (batches)" \
  "${fb5[@]}" QUIB01_FB_PORT="$QUIB01_FB5_PORT" QUIB01_FB_LOTES=1 ctest -R "$arrays|$pontaAPonta" -E "$fora"
rodar "Firebird 5, Debian's Firebird 3 client library (blocks)" \
  env QUIB01_FB_PORT="$QUIB01_FB5_PORT" QUIB01_FB_LOTES=0 ctest -R "$arrays"
rodar "Store on Firebird 3, office on Firebird 5" \
  "${fb5[@]}" QUIB01_FB_PORT=3050 QUIB01_FB_PORT_ESCRITORIO="$QUIB01_FB5_PORT" ctest -R "$cadeia"
rodar "Store on Firebird 5, office on Firebird 3" \
  "${fb5[@]}" QUIB01_FB_PORT="$QUIB01_FB5_PORT" QUIB01_FB_PORT_ESCRITORIO=3050 ctest -R "$cadeia"
