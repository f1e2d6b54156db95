-- Qub 2026: database schema of one processing year (SQLite 3).
--
-- This file creates every table, relation and index of an empty database of the
-- year, and the one row of Config. Reference rows (waste catalogue, code lists,
-- provinces, municipalities, countries, activity codes ...) are loaded afterwards
-- from the CSV files under data/ref/, one file per table, header = column names.
--
-- Conventions that every reader and writer of the database follows:
--
-- * Every connection runs PRAGMA foreign_keys=ON (without it the relations below
--   do not cascade).
--
-- * The file opens in any SQLite tool: the schema names no collation and no
--   function that only this program defines, only SQLite's own ones.
--   Text columns that hold a code or a name compared with "=", joined, grouped or
--   kept unique (fiscal codes, waste codes, operation codes, activity and
--   Reg. (CE) codes, province abbreviations, rifClass, the names of firms,
--   people, provinces, municipalities and countries) are declared COLLATE NOCASE:
--   "=", the unique keys and their indexes ignore the case of ASCII letters,
--   in the program and in every other tool alike. The other text columns
--   (addresses, telephone numbers, postcodes, descriptions, the operation flags
--   of SaAut, CnfDbVer, which compares by character code) keep the default
--   BINARY: nothing compares them.
--   Where Italian comparison is needed (accented letters folded onto their plain
--   letters, so that "è" sorts with "e"), the program's statement names its own
--   Italian collation in the ORDER BY or the comparison. The program registers
--   that collation on each of its connections, together with a LIKE that ignores
--   case and accents; neither is part of the file.
--
-- * Declared types and how values are stored in them:
--     INTEGER PRIMARY KEY AUTOINCREMENT  autonumber key: filled by the database on
--                                        insert, never written by the program,
--                                        never 0; read back after the insert.
--     INTEGER       whole numbers (codes, counts, ISTAT codes, parent keys, units).
--     VARCHAR(n)    text of at most n characters (the data layer checks the width).
--     TEXT          long text without a fixed width.
--     YESNO         a flag: -1 for true and 0 for false; always NOT NULL DEFAULT 0.
--                   Readers treat any non-zero value as true. In SQL never write
--                   "= True": write "<> 0" (or "= 0" for false).
--     CURRENCY      a quantity or an amount in fixed point with 4 decimals, stored
--                   as an INTEGER holding the value times 10000 (1.234,567 is
--                   stored as 12345670). The data layer converts by the declared
--                   type; SUM() over such a column gives the scaled total.
--     DOUBLE        a floating-point number.
--     DATETIME      ISO text: 'YYYY-MM-DD' for a date, 'YYYY-MM-DD HH:MM:SS' for
--                   a date with time.
--
-- * Text typed empty is stored as Null; readers treat a Null text as empty.
--   Fiscal codes and waste codes are stored upper case, without blanks or dots.
--
-- * Every quantity column (CURRENCY, named qta..., ...Qta..) has a unit column
--   beside it (umi..., ...Umi..): 1 kilograms, 2 tonnes. Quantities default to 0
--   and units to 1, so an inserted row that leaves them out reads as "nothing,
--   in kilograms".
--
-- * The declaration tree: SezAnag (one declaration) owns its sheets, a sheet owns
--   its rows and modules, a module owns its operation rows. Each child holds the
--   key of its parent in a column of the same name, declared as a foreign key
--   with ON DELETE CASCADE: the program deletes only the row it shows and the
--   database deletes everything below it. Every foreign-key column is the first
--   column of an index, so the cascades and the per-parent reads stay fast.
--
-- * Reference codes stored in the tree (rifCod, attIstat, regCE, nazID, places)
--   are not foreign keys: a code typed by the user or read from an imported file
--   may be missing from the reference tables, and readers cope with that.
--   nazID 0 means Italy.
--
-- * Column names are used exactly as written here; SQLite compares table and
--   column names without regard to case, as the program's SQL expects.

-- --------------------------------------------------------------------------
-- Declarations
-- --------------------------------------------------------------------------

