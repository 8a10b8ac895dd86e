#!/usr/bin/env bash
# Demo on a fresh Debian 12 machine: builds, starts a local Firebird, creates a demo office and a
# demo store database from the schema, puts customer traffic into the store, sends it with
# `quib01 enviar --tipos 13` and shows what landed at the office, ledger rows included; then the same
# for store expenses, a voucher, a deposit and cash closing (`--tipos 9,10,11,12`); then receives
# master data from the office (`quib01 receber`) and sends a sale with its items and receivable
# (`quib01 enviar --tipos 1`).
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

# QUIB01_FB_PORT=3055: the demo on the Firebird 5 server (a database of its own to log in to).
ping="$QUIB01_DB_DIR/ping.fdb"
if [ "$QUIB01_FB_PORT" != 3050 ]; then
  bash "$root/scripts/firebird5-start.sh"
  ping="$QUIB01_DB_DIR/ping-$QUIB01_FB_PORT.fdb"
  [ -f "$ping" ] || echo "create database '$QUIB01_FB_HOST/$QUIB01_FB_PORT:$ping';" | isql_sysdba
fi

echo "== Demo user and databases"
isql_sysdba "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$ping" <<SQL
create or alter user $user password '$password';
grant create database to user $user;
SQL
for side in loja escritorio; do
  QUIB01_FB_USER=$user QUIB01_FB_PASSWORD=$password bash "$root/scripts/criar-banco.sh" "$demo/$side/VARMEL.GDB"
done

echo "== Customer traffic of store 01 on 12.03.2024, in the store database"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/loja/VARMEL.GDB" <<'SQL'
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
"SERVIDOR"="$QUIB01_FB_HOST/$QUIB01_FB_PORT"
"CAMINHO"="$demo/loja"
"LOCAL_SERVER"=dword:00000001
"SERVIDORLETRA"="$QUIB01_FB_HOST/$QUIB01_FB_PORT"
"CAMINHOA"="$demo/escritorio"
"LOCAL_SERVERLETRA"=dword:00000001
"USA_VARIOS_BANCOS"=dword:00000000
"Caixa_Num"=dword:00000001
REG
# The installation settings that `quib01 --headless` and the window read at start-up.
for n in NFCe NFeGeral_Salvar NFeWebServ_Visualizar NFeWebServ_AjustarAut SAT SAT_UTF8; do
  printf '"%s"=dword:00000000\n' "$n" >> "$demo/VarMEL.reg"
done
for n in NFePrint_Drive NFePrint_DeviceBaud NFePrint_PaginaDeCodigo NFeGeral_TpDanfe NFeGeral_FormaEmis \
         NFeWebServ_TpAmb NFeWebServ_Aguardar NFeWebServ_Tentativas NFeWebServ_Intervalo SAT_Modelo SAT_PagCod; do
  printf '"%s"=dword:00000001\n' "$n" >> "$demo/VarMEL.reg"
done
export VARMEL_REGISTRO="$demo/VarMEL.reg" VARMEL_HOME="$demo/home"

echo "== quib01 enviar --tipos 13 --data 12.03.2024"
"$root/build/quib01" enviar --tipos 13 --data 12.03.2024
echo "== The same again: nothing is sent twice"
"$root/build/quib01" enviar --tipos 13 --data 12.03.2024

echo "== What landed at the office"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/escritorio/VARMEL.GDB" <<'SQL'
select Loja, Data, Vendedor, QtClientes, cast(Obs as varchar(30)) as Obs from Clie01_Circula order by Data, Vendedor;
select Id, cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados order by Id;
SQL
echo "== The store's ledger"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/loja/VARMEL.GDB" <<'SQL'
select Id, cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados order by Id;
SQL

