// The last field of a window or of a panel, typed as a user types it with Tab after every
// field, on a screen of 1024 x 600: the Tab after its unit box reaches the save button of
// the window, in sight (no stop that shows nothing in between, not the scrolling body, not
// a button that opens a module), the field left is taken in as the focus leaves it, and
// the first Enter on the save button saves: the value is read back from its column. Each
// window that saves, as it opens on a stored record (a saved sheet's module buttons are
// on, before its save button on screen) and, where it has one, on a new record: INT, RIF,
// MAT, SA1, SA-AUT, SA-RIC, the MG body (the waste sheet's MG, a family's MG), the vehicle,
// RAEE and packaging sheets on each panel with a last field (a grid left by its last cell
// too), the modules of every family, the registration and the register of firms.
//
// The operation grids of every module window of the program that has them (found by walking
// each window of the families, stored and new): each page with a grid shown with the strip's
// arrow keys, then Tab: the focus in the grid on its first quantity that takes an entry, where
// the quantity typed is stored; Ctrl+Tab leaves the grid, Shift+Tab comes back on its last
// cell, Ctrl+Shift+Tab leaves it the other way and Tab comes back on the first quantity.
#include <QtTest>
#include <QAbstractButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include "prove.h"
#include "sheetTest.h"
#include "mainForm.h"
#include "msgservice.h"
#include "slxBindable.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "slxText.h"
#include "gridColumn.h"
#include "opGrids.h"
#include "ordine.h"
#include "../controls/battitura.h"

using namespace strade;

namespace {

// The caption of a button, "" for any other control.
QString didascalia(QWidget *w)
{
    if (auto *b = qobject_cast<slxButton *>(w)) return QString(b->Caption()).remove(QLatin1Char('&'));
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    return QString();
}

// The field of `finestra` named `nome` shown now; "" the last one of the panel shown (the
// highest index among the fields sltN the user sees).
slxText *campoDi(QWidget *finestra, const QString &nome)
{
    slxText *trovato = nullptr;
    int massimo = -1;
    for (slxText *t : finestra->findChildren<slxText *>()) {
        if (!t->isVisible() || !t->isEnabled() || !t->objectName().startsWith(QLatin1String("slt"))) continue;
        if (!nome.isEmpty()) {
            if (t->objectName() == nome) return t;
            continue;
        }
        bool ok = false;
        const int n = t->objectName().mid(3).toInt(&ok);
        if (ok && n > massimo) {
            massimo = n;
            trovato = t;
        }
    }
    return trovato;
}

// A grid of `finestra` named `nome`, shown.
slxGrid *grigliaDi(QWidget *finestra, const QString &nome)
{
    for (slxGrid *g : finestra->findChildren<slxGrid *>(nome))
        if (g->isVisible() && g->isEnabled()) return g;
    return nullptr;
}

// The cell of `g` holding a quantity (its first numeric column that is not zero), row and
// column from 1; false when none.
bool cellaConQuantita(slxGrid *g, int *riga, int *colonna)
{
    for (int r = 1; r <= g->Rows(); ++r)
        for (int c = 1; c <= g->Cols(); ++c) {
            const gridColumn *h = g->ColumnHeader(c);
            if (!h || (h->FieldType != gridColumn::Decimale && h->FieldType != gridColumn::Valuta)) continue;
            const Value v = g->TextMatrix(r, c);
            if (v.isNull() || v.toDouble() == 0) continue;
            *riga = r;
            *colonna = c;
            return true;
        }
    return false;
}

// One key with its modifiers pressed a moment after the last one, to whatever has the keyboard.
void tasto(int key, Qt::KeyboardModifiers mod = {})
{
    quint32 &t = battitura::orologio();
    t = std::max<quint32>(t, quint32(QTest::lastMouseTimestamp)) + 300;
    battitura::consegna(tastiera::Stroke{key, mod}, {}, t);
    pompa();
}

// The operation rows of a module window (its name's family) and the column of their module.
QString righeOperazioni(const QString &finestra)
{
    if (finestra.endsWith(QLatin1String("-VEIC"))) return QStringLiteral("RecModVfu");
    if (finestra.endsWith(QLatin1String("-RAEE"))) return QStringLiteral("RecModRaee");
    if (finestra.endsWith(QLatin1String("-IMB"))) return QStringLiteral("RecModImb");
    return QStringLiteral("RecRif");
}
QString tabellaModuli(const QString &finestra)
{
    if (finestra.endsWith(QLatin1String("-VEIC"))) return QStringLiteral("ModVfu");
    if (finestra.endsWith(QLatin1String("-RAEE"))) return QStringLiteral("ModRaee");
    if (finestra.endsWith(QLatin1String("-IMB"))) return QStringLiteral("ModImb");
    return QStringLiteral("ModRif");
}

// Whether row `riga` of grid `g` (the window's grid number `griglia`) takes a quantity: in an
// MG module the landfill's operations of the disposal grids (D1, D5, D12) take none, their
// quantity typed in the landfill field below the grid.
bool prendeQuantita(const QString &finestra, int griglia, slxGrid *g, int riga)
{
    const QString codice = g->TextMatrix(riga, 0).toString();
    return !(finestra.startsWith(QLatin1String("MG")) && griglia > 0
             && (codice == QLatin1String("D1") || codice == QLatin1String("D5") || codice == QLatin1String("D12")));
}

// Where the focus is in a grid: its current cell ("riga,colonna") while the cells have it,
// else the control's description.
QString dove(slxGrid *g)
{
    QWidget *f = QApplication::focusWidget();
    if (g->cellArea()->hasFocus()) return QStringLiteral("%1,%2").arg(g->Row()).arg(g->Col());
    if (f && g->isAncestorOf(f)) return QStringLiteral("cella aperta");
    for (QWidget *p = f; p; p = p->parentWidget())
        if (auto *altra = qobject_cast<slxGrid *>(p)) return QStringLiteral("la griglia ") + altra->objectName();
    return f ? ordine::descrivi(f) : QStringLiteral("nessuno");
}

} // namespace

