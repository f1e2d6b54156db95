// A field of the counterpart block retyped to the value it shows is no change: "Salva modulo"
// stays as it was, nothing the field would fill changes (the municipality retyped keeps the
// C.A.P. stored beside it, not its own), and a way out asks nothing. Every field of the block
// (the name, the municipality, the street, the number, the C.A.P., the foreign country), on a
// stored module and on a new module its code brought from the register, in every family with a
// counterpart (the carriers: their name), docked below its sheet as the user opens it.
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

enum Campo { Nome, Comune, Via, Civico, Cap, Paese };
const char *const nomiCampi[] = {"nome", "comune", "indirizzo", "civico", "CAP", "paese"};
// The module: stored (in Italy; abroad for the country), or new, started by the register's code.
enum Origine { Salvato, DalRegistro };

// The rows of every module with a counterpart, field (named `nomi`) and origin that `vale` takes.
void righe(const QStringList &nomi, const std::function<bool(const ModuloControparte &, int campo, int origine)> &vale)
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<int>("campo");
    QTest::addColumn<int>("origine");
    for (const ModuloControparte &f : moduliControparte)
        for (int c = 0; c < nomi.size(); ++c)
            for (int o = Salvato; o <= DalRegistro; ++o)
                if (vale(f, c, o))
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(f.nome), nomi.at(c),
                                                                            o == Salvato ? QStringLiteral("salvato")
                                                                                         : QStringLiteral("dal registro"))))
                        << QString::fromLatin1(f.voce) << QString::fromLatin1(f.bottone) << c << o;
}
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

    // The module of the running row's columns "voce" and "pulsante" opened from its sheet, the
    // sheet's modules deleted, then: a module stored with `campi` and shown (its key), or a new
    // one started by the register's code (0).
    int prepara(QPointer<moduleFrame> &w, counterpart *&cp, const QList<QPair<QString, Value>> &campi)
    {
        QFETCH(QString, voce);
        QFETCH(QString, pulsante);
        QFETCH(int, origine);
        w = apriDallaScheda(voce, pulsante);
        cp = w ? w->findChild<counterpart *>() : nullptr;
        if (!cp) return -1;
        svuotaScheda(db_, w);
        if (origine == Salvato) {
            const int id = aggiungiModulo(db_, w, campi);
            return w->idModulo() == id ? id : -1;
        }
        clic(cp->sltCodFisc);
        batti(codiceRegistro + QLatin1Char('\t'));
        return cp->codFiscMostrato == codiceRegistro && cp->sltNome->Text() == QLatin1String("NORD SPA") ? 0 : -1;
    }
    const QList<QPair<QString, Value>> inItalia{{"codFisc", "00743110157"}, {"ragSoc", "ALTRA SRL"}, {"prvIstat", 58}, {"comIstat", 91},
                                                {"via", "VIA ROMA"}, {"civico", "1"}, {"cap", capDiverso},
                                                {"qtaMod", ::Currency::fromInt(4)}, {"umiMod", 1}};

private slots:
    void ridigitato_data()
    {
        QStringList nomi;
        for (const char *n : nomiCampi) nomi << QString::fromLatin1(n);
        righe(nomi, [](const ModuloControparte &f, int c, int o) { return (!f.trasportatori() || c == Nome) && (c != Paese || o == Salvato); });
    }
    void ridigitato()
    {
        QFETCH(int, campo);
        QPointer<moduleFrame> w;
        counterpart *cp = nullptr;
        ScriptedMessages sm;
        QList<QPair<QString, Value>> campi = inItalia;
        if (campo == Paese) {
            const Value francia = sheettest::scalar(db_, QStringLiteral("SELECT nazID FROM Nazioni WHERE nazDesc = 'FRANCIA'"));
            QVERIFY(!francia.isNull());
            campi = {{"codFisc", QString()}, {"ragSoc", "ESTERA SA"}, {"prvIstat", 0}, {"comIstat", 0}, {"nazID", francia}};
        }
        const int id = prepara(w, cp, campi);
        QVERIFY(id >= 0);
        const QString tabella = w->descrittore().tabella, chiave = w->descrittore().chiave;
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        // Off, but on a carrier its code made, which its save's key saves as it stands.
        const bool salva = w->btnSalva->isEnabled();
        QCOMPARE(salva, id == 0 && !cp->cmbCom);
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
        // The waste sheet's carriers have no quantity; a new module's quantity, 0, is asked for
        // as the focus leaves it.
        righe({QStringLiteral("nome"), QStringLiteral("quantita"), QStringLiteral("unita")},
              [](const ModuloControparte &f, int c, int o) { return c == 0 || (QByteArray(f.nome) != "TE" && o == Salvato); });
    }
    // A value changed, taken in ("Salva modulo" on), then put back as it was: two changes of
    // the user's, as "Salva modulo" counts them (any change turns it on, and only a save, a
    // record shown or a delete turns it off), so a way out asks; "No" stores nothing.
    void rimesso()
    {
        QFETCH(int, campo);
        QPointer<moduleFrame> w;
        counterpart *cp = nullptr;
        ScriptedMessages sm;
        const int id = prepara(w, cp, inItalia);
        QVERIFY(id >= 0);
        const QString tabella = w->descrittore().tabella, chiave = w->descrittore().chiave;
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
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
        QVERIFY(w->btnSalva->isEnabled());
        sm.answer(vbNo);
        clic(bottone(w, QStringLiteral("Chiudi")));
        QTRY_VERIFY(!w);
        QCOMPARE(sm.boxes().size(), 1);
        QVERIFY2(sm.lastText().contains(QStringLiteral("vuoi salvarla?")), qPrintable(sm.lastText()));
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