echo "== Store expenses, a voucher with its receivable, a deposit and two salesmen's cash closing of 12.03.2024"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/loja/VARMEL.GDB" <<'SQL'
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
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/escritorio/VARMEL.GDB" <<'SQL'
select Pedido, Parcela, Loja, VL_DEVI, cast(DESPESA as varchar(20)) as DESPESA from Paga01;
select Cod_Vale, Loja, Vendedor, Valor from Vales;
select Pedido, Parcela, CodClie, Vl_Devi from Rece01;
select Pedido, CONTA, VALOR, cast(HISTORICO as varchar(20)) as HISTORICO from Mov_Contas;
select LOJA, VENDEDOR, DATA, TIPO, BRUTO from Cheq01 order by VENDEDOR, TIPO;
select cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados where Tabela <> 'Clie01_Circula' order by Tabela, ChaveAndValue;
SQL

echo "== Master data at the office: states and cities, parameters, the store, accounts, areas, terms, document types, a user, a salesman, customers, a campaign, a supplier, NCM codes and rates, a promotion, colour, brand, article, photo, products with grid, barcodes and prices"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/escritorio/VARMEL.GDB" <<'SQL'
insert into Cad_Uf (Uf_Cod_Ibge, Nome_Estado, Uf) values ('35', 'Sao Paulo', 'SP');
insert into Cad_Uf (Uf_Cod_Ibge, Nome_Estado, Uf) values ('33', 'Rio de Janeiro', 'RJ');
insert into Cad_Cidade (Municipio_Cod_Ibge, Uf_Cod_Ibge, Nome_Municipio) values ('3550308', '35', 'Sao Paulo');
insert into Cad_Cidade (Municipio_Cod_Ibge, Uf_Cod_Ibge, Nome_Municipio) values ('3304557', '33', 'Rio de Janeiro');
insert into Loja01 (CodLoja, DescLoja, Ativa, Cod_Uf, Cod_Cida, Cidade, Uf) values ('01', 'Loja Centro', 'S', '35', '3550308', 'Sao Paulo', 'SP');
insert into Usuario (Codigo, Nome, Senha, Loja, Gerente, Status, DescVenda, Vendedor) values (1, 'Ana Souza', 'segredo', '01', 'N', 'A', 5, '000101');
insert into Modulo (Usuario, Modulo, Entrar, Incluir, Alterar, Excluir, Pesquisar, Todas_Loja) values ('1', 'Vendas', 'S', 'S', 'S', 'N', 'S', 'N');
insert into Vend01 (Vendedor, LojaVend, NomeVend, CpfVend, Data_Cad) values ('000101', '01', 'Ana Souza', '123.456.789-09', '01.03.2024');
insert into Clie01 (CodClie, Nome, Cod_Uf, Cod_Cida, Data_Cad) values ('000001', 'Consumidor final', '35', '3550308', '01.01.2024');
insert into Clie01 (CodClie, Nome, Cpf, Cod_Uf, Cod_Cida, Vendedor, Data_Cad) values ('000050', 'Ana Souza', '123.456.789-09', '35', '3550308', '000101', '01.03.2024');
insert into Clie01 (CodClie, Nome, Cpf, Cod_Uf, Cod_Cida, Data_Cad) values ('000051', 'Cliente de outra loja', '987.654.321-00', '33', '3304557', '01.03.2024');
insert into Forn01 (Grupo_Forn, CodForn, Nome, Fantasia, Cod_Uf, Cod_Cida, Cgc) values ('MAL', '000200', 'Malharia Paulista Ltda', 'Malharia Paulista', '35', '3550308', '12.345.678/0001-90');
insert into Grup01 (Grupo, Titulo) values ('CAM', 'Camisetas');
insert into Param01 (EMPRESA, CIDADE, UF, LOJA, CNPJ) values ('Quib Modas Ltda', 'Sao Paulo', 'SP', '01', '12.345.678/0001-90');
insert into Cad_Email (Id, Smtp, Porta, Usuario, Senha, Ssl) values (1, 'smtp.example.com', 587, 'loja@example.com', 'segredo-smtp', 'S');
insert into PlanoConta (REDUZIDA, CODIGO, DESCRICAO, TIPO_CONTA, ATIVA) values (1, '1.1.01', 'Caixa', 'A', 'S');
insert into Area01 (CodArea, "LOCAL") values ('SP', 'Capital');
insert into Cond01 (CodArea, Condicao, DESCR, PAGTO, INT1) values ('SP', '030', '30 dias', '1X', 30);
insert into Tipo_Doc (Codigo, Descricao, Ativo) values ('DP', 'Duplicata', 'S');
insert into Clie01_Promo (Id, Nome, Loja, Tipo, Ativo, Data_cad, DataIni, DataFim) values (1, 'Feed back de marco', '01', 'M', 'S', '01.03.2024', '01.03.2024', '31.03.2024');
insert into Forn_Grupo (Grupo_Forn, Descr_Grupo_Fron) values ('MAL', 'Malharias');
insert into Prod01_Ncm (Ncm, Descr, Ativo) values ('61091000', 'Camisetas de malha de algodao', 'S');
insert into Prod01_NcmTaxa (Id, Uf, Ncm, Ex, Tipo, NacionalFederal, ImportadosFederal, Estadual, Municipal, VigenciaInicio, VigenciaFim, Chave, Versao, Fonte)
  values (7, 'SP', '61091000', 0, 0, 13.4500, 15.4500, 18.0000, 0, '01.01.2024', '31.12.2099', 'A1B2C3', '24.1.A', 'IBPT');