-- One row per declaration: one local unit of a declarant's fiscal code.
-- The sheet MAT lives here: msQta01..msQta24 with their units msUmi01..msUmi24.
-- ExpID is the export run that wrote the declaration, 0 when not exported.
CREATE TABLE SezAnag (
    saID       INTEGER PRIMARY KEY AUTOINCREMENT,
    saAnno     INTEGER,
    codFisc    VARCHAR(16) COLLATE NOCASE,
    ragSoc     VARCHAR(60) COLLATE NOCASE,
    REA        INTEGER,
    attIstat   VARCHAR(6) COLLATE NOCASE,
    Addetti    INTEGER,
    Mesi       INTEGER,
    prvIstat   INTEGER,
    comIstat   INTEGER,
    via        VARCHAR(30),
    civico     VARCHAR(6),
    cap        VARCHAR(5),
    prefTel    VARCHAR(5),
    telefono   VARCHAR(10),
    slPrvIstat INTEGER,
    slComIstat INTEGER,
    slVia      VARCHAR(30),
    slCivico   VARCHAR(6),
    slCap      VARCHAR(5),
    slPrefTel  VARCHAR(5),
    slTelefono VARCHAR(10),
    saCognome  VARCHAR(25) COLLATE NOCASE,
    saNome     VARCHAR(25) COLLATE NOCASE,
    saDataComp DATETIME,
    saAnnulla  YESNO NOT NULL DEFAULT 0,
    saDataPrec DATETIME,
    saExp      YESNO NOT NULL DEFAULT 0,
    ExpID      INTEGER NOT NULL DEFAULT 0,
    msQta01    CURRENCY DEFAULT 0,
    msUmi01    INTEGER DEFAULT 1,
    msQta02    CURRENCY DEFAULT 0,
    msUmi02    INTEGER DEFAULT 1,
    msQta03    CURRENCY DEFAULT 0,
    msUmi03    INTEGER DEFAULT 1,
    msQta04    CURRENCY DEFAULT 0,
    msUmi04    INTEGER DEFAULT 1,
    msQta05    CURRENCY DEFAULT 0,
    msUmi05    INTEGER DEFAULT 1,
    msQta06    CURRENCY DEFAULT 0,
    msUmi06    INTEGER DEFAULT 1,
    msQta07    CURRENCY DEFAULT 0,
    msUmi07    INTEGER DEFAULT 1,
    msQta08    CURRENCY DEFAULT 0,
    msUmi08    INTEGER DEFAULT 1,
    msQta09    CURRENCY DEFAULT 0,
    msUmi09    INTEGER DEFAULT 1,
    msQta10    CURRENCY DEFAULT 0,
    msUmi10    INTEGER DEFAULT 1,
    msQta11    CURRENCY DEFAULT 0,
    msUmi11    INTEGER DEFAULT 1,
    msQta12    CURRENCY DEFAULT 0,
    msUmi12    INTEGER DEFAULT 1,
    msQta13    CURRENCY DEFAULT 0,
    msUmi13    INTEGER DEFAULT 1,
    msQta14    CURRENCY DEFAULT 0,
    msUmi14    INTEGER DEFAULT 1,
    msQta15    CURRENCY DEFAULT 0,
    msUmi15    INTEGER DEFAULT 1,
    msQta16    CURRENCY DEFAULT 0,
    msUmi16    INTEGER DEFAULT 1,
    msQta17    CURRENCY DEFAULT 0,
    msUmi17    INTEGER DEFAULT 1,
    msQta18    CURRENCY DEFAULT 0,
    msUmi18    INTEGER DEFAULT 1,
    msQta19    CURRENCY DEFAULT 0,
    msUmi19    INTEGER DEFAULT 1,
    msQta20    CURRENCY DEFAULT 0,
    msUmi20    INTEGER DEFAULT 1,
    msQta21    CURRENCY DEFAULT 0,
    msUmi21    INTEGER DEFAULT 1,
    msQta22    CURRENCY DEFAULT 0,
    msUmi22    INTEGER DEFAULT 1,
    msQta23    CURRENCY DEFAULT 0,
    msUmi23    INTEGER DEFAULT 1,
    msQta24    CURRENCY DEFAULT 0,
    msUmi24    INTEGER DEFAULT 1
);
CREATE INDEX SezAnag_codFisc ON SezAnag (codFisc);
CREATE INDEX SezAnag_place ON SezAnag (prvIstat, comIstat);
CREATE INDEX SezAnag_ExpID ON SezAnag (ExpID);
CREATE INDEX SezAnag_ragSoc ON SezAnag (ragSoc);

-- --------------------------------------------------------------------------
-- Registry sheets SA-AUT and SA-RIC
-- --------------------------------------------------------------------------

-- Authorisations and certifications of the local unit, any number per declaration.
-- suRecupero / suSmaltimento: one character per operation R1..R13 / D1..D15, "1" authorised.
CREATE TABLE SaAut (
    suID            INTEGER PRIMARY KEY AUTOINCREMENT,
    saID            INTEGER NOT NULL REFERENCES SezAnag(saID) ON DELETE CASCADE,
    suEstremi       VARCHAR(20),
    suDataRil       DATETIME,
    suDataScad      DATETIME,
    suEnte          INTEGER DEFAULT 0,
    suTipo          INTEGER DEFAULT 0,
    suRinnovo       YESNO NOT NULL DEFAULT 0,
    suRecupero      VARCHAR(13),
    suSmaltimento   VARCHAR(15),
    suVFU           YESNO NOT NULL DEFAULT 0,
    suRAEE          YESNO NOT NULL DEFAULT 0,
    suEoW           YESNO NOT NULL DEFAULT 0,
    Incenerimento   YESNO NOT NULL DEFAULT 0,
    incQta          INTEGER,
    incRifP         INTEGER,
    incRifNP        INTEGER,
    Coincenerimento YESNO NOT NULL DEFAULT 0,
    conQta          INTEGER,
    conRifP         INTEGER,
    conRifNP        INTEGER,
    crClass1        INTEGER DEFAULT 0,
    crClass2        INTEGER DEFAULT 0,
    crClass3        INTEGER DEFAULT 0,
    crQta1          INTEGER,
    crQta2          INTEGER,
    crQta3          INTEGER,
    emasNumb        VARCHAR(9),
    emasData        DATETIME,
    iso14000        DATETIME
);
CREATE INDEX SaAut_saID ON SaAut (saID);

