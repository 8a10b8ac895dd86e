-- Quib01 database schema
--
-- Tables, keys, generators and triggers of the VarMEL retail databases as the
-- Quib01 synchronization agent reads and writes them. The same script builds
-- both the store database and the head office database: the two share one
-- layout, and the agent copies rows between them table by table.
--
-- Run with isql-fb while connected to a freshly created, empty database whose
-- default character set is WIN1252 (the database itself is created by the
-- caller). Identifiers are unquoted on purpose, so Firebird stores them in
-- upper case and every statement of the agent can name them in any case.
--
-- Column kinds follow what the agent binds: texts are VARCHAR, whole numbers
-- INTEGER, rates and quantities DOUBLE PRECISION, money NUMERIC(15,2) or
-- NUMERIC(15,4), calendar days DATE, moments TIMESTAMP, files and pictures
-- binary blobs, documents text blobs. No table column is BIGINT.

-- =====================================================================
-- Generators
-- =====================================================================

-- new customer codes (six digits, or the store code followed by four); 000001 is
-- the generic customer, so the first code handed out is 000002
CREATE GENERATOR GEN_CLIE01;
SET GENERATOR GEN_CLIE01 TO 1;

-- identifiers of the sync ledger rows
CREATE GENERATOR Gen_Ac_SincronizacaoDeDados;

-- =====================================================================
-- Places, parameters and stores
-- =====================================================================

-- states (IBGE code, name, abbreviation)
CREATE TABLE Cad_Uf (
    Uf_Cod_Ibge VARCHAR(2) NOT NULL,
    Nome_Estado VARCHAR(60),
    Uf VARCHAR(2),
    CONSTRAINT PK_CAD_UF PRIMARY KEY (Uf_Cod_Ibge)
);

-- cities (IBGE municipality code within its state)
CREATE TABLE Cad_Cidade (
    Municipio_Cod_Ibge VARCHAR(7) NOT NULL,
    Uf_Cod_Ibge VARCHAR(2) NOT NULL,
    Nome_Municipio VARCHAR(80),
    CONSTRAINT PK_CAD_CIDADE PRIMARY KEY (Municipio_Cod_Ibge, Uf_Cod_Ibge)
);

-- outgoing e-mail accounts
CREATE TABLE Cad_Email (
    Id INTEGER NOT NULL,
    Smtp VARCHAR(100),
    Porta INTEGER,
    Usuario VARCHAR(100),
    Senha VARCHAR(100),
    Ssl VARCHAR(1),
    Replay VARCHAR(100),
    Cod_Usr INTEGER,
    CONSTRAINT PK_CAD_EMAIL PRIMARY KEY (Id)
);

-- label layouts (headers); replaced whole on every receive
CREATE TABLE Cad_Etiqueta (
    Id INTEGER NOT NULL,
    Descricao VARCHAR(60),
    QtetqPorLinha INTEGER,
    ComandoConfiguracao VARCHAR(2000),
    ComandoQtLinha VARCHAR(200),
    LogoTexto VARCHAR(2000),
    ParcelaQt INTEGER,
    CONSTRAINT PK_CAD_ETIQUETA PRIMARY KEY (Id)
);

-- label layout lines; replaced whole, may exist without their header
CREATE TABLE Cad_EtiquetaItem (
    IdEtiq INTEGER NOT NULL,
    Ordem INTEGER NOT NULL,
    NrEtiq INTEGER NOT NULL,
    Texto VARCHAR(200),
    NomeCampo VARCHAR(60),
    CharIni INTEGER,
    CharQt INTEGER,
    CONSTRAINT PK_CAD_ETIQUETAITEM PRIMARY KEY (IdEtiq, NrEtiq, Ordem)
);

-- system parameters: a single row, written by insert when empty, else updated whole
CREATE TABLE Param01 (
    EMPRESA VARCHAR(60),
    CIDADE VARCHAR(40),
    UF VARCHAR(2),
    FAX VARCHAR(20),
    ENDERECO VARCHAR(80),
    NUMERO VARCHAR(10),
    COMPLEMENTO VARCHAR(60),
    BAIRRO VARCHAR(40),
    CEP VARCHAR(9),
    CONTATO VARCHAR(60),
    TELEFONE VARCHAR(20),
    INSC_EST VARCHAR(20),
    CNPJ VARCHAR(18),
    LOJA VARCHAR(2),
    CONTA VARCHAR(20),
    TIPO_DESC VARCHAR(1),
    CODAREA VARCHAR(4),
    SN1 VARCHAR(1),
    SN2 VARCHAR(1),
    SN3 VARCHAR(1),
    TAB1 DOUBLE PRECISION,
    TAB2 DOUBLE PRECISION,
    TAB3 DOUBLE PRECISION,
    TAB4 DOUBLE PRECISION,
    TAB5 DOUBLE PRECISION,
    UTILIZA_ST VARCHAR(1),
    VR_SUBTRIB NUMERIC(15,2),
    Nfe_Email VARCHAR(100)
);

-- system module switches: a bare name or [name|value], enabled when ENTRAR = 'S'
CREATE TABLE Param01_Modulo (
    MODULO VARCHAR(200) NOT NULL,
    ENTRAR VARCHAR(1),
    CONSTRAINT PK_PARAM01_MODULO PRIMARY KEY (MODULO)
);

-- stores of the chain, with the store's digital certificate
CREATE TABLE Loja01 (
    CodLoja VARCHAR(2) NOT NULL,
    DESCLOJA VARCHAR(60),
    ATIVA VARCHAR(1),
    CNPJ VARCHAR(18),
    INSCR VARCHAR(20),
    IM VARCHAR(20),
    RAZAO_SOCIAL VARCHAR(100),
    COD_CIDA VARCHAR(7),
    COD_UF VARCHAR(2),
    CIDADE VARCHAR(40),
    UF VARCHAR(2),
    TELEFONE VARCHAR(20),
    ENDERECO VARCHAR(80),
    BAIRRO VARCHAR(40),
    NUMERO VARCHAR(10),
    CEP VARCHAR(9),
    EMAIL VARCHAR(100),
    TEM_CARTAO_POS VARCHAR(1),
    PERFIL VARCHAR(20),
    DATA_CAD DATE,
    TABELAPRECO INTEGER,
    BOLETOWEB INTEGER,
    TAXA_ENTREGA NUMERIC(15,2),
    OBSECF VARCHAR(500),
    OBSNFE VARCHAR(500),
    NFECERT_NUMSERIE VARCHAR(60),
    NFECERT_SUBJECTNAME VARCHAR(200),
    NFECERT_ARQUIVO BLOB SUB_TYPE 0 SEGMENT SIZE 80,
    CONSTRAINT PK_LOJA01 PRIMARY KEY (CodLoja)
);