insert into Prod01_Promo (Id, Descricao, DataIni, DataFim) values (1, 'Leve 3 pague 2', '01.03.2024', '31.03.2024');
insert into Prod01_PromoDesc (PromoId, Qtdade, DescPerc) values (1, 3, 33.33);
insert into Prod01_Cor (Cod_Cor, Nome_Cor, Descr_Abrev) values (1, 'Branco', 'BR');
insert into Prod01_Marca (Cod_Marca, CodForn, Descr) values (1, '000200', 'Paulista');
insert into Prod01_Artigo (Cod_Artigo, Descr, Descr_Abrev) values (1, 'Camiseta', 'CAM');
insert into Prod01_Foto (CodProd, FOTO, DATA) values ('CAM001', x'89504E470D0A1A0A0000000D49484452', '01.03.2024');
insert into Prod01 (CodProd, Descr, CodForn, Grupo, Un, Custo, Venda, Data_Cad, Ncm, Cod_Cor, Cod_Marca, Cod_Artigo, PromoId) values ('CAM001', 'Camiseta basica', '000200', 'CAM', 'UN', 15, 39.90, '01.03.2024', '61091000', 1, '1', 1, 1);
insert into Prod01 (CodProd, Descr, CodForn, Grupo, Un, Custo, Venda, Data_Cad, Ncm, Cod_Cor, Cod_Marca, Cod_Artigo) values ('CAM002', 'Camiseta gola V', '000200', 'CAM', 'UN', 18, 45.00, '01.03.2024', '61091000', 1, '1', 1);
insert into Qtda01 (CodProd, Numero, CodBarra, Loja1, Loja2) values ('CAM001', 'P', '7890000000017', 10, 4);
insert into Qtda01 (CodProd, Numero, CodBarra, Loja1, Loja2) values ('CAM001', 'M', '7890000000024', 8, 3);
insert into Qtda01 (CodProd, Numero, CodBarra, Loja1, Loja2) values ('CAM002', 'M', '7890000000031', 5, 0);
insert into Devi01 (CodProd, CodClie, Defeito) values ('CAM001', 'P', '7890000000017');
insert into Devi01 (CodProd, CodClie, Defeito) values ('CAM001', 'M', '7890000000024');
insert into Devi01 (CodProd, CodClie, Defeito) values ('CAM002', 'M', '7890000000031');
insert into Prod01_LojaPreco (CodProd, Loja, Venda, Data_Cad, Cod_Usr) values ('CAM001', '01', 37.90, '01.03.2024', 1);
insert into Prod01_LojaPreco (CodProd, Loja, Venda, Data_Cad, Cod_Usr) values ('CAM002', '02', 44.00, '01.03.2024', 1);
commit;
SQL

