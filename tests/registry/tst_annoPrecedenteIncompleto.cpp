// Last year's database linked short of what its copies read (linked after "Procedo lo
// stesso?", or a file of an older build named in the settings): the tables and columns the
// SA1 list of last year and the registration's proposal of last year's user read. Each read that fails is told in Italian, naming the
// file and what it lacks (never SQLite's English text, nor a title of an error code), the
// window stays as it was, and the program goes on: the same window opens again.
#include <QtTest>
#include <QDialog>
#include "sa1Test.h"
#include "SezAnag.h"
#include "Registra.h"
#include "listDic.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "msgservice.h"
#include "slxText.h"
#include "tbButton.h"

using namespace sa1test;

class TestAnnoPrecedenteIncompleto : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;

    // Every box Italian and the program's own: its text, for the message.
    static QString nonItaliani(const ScriptedMessages &msgs)
    {
        QStringList l;
        for (const MsgRecord &b : msgs.boxes())
            if (b.text.contains(QStringLiteral("no such")) || b.text.contains(QStringLiteral("SQLite"))
                || b.title.startsWith(QStringLiteral("Errore codice")))
                l << b.title + QStringLiteral(": ") + b.text;
        return l.join(QStringLiteral(" | "));
    }

    // The program started with last year's file linked, its lists registered, SA1 open with
    // "SA1 anno prec." on: SA1, or nullptr.
    SezAnag *avviaConAnnoPrecedente()
    {
        if (!start(dir.path()) || !db->oldDbOpened()) return nullptr;
        registraListeRegistry();
        SezAnag *s = apriSA1();
        return s && s->tbb[2]->isEnabled() ? s : nullptr;
    }

