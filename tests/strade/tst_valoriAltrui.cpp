// What another tool stores in the columns of a window, kept by the window: each window that
// saves a record (SA1, SA-AUT, SA-RIC; RIF, INT, MAT and the waste modules RT, DR, TE, MG,
// RE, UO, UD; the vehicle, RAEE and packaging sheets and their modules), each column its
// controls are bound to or write (found by the window's census, never listed by hand: a
// control added later is covered too), and the rows of its grids, given a value of one kind
// another tool may leave there:
// - a text where a number goes (a quantity "12600,25", a unit, a code or a count "abc", a
//   Yes/No "x", a text of marks "12");
// - nothing: Null in a number, a unit, a code; an empty text '' in a text;
// - blanks: " 12,5" in a quantity, '' in a whole number, " " in a Yes/No, a text with blanks
//   after it;
// - a number of its kind the control cannot show as its own, or can: a quantity with four
//   decimals, a unit 3, a code 99, a Yes stored as 1.
// The window opened on it, one other field changed as a user does and "Salva" clicked: no box
// but the window's own questions (a required field holding such a value is never called
// empty), and the file changed in that field's column alone, every other column of every
// row keeping its stored bytes (SQL's quote() equal): no row of a grid deleted. A text where
// a number goes is shown marked as not understood (dark red, with a tool tip), still told by
// the verification after the save; typed over, a quantity or a unit is stored as typed.
//
// The place of each municipality box of each window (SA1's two, the counterpart block of the
// modules, RE, UO and UD, the register of firms' "Modifica", the registration), found by the
// census, given a pair the list of municipalities lacks (a province or a municipality of no
// row, Null beside a code, a text beside a code or Null, the old codes of a municipality
// renumbered): shown by its codes, marked, its tool tip saying that the verification tells it
// exactly where the verification does; a save of another field leaves the province, the municipality and the
// C.A.P. as stored and the verification's findings as they were; a municipality typed over it
// is stored. The side each module that can stand abroad opens on, given a place as this
// program stores it or a pair with one code Null or 0: abroad with no place at all alone.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <sqlite3.h>
#include "prove.h"
#include "sheetTest.h"
#include "comboKgt.h"
#include "legameColonna.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "processo.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "testPaths.h"
#include "comboCom.h"
#include "valoreLetto.h"

using namespace strade;

Q_DECLARE_METATYPE(Value)

namespace {

enum class Altrui { Testo, Nulla, Spazi, Fuori };
const char *nomeDi(Altrui a)
{
    switch (a) {
    case Altrui::Testo: return "un testo";
    case Altrui::Nulla: return "nulla";
    case Altrui::Spazi: return "spazi";
    case Altrui::Fuori: return "un numero fuori";
    }
    return "";
}

// What names the record, its place or its side: left as it is (a module's side follows its
// Privati, a sheet its code; a municipality's box is the counterpart block's).
bool esclusa(const QString &finestra, const QString &colonna)
{
    // The country of a foreign counterpart is a value of its own on the foreign side.
    if (colonna.compare(QLatin1String("nazID"), Qt::CaseInsensitive) == 0) return !finestra.endsWith(QLatin1String(" estero"));
    // The export's mark (ExpID) and the order of the recycling sheets (scFraz) too.
    static const QStringList sempre{"rifCod", "codFisc", "saAnno", "prvIstat", "comIstat", "slPrvIstat", "slComIstat",
                                    "vfuTipo", "srTipo", "srRAEE", "tipoMod", "nazID", "ragSoc", "ExpID", "scFraz"};
    for (const QString &c : sempre)
        if (c.compare(colonna, Qt::CaseInsensitive) == 0) return true;
    // Privati names the side of a module with a counterpart; in MG and RE it is a code of
    // the window's own list or boxes.
    if (colonna.compare(QLatin1String("Privati"), Qt::CaseInsensitive) == 0) return finestra != QLatin1String("MG") && finestra != QLatin1String("RE");
    return false;
}

// The value of kind `a` for a column of declared type `tipo` written by `c`; none when the
// column takes no such value from this test.
std::optional<Value> altrui(Altrui a, const QString &tipo, const Controllo &c, const QString &colonna, const QString &stored)
{
    const QString t = tipo.toUpper();
    if (t.startsWith(QLatin1String("DATE"))) return std::nullopt;   // dates: tests/registry/tst_dateTenute
    const bool unita = colonna.startsWith(QLatin1String("umi"), Qt::CaseInsensitive) || colonna.contains(QLatin1String("Umi"));
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) {
        // A text of marks, one a box.
        if (c.scrittura.segno >= 0 || c.genere == Controllo::Casella) {
            if (a == Altrui::Testo) return Value(QStringLiteral("12"));
            return std::nullopt;
        }
        if (c.genere != Controllo::Campo) return std::nullopt;
        if (a == Altrui::Nulla) return Value(QString(""));
        if (a == Altrui::Spazi) return Value(QStringLiteral("Ab  "));
        return std::nullopt;
    }
    if (t.startsWith(QLatin1String("YESNO"))) {
        switch (a) {
        case Altrui::Testo: return Value(QStringLiteral("x"));
        case Altrui::Nulla: return std::nullopt;   // NOT NULL in the program's schema
        case Altrui::Spazi: return Value(QStringLiteral(" "));
        case Altrui::Fuori:
            // A Yes stored as 1 where a Yes is.
            if (stored == QLatin1String("-1")) return Value(1);
            return std::nullopt;
        }
    }
    if (t.startsWith(QLatin1String("CURRENCY"))) {
        switch (a) {
        case Altrui::Testo: return Value(QStringLiteral("12600,25"));
        case Altrui::Nulla: return Value();
        case Altrui::Spazi: return Value(QStringLiteral(" 12,5"));
        case Altrui::Fuori: return Value(qint64(12345));   // 1,2345: four decimals
        }
    }
    if (t.contains(QLatin1String("INT"))) {
        switch (a) {
        case Altrui::Testo: return Value(QStringLiteral("abc"));
        case Altrui::Nulla: return Value();
        case Altrui::Spazi: return Value(QStringLiteral(" 12,5"));
        case Altrui::Fuori: return Value(unita ? 3 : 99);
        }
    }
    return std::nullopt;
}

// A pair of codes another tool may leave in a place's two columns.
enum class Luogo { ProvinciaAssente, ComuneAssente, ProvinciaNulla, ComuneNullo, Testo, TestoENullo, Rinumerato };
const Luogo luoghi[] = {Luogo::ProvinciaAssente, Luogo::ComuneAssente, Luogo::ProvinciaNulla, Luogo::ComuneNullo, Luogo::Testo,
                        Luogo::TestoENullo, Luogo::Rinumerato};
