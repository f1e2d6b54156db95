// The export window and the list of exports with the database held by another program, and
// the export window beside a run that did not take place.
//
// "Estrai" with the database held: written before the run lists the declarations, written
// when the run logs itself, read when the run commits. The run exports nothing and the box
// tells the file in use with "Riprova" and "Annulla". "Riprova", once the file is free,
// exports the declarations the verification marked to the file chosen: the file written,
// the log row in expTab, the declaration marked with its id, no second verification.
// "Annulla" leaves the outcome beside "Estrai", on and focused, which exports them once the
// file is free, again without a verification.
//
// "Elimina" of the list of exports the same way: "Riprova" deletes the row once the file is
// free, "Annulla" keeps it in the list and in expTab.
//
// "Procedi" the same way: the verification it starts asks; "Annulla" goes back to the export,
// which says it once.
#include <QtTest>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>
#include "errinfo.h"
#include "Verifica.h"
#include "appMain.h"
#include "appfolder.h"
#include "dbClass.h"
#include "expForm.h"
#include "expList.h"
#include "expTest.h"
#include "exportInit.h"
#include "fileSicuri.h"
#include "fixture.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "qubClass.h"
#include "slxButton.h"
#include "slxText.h"
#include "verificationInit.h"
#include "../sonde/occupante.h"

class TestEsportaInUso : public QObject {
    Q_OBJECT

