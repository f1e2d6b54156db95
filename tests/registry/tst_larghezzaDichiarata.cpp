// SA1 on a file where another tool declared the name and the street of the local unit
// narrower than the program's columns (VARCHAR(10), VARCHAR(8)): the program's widths are its
// own, so the start-up says nothing of it, and a name and a street typed as long as the
// fields take them are saved whole, with no box.
#include <QtTest>
#include "altroStrumento.h"
#include "msgservice.h"
#include "sa1Test.h"
#include "SezAnag.h"
#include "slxButton.h"
#include "slxText.h"

using namespace sa1test;

class TestLarghezzaDichiarata : public ProvaSA1 {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void salvaOltreLaLarghezzaDichiarata()
    {
        QVERIFY(dir.isValid());
        setUpCase();
        const QString path = makeDb(dir.path());
        const int sa = addDeclaration(path);
        QString perche;
        QVERIFY2(altroStrumento::ritipaColonna(path, QStringLiteral("SezAnag"), QStringLiteral("ragSoc"), QStringLiteral("VARCHAR(10)"), &perche),
                 qPrintable(perche));
        QVERIFY2(altroStrumento::ritipaColonna(path, QStringLiteral("SezAnag"), QStringLiteral("slVia"), QStringLiteral("VARCHAR(8)"), &perche),
                 qPrintable(perche));
        ScriptedMessages m;
        SezAnag *s = avviaSA1(dir.path(), path, sa);
        QVERIFY(s);
        QVERIFY2(m.boxes().isEmpty(), qPrintable(m.boxes().isEmpty() ? QString() : m.boxes().first().text));

        const QString nome = QStringLiteral("ROSSI COSTRUZIONI S.R.L");   // 23 characters
        const QString via = QStringLiteral("VIA DELL'ARTIGIANATO");          // 20 characters
        digita(s->slt[1], nome);
        digita(s->slt[13], via);
        QVERIFY(s->Salva->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(!s->Salva->isEnabled());
        QVERIFY2(m.boxes().isEmpty(), qPrintable(m.boxes().isEmpty() ? QString() : m.boxes().first().text));
        QCOMPARE(scalar(path, QStringLiteral("SELECT ragSoc FROM SezAnag WHERE saID = ?"), {Value(sa)}).toString(), nome);
        QCOMPARE(scalar(path, QStringLiteral("SELECT slVia FROM SezAnag WHERE saID = ?"), {Value(sa)}).toString(), via);
    }
};

QTEST_MAIN(TestLarghezzaDichiarata)
#include "tst_larghezzaDichiarata.moc"