const char *nomeDi(Luogo l)
{
    switch (l) {
    case Luogo::ProvinciaAssente: return "una provincia assente";
    case Luogo::ComuneAssente: return "un comune assente";
    case Luogo::ProvinciaNulla: return "la provincia nulla";
    case Luogo::ComuneNullo: return "il comune nullo";
    case Luogo::Testo: return "un testo";
    case Luogo::TestoENullo: return "un testo e il comune nullo";
    case Luogo::Rinumerato: return "un comune rinumerato";
    }
    return "";
}

// A value as SQL's quote() writes it.
QString quotato(const Value &v)
{
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.isText()) return QLatin1Char('\'') + QString(v.toString()).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return QString::number(v.toLong());
}

// One column of one row given a value of another tool's.
struct Bersaglio {
    Controllo c;
    QString tavola;
    qint64 riga = 0;
    QString colonna;
    QString tipo;
    Value valore;
    QString descrizione() const
    {
        return QStringLiteral("%1.%2 (riga %3) = %4 [%5]").arg(tavola, colonna).arg(riga).arg(quotato(valore), c.descrizione());
    }
};

int colonnaIn(const QStringList &nomi, const QString &colonna)
{
    for (int i = 0; i < nomi.size(); ++i)
        if (nomi[i].compare(colonna, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// What the census of a window found: its controls, its record's row, and the rows of its
// grids (the rows of the tables keeping rows of the record).
struct Censo {
    QList<Controllo> controlli;
    QList<int> tipi;       // each entry field's ControlType (-1 for another control)
    QList<int> lunghezze;  // and its MaxLength
    QList<bool> richiesti; // a value the window asks for: an empty one is refused (as it should)
    QString tavola;
    qint64 riga = 0;
    QList<QPair<QString, qint64>> righeGriglie;
    bool estero = false;   // a module whose counterpart can stand abroad ("Estero")
    bool privati = false;  // ... or private persons named by their municipality
};

// The control the test changes: a text field of a text column the test leaves, else a Yes/No
// box (so that every quantity holds the values of another tool), else the first number field.
int esca(const QString &finestra, const Censo &c, const Fotografia &f)
{
    int numero = -1, casella = -1;
    for (int i = 0; i < c.controlli.size(); ++i) {
        const Controllo &x = c.controlli[i];
        if (x.genere == Controllo::Casella && casella < 0 && x.scrittura.segno < 0 && !x.scrittura.nome.isEmpty()) {
            const QString tipo = f.tipi.value(c.tavola).value(colonnaIn(f.colonne.value(c.tavola), x.scrittura.nome)).toUpper();
            if (tipo.startsWith(QLatin1String("YESNO"))) casella = i;
        }
        // The name of a counterpart is a field as any (left alone by the values of another tool).
        if (x.genere != Controllo::Campo || x.scrittura.nome.isEmpty()
            || (esclusa(finestra, x.scrittura.nome) && x.scrittura.nome.compare(QLatin1String("ragSoc"), Qt::CaseInsensitive) != 0))
            continue;
        const int tipoCampo = c.tipi.value(i, -1);
        if (tipoCampo < 0 || tipoCampo == slxTextEngine::Data) continue;
        const QString tipo = f.tipi.value(c.tavola).value(colonnaIn(f.colonne.value(c.tavola), x.scrittura.nome)).toUpper();
        if (tipoCampo == slxTextEngine::Testo && tipo.contains(QLatin1String("CHAR")) && c.lunghezze.value(i) >= 4) return i;
        if (tipoCampo >= slxTextEngine::Intero && numero < 0) numero = i;
    }
    return casella >= 0 ? casella : numero;
}

// The verification of the declaration `sa`, as `qubtool verify` tells it.
QString verifica(const QString &db, int sa)
{
    const fixture::Uscita u = fixture::esegui(fixture::programPath(QStringLiteral("qubtool")),
                                              {QStringLiteral("verify"), QStringLiteral("--db"), db, QStringLiteral("--id"), QString::number(sa)});
    return QString::fromUtf8(u.out + u.err);
}

// Writes the values as another tool does; false (with why) when the file refuses one.
bool scrivi(const QString &db, const QList<Bersaglio> &bs, QString *perche)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open(db.toUtf8().constData(), &h) != SQLITE_OK) {
        *perche = QStringLiteral("il file non si apre");
        sqlite3_close(h);
        return false;
    }
    bool ok = true;
    for (const Bersaglio &b : bs) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(b.tavola, b.colonna).toUtf8();
        ok = sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            if (b.valore.isNull()) sqlite3_bind_null(st, 1);
            else if (b.valore.isText()) {
                const QByteArray t = b.valore.toString().toUtf8();
                sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else sqlite3_bind_int64(st, 1, b.valore.toLong());
            sqlite3_bind_int64(st, 2, b.riga);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        if (!ok) *perche = b.descrizione() + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        if (!ok) break;
    }
    sqlite3_close(h);
    return ok;
}

// The module of `riga` of `tavola` made a foreign counterpart's, as its window saves one: no
// place and no address, a country of the list, the Reg. (CE) code where its table keeps one,
// the first treatment type for an RT module of the sheets with code grids (which asks for
// one), and on the waste sheet the quantity to other disposals equal to the module's (the
// foreign quantities add up to it, as the window asks). The census then reaches the foreign
// side's fields, which the window shows only there.
const QString suffissoEstero = QStringLiteral(" estero");
bool esteroIn(const QString &db, const QString &tavola, qint64 riga)
{
    const Value paese = sheettest::scalar(db, "SELECT MIN(nazID) FROM Nazioni WHERE nazID > 0");
    const Value regCE = sheettest::scalar(db, "SELECT MIN(CodRegCE) FROM CodRegCE");
    if (paese.isNull()) return false;
    const Fotografia f = fotografa(db);
    const QStringList colonne = f.colonne.value(tavola);
    QStringList insieme{QStringLiteral("prvIstat = 0"), QStringLiteral("comIstat = 0"), QStringLiteral("via = NULL"),
                        QStringLiteral("civico = NULL"), QStringLiteral("cap = NULL"), QStringLiteral("nazID = ?")};
    QList<Value> valori{paese};
    if (colonnaIn(colonne, QStringLiteral("regCE")) >= 0 && !regCE.isNull()) {
        insieme << QStringLiteral("regCE = ?");
        valori << regCE;
    }
    const qint64 tipo = sheettest::scalar(db, QStringLiteral("SELECT tipoMod FROM \"%1\" WHERE rowid = ?").arg(tavola), {Value(riga)}).toLong();
    if (tavola.compare(QLatin1String("ModRif"), Qt::CaseInsensitive) == 0)
        insieme << QStringLiteral("qtaSmalt = qtaMod, umiSmalt = umiMod, qtaDep = 0, qtaInc = 0, qta191 = 0, qtaDisc = 0");
    else if (tipo == 1 && colonnaIn(colonne, QStringLiteral("discDep")) >= 0)
        insieme << QStringLiteral("discDep = 1");
    valori << Value(riga);
    sheettest::exec(db, QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(tavola, insieme.join(QStringLiteral(", "))), valori);
    return true;
}

// The module of `riga` of `tavola` made a module of private persons named by their
// municipality, as the waste sheet's RT saves one: its place and the name it gives it. The
// census then reaches the private side's municipality.
const QString suffissoPrivati = QStringLiteral(" privati");
// The window a row of the tables names: its name without the side it is shown on.
QString finestraDellaRiga(const QString &riga)
{
    for (const QString &lato : {suffissoEstero, suffissoPrivati})
        if (riga.endsWith(lato)) return riga.chopped(lato.size());
    return riga;
}

// Every module of its kind of the same sheet alike, so that the one the window shows first
// is one of them whatever their order.
bool privatiIn(const QString &db, const QString &tavola, qint64 riga)
{
    const QList<Fotografia::Legame> legami = fotografa(db).legami.value(tavola);
    if (legami.isEmpty()) return false;
    const QString padre = legami.first().colonna;
    sheettest::exec(db, QStringLiteral("UPDATE \"%1\" SET Privati = -1, codFisc = NULL, ragSoc = 'ROMA (RM)', prvIstat = 58, "
                                       "comIstat = 91, via = NULL, civico = NULL, cap = NULL, nazID = 0 WHERE tipoMod = (SELECT "
                                       "tipoMod FROM \"%1\" WHERE rowid = ?) AND \"%2\" = (SELECT \"%2\" FROM \"%1\" WHERE rowid = ?)")
                        .arg(tavola, padre),
                    {Value(riga), Value(riga)});
    return true;
}

// The mark of a value held as read on the control: its tool tip saying why.
bool segnato(const Controllo &c)
{
    QWidget *w = c.w;
    if (!w) return false;
    if (auto *g = qobject_cast<slxGrid *>(w)) {
        for (int r = 1; r <= g->Rows(); ++r)
            if (g->cellaTenuta(r, c.colonna)) return true;
        return false;
    }
    return w->toolTip().contains(QStringLiteral("memorizzato"));
}

// Every box of the save: the window's own questions answered "Sì"; any other box is told in
// `inattesi`, a fault.
void rispondiAlleDomande(const Finestra &f, QStringList *inattesi)
{
    MsgService::setAnswerHook([f, inattesi](const MsgRecord &b) {
        if (b.kind != MsgRecord::Box) return 0;
        QStringList domande = f.conferme;
        domande << QStringLiteral("nessuna quantità inserita, salvo lo stesso") << QStringLiteral("Procedo con il salvataggio?");
        for (const QString &c : domande)
            if (b.text.contains(c) && (b.buttons == vbYesNo || b.buttons == vbYesNoCancel)) return int(vbYes);
        *inattesi << b.text;
        return 0;
    });
}

// The control `c` of the window `w` changed as the user does (typed over with `testo` when
// given), left with Tab and the window's "Salva" clicked: the save ends with no box but the
// window's questions. Check QTest::currentTestFailed() after it.
void cambiaESalva(QWidget *w, const Controllo &c, const QStringList &inattesi, const QString &testo = QString())
{
    Controllo x = c;
    QVERIFY(ritrova(w, x));
    QString era, ora, perche;
    QVERIFY2(raggiungi(w, x, &perche), qPrintable(perche));
    QVERIFY2(cambia(w, x, &era, &ora, &perche, testo), qPrintable(perche));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    pompa();
    QVERIFY2(inattesi.isEmpty(), qPrintable(inattesi.join(QStringLiteral(" | "))));
    slxForm *form = formDi(w);
    QVERIFY(form && form->saveButton() && form->saveButton()->isEnabled());
    clic(form->saveButton());
    pompa();
    QVERIFY2(inattesi.isEmpty(), qPrintable(inattesi.join(QStringLiteral(" | "))));
    QVERIFY2(!form->modified(), "the save did not end");
}

// The file changed, since `prima`, in the columns `colonne` (lower case) of the row `riga` of
// `tavola` alone, and in one of them at least.
void soloNelleColonne(const Fotografia &prima, const QString &db, const QString &tavola, qint64 riga, const QSet<QString> &colonne,
                      const QString &campo)
{
    QStringList altrove;
    bool suo = false;
    for (const Differenza &d : differenze(prima, fotografa(db))) {
        if (d.tavola.compare(tavola, Qt::CaseInsensitive) == 0 && d.riga == riga && colonne.contains(d.colonna.toLower()))
            suo = true;
        else altrove << d.descrizione();
    }
    QVERIFY2(altrove.isEmpty(), qPrintable(QStringLiteral("changed besides %1: %2").arg(campo, altrove.join(QStringLiteral("; ")))));
    QVERIFY2(suo, "the field changed was not stored");
}

// Each of the verification's findings `righe` still in its report `dopo`.
void nessunaPersa(const QStringList &righe, const QString &dopo)
{
    QStringList persi;
    for (const QString &l : righe)
        if (!dopo.contains(l)) persi << l.trimmed();
    QVERIFY2(persi.isEmpty(), qPrintable(QStringLiteral("findings lost: ") + persi.join(QStringLiteral(" | "))));
}

} // namespace