private slots:
    void initTestCase() { setUpCase(); }
    void init()
    {
        dueAnni(dir.path(), cur, old);
        Dichiarazione d;
        d.codFisc = QString::fromLatin1(cfBeta);
        d.ragSoc = QStringLiteral("VECCHIA SRL");
        d.anno = 2024;
        addDeclaration(old, d);
        writeIni(dir.path(), cur, old);
    }
    void cleanup() { tearDown(); }

    // "SA1 anno prec.": no list shown (never one without last year's declarations), nothing
    // copied into SA1; pressed again, the same.
    void lista_data()
    {
        QTest::addColumn<QString>("togli");
        QTest::addColumn<QString>("manca");
        QTest::newRow("Province") << "DROP TABLE Province" << "la tabella Province";
        QTest::newRow("Comuni") << "DROP TABLE Comuni" << "la tabella Comuni";
        QTest::newRow("a column of the list") << "DROP INDEX SezAnag_ragSoc; ALTER TABLE SezAnag DROP COLUMN RagSoc"
                                              << "la colonna RagSoc della tabella SezAnag";
    }
    void lista()
    {
        QFETCH(QString, togli);
        QFETCH(QString, manca);
        {
            Connection o;
            QVERIFY(o.open(old, false));
            QVERIFY(o.exec("PRAGMA foreign_keys = OFF"));
            QVERIFY(o.execScript(togli));
        }
        ScriptedMessages msgs;
        SezAnag *s = avviaConAnnoPrecedente();
        QVERIFY(s);
        int liste = 0;
        setModalRunner([&](QDialog *d) {
            if (auto *l = qobject_cast<listDic *>(d)) {
                ++liste;
                if (l->lv->topLevelItemCount() > 0) premi(l->tbb[0]);
            }
            return int(QDialog::Rejected);
        });
        for (int volta = 1; volta <= 2; ++volta) {
            premi(s->tbb[2]);
            QCOMPARE(nonItaliani(msgs), QString());
            QCOMPARE(msgs.boxes().size(), volta);
            const MsgRecord b = msgs.boxes().last();
            QVERIFY2(b.text.startsWith(QStringLiteral("Il file %1 non è un archivio completo del programma: manca %2")
                                           .arg(QDir::toNativeSeparators(old), manca)),
                     qPrintable(b.text));
            // Nothing copied: SA1 as it was, and still taking input.
            QVERIFY(s->slt[1]->value().isNull());
            QVERIFY(s->isEnabled());
            QVERIFY(s->tbb[2]->isEnabled());
        }
        QCOMPARE(liste, 0);
    }

    // "SA1 anno prec." on last year's file short of a column the copy takes (each of them, the
    // list's own ones too): told in one box, "Archivio incompleto", naming the file, the
    // column and its table; nothing copied into SA1 (never a column missing copied as empty
    // or 0), nothing stored, SA1 still taking input.
    void copiaSenzaColonna_data()
    {
        QTest::addColumn<QString>("colonna");
        for (const QString &c : listDic::colonneCopiate) QTest::newRow(qPrintable(c)) << c;
    }
    void copiaSenzaColonna()
    {
        QFETCH(QString, colonna);
        {
            Connection o;
            QVERIFY(o.open(old, false));
            QVERIFY(o.execScript(QStringLiteral("DROP INDEX SezAnag_codFisc; DROP INDEX SezAnag_place; DROP INDEX SezAnag_ragSoc; "
                                                "DROP INDEX SezAnag_ExpID; ALTER TABLE SezAnag DROP COLUMN %1").arg(colonna)));
        }
        ScriptedMessages msgs;
        SezAnag *s = avviaConAnnoPrecedente();
        QVERIFY(s);
        const Value dichiarazioni = scalar(cur, QStringLiteral("SELECT count(*) FROM SezAnag"));
        int scelte = 0;
        setModalRunner([&](QDialog *d) {
            if (auto *l = qobject_cast<listDic *>(d)) {
                if (l->lv->topLevelItemCount() > 0) {
                    ++scelte;
                    premi(l->tbb[0]);   // "Seleziona"
                }
            }
            return int(QDialog::Rejected);
        });
        premi(s->tbb[2]);   // "SA1 anno prec."
        QCOMPARE(nonItaliani(msgs), QString());
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord b = msgs.boxes().first();
        QCOMPARE(b.title, titoloArchivioIncompleto());
        const QString testo = QStringLiteral("Il file %1 non è un archivio completo del programma: manca la colonna %2 della tabella "
                                             "SezAnag. Collegare un archivio completo (menu \"Utilità\", \"Collega archivi\").")
                                  .arg(QDir::toNativeSeparators(old), colonna);
        // The column as the statement that met it spells it.
        QVERIFY2(b.text.compare(testo, Qt::CaseInsensitive) == 0, qPrintable(b.text));
        // Nothing copied: SA1 as it was, unchanged, still taking input; nothing stored.
        QVERIFY(scelte <= 1);
        for (int i : {0, 1, 2, 4, 9, 13, 18, 19}) QVERIFY2(s->slt[size_t(i)]->value().isNull() || s->slt[size_t(i)]->value() == Value(0), qPrintable(QString::number(i)));
        QVERIFY(!s->modificata());
        QVERIFY(s->isEnabled());
        QVERIFY(s->tbb[2]->isEnabled());
        QCOMPARE(scalar(cur, QStringLiteral("SELECT count(*) FROM SezAnag")), dichiarazioni);
    }

    // The registration of a database without a user proposes last year's: last year's
    // file without its table of the user is told, the fields empty, the window open for
    // the user to register.
    void registrazione()
    {
        exec(cur, QStringLiteral("DELETE FROM Setup"));
        exec(old, QStringLiteral("DROP TABLE Setup"));
        ScriptedMessages msgs;
        QStringList nomi;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) nomi << r->slt[1]->Text();
            return int(QDialog::Rejected);
        });
        QVERIFY(Main({}, dir.path()) == -1);
        QVERIFY(db->oldDbOpened());
        QCOMPARE(nomi, QStringList{QString()});
        QCOMPARE(nonItaliani(msgs), QString());
        modal->showRegistra();
        QCOMPARE(nomi, (QStringList{QString(), QString()}));
        QCOMPARE(nonItaliani(msgs), QString());
    }
};

QTEST_MAIN(TestAnnoPrecedenteIncompleto)
#include "tst_annoPrecedenteIncompleto.moc"