-- bank accounts of the stores (bank slips)
CREATE TABLE Loja01_CC (
    ID INTEGER NOT NULL,
    LOJA VARCHAR(2),
    BANCO VARCHAR(10),
    CARTEIRA VARCHAR(10),
    CEDENTE VARCHAR(20),
    AGENCIA VARCHAR(10),
    AGENCIA_DIG VARCHAR(2),
    CONTA VARCHAR(20),
    CONTA_DIG VARCHAR(2),
    ATIVO VARCHAR(1),
    MORA DOUBLE PRECISION,
    MULTA DOUBLE PRECISION,
    PROTESTO INTEGER,
    NOSSONUMERO VARCHAR(20),
    REMESSA INTEGER,
    LOTE INTEGER,
    ACEITE VARCHAR(1),
    MENSAGEM1 VARCHAR(100),
    MENSAGEM2 VARCHAR(100),
    MENSAGEM3 VARCHAR(100),
    MENSAGEM4 VARCHAR(100),
    MENSAGEM5 VARCHAR(100),
    MENSAGEM6 VARCHAR(100),
    MENSAGEM7 VARCHAR(100),
    MENSAGEM8 VARCHAR(100),
    CONSTRAINT PK_LOJA01_CC PRIMARY KEY (ID)
);

-- per-store module switches; replaced whole on every receive
CREATE TABLE Loja01_Modulo (
    CODLOJA VARCHAR(2) NOT NULL,
    MODULO VARCHAR(200) NOT NULL,
    ENTRAR VARCHAR(1),
    CONSTRAINT PK_LOJA01_MODULO PRIMARY KEY (CODLOJA, MODULO)
);

-- =====================================================================
-- Users, accounts and commercial reference tables
-- =====================================================================

-- chart of accounts
CREATE TABLE PlanoConta (
    REDUZIDA INTEGER NOT NULL,
    CODIGO VARCHAR(20),
    DESCRICAO VARCHAR(60),
    TIPO_CONTA VARCHAR(1),
    TIPO VARCHAR(1),
    ATIVA VARCHAR(1),
    EXCLUIDO VARCHAR(1),
    LOJA VARCHAR(2),
    CONSTRAINT PK_PLANOCONTA PRIMARY KEY (REDUZIDA)
);

-- sales areas (LOCAL is reserved from Firebird 4 on: the column is named quoted)
CREATE TABLE Area01 (
    CodArea VARCHAR(4) NOT NULL,
    "LOCAL" VARCHAR(60),
    CONSTRAINT PK_AREA01 PRIMARY KEY (CodArea)
);

-- payment conditions per area (INT1..INT16: days of the instalments)
CREATE TABLE Cond01 (
    CodArea VARCHAR(4) NOT NULL,
    Condicao VARCHAR(4) NOT NULL,
    DESCR VARCHAR(60),
    PAGTO VARCHAR(10),
    INT1 INTEGER,
    INT2 INTEGER,
    INT3 INTEGER,
    INT4 INTEGER,
    INT5 INTEGER,
    INT6 INTEGER,
    INT7 INTEGER,
    INT8 INTEGER,
    INT9 INTEGER,
    INT10 INTEGER,
    INT11 INTEGER,
    INT12 INTEGER,
    INT13 INTEGER,
    INT14 INTEGER,
    INT15 INTEGER,
    INT16 INTEGER,
    PORC DOUBLE PRECISION,
    PROMOCAO VARCHAR(1),
    PRIMEIRA INTEGER,
    MARCAO DOUBLE PRECISION,
    PERCENTUAL DOUBLE PRECISION,
    APARTIRDE NUMERIC(15,2),
    PORCATAC DOUBLE PRECISION,
    PERC_COMIS DOUBLE PRECISION,
    CONSTRAINT PK_COND01 PRIMARY KEY (CodArea, Condicao)
);

-- document types of receivables and payables
CREATE TABLE Tipo_Doc (
    Codigo VARCHAR(3) NOT NULL,
    Descricao VARCHAR(60),
    Taxa DOUBLE PRECISION,
    Cartao VARCHAR(1),
    Limite_Credito VARCHAR(1),
    Tp_Doc VARCHAR(2),
    Ver_Venda VARCHAR(1),
    Ver_Compra VARCHAR(1),
    Ativo VARCHAR(1),
    CONSTRAINT PK_TIPO_DOC PRIMARY KEY (Codigo)
);

-- salesmen (employees); CpfVend ties a salesman to his customer record
CREATE TABLE Vend01 (
    Vendedor VARCHAR(6) NOT NULL,
    LojaVend VARCHAR(2),
    NomeVend VARCHAR(60),
    CpfVend VARCHAR(14),
    IdentVend VARCHAR(20),
    EndeVend VARCHAR(80),
    BairroVend VARCHAR(40),
    CidaVend VARCHAR(40),
    UfVend VARCHAR(2),
    CepVend VARCHAR(9),
    TeleVend VARCHAR(20),
    FaxVend VARCHAR(20),
    ComissaoVe DOUBLE PRECISION,
    UltimaVend DATE,
    BancoVend VARCHAR(10),
    AgenciaVen VARCHAR(10),
    ContaVend VARCHAR(20),
    IeVend VARCHAR(20),
    CgcVend VARCHAR(18),
    TipoVend VARCHAR(1),
    NascVend DATE,
    PerlojaVen DOUBLE PRECISION,
    TurnoVend VARCHAR(10),
    SitVend VARCHAR(1),
    Ctps VARCHAR(20),
    Pis VARCHAR(20),
    Tel2 VARCHAR(20),
    OrgaoExp VARCHAR(10),
    Situacao VARCHAR(1),
    Ferias DATE,
    Admisao DATE,
    Entrada DATE,
    SalVend NUMERIC(15,2),
    Pedido_Lote VARCHAR(10),
    Data_Cad DATE,
    EMail VARCHAR(100),
    CONSTRAINT PK_VEND01 PRIMARY KEY (Vendedor)
);

-- users of the system
CREATE TABLE Usuario (
    Codigo INTEGER NOT NULL,
    Nome VARCHAR(60),
    Senha VARCHAR(60),
    Loja VARCHAR(2),
    Gerente VARCHAR(1),
    Status VARCHAR(1),
    DescVenda DOUBLE PRECISION,
    Vendedor VARCHAR(6),
    CONSTRAINT PK_USUARIO PRIMARY KEY (Codigo)
);

-- rights of each user per module
CREATE TABLE Modulo (
    Usuario VARCHAR(10) NOT NULL,
    Modulo VARCHAR(100) NOT NULL,
    Entrar VARCHAR(1),
    Incluir VARCHAR(1),
    Alterar VARCHAR(1),
    Excluir VARCHAR(1),
    Pesquisar VARCHAR(1),
    Todas_Loja VARCHAR(1),
    CONSTRAINT PK_MODULO PRIMARY KEY (Usuario, Modulo)
);