class TestValoriAltrui : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QList<Famiglia> famiglie;
    QHash<QString, Censo> censi;
    QHash<QString, QString> verificheBase;   // the verification of each family's base, as copied

    // The family of the window a row of the tables names, and the window (nullptr: none).
    Famiglia *famigliaDellaRiga(const QString &riga, Finestra *f)
    {
        Famiglia *fam = famigliaDi(famiglie, finestraDellaRiga(riga));
        if (fam) *f = fam->finestra(finestraDellaRiga(riga));
        return fam;
    }

    // The family, the window and the census of the window a row of the tables names; false
    // when one is missing.
    bool delCaso(const QString &riga, Famiglia **fam, Finestra *f, Censo *cs)
    {
        *fam = famigliaDellaRiga(riga, f);
        return *fam && censo(**fam, riga, cs);
    }

    // The verification of the case's database as the family's base has it (its first case).
    QString verificaBase(const Programma &p)
    {
        if (!verificheBase.contains(p.base)) verificheBase.insert(p.base, verifica(p.db, p.sa1));
        return verificheBase.value(p.base);
    }

    // The census of the window `finestra` (once a run).
    bool censo(const Famiglia &fam, const QString &finestra, Censo *out)
    {
        if (censi.contains(finestra)) {
            *out = censi.value(finestra);
            return true;
        }
        // A module on its foreign or private side: the module the window shows made a
        // foreign counterpart's (esteroIn) or private persons' (privatiIn), the census of the
        // window as it then shows it.
        const bool estero = finestra.endsWith(suffissoEstero), privati = finestra.endsWith(suffissoPrivati);
        const QString nome = finestraDellaRiga(finestra);
        Censo italia;
        if ((estero || privati) && !censo(fam, nome, &italia)) return false;
        const Finestra f = fam.finestra(nome);
        if (!nuovoCaso(fam.programma)) return false;
        if (estero && !esteroIn(fam.programma.db, italia.tavola, italia.riga)) return false;
        if (privati && !privatiIn(fam.programma.db, italia.tavola, italia.riga)) return false;
        Censo c;
        ScriptedMessages sm;
        const bool aperta = f.usa([&](QWidget *w) {
            c.controlli = censisci(w, f.escludi, f.colonna);
            for (const Controllo &x : c.controlli) {
                auto *t = qobject_cast<slxText *>(x.w.data());
                c.tipi << (t && x.genere == Controllo::Campo ? t->ControlType() : -1);
                c.lunghezze << (t ? t->MaxLength() : 0);
                auto *l = qobject_cast<slxCombo *>(x.w.data());
                c.richiesti << ((t && (t->Required() > 0 || !t->MsgRequired().isEmpty())) || (l && l->Required > 0));
            }
            for (QRadioButton *r : w->findChildren<QRadioButton *>())
                if (diQuesta(w, r) && r->isVisible() && r->isEnabled() && r->text().remove(QLatin1Char('&')) == QLatin1String("Estero"))
                    c.estero = true;
            // Private persons named by their municipality (the waste sheet's RT).
            if (auto *m = qobject_cast<moduleFrame *>(w)) c.privati = m->descrittore().privati == TipoPrivati::PerComune;
            const Fotografia fot = fotografa(fam.programma.db);
            if (!rigaDelRecordIn(fot, recordDellaFinestra(f, w), &c.tavola, &c.riga)) return;
            // The rows the grids show: those of the tables keeping rows of the record.
            for (auto it = fot.legami.cbegin(); it != fot.legami.cend(); ++it)
                for (const Fotografia::Legame &l : it.value()) {
                    if (l.padre.compare(c.tavola, Qt::CaseInsensitive) != 0) continue;
                    const int k = colonnaIn(fot.colonne.value(it.key()), l.colonna);
                    const int kp = colonnaIn(fot.colonne.value(c.tavola), l.colonnaPadre);
                    const QString padre = fot.righe.value(c.tavola).value(c.riga).value(kp);
                    const QHash<qint64, QStringList> righe = fot.righe.value(it.key());
                    for (auto r = righe.cbegin(); r != righe.cend(); ++r)
                        if (k >= 0 && !padre.isEmpty() && r.value().value(k) == padre) c.righeGriglie << qMakePair(it.key(), r.key());
                }
        });
        fineCaso();
        if (!aperta || c.tavola.isEmpty()) return false;
        for (Controllo &x : c.controlli) x.w = nullptr;
        censi.insert(finestra, c);
        *out = c;
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(tutte(dir.path(), &famiglie));
    }
    void cleanup() { fineCaso(); }

    void valoriAltrui_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("genere");
        for (const Famiglia &f : famiglie)
            for (const Famiglia::Voce &v : f.voci) {
                if (v.almeno <= 0 || v.finestra == QLatin1String("ditte") || v.finestra == QLatin1String("registrazione")) continue;
                for (Altrui a : {Altrui::Testo, Altrui::Nulla, Altrui::Spazi, Altrui::Fuori})
                    QTest::addRow("%s, %s", qPrintable(v.finestra), nomeDi(a)) << v.finestra << int(a);
                // A module whose counterpart can stand abroad, on its foreign side too: the
                // fields that side alone shows (the country, the Reg. (CE) code, the
                // treatment type).
                Censo cs;
                if (censo(f, v.finestra, &cs) && cs.estero)
                    for (Altrui a : {Altrui::Testo, Altrui::Nulla, Altrui::Spazi, Altrui::Fuori})
                        QTest::addRow("%s, %s", qPrintable(v.finestra + suffissoEstero), nomeDi(a)) << v.finestra + suffissoEstero << int(a);
            }
    }
    void valoriAltrui()
    {
        QFETCH(QString, finestra);
        QFETCH(int, genere);
        const Altrui a = Altrui(genere);
        const bool estero = finestra.endsWith(suffissoEstero);
        const QString nome = finestraDellaRiga(finestra);
        Finestra f;
        Famiglia *fam = famigliaDellaRiga(finestra, &f);
        QVERIFY(fam);
        const Programma &p = fam->programma;
        Censo cs, italia;
        QVERIFY2(censo(*fam, finestra, &cs), "the window was not censed");
        if (estero) QVERIFY(censo(*fam, nome, &italia));
        // On the foreign side, the fields that side alone shows (the others are the
        // Italian side's rows) but its quantities and their units: the waste sheet's window
        // asks that they add up to the module's quantity (its rule of the foreign side), which
        // the values of another tool do not.
        const auto soloEstero = [&](const Controllo &c) {
            if (!estero) return true;
            for (const Controllo &x : italia.controlli)
                if (x.genere == c.genere && x.chiave == c.chiave && x.ordine == c.ordine) return false;
            for (int i = 0; i < cs.controlli.size(); ++i)
                if (&cs.controlli[i] == &c && (c.genere == Controllo::Unita || cs.tipi.value(i, -1) >= slxTextEngine::Intero)) return false;
            return true;
        };

        // The values of another tool, in a fresh file: every column of the census but the
        // field the test changes, and the grids' rows.
        QVERIFY(nuovoCaso(p));
        if (estero) QVERIFY(esteroIn(p.db, cs.tavola, cs.riga));
        const Fotografia f0 = fotografa(p.db);
        const int k = esca(finestra, cs, f0);
        QVERIFY2(k >= 0, "no field to change");
        const Controllo esca = cs.controlli[k];
        QList<Bersaglio> bs;
        QSet<QString> visti;
        // A value the window asks for (its field's, or its rule's: SA1's required fields, the
        // kind of an authorisation, a landfill's quantity and its class) is left where the row
        // gives nothing or an empty text, which are no value: the window rightly asks for it.
        static const QStringList regole{"via",     "attIstat", "Addetti", "Mesi",   "slVia",  "saCognome",
                                        "saNome", "suTipo",   "discDep", "disc191", "qtaDep", "qta191"};
        // With nothing, the first quantity of the record keeps its own (a window asks for at
        // least one).
        bool unaQuantita = a != Altrui::Nulla;
        const auto aggiungi = [&](const Controllo &c, bool richiesto, const QString &tavola, qint64 riga) {
            const QString col = c.scrittura.nome;
            if (col.isEmpty() || esclusa(finestra, col) || c.genere == Controllo::Comune) return;
            if (a == Altrui::Nulla && (richiesto || regole.contains(col, Qt::CaseInsensitive))) return;
            const int i = colonnaIn(f0.colonne.value(tavola), col);
            if (i < 0) return;
            if (!unaQuantita && tavola == cs.tavola && f0.tipi.value(tavola).value(i).toUpper().startsWith(QLatin1String("CURRENCY"))) {
                unaQuantita = true;
                return;
            }
            const QString chiave = QStringLiteral("%1.%2.%3").arg(tavola).arg(riga).arg(f0.colonne.value(tavola)[i]);
            if (visti.contains(chiave)) return;
            const QString stored = f0.righe.value(tavola).value(riga).value(i);
            const std::optional<Value> v = altrui(a, f0.tipi.value(tavola).value(i), c, col, stored);
            if (!v) return;
            visti.insert(chiave);
            bs << Bersaglio{c, tavola, riga, f0.colonne.value(tavola)[i], f0.tipi.value(tavola).value(i), *v};
        };
        for (int i = 0; i < cs.controlli.size(); ++i) {
            const Controllo &c = cs.controlli[i];
            if (i == k || !soloEstero(c)) continue;
            if (c.genere == Controllo::Cella) {
                for (const auto &r : cs.righeGriglie) aggiungi(c, false, r.first, r.second);
            } else {
                aggiungi(c, cs.richiesti.value(i), cs.tavola, cs.riga);
            }
        }
        // The column of the field changed, and its unit, keep what they hold.
        QSet<QString> dellEsca{esca.scrittura.nome.toLower()};
        if (const QString u = QString(esca.scrittura.nome).replace(QLatin1String("qta"), QLatin1String("umi")).replace(QLatin1String("Qta"), QLatin1String("Umi"));
            u != esca.scrittura.nome)
            dellEsca << u.toLower();
        bs.erase(std::remove_if(bs.begin(), bs.end(), [&](const Bersaglio &b) {
                     return b.tavola == cs.tavola && b.riga == cs.riga && dellEsca.contains(b.colonna.toLower());
                 }),
                 bs.end());
        if (bs.isEmpty()) QSKIP("no column of the window takes such a value");
        QString perche;
        QVERIFY2(scrivi(p.db, bs, &perche), qPrintable(perche));
        QStringList descritti;
        for (const Bersaglio &b : bs) descritti << b.descrizione();
        qInfo("%s", qPrintable(descritti.join(QStringLiteral("\n"))));
        const Fotografia prima = fotografa(p.db);
        const QString verificaPrima = a == Altrui::Testo ? verifica(p.db, p.sa1) : QString();

        // Every box: the window's own questions answered "Sì"; any other box a fault.
        ScriptedMessages sm;
        QStringList inattesi;
        rispondiAlleDomande(f, &inattesi);
        bool dentro = false;
        Controllo tenuto, unita;
        f.usa([&](QWidget *w) {
            dentro = true;
            QList<Controllo> qui = censisci(w, f.escludi, f.colonna);
            // A text where a number goes is shown marked, as not understood.
            if (a == Altrui::Testo) {
                QStringList senzaSegno;
                for (const Bersaglio &b : bs) {
                    Controllo c = b.c;
                    if (!ritrova(w, c) || !c.w->isVisible()) continue;
                    if (!segnato(c)) senzaSegno << b.descrizione();
                    auto *t = qobject_cast<slxText *>(c.w.data());
                    if (t && !tenuto.w && t->ControlType() >= slxTextEngine::Intero && t->isEnabled()) tenuto = c;
                    if (c.genere == Controllo::Unita && !unita.w && c.w->isEnabled()) unita = c;
                }
                QVERIFY2(senzaSegno.isEmpty(), qPrintable(QStringLiteral("not marked: ") + senzaSegno.join(QStringLiteral("; "))));
            }
            // Another field changed as the user does, "Salva" clicked: the file changed in that
            // field's column alone.
            cambiaESalva(w, esca, inattesi);
            if (QTest::currentTestFailed()) return;
            soloNelleColonne(prima, p.db, cs.tavola, cs.riga, dellEsca, esca.scrittura.nome);
            if (QTest::currentTestFailed() || a != Altrui::Testo) return;

            // The verification still tells what it told of them: each finding of a value of
            // another tool's, before the save, after it too.
            QStringList detti;
            for (const QString &l : verificaPrima.split(QLatin1Char('\n')))
                if (l.contains(QStringLiteral("il valore "))) detti << l;
            nessunaPersa(detti, verifica(p.db, p.sa1));
            QVERIFY2(verificaPrima.contains(QStringLiteral("non è una quantità")) || !verificaPrima.contains(QStringLiteral("12600,25")),
                     qPrintable(verificaPrima));

            // Typed over, a quantity and a unit are stored as typed.
            for (Controllo x : {tenuto, unita}) {
                if (!x.w) continue;
                const QString colonna = x.scrittura.nome;
                cambiaESalva(w, x, inattesi, x.genere == Controllo::Campo ? QStringLiteral("7") : QString());
                if (QTest::currentTestFailed()) return;
                const Fotografia dopo = fotografa(p.db);
                const int i = colonnaIn(dopo.colonne.value(cs.tavola), colonna);
                QVERIFY(i >= 0);
                const QString q = dopo.righe.value(cs.tavola).value(cs.riga).value(i);
                bool numero = false;
                const qint64 n = q.toLongLong(&numero);
                QVERIFY2(numero, qPrintable(QStringLiteral("%1 after typing over it: %2").arg(colonna, q)));
                if (x.genere == Controllo::Campo) QVERIFY2(n == 70000 || n == 7, qPrintable(QStringLiteral("%1 = %2").arg(colonna, q)));
                else QVERIFY2(n == 1 || n == 2, qPrintable(QStringLiteral("%1 = %2").arg(colonna, q)));
            }
        });
        MsgService::setAnswerHook({});
        QVERIFY(dentro);
    }

    // Each municipality box of each window that saves a record, the register's and the
    // registration's too, with each pair of Luogo.
    void luoghiAltrui_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("ordine");   // the box among the window's municipality boxes
        QTest::addColumn<int>("luogo");
        for (const Famiglia &f : famiglie)
            for (const Famiglia::Voce &v : f.voci) {
                if (v.almeno <= 0) continue;
                Censo cs;
                if (!censo(f, v.finestra, &cs)) {
                    QTest::addRow("%s", qPrintable(v.finestra)) << v.finestra << -1 << 0;
                    continue;
                }
                // The module on its private side too, where a municipality names its persons.
                const bool privati = cs.privati;
                for (const QString &finestra : {v.finestra, v.finestra + suffissoPrivati}) {
                    if (finestra != v.finestra && (!privati || !censo(f, finestra, &cs))) continue;
                    int ordine = 0;
                    for (const Controllo &c : cs.controlli) {
                        if (c.genere != Controllo::Comune) continue;
                        for (Luogo l : luoghi)
                            QTest::addRow("%s %s, %s", qPrintable(finestra), qPrintable(c.chiave), nomeDi(l)) << finestra << ordine << int(l);
                        ++ordine;
                    }
                }
            }
    }
    void luoghiAltrui()
    {
        QFETCH(QString, finestra);
        QFETCH(int, ordine);
        QFETCH(int, luogo);
        QVERIFY2(ordine >= 0, "the window was not censed");
        const bool privati = finestra.endsWith(suffissoPrivati);
        Finestra f;
        Famiglia *fam = nullptr;
        Censo cs;
        QVERIFY(delCaso(finestra, &fam, &f, &cs));
        const Programma &p = fam->programma;
        Controllo box;
        int k = 0;
        for (const Controllo &c : cs.controlli)
            if (c.genere == Controllo::Comune && k++ == ordine) box = c;
        QVERIFY(!box.scrittura.nome.isEmpty());
        // The box's two columns and the C.A.P. beside them ("comIstat", "prvIstat", "cap";
        // "slComIstat", "slPrvIstat", "slCap").
        const QString colCom = box.scrittura.nome;
        const QString prefisso = colCom.left(colCom.size() - int(qstrlen("comIstat")));
        const QString colPrv = prefisso + (prefisso.isEmpty() ? QStringLiteral("prvIstat") : QStringLiteral("PrvIstat"));
        const QString colCap = prefisso + (prefisso.isEmpty() ? QStringLiteral("cap") : QStringLiteral("Cap"));

        QVERIFY(nuovoCaso(p));
        const QString base = verificaBase(p);
        if (privati) QVERIFY(privatiIn(p.db, cs.tavola, cs.riga));
        const Fotografia f0 = fotografa(p.db);
        const QStringList colonne = f0.colonne.value(cs.tavola);
        QVERIFY2(colonnaIn(colonne, colPrv) >= 0 && colonnaIn(colonne, colCom) >= 0,
                 qPrintable(QStringLiteral("%1: %2, %3").arg(cs.tavola, colPrv, colCom)));
        // The C.A.P. beside the place, which the window's save must leave as stored.
        QVERIFY2(colonnaIn(colonne, colCap) >= 0, qPrintable(colCap));
        // The pair.
        Value prv, com;
        switch (Luogo(luogo)) {
        case Luogo::ProvinciaAssente: prv = Value(999); com = Value(7); break;
        case Luogo::ComuneAssente: prv = Value(58); com = Value(999); break;
        case Luogo::ProvinciaNulla: com = Value(91); break;
        case Luogo::ComuneNullo: prv = Value(58); break;
        case Luogo::Testo: prv = Value(QStringLiteral("abc")); com = Value(7); break;
        // Neither code a number: still a place, never a missing one for a required check.
        case Luogo::TestoENullo: prv = Value(QStringLiteral("abc")); break;
        case Luogo::Rinumerato:
            // The old codes of a municipality renumbered, which the list has no more: the
            // change table names the one it is now.
            sheettest::exec(p.db, "INSERT INTO ComConv (prvOld, comOld, prvNew, comNew, capNew) VALUES (58, 900, 58, 91, '00118')");
            prv = Value(58);
            com = Value(900);
            QCOMPARE(sheettest::scalar(p.db, "SELECT COUNT(*) FROM Comuni WHERE prvIstat = 58 AND comIstat = 900").toLong(), 0);
            break;
        }
        Bersaglio bp, bc;
        bp.c = bc.c = box;
        bp.tavola = bc.tavola = cs.tavola;
        bp.riga = bc.riga = cs.riga;
        bp.colonna = colPrv;
        bc.colonna = colCom;
        bp.valore = prv;
        bc.valore = com;
        QString perche;
        QVERIFY2(scrivi(p.db, {bp, bc}, &perche), qPrintable(perche));
        const Fotografia prima = fotografa(p.db);
        const auto valoreDi = [&cs](const Fotografia &fot, const QString &colonna) {
            return fot.righe.value(cs.tavola).value(cs.riga).value(colonnaIn(fot.colonne.value(cs.tavola), colonna));
        };
        // What the verification tells of the pair: its findings that the base has not.
        const QString verificaPrima = verifica(p.db, p.sa1);
        QStringList nuove;
        for (const QString &l : verificaPrima.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty() && !base.contains(l)) nuove << l;

        ScriptedMessages sm;
        QStringList inattesi;
        rispondiAlleDomande(f, &inattesi);
        bool dentro = false;
        f.usa([&](QWidget *w) {
            dentro = true;
            // Shown by its codes, marked; its tool tip says that the verification tells it
            // exactly where it does.
            Controllo c = box;
            QVERIFY(ritrova(w, c));
            auto *cb = qobject_cast<comboCom *>(c.w.data());
            QVERIFY(cb && cb->isVisible());
            QCOMPARE(cb->Text(), testoLuogo(prv, com));
            QVERIFY2(segnato(c), qPrintable(cb->toolTip()));
            if (Luogo(luogo) == Luogo::Rinumerato)
                QVERIFY2(cb->toolTip().contains(QStringLiteral("ed è ora ROMA (058 091)")), qPrintable(cb->toolTip()));
            QVERIFY2(cb->toolTip().contains(QStringLiteral("la verifica lo segnala")) == !nuove.isEmpty(),
                     qPrintable(cb->toolTip() + QStringLiteral("\n---\n") + nuove.join(QLatin1Char('\n'))));
            // Another field changed as the user does, "Salva" clicked: the file changed in that
            // field's column alone, the place and the C.A.P. as stored; the verification tells
            // what it told.
            const Controllo esca = cs.controlli[::esca(finestra, cs, f0)];
            cambiaESalva(w, esca, inattesi);
            if (QTest::currentTestFailed()) return;
            soloNelleColonne(prima, p.db, cs.tavola, cs.riga, {esca.scrittura.nome.toLower()}, esca.scrittura.nome);
            nessunaPersa(nuove, verifica(p.db, p.sa1));
            if (QTest::currentTestFailed()) return;

            // A municipality typed over it, taken in and saved: its codes stored.
            cambiaESalva(w, box, inattesi);
            if (QTest::currentTestFailed()) return;
            const QString nome = cb->Text();
            QVERIFY2(!cb->luogoTenuto() && cb->Value() != 0, qPrintable(nome));
            const Fotografia dopo = fotografa(p.db);
            QCOMPARE(valoreDi(dopo, colPrv), QString::number(cb->istatProvincia()));
            QCOMPARE(valoreDi(dopo, colCom), QString::number(cb->istatComune()));
            const Value codici = sheettest::scalar(p.db, "SELECT prvIstat * 1000 + comIstat FROM Comuni WHERE comDesc = ?", {Value(nome)});
            QCOMPARE(codici.toLong(), qint64(cb->Value()));
        });
        MsgService::setAnswerHook({});
        QVERIFY(dentro);
    }

    // The side a module opens on, read from its place as the verification reads it: abroad
    // with no place at all (each code Null or 0), in Italy with any other pair. A module as
    // this program stores it keeps its side (a place of the list in Italy; abroad 0 and 0,
    // or Null, beside a country); a pair the list lacks with one code Null or 0 beside a
    // code or a text is a place in Italy, held as read and told by the verification, never
    // taken for a foreign counterpart's. Each module whose counterpart can stand abroad.
    void latoDelLuogo_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("luogo");   // the module's place as stored
        QTest::addColumn<bool>("estero");     // the side it opens on
        QTest::addColumn<bool>("tenuto");     // a place held as read
        struct Caso {
            const char *nome, *luogo;
            bool estero, tenuto;
        };
        const Caso casi[] = {
            {"un comune dell'elenco", "prvIstat = 58, comIstat = 91", false, false},
            {"all'estero, 0 e 0", "prvIstat = 0, comIstat = 0", true, false},
            {"all'estero, nulli", "prvIstat = NULL, comIstat = NULL", true, false},
            {"all'estero, 0 e nullo", "prvIstat = 0, comIstat = NULL", true, false},
            {"una provincia e il comune 0", "prvIstat = 999, comIstat = 0", false, true},
            {"una provincia e il comune nullo", "prvIstat = 58, comIstat = NULL", false, true},
            {"la provincia 0 e un comune", "prvIstat = 0, comIstat = 7", false, true},
            {"un testo e il comune nullo", "prvIstat = 'abc', comIstat = NULL", false, true},
        };
        for (const Famiglia &f : famiglie)
            for (const Famiglia::Voce &v : f.voci) {
                Censo cs;
                if (v.almeno <= 0 || !censo(f, v.finestra, &cs) || !(cs.estero || cs.privati)) continue;
                for (const Caso &c : casi)
                    QTest::addRow("%s, %s", qPrintable(v.finestra), c.nome) << v.finestra << QString::fromUtf8(c.luogo) << c.estero << c.tenuto;
            }
    }
    void latoDelLuogo()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, luogo);
        QFETCH(bool, estero);
        QFETCH(bool, tenuto);
        Finestra f;
        Famiglia *fam = nullptr;
        Censo cs;
        QVERIFY(delCaso(finestra, &fam, &f, &cs));
        const Programma &p = fam->programma;
        QVERIFY(nuovoCaso(p));
        const QString base = verificaBase(p);
        // Abroad as the window saves a foreign counterpart (a country, no address), then the
        // place as the case has it.
        if (estero) QVERIFY(esteroIn(p.db, cs.tavola, cs.riga));
        sheettest::exec(p.db, QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(cs.tavola, luogo), {Value(cs.riga)});
        QStringList nonInArchivio;
        for (const QString &l : verifica(p.db, p.sa1).split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("Comune non presente in archivio")) && !base.contains(l)) nonInArchivio << l;
        // The verification tells a place held, and no other.
        QCOMPARE(!nonInArchivio.isEmpty(), tenuto);

        ScriptedMessages sm;
        bool dentro = false;
        f.usa([&](QWidget *w) {
            dentro = true;
            auto *italia = w->findChild<QRadioButton *>(QStringLiteral("optItalia"));
            auto *fuori = w->findChild<QRadioButton *>(QStringLiteral("optEstero"));
            QVERIFY(italia && fuori);
            QCOMPARE(fuori->isChecked(), estero);
            QCOMPARE(italia->isChecked(), !estero);
            comboCom *cb = nullptr;
            for (comboCom *c : w->findChildren<comboCom *>())
                if (diQuesta(w, c)) cb = c;
            QVERIFY(cb);
            QCOMPARE(cb->isEnabled(), !estero);
            if (estero) return;
            QCOMPARE(cb->luogoTenuto(), tenuto);
            if (!tenuto) QCOMPARE(cb->Value(), 58091);
        });
        QVERIFY(dentro);
        QCOMPARE(sm.boxes().size(), 0);
    }

    // A unit no list has (3) beside a quantity of 0, of nothing or of 5: the verification
    // tells it beside 5 alone (the judge of the file judges a unit only beside a quantity
    // other than 0), and the tool tip of the unit held says so exactly then. Each window's
    // first unit box and the unit of its grids' first row, found by the census.
    void unitaSegnalata_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<bool>("griglia");
        QTest::addColumn<int>("quantita");   // 0, -1 nothing, 5
        for (const Famiglia &f : famiglie)
            for (const Famiglia::Voce &v : f.voci) {
                if (v.almeno <= 0) continue;
                Censo cs;
                if (!censo(f, v.finestra, &cs)) {
                    QTest::addRow("%s", qPrintable(v.finestra)) << v.finestra << false << -2;
                    continue;
                }
                bool box = false, cella = false;
                for (const Controllo &c : cs.controlli) {
                    if (c.genere == Controllo::Unita && !c.scrittura.nome.isEmpty()) box = true;
                    if (c.genere == Controllo::Cella && c.scrittura.nome.compare(QLatin1String("umi"), Qt::CaseInsensitive) == 0
                        && !cs.righeGriglie.isEmpty())
                        cella = true;
                }
                for (const bool g : {false, true}) {
                    if (!(g ? cella : box)) continue;
                    for (const int q : {0, -1, 5})
                        QTest::addRow("%s%s, quantità %s", qPrintable(v.finestra), g ? " griglia" : "",
                                      q < 0 ? "nulla" : qPrintable(QString::number(q)))
                            << v.finestra << g << q;
                }
            }
    }
    void unitaSegnalata()
    {
        QFETCH(QString, finestra);
        QFETCH(bool, griglia);
        QFETCH(int, quantita);
        QVERIFY2(quantita >= -1, "the window was not censed");
        Famiglia *fam = famigliaDi(famiglie, finestra);
        QVERIFY(fam);
        const Programma &p = fam->programma;
        const Finestra f = fam->finestra(finestra);
        Censo cs;
        QVERIFY(censo(*fam, finestra, &cs));
        QVERIFY(nuovoCaso(p));
        const Fotografia f0 = fotografa(p.db);
        // The unit's row and columns: the record's, its quantity's column named as the unit's
        // ("umiGiacRec", "qtaGiacRec"); or the first row of the grids that has both.
        Controllo unita;
        QString tavola = cs.tavola, colUmi, colQta;
        qint64 riga = cs.riga;
        for (const Controllo &c : cs.controlli) {
            if (griglia || c.genere != Controllo::Unita || c.scrittura.nome.isEmpty()) continue;
            unita = c;
            colUmi = c.scrittura.nome;
            colQta = QString(colUmi).replace(QLatin1String("umi"), QLatin1String("qta")).replace(QLatin1String("Umi"), QLatin1String("Qta"));
            break;
        }
        if (griglia)
            for (const auto &r : cs.righeGriglie)
                if (colonnaIn(f0.colonne.value(r.first), QStringLiteral("umi")) >= 0 && colonnaIn(f0.colonne.value(r.first), QStringLiteral("qta")) >= 0) {
                    tavola = r.first;
                    riga = r.second;
                    colUmi = QStringLiteral("umi");
                    colQta = QStringLiteral("qta");
                    break;
                }
        QVERIFY2(colonnaIn(f0.colonne.value(tavola), colUmi) >= 0 && colonnaIn(f0.colonne.value(tavola), colQta) >= 0,
                 qPrintable(QStringLiteral("%1: %2, %3").arg(tavola, colUmi, colQta)));
        Bersaglio bu, bq;
        bu.tavola = bq.tavola = tavola;
        bu.riga = bq.riga = riga;
        bu.colonna = colUmi;
        bq.colonna = colQta;
        bu.valore = Value(3);
        bq.valore = quantita < 0 ? Value() : Value(qint64(quantita) * 10000);
        QString perche;
        QVERIFY2(scrivi(p.db, {bq, bu}, &perche), qPrintable(perche));
        // The verification's finding of the unit: the judge's words of a unit beside a
        // quantity, of the value 3 (no other unit of the file is 3).
        bool segnalata = false;
        const QStringList righe = verifica(p.db, p.sa1).split(QLatin1Char('\n'));
        for (int i = 0; i + 1 < righe.size(); ++i)
            if (righe[i].contains(QStringLiteral("il valore 3 del campo")) && righe[i + 1].contains(QStringLiteral("(t)"))) segnalata = true;
        QVERIFY2(segnalata == (quantita > 0), qPrintable(righe.join(QLatin1Char('\n'))));

        ScriptedMessages sm;
        bool dentro = false;
        f.usa([&](QWidget *w) {
            dentro = true;
            QString suggerimento;
            if (griglia) {
                // The cell held: the one unit 3 of the window's grids.
                int tenute = 0;
                for (slxGrid *g : w->findChildren<slxGrid *>()) {
                    if (!diQuesta(w, g)) continue;
                    for (int r = 1; r <= g->Rows(); ++r)
                        for (int c = 1; c <= g->Cols(); ++c)
                            if (g->cellaTenuta(r, c) && g->cellText(r, c) == QLatin1String("3")) {
                                ++tenute;
                                suggerimento = g->cellArea()->model()->data(g->cellArea()->model()->index(r - 1, c - 1), Qt::ToolTipRole).toString();
                            }
                }
                QCOMPARE(tenute, 1);
            } else {
                Controllo c = unita;
                QVERIFY(ritrova(w, c));
                QVERIFY2(segnato(c), qPrintable(c.w->toolTip()));
                suggerimento = c.w->toolTip();
            }
            QVERIFY2(suggerimento.contains(QStringLiteral("Valore memorizzato 3")), qPrintable(suggerimento));
            QVERIFY2(suggerimento.contains(QStringLiteral("la verifica lo segnala")) == segnalata, qPrintable(suggerimento));
        });
        QVERIFY(dentro);
    }

    // A quantity stored as a text that reads as a number, "12600,25" in qtaCons: no quantity
    // for the window (shown as stored, marked, kept by a save of "Fangoso"), for the
    // verification ("non è una quantità") and for the export (the declaration left out, and
    // with --senza-verifica refused, never written as 12.600,250), the same value for all.
    void testoCheSembraUnaQuantita()
    {
        Famiglia *fam = famigliaDi(famiglie, QStringLiteral("RIF"));
        QVERIFY(fam);
        const Programma &p = fam->programma;
        const Finestra f = fam->finestra(QStringLiteral("RIF"));
        QVERIFY(nuovoCaso(p));
        QString perche;
        const qint64 rif = sheettest::scalar(p.db, "SELECT MAX(RifID) FROM SezRif").toLong();
        Bersaglio b;
        b.tavola = QStringLiteral("SezRif");
        b.riga = rif;
        b.colonna = QStringLiteral("qtaCons");
        b.valore = Value(QStringLiteral("12600,25"));
        QVERIFY2(scrivi(p.db, {b}, &perche), qPrintable(perche));
        const auto memorizzato = [&] {
            return sheettest::scalar(p.db, "SELECT typeof(qtaCons) || ':' || quote(qtaCons) FROM SezRif WHERE RifID = ?", {Value(rif)}).toString();
        };
        QCOMPARE(memorizzato(), QStringLiteral("text:'12600,25'"));
        ScriptedMessages sm;
        bool dentro = false;
        f.usa([&](QWidget *w) {
            dentro = true;
            Controllo qta, fangoso;
            for (const Controllo &c : censisci(w, f.escludi, f.colonna)) {
                if (c.scrittura.nome == QLatin1String("qtaCons") && c.genere == Controllo::Campo) qta = c;
                if (c.scrittura.nome == QLatin1String("sfFangoso")) fangoso = c;
            }
            QVERIFY(qta.w && fangoso.w);
            auto *t = static_cast<slxText *>(qta.w.data());
            QCOMPARE(t->Text(), QStringLiteral("12600,25"));
            QVERIFY(segnato(qta));
            QVERIFY2(t->toolTip().contains(QStringLiteral("non è una quantità")), qPrintable(t->toolTip()));
            QString era, ora;
            QVERIFY2(raggiungi(w, fangoso, &perche), qPrintable(perche));
            QVERIFY2(cambia(w, fangoso, &era, &ora, &perche), qPrintable(perche));
            slxForm *form = formDi(w);
            QVERIFY(form && form->saveButton()->isEnabled());
            clic(form->saveButton());
            pompa();
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
            QCOMPARE(t->Text(), QStringLiteral("12600,25"));
        });
        QVERIFY(dentro);
        fineCaso();
        QCOMPARE(memorizzato(), QStringLiteral("text:'12600,25'"));
        const QString v = verifica(p.db, p.sa1);
        QVERIFY2(v.contains(QStringLiteral("il valore \"12600,25\"")) && v.contains(QStringLiteral("non è una quantità")), qPrintable(v));
        // The export leaves the declaration out, and refuses it when told to write it as stored.
        const QString file = dir.filePath(QStringLiteral("dichiarazioni.000"));
        for (const bool senzaVerifica : {false, true}) {
            QStringList args{QStringLiteral("export"), QStringLiteral("--db"), p.db, QStringLiteral("--out"), file, QStringLiteral("--id"),
                             QString::number(p.sa1)};
            if (senzaVerifica) args << QStringLiteral("--senza-verifica");
            QFile::remove(file);
            const fixture::Uscita u = fixture::esegui(fixture::programPath(QStringLiteral("qubtool")), args);
            const QString detto = QString::fromUtf8(u.out + u.err);
            QVERIFY2(u.rc != 0, qPrintable(detto));
            QFile out(file);
            QVERIFY2(!out.exists() || (out.open(QIODevice::ReadOnly) && !out.readAll().contains("12600250")), qPrintable(detto));
        }
        QCOMPARE(memorizzato(), QStringLiteral("text:'12600,25'"));
    }
};

QTEST_MAIN(TestValoriAltrui)
#include "tst_valoriAltrui.moc"