-- Recycling of one fraction (scFraz 1..11), any number per declaration.
CREATE TABLE SezRic (
    scID      INTEGER PRIMARY KEY AUTOINCREMENT,
    saID      INTEGER NOT NULL REFERENCES SezAnag(saID) ON DELETE CASCADE,
    scFraz    INTEGER,
    scR3      YESNO NOT NULL DEFAULT 0,
    scR4      YESNO NOT NULL DEFAULT 0,
    scR5      YESNO NOT NULL DEFAULT 0,
    scR9      YESNO NOT NULL DEFAULT 0,
    scR12     YESNO NOT NULL DEFAULT 0,
    scR13     YESNO NOT NULL DEFAULT 0,
    scRuQta01 CURRENCY DEFAULT 0,
    scRuQta02 CURRENCY DEFAULT 0,
    scRuQta03 CURRENCY DEFAULT 0,
    scRuQta04 CURRENCY DEFAULT 0,
    scRuQta05 CURRENCY DEFAULT 0,
    scRuUmi01 INTEGER DEFAULT 1,
    scRuUmi02 INTEGER DEFAULT 1,
    scRuUmi03 INTEGER DEFAULT 1,
    scRuUmi04 INTEGER DEFAULT 1,
    scRuUmi05 INTEGER DEFAULT 1,
    scRiQta01 CURRENCY DEFAULT 0,
    scRiQta02 CURRENCY DEFAULT 0,
    scRiQta03 CURRENCY DEFAULT 0,
    scRiQta04 CURRENCY DEFAULT 0,
    scRiQta05 CURRENCY DEFAULT 0,
    scRiUmi01 INTEGER DEFAULT 1,
    scRiUmi02 INTEGER DEFAULT 1,
    scRiUmi03 INTEGER DEFAULT 1,
    scRiUmi04 INTEGER DEFAULT 1,
    scRiUmi05 INTEGER DEFAULT 1
);
CREATE INDEX SezRic_saID ON SezRic (saID);

-- --------------------------------------------------------------------------
-- Waste sheets RIF, their modules and operation rows
-- --------------------------------------------------------------------------

-- One sheet per waste code of the declaration.
CREATE TABLE SezRif (
    RifID        INTEGER PRIMARY KEY AUTOINCREMENT,
    saID         INTEGER NOT NULL REFERENCES SezAnag(saID) ON DELETE CASCADE,
    rifCod       VARCHAR(6) COLLATE NOCASE,
    sfSolidoP    YESNO NOT NULL DEFAULT 0,
    sfSolidoNP   YESNO NOT NULL DEFAULT 0,
    sfFangoso    YESNO NOT NULL DEFAULT 0,
    sfLiquido    YESNO NOT NULL DEFAULT 0,
    sfAeriforme  YESNO NOT NULL DEFAULT 0,
    sfVischioso  YESNO NOT NULL DEFAULT 0,
    sfAltro      YESNO NOT NULL DEFAULT 0,
    qtaProd      CURRENCY DEFAULT 0,
    umiProd      INTEGER DEFAULT 1,
    qtaTerzi     CURRENCY DEFAULT 0,
    umiTerzi     INTEGER DEFAULT 1,
    qtaFuori     CURRENCY DEFAULT 0,
    umiFuori     INTEGER DEFAULT 1,
    qtaTras      CURRENCY DEFAULT 0,
    umiTras      INTEGER DEFAULT 1,
    qtaCons      CURRENCY DEFAULT 0,
    umiCons      INTEGER DEFAULT 1,
    qtaGiacRec   CURRENCY DEFAULT 0,
    umiGiacRec   INTEGER DEFAULT 1,
    qtaGiacSmalt CURRENCY DEFAULT 0,
    umiGiacSmalt INTEGER DEFAULT 1,
    qtaRec       CURRENCY DEFAULT 0,
    umiRec       INTEGER DEFAULT 1,
    qtaSmalt     CURRENCY DEFAULT 0,
    umiSmalt     INTEGER DEFAULT 1
);
CREATE INDEX SezRif_saID ON SezRif (saID, rifCod);