lista=UfCidade,Param01,Loja01,PlanoConta,Area01,Cond01,TipoDoc,Usuario,Vend01,Clie01,Forn01,Prod01,Qtda01,Clie01Promo
echo "== quib01 receber --cadastros $lista --todos-os-registros"
"$root/build/quib01" receber --cadastros "$lista" --todos-os-registros

echo "== What landed in the store (only the generic customer and the salesman's customer come; the user's password is not shown)"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/loja/VARMEL.GDB" <<'SQL'
select Uf_Cod_Ibge, Uf, cast(Nome_Estado as varchar(20)) as Nome_Estado from Cad_Uf order by 1;
select Municipio_Cod_Ibge, Uf_Cod_Ibge, cast(Nome_Municipio as varchar(20)) as Nome_Municipio from Cad_Cidade order by 1;
select CodLoja, cast(DescLoja as varchar(20)) as DescLoja, Cod_Uf, Cod_Cida from Loja01;
select Codigo, cast(Nome as varchar(20)) as Nome, Loja, Vendedor from Usuario;
select Usuario, cast(Modulo as varchar(12)) as Modulo, Entrar, Incluir, Excluir from Modulo;
select Vendedor, cast(NomeVend as varchar(20)) as NomeVend, CpfVend from Vend01;
select CodClie, cast(Nome as varchar(24)) as Nome, Cpf from Clie01 order by CodClie;
select CodForn, cast(Nome as varchar(24)) as Nome, Cgc from Forn01;
select Grupo, cast(Titulo as varchar(20)) as Titulo from Grup01;
select CodProd, cast(Descr as varchar(20)) as Descr, CodForn, Grupo, Venda from Prod01 order by CodProd;
select CodProd, Numero, CodBarra, Loja1 from Qtda01 order by CodProd, Numero;
select CodProd, CodClie, Defeito, Entrega from Devi01 order by Defeito;
select CodProd, Loja, Venda from Prod01_LojaPreco order by CodProd;
select cast(EMPRESA as varchar(20)) as EMPRESA, LOJA, CNPJ from Param01;
select Id, cast(Smtp as varchar(20)) as Smtp, Porta, iif(Senha is null, 'no', 'yes') as Senha_Recebida from Cad_Email;
select REDUZIDA, CODIGO, cast(DESCRICAO as varchar(12)) as DESCRICAO from PlanoConta;
select a.CodArea, a.Local, c.Condicao, cast(c.DESCR as varchar(12)) as DESCR from Area01 a join Cond01 c on c.CodArea = a.CodArea;
select Codigo, cast(Descricao as varchar(12)) as Descricao from Tipo_Doc;
select Id, cast(Nome as varchar(20)) as Nome, Tipo from Clie01_Promo;
select Grupo_Forn, cast(Descr_Grupo_Fron as varchar(12)) as Descr from Forn_Grupo;
select n.Ncm, t.Id, t.Uf, t.NacionalFederal, t.Estadual from Prod01_Ncm n join Prod01_NcmTaxa t on t.Ncm = n.Ncm;
select p.Id, cast(p.Descricao as varchar(16)) as Descricao, d.Qtdade, d.DescPerc from Prod01_Promo p join Prod01_PromoDesc d on d.PromoId = p.Id;
select (select Nome_Cor from Prod01_Cor) as Cor, (select Descr from Prod01_Marca) as Marca, (select Descr from Prod01_Artigo) as Artigo, (select octet_length(FOTO) from Prod01_Foto) as Bytes_Foto from rdb$database;
SQL

echo "== At the office, a product registered today with its grid and price, an audit row of today, and a stock change of an older product"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/escritorio/VARMEL.GDB" <<'SQL'
insert into Prod01 (CodProd, Descr, CodForn, Grupo, Un, Custo, Venda, Data_Cad) values ('CAM003', 'Camiseta listrada', '000200', 'CAM', 'UN', 20, 49.90, current_date);
insert into Qtda01 (CodProd, Numero, CodBarra, Loja1) values ('CAM003', 'G', '7890000000048', 6);
insert into Devi01 (CodProd, CodClie, Defeito) values ('CAM003', 'G', '7890000000048');
insert into Prod01_LojaPreco (CodProd, Loja, Venda, Data_Cad, Cod_Usr) values ('CAM003', '01', 47.90, current_date, 1);
update Qtda01 set Loja1 = 99 where CodProd = 'CAM001' and Numero = 'P';
insert into Ad_Geral_Texto (End_Mac, Versao, Data, Operacao, Nome_Tabela, Nome_ChaveAndValue, Nome_Campo, Valor_Anterior, Valor_Novo, Cod_Usr)
  values ('00:11:22:33:44:55', '26.02.001', current_timestamp, 'A', 'PROD01', 'CODPROD=''CAM003''', 'VENDA', '52.90', '49.90', 1);
