// The road of a user, through the menus, in one sheet of each family: a counterpart new to
// the register saved in a module docked below the sheet (added to the register), the
// declaration BETA SRL chosen in the export wizard's list, then another module of the same
// sheet typed with that code: it shows and stores the firm the register names, not BETA
// SRL. At the screen sizes of a laptop and of a small netbook.
#include <QtTest>
#include "ditteTest.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "schedaBase.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxText.h"

using namespace dittetest;

class tst_ditteDalMenu : public Prova {
    Q_OBJECT
    int nuove_ = 0;

    // The sheet of the menu entry `voce` opened, its button `testo` clicked (on the tab
    // that shows it): the module docked below it, or nullptr.
    static moduleFrame *dallaScheda(const QString &voce, const QString &testo)
    {
        for (QWidget *s : sheettest::apriVoce(voce)) {
            famiglietest::pompa();
            slxButton *b = famiglietest::bottone(s, testo);
            if (!b) continue;
            if (auto *sb = qobject_cast<schedaBase *>(s))
                for (int t = 0; !b->isVisible() && t < sb->ts->count(); ++t) famiglietest::tab(sb->ts, t);
            if (!b->isVisible() || !b->isEnabled()) return nullptr;
            famiglietest::clic(b);
            return famiglietest::modulo();
        }
        return nullptr;
    }

private slots:
    void strada_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("primo");
        QTest::addColumn<QString>("secondo");
        QTest::addColumn<QSize>("schermo");
        struct Riga {
            const char *nome, *voce, *primo, *secondo;
        };
        const Riga righe[] = {{"RIF", "smRIF", "Moduli TE", "Moduli DR"},
                              {"INT", "smINT", "Moduli UO", "Moduli UD"},
                              {"AUT", "smAUT", "Moduli TE-VEIC", "Moduli DR-VEIC"},
                              {"TRA", "smTRA", "Moduli TE-RAEE", "Moduli RT-RAEE"},
                              {"IMB", "sms10", "Moduli TE-IMB", "Moduli DR-IMB"}};
        for (const QSize &s : {QSize(1366, 768), QSize(1024, 600)})
            for (const Riga &r : righe)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(QLatin1String(r.nome)).arg(s.width()).arg(s.height())))
                    << QString::fromLatin1(r.voce) << QString::fromLatin1(r.primo) << QString::fromLatin1(r.secondo) << s;
    }
    void strada()
    {
        QFETCH(QString, voce);
        QFETCH(QString, primo);
        QFETCH(QString, secondo);
        QFETCH(QSize, schermo);
        sheettest::schermo(schermo);
        const QString codice = partitaIva(9000 + ++nuove_);
        const QString nome = QStringLiteral("TRASPORTI %1 SRL").arg(nuove_);
        ScriptedMessages m;

        // The first module: the code, its name, the rest of the module, "Salva modulo".
        moduleFrame *w = dallaScheda(voce, primo);
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        famiglietest::svuotaScheda(db_, w);
        digitaCodice(cp, codice);
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(nome + QLatin1Char('\t'));
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Space);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(registro(codice).section(QLatin1Char('|'), 0, 0), nome);

        QCOMPARE(listaDallEsportazione(QString::fromLatin1(nomeBeta)), QString::fromLatin1(nomeBeta));

        // The other module of the sheet, the same code: the register's name.
        w = dallaScheda(voce, secondo);
        QVERIFY(w);
        cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        famiglietest::svuotaScheda(db_, w);
        digitaCodice(cp, codice);
        QCOMPARE(cp->sltNome->Text(), nome);
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Space);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("ragSoc")).toString(), nome);
        QCOMPARE(registro(codice).section(QLatin1Char('|'), 0, 0), nome);
        QCOMPARE(famiglietest::testiBox(), QStringList());
    }
};

QTEST_MAIN(tst_ditteDalMenu)
#include "tst_ditteDalMenu.moc"