-- Modules of a RIF sheet: tipoMod 1 RT, 2 DR, 3 TE, 4 MG, 5 RE.
-- nazID 0 means Italy. The place defaults to 0/0: a carrier (TE) module stores no place
-- and the export writes its place as numbers.
CREATE TABLE ModRif (
    mrID     INTEGER PRIMARY KEY AUTOINCREMENT,
    RifID    INTEGER NOT NULL REFERENCES SezRif(RifID) ON DELETE CASCADE,
    tipoMod  INTEGER,
    Privati  INTEGER DEFAULT 0,
    codFisc  VARCHAR(16) COLLATE NOCASE,
    ragSoc   VARCHAR(60) COLLATE NOCASE,
    prvIstat INTEGER DEFAULT 0,
    comIstat INTEGER DEFAULT 0,
    via      VARCHAR(30),
    civico   VARCHAR(6),
    cap      VARCHAR(5),
    nazID    INTEGER DEFAULT 0,
    regCE    VARCHAR(6) COLLATE NOCASE,
    qtaMod   CURRENCY DEFAULT 0,
    umiMod   INTEGER DEFAULT 1,
    qtaSmalt CURRENCY DEFAULT 0,
    umiSmalt INTEGER DEFAULT 1,
    qtaDep   CURRENCY DEFAULT 0,
    umiDep   INTEGER DEFAULT 1,
    qta191   CURRENCY DEFAULT 0,
    umi191   INTEGER DEFAULT 1,
    qtaInc   CURRENCY DEFAULT 0,
    umiInc   INTEGER DEFAULT 1,
    qtaDisc  CURRENCY DEFAULT 0,
    umiDisc  INTEGER DEFAULT 1,
    discDep  INTEGER DEFAULT 0,
    disc191  INTEGER DEFAULT 0
);
-- The modules of a sheet by kind, and the RT modules of private origin together: the
-- declaration file lists them in this order.
CREATE INDEX ModRif_RifID ON ModRif (RifID, tipoMod, Privati);
CREATE INDEX ModRif_codFisc ON ModRif (codFisc);

-- Operation rows of an MG module: Posizione 1 recovery, 2 disposal, 3 disposal under art. 191.
CREATE TABLE RecRif (
    rrID      INTEGER PRIMARY KEY AUTOINCREMENT,
    mrID      INTEGER NOT NULL REFERENCES ModRif(mrID) ON DELETE CASCADE,
    Posizione INTEGER,
    Codice    VARCHAR(3) COLLATE NOCASE,
    qta       CURRENCY DEFAULT 0,
    umi       INTEGER DEFAULT 1
);
CREATE INDEX RecRif_mrID ON RecRif (mrID);

-- --------------------------------------------------------------------------
-- Intermediation sheets INT and their modules
-- --------------------------------------------------------------------------

CREATE TABLE SezInt (
    IntID       INTEGER PRIMARY KEY AUTOINCREMENT,
    saID        INTEGER NOT NULL REFERENCES SezAnag(saID) ON DELETE CASCADE,
    rifCod      VARCHAR(6) COLLATE NOCASE,
    sfSolidoP   YESNO NOT NULL DEFAULT 0,
    sfSolidoNP  YESNO NOT NULL DEFAULT 0,
    sfFangoso   YESNO NOT NULL DEFAULT 0,
    sfLiquido   YESNO NOT NULL DEFAULT 0,
    sfAeriforme YESNO NOT NULL DEFAULT 0,
    sfVischioso YESNO NOT NULL DEFAULT 0,
    sfAltro     YESNO NOT NULL DEFAULT 0,
    intQta      CURRENCY DEFAULT 0,
    intUmi      INTEGER DEFAULT 1
);
CREATE INDEX SezInt_saID ON SezInt (saID, rifCod);

-- Modules of an INT sheet: tipoMod 1 UO (unit of origin), 2 UD (unit of destination).
CREATE TABLE ModInt (
    miID     INTEGER PRIMARY KEY AUTOINCREMENT,
    IntID    INTEGER NOT NULL REFERENCES SezInt(IntID) ON DELETE CASCADE,
    tipoMod  INTEGER,
    codFisc  VARCHAR(16) COLLATE NOCASE,
    ragSoc   VARCHAR(60) COLLATE NOCASE,
    prvIstat INTEGER DEFAULT 0,
    comIstat INTEGER DEFAULT 0,
    via      VARCHAR(30),
    civico   VARCHAR(6),
    cap      VARCHAR(5),
    nazID    INTEGER DEFAULT 0,
    qtaMod   CURRENCY DEFAULT 0,
    umiMod   INTEGER DEFAULT 1
);
CREATE INDEX ModInt_IntID ON ModInt (IntID, tipoMod);

-- --------------------------------------------------------------------------
-- End-of-life vehicle sheets AUT, ROT, FRA
-- --------------------------------------------------------------------------

