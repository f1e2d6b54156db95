// The wizard "Estrazione delle dichiarazioni" as the user runs it from the menu: the
// automatic verification, step 2, "Estrai" with its file dialog, the progress bar,
// "Annulla" and Esc during the run, the outcome, the log row and the marks.
#include <QtTest>
#include "slxText.h"
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include "Verifica.h"
#include "appMain.h"
#include "appfolder.h"
#include "cp1252.h"
#include "expForm.h"
#include "expTest.h"
#include "exportInit.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "slxButton.h"
#include "verificaCaricatore.h"
#include "verificationInit.h"
#include "scrittore.h"

namespace {
const QString terminata = QStringLiteral("Esportazione terminata. Le dichiarazioni sono state esportate nel file:");

QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestProcedura : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString dir, path;

    // A declaration the verification passes: one RIF sheet with one module RT.
    qint64 buona(et::Db &d, const QString &codFisc, const QString &ragSoc, const et::Campi &extra = {})
    {
        const qint64 sa = d.dichiarazione(codFisc, ragSoc, extra);
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1}, {"qtaProd", et::q(10)}, {"qtaCons", et::q(10)}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"},
                            {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA APPIA"}});
        return sa;
    }
    // A declaration with an error (unknown economic activity).
    qint64 errata(et::Db &d, const QString &codFisc, const QString &ragSoc)
    {
        return d.dichiarazione(codFisc, ragSoc, {{"attIstat", "XXXXXX"}});
    }

    void avvia()
    {
        const QString ini = dir + "/qub2026.ini";
        iniWrite(ini, "PATH", "Qub2025", path);
        QCOMPARE(Main({}, dir), -1);
        QVERIFY(mainForm::instance());
    }

