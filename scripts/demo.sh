#!/usr/bin/env bash
# Demo on a fresh Debian 12 machine: builds, starts a local Firebird, creates a demo office and a
# demo store database from the schema, puts customer traffic into the store, sends it with
# `quib01 enviar --tipos 13` and shows what landed at the office, ledger rows included; then the same
# for store expenses, a voucher, a deposit and cash closing (`--tipos 9,10,11,12`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
bash "$root/scripts/firebird-start.sh"
. "$root/scripts/firebird-env.sh"

demo="$QUIB01_DB_DIR/demo"
user=QUIB01DEMO
# The installation's stored password (CNH) is left empty, which the password rule turns into "vtq".
password=vtq
mkdir -p "$demo/loja" "$demo/escritorio" "$demo/home"
chmod 0777 "$demo" "$demo/loja" "$demo/escritorio"

isql_sysdba() { isql-fb -q -user "$QUIB01_FB_USER" -password "$QUIB01_FB_PASSWORD" "$@"; }
isql_demo() { isql-fb -q -user "$user" -password "$password" "$@"; }

echo "== Demo user and databases"
isql_sysdba "$QUIB01_FB_HOST:$QUIB01_DB_DIR/ping.fdb" <<SQL
create or alter user $user password '$password';
grant create database to user $user;
SQL
for side in loja escritorio; do
  QUIB01_FB_USER=$user QUIB01_FB_PASSWORD=$password bash "$root/scripts/criar-banco.sh" "$demo/$side/VARMEL.GDB"
done

echo "== Customer traffic of store 01 on 12.03.2024, in the store database"
isql_demo "$QUIB01_FB_HOST:$demo/loja/VARMEL.GDB" <<'SQL'
insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, Obs, Cod_Usr)
  values ('01', '12.03.2024', '000101', 'P', 37, 'Manhã movimentada', 1);
insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, Obs, Cod_Usr)
  values ('01', '12.03.2024', '000102', 'P', 21, 'Promoção de março', 1);
insert into Clie01_Circula (Loja, Data, Vendedor, VendedorPresenca, QtClientes, Obs, Cod_Usr)
  values ('01', '11.03.2024', '000101', 'P', 15, 'Dia anterior', 1);
commit;
SQL

# The installation registry, as a registry export file.
cat > "$demo/VarMEL.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Bramolini\\VarMEL]
"LOJA"="01"
"UsaBancoOffLine"=dword:00000001
"USER"="$user"
"SERVIDOR"="$QUIB01_FB_HOST"
"CAMINHO"="$demo/loja"
"LOCAL_SERVER"=dword:00000001
"SERVIDORLETRA"="$QUIB01_FB_HOST"
"CAMINHOA"="$demo/escritorio"
"LOCAL_SERVERLETRA"=dword:00000001
REG
export VARMEL_REGISTRO="$demo/VarMEL.reg" VARMEL_HOME="$demo/home"

echo "== quib01 enviar --tipos 13 --data 12.03.2024"
"$root/build/quib01" enviar --tipos 13 --data 12.03.2024
echo "== The same again: nothing is sent twice"
"$root/build/quib01" enviar --tipos 13 --data 12.03.2024

echo "== What landed at the office"
isql_demo "$QUIB01_FB_HOST:$demo/escritorio/VARMEL.GDB" <<'SQL'
select Loja, Data, Vendedor, QtClientes, cast(Obs as varchar(30)) as Obs from Clie01_Circula order by Data, Vendedor;
select Id, cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados order by Id;
SQL
echo "== The store's ledger"
isql_demo "$QUIB01_FB_HOST:$demo/loja/VARMEL.GDB" <<'SQL'
select Id, cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados order by Id;
SQL

echo "== Store expenses, a voucher with its receivable, a deposit and two salesmen's cash closing of 12.03.2024"
isql_demo "$QUIB01_FB_HOST:$demo/loja/VARMEL.GDB" <<'SQL'
insert into Paga01 (Pedido, Parcela, Loja, DATA, DTA_VENCI, VL_DEVI, TIPODOC, AMREFE, TIPO, DESPESA)
  values ('D000000001', '001', '01', '12.03.2024', '12.03.2024', 184.90, 'DIN', 'L', 'D', 'Conta de luz');
insert into Vales (Cod_Vale, Data, Loja, Vendedor, Valor, Obs, Operador)
  values (42, '12.03.2024 10:15:00', '01', '000101', 50.00, 'Vale transporte', 1);
insert into Rece01 (Pedido, Parcela, Loja, CodClie, TipoDoc, Data, Dta_Venci, Vl_Devi, Obs)
  values ('VALE000042', '001', '01', '000900', 'VL', '12.03.2024 10:15:00', '10.04.2024', 50.00, 'Desconto em folha');
insert into Mov_Contas (Pedido, Parcela, Loja, CONTA, DATA, TIPODOC, HISTORICO, TIPO, VALOR)
  values ('DEP0000001', '001', '01', 'CAIXA', '12.03.2024', 'DEP', 'Depósito do dia', 'D', 1250.00);
insert into Cheq01 (LOJA, VENDEDOR, DATA, TIPO, BRUTO, VL_DEVI, OBS) values ('01', '000101', '12.03.2024', 'DI', 800, 800, 'Dinheiro');
insert into Cheq01 (LOJA, VENDEDOR, DATA, TIPO, BRUTO, VL_DEVI, OBS) values ('01', '000101', '12.03.2024', 'CC', 300, 300, 'Cartão');
insert into Cheq01 (LOJA, VENDEDOR, DATA, TIPO, BRUTO, VL_DEVI, OBS) values ('01', '000102', '12.03.2024', 'DI', 450, 450, 'Dinheiro');
commit;
SQL

echo "== quib01 enviar --tipos 9,10,11,12 --data 12.03.2024"
"$root/build/quib01" enviar --tipos 9,10,11,12 --data 12.03.2024

echo "== What landed at the office"
isql_demo "$QUIB01_FB_HOST:$demo/escritorio/VARMEL.GDB" <<'SQL'
select Pedido, Parcela, Loja, VL_DEVI, cast(DESPESA as varchar(20)) as DESPESA from Paga01;
select Cod_Vale, Loja, Vendedor, Valor from Vales;
select Pedido, Parcela, CodClie, Vl_Devi from Rece01;
select Pedido, CONTA, VALOR, cast(HISTORICO as varchar(20)) as HISTORICO from Mov_Contas;
select LOJA, VENDEDOR, DATA, TIPO, BRUTO from Cheq01 order by VENDEDOR, TIPO;
select cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados where Tabela <> 'Clie01_Circula' order by Tabela, ChaveAndValue;
SQL
