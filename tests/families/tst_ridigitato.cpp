// A field of the counterpart block retyped to the value it shows is no change: "Salva modulo"
// stays as it was, nothing the field would fill changes (the municipality retyped keeps the
// C.A.P. stored beside it, not its own), and a way out asks nothing. Every field of the block
// (the name, the municipality, the street, the number, the C.A.P., the foreign country), on a
// stored module and on a new module its code brought from the register, in every family with a
// counterpart (the carriers: their name), docked below its sheet as the user opens it.
// A module is compared with what it was: a value changed, then put back as it was (the name,
// the quantity, the unit), leaves it as stored or as its code brought it, "Salva modulo" as it
// was then and no question.
#include <QtTest>
#include <QLineEdit>
#include <QPointer>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "comboCom.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "msgservice.h"

using namespace famiglietest;

namespace {
// A firm of the register whose C.A.P. is not its municipality's own (ROMA's is 00118).
const QString codiceRegistro = QStringLiteral("04111222339");
const QString capDiverso = QStringLiteral("00199");

struct Famiglia {
    const char *nome, *voce, *bottone;
};
const Famiglia famiglie[] = {
    {"RT", "smRIF", "Moduli RT"},           {"DR", "smRIF", "Moduli DR"},           {"TE", "smRIF", "Moduli TE"},
    {"UO", "smINT", "Moduli UO"},           {"UD", "smINT", "Moduli UD"},           {"RT-VEIC", "smAUT", "Moduli RT-VEIC"},
    {"DR-VEIC", "smAUT", "Moduli DR-VEIC"}, {"TE-VEIC", "smAUT", "Moduli TE-VEIC"}, {"RT-RAEE", "smTRA", "Moduli RT-RAEE"},
    {"DR-RAEE", "smTRA", "Moduli DR-RAEE"}, {"TE-RAEE", "smTRA", "Moduli TE-RAEE"}, {"RT-IMB", "sms10", "Moduli RT-IMB"},
    {"DR-IMB", "sms10", "Moduli DR-IMB"},   {"TE-IMB", "sms10", "Moduli TE-IMB"},
};
bool trasportatore(const char *nome) { return QByteArray(nome).startsWith("TE"); }

enum Campo { Nome, Comune, Via, Civico, Cap, Paese };
const char *const nomiCampi[] = {"nome", "comune", "indirizzo", "civico", "CAP", "paese"};
// The module: stored (in Italy; abroad for the country), or new, started by the register's code.
enum Origine { Salvato, DalRegistro };
} // namespace

class tst_ridigitato : public ProvaDalMenu {
    Q_OBJECT
public:
    tst_ridigitato()
        : ProvaDalMenu([](const QString &db) {
              sheettest::exec(db,
                              QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                             "VALUES (?, 'NORD SPA', 58, 91, 'VIA NORD', '5', ?)"),
                              {Value(codiceRegistro), Value(capDiverso)});
          })
    {
    }