    // A program started in a folder of its own (`dir`) on a database (`path`) holding one
    // declaration of ROSSI SRL without errors (`sa`), which the list of declarations picks;
    // the lock of another program found at once, the program's own waits counted in `pause`
    // and not slept. Closed at its end.
    struct Programma {
        QTemporaryDir tmp;
        QString dir = tmp.path(), path;
        qint64 sa = 0;
        bool avviato = avvia(dir, path, sa);
        PauseSqlite pause{PauseSqlite::Saltate};
        ~Programma()
        {
            et::chiudiProgramma();
            modalClass::setOpener(modalClass::Dialog::Dichiarazioni, {});
        }
    };
    static bool avvia(const QString &dir, QString &path, qint64 &sa)
    {
        path = et::makeDb(dir, QStringLiteral("Qub2025.db"));
        if (path.isEmpty()) return false;
        {
            et::Db d(path);
            sa = d.dichiarazione("01234567897", "ROSSI SRL");
            const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1},
                                                   {"qtaProd", et::q(10)}, {"qtaCons", et::q(10)}});
            d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"codFisc", "01234567897"},
                                {"ragSoc", "VERDI SRL"}, {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA APPIA"}});
        }
        Verifica::setRitardoAvvio(1);
        setProgramFolderOverride(dir);
        iniWrite(dir + "/qub2026.ini", "PATH", "Qub2025", path);
        if (Main({}, dir) != -1 || !mainForm::instance()) return false;
        const qint64 id = sa;
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [id](modalClass &mc) {
            mc.Status = true;
            mc.Key = Value(id);
            mc.Codice = Value("01234567897");
            mc.ragioneSocialeScelta = QStringLiteral("ROSSI SRL");
        });
        return true;
    }
    // A program started, and the other program's side of the box of the file in use
    // (fixture::rispondiInUso): the box answered `risposta`, the other program (`altro`) let
    // go before a "Riprova", the boxes answered counted in `inUso`, any other box in
    // `estranei`.
    struct Occupato {
        explicit Occupato(int risposta)
        {
            fixture::rispondiInUso(programma.path, risposta, [this] { altro.reset(); }, inUso, estranei);
        }
        Programma programma;
        ScriptedMessages msgs;
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
    };
    // In the export window: the declaration picked with "Lista" and verified with "Procedi";
    // true when step 2 offers "Estrai".
    static bool alPassoDue(expForm *f)
    {
        f->show();
        if (!QTest::qWaitForWindowExposed(f)) return false;
        QTest::mouseClick(f->slb[2], Qt::LeftButton);   // "Lista"
        QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Procedi"
        return f->slb[4]->isEnabled();
    }
    // The verification window, left once it has finished.
    static bool verificaFinita(QDialog *dlg)
    {
        auto *v = qobject_cast<Verifica *>(dlg);
        if (v) (void)QTest::qWaitFor([v] { return v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 10000);
        return v;
    }

private slots:
    void initTestCase()
    {
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreVerifica();
        registraFinestreEsportazione();
    }
    void cleanup() { MsgService::setAnswerHook({}); }

    void estraiConArchivioInUso_data()
    {
        QTest::addColumn<int>("come");   // 0 written from before, 1 written at the log, 2 read at the commit,
                                         // 3 written from the run's first read (after the list)
        QTest::addColumn<int>("risposta");
        QTest::newRow("written from before, Riprova") << 0 << int(vbRetry);
        QTest::newRow("written from before, Annulla") << 0 << int(vbCancel);
        QTest::newRow("written at the log, Riprova") << 1 << int(vbRetry);
        QTest::newRow("written at the log, Annulla") << 1 << int(vbCancel);
        QTest::newRow("read at the commit, Riprova") << 2 << int(vbRetry);
        QTest::newRow("read at the commit, Annulla") << 2 << int(vbCancel);
        QTest::newRow("written from the run's first read, Riprova") << 3 << int(vbRetry);
        QTest::newRow("written from the run's first read, Annulla") << 3 << int(vbCancel);
    }
    void estraiConArchivioInUso()
    {
        QFETCH(int, come);
        QFETCH(int, risposta);
        // The other program follows only the connections opened after the first of its
        // kind: one made (on no file) before the program opens its database.
        if (come == 3) Occupante(QStringLiteral("/nessun/file.db"), "-");
        Programma programma;
        QVERIFY(programma.avviato);
        const QString &dir = programma.dir, &path = programma.path;
        ScriptedMessages msgs;
        const QString file = dir + "/Esportazioni/Qub2025.000";

        // The other program, and its end.
        std::unique_ptr<Occupante> scrive;
        Connection altro;
        const auto prendi = [&] {
            if (come == 0) {
                scrive = std::make_unique<Occupante>(path);
                return scrive->preso();
            }
            if (come == 3) {
                // The list of the declarations read, the file taken as the run reads the
                // sender, its first statement.
                scrive = std::make_unique<Occupante>(path, "SELECT Setup.*");
                return true;
            }
            return altro.open(path, come == 2)
                   && (come == 1 ? altro.exec("BEGIN IMMEDIATE")
                                 : altro.exec("BEGIN") && !altro.scalar("SELECT count(*) FROM SezAnag").isNull());
        };
        const auto libera = [&] {
            scrive.reset();
            altro.close();
        };
        int inUso = 0;
        QStringList estranei;
        bool fileDurante = true;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (!fixture::boxInUso(b, path)) {
                estranei << b.title + QStringLiteral(": ") + b.text;
                return 0;
            }
            ++inUso;
            fileDurante = QFile::exists(file);
            if (risposta == vbRetry) libera();
            return risposta;
        });

        int verifiche = 0;
        bool aperta = false, preso = false, estraiDopo = false, fuocoDopo = false;
        QString esito, primo;
        setModalRunner([&](QDialog *dlg) {
            if (verificaFinita(dlg)) {
                ++verifiche;
                return 0;
            }
            auto *f = qobject_cast<expForm *>(dlg);
            if (!f) return 0;
            aperta = true;
            if (!alPassoDue(f)) return 0;
            preso = prendi();
            if (!preso) return 0;
            msgs.fileName(file);
            QTest::mouseClick(f->slb[4], Qt::LeftButton);   // "Estrai"
            if (risposta == vbCancel) {
                primo = f->labStatus->text();
                estraiDopo = f->slb[4]->isEnabled();
                fuocoDopo = f->slb[4]->hasFocus();
                libera();                                   // the other program closed later
                msgs.fileName(file);
                QTest::mouseClick(f->slb[4], Qt::LeftButton);
            }
            esito = f->labStatus->text();
            f->hide();
            return 0;
        });
        mainForm::instance()->voce("sme", 2)->trigger();
        QVERIFY(aperta);
        QVERIFY(preso);
        QCOMPARE(inUso, 1);
        // The program's wait before the box: three seconds; none for the log, written inside
        // the run's reading, which SQLite never lets wait for another program's write (each
        // would wait for the other).
        QCOMPARE(programma.pause.millisecondi(), qint64(come == 1 ? 0 : 3000));
        QCOMPARE(estranei, QStringList());
        QVERIFY(!fileDurante);
        QCOMPARE(verifiche, 1);
        if (risposta == vbCancel) {
            QVERIFY2(primo.startsWith(QStringLiteral("Esportazione non eseguita: ") + fileSicuri::messaggioFileInUso(path)),
                     qPrintable(primo));
            QVERIFY(estraiDopo);
            QVERIFY(fuocoDopo);
        }
        QCOMPARE(esito, QStringLiteral("Esportazione terminata. Le dichiarazioni sono state esportate nel file:\n") +
                            QDir::toNativeSeparators(file));
        QVERIFY(QFile::exists(file));
        QVERIFY(et::controllaFile([&] {
                    QFile f(file);
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                }()).isEmpty());
        et::Db d(path);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 1);
        QCOMPARE(d.cn.scalar("SELECT expSaID FROM expTab").toLong(), programma.sa);
        QCOMPARE(d.cn.scalar("SELECT ExpID FROM SezAnag").toLong(), d.cn.scalar("SELECT expID FROM expTab").toLong());
    }

    // "Procedi" with the database held by another program, taken before the click (the
    // verification is asked for: the question comes before it opens) or once the
    // verification is open (its run meets it): the file in use is told, titled "File in
    // uso", with "Riprova" and "Annulla". "Riprova", once the file is free, verifies the
    // declaration, and the export offers "Estrai". "Annulla" opens no verification, or closes
    // it by itself, back to the export, which says "Operazione annullata dall'utente.": one
    // box, nothing verified, the choice kept, and "Procedi" verifies once the file is free.
    // Clicked with the mouse; no other box.
    void verificaConArchivioInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("aVerificaAperta");
        for (bool aperta : {false, true}) {
            const char *quando = aperta ? "verification open" : "before Procedi";
            QTest::addRow("%s, Riprova", quando) << int(vbRetry) << aperta;
            QTest::addRow("%s, Annulla", quando) << int(vbCancel) << aperta;
        }
    }
    void verificaConArchivioInUso()
    {
        QFETCH(int, risposta);
        QFETCH(bool, aVerificaAperta);
        Occupato o(risposta);
        QVERIFY(o.programma.avviato);
        const QString &path = o.programma.path;
        QStringList verifiche;   // how each verification ended: "chiusa" by itself, or "finita"
        bool primaProcedi = false, estraiDopo = false, passoUno = false, estraiPoi = false;
        setModalRunner([&](QDialog *dlg) {
            if (auto *v = qobject_cast<Verifica *>(dlg)) {
                // Taken once the verification is open, before its run starts.
                if (aVerificaAperta && verifiche.isEmpty()) {
                    o.altro = std::make_unique<Occupante>(path);
                    primaProcedi = o.altro->preso();
                }
                v->show();
                if (!QTest::qWaitFor([v] { return !v->isVisible() || v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 20000)) {
                    verifiche << QStringLiteral("in corso");
                    return 0;
                }
                if (!v->isVisible()) {
                    verifiche << QStringLiteral("chiusa");
                    return int(v->result());
                }
                verifiche << QStringLiteral("finita");
                QTest::mouseClick(v->slb[1], Qt::LeftButton);   // "Chiudi"
                return int(QDialog::Rejected);
            }
            auto *f = qobject_cast<expForm *>(dlg);
            if (!f) return 0;
            f->show();
            if (!QTest::qWaitForWindowExposed(f)) return 0;
            QTest::mouseClick(f->slb[2], Qt::LeftButton);   // "Lista"
            if (!aVerificaAperta) {
                o.altro = std::make_unique<Occupante>(path);
                primaProcedi = o.altro->preso();
            }
            QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Procedi"
            estraiDopo = !f->passo[1]->isHidden() && f->slb[4]->isEnabled();
            if (risposta == vbCancel) {
                passoUno = !f->passo[0]->isHidden() && f->passo[1]->isHidden();
                o.altro.reset();   // the other program closed later
                QTest::mouseClick(f->slb[0], Qt::LeftButton);
                estraiPoi = !f->passo[1]->isHidden() && f->slb[4]->isEnabled();
            }
            f->hide();
            return 0;
        });
        mainForm::instance()->voce("sme", 2)->trigger();
        MsgService::setAnswerHook({});
        QVERIFY(primaProcedi);
        QCOMPARE(o.inUso, 1);
        QCOMPARE(o.programma.pause.millisecondi(), qint64(3000));
        if (risposta == vbRetry) {
            QCOMPARE(verifiche, QStringList{QStringLiteral("finita")});
            QCOMPARE(o.estranei, QStringList());
            QVERIFY(estraiDopo);
        } else {
            QCOMPARE(verifiche, aVerificaAperta ? (QStringList{QStringLiteral("chiusa"), QStringLiteral("finita")})
                                                : QStringList{QStringLiteral("finita")});
            QCOMPARE(o.estranei, QStringList{qub->Caption() + QStringLiteral(": Operazione annullata dall'utente.")});
            QVERIFY(!estraiDopo);
            QVERIFY(passoUno);
            QVERIFY(estraiPoi);
        }
        et::Db d(path);
        QCOMPARE(d.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {Value(o.programma.sa)}).toLong(), -1);
    }

    // "Multipla", "Sigla provincia" typed and left (Tab) with the database held by another
    // program: the chamber's look-up tells the file in use, never the abbreviation wrong.
    // "Riprova", once the file is free, finds the chamber and shows it; "Annulla" finds none,
    // keeps what was typed and the focus there, and leaving the field once the file is free
    // finds it.
    void siglaConArchivioInUso_data() { fixture::righeRisposteInUso(); }
    void siglaConArchivioInUso()
    {
        QFETCH(int, risposta);
        Occupato o(risposta);
        QVERIFY(o.programma.avviato);
        const QString &path = o.programma.path;
        // The abbreviation, its chamber shown beside it, the chamber chosen, the field with the focus.
        const auto stato = [](expForm *f) {
            return QStringLiteral("%1|%2|%3%4").arg(f->slt[1]->Text(), f->slt[2]->Text()).arg(f->provinciaCCIAA)
                .arg(f->slt[1]->Testo()->hasFocus() ? QStringLiteral("|fuoco sulla sigla") : QString());
        };
        QString dopo, ancora;
        bool aperta = false;
        setModalRunner([&](QDialog *dlg) {
            auto *f = qobject_cast<expForm *>(dlg);
            if (!f) return 0;
            f->show();
            if (!QTest::qWaitFor([f] { return QApplication::activeWindow() == f; })) return 0;
            aperta = true;
            QTest::mouseClick(f->optExp[1], Qt::LeftButton, {}, QPoint(8, f->optExp[1]->height() / 2));   // "Multipla"
            QTest::mouseClick(f->slt[1]->Testo(), Qt::LeftButton);
            QTest::keyClicks(f->slt[1]->Testo(), QStringLiteral("MI"));
            o.altro = std::make_unique<Occupante>(path);
            if (!o.altro->preso()) return 0;
            QTest::keyClick(f->slt[1]->Testo(), Qt::Key_Tab);
            // "Annulla" gives the focus back to the field once it has finished losing it.
            (void)QTest::qWaitFor([&] { return o.inUso == 1 && (risposta == vbRetry || f->slt[1]->Testo()->hasFocus()); }, 10000);
            dopo = stato(f);
            if (risposta == vbCancel) {
                o.altro.reset();   // the other program closed later
                QTest::keyClick(f->slt[1]->Testo(), Qt::Key_Tab);
                ancora = stato(f);
            }
            f->hide();
            return 0;
        });
        mainForm::instance()->voce("sme", 2)->trigger();
        QVERIFY(aperta);
        QCOMPARE(o.inUso, 1);
        QCOMPARE(o.programma.pause.millisecondi(), qint64(3000));
        QCOMPARE(o.estranei, QStringList());
        if (risposta == vbRetry) {
            QCOMPARE(dopo, QStringLiteral("MI|MILANO|15"));
        } else {
            QCOMPARE(dopo, QStringLiteral("MI||0|fuoco sulla sigla"));
            QCOMPARE(ancora, QStringLiteral("MI|MILANO|15"));
        }
    }

    void eliminaConArchivioInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void eliminaConArchivioInUso()
    {
        QFETCH(int, risposta);
        Programma programma;
        QVERIFY(programma.avviato);
        const QString &path = programma.path;
        QVERIFY(db->qubCnn.exec("INSERT INTO expTab (expData, expProv, expDic) VALUES ('2026-03-07 14:05:00', 58, 3)"));
        ScriptedMessages msgs;
        mainForm::instance()->voce("sme", 0)->trigger();
        expList *l = nullptr;
        for (QWidget *w : mainForm::instance()->formCaricati())
            if (auto *e = qobject_cast<expList *>(w)) l = e;
        QVERIFY(l);
        QTRY_VERIFY(l->isVisible());
        QCOMPARE(l->lv->topLevelItemCount(), 1);
        auto altro = std::make_unique<Occupante>(path);
        QVERIFY(altro->preso());
        QStringList risposte;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (b.text.startsWith(QStringLiteral("Elimino l'esportazione selezionata"))) {
                risposte << QStringLiteral("Sì");
                return int(vbYes);
            }
            if (b.title == titoloFileInUso() && b.buttons == vbRetryCancel && b.defaultButton == vbDefaultButton2
                && b.text == fileSicuri::messaggioFileInUso(path)) {
                risposte << QStringLiteral("in uso");
                if (risposta == vbRetry) altro.reset();
                return risposta;
            }
            risposte << b.title + QStringLiteral(": ") + b.text;
            return 0;
        });
        QTest::mouseClick(l->slb[0], Qt::LeftButton);   // "Elimina"
        QCOMPARE(risposte, (QStringList{"Sì", "in uso"}));
        QCOMPARE(programma.pause.millisecondi(), qint64(3000));
        altro.reset();
        et::Db d(path);
        const int resta = risposta == vbRetry ? 0 : 1;
        QCOMPARE(l->lv->topLevelItemCount(), resta);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), resta);
        QCOMPARE(l->slb[0]->isEnabled(), resta == 1);
    }

    // A run that did not take place shows no completed progress: an export whose log and
    // marks cannot be committed (another program holds the database past the wait, and
    // "Annulla"), and one stopped after its last declaration was written, leave the bar
    // empty beside their outcome; nothing is exported.
    void progressoDiUnaCorsaNonEseguita_data()
    {
        QTest::addColumn<bool>("blocco");   // else stopped with "Annulla"
        QTest::newRow("database in use") << true;
        QTest::newRow("stopped after the last") << false;
    }
    void progressoDiUnaCorsaNonEseguita()
    {
        QFETCH(bool, blocco);
        Programma programma;
        QVERIFY(programma.avviato);
        const QString &dir = programma.dir, &path = programma.path;
        ScriptedMessages msgs;
        Connection altro;
        bool aperta = false;
        QString esito;
        int valore = -1, massimo = -1;
        setModalRunner([&](QDialog *dlg) {
            if (verificaFinita(dlg)) return 0;
            auto *f = qobject_cast<expForm *>(dlg);
            if (!f) return 0;
            aperta = true;
            if (!alPassoDue(f)) return 0;
            msgs.fileName(dir + "/Esportazioni/Qub2025.000");
            if (blocco) {
                // Another program writing: the run's log and marks wait for it in vain.
                if (!altro.open(path, false) || !altro.exec("BEGIN IMMEDIATE")) return 0;
                msgs.answer(vbCancel);
            } else {
                // "Annulla" at the first pause of the run, after its only declaration.
                QTimer::singleShot(0, f, [f] { QTest::mouseClick(f->slb[5], Qt::LeftButton); });
            }
            QTest::mouseClick(f->slb[4], Qt::LeftButton);   // "Estrai"
            if (blocco) altro.rollback();
            esito = f->labStatus->text();
            valore = f->pb->value();
            massimo = f->pb->maximum();
            f->hide();
            return 0;
        });
        mainForm::instance()->voce("sme", 2)->trigger();
        QVERIFY(aperta);
        if (blocco)
            QVERIFY2(esito.startsWith(QStringLiteral("Esportazione non eseguita: ")) && esito.contains(QStringLiteral("in uso")),
                     qPrintable(esito));
        else
            QCOMPARE(esito, QStringLiteral("Esportazione annullata dall'utente"));
        QCOMPARE(massimo, 1);
        QCOMPARE(valore, 0);
        et::Db d(path);
        QCOMPARE(d.cn.scalar("SELECT count(*) FROM expTab").toLong(), 0);
        QCOMPARE(d.cn.scalar("SELECT coalesce(ExpID, 0) FROM SezAnag").toLong(), 0);
        QVERIFY(!QFile::exists(dir + "/Esportazioni/Qub2025.000"));
    }
};

QTEST_MAIN(TestEsportaInUso)
#include "tst_esportaInUso.moc"
