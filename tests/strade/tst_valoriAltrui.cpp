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
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <sqlite3.h>
#include "prove.h"
#include "sheetTest.h"
#include "comboKgt.h"
#include "legameColonna.h"
#include "msgservice.h"
#include "processo.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "testPaths.h"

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

} // namespace

class TestValoriAltrui : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QList<Famiglia> famiglie;
    QHash<QString, Censo> censi;

    // The census of the window `finestra` (once a run).
    bool censo(const Famiglia &fam, const QString &finestra, Censo *out)
    {
        if (censi.contains(finestra)) {
            *out = censi.value(finestra);
            return true;
        }
        const Finestra f = fam.finestra(finestra);
        if (!nuovoCaso(fam.programma)) return false;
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
            }
    }
    void valoriAltrui()
    {
        QFETCH(QString, finestra);
        QFETCH(int, genere);
        const Altrui a = Altrui(genere);
        Famiglia *fam = famigliaDi(famiglie, finestra);
        QVERIFY(fam);
        const Programma &p = fam->programma;
        const Finestra f = fam->finestra(finestra);
        Censo cs;
        QVERIFY2(censo(*fam, finestra, &cs), "the window was not censed");

        // The values of another tool, in a fresh file: every column of the census but the
        // field the test changes, and the grids' rows.
        QVERIFY(nuovoCaso(p));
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
            if (i == k) continue;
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
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (b.kind != MsgRecord::Box) return 0;
            QStringList domande = f.conferme;
            domande << QStringLiteral("nessuna quantità inserita, salvo lo stesso") << QStringLiteral("Procedo con il salvataggio?");
            for (const QString &c : domande)
                if (b.text.contains(c) && (b.buttons == vbYesNo || b.buttons == vbYesNoCancel)) return int(vbYes);
            inattesi << b.text;
            return 0;
        });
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
            // Another field changed as the user does, "Salva" clicked.
            Controllo c = esca;
            QVERIFY(ritrova(w, c));
            QString era, ora, perche;
            QVERIFY2(raggiungi(w, c, &perche), qPrintable(perche));
            QVERIFY2(cambia(w, c, &era, &ora, &perche), qPrintable(perche));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            pompa();
            slxForm *form = formDi(w);
            QVERIFY(form && form->saveButton() && form->saveButton()->isEnabled());
            clic(form->saveButton());
            pompa();
            QVERIFY2(inattesi.isEmpty(), qPrintable(inattesi.join(QStringLiteral(" | "))));
            QVERIFY2(!form->modified(), "the save did not end");
            // The file changed in that field's column alone.
            QStringList altrove;
            bool suo = false;
            for (const Differenza &d : differenze(prima, fotografa(p.db))) {
                if (d.tavola.compare(cs.tavola, Qt::CaseInsensitive) == 0 && d.riga == cs.riga && dellEsca.contains(d.colonna.toLower()))
                    suo = true;
                else altrove << d.descrizione();
            }
            QVERIFY2(altrove.isEmpty(), qPrintable(QStringLiteral("changed besides %1: %2").arg(esca.scrittura.nome, altrove.join(QStringLiteral("; ")))));
            QVERIFY2(suo, "the field changed was not stored");
            if (QTest::currentTestFailed() || a != Altrui::Testo) return;

            // The verification still tells what it told of them: each finding of a value of
            // another tool's, before the save, after it too.
            const QString verificaDopo = verifica(p.db, p.sa1);
            QStringList persi;
            for (const QString &l : verificaPrima.split(QLatin1Char('\n')))
                if (l.contains(QStringLiteral("il valore ")) && !verificaDopo.contains(l)) persi << l.trimmed();
            QVERIFY2(persi.isEmpty(), qPrintable(QStringLiteral("findings lost: ") + persi.join(QStringLiteral(" | "))));
            QVERIFY2(verificaPrima.contains(QStringLiteral("non è una quantità")) || !verificaPrima.contains(QStringLiteral("12600,25")),
                     qPrintable(verificaPrima));

            // Typed over, a quantity and a unit are stored as typed.
            for (Controllo x : {tenuto, unita}) {
                if (!x.w) continue;
                QVERIFY(ritrova(w, x));
                const QString colonna = x.scrittura.nome;
                QVERIFY2(raggiungi(w, x, &perche), qPrintable(perche));
                QVERIFY2(cambia(w, x, &era, &ora, &perche, x.genere == Controllo::Campo ? QStringLiteral("7") : QString()), qPrintable(perche));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                pompa();
                QVERIFY(form->saveButton()->isEnabled());
                clic(form->saveButton());
                pompa();
                QVERIFY2(inattesi.isEmpty(), qPrintable(inattesi.join(QStringLiteral(" | "))));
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
