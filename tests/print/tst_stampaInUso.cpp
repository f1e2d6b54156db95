// "Stampe" › "Dichiarazione" and "Elenco dichiarazioni", "Stampa" with the database held by
// another program (BEGIN EXCLUSIVE): the box tells the file in use, titled "File in uso",
// in Italian alone, with "Riprova" and "Annulla", over the dialog. "Riprova", once the file
// is free, writes the printout whole and hands it to the viewer, once; "Annulla" writes
// nothing (no file, no temporary file left) and leaves the dialog as it was, its choices
// kept, "Stampa" printing once the file is free. "Stampa" clicked with the mouse; the
// printout read from its file.
#include <QtTest>
#include <QCheckBox>
#include <memory>
#include "printTest.h"
#include "prnDich.h"
#include "prnList.h"
#include "dbClass.h"
#include "fixture.h"
#include "modMain.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "qubClass.h"
#include "slxButton.h"
#include "../sonde/occupante.h"

using namespace printtest;

namespace {
void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::processEvents();
}

// Every file of the program folder, hidden ones too (a temporary file left behind).
QStringList fileDi(const QString &cartella)
{
    QStringList l = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    l.removeIf([](const QString &n) { return n.startsWith(QLatin1String("Qub2026.db")); });
    return l;
}
} // namespace

class TestStampaInUso : public QObject {
    Q_OBJECT
private slots:
    void init() { prnDich::dimentica(); }
    void cleanup() { MsgService::setAnswerHook({}); }

    void stampaConArchivioInUso_data()
    {
        QTest::addColumn<bool>("elenco");
        QTest::addColumn<int>("risposta");
        for (bool elenco : {false, true})
            for (int risposta : {int(vbRetry), int(vbCancel)})
                QTest::addRow("%s, %s", elenco ? "list" : "declaration", risposta == vbRetry ? "Riprova" : "Annulla")
                    << elenco << risposta;
    }
    void stampaConArchivioInUso()
    {
        QFETCH(bool, elenco);
        QFETCH(int, risposta);
        Sessione s;
        const int id = dichiarazione(QStringLiteral("STAMPATA SRL"));
        qub->Sa1ID = id;
        // The program's own wait, its pauses not slept: the lock of the other program met at once.
        PauseSqlite pause(PauseSqlite::Saltate);
        DialogoStampa dialogo = dialogoStampa(elenco);
        QVERIFY(dialogo.attiva);
        QDialog *d = dialogo.finestra.get();
        slxButton *stampa = dialogo.stampa;
        const QString scelta = elenco ? QString() : static_cast<prnDich *>(d)->selezioneCorrente();
        ScriptedMessages msgs;
        auto altro = std::make_unique<Occupante>(s.dbPath);
        QVERIFY(altro->preso());
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(s.dbPath, risposta, [&] { altro.reset(); }, inUso, estranei);
        clic(stampa);
        QCOMPARE(inUso, 1);
        QCOMPARE(pause.millisecondi(), qint64(3000));
        QCOMPARE(estranei, QStringList());
        if (risposta == vbCancel) {
            // Nothing written, the dialog as it was.
            QCOMPARE(s.aperti, QStringList());
            QCOMPARE(fileDi(s.cartella), QStringList());
            QVERIFY(d->isVisible());
            QVERIFY(stampa->isEnabled());
            if (!elenco) QCOMPARE(static_cast<prnDich *>(d)->selezioneCorrente(), scelta);
            QVERIFY(!QGuiApplication::overrideCursor());
            altro.reset();   // the other program closed later
            clic(stampa);
            QCOMPARE(inUso, 1);
            QCOMPARE(pause.millisecondi(), qint64(3000));   // the file free: no wait
        }
        // Printed once, whole, and shown.
        QCOMPARE(s.aperti.size(), 1);
        const QString nome = QFileInfo(s.aperti.first()).fileName();
        QCOMPARE(fileDi(s.cartella), QStringList{nome});
        QVERIFY2(nome.startsWith(elenco ? QStringLiteral("qub_2026_lst_") : QStringLiteral("qub_2026_prn_")), qPrintable(nome));
        QVERIFY(elenco ? testo(s.aperti.first()).contains(QStringLiteral("STAMPATA SRL"))
                       : testo(s.aperti.first(), 1).contains(QStringLiteral("Scheda SA 1 - Anagrafica")));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(msgs.boxes().size(), 1);
    }
};

QTEST_MAIN(TestStampaInUso)
#include "tst_stampaInUso.moc"