class tst_ultimoCampo : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QHash<QString, Famiglia> famiglie_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        famiglie_.insert(QStringLiteral("registro"), registro(dir_.path() + QStringLiteral("/registro")));
        famiglie_.insert(QStringLiteral("rifiuti"), rifiuti(dir_.path() + QStringLiteral("/rifiuti")));
        famiglie_.insert(QStringLiteral("famiglie"), famiglie(dir_.path() + QStringLiteral("/famiglie")));
        for (Famiglia &f : famiglie_) QVERIFY(prepara(f));
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        fineCaso();
    }

    // Each module window with operation grids, stored and new: each grid's page shown with
    // the strip's arrows, Tab into the grid, its first quantity typed, out and back with
    // Ctrl+Tab, Shift+Tab, Ctrl+Shift+Tab and Tab; the quantities stored read back.
    void primaQuantita_data()
    {
        QTest::addColumn<bool>("nuovo");
        QTest::newRow("stored modules") << false;
        QTest::newRow("new modules") << true;
    }
    void primaQuantita()
    {
        QFETCH(bool, nuovo);
        QStringList guasti, percorse;
        for (const QString &famiglia : {QStringLiteral("rifiuti"), QStringLiteral("famiglie")}) {
            const Famiglia &f = famiglie_[famiglia];
            for (const Famiglia::Voce &voce : f.voci) {
                const QString nome = voce.finestra;
                QVERIFY(nuovoCaso(f.programma));
                const int tipo = nome.startsWith(QLatin1String("DR")) ? 2 : 4;
                if (nuovo) sheettest::exec(f.programma.db, QStringLiteral("DELETE FROM %1 WHERE tipoMod = %2").arg(tabellaModuli(nome)).arg(tipo));
                ScriptedMessages msg;
                QStringList boxes;
                MsgService::setAnswerHook([&](const MsgRecord &r) {
                    boxes << r.text;
                    return 0;
                });
                // The first quantity typed in each grid: its code, to read it back.
                QStringList scritti;
                bool salvabile = false;
                const bool aperta = f.finestra(nome).usa([&](QWidget *w) {
                    griglieOperazioni *ops = nullptr;
                    for (griglieOperazioni *o : w->findChildren<griglieOperazioni *>())
                        if (!o->griglie().isEmpty()) ops = o;
                    if (!ops) return;
                    percorse << nome;
                    // Cells that open only once the module is stored (a new DR module).
                    const bool chiuse = ops->modificaNegata && ops->modificaNegata();
                    // A new DR module opens on its counterpart's fiscal code, which it
                    // requires before its pages are left: typed first.
                    if (nuovo && nome.startsWith(QLatin1String("DR"))) {
                        auto *cf = qobject_cast<slxText *>(w->findChild<slxText *>(QStringLiteral("sltCodFisc")));
                        if (!cf || !cf->lineBox()->hasFocus()) {
                            guasti << nome + QStringLiteral(": il modulo nuovo non si apre sul codice fiscale (") + ordine::descrivi(QApplication::focusWidget()) + QLatin1Char(')');
                            return;
                        }
                        battitura::digita(QStringLiteral("07771110009"), battitura::ConCiclo);
                    }
                    QTabBar *ts = nullptr;
                    for (QTabBar *t : w->findChildren<QTabBar *>())
                        if (diQuesta(w, t) && t->isVisible()) ts = t;
                    if (!ts) {
                        guasti << nome + QStringLiteral(": nessuna striscia");
                        return;
                    }
                    for (int i = 0; i < ops->griglie().size(); ++i) {
                        slxGrid *g = ops->griglie().at(i);
                        const QString qui = QStringLiteral("%1 %2 griglia %3").arg(nome, nuovo ? "nuovo" : "salvato").arg(i);
                        int scheda = -1;
                        for (int j = 0; j < ts->count() && scheda < 0; ++j) {
                            clic(ts, ts->tabRect(j).center());
                            if (g->isVisible()) scheda = j;
                        }
                        if (scheda < 0) {
                            guasti << qui + QStringLiteral(": nessuna scheda la mostra");
                            continue;
                        }
                        int prima = 1, ultima = g->Rows();
                        while (prima < g->Rows() && !prendeQuantita(nome, i, g, prima)) ++prima;
                        while (ultima > 1 && !prendeQuantita(nome, i, g, ultima)) --ultima;
                        const QString primaCella = QStringLiteral("%1,2").arg(prima), ultimaCella = QStringLiteral("%1,3").arg(ultima);
                        // The tab clicked: the grid on its first quantity.
                        if (dove(g) != primaCella) guasti << qui + QStringLiteral(": scheda cliccata, fuoco su ") + dove(g);
                        // Back to the strip with Shift+Tab, the page shown again with its arrows.
                        for (int k = 0; k < 4 && QApplication::focusWidget() != ts; ++k) tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                        if (QApplication::focusWidget() != ts) {
                            guasti << qui + QStringLiteral(": Maiusc+Tab non raggiunge la striscia (") + dove(g) + QLatin1Char(')');
                            continue;
                        }
                        const bool aSinistra = scheda + 1 >= ts->count();
                        tasto(aSinistra ? Qt::Key_Left : Qt::Key_Right);
                        tasto(aSinistra ? Qt::Key_Right : Qt::Key_Left);
                        if (ts->currentIndex() != scheda || !g->isVisible() || QApplication::focusWidget() != ts)
                            guasti << qui + QStringLiteral(": le frecce della striscia non la mostrano (") + dove(g) + QLatin1Char(')');
                        tasto(Qt::Key_Tab);
                        if (dove(g) != primaCella) guasti << qui + QStringLiteral(": Tab dalla striscia su ") + dove(g);
                        // The quantity typed there.
                        const int giaBox = int(boxes.size());
                        battitura::digita(chiuse ? QStringLiteral("5") : QStringLiteral("55\t"), battitura::ConCiclo);
                        if (chiuse) {
                            if (boxes.mid(giaBox) != QStringList{griglieOperazioni::msgModificaNegata})
                                guasti << qui + QStringLiteral(": cella di un modulo nuovo: ") + boxes.mid(giaBox).join(QStringLiteral(" / "));
                        } else if (g->cellText(prima, 2) != QLatin1String("55,000")) {
                            guasti << qui + QStringLiteral(": 55 scritto, la cella mostra ") + g->cellText(prima, 2);
                        } else {
                            scritti << QStringLiteral("%1 %2").arg(i + 1).arg(g->TextMatrix(prima, 0).toString());
                        }
                        // Out and back: Ctrl+Tab, Shift+Tab (the last cell), Ctrl+Shift+Tab, Tab
                        // (the first quantity).
                        tasto(Qt::Key_Tab, Qt::ControlModifier);
                        if (g->isAncestorOf(QApplication::focusWidget())) guasti << qui + QStringLiteral(": Ctrl+Tab resta su ") + dove(g);
                        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                        if (dove(g) != ultimaCella) guasti << qui + QStringLiteral(": Maiusc+Tab rientra su ") + dove(g);
                        tasto(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                        if (QApplication::focusWidget() != ts) guasti << qui + QStringLiteral(": Ctrl+Maiusc+Tab va su ") + dove(g);
                        tasto(Qt::Key_Tab);
                        if (dove(g) != primaCella) guasti << qui + QStringLiteral(": Tab rientra su ") + dove(g);
                    }
                    // Saved: the quantities typed stored with their operations.
                    if (QWidget *salva = pulsante(w, QStringLiteral("Salva modulo")); salva && salva->isEnabled() && !scritti.isEmpty()) {
                        clic(salva);
                        salvabile = !salva->isEnabled();
                        if (!salvabile) guasti << nome + QStringLiteral(": \"Salva modulo\" non salva");
                    } else if (!scritti.isEmpty()) {
                        guasti << nome + QStringLiteral(": \"Salva modulo\" spento dopo le quantità scritte");
                    }
                });
                MsgService::setAnswerHook({});
                QVERIFY2(aperta, qPrintable(nome));
                // The boxes: only the one of a new DR module's cells.
                boxes.removeAll(griglieOperazioni::msgModificaNegata);
                if (!boxes.isEmpty()) guasti << nome + QStringLiteral(": ") + boxes.join(QStringLiteral(" / "));
                if (salvabile)
                    for (const QString &scritto : scritti) {
                        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Posizione = %2 AND Codice = '%3' AND qta = 550000 AND umi = 1")
                                                .arg(righeOperazioni(nome), scritto.section(QLatin1Char(' '), 0, 0), scritto.section(QLatin1Char(' '), 1));
                        if (sheettest::scalar(f.programma.db, sql).toLong() != 1) guasti << nome + QStringLiteral(": non memorizzato ") + scritto;
                    }
                fineCaso();
            }
        }
        for (const char *atteso : {"MG", "DR-VEIC", "MG-VEIC", "DR-RAEE", "MG-RAEE", "DR-IMB", "MG-IMB"})
            QVERIFY2(percorse.contains(QLatin1String(atteso)), atteso);
        qInfo("%s", qPrintable(percorse.join(QLatin1Char(' '))));
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    }

    void salvaAlPrimoInvio_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("prima");      // a button clicked first ("" none: the record stored)
        QTest::addColumn<QString>("scheda");     // the tab clicked ("" none)
        QTest::addColumn<QString>("campo");      // the field clicked ("" the last of the panel; slgN: the
                                                 // cell of a quantity of that grid, left then by Tab)
        QTest::addColumn<QString>("tasti");      // typed from there, the Tab after the unit last
        QTest::addColumn<QString>("bottone");    // the caption of the save button that Tab reaches
        QTest::addColumn<QString>("lettura");    // a count of the rows holding what was typed (%1:
                                                 // the column of the field clicked)
        QTest::addColumn<QStringList>("conferme");   // questions answered "Sì" (a part of their text)
        const QStringList nessuna;
        // A new INT sheet: its code, a physical state (Space), its quantity, the unit.
        QTest::newRow("INT") << "rifiuti" << "INT" << "Nuova scheda" << "" << "slt0" << "150101\t \t\t\t\t\t\t\t12\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezInt WHERE rifCod = '150101' AND intQta = 120000 AND intUmi = 1"
                             << QStringList();
        // A stored INT sheet: "Moduli UO" stands on the row of its quantity, before "Salva
        // scheda"; 7, Tab, the unit "t", Tab.
        QTest::newRow("INT salvata") << "rifiuti" << "INT" << "" << "" << "slt2" << "7\tt\t"
                                     << "Salva scheda" << "SELECT COUNT(*) FROM SezInt WHERE intQta = 70000 AND intUmi = 2" << nessuna;
        QTest::newRow("RIF salvata") << "rifiuti" << "RIF" << "" << "" << "" << "7\t\t"
                                     << "Salva scheda" << "SELECT COUNT(*) FROM SezRif WHERE %1 = 70000" << nessuna;
        // A new RIF sheet: its code, a physical state, the quantity produced, the other
        // quantities left, the last one typed.
        QTest::newRow("RIF nuova") << "rifiuti" << "RIF" << "Nuova scheda" << "" << "slt0"
                                   << "150101\t \t\t\t\t\t\t\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t7\t\t"
                                   << "Salva scheda" << "SELECT COUNT(*) FROM SezRif WHERE rifCod = '150101' AND qtaSmalt = 70000" << nessuna;
        QTest::newRow("MAT") << "rifiuti" << "MAT" << "" << "" << "" << "5\t\t"
                             << "Salva" << "SELECT COUNT(*) FROM SezAnag WHERE msQta24 = 50000" << QStringList();
        QTest::newRow("MG") << "rifiuti" << "MG" << "" << "Giacenza al 31/12" << "" << "7\t\t"
                            << "Salva modulo" << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 4 AND qtaSmalt = 70000" << QStringList();
        QTest::newRow("MG nuovo") << "rifiuti" << "MG" << "Nuovo modulo" << "Giacenza al 31/12" << "" << "7\t\t"
                                  << "Salva modulo" << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 4 AND qtaSmalt = 70000" << nessuna;
        for (const auto &[nome, tipo] : {qMakePair("RT", 1), qMakePair("DR", 2)})
            QTest::newRow(qPrintable(QStringLiteral("%1 salvato").arg(QLatin1String(nome))))
                << "rifiuti" << nome << "" << "" << "slt_qtaMod" << "7\t\t" << "Salva modulo"
                << QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE tipoMod = %1 AND qtaMod = 70000").arg(tipo) << nessuna;
        // A new counterpart in Italy: its code, name, municipality, address, number,
        // postcode (full, it moves on by itself), the quantity.
        for (const auto &[nome, tipo] : {qMakePair("RT", 1), qMakePair("DR", 2)})
            QTest::newRow(qPrintable(QStringLiteral("%1 nuovo").arg(QLatin1String(nome))))
                << "rifiuti" << nome << "Nuovo modulo" << "" << "sltCodFisc" << "07771110009\tDITTA SRL\tROMA\tVIA VERDI\t3\t001187\t\t"
                << "Salva modulo"
                << QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE tipoMod = %1 AND codFisc = '07771110009' AND qtaMod = 70000").arg(tipo)
                << nessuna;
        QTest::newRow("RE salvato") << "rifiuti" << "RE" << "" << "" << "slt1" << "7\t\t"
                                    << "Salva modulo" << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 5 AND qtaMod = 70000" << nessuna;
        for (const auto &[nome, tipo] : {qMakePair("UO", 1), qMakePair("UD", 2)}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 salvato").arg(QLatin1String(nome))))
                << "rifiuti" << nome << "" << "" << "slt_qtaMod" << "7\t\t" << "Salva modulo"
                << QStringLiteral("SELECT COUNT(*) FROM ModInt WHERE tipoMod = %1 AND qtaMod = 70000").arg(tipo) << nessuna;
            QTest::newRow(qPrintable(QStringLiteral("%1 nuovo").arg(QLatin1String(nome))))
                << "rifiuti" << nome << "Nuovo modulo" << "" << "sltCodFisc" << "07771110009\tDITTA SRL\tROMA\tVIA VERDI\t3\t7\t\t"
                << "Salva modulo"
                << QStringLiteral("SELECT COUNT(*) FROM ModInt WHERE tipoMod = %1 AND codFisc = '07771110009' AND qtaMod = 70000").arg(tipo)
                << nessuna;
        }
        // A new carrier: its code, its name (the waste sheet's TE ends there), a family's TE
        // its quantity and unit.
        QTest::newRow("TE") << "rifiuti" << "TE" << "Nuovo modulo" << "" << "sltCodFisc" << "07771110009\tTRASPORTI SRL\t"
                            << "Salva modulo" << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 3 AND codFisc = '07771110009' "
                                                 "AND ragSoc = 'TRASPORTI SRL'"
                            << QStringList();
        QTest::newRow("TE salvato") << "rifiuti" << "TE" << "" << "" << "sltNome" << "TRASPORTI NUOVI\t"
                                    << "Salva modulo" << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 3 AND ragSoc = 'TRASPORTI NUOVI'"
                                    << nessuna;

        QTest::newRow("SA-AUT") << "registro" << "SA-AUT" << "" << "Capacità residua della discarica" << ""
                                << "900\t" << "Salva" << "SELECT COUNT(*) FROM SaAut WHERE crQta3 = 900"
                                           << QStringList{QStringLiteral("Procedo con il salvataggio?")};
        QTest::newRow("SA-RIC salvata") << "registro" << "SA-RIC" << "" << "" << "" << "7\t\t"
                                        << "Salva" << "SELECT COUNT(*) FROM SezRic WHERE %1 = 70000" << nessuna;
        // The unit alone changed in the last unit box: taken in as the focus leaves it.
        QTest::newRow("SA-RIC unità") << "registro" << "SA-RIC" << "" << "" << "" << "\tt\t"
                                      << "Salva" << "SELECT COUNT(*) FROM SezRic WHERE scRiUmi05 = 2" << nessuna;
        // SA1: "Annulla e sostituisce" ticked, the date of the declaration it annuls (full,
        // it moves on by itself).
        QTest::newRow("SA1") << "registro" << "SA1" << "" << "" << "slt20" << "\t \t01022025"
                             << "Salva" << "SELECT COUNT(*) FROM SezAnag WHERE saAnnulla <> 0 AND saDataPrec = '2025-02-01'" << nessuna;
        // The registration (the user stored) and the register of firms, "Modifica".
        QTest::newRow("registrazione") << "registro" << "registrazione" << "" << "" << "slt8" << "POSTA@ACME.IT\t"
                                       << "Registra" << "SELECT COUNT(*) FROM Setup WHERE email = 'POSTA@ACME.IT'" << nessuna;
        QTest::newRow("ditte") << "registro" << "ditte" << "" << "" << "slt6" << "7654329\t"
                               << "Salva" << "SELECT COUNT(*) FROM Ditte WHERE telefono = '7654329'" << nessuna;

        // The sheets of a family, stored: each panel's last field, and the grid of the waste
        // received left by its last cell, "Moduli ..." on the panel before "Salva scheda".
        QTest::newRow("AUT") << "famiglie" << "AUT" << "" << "Riepilogo attività" << "" << "6\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezVfu WHERE vfuTipo = 1 AND %1 = 60000" << QStringList();
        for (const auto &[nome, tipo] : {qMakePair("AUT", 1), qMakePair("ROT", 2), qMakePair("FRA", 3)}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 destinazione").arg(QLatin1String(nome))))
                << "famiglie" << nome << "" << "Destinazione del rifiuto" << "slt0" << "7\t\t" << "Salva scheda"
                << QStringLiteral("SELECT COUNT(*) FROM SezVfu WHERE vfuTipo = %1 AND qtaTerzi = 70000").arg(tipo) << nessuna;
            QTest::newRow(qPrintable(QStringLiteral("%1 ricevuto").arg(QLatin1String(nome))))
                << "famiglie" << nome << "" << "Rifiuto ricevuto" << "slg0" << "7\t" << "Salva scheda"
                << QStringLiteral("SELECT COUNT(*) FROM RecVfu JOIN SezVfu USING (vfuID) WHERE vfuTipo = %1 AND qta = 70000").arg(tipo)
                << nessuna;
        }
        QTest::newRow("TRA") << "famiglie" << "TRA" << "" << "Riepilogo attività" << "" << "8\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezRaee WHERE srTipo = 1 AND %1 = 80000" << QStringList();
        QTest::newRow("TRA destinazione") << "famiglie" << "TRA" << "" << "Destinazione del rifiuto" << "slt1" << "7\t\t"
                                          << "Salva scheda" << "SELECT COUNT(*) FROM SezRaee WHERE srTipo = 1 AND qtaGiac = 70000" << nessuna;
        QTest::newRow("TRA ricevuto") << "famiglie" << "TRA" << "" << "Rifiuto ricevuto" << "slg0" << "7\t" << "Salva scheda"
                                      << "SELECT COUNT(*) FROM RecRaee JOIN SezRaee USING (srID) WHERE srTipo = 1 AND qta = 70000" << nessuna;
        QTest::newRow("CR") << "famiglie" << "CR" << "" << "Destinazione del rifiuto" << "" << "4\t\t"
                            << "Salva scheda" << "SELECT COUNT(*) FROM SezRaee WHERE srTipo = 2 AND %1 = 40000" << QStringList();
        QTest::newRow("CR origine") << "famiglie" << "CR" << "" << "Origine del Rifiuto" << "slg" << "7\t" << "Salva scheda"
                                    << "SELECT COUNT(*) FROM RecRaee JOIN SezRaee USING (srID) WHERE srTipo = 2 AND qta = 70000" << nessuna;
        QTest::newRow("IMB") << "famiglie" << "IMB" << "" << "Riepilogo attività" << "" << "3\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezImb WHERE %1 = 30000" << QStringList();
        QTest::newRow("IMB destinazione") << "famiglie" << "IMB" << "" << "Destinazione del rifiuto" << "slt0" << "7\t\t"
                                          << "Salva scheda" << "SELECT COUNT(*) FROM SezImb WHERE qtaTerzi = 70000" << nessuna;
        QTest::newRow("IMB ricevuto") << "famiglie" << "IMB" << "" << "Rifiuto ricevuto" << "slg0" << "7\t" << "Salva scheda"
                                      << "SELECT COUNT(*) FROM RecImb WHERE qta = 70000" << nessuna;

        // The modules of each family, stored (the quantity), and a new carrier.
        QTest::newRow("MG-VEIC") << "famiglie" << "MG-VEIC" << "" << "Giacenza al 31/12" << "" << "7\t\t"
                                 << "Salva modulo" << "SELECT COUNT(*) FROM ModVfu WHERE tipoMod = 4 AND qtaSmalt = 70000" << QStringList();
        const struct { const char *famiglia, *tabella; } famiglie[] = {{"VEIC", "ModVfu"}, {"RAEE", "ModRaee"}, {"IMB", "ModImb"}};
        for (const auto &f : famiglie) {
            const QString suffisso = QLatin1Char('-') + QLatin1String(f.famiglia), tabella = QLatin1String(f.tabella);
            for (const auto &[nome, tipo] : {qMakePair("RT", 1), qMakePair("DR", 2), qMakePair("TE", 3)})
                QTest::newRow(qPrintable(QLatin1String(nome) + suffisso + QStringLiteral(" salvato")))
                    << "famiglie" << QLatin1String(nome) + suffisso << "" << (tipo == 2 ? "Destinazione del rifiuto" : "")
                    << "slt_qtaMod" << "7\t\t" << "Salva modulo"
                    << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE tipoMod = %2 AND qtaMod = 70000").arg(tabella).arg(tipo) << nessuna;
            if (suffisso != QLatin1String("-VEIC"))
                QTest::newRow(qPrintable(QStringLiteral("MG") + suffisso))
                    << "famiglie" << QStringLiteral("MG") + suffisso << "" << "Giacenza al 31/12" << "" << "7\t\t" << "Salva modulo"
                    << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE tipoMod = 4 AND qtaSmalt = 70000").arg(tabella) << nessuna;
            QTest::newRow(qPrintable(QStringLiteral("TE") + suffisso + (suffisso == QLatin1String("-VEIC") ? QString() : QStringLiteral(" nuovo"))))
                << "famiglie" << QStringLiteral("TE") + suffisso << "Nuovo modulo" << "" << "sltCodFisc"
                << "07771110009\tTRASPORTI SRL\t9\t\t" << "Salva modulo"
                << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE tipoMod = 3 AND codFisc = '07771110009' AND qtaMod = 90000").arg(tabella)
                << nessuna;
        }
    }
    void salvaAlPrimoInvio()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, finestra);
        QFETCH(QString, prima);
        QFETCH(QString, scheda);
        QFETCH(QString, campo);
        QFETCH(QString, tasti);
        QFETCH(QString, bottone);
        QFETCH(QString, lettura);
        QFETCH(QStringList, conferme);
        const Famiglia &f = famiglie_[famiglia];
        QVERIFY(nuovoCaso(f.programma));
        // A screen of 1024 x 600: the bodies that scroll do.
        sheettest::schermo(QSize(1024, 600));
        pompa();
        ScriptedMessages msg;
        QStringList inattese;
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            for (const QString &c : conferme)
                if (r.text.contains(c)) return int(vbYes);
            inattese << r.text;
            return 0;
        });
        bool fatto = false;
        QVERIFY2(f.finestra(finestra).usa([&](QWidget *w) {
            if (!prima.isEmpty()) {
                QWidget *b = pulsante(w, prima);
                QVERIFY2(b, qPrintable(prima));
                QTest::mouseClick(b, Qt::LeftButton);
                pompa();
            }
            if (!scheda.isEmpty()) {
                QTabBar *strip = nullptr;
                for (QTabBar *t : w->findChildren<QTabBar *>())
                    for (int i = 0; t->isVisible() && i < t->count(); ++i)
                        if (t->tabText(i) == scheda) strip = t;
                QVERIFY2(strip, qPrintable(scheda));
                for (int i = 0; i < strip->count(); ++i)
                    if (strip->tabText(i) == scheda) QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(i).center());
                pompa();
            }
            QString colonna;
            if (campo.startsWith(QLatin1String("slg"))) {
                // A grid: a click on the cell of a quantity, the keys, then Tab from cell to
                // cell until the focus leaves the grid past its last cell.
                slxGrid *g = grigliaDi(w, campo);
                QVERIFY2(g, qPrintable(campo));
                int r = 0, c = 0;
                QVERIFY2(cellaConQuantita(g, &r, &c), "nessuna cella con una quantità");
                QTableView *v = g->cellArea();
                const QModelIndex i = v->model()->index(r - 1, c - 1);
                v->scrollTo(i);
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
                QTRY_VERIFY(g->isAncestorOf(QApplication::focusWidget()));
                battitura::digita(tasti, battitura::ConCiclo);
                for (int k = 0; k < 80 && g->isAncestorOf(QApplication::focusWidget()) && inattese.isEmpty(); ++k)
                    battitura::digita(QStringLiteral("\t"), battitura::ConCiclo);
            } else {
                slxText *t = campoDi(w, campo);
                QVERIFY2(t, qPrintable(campo));
                colonna = t->boundField();
                QTest::mouseClick(t->lineBox(), Qt::LeftButton);
                QTRY_VERIFY(t->lineBox()->hasFocus());
                t->SelectAll();
                battitura::digita(tasti, battitura::ConCiclo);
            }
            // The Tab after the unit: on the save button, shown, on, in sight.
            QWidget *fuoco = QApplication::focusWidget();
            QVERIFY2(inattese.isEmpty(), qPrintable(inattese.join(QLatin1Char('\n'))));
            QVERIFY2(fuoco && w->isAncestorOf(fuoco),
                     qPrintable(fuoco ? fuoco->objectName() + QLatin1Char(' ') + QString::fromLatin1(fuoco->metaObject()->className())
                                      : QStringLiteral("nessuno")));
            QCOMPARE(didascalia(fuoco), bottone);
            QVERIFY(fuoco->isVisible() && fuoco->isEnabled());
            QVERIFY2(fuoco->visibleRegion().boundingRect() == fuoco->rect(), "il bottone non si vede tutto");
            const QString sql = lettura.contains(QLatin1String("%1")) ? lettura.arg(colonna) : lettura;
            QCOMPARE(sheettest::scalar(f.programma.db, sql).toLong(), qint64(0));
            // The first Enter saves.
            battitura::digita(QStringLiteral("\r"), battitura::ConCiclo);
            QTRY_COMPARE(sheettest::scalar(f.programma.db, sql).toLong(), qint64(1));
            QVERIFY2(inattese.isEmpty(), qPrintable(inattese.join(QLatin1Char('\n'))));
            fatto = true;
        }), "the window does not open");
        QVERIFY(fatto);
    }
};

QTEST_MAIN(tst_ultimoCampo)
#include "tst_ultimoCampo.moc"