-- Vehicle sheet: vfuTipo 1 AUT, 2 ROT, 3 FRA; at most one per declaration and kind.
CREATE TABLE SezVfu (
    vfuID      INTEGER PRIMARY KEY AUTOINCREMENT,
    saID       INTEGER NOT NULL REFERENCES SezAnag(saID) ON DELETE CASCADE,
    vfuTipo    INTEGER,
    qtaTerzi   CURRENCY DEFAULT 0,
    umiTerzi   INTEGER DEFAULT 1,
    qtaSmalt   CURRENCY DEFAULT 0,
    umiSmalt   INTEGER DEFAULT 1,
    qtaRecMat  CURRENCY DEFAULT 0,
    umiRecMat  INTEGER DEFAULT 1,
    qtaRecEner CURRENCY DEFAULT 0,
    umiRecEner INTEGER DEFAULT 1,
    qtaProprio CURRENCY DEFAULT 0,
    umiProprio INTEGER DEFAULT 1,
    qtaPost80  CURRENCY DEFAULT 0,
    umiPost80  INTEGER DEFAULT 1,
    qtaPre80   CURRENCY DEFAULT 0,
    umiPre80   INTEGER DEFAULT 1,
    qta104     CURRENCY DEFAULT 0,
    umi104     INTEGER DEFAULT 1,
    qtaGiac    CURRENCY DEFAULT 0,
    umiGiac    INTEGER DEFAULT 1,
    msQta01    CURRENCY DEFAULT 0,
    msUmi01    INTEGER DEFAULT 1,
    msQta02    CURRENCY DEFAULT 0,
    msUmi02    INTEGER DEFAULT 1,
    msQta03    CURRENCY DEFAULT 0,
    msUmi03    INTEGER DEFAULT 1,
    msQta04    CURRENCY DEFAULT 0,
    msUmi04    INTEGER DEFAULT 1,
    msQta05    CURRENCY DEFAULT 0,
    msUmi05    INTEGER DEFAULT 1,
    msQta06    CURRENCY DEFAULT 0,
    msUmi06    INTEGER DEFAULT 1,
    msQta07    CURRENCY DEFAULT 0,
    msUmi07    INTEGER DEFAULT 1,
    msQta08    CURRENCY DEFAULT 0,
    msUmi08    INTEGER DEFAULT 1,
    msQta09    CURRENCY DEFAULT 0,
    msUmi09    INTEGER DEFAULT 1
);
CREATE INDEX SezVfu_saID ON SezVfu (saID);

-- Waste rows of a SezVfu sheet.
CREATE TABLE RecVfu (
    rvID      INTEGER PRIMARY KEY AUTOINCREMENT,
    vfuID     INTEGER NOT NULL REFERENCES SezVfu(vfuID) ON DELETE CASCADE,
    rifCod    VARCHAR(6) COLLATE NOCASE,
    Posizione INTEGER,
    qta       CURRENCY DEFAULT 0,
    umi       INTEGER DEFAULT 1
);
CREATE INDEX RecVfu_vfuID ON RecVfu (vfuID, rifCod);

-- Modules of a SezVfu sheet, each tied to a waste code of the sheet through rifCod
-- (a module may exist for a code without a row on the sheet).
CREATE TABLE ModVfu (
    mvID     INTEGER PRIMARY KEY AUTOINCREMENT,
    vfuID    INTEGER NOT NULL REFERENCES SezVfu(vfuID) ON DELETE CASCADE,
    rifCod   VARCHAR(6) COLLATE NOCASE,
    tipoMod  INTEGER,
    Privati  INTEGER DEFAULT 0,
    codFisc  VARCHAR(16) COLLATE NOCASE,
    ragSoc   VARCHAR(60) COLLATE NOCASE,
    prvIstat INTEGER DEFAULT 0,
    comIstat INTEGER DEFAULT 0,
    via      VARCHAR(30),
    civico   VARCHAR(6),
    cap      VARCHAR(5),
    nazID    INTEGER DEFAULT 0,
    regCE    VARCHAR(6) COLLATE NOCASE,
    qtaMod   CURRENCY DEFAULT 0,
    umiMod   INTEGER DEFAULT 1,
    qtaSmalt CURRENCY DEFAULT 0,
    umiSmalt INTEGER DEFAULT 1,
    qtaDep   CURRENCY DEFAULT 0,
    umiDep   INTEGER DEFAULT 1,
    qta191   CURRENCY DEFAULT 0,
    umi191   INTEGER DEFAULT 1,
    discDep  INTEGER DEFAULT 0,
    disc191  INTEGER DEFAULT 0
);
CREATE INDEX ModVfu_vfuID ON ModVfu (vfuID, rifCod);
CREATE INDEX ModVfu_codFisc ON ModVfu (codFisc);

-- Operation rows of a DR or MG module of ModVfu.
CREATE TABLE RecModVfu (
    rmvID     INTEGER PRIMARY KEY AUTOINCREMENT,
    mvID      INTEGER NOT NULL REFERENCES ModVfu(mvID) ON DELETE CASCADE,
    Posizione INTEGER,
    Codice    VARCHAR(3) COLLATE NOCASE,
    qta       CURRENCY DEFAULT 0,
    umi       INTEGER DEFAULT 1
);
CREATE INDEX RecModVfu_mvID ON RecModVfu (mvID);

-- --------------------------------------------------------------------------
-- Electrical equipment waste sheets TRA and CR (RAEE)
-- --------------------------------------------------------------------------

