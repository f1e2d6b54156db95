/*
 * Fills a database with a synthetic season, drawing codes and places from reference tables already
 * in it. generaStagione loads those tables into lists, then hands them to a generator that
 * prepares one INSERT per table and writes each declaration in its own transaction. Within a
 * declaration a parent row goes first, and its new key is passed down to its sheets, modules and
 * operation rows. The generator's methods share one random stream, one register of firms and one
 * row counter, so the order of calls decides the data. A failed row returns false up the chain and
 * that declaration is rolled back.
 */
#include "stagione.h"
#include "comando.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>
#include <sqlite3.h>

namespace bench {

namespace {

// A prepared INSERT with named columns, bound by position, reused for every row. Plain
// SQLite calls on purpose: the generator is also the insertion baseline the benchmark
// measures the import against.
class Insert {
public:
    // Builds one placeholder per column: for columns a and b the text ends in (a,b) VALUES (?,?).
    // The column order is therefore the binding order. A failed prepare leaves st_ null, which
    // valido() reports and sqlite3_finalize accepts.
    Insert(sqlite3 *db, const char *tabella, const QList<QByteArray> &colonne) : db_(db)
    {
        QByteArray sql = "INSERT INTO ";
        sql += tabella;
        sql += " (";
        QByteArray segni;
        for (int i = 0; i < colonne.size(); ++i) {
            if (i) {
                sql += ',';
                segni += ',';
            }
            sql += colonne.at(i);
            segni += '?';
        }
        sql += ") VALUES (" + segni + ")";
        // The persistent flag tells SQLite that the statement will be kept and reused many times.
        if (sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    bool valido() const { return st_ != nullptr; }
    // Each binder advances n_ before using it, since SQLite numbers parameters from 1, and returns
    // the object so that a row reads as one chain in column order. A row may be bound over several
    // statements, because n_ keeps its place until esegui().
    Insert &i(qint64 v)
    {
        sqlite3_bind_int64(st_, ++n_, v);
        return *this;
    }
    Insert &t(const QString &v)
    {
        const QByteArray u = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; u is destroyed when this method
        // returns, before the row is run.
        sqlite3_bind_text(st_, ++n_, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &nul()
    {
        sqlite3_bind_null(st_, ++n_);
        return *this;
    }
    // Runs the row; the new key, or -1.
    qint64 esegui()
    {
        const int rc = sqlite3_step(st_);
        // The reset makes the statement ready for the next row, and clearing the bindings leaves
        // NULL, not the previous row's value, in a parameter that is not bound again. This is done
        // after a failure too, so n_ and the statement stay in step.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        n_ = 0;
        if (rc != SQLITE_DONE) return -1;
        // The key belongs to the connection, not to the statement, so it is read here before
        // another insert can replace it.
        return sqlite3_last_insert_rowid(db_);
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
    int n_ = 0;
};

struct Comune {
    int prv = 0;
    int com = 0;
    QString cap;
};

// A firm of the register the declarants deal with.
struct Ditta {
    QString codFisc, ragSoc, via, civico;
    Comune sede;
};

// The reference rows the season draws from.
struct Riferimenti {
    QStringList rifiuti;         // leaf waste codes
    QList<Comune> comuni;
    QList<int> nazioni;
    QStringList attivita;        // six-character activity codes
    QStringList regCE;
    QStringList opRecupero, opSmaltimento;       // Codici 1, 2 (MG)
    QStringList opRecDR, opSmaltDR;              // Codici 11, 12 (DR)
    QStringList vfu[3];                          // Codici 4, 5, 6 without ditto rows
    QStringList raeeTra, raeeCr;                 // Codici 21, 22 with a code
    QStringList imb;                             // Codici 31, distinct
};

// Runs a query of the reference rows and hands every row to `riga`.
template <typename F>
bool leggiRighe(sqlite3 *db, const char *sql, F riga)
{
    Comando c;
    return c.prepara(db, QString::fromUtf8(sql)) && c.perOgniRiga({}, riga);
}

// The distinct non-empty values of the first column, in the query's order.
bool leggiColonna(sqlite3 *db, const char *sql, QStringList &out)
{
    // The set answers the duplicate test while the list keeps the query's order, which a QSet
    // would lose.
    QSet<QString> visti;
    return leggiRighe(db, sql, [&](const Comando &c) {
        const QString v = c.valore(0).toString();
        if (v.isEmpty() || visti.contains(v)) return;
        visti.insert(v);
        out.append(v);
    });
}

// Every query has an ORDER BY because scegli() draws by index: a seed gives the same code again
// only if the list has the same order. The && chain stops at the first query that fails, and the
// test at the end reports that and a list too short with the same message.
bool leggiRiferimenti(sqlite3 *db, Riferimenti &r, QString &errore)
{
    bool ok = leggiColonna(db, "SELECT rifCod FROM Rifiuti WHERE length(rifCod) = 6 AND substr(rifCod, 5, 2) <> '00' ORDER BY rifCod", r.rifiuti)
        && leggiColonna(db, "SELECT attCod FROM Attivita WHERE length(attCod) = 6 ORDER BY attCod", r.attivita)
        && leggiColonna(db, "SELECT crcCod FROM CodRegCE ORDER BY crcCod", r.regCE)
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 1 ORDER BY codNumb", r.opRecupero)
        // An MG module's landfill (D1, D5, D12) is its own quantity, not an operation row.
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 2 AND codAlfa NOT IN ('D1', 'D5', 'D12') ORDER BY codNumb",
                        r.opSmaltimento)
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 11 ORDER BY codNumb", r.opRecDR)
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 12 ORDER BY codNumb", r.opSmaltDR)
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 4 AND codAlfa <> '\"' ORDER BY codNumb", r.vfu[0])
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 5 AND codAlfa <> '\"' ORDER BY codNumb", r.vfu[1])
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 6 AND codAlfa <> '\"' ORDER BY codNumb", r.vfu[2])
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 21 ORDER BY codNumb", r.raeeTra)
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 22 ORDER BY codNumb", r.raeeCr)
        && leggiColonna(db, "SELECT codAlfa FROM Codici WHERE codType = 31 AND codNumb < 300 ORDER BY codNumb", r.imb);
    // Municipalities that no renumbering touches, so that a file carries them unchanged.
    ok = ok && leggiRighe(db,
                          "SELECT prvIstat, comIstat, comCap FROM Comuni WHERE (newComIstat IS NULL OR newComIstat = '') "
                          "AND comCap IS NOT NULL AND length(comCap) = 5 ORDER BY prvIstat, comIstat",
                          [&](const Comando &c) {
                              r.comuni.append({int(c.valore(0).toLong()), int(c.valore(1).toLong()), c.valore(2).toString()});
                          })
         && leggiRighe(db, "SELECT nazID FROM Nazioni ORDER BY nazID",
                       [&](const Comando &c) { r.nazioni.append(int(c.valore(0).toLong())); });
    // The lists tested here must hold something for scegli() to draw from. Eight waste codes are
    // the minimum because a declaration has up to 8 sheets (1 + 0..7) with distinct codes; with 7
    // codes the search for an eighth would never end. vfu[1] and vfu[2] may be empty, as veicoli()
    // then falls back on vfu[0].
    if (!ok || r.rifiuti.size() < 8 || r.comuni.isEmpty() || r.nazioni.isEmpty() || r.attivita.isEmpty()
        || r.opRecupero.isEmpty() || r.opSmaltimento.isEmpty() || r.opRecDR.isEmpty() || r.opSmaltDR.isEmpty()
        || r.vfu[0].isEmpty() || r.raeeTra.isEmpty() || r.raeeCr.isEmpty() || r.imb.isEmpty()) {
        errore = QStringLiteral("il database non contiene le tabelle di riferimento del programma");
        return false;
    }
    return true;
}

// A VAT number (11 digits) with its check digit.
QString partitaIva(qint64 base)
{
    // Only the last ten digits of the base count, padded with zeros on the left. For 123456789 the
    // text is 0123456789: the digits at even indexes add up to 20, the others doubled give 2, 6,
    // 1, 5 and 9, that is 23. The total is 43, the check digit 7, and the result 01234567897, the
    // code scriviMittente() writes.
    QString s = QString::number(base % 10000000000LL).rightJustified(10, QLatin1Char('0'));
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int c = s.at(i).digitValue();
        if (i % 2 == 1) {
            c *= 2;
            // Subtracting 9 equals adding the two digits of the double: 7 becomes 14, then 5.
            if (c > 9) c -= 9;
        }
        somma += c;
    }
    // The outer remainder serves a sum that is already a multiple of 10, where 10 - 0 would append
    // two digits and make the code 12 long.
    return s + QString::number((10 - somma % 10) % 10);
}

// Twelve names with five legal forms give 60 company names, so the firms of a large register share
// them and codFisc is what tells firms apart. The apostrophes and accented capitals reach SQLite
// as bound UTF-8 text, so they need no escaping.
const QStringList nomiDitte = {
    QStringLiteral("L'ECOLOGICA"), QStringLiteral("DELL'ARTIGIANO"), QStringLiteral("METALLI NICOLÒ"),
    QStringLiteral("CARTIERA SANT'ANNA"), QStringLiteral("FONDERIA PERÙ"), QStringLiteral("AUTODEMOLIZIONI DE' MEDICI"),
    QStringLiteral("TRASPORTI D'AMICO"), QStringLiteral("RECUPERI ÈCO"), QStringLiteral("OFFICINA L'ÀNCORA"),
    QStringLiteral("VETRERIA DELL'ISOLA"), QStringLiteral("LEGNAMI GIOSUÈ"), QStringLiteral("PLASTICHE CITTÀ"),
};
const QStringList forme = {QStringLiteral("S.R.L."), QStringLiteral("S.P.A."), QStringLiteral("S.N.C."),
                           QStringLiteral("DI ROSSI & C. S.A.S."), QStringLiteral("SOC. COOP.")};
const QStringList vie = {QStringLiteral("VIA DELL'INDUSTRIA"), QStringLiteral("VIALE DELLA LIBERTÀ"),
                         QStringLiteral("PIAZZA SANT'ORSOLA"), QStringLiteral("VIA G. D'ANNUNZIO"),
                         QStringLiteral("CORSO CAVOUR"), QStringLiteral("VIA DEI MILLE")};
const QStringList cognomi = {QStringLiteral("ROSSI"), QStringLiteral("D'ALESSANDRO"), QStringLiteral("NICOLÒ"),
                             QStringLiteral("DELL'ORTO"), QStringLiteral("BIANCHI")};
const QStringList nomi = {QStringLiteral("MARIO"), QStringLiteral("LUCÌA"), QStringLiteral("GIOSUÈ"),
                          QStringLiteral("ANNA"), QStringLiteral("NICCOLÒ")};

// prepara() must have returned true before dichiarazione() is called. The register, the set of
// firms already in Ditte and the random stream last from one declaration to the next, so a
// declaration depends on those before it. The reference rows are held by reference and must
// outlive the object.
class Generatore {
public:
    Generatore(sqlite3 *db, const Riferimenti &r, quint32 seme, int dichiarazioni) : db_(db), r_(r), rng_(seme)
    {
        // The firms the declarants deal with: a register of half as many firms as
        // declarations (at least 50), each with its own name and seat; a firm met as a
        // counterpart for the first time enters Ditte, as the module windows do.
        const int quante = std::max(50, dichiarazioni / 2);
        // The register is drawn from the same stream as the declarations, so its size shifts the
        // later draws: 20 declarations use 50 firms and 1000 use 500, and the two seasons part
        // from the first declaration on. No firm is added after the constructor, which keeps
        // references and pointers into the vector valid.
        registro_.reserve(size_t(quante));
        for (int k = 0; k < quante; ++k) {
            Ditta d;
            // The step 104729 shares no factor with 10^10, so the codes stay distinct even when
            // partitaIva() drops the higher digits.
            d.codFisc = partitaIva(3000000000LL + qint64(k) * 104729);
            d.ragSoc = ragioneSociale();
            d.sede = comune();
            d.via = scegli(vie);
            d.civico = QString::number(tra(1, 99));
            registro_.push_back(d);
        }
    }

    // Each list fixes the binding order of one table, so a column added here needs its value at
    // the same place wherever that table's rows are bound.
    bool prepara()
    {
        QList<QByteArray> ms;
        // Gives msQta01, msUmi01 and so on up to msQta24, msUmi24, with quantity and unit
        // alternating as the loop in dichiarazione() binds them. With the 22 columns before them,
        // a SezAnag row takes 70 values.
        for (int k = 1; k <= 24; ++k) ms << QByteArray("msQta") + QByteArray::number(k).rightJustified(2, '0')
                                          << QByteArray("msUmi") + QByteArray::number(k).rightJustified(2, '0');
        QList<QByteArray> anag = {"saAnno", "codFisc", "ragSoc", "REA", "attIstat", "Addetti", "Mesi", "prvIstat",
                                  "comIstat", "via", "civico", "cap", "prefTel", "telefono", "slPrvIstat", "slComIstat",
                                  "slVia", "slCivico", "slCap", "saCognome", "saNome", "saDataComp"};
        anag += ms;
        sa_ = std::make_unique<Insert>(db_, "SezAnag", anag);
        aut_ = std::make_unique<Insert>(db_, "SaAut", QList<QByteArray>{"saID", "suEstremi", "suDataRil", "suDataScad", "suEnte", "suTipo",
                                                                     "suRecupero", "suSmaltimento", "emasNumb"});
        ric_ = std::make_unique<Insert>(db_, "SezRic", QList<QByteArray>{"saID", "scFraz", "scR3", "scR13", "scRuQta01", "scRuUmi01",
                                                                      "scRiQta02", "scRiUmi02"});
        rif_ = std::make_unique<Insert>(db_, "SezRif", QList<QByteArray>{"saID", "rifCod", "sfSolidoNP", "sfLiquido", "qtaProd", "umiProd",
                                                                      "qtaTerzi", "umiTerzi", "qtaCons", "umiCons", "qtaGiacRec",
                                                                      "umiGiacRec", "qtaRec", "umiRec", "qtaSmalt", "umiSmalt"});
        modRif_ = std::make_unique<Insert>(db_, "ModRif", colonneModulo(false));
        recRif_ = std::make_unique<Insert>(db_, "RecRif", QList<QByteArray>{"mrID", "Posizione", "Codice", "qta", "umi"});
        int_ = std::make_unique<Insert>(db_, "SezInt", QList<QByteArray>{"saID", "rifCod", "sfSolidoNP", "intQta", "intUmi"});
        modInt_ = std::make_unique<Insert>(db_, "ModInt", QList<QByteArray>{"IntID", "tipoMod", "codFisc", "ragSoc", "prvIstat", "comIstat",
                                                                         "via", "civico", "cap", "nazID", "qtaMod", "umiMod"});
        vfu_ = std::make_unique<Insert>(db_, "SezVfu", QList<QByteArray>{"saID", "vfuTipo", "qtaTerzi", "umiTerzi", "qtaRecMat", "umiRecMat",
                                                                      "qtaProprio", "umiProprio", "qtaGiac", "umiGiac", "msQta01",
                                                                      "msUmi01"});
        recVfu_ = std::make_unique<Insert>(db_, "RecVfu", QList<QByteArray>{"vfuID", "rifCod", "Posizione", "qta", "umi"});
        modVfu_ = std::make_unique<Insert>(db_, "ModVfu", colonneFamiglia("vfuID"));
        recModVfu_ = std::make_unique<Insert>(db_, "RecModVfu", QList<QByteArray>{"mvID", "Posizione", "Codice", "qta", "umi"});
        raee_ = std::make_unique<Insert>(db_, "SezRaee", QList<QByteArray>{"saID", "srTipo", "srRAEE", "srQta", "srUmi", "qtaRecMat",
                                                                        "umiRecMat", "qtaGiac", "umiGiac"});
        recRaee_ = std::make_unique<Insert>(db_, "RecRaee", QList<QByteArray>{"srID", "rifCod", "Posizione", "qta", "umi"});
        modRaee_ = std::make_unique<Insert>(db_, "ModRaee", colonneFamiglia("srID"));
        recModRaee_ = std::make_unique<Insert>(db_, "RecModRaee", QList<QByteArray>{"msrID", "Posizione", "Codice", "qta", "umi"});
        imb_ = std::make_unique<Insert>(db_, "SezImb", QList<QByteArray>{"saID", "qtaTerzi", "umiTerzi", "qtaGiac", "umiGiac", "msQta01",
                                                                      "msUmi01"});
        recImb_ = std::make_unique<Insert>(db_, "RecImb", QList<QByteArray>{"siID", "rifCod", "Posizione", "allAcc", "qta", "umi"});
        modImb_ = std::make_unique<Insert>(db_, "ModImb", colonneFamiglia("siID", "mbFlag"));
        recModImb_ = std::make_unique<Insert>(db_, "RecModImb", QList<QByteArray>{"mbID", "Posizione", "Codice", "qta", "umi"});
        ditte_ = std::make_unique<Insert>(db_, "Ditte", QList<QByteArray>{"codFisc", "ragSoc", "prvIstat", "comIstat", "via", "civico", "cap"});
        // A table or column that the database lacks makes its prepare fail, so a mismatch with the
        // schema shows here, before the first transaction. The list holds pointers because a
        // unique_ptr cannot be copied into it.
        for (const auto *p : {&ditte_, &sa_, &aut_, &ric_, &rif_, &modRif_, &recRif_, &int_, &modInt_, &vfu_, &recVfu_, &modVfu_,
                              &recModVfu_, &raee_, &recRaee_, &modRaee_, &recModRaee_, &imb_, &recImb_, &modImb_, &recModImb_})
            if (!(*p)->valido()) return false;
        return true;
    }

    // One declaration, inside the caller's transaction. False at the first failed row.
    bool dichiarazione(int indice)
    {
        // The prvIstat and slPrvIstat groups of columns share this municipality and its postcode,
        // while street and number are drawn separately for each.
        const Comune sede = comune();
        Insert &a = *sa_;
        // The step 7919 keeps the declarants' codes distinct from one another for the same reason
        // as the register's step. The REA figure keeps six digits: index 899999 gives 999999, and
        // 900000 starts again at 100000.
        a.i(2025).t(partitaIva(1000000 + qint64(indice) * 7919)).t(ragioneSociale()).i(100000 + indice % 900000)
            .t(scegli(r_.attivita)).i(1 + tra(0, 250)).i(12).i(sede.prv).i(sede.com).t(scegli(vie))
            .t(QString::number(1 + tra(0, 200))).t(sede.cap).t(QStringLiteral("0") + QString::number(2 + tra(0, 97)))
            .t(QString::number(1000000 + tra(0, 8999999))).i(sede.prv).i(sede.com).t(scegli(vie))
            .t(QString::number(1 + tra(0, 99))).t(sede.cap).t(scegli(cognomi)).t(scegli(nomi)).t(QStringLiteral("2026-02-15"));
        // Secondary materials for a quarter of the declarations.
        const bool materiali = tra(0, 3) == 0;
        // All 48 columns are bound in each row; an unused slot takes quantity 0 and unit 1. A
        // declaration with materials fills each slot one time in four, about 6 of the 24 on
        // average. A draw of 12345 in quantita() is stored as 123450, that is 12.3450, so the
        // fourth decimal is zero and nothing is lost when three are shown.
        for (int k = 1; k <= 24; ++k) {
            if (materiali && tra(0, 3) == 0) a.i(quantita()).i(unita());
            else a.i(0).i(1);
        }
        const qint64 sa = a.esegui();
        if (sa < 0) return conta(false);
        conta(true);

        // About one declaration in five gets an SaAut row and, with it, a SezRic row; neither is
        // written alone.
        if (tra(0, 4) == 0) {
            if (aut_->i(sa).t(QStringLiteral("AUT/%1").arg(indice)).t(QStringLiteral("2021-03-15")).t(QStringLiteral("2031-03-14"))
                    .i(tra(0, 3)).i(1 + tra(0, 5)).t(QStringLiteral("1010000000001")).t(QStringLiteral("000000000000001"))
                    .t(QStringLiteral("IT-%1").arg(indice % 1000000, 6, 10, QLatin1Char('0'))).esegui() < 0)
                return conta(false);
            conta(true);
            if (ric_->i(sa).i(1 + tra(0, 4)).i(-1).i(-1).i(quantita()).i(unita()).i(quantita()).i(unita()).esegui() < 0)
                return conta(false);
            conta(true);
        }

        // Waste sheets: distinct codes, each with 1 to 6 modules of every kind.
        const int fogli = 1 + tra(0, 7);
        QSet<QString> usati;
        for (int f = 0; f < fogli; ++f) {
            QString cod;
            // Draws again until the code is new. This ends because leggiRiferimenti() asks for at
            // least 8 codes and at most 7 are in use at this point.
            do cod = scegli(r_.rifiuti);
            while (usati.contains(cod));
            usati.insert(cod);
            const qint64 rif = rif_->i(sa).t(cod).i(-1).i(0).i(quantita()).i(unita()).i(quantita()).i(unita()).i(quantita())
                                   .i(unita()).i(quantita()).i(unita()).i(quantita()).i(unita()).i(quantita()).i(unita()).esegui();
            if (rif < 0) return conta(false);
            conta(true);
            for (int tipo = 1; tipo <= 5; ++tipo) {
                const int quanti = 1 + tra(0, 5);
                for (int m = 0; m < quanti; ++m)
                    if (!moduloRifiuto(rif, tipo)) return false;
            }
        }

        // About one declaration in four has 1 to 3 of these rows. Their codes may repeat, unlike
        // those of the waste sheets, and each row gets one module of both types, with a firm drawn
        // for each.
        if (tra(0, 3) == 0) {
            const int n = 1 + tra(0, 2);
            for (int k = 0; k < n; ++k) {
                const qint64 in = int_->i(sa).t(scegli(r_.rifiuti)).i(-1).i(quantita()).i(unita()).esegui();
                if (in < 0) return conta(false);
                conta(true);
                for (int tipo = 1; tipo <= 2; ++tipo) {
                    const Ditta &d = ditta();
                    if (modInt_->i(in).i(tipo).t(d.codFisc).t(d.ragSoc).i(d.sede.prv).i(d.sede.com).t(d.via).t(d.civico)
                            .t(d.sede.cap).i(0).i(quantita()).i(unita()).esegui() < 0)
                        return conta(false);
                    conta(true);
                    if (!registra(d, false)) return false;
                }
            }
        }
        // The draw comes first in the condition, so it is taken even when the section is not
        // written. The method returns false here only when a section was begun and one of its rows
        // failed.
        if (tra(0, 9) == 0 && !veicoli(sa)) return false;
        if (tra(0, 9) == 0 && !raee(sa)) return false;
        if (tra(0, 9) == 0 && !imballaggi(sa)) return false;
        return true;
    }

    qint64 righe() const { return righe_; }

private:
    // moduloRifiuto() binds these 20 columns in three groups: the first three, the nine from
    // codFisc to regCE, and the eight from qtaMod on.
    static QList<QByteArray> colonneModulo(bool)
    {
        return {"RifID", "tipoMod", "Privati", "codFisc", "ragSoc", "prvIstat", "comIstat", "via", "civico", "cap", "nazID",
                "regCE", "qtaMod", "umiMod", "qtaDep", "umiDep", "qta191", "umi191", "discDep", "disc191"};
    }
    // The same layout with rifCod added, 21 columns in all, bound by moduliFamiglia(). The three
    // tables differ only in the parent key and in the fourth column, which segno names mbFlag for
    // packaging.
    static QList<QByteArray> colonneFamiglia(const QByteArray &padre, const QByteArray &segno = "Privati")
    {
        return {padre, "rifCod", "tipoMod", segno, "codFisc", "ragSoc", "prvIstat", "comIstat", "via", "civico", "cap",
                "nazID", "regCE", "qtaMod", "umiMod", "qtaDep", "umiDep", "qta191", "umi191", "discDep", "disc191"};
    }

    // All draws pass through here, with both ends included. The standard fixes the numbers of
    // mt19937 but leaves the distribution's method to the library, so a seed repeats a season only
    // with the same standard library. One draw added or removed changes what follows it.
    int tra(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    // The list must not be empty, or the upper bound would be -1, below the lower one.
    template <class L> typename L::value_type scegli(const L &l) { return l.at(tra(0, int(l.size()) - 1)); }
    Comune comune() { return scegli(r_.comuni); }
    // A quantity (fixed point, 4 decimals stored, 3 shown) and a unit.
    qint64 quantita() { return qint64(tra(1, 9999999)) * 10; }
    int unita() { return tra(0, 4) == 0 ? 2 : 1; }
    QString ragioneSociale() { return scegli(nomiDitte) + QLatin1Char(' ') + scegli(forme); }
    // Hands its argument back, so a caller can leave with false in one expression. Only a written
    // row adds to the total, those of Ditte included.
    bool conta(bool ok)
    {
        if (ok) ++righe_;
        return ok;
    }

    // A firm of the register, for a module's counterpart.
    const Ditta &ditta() { return registro_[size_t(tra(0, int(registro_.size()) - 1))]; }
    // Enters a firm in Ditte at its first use: a carrier with its code and name, another
    // counterpart with its seat too.
    bool registra(const Ditta &d, bool eVettore)
    {
        // The first use fixes the row: a firm met first as a carrier keeps five NULLs for its
        // seat, even if it is later drawn as another module's counterpart.
        if (registrate_.contains(d.codFisc)) return true;
        // The mark is set before the insert and a rollback does not remove it. This holds because
        // generaStagione() stops at the first failure; going on after one would leave out firms
        // whose rows had been undone.
        registrate_.insert(d.codFisc);
        Insert &r = *ditte_;
        r.t(d.codFisc).t(d.ragSoc);
        if (eVettore) r.nul().nul().nul().nul().nul();
        else r.i(d.sede.prv).i(d.sede.com).t(d.via).t(d.civico).t(d.sede.cap);
        if (r.esegui() < 0) return conta(false);
        return conta(true);
    }

    // The counterpart columns of a module (a firm of the register in Italy, or a firm
    // abroad), then the rest; the firm in Italy, to be registered after the module.
    const Ditta *controparte(Insert &s, bool estero)
    {
        // Both branches bind exactly nine columns, codFisc to regCE, and so do senzaControparte()
        // and vettore(); one value less would shift the rest of the row. A firm abroad has 0 for
        // province and municipality and a NULL postcode, but a nazID and a regCE; one in Italy has
        // nazID 0 and a NULL regCE.
        if (estero) {
            s.t(partitaIva(tra(1, 999999999))).t(ragioneSociale());
            s.i(0).i(0).t(QStringLiteral("AVENUE DE L'EUROPE")).t(QString::number(tra(1, 99))).nul().i(scegli(r_.nazioni)).t(scegli(r_.regCE));
            // The firm abroad was made up on the spot and is not in the register, so null tells
            // the caller that there is nothing to enter in Ditte.
            return nullptr;
        }
        const Ditta &d = ditta();
        s.t(d.codFisc).t(d.ragSoc).i(d.sede.prv).i(d.sede.com).t(d.via).t(d.civico).t(d.sede.cap).i(0).nul();
        return &d;
    }
    void senzaControparte(Insert &s) { s.nul().nul().i(0).i(0).nul().nul().nul().i(0).nul(); }
    // A carrier of the register: its code and name, no place.
    const Ditta &vettore(Insert &s)
    {
        const Ditta &d = ditta();
        s.t(d.codFisc).t(d.ragSoc).i(0).i(0).nul().nul().nul().i(0).nul();
        return d;
    }

    // Position 1 takes a code from rec, positions 2 and 3 one from smal, and position 3 is drawn
    // only with art191. A repeated pair is passed over, not drawn again: the tries (2, X), (2, X),
    // (3, X) give two rows. The first try always counts, so there is at least one row.
    bool righeOperazioni(Insert &s, qint64 id, const QStringList &rec, const QStringList &smal, bool art191)
    {
        const int n = 1 + tra(0, 2);
        QSet<QString> fatti;
        for (int k = 0; k < n; ++k) {
            const int pos = art191 ? 1 + tra(0, 2) : 1 + tra(0, 1);
            const QString cod = pos == 1 ? scegli(rec) : scegli(smal);
            // The position is a single digit, so the joined text cannot stand for two different
            // pairs.
            const QString chiave = QString::number(pos) + cod;
            if (fatti.contains(chiave)) continue;
            fatti.insert(chiave);
            if (s.i(id).i(pos).t(cod).i(quantita()).i(unita()).esegui() < 0) return conta(false);
            conta(true);
        }
        return true;
    }

    // Binds a row in three stages: key, type and Privati, then the nine counterpart columns, then
    // the eight from qtaMod to disc191. The module is run before its operations because they need
    // its key.
    bool moduloRifiuto(qint64 rif, int tipo)
    {
        Insert &s = *modRif_;
        s.i(rif).i(tipo);
        const Ditta *firma = nullptr;
        bool eVettore = false;
        switch (tipo) {
        case 1: // RT: a firm, sometimes abroad
        case 2: // DR
            // About one counterpart in ten is abroad, and firma is then null.
            s.i(0);
            firma = controparte(s, tra(0, 9) == 0);
            s.i(quantita()).i(unita()).i(0).i(1).i(0).i(1).i(0).i(0);
            break;
        case 3: // TE: a carrier is a code and a name, without quantity
            s.i(0);
            firma = &vettore(s);
            eVettore = true;
            s.i(0).i(1).i(0).i(1).i(0).i(1).i(0).i(0);
            break;
        case 4: // MG: stock, landfill with its class (6, 7, 8) and operations
            s.i(0);
            senzaControparte(s);
            s.i(quantita()).i(unita()).i(quantita()).i(2).i(0).i(2).i(6 + tra(0, 2)).i(0);
            break;
        default: { // RE: a municipality
            const Comune c = comune();
            // Privati takes 2 and the place is the bare municipality: c also holds a postcode, but
            // cap is left NULL like the name and street.
            s.i(2).nul().nul().i(c.prv).i(c.com).nul().nul().nul().i(0).nul();
            s.i(quantita()).i(unita()).i(0).i(1).i(0).i(1).i(0).i(0);
            break;
        }
        }
        const qint64 id = s.esegui();
        if (id < 0) return conta(false);
        conta(true);
        // firma is null for types 4 and 5 and for a firm abroad, and none of these enters Ditte.
        // Otherwise it points into the register, so it is still valid after the insert.
        if (firma && !registra(*firma, eVettore)) return false;
        if (tipo == 4) return righeOperazioni(*recRif_, id, r_.opRecupero, r_.opSmaltimento, true);
        return true;
    }

    // The modules of one code of a vehicle, RAEE or packaging sheet: RT, DR (with
    // operations), TE and MG (with operations).
    bool moduliFamiglia(Insert &mod, Insert &rec, qint64 padre, const QString &cod, bool imballaggi, int gruppoRT)
    {
        for (int tipo = 1; tipo <= 4; ++tipo) {
            // Each type is left out one time in three, so a code gets 0 to 4 modules. The jump has
            // to come before the first bind: leaving with values already bound would shift the
            // columns of the next row.
            if (tra(0, 2) == 0) continue;
            Insert &s = mod;
            s.i(padre).t(cod).i(tipo);
            const bool estero = (tipo == 1 || tipo == 2) && tra(0, 7) == 0;
            // In the packaging table this fourth column carries the group for type 1 and, for type
            // 2, -1 with code 150104; in every other case it is 0.
            if (tipo == 1) s.i(imballaggi ? gruppoRT : 0);
            else if (tipo == 2 && imballaggi) s.i(cod == QLatin1String("150104") ? -1 : 0);
            else s.i(0);
            const Ditta *firma = nullptr;
            if (tipo == 4) {
                senzaControparte(s);
            } else if (tipo == 3) {
                firma = &vettore(s);
            } else {
                firma = controparte(s, estero);
            }
            // Only type 4 fills qtaDep and a class from 6 to 8 in discDep. Type 3 has a quantity
            // here, while moduloRifiuto() writes 0 for it.
            if (tipo == 4) s.i(quantita()).i(unita()).i(quantita()).i(2).i(0).i(2).i(6 + tra(0, 2)).i(0);
            else s.i(quantita()).i(unita()).i(0).i(1).i(0).i(1).i(0).i(0);
            const qint64 id = s.esegui();
            if (id < 0) return conta(false);
            conta(true);
            if (firma && !registra(*firma, tipo == 3)) return false;
            // Type 2 draws from the DR lists with positions 1 and 2, type 4 from the MG lists with
            // positions 1 to 3.
            if (tipo == 2 && !righeOperazioni(rec, id, r_.opRecDR, r_.opSmaltDR, false)) return false;
            if (tipo == 4 && !righeOperazioni(rec, id, r_.opRecupero, r_.opSmaltimento, true)) return false;
        }
        return true;
    }

    bool veicoli(qint64 sa)
    {
        const int tipo = 1 + tra(0, 2);
        const qint64 v = vfu_->i(sa).i(tipo).i(quantita()).i(unita()).i(quantita()).i(unita()).i(quantita()).i(unita())
                             .i(quantita()).i(unita()).i(quantita()).i(unita()).esegui();
        if (v < 0) return conta(false);
        conta(true);
        // tipo runs from 1 to 3 and the array from 0. A type without codes uses the first list,
        // which leggiRiferimenti() requires to be filled.
        const QStringList &codici = r_.vfu[tipo - 1].isEmpty() ? r_.vfu[0] : r_.vfu[tipo - 1];
        for (const QString &cod : codici) {
            // Each code is taken about half the time, so a sheet may end up without rows.
            if (tra(0, 1) == 0) continue;
            if (recVfu_->i(v).t(cod).i(1 + tra(0, 1)).i(quantita()).i(unita()).esegui() < 0) return conta(false);
            conta(true);
            if (!moduliFamiglia(*modVfu_, *recModVfu_, v, cod, false, 0)) return false;
        }
        return true;
    }

    bool raee(qint64 sa)
    {
        // The categories as the sheets store them: "01"-"06" are 21-26, "PF" is 14.
        static const int categorie[] = {21, 22, 23, 24, 14, 25, 26};
        QSet<int> fatte;
        const int n = 1 + tra(0, 2);
        for (int k = 0; k < n; ++k) {
            const int tipo = 1 + tra(0, 1);
            const int cat = categorie[tra(0, 6)];
            // The categories have two digits, so the sum identifies the pair: type 1 with 21 gives
            // 121, type 2 with 14 gives 214. A repeated pair is passed over, so three tries may
            // leave a single sheet, but never none.
            if (fatte.contains(tipo * 100 + cat)) continue;
            fatte.insert(tipo * 100 + cat);
            // Only type 1 gets a qtaRecMat; type 2 stores 0 there, with a unit drawn all the same.
            const qint64 s = raee_->i(sa).i(tipo).i(cat).i(quantita()).i(unita()).i(tipo == 1 ? quantita() : 0).i(unita())
                                 .i(quantita()).i(unita()).esegui();
            if (s < 0) return conta(false);
            conta(true);
            const QStringList &codici = tipo == 1 ? r_.raeeTra : r_.raeeCr;
            for (const QString &cod : codici) {
                if (tra(0, 2) != 0) continue;
                // A TRA sheet's rows in the groups of the received waste; a CR sheet's in its
                // one section, as its window keeps them (the file carries no position for them).
                const int gruppo = 1 + tra(0, 1);
                if (recRaee_->i(s).t(cod).i(tipo == 1 ? gruppo : 1).i(quantita()).i(unita()).esegui() < 0) return conta(false);
                conta(true);
                if (!moduliFamiglia(*modRaee_, *recModRaee_, s, cod, false, 0)) return false;
            }
        }
        return true;
    }

    bool imballaggi(qint64 sa)
    {
        const qint64 s = imb_->i(sa).i(quantita()).i(unita()).i(quantita()).i(unita()).i(quantita()).i(unita()).esegui();
        if (s < 0) return conta(false);
        conta(true);
        for (const QString &cod : r_.imb) {
            if (tra(0, 1) == 0) continue;
            const int pos = 1 + tra(0, 3);
            // allAcc can be 1 only for code 150104 in position 3 or 4; otherwise it is 0 and no
            // draw is taken.
            const int allAcc = (cod == QLatin1String("150104") && pos >= 3) ? tra(0, 1) : 0;
            if (recImb_->i(s).t(cod).i(pos).i(allAcc).i(quantita()).i(unita()).esegui() < 0) return conta(false);
            conta(true);
            // Positions 1 and 2 pass on as the group of the type 1 modules, while 3 and 4 become
            // 1, so the group is 1 or 2.
            if (!moduliFamiglia(*modImb_, *recModImb_, s, cod, true, pos <= 2 ? pos : 1)) return false;
        }
        return true;
    }

    sqlite3 *db_;
    const Riferimenti &r_;
    std::mt19937 rng_;
    qint64 righe_ = 0;
    std::vector<Ditta> registro_;
    QSet<QString> registrate_;
    std::unique_ptr<Insert> ditte_, sa_, aut_, ric_, rif_, modRif_, recRif_, int_, modInt_, vfu_, recVfu_, modVfu_, recModVfu_, raee_,
        recRaee_, modRaee_, recModRaee_, imb_, recImb_, modImb_, recModImb_;
};

QString ultimoErrore(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

} // namespace

// Inserts the sender only while Setup is empty, so a second call adds nothing and still returns
// true. The caller may pass a null errore when it does not want the message.
bool scriviMittente(sqlite3 *db, QString *errore)
{
    const char *sql = "INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono, email) "
                      "SELECT '01234567897', 'STUDIO CONSULENZA AMBIENTALE D''ANGELO', 58, 91, 'VIA DELL''AMBIENTE', '12', "
                      "'00118', '06', '1234567', 'studio@example.it' WHERE NOT EXISTS (SELECT 1 FROM Setup)";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (errore) *errore = ultimoErrore(db);
    return false;
}

// Declarations committed before a failure or a stop remain in the database, and dichiarazioni
// tells how many there are. ok becomes true only after the last one; with n at 0 that happens at
// once, provided the reference rows were read and the statements prepared.
EsitoStagione generaStagione(sqlite3 *db, int n, quint32 seme, const std::function<bool(int, int)> &avanzamento)
{
    EsitoStagione e;
    Riferimenti r;
    if (!leggiRiferimenti(db, r, e.errore)) return e;
    // Declared after r, so it is destroyed first: it refers to r, and its destruction finalizes
    // the statements before the caller has the connection back.
    Generatore g(db, r, seme, n);
    if (!g.prepara()) {
        e.errore = ultimoErrore(db);
        return e;
    }
    for (int i = 0; i < n; ++i) {
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            e.errore = ultimoErrore(db);
            return e;
        }
        if (!g.dichiarazione(i)) {
            // The message is read before the rollback, since a further call on the connection
            // would replace it.
            e.errore = ultimoErrore(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return e;
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            e.errore = ultimoErrore(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return e;
        }
        // Counted only after the commit, so the progress callback reports declarations that are
        // already stored.
        e.dichiarazioni = i + 1;
        // An empty callback is passed over. One that returns false stops the run between two
        // transactions, so there is nothing to roll back and the rows counted so far are all
        // committed.
        if (avanzamento && !avanzamento(i + 1, n)) {
            e.errore = QStringLiteral("interrotto");
            e.righe = g.righe();
            return e;
        }
    }
    e.righe = g.righe();
    e.ok = true;
    return e;
}

} // namespace bench