-- =====================================================================
-- Customers
-- =====================================================================

-- customer groups
CREATE TABLE GCli01 (
    CodGCli VARCHAR(4) NOT NULL,
    GCli VARCHAR(60),
    Taxa_Multa DOUBLE PRECISION,
    Taxa_Mora DOUBLE PRECISION,
    Data_Cad DATE,
    CONSTRAINT PK_GCLI01 PRIMARY KEY (CodGCli)
);

-- customers; the office database owns the codes, Cpf and Cgc match a customer across databases
CREATE TABLE Clie01 (
    CodClie VARCHAR(6) NOT NULL,
    NOME VARCHAR(60),
    CGC VARCHAR(18),
    INSCR VARCHAR(20),
    ENDE VARCHAR(80),
    BAIRRO VARCHAR(40),
    COD_CIDA VARCHAR(7),
    COD_UF VARCHAR(2),
    CIDA VARCHAR(40),
    UF VARCHAR(2),
    CEP VARCHAR(9),
    FANTASIA VARCHAR(60),
    SIGLA VARCHAR(10),
    CPF VARCHAR(14),
    REPRES VARCHAR(60),
    FONER VARCHAR(20),
    FAX VARCHAR(20),
    CODAREA VARCHAR(4),
    PRE_ULTIMA NUMERIC(15,2),
    NASC DATE,
    SEXO VARCHAR(1),
    CIVIL VARCHAR(1),
    TELEAVAL VARCHAR(20),
    AVAL VARCHAR(60),
    DATA_CAD DATE,
    BANCOCLI VARCHAR(20),
    CONTACLI VARCHAR(20),
    GERENTE VARCHAR(60),
    FONE_GER VARCHAR(20),
    FONE_RESP VARCHAR(20),
    RESPCLI VARCHAR(60),
    CPFCLI VARCHAR(14),
    FONE_R_CLI VARCHAR(20),
    CAIXAP VARCHAR(10),
    CODACES VARCHAR(10),
    VENDEDOR VARCHAR(6),
    PE VARCHAR(10),
    MANEQUIM VARCHAR(10),
    NOMETRAB VARCHAR(60),
    TEMPOTRAB VARCHAR(20),
    CARGOTRAB VARCHAR(40),
    SALARIO NUMERIC(15,2),
    ENDETRAB VARCHAR(80),
    BAIRROTRAB VARCHAR(40),
    CIDATRAB VARCHAR(40),
    UFTRAB VARCHAR(2),
    CEPTRAB VARCHAR(9),
    TELETRAB VARCHAR(20),
    NOMEAVAL VARCHAR(60),
    HOBBY VARCHAR(40),
    INDENTAVAL VARCHAR(20),
    LIBERADO VARCHAR(1),
    DATALIBER DATE,
    LIMITE NUMERIC(15,2),
    DESCVENDA DOUBLE PRECISION,
    FRETEPORCONTA VARCHAR(1),
    ENDEAVAL VARCHAR(80),
    BAIRROAVAL VARCHAR(40),
    CIDADEAVAL VARCHAR(40),
    FONEAVAL VARCHAR(20),
    CEPAVAL VARCHAR(9),
    APELIDO VARCHAR(60),
    OBSPARENTE VARCHAR(200),
    OBSTRABAL VARCHAR(200),
    RESIDENCIA VARCHAR(20),
    RAMAL VARCHAR(10),
    TEMPOT VARCHAR(20),
    DESDE DATE,
    NOMEFISICO VARCHAR(60),
    CODGCLI VARCHAR(4),
    DOCCLIE VARCHAR(20),
    GANCHO VARCHAR(10),
    IDENT VARCHAR(20),
    ABERTURA DATE,
    COMPRADOR VARCHAR(60),
    SALDO NUMERIC(15,2),
    CEPP VARCHAR(9),
    EMAIL VARCHAR(100),
    RESPON VARCHAR(60),
    RESPON2 VARCHAR(60),
    FONE_RESP2 VARCHAR(20),
    CONTATO VARCHAR(60),
    CONTATO2 VARCHAR(60),
    CONTATO3 VARCHAR(60),
    NOME2 VARCHAR(60),
    NOME3 VARCHAR(60),
    NOMEP VARCHAR(60),
    ENDP VARCHAR(80),
    REGIAO VARCHAR(20),
    TELE VARCHAR(20),
    TELE2 VARCHAR(20),
    TELE3 VARCHAR(20),
    TELEP VARCHAR(20),
    UF2 VARCHAR(2),
    UF3 VARCHAR(2),
    CIDA2 VARCHAR(40),
    CIDA3 VARCHAR(40),
    BAIRRO2 VARCHAR(40),
    BAIRRO3 VARCHAR(40),
    ENDE2 VARCHAR(80),
    ENDE3 VARCHAR(80),
    FIRMA1 VARCHAR(60),
    FIRMA2 VARCHAR(60),
    FIRMA3 VARCHAR(60),
    COMPRA1 VARCHAR(60),
    COMPRA2 VARCHAR(60),
    COMPRA3 VARCHAR(60),
    COMPRA4 VARCHAR(60),
    COMPRA5 VARCHAR(60),
    PARENTE1 VARCHAR(60),
    PARENTE2 VARCHAR(60),
    PARENTE3 VARCHAR(60),
    PARENTE4 VARCHAR(60),
    PARENTE5 VARCHAR(60),
    DPAR1 DATE,
    DPAR2 DATE,
    DPAR3 DATE,
    DPAR4 DATE,
    DPAR5 DATE,
    PAR1 VARCHAR(60),
    PAR2 VARCHAR(60),
    SERASA1 VARCHAR(20),
    SERASA2 VARCHAR(20),
    CPF2 VARCHAR(14),
    CPF3 VARCHAR(14),
    IDENT2 VARCHAR(20),
    IDENT3 VARCHAR(20),
    SEXO3 VARCHAR(1),
    SEXO2 VARCHAR(1),
    NASC3 DATE,
    NASC2 DATE,
    CIVIL3 VARCHAR(1),
    CIVIL2 VARCHAR(1),
    FIRMA4 VARCHAR(60),
    FIRMA5 VARCHAR(60),
    FIRMA6 VARCHAR(60),
    FONE1 VARCHAR(20),
    FONE2 VARCHAR(20),
    FONE3 VARCHAR(20),
    FONE4 VARCHAR(20),
    FONE5 VARCHAR(20),
    FONE6 VARCHAR(20),
    TMARK1 VARCHAR(60),
    TMARK2 VARCHAR(60),
    VALOR1 NUMERIC(15,2),
    VALOR2 NUMERIC(15,2),
    VALOR3 NUMERIC(15,2),
    VALOR4 NUMERIC(15,2),
    VALOR5 NUMERIC(15,2),
    VALOR6 NUMERIC(15,2),
    VALOR7 NUMERIC(15,2),
    VALOR8 NUMERIC(15,2),
    VALOR9 NUMERIC(15,2),
    ULTIMA DATE,
    ULTIMA1 DATE,
    ULTIMA2 DATE,
    ULTIMA3 DATE,
    ULTIMA4 DATE,
    ULTIMA5 DATE,
    ULTIMA6 DATE,
    ULTIMA7 DATE,
    ULTIMA8 DATE,
    ULTIMA9 DATE,
    DATA1 DATE,
    DATA2 DATE,
    DATA3 DATE,
    DATA4 DATE,
    DATA5 DATE,
    DATA6 DATE,
    DATA7 DATE,
    DATA8 DATE,
    DATA9 DATE,
    OBS1 VARCHAR(200),
    OBS2 VARCHAR(200),
    OBS3 VARCHAR(200),
    OBS4 VARCHAR(200),
    OBS5 VARCHAR(200),
    OBS6 VARCHAR(200),
    OBS7 VARCHAR(200),
    OBS8 VARCHAR(200),
    OBS9 VARCHAR(200),
    OBS1VIRNO VARCHAR(200),
    OBS2VIRNO VARCHAR(200),
    OBS3VIRNO VARCHAR(200),
    OBS4VIRNO VARCHAR(200),
    OBS5VIRNO VARCHAR(200),
    OBS6VIRNO VARCHAR(200),
    OBS7VIRNO VARCHAR(200),
    OBS8VIRNO VARCHAR(200),
    CONSTRAINT PK_CLIE01 PRIMARY KEY (CodClie)
);

