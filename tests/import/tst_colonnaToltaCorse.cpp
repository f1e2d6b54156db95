// A column another program drops, or declares of another type, between a run's check and its
// read, while the window of the run is open (a table of runs × columns): the import window's
// check of a file, and its "Avvia importazione" after the check passed; the verification
// window's "Verifica"; the export window's "Procedi" (the verification it starts) and its
// "Estrai" after the verification passed. Each clicked with the pointer, as the user does.
// One box, titled "Archivio incompleto", names the file, the column with its table (each
// column once) and the way on; nothing is stored (no declaration imported, no mark, no log,
// no file written) and nothing is reported as done; no other box.
#include <QtTest>
#include <QLabel>
#include <memory>
#include "Importa.h"
#include "Verifica.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include "appMain.h"
#include "appfolder.h"
#include "errinfo.h"
#include "expForm.h"
#include "expTest.h"
#include "exportInit.h"
#include "finestraImporta.h"
#include "impTest.h"
#include "importInit.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "verificationInit.h"

namespace {
// The runs, and where each meets the column.
enum class Corsa { VerificaFile, Importazione, Verifica, Procedi, Estrai };

void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::processEvents();
}

// A verification window left once its run has ended (its second button "Chiudi"), with a
// click on it: whether it ended.
bool chiudiVerifica(Verifica *v)
{
    v->show();
    if (!QTest::qWaitForWindowExposed(v)) return false;
    if (!QTest::qWaitFor([v] { return !v->isVisible() || v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 20000)) return false;
    if (v->isVisible()) clic(v->slb[1]);
    return true;
}
} // namespace