private slots:
    void ridigitato_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("origine");
        for (const Famiglia &f : famiglie)
            for (int c = Nome; c <= Paese; ++c)
                for (int o = Salvato; o <= DalRegistro; ++o) {
                    if (trasportatore(f.nome) && c != Nome) continue;
                    if (c == Paese && o == DalRegistro) continue;
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(f.nome), QLatin1String(nomiCampi[c]),
                                                                            o == Salvato ? QStringLiteral("salvato")
                                                                                         : QStringLiteral("dal registro"))))
                        << QString::fromLatin1(f.voce) << QString::fromLatin1(f.bottone) << c << o;
                }
    }
    void ridigitato()
    {
        QFETCH(QString, voce);
        QFETCH(QString, pulsante);
        QFETCH(int, campo);
        QFETCH(int, origine);
        QPointer<QWidget> scheda;
        for (QWidget *f : sheettest::apriVoce(voce))
            if (!qobject_cast<moduleFrame *>(f) && bottone(f, pulsante)) scheda = f;
        QVERIFY(scheda);
        pompa();
        clic(bottone(scheda, pulsante));
        QPointer<moduleFrame> w = modulo();
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        const QString tabella = w->descrittore().tabella, chiave = w->descrittore().chiave;
        svuotaScheda(db_, w);
        ScriptedMessages sm;
        int id = 0;
        if (origine == Salvato) {
            if (campo == Paese) {
                const Value francia = sheettest::scalar(db_, QStringLiteral("SELECT nazID FROM Nazioni WHERE nazDesc = 'FRANCIA'"));
                QVERIFY(!francia.isNull());
                id = aggiungiModulo(db_, w, {{"codFisc", QString()}, {"ragSoc", "ESTERA SA"}, {"prvIstat", 0}, {"comIstat", 0}, {"nazID", francia}});
            } else {
                id = aggiungiModulo(db_, w, {{"codFisc", "00743110157"}, {"ragSoc", "ALTRA SRL"}, {"prvIstat", 58}, {"comIstat", 91},
                                             {"via", "VIA ROMA"}, {"civico", "1"}, {"cap", capDiverso}});
            }
            QCOMPARE(w->idModulo(), id);
        } else {
            clic(cp->sltCodFisc);
            batti(codiceRegistro + QLatin1Char('\t'));
            QCOMPARE(cp->codFiscMostrato, codiceRegistro);
            QCOMPARE(cp->sltNome->Text(), QStringLiteral("NORD SPA"));
        }
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        // Off, but on a carrier its code made, which its save's key saves as it stands.
        const bool salva = w->btnSalva->isEnabled();
        QCOMPARE(salva, origine == DalRegistro && !cp->cmbCom);
        const QString cap = cp->sltCap && cp->sltCap->isVisible() ? cp->sltCap->Text() : QString();
        auto stato = [&] {
            QStringList t{cp->sltNome->Text()};
            if (cp->cmbCom) t << QString::number(cp->cmbCom->Value()) << cp->sltProvincia->Text() << cp->sltVia->Text() << cp->sltCivico->Text();
            if (cp->sltCap) t << cp->sltCap->Text();
            if (cp->cmbNaz) t << cp->cmbNaz->Value().toString();
            return t;
        };
        const QStringList prima = stato();

        // The field retyped whole as it shows, then Tab.
        switch (campo) {
        case Nome: sovrascrivi(cp->sltNome, cp->sltNome->Text()); break;
        case Via: sovrascrivi(cp->sltVia, cp->sltVia->Text()); break;
        case Civico: sovrascrivi(cp->sltCivico, cp->sltCivico->Text()); break;
        case Cap:
            if (!cp->sltCap->isVisible()) QSKIP("no C.A.P. shown here");
            // Left back up the form: the quantity after it, empty, would ask for itself.
            clic(cp->sltCap);
            tasto(Qt::Key_A, Qt::ControlModifier);
            batti(cp->sltCap->Text());
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Comune:
        case Paese: {
            QComboBox *box = campo == Comune ? cp->cmbCom->comboBox() : cp->cmbNaz->findChild<QComboBox *>();
            QVERIFY(box);
            const QString testo = box->currentText();
            QVERIFY(!testo.isEmpty());
            clic(box->lineEdit());
            tasto(Qt::Key_A, Qt::ControlModifier);
            batti(testo + QLatin1Char('\t'));
            break;
        }
        }
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        // No change: the module as it was, "Salva modulo" as it was, the C.A.P. its own.
        QCOMPARE(stato(), prima);
        if (!cap.isEmpty()) QCOMPARE(cp->sltCap->Text(), capDiverso);
        QCOMPARE(w->btnSalva->isEnabled(), salva);
        // A way out asks nothing; the module stored stays as it was.
        tasto(Qt::Key_Escape);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QTRY_VERIFY(!w);
        if (id != 0 && campo != Paese)
            QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT cap FROM %1 WHERE %2 = ?").arg(tabella, chiave), {Value(id)}).toString(),
                     capDiverso);
    }

    void rimesso_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("origine");
        const char *const nomi[] = {"nome", "quantita", "unita"};
        for (const Famiglia &f : famiglie)
            for (int c = 0; c < 3; ++c)
                for (int o = Salvato; o <= DalRegistro; ++o) {
                    // The waste sheet's carriers have no quantity; a new module's quantity, 0, is
                    // asked for as the focus leaves it.
                    if (c > 0 && (QByteArray(f.nome) == "TE" || o == DalRegistro)) continue;
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(f.nome), QLatin1String(nomi[c]),
                                                                            o == Salvato ? QStringLiteral("salvato")
                                                                                         : QStringLiteral("dal registro"))))
                        << QString::fromLatin1(f.voce) << QString::fromLatin1(f.bottone) << c << o;
                }
    }
    // A value changed, taken in ("Salva modulo" on), then put back as it was.
    void rimesso()
    {
        QFETCH(QString, voce);
        QFETCH(QString, pulsante);
        QFETCH(int, campo);
        QFETCH(int, origine);
        QPointer<QWidget> scheda;
        for (QWidget *f : sheettest::apriVoce(voce))
            if (!qobject_cast<moduleFrame *>(f) && bottone(f, pulsante)) scheda = f;
        QVERIFY(scheda);
        pompa();
        clic(bottone(scheda, pulsante));
        QPointer<moduleFrame> w = modulo();
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        const QString tabella = w->descrittore().tabella, chiave = w->descrittore().chiave;
        svuotaScheda(db_, w);
        ScriptedMessages sm;
        int id = 0;
        if (origine == Salvato) {
            id = aggiungiModulo(db_, w, {{"codFisc", "00743110157"}, {"ragSoc", "ALTRA SRL"}, {"prvIstat", 58}, {"comIstat", 91},
                                         {"via", "VIA ROMA"}, {"civico", "1"}, {"cap", capDiverso}, {"qtaMod", ::Currency::fromInt(4)},
                                         {"umiMod", 1}});
            QCOMPARE(w->idModulo(), id);
        } else {
            clic(cp->sltCodFisc);
            batti(codiceRegistro + QLatin1Char('\t'));
            QCOMPARE(cp->codFiscMostrato, codiceRegistro);
        }
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        const bool salva = w->btnSalva->isEnabled();
        slxText *qta = nullptr;
        for (slxText *t : w->findChildren<slxText *>())
            if (t->Field().compare(QLatin1String("qtaMod"), Qt::CaseInsensitive) == 0 && t->isVisible()) qta = t;
        auto cambia = [&](bool indietro) {
            switch (campo) {
            case 0: {
                static QString nome;
                if (!indietro) nome = cp->sltNome->Text();
                sovrascrivi(cp->sltNome, indietro ? nome : QStringLiteral("ALTRO NOME"));
                break;
            }
            case 1: {
                static QString testo;
                QVERIFY(qta);
                if (!indietro) testo = qta->Text();
                sovrascrivi(qta, indietro ? testo : QStringLiteral("7"));
                break;
            }
            case 2:
                // The unit box reached with Tab from the quantity, the other unit by its key,
                // Shift+Tab back to the quantity.
                QVERIFY(qta);
                clic(qta);
                tasto(Qt::Key_Tab);
                tasto(indietro ? Qt::Key_Up : Qt::Key_Down);
                tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            }
        };
        cambia(false);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(w->btnSalva->isEnabled());
        cambia(true);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        // As it was: "Salva modulo" as it was then; a way out asks nothing, stores nothing.
        QCOMPARE(w->btnSalva->isEnabled(), salva);
        clic(bottone(w, QStringLiteral("Chiudi")));
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QTRY_VERIFY(!w);
        if (id != 0)
            QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT ragSoc || '|' || qtaMod || '|' || umiMod FROM %1 WHERE %2 = ?")
                                                .arg(tabella, chiave),
                                            {Value(id)})
                         .toString(),
                     QStringLiteral("ALTRA SRL|40000|1"));
    }
};

QTEST_MAIN(tst_ridigitato)
#include "tst_ridigitato.moc"