-- customer campaigns (only those whose Tipo begins with 'M' are received)
CREATE TABLE Clie01_Promo (
    Id INTEGER NOT NULL,
    Nome VARCHAR(60),
    Loja VARCHAR(2),
    Tipo VARCHAR(10),
    Ativo VARCHAR(1),
    Data_cad DATE,
    DataIni DATE,
    DataFim DATE,
    Msg VARCHAR(500),
    Desconto DOUBLE PRECISION,
    VlVendaMin NUMERIC(15,2),
    Custo NUMERIC(15,2),
    Comissao DOUBLE PRECISION,
    Cod_usr INTEGER,
    CONSTRAINT PK_CLIE01_PROMO PRIMARY KEY (Id)
);

-- =====================================================================
-- Suppliers and product reference tables
-- =====================================================================

-- supplier groups
CREATE TABLE Forn_Grupo (
    Grupo_Forn VARCHAR(4) NOT NULL,
    Descr_Grupo_Fron VARCHAR(60),
    Pedido_Lote VARCHAR(10),
    CONSTRAINT PK_FORN_GRUPO PRIMARY KEY (Grupo_Forn)
);

-- suppliers, also the factories of the products
CREATE TABLE Forn01 (
    Grupo_Forn VARCHAR(4),
    CodForn VARCHAR(6) NOT NULL,
    Nome VARCHAR(60),
    Fantasia VARCHAR(60),
    Ende VARCHAR(80),
    Bairro VARCHAR(40),
    Cod_Cida VARCHAR(7),
    Cod_Uf VARCHAR(2),
    Cida VARCHAR(40),
    Uf VARCHAR(2),
    Cep VARCHAR(9),
    Tele VARCHAR(20),
    Tele2 VARCHAR(20),
    Cgc VARCHAR(18),
    Inscr VARCHAR(20),
    Ultima DATE,
    Contato VARCHAR(60),
    Fax VARCHAR(20),
    Sigla VARCHAR(10),
    Repres VARCHAR(60),
    Nasc_Rep DATE,
    End_Rep VARCHAR(80),
    Bairro_Rep VARCHAR(40),
    Cid_Rep VARCHAR(40),
    Uf_Rep VARCHAR(2),
    FoneR VARCHAR(20),
    Fone_Rep VARCHAR(20),
    Fax_Rep VARCHAR(20),
    CaixaP VARCHAR(10),
    L00 DOUBLE PRECISION,
    L01 DOUBLE PRECISION,
    L02 DOUBLE PRECISION,
    L03 DOUBLE PRECISION,
    L04 DOUBLE PRECISION,
    L05 DOUBLE PRECISION,
    L06 DOUBLE PRECISION,
    L07 DOUBLE PRECISION,
    L08 DOUBLE PRECISION,
    L09 DOUBLE PRECISION,
    L10 DOUBLE PRECISION,
    L11 DOUBLE PRECISION,
    L12 DOUBLE PRECISION,
    L13 DOUBLE PRECISION,
    Pedido_Lote VARCHAR(10),
    Data_Cad DATE,
    EMail VARCHAR(100),
    PlanoConta INTEGER,
    CONSTRAINT PK_FORN01 PRIMARY KEY (CodForn)
);

-- NCM tax codes
CREATE TABLE Prod01_Ncm (
    Ncm VARCHAR(10) NOT NULL,
    Descr VARCHAR(300),
    Cest VARCHAR(10),
    Ativo VARCHAR(1),
    CONSTRAINT PK_PROD01_NCM PRIMARY KEY (Ncm)
);

-- tax rates per state and NCM code with their validity; one row per state and code
CREATE TABLE Prod01_NcmTaxa (
    Id INTEGER,
    Uf VARCHAR(2) NOT NULL,
    Ncm VARCHAR(10) NOT NULL,
    Ex INTEGER,
    Tipo INTEGER,
    NacionalFederal NUMERIC(15,4),
    ImportadosFederal NUMERIC(15,4),
    Estadual NUMERIC(15,4),
    Municipal NUMERIC(15,4),
    VigenciaInicio TIMESTAMP,
    VigenciaFim TIMESTAMP,
    Chave VARCHAR(20),
    Versao VARCHAR(20),
    Fonte VARCHAR(60),
    FCP NUMERIC(15,4),
    CONSTRAINT PK_PROD01_NCMTAXA PRIMARY KEY (Uf, Ncm)
);

-- quantity promotions
CREATE TABLE Prod01_Promo (
    Id INTEGER NOT NULL,
    Descricao VARCHAR(60),
    DataIni TIMESTAMP,
    DataFim TIMESTAMP,
    CONSTRAINT PK_PROD01_PROMO PRIMARY KEY (Id)
);

-- discount tiers of a promotion by quantity
CREATE TABLE Prod01_PromoDesc (
    PromoId INTEGER NOT NULL,
    Qtdade INTEGER NOT NULL,
    DescPerc DOUBLE PRECISION,
    CONSTRAINT PK_PROD01_PROMODESC PRIMARY KEY (PromoId, Qtdade)
);

