// The sheets with pages (AUT, ROT, FRA, IMB, TRA-RAEE, CR-RAEE), stored and new, on a screen
// of 1024 x 600: every control of every page that holds a value of the sheet (the census of
// the sweep: each field, unit box, check box, group of options, and a cell of each column of
// quantities and units of its grids) changed by keyboard with the focus left in it, then Tab,
// as a user goes on: the first button the focus reaches is "Salva scheda", through stops that
// each show the focus they take, in the order a user reads the page (ordine::finoAlBottone),
// with no box on the way, and Enter there saves the sheet (the button goes off). Each control
// on the sheet as it opens: a new sheet's rows deleted again after each save.
#include <QtTest>
#include <QTemporaryDir>
#include "ordine.h"
#include "sheetTest.h"
#include "msgservice.h"
#include "slxButton.h"

using namespace strade;

namespace {

// The table of a sheet and the rows of its kind: deleted, the sheet opens new.
struct Foglio {
    const char *nome;
    const char *righe;
};
const Foglio fogli[] = {
    {"AUT", "DELETE FROM SezVfu WHERE vfuTipo = 1"},
    {"ROT", "DELETE FROM SezVfu WHERE vfuTipo = 2"},
    {"FRA", "DELETE FROM SezVfu WHERE vfuTipo = 3"},
    {"IMB", "DELETE FROM SezImb"},
    {"TRA", "DELETE FROM SezRaee WHERE srTipo = 1"},
    {"CR", "DELETE FROM SezRaee WHERE srTipo = 2"},
};

QString didascalia(QWidget *w)
{
    auto *b = qobject_cast<slxButton *>(w);
    return b ? b->Caption() : ordine::descrivi(w);
}

} // namespace

class tst_tabPagine : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    Famiglia f_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The caret of a field that takes the focus shows steadily, whenever its field is drawn.
        QApplication::setCursorFlashTime(0);
        f_ = famiglie(dir_.path());
        QVERIFY(prepara(f_));
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        fineCaso();
    }

    void ogniCampo_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("nuova");   // the rows deleted first ("" the sheet stored)
        for (const Foglio &f : fogli) {
            QTest::newRow(qPrintable(QStringLiteral("%1 salvata").arg(QLatin1String(f.nome)))) << f.nome << "";
            QTest::newRow(qPrintable(QStringLiteral("%1 nuova").arg(QLatin1String(f.nome)))) << f.nome << f.righe;
        }
    }
    void ogniCampo()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, nuova);
        QVERIFY(nuovoCaso(f_.programma));
        if (!nuova.isEmpty()) sheettest::exec(f_.programma.db, nuova);
        sheettest::schermo(QSize(1024, 600));
        pompa();
        ScriptedMessages sm;
        // No box is expected: each one is a fault.
        QStringList inattese;
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            inattese << r.text;
            return 0;
        });
        const Finestra f = f_.finestra(finestra);
        QList<Controllo> controlli;
        QVERIFY2(f.usa([&](QWidget *w) { controlli = censisci(w, f.escludi, f.colonna); }), "the sheet does not open");
        QVERIFY(controlli.size() >= 3);
        QStringList guasti;
        for (Controllo c : controlli) {
            const QString dove = QStringLiteral("%1 %2").arg(finestra, c.descrizione());
            QStringList fermate;
            const bool aperta = f.usa([&](QWidget *w) {
                QString perche, prima, dopo;
                if (!ritrova(w, c) || !raggiungi(w, c, &perche)) {
                    guasti << dove + QStringLiteral(": non raggiunto (%1)").arg(perche);
                    return;
                }
                const QString testo = f.valore ? f.valore(c, mostrato(c)) : QString();
                if (!cambia(w, c, &prima, &dopo, &perche, testo)) {
                    guasti << dove + QStringLiteral(": non cambiato (%1)").arg(perche);
                    return;
                }
                QWidget *bottone = nullptr;
                guasti << ordine::finoAlBottone(dove, finestra, w, &bottone, &fermate);
                if (!bottone || didascalia(bottone) != QLatin1String("Salva scheda")) {
                    guasti << dove + QStringLiteral(": il primo bottone raggiunto è %1 (%2)")
                                         .arg(bottone ? didascalia(bottone) : QStringLiteral("nessuno"), fermate.join(QStringLiteral(" > ")));
                    return;
                }
                // The first Enter saves.
                QTest::keyClick(bottone, Qt::Key_Return);
                pompa();
                if (bottone->isEnabled()) guasti << dove + QStringLiteral(": Invio su \"Salva scheda\" non salva");
                if (!prendi(w, Strada::Chiudi, QString(), &perche)) guasti << dove + QStringLiteral(": non si chiude (%1)").arg(perche);
                pompa();
            });
            if (!aperta) guasti << dove + QStringLiteral(": il foglio non si apre");
            if (!nuova.isEmpty()) sheettest::exec(f_.programma.db, nuova);
            if (!inattese.isEmpty()) guasti << dove + QStringLiteral(": ") + inattese.join(QStringLiteral(" / "));
            inattese.clear();
        }
        qInfo("%s: %lld controlli", qPrintable(finestra), qint64(controlli.size()));
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_tabPagine)
#include "tst_tabPagine.moc"