-- RAEE sheet: srTipo 1 TRA, 2 CR; srRAEE the category; at most one per declaration, kind and category.
CREATE TABLE SezRaee (
    srID       INTEGER PRIMARY KEY AUTOINCREMENT,
    saID       INTEGER NOT NULL REFERENCES SezAnag(saID) ON DELETE CASCADE,
    srTipo     INTEGER,
    srRAEE     INTEGER,
    srStima    YESNO NOT NULL DEFAULT 0,
    srUL       YESNO NOT NULL DEFAULT 0,
    srQta      CURRENCY DEFAULT 0,
    srUmi      INTEGER DEFAULT 1,
    qtaGiac    CURRENCY DEFAULT 0,
    umiGiac    INTEGER DEFAULT 1,
    qtaSmalt   CURRENCY DEFAULT 0,
    umiSmalt   INTEGER DEFAULT 1,
    qtaRecMat  CURRENCY DEFAULT 0,
    umiRecMat  INTEGER DEFAULT 1,
    qtaAppInt  CURRENCY DEFAULT 0,
    umiAppInt  INTEGER DEFAULT 1,
    qtaRecEner CURRENCY DEFAULT 0,
    umiRecEner INTEGER DEFAULT 1,
    msQta01    CURRENCY DEFAULT 0,
    msUmi01    INTEGER DEFAULT 1,
    msQta02    CURRENCY DEFAULT 0,
    msUmi02    INTEGER DEFAULT 1,
    msQta03    CURRENCY DEFAULT 0,
    msUmi03    INTEGER DEFAULT 1,
    msQta04    CURRENCY DEFAULT 0,
    msUmi04    INTEGER DEFAULT 1,
    msQta05    CURRENCY DEFAULT 0,
    msUmi05    INTEGER DEFAULT 1,
    msQta06    CURRENCY DEFAULT 0,
    msUmi06    INTEGER DEFAULT 1,
    msQta07    CURRENCY DEFAULT 0,
    msUmi07    INTEGER DEFAULT 1
);
CREATE INDEX SezRaee_saID ON SezRaee (saID);

-- Waste rows of a SezRaee sheet.
CREATE TABLE RecRaee (
    rsrID     INTEGER PRIMARY KEY AUTOINCREMENT,
    srID      INTEGER NOT NULL REFERENCES SezRaee(srID) ON DELETE CASCADE,
    rifCod    VARCHAR(6) COLLATE NOCASE,
    Posizione INTEGER,
    qta       CURRENCY DEFAULT 0,
    umi       INTEGER DEFAULT 1
);
CREATE INDEX RecRaee_srID ON RecRaee (srID, rifCod);

-- Modules of a SezRaee sheet, each tied to a waste code of the sheet through rifCod
-- (a module may exist for a code without a row on the sheet).
CREATE TABLE ModRaee (
    msrID    INTEGER PRIMARY KEY AUTOINCREMENT,
    srID     INTEGER NOT NULL REFERENCES SezRaee(srID) ON DELETE CASCADE,
    rifCod   VARCHAR(6) COLLATE NOCASE,
    tipoMod  INTEGER,
    Privati  INTEGER DEFAULT 0,
    codFisc  VARCHAR(16) COLLATE NOCASE,
    ragSoc   VARCHAR(60) COLLATE NOCASE,
    prvIstat INTEGER DEFAULT 0,
    comIstat INTEGER DEFAULT 0,
    via      VARCHAR(30),
    civico   VARCHAR(6),
    cap      VARCHAR(5),
    nazID    INTEGER DEFAULT 0,
    regCE    VARCHAR(6) COLLATE NOCASE,
    qtaMod   CURRENCY DEFAULT 0,
    umiMod   INTEGER DEFAULT 1,
    qtaSmalt CURRENCY DEFAULT 0,
    umiSmalt INTEGER DEFAULT 1,
    qtaDep   CURRENCY DEFAULT 0,
    umiDep   INTEGER DEFAULT 1,
    qta191   CURRENCY DEFAULT 0,
    umi191   INTEGER DEFAULT 1,
    discDep  INTEGER DEFAULT 0,
    disc191  INTEGER DEFAULT 0
);
CREATE INDEX ModRaee_srID ON ModRaee (srID, rifCod);
CREATE INDEX ModRaee_codFisc ON ModRaee (codFisc);

-- Operation rows of a DR or MG module of ModRaee.
CREATE TABLE RecModRaee (
    rmrID     INTEGER PRIMARY KEY AUTOINCREMENT,
    msrID     INTEGER NOT NULL REFERENCES ModRaee(msrID) ON DELETE CASCADE,
    Posizione INTEGER,
    Codice    VARCHAR(3) COLLATE NOCASE,
    qta       CURRENCY DEFAULT 0,
    umi       INTEGER DEFAULT 1
);
CREATE INDEX RecModRaee_msrID ON RecModRaee (msrID);