-- product groups
CREATE TABLE Grup01 (
    Grupo VARCHAR(6) NOT NULL,
    Titulo VARCHAR(60),
    Calcado VARCHAR(1),
    L00 DOUBLE PRECISION,
    L01 DOUBLE PRECISION,
    L02 DOUBLE PRECISION,
    L03 DOUBLE PRECISION,
    L04 DOUBLE PRECISION,
    L05 DOUBLE PRECISION,
    L06 DOUBLE PRECISION,
    L07 DOUBLE PRECISION,
    L08 DOUBLE PRECISION,
    L09 DOUBLE PRECISION,
    L10 DOUBLE PRECISION,
    L11 DOUBLE PRECISION,
    L12 DOUBLE PRECISION,
    L13 DOUBLE PRECISION,
    Entrou DOUBLE PRECISION,
    Saiu DOUBLE PRECISION,
    AEntrar DOUBLE PRECISION,
    Cobertura DOUBLE PRECISION,
    Pedido_Lote VARCHAR(10),
    CONSTRAINT PK_GRUP01 PRIMARY KEY (Grupo)
);

-- product colours
CREATE TABLE Prod01_Cor (
    Cod_Cor INTEGER NOT NULL,
    Nome_Cor VARCHAR(40),
    Descr_Abrev VARCHAR(10),
    Pedido_Lote VARCHAR(10),
    CONSTRAINT PK_PROD01_COR PRIMARY KEY (Cod_Cor)
);

-- one photo per product
CREATE TABLE Prod01_Foto (
    CodProd VARCHAR(15) NOT NULL,
    FOTO BLOB SUB_TYPE 0 SEGMENT SIZE 80,
    DATA TIMESTAMP,
    CONSTRAINT PK_PROD01_FOTO PRIMARY KEY (CodProd)
);

-- product brands
CREATE TABLE Prod01_Marca (
    Cod_Marca INTEGER NOT NULL,
    CodForn VARCHAR(6),
    Descr VARCHAR(60),
    CONSTRAINT PK_PROD01_MARCA PRIMARY KEY (Cod_Marca)
);

-- product articles
CREATE TABLE Prod01_Artigo (
    Cod_Artigo INTEGER NOT NULL,
    Descr VARCHAR(60),
    Descr_Abrev VARCHAR(10),
    Pedido_Lote VARCHAR(10),
    CONSTRAINT PK_PROD01_ARTIGO PRIMARY KEY (Cod_Artigo)
);

-- =====================================================================
-- Products, stock grid, barcodes, own-store prices, field-change audit
-- =====================================================================

-- products
CREATE TABLE Prod01 (
    CodProd VARCHAR(15) NOT NULL,
    Descr VARCHAR(100),
    Refe VARCHAR(30),
    CodForn VARCHAR(6),
    Grupo VARCHAR(6),
    Cod_Marca VARCHAR(6),
    Cod_Cor INTEGER,
    Cod_Artigo INTEGER,
    Ncm VARCHAR(10),
    Un VARCHAR(3),
    QtdaEmb INTEGER,
    Dt_Reaju TIMESTAMP,
    Dt_Compra TIMESTAMP,
    Dt_Venda TIMESTAMP,
    Data_Cad TIMESTAMP,
    IniProm TIMESTAMP,
    FimProm TIMESTAMP,
    Dta_Inc TIMESTAMP,
    Acabou TIMESTAMP,
    Lucro DOUBLE PRECISION,
    Custo DOUBLE PRECISION,
    Medio DOUBLE PRECISION,
    Promocao DOUBLE PRECISION,
    Venda DOUBLE PRECISION,
    Premiacao VARCHAR(10),
    Dtec1 VARCHAR(60),
    Dtec2 VARCHAR(60),
    Dtec3 VARCHAR(60),
    Dtec4 VARCHAR(60),
    Dtec5 VARCHAR(60),
    Dtec6 VARCHAR(60),
    Dtec7 VARCHAR(60),
    Dtec8 VARCHAR(60),
    Dtec9 VARCHAR(60),
    Dtec0 VARCHAR(60),
    DtecA VARCHAR(60),
    DtecB VARCHAR(60),
    DtecC VARCHAR(60),
    DtecD VARCHAR(60),
    DtecE VARCHAR(60),
    Sit_Trib VARCHAR(4),
    Indexa VARCHAR(10),
    MdCusto DOUBLE PRECISION,
    MdMedio DOUBLE PRECISION,
    MdVenda DOUBLE PRECISION,
    ProdIpi DOUBLE PRECISION,
    ProdIcm DOUBLE PRECISION,
    IcmI DOUBLE PRECISION,
    Icm_Recucao DOUBLE PRECISION,
    ProdPis DOUBLE PRECISION,
    ProdCofins DOUBLE PRECISION,
    ProdFrete DOUBLE PRECISION,
    ProdOutro DOUBLE PRECISION,
    Cred_Icm DOUBLE PRECISION,
    Credito DOUBLE PRECISION,
    Debito DOUBLE PRECISION,
    PerCusto DOUBLE PRECISION,
    PromAtac DOUBLE PRECISION,
    PromVare DOUBLE PRECISION,
    Aliquota VARCHAR(5),
    L00 DOUBLE PRECISION,
    L01 DOUBLE PRECISION,
    L02 DOUBLE PRECISION,
    L03 DOUBLE PRECISION,
    L04 DOUBLE PRECISION,
    L05 DOUBLE PRECISION,
    L06 DOUBLE PRECISION,
    L07 DOUBLE PRECISION,
    L08 DOUBLE PRECISION,
    L09 DOUBLE PRECISION,
    L10 DOUBLE PRECISION,
    L11 DOUBLE PRECISION,
    L12 DOUBLE PRECISION,
    L13 DOUBLE PRECISION,
    Embal VARCHAR(20),
    Tabela VARCHAR(10),
    Comissao DOUBLE PRECISION,
    Grama DOUBLE PRECISION,
    Pedido_Lote VARCHAR(10),
    Desconto DOUBLE PRECISION,
    PromoId INTEGER,
    CONSTRAINT PK_PROD01 PRIMARY KEY (CodProd)
);