    // Opens the wizard from the menu; `passi` drives it while it is open. The
    // verification windows it opens run by themselves until they end.
    void guida(const std::function<void(expForm *)> &passi)
    {
        bool aperta = false;
        setModalRunner([&](QDialog *d) {
            if (auto *v = qobject_cast<Verifica *>(d)) {
                (void)QTest::qWaitFor([v] { return v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 10000);
                return 0;
            }
            if (auto *f = qobject_cast<expForm *>(d)) {
                aperta = true;
                passi(f);
            }
            return 0;
        });
        mainForm::instance()->voce("sme", 2)->trigger();
        QVERIFY(aperta);
    }

    static void sceltaCamera(expForm *f, const QString &sigla)
    {
        f->optExp[1]->setChecked(true);
        f->slt[1]->setValue(Value(sigla));
    }

    static qint64 conta(et::Db &d, const QString &sql, const Params &p = {})
    {
        return d.cn.scalar(sql, p).toLong();
    }

private slots:
    void initTestCase()
    {
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreVerifica();
        registraFinestreEsportazione();
    }
    void init()
    {
        dir = tmp.path() + "/" + QString::number(QDateTime::currentMSecsSinceEpoch());
        QDir().mkpath(dir);
        path = et::makeDb(dir, "Qub2025.db");
        QVERIFY(!path.isEmpty());
        setProgramFolderOverride(dir);
        Verifica::setRitardoAvvio(1);
    }
    void cleanup() { et::chiudiProgramma(); }

    // One declaration picked with "Lista", verified and exported: the outcome, the
    // progress bar, the buttons after the run, the log row and the mark.
    void singolaCompleta()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        const qint64 sa = buona(d, "01234567897", "ROSSI SRL");
        const qint64 altra = buona(d, "02345678901", "VERDI SRL");
        avvia();
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [&](modalClass &mc) {
            mc.Status = true;
            mc.Key = Value(sa);
            mc.Codice = Value("01234567897");
            mc.ragioneSocialeScelta = QStringLiteral("ROSSI SRL");
        });
        const QString file = dir + "/Esportazioni/Qub2025.000";
        QStringList durante;
        guida([&](expForm *f) {
            QVERIFY(QFileInfo(dir + "/Esportazioni").isDir());
            QVERIFY(!f->passo[0]->isHidden());
            QVERIFY(f->passo[1]->isHidden());
            f->slb[2]->click();
            QCOMPARE(f->slt[0]->Text(), QStringLiteral("ROSSI SRL"));
            QCOMPARE(f->dichiarazioneScelta, int(sa));
            f->slb[0]->click();
            QVERIFY(f->passo[0]->isHidden());
            QVERIFY(!f->passo[1]->isHidden());
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("Una dichiarazione esportabile"));
            QCOMPARE(f->labDic[1]->text(), QStringLiteral("Nessuna dichiarazione non esportabile"));
            QVERIFY(f->slb[4]->isEnabled());
            QVERIFY(f->labStatus->text().isEmpty());
            msgs.fileName(file);
            QTimer::singleShot(0, f, [&, f] {
                durante << f->slb[5]->text() << QString::number(f->slb[3]->isEnabled()) << QString::number(f->slb[4]->isEnabled());
            });
            f->slb[4]->click();
            QCOMPARE(f->labStatus->text(), terminata + "\n" + QDir::toNativeSeparators(file));
            // As drawn: the whole sentence, its "file:" too, on the first line of text,
            // the path below it.
            const QImage img = f->labStatus->grab().toImage();
            QList<QPair<int, int>> righe;   // per line of text, the leftmost and rightmost stroke
            bool inRiga = false;
            for (int y = f->labStatus->frameWidth(); y < img.height() - f->labStatus->frameWidth(); ++y) {
                int sx = img.width(), dx = -1;
                for (int x = f->labStatus->frameWidth(); x < img.width() - f->labStatus->frameWidth(); ++x)
                    if (qGray(img.pixel(x, y)) < 128) sx = qMin(sx, x), dx = qMax(dx, x);
                if (dx < 0) inRiga = false;
                else if (!inRiga) inRiga = true, righe.append({sx, dx});
                else righe.last() = {qMin(righe.last().first, sx), qMax(righe.last().second, dx)};
            }
            QVERIFY(righe.size() >= 2);
            const QFontMetrics fm(f->labStatus->font());
            QVERIFY(righe.first().second - righe.first().first >
                    fm.horizontalAdvance(terminata) - fm.horizontalAdvance(QStringLiteral(" file:")) / 2);
            QCOMPARE(f->pb->value(), f->pb->maximum());
            QCOMPARE(f->pb->maximum(), 1);
            QCOMPARE(f->slb[5]->text(), QStringLiteral("Chiudi"));
            QVERIFY(f->slb[3]->isEnabled());
            QVERIFY(!f->slb[4]->isEnabled());
            f->grab().save("/tmp/export2-wizard-done.png");
        });
        QCOMPARE(durante, (QStringList{"Annulla", "0", "0"}));
        const QByteArray bytes = leggi(file);
        QCOMPARE(et::controllaFile(bytes), QString());
        QCOMPARE(bytes.count("\r\nAA;"), 1);
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 1);
        const qint64 expID = conta(d, "SELECT expID FROM expTab");
        QCOMPARE(conta(d, "SELECT expSaID FROM expTab"), sa);
        QVERIFY(d.cn.scalar("SELECT expProv FROM expTab").isNull());
        QCOMPARE(conta(d, "SELECT expDic FROM expTab"), 1);
        QCOMPARE(conta(d, "SELECT ExpID FROM SezAnag WHERE saID = ?", {sa}), expID);
        QCOMPARE(conta(d, "SELECT coalesce(ExpID, 0) FROM SezAnag WHERE saID = ?", {altra}), 0);
        // The warning box lists nothing: only the file dialog was shown.
        QCOMPARE(msgs.boxes().size(), 0);
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, {});
    }

    // The save dialog pointed at the program's own database (or given a name without
    // extension): the database is refused with its reason before anything is written,
    // the wizard stays ready, and a name without extension gets ".000".
    void estrazioneSullArchivio()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        const qint64 sa = buona(d, "01234567897", "ROSSI SRL");
        d.cn.close();
        avvia();
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [&](modalClass &mc) {
            mc.Status = true;
            mc.Key = Value(sa);
            mc.Codice = Value("01234567897");
            mc.ragioneSocialeScelta = QStringLiteral("ROSSI SRL");
        });
        QString archivio;
        guida([&](expForm *f) {
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            QTest::mouseClick(f->slb[2], Qt::LeftButton);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(!f->passo[1]->isHidden());
            // The database as the program opened it, spelled through "..".
            archivio = QFileInfo(path).absolutePath() + "/Esportazioni/../" + QFileInfo(path).fileName();
            msgs.fileName(archivio);
            QTest::mouseClick(f->slb[4], Qt::LeftButton);
            // Refused before any question about replacing it, the path shown without "..";
            // then the dialog again (cancelled here).
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.lastText().contains(QStringLiteral("è l'archivio del programma: scegliere un altro nome.")),
                     qPrintable(msgs.lastText()));
            QVERIFY(msgs.lastText().contains(QDir::toNativeSeparators(QDir::cleanPath(archivio))));
            QVERIFY(!msgs.lastText().contains(QStringLiteral("..")));
            QCOMPARE(msgs.log().last().kind, MsgRecord::SaveFile);
            QCOMPARE(msgs.log().last().fileName, QString());
            QVERIFY(f->labStatus->text().isEmpty());
            QVERIFY(f->slb[4]->isEnabled());
            // Chosen again: a name without extension becomes name.000.
            msgs.fileName(dir + "/Esportazioni/invio");
            QTest::mouseClick(f->slb[4], Qt::LeftButton);
            QCOMPARE(msgs.log().last().defaultSuffix, QStringLiteral("000"));
            QCOMPARE(f->nomeFile, dir + "/Esportazioni/invio.000");
            const QStringList righe = f->labStatus->text().split('\n');
            QCOMPARE(righe, (QStringList{terminata, QDir::toNativeSeparators(dir + "/Esportazioni/invio.000")}));
            f->hide();
        });
        QCOMPARE(et::controllaFile(leggi(dir + "/Esportazioni/invio.000")), QString());
        QVERIFY(!QFileInfo::exists(dir + "/Esportazioni/invio"));
        et::Db dopo(path);
        QCOMPARE(dopo.cn.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(conta(dopo, "SELECT count(*) FROM expTab"), 1);
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, {});
    }

    // A chamber: one exportable and two wrong declarations; the log row keeps the
    // province, every exported declaration the new id; then "Torna a selezione" and
    // "Procedi" verify again and "Estrai" is enabled again.
    void cameraCompleta()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        const qint64 sa = buona(d, "01234567897", "ROSSI SRL");
        const qint64 e1 = errata(d, "02345678901", "BIANCHI SRL");
        errata(d, "03456789012", "NERI SRL");
        const qint64 fuori = buona(d, "04567890123", "GIALLI SRL", {{"slPrvIstat", 15}, {"slComIstat", 146}, {"prvIstat", 15}, {"comIstat", 146}});
        avvia();
        const QString file = dir + "/camera.000";
        guida([&](expForm *f) {
            sceltaCamera(f, "rm");
            f->slb[0]->click();
            QCOMPARE(f->slt[1]->Text(), QStringLiteral("RM"));
            QCOMPARE(f->provinciaCCIAA, 58);
            QVERIFY(!f->slt[2]->Text().isEmpty());
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("Una dichiarazione esportabile"));
            QCOMPARE(f->labDic[1]->text(), QStringLiteral("2 dichiarazioni non esportabili perché errate"));
            msgs.fileName(file);
            f->slb[4]->click();
            QVERIFY(f->labStatus->text().startsWith(terminata));
            QVERIFY(!f->slb[4]->isEnabled());
            f->slb[3]->click();
            QVERIFY(!f->passo[0]->isHidden());
            QVERIFY(f->passo[1]->isHidden());
            QCOMPARE(f->slt[1]->Text(), QStringLiteral("RM"));
            // Exported now: only with "anche le dichiarazioni già esportate" it comes back.
            f->slb[0]->click();
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("Nessuna dichiarazione esportabile"));
            QVERIFY(!f->slb[4]->isEnabled());
            f->slb[3]->click();
            f->optInc[1]->setChecked(true);
            f->slb[0]->click();
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("Una dichiarazione esportabile"));
            QVERIFY(f->slb[4]->isEnabled());
            QVERIFY(f->labStatus->text().isEmpty());
            QCOMPARE(f->pb->value(), 0);
            // The same file again: replaced once the user says so.
            msgs.fileName(file);
            msgs.answer(vbYes);
            f->slb[4]->click();
            QCOMPARE(msgs.lastText(), QFileInfo(file).fileName() + QStringLiteral(" esiste già.\rVuoi sostituirlo?"));
            QVERIFY(f->labStatus->text().startsWith(terminata));
        });
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 2);
        const qint64 ultimo = conta(d, "SELECT max(expID) FROM expTab");
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab WHERE expProv = 58 AND expSaID IS NULL AND expDic = 1"), 2);
        QCOMPARE(conta(d, "SELECT ExpID FROM SezAnag WHERE saID = ?", {sa}), ultimo);
        QCOMPARE(conta(d, "SELECT coalesce(ExpID, 0) FROM SezAnag WHERE saID = ?", {e1}), 0);
        QCOMPARE(conta(d, "SELECT coalesce(ExpID, 0) FROM SezAnag WHERE saID = ?", {fuori}), 0);
        QCOMPARE(et::controllaFile(leggi(file)), QString());
    }

    // A stop during a run of three, asked while the first declaration is written,
    // with "Annulla" or with Esc: the first is finished, the run stops, no file, no
    // log row, no mark; the window stays open in step 2.
    void stop_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Annulla") << false;
        QTest::newRow("Esc") << true;
    }
    void stop()
    {
        QFETCH(bool, esc);
        ScriptedMessages msgs;
        et::Db d(path);
        QList<qint64> ids;
        for (const char *cf : {"01234567897", "02345678901", "03456789012"}) ids << buona(d, cf, "DITTA");
        avvia();
        const QString file = dir + "/Esportazioni/fermata.000";
        bool chiusa = false;
        int valore = -1;
        guida([&](expForm *f) {
            connect(f, &QDialog::finished, f, [&] { chiusa = true; });
            sceltaCamera(f, "RM");
            f->slb[0]->click();
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("3 dichiarazioni esportabili"));
            msgs.fileName(file);
            // The first event loop the run lets through comes after the first declaration.
            if (esc)
                QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            else
                QTimer::singleShot(0, f, [f] { f->slb[5]->click(); });
            f->slb[4]->click();
            valore = f->pb->value();
            QCOMPARE(f->labStatus->text(), QStringLiteral("Esportazione annullata dall'utente"));
            QCOMPARE(f->slb[5]->text(), QStringLiteral("Chiudi"));
            QVERIFY(f->slb[3]->isEnabled());
            QVERIFY(!f->slb[4]->isEnabled());
            QVERIFY(!f->passo[1]->isHidden());
            QVERIFY(!chiusa);
            // Now Esc closes the window.
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(f, &k);
            QVERIFY(chiusa);
        });
        QCOMPARE(valore, 1);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(QDir(dir + "/Esportazioni").entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 0);
        QCOMPARE(conta(d, "SELECT count(*) FROM SezAnag WHERE coalesce(ExpID, 0) <> 0"), 0);
    }

    // A stop never touches a file that was there before.
    void stopKeepsExistingFile()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        buona(d, "01234567897", "ROSSI SRL");
        buona(d, "02345678901", "VERDI SRL");
        avvia();
        const QString file = dir + "/vecchio.000";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vecchio contenuto");
        }
        guida([&](expForm *f) {
            sceltaCamera(f, "RM");
            f->slb[0]->click();
            msgs.fileName(file);
            msgs.answer(vbYes);   // replace it
            QTimer::singleShot(0, f, [f] { f->slb[5]->click(); });
            f->slb[4]->click();
            QCOMPARE(f->labStatus->text(), QStringLiteral("Esportazione annullata dall'utente"));
        });
        QCOMPARE(leggi(file), QByteArray("vecchio contenuto"));
    }

    // A run that cannot commit its log and marks (another program reads the database
    // past the wait) says why and leaves the file it would have replaced byte for byte,
    // with no log row, no mark and nothing beside it.
    void commitNonRiuscitoTieneIlFile()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        const qint64 sa = buona(d, "01234567897", "ROSSI SRL");
        avvia();
        const QString cartella = dir + "/uscite";
        QVERIFY(QDir().mkpath(cartella));
        const QString file = cartella + "/vecchio.000";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vecchio contenuto");
        }
        Connection lettore;
        guida([&](expForm *f) {
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            sceltaCamera(f, "RM");
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(!f->passo[1]->isHidden());
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("Una dichiarazione esportabile"));
            QVERIFY(f->slb[4]->isEnabled());
            QVERIFY(lettore.open(path, true));
            QVERIFY(lettore.exec("BEGIN"));
            QCOMPARE(lettore.scalar("SELECT count(*) FROM SezAnag").toLong(), 1);
            msgs.fileName(file);
            msgs.answer(vbYes);   // replace it
            QTest::mouseClick(f->slb[4], Qt::LeftButton);
            lettore.rollback();
            const QString esito = f->labStatus->text();
            QVERIFY2(esito.startsWith(QStringLiteral("Esportazione non eseguita: Il file ")) &&
                         esito.contains(QStringLiteral("è in uso da un altro programma")),
                     qPrintable(esito));
            QCOMPARE(f->slb[5]->text(), QStringLiteral("Chiudi"));
            QVERIFY(f->slb[3]->isEnabled());
            f->grab().save("/tmp/export-commit-failed.png");
            f->hide();
        });
        QCOMPARE(leggi(file), QByteArray("vecchio contenuto"));
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"vecchio.000"});
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 0);
        QCOMPARE(conta(d, "SELECT ExpID FROM SezAnag WHERE saID = ?", {sa}), 0);
    }

    // The file cannot be created: the message names the chosen file; nothing logged;
    // "Chiudi" and "Torna a selezione" available, "Estrai" disabled.
    void fileNonCreabile()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        const qint64 sa = buona(d, "01234567897", "ROSSI SRL");
        avvia();
        const QString file = dir + "/manca/sotto/Qub2025.000";
        guida([&](expForm *f) {
            f->dichiarazioneScelta = int(sa);
            f->slb[0]->click();
            msgs.fileName(file);
            f->slb[4]->click();
            const QString atteso = QStringLiteral("Errore apertura file di esportazione: ") + QDir::toNativeSeparators(file) + "\n";
            QVERIFY2(f->labStatus->text().startsWith(atteso), qPrintable(f->labStatus->text()));
            QVERIFY(f->labStatus->text().size() > atteso.size());
            QCOMPARE(f->slb[5]->text(), QStringLiteral("Chiudi"));
            QVERIFY(f->slb[3]->isEnabled());
            QVERIFY(f->slb[5]->isEnabled());
            QVERIFY(!f->slb[4]->isEnabled());
        });
        QVERIFY(!QFile::exists(file));
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 0);
        QCOMPARE(conta(d, "SELECT coalesce(ExpID, 0) FROM SezAnag WHERE saID = ?", {sa}), 0);
    }

    // The dialog cancelled: nothing happens, "Estrai" stays available.
    void dialogoAnnullato()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        const qint64 sa = buona(d, "01234567897", "ROSSI SRL");
        avvia();
        guida([&](expForm *f) {
            f->dichiarazioneScelta = int(sa);
            f->slb[0]->click();
            msgs.fileName(QString());
            f->slb[4]->click();
            QVERIFY(f->labStatus->text().isEmpty());
            QVERIFY(f->slb[4]->isEnabled());
            QCOMPARE(f->slb[5]->text(), QStringLiteral("Chiudi"));
            QCOMPARE(f->pb->value(), 0);
        });
        QCOMPARE(msgs.log().last().kind, MsgRecord::SaveFile);
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 0);
    }

    // Characters the file cannot hold: "?" in the file and, after the run, one
    // information box that lists the replacements.
    // A sender's name with a character the file's code page lacks: the verification the
    // wizard runs finds it, as an error of every declaration naming the registered user's
    // field to correct, so none is exportable; no file is written, nothing is logged, and
    // the character is never written as another.
    void mittenteNonRappresentabile()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        QVERIFY(d.cn.exec(QStringLiteral("UPDATE Setup SET ragSoc = ?"), {Value(QString::fromUtf8("STUDIO \u0219RL"))}));
        const qint64 sa = buona(d, "01234567897", QStringLiteral("DITTA SRL"));
        avvia();
        const QString file = dir + "/mittente.000";
        guida([&](expForm *f) {
            f->dichiarazioneScelta = int(sa);
            f->slb[0]->click();
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("Nessuna dichiarazione esportabile"));
            QCOMPARE(f->labDic[1]->text(), QStringLiteral("Una dichiarazione non esportabile perché errata"));
            QVERIFY(!f->slb[4]->isEnabled());
        });
        {
            verifica::CaricatoreVerifica c(d.cn, 2025);
            verifica::Dichiarazione x;
            bool trovata = false;
            QVERIFY(c.testata(sa, x, &trovata) && trovata);
            QCOMPARE(x.fuoriMisura.size(), 1);
            const verifica::ValoreFuoriMisura &v = x.fuoriMisura.first();
            QCOMPARE(v.dove, QStringLiteral("Dati dell'utente registrato (mittente)"));
            QCOMPARE(v.campo, QStringLiteral("Nome o ragione sociale"));
            QCOMPARE(v.difetto.valore, QString::fromUtf8("STUDIO \u0219RL"));
            QVERIFY2(v.difetto.motivo.contains(QStringLiteral("che il file non può rappresentare")), qPrintable(v.difetto.motivo));
        }
        // The writer, asked without the verification, writes no header with it.
        {
            scrittura::expClass w(d.cn, 2025);
            QString errore;
            QVERIFY(!w.prepara(&errore));
            QVERIFY2(errore.startsWith(QString::fromUtf8("dati dell'utente registrato (mittente), campo \"Nome o ragione sociale\": il "
                                                         "valore \"STUDIO \u0219RL\"")),
                     qPrintable(errore));
        }
        QVERIFY(!QFile::exists(file));
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 0);
        QVERIFY(d.cn.exec(QStringLiteral("UPDATE Setup SET ragSoc = 'STUDIO SRL'")));
    }

    // The sender's municipality as another tool left it, which the reference tables lack:
    // the wizard's verification finds it in every declaration, naming the registered user's
    // field "Comune" in its report, so none is exportable. Changed between the verification
    // and "Estrai", the run refuses it in the same words (never "not found"), writing and
    // logging nothing.
    void mittenteSenzaLuogo()
    {
        ScriptedMessages msgs;
        et::Db d(path);
        QVERIFY(d.cn.exec(QStringLiteral("UPDATE Setup SET comIstat = 999")));
        const qint64 sa = buona(d, "01234567897", QStringLiteral("DITTA SRL"));
        avvia();
        const QString file = dir + "/luogo.000";
        guida([&](expForm *f) {
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            f->dichiarazioneScelta = int(sa);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Procedi"
            QCOMPARE(f->labDic[0]->text(), QStringLiteral("Nessuna dichiarazione esportabile"));
            QCOMPARE(f->labDic[1]->text(), QStringLiteral("Una dichiarazione non esportabile perché errata"));
            QVERIFY(!f->slb[4]->isEnabled());
        });
        QVERIFY2(fromCp1252(leggi(dir + "/Qub2026Err.txt"))
                     .contains(QStringLiteral("---------> Dati dell'utente registrato (mittente)\r\n"
                                              "           il comune (codici ISTAT: provincia 58, comune 999) del campo \"Comune\" non è "
                                              "nell'elenco dei comuni:\r\n"
                                              "           il file di esportazione non può riportarne il nome né la sigla della provincia.\r\n")),
                 qPrintable(fromCp1252(leggi(dir + "/Qub2026Err.txt"))));

        QVERIFY(d.cn.exec(QStringLiteral("UPDATE Setup SET comIstat = 91")));
        guida([&](expForm *f) {
            f->show();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            f->dichiarazioneScelta = int(sa);
            QTest::mouseClick(f->slb[0], Qt::LeftButton);
            QVERIFY(f->slb[4]->isEnabled());
            QVERIFY(d.cn.exec(QStringLiteral("UPDATE Setup SET comIstat = 999")));
            msgs.fileName(file);
            QTest::mouseClick(f->slb[4], Qt::LeftButton);   // "Estrai"
            QCOMPARE(f->labStatus->text(),
                     QStringLiteral("Esportazione non eseguita: dati dell'utente registrato (mittente), campo \"Comune\": il comune (codici "
                                    "ISTAT: provincia 58, comune 999) non è nell'elenco dei comuni, e il file di esportazione non può "
                                    "riportarne il nome né la sigla della provincia.\n\nCorreggere i dati dell'utente registrato e "
                                    "ripetere l'esportazione."));
        });
        QCOMPARE(msgs.log().last().kind, MsgRecord::SaveFile);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(conta(d, "SELECT count(*) FROM expTab"), 0);
        QCOMPARE(conta(d, "SELECT ExpID FROM SezAnag WHERE saID = ?", {Value(sa)}), 0);
        QVERIFY(d.cn.exec(QStringLiteral("UPDATE Setup SET comIstat = 91")));
    }

    // The province abbreviation is checked when the focus leaves its field: empty,
    // wrong (the name emptied, the focus kept), right; "Chiudi" does not check it.
    void siglaAllUscita()
    {
        ScriptedMessages msgs;
        avvia();
        guida([&](expForm *f) {
            f->show();
            QApplication::setActiveWindow(f);
            QVERIFY(QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }));
            f->optExp[1]->setChecked(true);
            f->slt[1]->setFocus();
            QVERIFY(f->slt[1]->hasFocus());
            f->slb[0]->setFocus();
            QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, sigla provincia richiesta"));
            QVERIFY(QTest::qWaitFor([f] { return f->slt[1]->hasFocus(); }, 2000));
            const int boxes = int(msgs.boxes().size());
            QTest::keyClicks(f->slt[1]->Testo(), "ZZ");
            f->slb[0]->setFocus();
            QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, sigla provincia digitata errata!"));
            QVERIFY(QTest::qWaitFor([f] { return f->slt[1]->hasFocus(); }, 2000));
            QVERIFY(f->slt[2]->Text().isEmpty());
            QCOMPARE(f->provinciaCCIAA, 0);
            QCOMPARE(int(msgs.boxes().size()), boxes + 1);
            f->slt[1]->setValue(Value());
            QTest::keyClicks(f->slt[1]->Testo(), "mi");
            QTest::keyClick(f->slt[1]->Testo(), Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([f] { return !f->slt[1]->hasFocus(); }, 2000));
            QCOMPARE(f->slt[1]->Text(), QStringLiteral("MI"));
            QVERIFY(!f->slt[2]->Text().isEmpty());
            QVERIFY(f->provinciaCCIAA > 0);
            // Emptied, then "Chiudi": no question.
            f->slt[1]->setFocus();
            f->slt[1]->setValue(Value());
            const int prima = int(msgs.boxes().size());
            f->slb[1]->setFocus();
            QCOMPARE(int(msgs.boxes().size()), prima);
            f->hide();
        });
    }
};

QTEST_MAIN(TestProcedura)
#include "tst_procedura.moc"