-- --------------------------------------------------------------------------
-- Packaging sheet IMB
-- --------------------------------------------------------------------------

-- Packaging sheet: at most one per declaration.
CREATE TABLE SezImb (
    siID     INTEGER PRIMARY KEY AUTOINCREMENT,
    saID     INTEGER NOT NULL REFERENCES SezAnag(saID) ON DELETE CASCADE,
    qtaTerzi CURRENCY DEFAULT 0,
    umiTerzi INTEGER DEFAULT 1,
    qtaGiac  CURRENCY DEFAULT 0,
    umiGiac  INTEGER DEFAULT 1,
    msQta01  CURRENCY DEFAULT 0,
    msUmi01  INTEGER DEFAULT 1,
    msQta02  CURRENCY DEFAULT 0,
    msUmi02  INTEGER DEFAULT 1,
    msQta03  CURRENCY DEFAULT 0,
    msUmi03  INTEGER DEFAULT 1,
    msQta04  CURRENCY DEFAULT 0,
    msUmi04  INTEGER DEFAULT 1,
    msQta05  CURRENCY DEFAULT 0,
    msUmi05  INTEGER DEFAULT 1,
    msQta06  CURRENCY DEFAULT 0,
    msUmi06  INTEGER DEFAULT 1,
    msQta07  CURRENCY DEFAULT 0,
    msUmi07  INTEGER DEFAULT 1
);
CREATE INDEX SezImb_saID ON SezImb (saID);

-- Waste rows of a SezImb sheet.
CREATE TABLE RecImb (
    riID      INTEGER PRIMARY KEY AUTOINCREMENT,
    siID      INTEGER NOT NULL REFERENCES SezImb(siID) ON DELETE CASCADE,
    rifCod    VARCHAR(6) COLLATE NOCASE,
    Posizione INTEGER,
    allAcc    INTEGER DEFAULT 0,
    qta       CURRENCY DEFAULT 0,
    umi       INTEGER DEFAULT 1
);
CREATE INDEX RecImb_siID ON RecImb (siID, rifCod);

-- Modules of a SezImb sheet, each tied to a waste code of the sheet through rifCod
-- (a module may exist for a code without a row on the sheet).
CREATE TABLE ModImb (
    mbID     INTEGER PRIMARY KEY AUTOINCREMENT,
    siID     INTEGER NOT NULL REFERENCES SezImb(siID) ON DELETE CASCADE,
    rifCod   VARCHAR(6) COLLATE NOCASE,
    tipoMod  INTEGER,
    mbFlag   INTEGER DEFAULT 0,
    codFisc  VARCHAR(16) COLLATE NOCASE,
    ragSoc   VARCHAR(60) COLLATE NOCASE,
    prvIstat INTEGER DEFAULT 0,
    comIstat INTEGER DEFAULT 0,
    via      VARCHAR(30),
    civico   VARCHAR(6),
    cap      VARCHAR(5),
    nazID    INTEGER DEFAULT 0,
    regCE    VARCHAR(6) COLLATE NOCASE,
    qtaMod   CURRENCY DEFAULT 0,
    umiMod   INTEGER DEFAULT 1,
    qtaSmalt CURRENCY DEFAULT 0,
    umiSmalt INTEGER DEFAULT 1,
    qtaDep   CURRENCY DEFAULT 0,
    umiDep   INTEGER DEFAULT 1,
    qta191   CURRENCY DEFAULT 0,
    umi191   INTEGER DEFAULT 1,
    discDep  INTEGER DEFAULT 0,
    disc191  INTEGER DEFAULT 0
);
CREATE INDEX ModImb_siID ON ModImb (siID, rifCod);
CREATE INDEX ModImb_codFisc ON ModImb (codFisc);

-- Operation rows of a DR or MG module of ModImb.
CREATE TABLE RecModImb (
    rmiID     INTEGER PRIMARY KEY AUTOINCREMENT,
    mbID      INTEGER NOT NULL REFERENCES ModImb(mbID) ON DELETE CASCADE,
    Posizione INTEGER,
    Codice    VARCHAR(3) COLLATE NOCASE,
    qta       CURRENCY DEFAULT 0,
    umi       INTEGER DEFAULT 1
);
CREATE INDEX RecModImb_mbID ON RecModImb (mbID);

-- --------------------------------------------------------------------------
-- Log of export runs
-- --------------------------------------------------------------------------

-- One row per export run. Not related to SezAnag: deleting a run leaves ExpID of its
-- declarations as it is, and deleting a declaration leaves the run.
CREATE TABLE expTab (
    expID   INTEGER PRIMARY KEY AUTOINCREMENT,
    expData DATETIME,
    expSaID INTEGER,
    expProv INTEGER,
    expDic  INTEGER DEFAULT 0
);

-- --------------------------------------------------------------------------
-- Program tables
-- --------------------------------------------------------------------------

-- Version of the database structure: one row (no key of its own; rowid addresses it).
CREATE TABLE Config (
    CnfDbVer VARCHAR(10),
    CnfType  INTEGER DEFAULT 0
);