-- stock grid: one row per product and grid position, stock per store in Loja1..Loja60
CREATE TABLE Qtda01 (
    CodProd VARCHAR(15) NOT NULL,
    Numero VARCHAR(6) NOT NULL,
    CodBarra VARCHAR(30),
    Loja1 DOUBLE PRECISION,
    Loja2 DOUBLE PRECISION,
    Loja3 DOUBLE PRECISION,
    Loja4 DOUBLE PRECISION,
    Loja5 DOUBLE PRECISION,
    Loja6 DOUBLE PRECISION,
    Loja7 DOUBLE PRECISION,
    Loja8 DOUBLE PRECISION,
    Loja9 DOUBLE PRECISION,
    Loja10 DOUBLE PRECISION,
    Loja11 DOUBLE PRECISION,
    Loja12 DOUBLE PRECISION,
    Loja13 DOUBLE PRECISION,
    Loja14 DOUBLE PRECISION,
    Loja15 DOUBLE PRECISION,
    Loja16 DOUBLE PRECISION,
    Loja17 DOUBLE PRECISION,
    Loja18 DOUBLE PRECISION,
    Loja19 DOUBLE PRECISION,
    Loja20 DOUBLE PRECISION,
    Loja21 DOUBLE PRECISION,
    Loja22 DOUBLE PRECISION,
    Loja23 DOUBLE PRECISION,
    Loja24 DOUBLE PRECISION,
    Loja25 DOUBLE PRECISION,
    Loja26 DOUBLE PRECISION,
    Loja27 DOUBLE PRECISION,
    Loja28 DOUBLE PRECISION,
    Loja29 DOUBLE PRECISION,
    Loja30 DOUBLE PRECISION,
    Loja31 DOUBLE PRECISION,
    Loja32 DOUBLE PRECISION,
    Loja33 DOUBLE PRECISION,
    Loja34 DOUBLE PRECISION,
    Loja35 DOUBLE PRECISION,
    Loja36 DOUBLE PRECISION,
    Loja37 DOUBLE PRECISION,
    Loja38 DOUBLE PRECISION,
    Loja39 DOUBLE PRECISION,
    Loja40 DOUBLE PRECISION,
    Loja41 DOUBLE PRECISION,
    Loja42 DOUBLE PRECISION,
    Loja43 DOUBLE PRECISION,
    Loja44 DOUBLE PRECISION,
    Loja45 DOUBLE PRECISION,
    Loja46 DOUBLE PRECISION,
    Loja47 DOUBLE PRECISION,
    Loja48 DOUBLE PRECISION,
    Loja49 DOUBLE PRECISION,
    Loja50 DOUBLE PRECISION,
    Loja51 DOUBLE PRECISION,
    Loja52 DOUBLE PRECISION,
    Loja53 DOUBLE PRECISION,
    Loja54 DOUBLE PRECISION,
    Loja55 DOUBLE PRECISION,
    Loja56 DOUBLE PRECISION,
    Loja57 DOUBLE PRECISION,
    Loja58 DOUBLE PRECISION,
    Loja59 DOUBLE PRECISION,
    Loja60 DOUBLE PRECISION,
    CONSTRAINT PK_QTDA01 PRIMARY KEY (CodProd, Numero)
);

-- barcodes: CodClie holds the grid position (Qtda01.Numero), Defeito the barcode
CREATE TABLE Devi01 (
    CodProd VARCHAR(15),
    CodClie VARCHAR(6),
    Defeito VARCHAR(30) NOT NULL,
    Entrega DATE,
    CONSTRAINT PK_DEVI01 PRIMARY KEY (Defeito)
);

-- prices of a product in one store
CREATE TABLE Prod01_LojaPreco (
    CodProd VARCHAR(15) NOT NULL,
    Loja VARCHAR(2) NOT NULL,
    Venda DOUBLE PRECISION,
    Promocao DOUBLE PRECISION,
    PromocaoIni TIMESTAMP,
    PromocaoFim TIMESTAMP,
    Data_Cad TIMESTAMP,
    Cod_Usr INTEGER,
    CONSTRAINT PK_PROD01_LOJAPRECO PRIMARY KEY (CodProd, Loja)
);

-- field-change audit: one row per changed column of a record (no key: rows are
-- replaced per table by delete and insert, or matched on every column)
CREATE TABLE Ad_Geral_Texto (
    End_Mac VARCHAR(20),
    Versao VARCHAR(20),
    Data TIMESTAMP,
    Operacao VARCHAR(1),
    Nome_Tabela VARCHAR(31),
    Nome_ChaveAndValue VARCHAR(100),
    Nome_Campo VARCHAR(31),
    Valor_Anterior VARCHAR(1000),
    Valor_Novo VARCHAR(1000),
    Cod_Usr INTEGER
);

-- =====================================================================
-- Movements
-- =====================================================================

-- orders of every kind (TIPO); CodForn is the supplier or, for sales and returns, the customer
CREATE TABLE Pedi01 (
    PEDIDO VARCHAR(10) NOT NULL,
    TIPO VARCHAR(1),
    DATA DATE,
    LOJA VARCHAR(2),
    VENDEDOR VARCHAR(6),
    BRUTO NUMERIC(15,2),
    DESCONTO NUMERIC(15,2),
    CONDICAO VARCHAR(4),
    TPG VARCHAR(2),
    BANCO VARCHAR(10),
    FONE VARCHAR(20),
    DTA_PROC DATE,
    DTA_FATU DATE,
    VL_FATU NUMERIC(15,2),
    PAGTOS NUMERIC(15,2),
    CPF VARCHAR(18),
    OBS VARCHAR(200),
    RETIRADAS NUMERIC(15,2),
    ENCARGOS NUMERIC(15,2),
    TRANSP VARCHAR(60),
    PEDIDOIMP VARCHAR(10),
    NF VARCHAR(10),
    NUMNOTA VARCHAR(10),
    FRETE NUMERIC(15,2),
    FRETEPORCONTA VARCHAR(1),
    CODACES VARCHAR(10),
    CODAREA VARCHAR(4),
    OBSP1 VARCHAR(100),
    OBSP2 VARCHAR(100),
    OBSP3 VARCHAR(100),
    OBSP4 VARCHAR(100),
    TPVENDA VARCHAR(1),
    CODCARG VARCHAR(10),
    PERCENTUAL DOUBLE PRECISION,
    QTPARCELA INTEGER,
    DESC1 DOUBLE PRECISION,
    DESC2 DOUBLE PRECISION,
    PONTUAL VARCHAR(1),
    DESCPF DOUBLE PRECISION,
    VCOMISSAO NUMERIC(15,2),
    PCOMISSAO DOUBLE PRECISION,
    PEDIDOORIGEM VARCHAR(10),
    PEDIDO_LOTE VARCHAR(10),
    DTA_PRODUCAO DATE,
    DATA_ENVIO_CONT TIMESTAMP,
    NFE_CHAVE VARCHAR(44),
    VL_ICMS NUMERIC(15,2),
    VL_BC_ICMS_ST NUMERIC(15,2),
    VL_ICMS_ST NUMERIC(15,2),
    ENTR_QTDIARIA INTEGER,
    ENTR_CONTATO VARCHAR(60),
    ENTR_ENDERECO VARCHAR(100),
    ENTR_FONE VARCHAR(20),
    ENTR_KM DOUBLE PRECISION,
    ENTR_TAXA_ENTREGA NUMERIC(15,2),
    OPERADOR INTEGER,
    CliepromoId INTEGER,
    CodForn VARCHAR(6),
    CONSTRAINT PK_PEDI01 PRIMARY KEY (PEDIDO)
);