commit;
SQL

echo "== quib01 receber --cadastros Prod01 (only what changed since the store server's date)"
"$root/build/quib01" receber --cadastros Prod01

echo "== The store's products, grid and prices now (CAM001 P keeps its stock: the product did not change)"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/loja/VARMEL.GDB" <<'SQL'
select CodProd, cast(Descr as varchar(20)) as Descr, Venda from Prod01 order by CodProd;
select CodProd, Numero, CodBarra, Loja1 from Qtda01 order by CodProd, Numero;
select CodProd, Loja, Venda from Prod01_LojaPreco order by CodProd;
select cast(Nome_Tabela as varchar(10)) as Tabela, cast(Nome_ChaveAndValue as varchar(20)) as Chave, cast(Valor_Novo as varchar(10)) as Valor_Novo from Ad_Geral_Texto;
SQL

echo "== A sale of 12.03.2024 in the store: two items and a receivable"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/loja/VARMEL.GDB" <<'SQL'
insert into Pedi01 (Pedido, Tipo, Data, Loja, Vendedor, Bruto, CodForn, Operador, Obs)
  values ('V000000001', '1', '12.03.2024', '01', '000101', 83.80, '000001', 1, 'Venda a prazo');
insert into Movi01 (Pedido, NroItem, Loja, Dta_Ped, CodProd, Numero, Tipo, Preco, Qtdade, Vl_Bc)
  values ('V000000001', 1, '01', '12.03.2024', 'CAM001', 'M', '1', 37.90, 1, 37.90);
insert into Movi01 (Pedido, NroItem, Loja, Dta_Ped, CodProd, Numero, Tipo, Preco, Qtdade, Vl_Bc)
  values ('V000000001', 2, '01', '12.03.2024', 'CAM002', 'M', '1', 45.90, 1, 45.90);
insert into Rece01 (Pedido, Parcela, Loja, CodClie, TipoDoc, Data, Dta_Venci, Vl_Devi, Obs)
  values ('V000000001', '001', '01', '000001', 'DP', '12.03.2024 16:40:00', '12.04.2024', 83.80, 'Primeira parcela');
commit;
SQL

echo "== quib01 enviar --tipos 1 --data 12.03.2024"
"$root/build/quib01" enviar --tipos 1 --data 12.03.2024
echo "== The same again: nothing is sent twice"
"$root/build/quib01" enviar --tipos 1 --data 12.03.2024

echo "== What landed at the office"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/escritorio/VARMEL.GDB" <<'SQL'
select Pedido, Tipo, Data, Loja, Vendedor, Bruto, CodForn from Pedi01;
select Pedido, NroItem, CodProd, Numero, Tipo, Preco, Qtdade from Movi01 order by NroItem;
select Pedido, Parcela, CodClie, Vl_Devi, Dta_Venci from Rece01 where Pedido = 'V000000001';
select cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados where Tabela in ('Pedi01', 'Rece01') order by Tabela, ChaveAndValue;
SQL
echo "== The store's ledger of the sale"
isql_demo "$QUIB01_FB_HOST/$QUIB01_FB_PORT:$demo/loja/VARMEL.GDB" <<'SQL'
select cast(Tabela as varchar(16)) as Tabela, cast(ChaveAndValue as varchar(30)) as ChaveAndValue, Operacao, ReEnviar from Ac_SincronizacaoDeDados where Tabela in ('Pedi01', 'Rece01') order by Tabela, ChaveAndValue;
SQL