-- The registered user: at most one row (no key of its own; rowid addresses it).
CREATE TABLE Setup (
    codFisc  VARCHAR(16) COLLATE NOCASE,
    ragSoc   VARCHAR(60) COLLATE NOCASE,
    prvIstat INTEGER,
    comIstat INTEGER,
    via      VARCHAR(30),
    civico   VARCHAR(6),
    cap      VARCHAR(5),
    prefTel  VARCHAR(5),
    telefono VARCHAR(10),
    email    VARCHAR(60)
);

-- Firms register: the address book of declarants and counterparts, by fiscal code.
CREATE TABLE Ditte (
    codFisc  VARCHAR(16) COLLATE NOCASE NOT NULL PRIMARY KEY,
    ragSoc   VARCHAR(60) COLLATE NOCASE,
    prvIstat INTEGER,
    comIstat INTEGER,
    via      VARCHAR(30),
    civico   VARCHAR(6),
    cap      VARCHAR(5),
    prefTel  VARCHAR(5),
    telefono VARCHAR(10)
);
CREATE INDEX Ditte_ragSoc ON Ditte (ragSoc);
CREATE INDEX Ditte_place ON Ditte (prvIstat, comIstat);

-- --------------------------------------------------------------------------
-- Reference tables (rows loaded from data/ref/*.csv)
-- --------------------------------------------------------------------------

-- prvCCIAA: the province whose chamber of commerce serves this one.
CREATE TABLE Province (
    prvIstat INTEGER NOT NULL PRIMARY KEY,
    prvDesc  VARCHAR(50) COLLATE NOCASE,
    prvSigla VARCHAR(2) COLLATE NOCASE UNIQUE,
    prvCCIAA INTEGER
);
CREATE INDEX Province_prvCCIAA ON Province (prvCCIAA);
CREATE INDEX Province_prvDesc ON Province (prvDesc);

-- Municipalities. newComIstat: the successor of a municipality that no longer exists,
-- three digits of the province and three of the municipality, zero-padded; Null when none.
CREATE TABLE Comuni (
    prvIstat    INTEGER NOT NULL,
    comIstat    INTEGER NOT NULL,
    comDesc     VARCHAR(60) COLLATE NOCASE,
    comCap      VARCHAR(5),
    comCCIAA    INTEGER,
    newComIstat VARCHAR(6),
    PRIMARY KEY (prvIstat, comIstat)
);
CREATE INDEX Comuni_comDesc ON Comuni (comDesc);
CREATE INDEX Comuni_comCCIAA ON Comuni (comCCIAA);

-- Changes of municipality codes; every column is filled in every row.
CREATE TABLE ComConv (
    prvOld INTEGER NOT NULL,
    comOld INTEGER NOT NULL,
    prvNew INTEGER NOT NULL,
    comNew INTEGER NOT NULL,
    capNew VARCHAR(5) NOT NULL
);
CREATE INDEX ComConv_old ON ComConv (prvOld, comOld);

-- Countries, names in upper case. Modules store nazID 0 for Italy.
CREATE TABLE Nazioni (
    nazID   INTEGER NOT NULL PRIMARY KEY,
    nazDesc VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX Nazioni_nazDesc ON Nazioni (nazDesc);

-- European list of waste: six digits without dots; chapters end in "0000",
-- sub-chapters in "00"; rifClass "P" hazardous, Null otherwise.
CREATE TABLE Rifiuti (
    rifCod   VARCHAR(6) COLLATE NOCASE NOT NULL PRIMARY KEY,
    rifDesc  TEXT,
    rifClass VARCHAR(1) COLLATE NOCASE
);

-- Code lists of sheets and modules, one list per codType; codNumb orders a list and
-- codNumb / 100 is the section of a row. codAlfa is Null in title and placeholder rows.
CREATE TABLE Codici (
    codType INTEGER NOT NULL,
    codNumb INTEGER NOT NULL,
    codAlfa VARCHAR(6) COLLATE NOCASE,
    codDesc TEXT
);
CREATE INDEX Codici_type_numb ON Codici (codType, codNumb);
CREATE INDEX Codici_type_alfa ON Codici (codType, codAlfa);
CREATE INDEX Codici_codAlfa ON Codici (codAlfa);

-- ISTAT codes of economic activities, six characters without dots.
CREATE TABLE Attivita (
    attCod  VARCHAR(6) COLLATE NOCASE NOT NULL PRIMARY KEY,
    attDesc TEXT
);

-- Codes of regulation (CE) 1013/2006 for transboundary shipments.
CREATE TABLE CodRegCE (
    crcCod  VARCHAR(6) COLLATE NOCASE NOT NULL PRIMARY KEY,
    crcDesc TEXT
);

-- --------------------------------------------------------------------------
-- The one row of Config
-- --------------------------------------------------------------------------

INSERT INTO Config (CnfDbVer, CnfType) VALUES ('2.01.00', 0);