-- deleted orders
CREATE TABLE Historico_Pedi01 (
    Pedido VARCHAR(10) NOT NULL,
    Vendedor VARCHAR(6),
    Bruto NUMERIC(15,2),
    Desconto NUMERIC(15,2),
    Data DATE,
    Loja VARCHAR(2),
    Tipo VARCHAR(1),
    Usuario_Exclusao INTEGER,
    Data_Exclusao DATE,
    Hora_Exclusao VARCHAR(8),
    Condicao VARCHAR(4),
    Motivo VARCHAR(200),
    UsuarioGerente INTEGER,
    CodClie VARCHAR(6),
    CONSTRAINT PK_HISTORICO_PEDI01 PRIMARY KEY (Pedido)
);

-- order items; an order's items are replaced whole (delete by PEDIDO, then insert)
CREATE TABLE Movi01 (
    PEDIDO VARCHAR(10) NOT NULL,
    NROITEM INTEGER NOT NULL,
    LOJA VARCHAR(2),
    DTA_PED DATE,
    CODPROD VARCHAR(15),
    NUMERO VARCHAR(6),
    TIPO VARCHAR(1),
    PRECO DOUBLE PRECISION,
    QTDADE DOUBLE PRECISION,
    IPI DOUBLE PRECISION,
    PCUSTO DOUBLE PRECISION,
    PEDNOVO VARCHAR(10),
    CUSTO DOUBLE PRECISION,
    QTDADESOL DOUBLE PRECISION,
    PEDIDOORIGEM VARCHAR(10),
    PRECO_BRUTO DOUBLE PRECISION,
    DESCONTO DOUBLE PRECISION,
    PRODUZIDO VARCHAR(1),
    PEDIDO_LOTE VARCHAR(10),
    DATACONF DATE,
    CST VARCHAR(4),
    CFOP VARCHAR(5),
    VL_BC NUMERIC(15,2),
    VL_BC_ICMS_ST NUMERIC(15,2),
    VL_BC_PIS_COFINS NUMERIC(15,2),
    ALIQ_ICMS DOUBLE PRECISION,
    ALIQ_ST DOUBLE PRECISION,
    ALIQ_IPI DOUBLE PRECISION,
    ALIQ_PIS DOUBLE PRECISION,
    ALIQ_COFINS DOUBLE PRECISION,
    VL_ICMS NUMERIC(15,2),
    VL_ICMS_ST NUMERIC(15,2),
    VL_IPI NUMERIC(15,2),
    VL_PIS NUMERIC(15,2),
    VL_COFINS NUMERIC(15,2),
    ALIQ_OUTROS DOUBLE PRECISION,
    AMBIENTE VARCHAR(1),
    IDLOTE INTEGER,
    CONSTRAINT PK_MOVI01 PRIMARY KEY (PEDIDO, NROITEM)
);

-- invoices of the orders, with the signed XML and the XML returned to the receiver
CREATE TABLE Nota01 (
    Pedido VARCHAR(10) NOT NULL,
    Numero VARCHAR(10) NOT NULL,
    Modelo VARCHAR(2),
    Chave VARCHAR(44),
    CFOP VARCHAR(5),
    BASEICMS NUMERIC(15,2),
    ICMS NUMERIC(15,2),
    DATA DATE,
    SECFAZ VARCHAR(20),
    HORA VARCHAR(8),
    PLACA VARCHAR(10),
    MOTIVO VARCHAR(200),
    BASE_SUBTRIB NUMERIC(15,2),
    ICMS_SUBTRIB NUMERIC(15,2),
    VR_VENDA NUMERIC(15,2),
    PEDIDO_LOTE VARCHAR(10),
    Xml BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    XmlDest BLOB SUB_TYPE 1 SEGMENT SIZE 80,
    XmlStatus VARCHAR(60),
    CONSTRAINT PK_NOTA01 PRIMARY KEY (Pedido, Numero)
);

-- receivables: one row per instalment of an order (Pedido 'VALE' + six digits for vouchers)
CREATE TABLE Rece01 (
    Pedido VARCHAR(10) NOT NULL,
    Parcela VARCHAR(3) NOT NULL,
    Loja VARCHAR(2),
    CodClie VARCHAR(6),
    TipoDoc VARCHAR(3),
    Data TIMESTAMP,
    Dta_Venci TIMESTAMP,
    Dta_Pagto TIMESTAMP,
    Vl_Devi DOUBLE PRECISION,
    Vl_Desc DOUBLE PRECISION,
    Vl_Acresc DOUBLE PRECISION,
    Vl_Pago DOUBLE PRECISION,
    Banco VARCHAR(10),
    Documento VARCHAR(20),
    Pagou VARCHAR(1),
    Cpf VARCHAR(18),
    Obs VARCHAR(200),
    Venci_Real TIMESTAMP,
    Devi_Real DOUBLE PRECISION,
    AmRefe VARCHAR(1),
    Receita VARCHAR(10),
    Devolvido TIMESTAMP,
    Spc TIMESTAMP,
    ContaBancP VARCHAR(20),
    DataAnt TIMESTAMP,
    PedNovo VARCHAR(10),
    Doc2 VARCHAR(20),
    Data10 TIMESTAMP,
    Data20 TIMESTAMP,
    Data30 TIMESTAMP,
    Retorno10 VARCHAR(20),
    Retorno20 VARCHAR(20),
    Retorno30 VARCHAR(20),
    TefNomeAdquirente VARCHAR(60),
    TefNomeBandeiraCartao VARCHAR(60),
    TefNumeroControle VARCHAR(60),
    Inclusao_Spc TIMESTAMP,
    Exclusao_Spc TIMESTAMP,
    Pedido_Lote VARCHAR(10),
    Usuario_Incl INTEGER,
    Usuario_Bx INTEGER,
    CONSTRAINT PK_RECE01 PRIMARY KEY (Pedido, Parcela)
);

-- payables and store expenses (AMREFE 'L' with TIPO 'D')
CREATE TABLE Paga01 (
    Pedido VARCHAR(10) NOT NULL,
    Parcela VARCHAR(3) NOT NULL,
    Loja VARCHAR(2) NOT NULL,
    DATA DATE,
    DTA_VENCI DATE,
    DTA_PAGTO DATE,
    VL_DEVI NUMERIC(15,2),
    VL_DESC NUMERIC(15,2),
    VL_ACRESC NUMERIC(15,2),
    VL_PAGO NUMERIC(15,2),
    TIPODOC VARCHAR(3),
    TIPODOC_PAGO VARCHAR(3),
    CODFORN VARCHAR(6),
    PLANOCONTA INTEGER,
    BANCO VARCHAR(10),
    DOCUMENTO VARCHAR(20),
    PAGOU VARCHAR(1),
    OBS VARCHAR(200),
    AMREFE VARCHAR(1),
    TIPO VARCHAR(1),
    DESPESA VARCHAR(60),
    USUARIO_INCL INTEGER,
    USUARIO_BX INTEGER,
    TIPO_BX VARCHAR(1),
    PEDIDO_LOTE VARCHAR(10),
    DTA_AUTORIZA DATE,
    PEDIDO_AUTORIZA VARCHAR(10),
    DOCUMENTO_PAGO VARCHAR(20),
    CONSTRAINT PK_PAGA01 PRIMARY KEY (Pedido, Parcela, Loja)
);