class TestColonnaToltaCorse : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString sorgente;   // a file of two declarations, one carrying 300,500 kg transported
    int n_ = 0;

    // The program started in a folder of its own on a database holding ROSSI SRL's
    // declaration, without errors (`sa`), which the list of declarations picks.
    struct Programma {
        QString dir, path;
        qint64 sa = 0;
        bool avviato = false;
        ~Programma()
        {
            et::chiudiProgramma();
            modalClass::setOpener(modalClass::Dialog::Dichiarazioni, {});
        }
    };
    bool avvia(Programma &p)
    {
        p.dir = tmp.filePath(QString::number(++n_));
        QDir().mkpath(p.dir);
        p.path = et::makeDb(p.dir, QStringLiteral("Qub2025.db"));
        if (p.path.isEmpty()) return false;
        {
            et::Db d(p.path);
            p.sa = d.dichiarazione("01234567897", "ROSSI SRL");
            const qint64 rif = d.insert("SezRif", {{"saID", p.sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1},
                                                   {"qtaProd", et::q(10)}, {"qtaCons", et::q(10)}});
            d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"codFisc", "01234567897"},
                                {"ragSoc", "VERDI SRL"}, {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA APPIA"}});
        }
        Verifica::setRitardoAvvio(1);
        if (!finestraimporta::avviaProgramma(p.dir, p.path)) return false;
        const qint64 id = p.sa;
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [id](modalClass &mc) {
            mc.Status = true;
            mc.Key = Value(id);
            mc.Codice = Value("01234567897");
            mc.ragioneSocialeScelta = QStringLiteral("ROSSI SRL");
        });
        p.avviato = true;
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreImportazione();
        registraFinestreVerifica();
        registraFinestreEsportazione();
        const QString src = tmp.filePath(QStringLiteral("src"));
        QDir().mkpath(src);
        const QString db = et::makeDb(src, QStringLiteral("sorgente.db"));
        {
            et::Db d(db);
            for (const auto &[cf, rs] : {std::pair{"02345678901", "VERDI SRL"}, std::pair{"03456789012", "BIANCHI SRL"}}) {
                const qint64 sa = d.dichiarazione(cf, rs);
                const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"qtaProd", et::q(10)},
                                                       {"qtaCons", et::q(10)}, {"qtaTras", et::q(300.5)}});
                d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"prvIstat", 58}, {"comIstat", 91}});
            }
        }
        sorgente = src + QStringLiteral("/Qub2025.000");
        QVERIFY(!it::esporta(db, sorgente).isEmpty());
    }
    void cleanup() { MsgService::setAnswerHook({}); }

    void colonnaTolta_data()
    {
        QTest::addColumn<int>("corsa");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("tipo");    // "": dropped; else declared so
        QTest::addColumn<QString>("manca");   // what the box names
        const struct {
            const char *nome;
            Corsa corsa;
            const char *tabella, *colonna;
        } righe[] = {{"import check", Corsa::VerificaFile, "SezAnag", "msQta05"},
                     {"import run", Corsa::Importazione, "SezRif", "qtaTras"},
                     {"verification", Corsa::Verifica, "SezAnag", "msQta05"},
                     {"export, Procedi", Corsa::Procedi, "SezInt", "intQta"},
                     {"export, Estrai", Corsa::Estrai, "SezRif", "qtaTras"}};
        for (const auto &r : righe) {
            QTest::addRow("%s, %s.%s dropped", r.nome, r.tabella, r.colonna)
                << int(r.corsa) << QString::fromLatin1(r.tabella) << QString::fromLatin1(r.colonna) << QString()
                << QStringLiteral("la colonna %1 della tabella %2").arg(QLatin1String(r.colonna), QLatin1String(r.tabella));
            // A quantity another tool declared TEXT: what RIF would store is the text typed.
            QTest::addRow("%s, SezRif.qtaProd declared TEXT", r.nome)
                << int(r.corsa) << QStringLiteral("SezRif") << QStringLiteral("qtaProd") << QStringLiteral("TEXT")
                << QStringLiteral("la colonna qtaProd della tabella SezRif di tipo CURRENCY (nel file è dichiarata TEXT)");
        }
    }
    void colonnaTolta()
    {
        QFETCH(int, corsa);
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, tipo);
        QFETCH(QString, manca);
        Programma p;
        QVERIFY(avvia(p));
        ScriptedMessages msgs;
        // Another tool, on a connection of its own, while the window is open.
        bool tolta = false;
        QString perche;
        const auto togli = [&] {
            tolta = tipo.isEmpty() ? altroStrumento::togliColonna(p.path, tabella, colonna, &perche)
                                   : altroStrumento::ritipaColonna(p.path, tabella, colonna, tipo, &perche);
        };
        const QString file = p.dir + QStringLiteral("/Esportazioni/Qub2025.000");
        bool aperta = false, finita = true;
        QStringList detto;   // what the window says once the run is over
        const Corsa c = Corsa(corsa);
        if (c == Corsa::VerificaFile || c == Corsa::Importazione) {
            QVERIFY(finestraimporta::apri(
                [&](Importa *f) {
                    aperta = true;
                    if (c == Corsa::VerificaFile) togli();
                    finestraimporta::scegli(f, msgs, sorgente);
                    if (c == Corsa::Importazione) {
                        detto << f->labVer->text();
                        togli();
                        clic(f->slb[1]);   // "Avvia importazione"
                        detto << f->labFine->text() << f->slt[2]->Text();
                    } else {
                        detto << f->labVer->text() << (f->slb[1]->isEnabled() ? "Avvia importazione on" : "Avvia importazione off");
                    }
                },
                true));
        } else {
            setModalRunner([&](QDialog *d) {
                if (auto *v = qobject_cast<Verifica *>(d)) {
                    if (c == Corsa::Verifica) {
                        aperta = true;
                        v->show();
                        if (!QTest::qWaitForWindowExposed(v)) return 0;
                        togli();
                        clic(v->slb[0]);   // "Verifica"
                        detto << v->sll[0]->Caption() << (v->slb[0]->isHidden() ? "-" : v->slb[0]->Caption());
                        for (int i = 1; i <= 4; ++i) detto << v->slt[size_t(i)]->Text();
                    }
                    finita = chiudiVerifica(v);
                    return 0;
                }
                auto *f = qobject_cast<expForm *>(d);
                if (!f) return 0;
                aperta = true;
                f->show();
                if (!QTest::qWaitForWindowExposed(f)) return 0;
                clic(f->slb[2]);   // "Lista"
                if (c == Corsa::Procedi) togli();
                clic(f->slb[0]);   // "Procedi"
                if (c == Corsa::Estrai) {
                    if (f->passo[1]->isHidden() || !f->slb[4]->isEnabled()) return 0;
                    togli();
                    msgs.fileName(file);
                    clic(f->slb[4]);   // "Estrai"
                    detto << f->labStatus->text();
                } else {
                    detto << (f->passo[1]->isHidden() ? "passo 1" : "passo 2");
                }
                detto << (!f->passo[1]->isHidden() && f->slb[4]->isEnabled() ? "Estrai on" : "Estrai off");
                f->hide();
                return 0;
            });
            mainForm::instance()->voce(c == Corsa::Verifica ? "smu" : "sme", c == Corsa::Verifica ? 0 : 2)->trigger();
        }
        QVERIFY(aperta);
        QVERIFY2(tolta, qPrintable(perche));
        QVERIFY(finita);

        const QString frase = archivioIncompleto::frase(p.path, {manca});
        QCOMPARE(archivioIncompleto::boxVisti(), QStringList{archivioIncompleto::box(p.path, {manca})});

        // Nothing reported as done.
        switch (c) {
        case Corsa::VerificaFile:
            QCOMPARE(detto, (QStringList{QStringLiteral("Il file non può essere verificato."), QStringLiteral("Avvia importazione off")}));
            break;
        case Corsa::Importazione:
            QCOMPARE(detto, (QStringList{QStringLiteral("Il file selezionato è un'esportazione QUB."), QStringLiteral("Operazione interrotta"),
                                         QStringLiteral("0")}));
            break;
        case Corsa::Verifica:
            QCOMPARE(detto, (QStringList{QStringLiteral("Verifica interrotta per un errore"), QStringLiteral("-"), QStringLiteral("0"),
                                         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
            break;
        case Corsa::Procedi: QCOMPARE(detto, (QStringList{QStringLiteral("passo 1"), QStringLiteral("Estrai off")})); break;
        case Corsa::Estrai:
            QCOMPARE(detto, (QStringList{QStringLiteral("Esportazione non eseguita: ") + frase, QStringLiteral("Estrai off")}));
            break;
        }

        // Nothing stored: no declaration imported, no mark, no log, no file.
        Connection cn;
        QVERIFY(cn.open(p.path, true));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT group_concat(ragSoc, '|') FROM SezAnag")).toString(), QStringLiteral("ROSSI SRL"));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM SezRif")).toLong(), 1);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT count(*) FROM expTab")).toLong(), 0);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT ExpID FROM SezAnag")).toLong(), 0);
        if (c != Corsa::Estrai) QCOMPARE(cn.scalar(QStringLiteral("SELECT saExp FROM SezAnag")).toLong(), 0);
        QVERIFY(!QFileInfo::exists(file));
    }
};

QTEST_MAIN(TestColonnaToltaCorse)
#include "tst_colonnaToltaCorse.moc"