-- deleted payables
CREATE TABLE Historico_Paga01 (
    Pedido VARCHAR(10) NOT NULL,
    Parcela VARCHAR(3) NOT NULL,
    Loja VARCHAR(2) NOT NULL,
    DATA DATE,
    DTA_VENCI DATE,
    VL_DEVI NUMERIC(15,2),
    CODFORN VARCHAR(6),
    USUARIO_EXCLUSAO INTEGER,
    DATA_EXCLUSAO DATE,
    HORA_EXCLUSAO VARCHAR(8),
    CONSTRAINT PK_HISTORICO_PAGA01 PRIMARY KEY (Pedido, Parcela, Loja)
);

-- account movements (deposits)
CREATE TABLE Mov_Contas (
    Pedido VARCHAR(10) NOT NULL,
    Parcela VARCHAR(3) NOT NULL,
    Loja VARCHAR(2),
    CONTA VARCHAR(20),
    DATA DATE,
    TIPODOC VARCHAR(3),
    HISTORICO VARCHAR(200),
    TIPO VARCHAR(1),
    VALOR NUMERIC(15,2),
    PLANO_CONTA INTEGER,
    CONCILIADO VARCHAR(1),
    DATA_CONCILIADO DATE,
    CHEQUE VARCHAR(20),
    COD_USR INTEGER,
    CONSTRAINT PK_MOV_CONTAS PRIMARY KEY (Pedido, Parcela)
);

-- vouchers
CREATE TABLE Vales (
    Cod_Vale INTEGER NOT NULL,
    Data TIMESTAMP,
    Loja VARCHAR(2),
    Vendedor VARCHAR(6),
    Valor NUMERIC(15,2),
    Obs VARCHAR(200),
    Operador INTEGER,
    CONSTRAINT PK_VALES PRIMARY KEY (Cod_Vale)
);

-- cash closing by values: per store, salesman and day, one row per kind of value (TIPO)
CREATE TABLE Cheq01 (
    PEDIDO VARCHAR(10),
    CODCLIE VARCHAR(6),
    LOJA VARCHAR(2) NOT NULL,
    VENDEDOR VARCHAR(6) NOT NULL,
    DONOCHEQ VARCHAR(60),
    BANCO VARCHAR(10),
    DOCUMENTO VARCHAR(20),
    DATA DATE NOT NULL,
    DTA_VOLTOU DATE,
    DTA_PAGTO DATE,
    BRUTO NUMERIC(15,2),
    VL_DEVI NUMERIC(15,2),
    VL_PAGO NUMERIC(15,2),
    PAGOU VARCHAR(1),
    TIPO VARCHAR(2) NOT NULL,
    OBS VARCHAR(200),
    CONSTRAINT PK_CHEQ01 PRIMARY KEY (DATA, LOJA, VENDEDOR, TIPO)
);

-- customer traffic per store, salesman and day
CREATE TABLE Clie01_Circula (
    Loja VARCHAR(2) NOT NULL,
    Data DATE NOT NULL,
    Vendedor VARCHAR(6) NOT NULL,
    VendedorPresenca VARCHAR(10),
    QtClientes INTEGER,
    Obs VARCHAR(200),
    Cod_Usr INTEGER,
    CONSTRAINT PK_CLIE01_CIRCULA PRIMARY KEY (Loja, Vendedor, Data)
);

-- =====================================================================
-- Sync ledger
-- =====================================================================

-- ledger of transferred movement rows: one row per table and key text (the office
-- database prefixes the key with the store code and '-'); Operacao 'E' sent, 'I' received;
-- ReEnviar 'N' transferred, 'S' released for sending again
CREATE TABLE Ac_SincronizacaoDeDados (
    Id INTEGER NOT NULL,
    Tabela VARCHAR(31),
    ChaveAndValue VARCHAR(60),
    Operacao VARCHAR(1),
    ReEnviar VARCHAR(1),
    CONSTRAINT PK_AC_SINCRONIZACAODEDADOS PRIMARY KEY (Id),
    CONSTRAINT UQ_AC_SINCRONIZACAODEDADOS UNIQUE (Tabela, ChaveAndValue, Operacao)
);

-- =====================================================================
-- Foreign keys
-- =====================================================================

-- an item needs the grid row (product and position) it moves stock of
ALTER TABLE Movi01 ADD CONSTRAINT FK_MOVI01_3 FOREIGN KEY (CodProd, Numero) REFERENCES Qtda01 (CodProd, Numero);

-- =====================================================================
-- Indexes for the selections
-- =====================================================================

CREATE INDEX IDX_CLIE01_CPF ON Clie01 (Cpf);
CREATE INDEX IDX_CLIE01_CGC ON Clie01 (Cgc);
CREATE INDEX IDX_CLIE01_DATA_CAD ON Clie01 (Data_Cad);
CREATE INDEX IDX_VEND01_CPFVEND ON Vend01 (CpfVend);
CREATE INDEX IDX_PROD01_DATA_CAD ON Prod01 (Data_Cad);
CREATE INDEX IDX_MOVI01_DTA_PED ON Movi01 (Dta_Ped);
CREATE INDEX IDX_DEVI01_CODPROD ON Devi01 (CodProd, CodClie);
CREATE INDEX IDX_PROD01_NCMTAXA_ID ON Prod01_NcmTaxa (Id);
-- the tax rates are selected by whether some product uses their code
CREATE INDEX IDX_PROD01_NCM ON Prod01 (Ncm);
CREATE INDEX IDX_AD_GERAL_TEXTO_DATA ON Ad_Geral_Texto (Data);
CREATE INDEX IDX_PEDI01_DATA ON Pedi01 (Data);
CREATE INDEX IDX_RECE01_DATA ON Rece01 (Data);
CREATE INDEX IDX_PAGA01_DATA ON Paga01 (Data);
CREATE INDEX IDX_NOTA01_DATA ON Nota01 (Data);

-- =====================================================================
-- Triggers
-- =====================================================================

-- a ledger row inserted without Id (the bulk markers) takes the next generator value
SET TERM ^ ;
CREATE TRIGGER AC_SINCRONIZACAODEDADOS_BI FOR Ac_SincronizacaoDeDados
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.Id IS NULL) THEN
    NEW.Id = GEN_ID(Gen_Ac_SincronizacaoDeDados, 1);
END^
SET TERM ; ^

COMMIT;
