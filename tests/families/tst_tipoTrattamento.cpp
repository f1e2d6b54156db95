// The treatment type of a foreign RT module of the vehicle, RAEE and packaging sheets, in
// the module windows RT-VEIC, RT-RAEE and RT-IMB, over the list of types as the program ships
// it ("none", then the five types). The windows are worked with keys and clicks:
// - a foreign module saved with none is refused ("Attenzione, tipologia di trattamento
//   richiesta.", the focus on the treatment box) and nothing is stored; a type chosen in the
//   box with the mouse is stored by its position;
// - a stored foreign module switched to "Italia" has its box put back to none, and is saved
//   Italian with none;
// - a type the list does not hold (a file's digit from another installation, stored as the
//   import stores it) is shown as "tipologia n. 7" and kept by "Salva modulo" after a change
//   elsewhere, unless the user picks another type or switches side;
// - a stored foreign module switched to "Italia" and back to "Estero", or its code emptied
//   and typed again, is no twin of itself: its code is its own again, no question asks about
//   another module, and what is chosen or kept is stored on it.
#include <QtTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QRadioButton>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "counterpart.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "puntatore.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxText.h"
#include "sqldb.h"
#include "testPaths.h"
#include "lookups.h"
#include "msgservice.h"
#include "modFunz.h"

using Lato = controparte::Lato;

namespace {
// The foreign firm of the modules: a German company's VAT number.
const QString codiceTedesco = QStringLiteral("DE129273398");
} // namespace

class tst_tipoTrattamento : public famiglietest::ProvaModuli {
    Q_OBJECT

public:
    // List 91 as the program ships it, copied from the database the build makes.
    tst_tipoTrattamento()
        : ProvaModuli([](const QString &db) {
              Connection c;
              QVERIFY(c.open(db, false));
              QVERIFY(c.exec(QStringLiteral("ATTACH DATABASE ? AS spedito"), {Value(fixture::shippedDb())}));
              QVERIFY(c.exec(QStringLiteral("DELETE FROM Codici WHERE codType = 91")));
              QVERIFY(c.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) "
                                            "SELECT codType, codNumb, codAlfa, codDesc FROM spedito.Codici WHERE codType = 91")));
              QVERIFY(c.exec(QStringLiteral("DETACH DATABASE spedito")));
          })
    {
    }

private:
    static void chiudi(moduleFrame *w) { famiglietest::chiudiSenzaDomande(w); }

    // The module window of `famiglia` on a new module (its sheet's modules deleted), its
    // counterpart block, with the treatment box, in `cp`; nullptr when it did not open.
    moduleFrame *finestra(const QString &famiglia, counterpart *&cp)
    {
        moduleFrame *w = famiglietest::moduloNuovo(famiglia, schede_, db_);
        cp = w ? w->findChild<counterpart *>() : nullptr;
        return cp && cp->cmbTra ? w : nullptr;
    }

    static void righeFamiglie()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : {"RT-VEIC", "RT-RAEE", "RT-IMB"}) QTest::newRow(f) << QString::fromLatin1(f);
    }

    // A module of the German firm, 5 t, with treatment type `tipo`, stored under the window's
    // sheet and code as the import stores it, then shown; its key.
    static int moduloEstero(const QString &db, moduleFrame *w, int tipo)
    {
        QList<QPair<QString, Value>> c = {{"codFisc", codiceTedesco}, {"ragSoc", "AUTOVERWERTUNG MUELLER GMBH"}, {"prvIstat", 0},
                                          {"comIstat", 0}, {"nazID", 276}, {"discDep", tipo},
                                          {"qtaMod", ::Currency::fromInt(5)}, {"umiMod", 2}};
        if (w->descrittore().tabella != QLatin1String("ModImb")) c << qMakePair(QStringLiteral("Privati"), Value(0));
        return famiglietest::aggiungiModulo(db, w, c);
    }
    // The window of `famiglia` (finestra) showing a foreign module of type `tipo` stored as
    // the import stores it (moduloEstero), unchanged, its key in `id`; with `gemello`,
    // another module of the same firm, of type 1, stored before it. nullptr when it did not.
    moduleFrame *conModuloEstero(const QString &famiglia, int tipo, counterpart *&cp, int &id, bool gemello = false)
    {
        moduleFrame *w = finestra(famiglia, cp);
        if (!w) return nullptr;
        if (gemello) moduloEstero(db_, w, 1);
        id = moduloEstero(db_, w, tipo);
        if (w->idModulo() == id && cp->lato() == Lato::Estero && !w->modificato()) return w;
        chiudi(w);
        return nullptr;
    }
    // A click on an option's round mark (beyond its text the option does not answer).
    static void clic(QRadioButton *r)
    {
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        famiglietest::pompa();
    }
    // The treatment box opened with a click, row `riga` of its list chosen with the pointer.
    static bool scegliTipo(counterpart *cp, int riga)
    {
        famiglietest::clic(cp->cmbTra);
        QAbstractItemView *lista = cp->cmbTra->view();
        if (!QTest::qWaitFor([lista] { return lista->isVisible(); }, 5000)) return false;
        puntatore::scegli(lista, riga);
        famiglietest::pompa();
        return QTest::qWaitFor([lista] { return !lista->isVisible(); }, 5000) && cp->cmbTra->currentIndex() == riga;
    }
    // The country box clicked, `paese` typed, Tab.
    static void paese(counterpart *cp, const QString &paese)
    {
        famiglietest::clic(cp->cmbNaz);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(paese + QLatin1Char('\t'));
    }
    // A new module of a foreign firm typed whole but its type, as the user does: "Estero"
    // clicked, the name typed, "GERMANIA" chosen, 5 in the quantity.
    static bool esteroSenzaTipo(moduleFrame *w, counterpart *cp)
    {
        clic(cp->optEstero);
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(QStringLiteral("RECYCLING GMBH\t"));
        paese(cp, QStringLiteral("GERMANIA"));
        auto *q = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        if (!q) return false;
        famiglietest::sovrascrivi(q, QStringLiteral("5"));
        return cp->lato() == Lato::Estero;
    }
    static QString colonne(const QString &db, moduleFrame *w)
    {
        return famiglietest::colonnaModulo(db, w, QStringLiteral("COALESCE(codFisc, '') || ':' || nazID || ':' || comIstat || ':' || discDep"))
            .toString();
    }

private slots:
    // The box lists "none" and the five types, in the printouts' words.
    void elenco_data() { righeFamiglie(); }
    void elenco()
    {
        QFETCH(QString, famiglia);
        counterpart *cp = nullptr;
        moduleFrame *w = finestra(famiglia, cp);
        QVERIFY(w);
        QStringList attesi{QString()};
        for (int tipo = 1; tipo <= TipiTrattamentoNominati; ++tipo) attesi << nomeTipoTrattamento(tipo);
        QStringList voci;
        for (int i = 0; i < cp->cmbTra->count(); ++i) voci << cp->cmbTra->itemText(i);
        QCOMPARE(voci, attesi);
        QCOMPARE(cp->righeTrattamenti(), 1 + TipiTrattamentoNominati);
        // Closed on the Italian side of a new module; open on the foreign one, on none.
        QVERIFY(!cp->cmbTra->isEnabled());
        clic(cp->optEstero);
        QCOMPARE(cp->lato(), Lato::Estero);
        QVERIFY(cp->cmbTra->isEnabled());
        QCOMPARE(cp->cmbTra->currentIndex(), 0);
        chiudi(w);
    }

    // A database made before the list held the types (its "none" row alone, kept by every
    // rebuild since it holds data): the box lists the shipped types all the same, and
    // "discarica" chosen with the mouse is stored as 3.
    void archivioPrecedente_data() { righeFamiglie(); }
    void archivioPrecedente()
    {
        QFETCH(QString, famiglia);
        struct ListaRimessa {
            QString db;
            ~ListaRimessa()
            {
                Connection c;
                if (!c.open(db, false) || !c.exec(QStringLiteral("ATTACH DATABASE ? AS spedito"), {Value(fixture::shippedDb())})) return;
                c.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) SELECT codType, codNumb, codAlfa, "
                                      "codDesc FROM spedito.Codici WHERE codType = 91 AND codNumb > "
                                      "(SELECT MIN(codNumb) FROM spedito.Codici WHERE codType = 91)"));
            }
        } rimessa{db_};
        {
            Connection c;
            QVERIFY(c.open(db_, false));
            QVERIFY(c.exec(QStringLiteral("DELETE FROM Codici WHERE codType = 91 AND codNumb > "
                                          "(SELECT MIN(codNumb) FROM Codici WHERE codType = 91)")));
            QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 91")).toLong(), 1);
        }
        counterpart *cp = nullptr;
        moduleFrame *w = finestra(famiglia, cp);
        QVERIFY(w);
        ScriptedMessages m;
        QStringList attesi{QString()};
        for (int tipo = 1; tipo <= TipiTrattamentoNominati; ++tipo) attesi << nomeTipoTrattamento(tipo);
        QStringList voci;
        for (int i = 0; i < cp->cmbTra->count(); ++i) voci << cp->cmbTra->itemText(i);
        QCOMPARE(voci, attesi);
        QVERIFY(esteroSenzaTipo(w, cp));
        QVERIFY(scegliTipo(cp, 3));
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("discarica"));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
        QVERIFY2(m.boxes().isEmpty(), qPrintable(m.lastText()));
        QCOMPARE(colonne(db_, w), QStringLiteral(":276:0:3"));
        chiudi(w);
    }

    // A new foreign module typed whole but its type: "Salva modulo" refuses it with the
    // focus on the box, nothing stored; "discarica" chosen with the mouse, then saved: 3.
    void rifiutatoPoiScelto_data() { righeFamiglie(); }
    void rifiutatoPoiScelto()
    {
        QFETCH(QString, famiglia);
        counterpart *cp = nullptr;
        moduleFrame *w = finestra(famiglia, cp);
        QVERIFY(w);
        ScriptedMessages m;
        QVERIFY(esteroSenzaTipo(w, cp));
        QVERIFY(w->modificato());
        QCOMPARE(famiglietest::salvaRifiutato(w), QStringList{controparte::msgTrattamento});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->cmbTra));
        QCOMPARE(famiglietest::righeModuli(db_, w), 0);
        QCOMPARE(w->idModulo(), 0);
        QVERIFY(w->modificato());

        QVERIFY(scegliTipo(cp, 3));
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("discarica"));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
        QCOMPARE(m.boxes().size(), 1);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(famiglietest::righeModuli(db_, w), 1);
        QCOMPARE(colonne(db_, w), QStringLiteral(":276:0:3"));
        // Shown again: the type stored, by its name.
        w->ricarica();
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("discarica"));
        QCOMPARE(cp->cmbTra->count(), 1 + TipiTrattamentoNominati);
        chiudi(w);
    }

    // A stored foreign module of type 3, shown as "discarica", switched to "Italia": the box
    // back to none and closed, the module changed. An Italian code typed over its German one
    // names another firm: the module's question, "No", and a new module for the code, typed
    // whole on the Italian side and saved, stores none; the foreign module stays as stored.
    void italia_data() { righeFamiglie(); }
    void italia()
    {
        QFETCH(QString, famiglia);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        int id = 0;
        moduleFrame *w = conModuloEstero(famiglia, 3, cp, id);
        QVERIFY(w);
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("discarica"));

        clic(cp->optItalia);
        QCOMPARE(cp->lato(), Lato::Italia);
        QCOMPARE(cp->cmbTra->currentIndex(), 0);
        QVERIFY(!cp->cmbTra->isEnabled());
        QVERIFY(w->modificato());
        // The German code is none of an Italian firm: an Italian one typed over it is another
        // firm's, and another module's after the question; then its name and site.
        // A firm the register does not hold (an earlier row's save added it).
        sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc = '02543120170'"));
        famiglietest::clic(cp->sltCodFisc);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        m.answer(vbNo);
        famiglietest::batti(QStringLiteral("02543120170\t"));
        QCOMPARE(famiglietest::testiBox(), QStringList{slxForm::defaultSavePrompt});
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(cp->cmbTra->currentIndex(), 0);
        QVERIFY(!cp->cmbTra->isEnabled());
        QCOMPARE(cp->sltNome->Text(), QString());
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(QStringLiteral("ROSSI SRL\t"));
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
        QCOMPARE(m.boxes().size(), 1);
        QVERIFY(w->idModulo() != id && w->idModulo() != 0);
        QCOMPARE(colonne(db_, w), QStringLiteral("02543120170:0:91:0"));
        QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT COALESCE(codFisc, '') || ':' || nazID || ':' || comIstat || ':' || discDep "
                                                       "FROM %1 WHERE %2 = ?")
                                            .arg(w->descrittore().tabella, w->descrittore().chiave),
                                   {Value(id)})
                     .toString(),
                 codiceTedesco + QStringLiteral(":276:0:3"));
        chiudi(w);
    }

    // A type the list does not hold, stored as the import stores a file's digit: shown as
    // "tipologia n. N" after the list's rows; "Salva modulo" after the quantity typed stores
    // it unchanged; another type picked with the keyboard stores that one; the side switched
    // to "Italia" and back to "Estero" drops it with the other foreign values.
    void tenuto_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("azione");
        QTest::addColumn<int>("salvato");   // the type stored by "Salva modulo", -1 not saved
        const struct {
            const char *famiglia;
            int tipo;
        } righe[] = {{"RT-VEIC", 7}, {"RT-RAEE", 6}, {"RT-IMB", 8}};
        for (const auto &r : righe) {
            auto riga = [&](const char *azione, int salvato) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(r.famiglia), QLatin1String(azione))))
                    << QString::fromLatin1(r.famiglia) << r.tipo << QString::fromLatin1(azione) << salvato;
            };
            riga("quantita", r.tipo);
            riga("altro", TipiTrattamentoNominati);
            riga("lato", -1);
        }
        // A type of nine, the last a file's digit holds.
        QTest::newRow("RT-RAEE nove") << "RT-RAEE" << 9 << "quantita" << 9;
    }
    void tenuto()
    {
        QFETCH(QString, famiglia);
        QFETCH(int, tipo);
        QFETCH(QString, azione);
        QFETCH(int, salvato);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        int id = 0;
        moduleFrame *w = conModuloEstero(famiglia, tipo, cp, id);
        QVERIFY(w);
        // The list's rows, then the stored type.
        const int righe = 1 + TipiTrattamentoNominati;
        QCOMPARE(cp->righeTrattamenti(), righe);
        QVERIFY(cp->cmbTra->isEnabled());
        QCOMPARE(cp->cmbTra->count(), righe + 1);
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("tipologia n. %1").arg(tipo));
        QVERIFY(!w->modificato());

        auto *q = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(q);
        if (azione == QLatin1String("quantita")) {
            famiglietest::sovrascrivi(q, QStringLiteral("7"));
        } else if (azione == QLatin1String("altro")) {
            // The box from the keyboard: Up to the list's last type.
            sheettest::vai(cp->cmbTra);
            famiglietest::tasto(Qt::Key_Up);
            QCOMPARE(cp->cmbTra->currentIndex(), TipiTrattamentoNominati);
            famiglietest::sovrascrivi(q, QStringLiteral("7"));
        } else {
            clic(cp->optItalia);
            QCOMPARE(cp->lato(), Lato::Italia);
            clic(cp->optEstero);
            QCOMPARE(cp->lato(), Lato::Estero);
            // Only the list's rows, none chosen; nothing else of the foreign side is left.
            QCOMPARE(cp->cmbTra->count(), righe);
            QCOMPARE(cp->cmbTra->currentIndex(), 0);
            QCOMPARE(m.boxes().size(), 0);
            chiudi(w);
            return;
        }
        QVERIFY(w->modificato());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("discDep || ':' || qtaMod || ':' || umiMod || ':' || nazID")).toString(),
                 QStringLiteral("%1:70000:2:276").arg(salvato));
        // Shown again: as stored.
        w->ricarica();
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->cmbTra->currentText(), testoTipoTrattamento(salvato));
        QCOMPARE(cp->cmbTra->count(), salvato < righe ? righe : righe + 1);
        chiudi(w);
    }

    // A stored foreign module (the German firm, Germany, type 3) switched to "Italia", then
    // back to "Estero", and the treatment box clicked: its code is its own again, no
    // question about a module of that code (it is the module shown), also with another
    // module of the same code on the sheet; the type chosen again and the country typed
    // again, "Salva modulo" stores them on the same module.
    void nonSuoGemello_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("gemello");
        for (const char *f : {"RT-VEIC", "RT-RAEE", "RT-IMB"}) {
            QTest::newRow(f) << QString::fromLatin1(f) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 con un gemello").arg(QLatin1String(f)))) << QString::fromLatin1(f) << true;
        }
    }
    void nonSuoGemello()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, gemello);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        int id = 0;
        moduleFrame *w = conModuloEstero(famiglia, 3, cp, id, gemello);
        QVERIFY(w);
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("discarica"));
        const int righe = famiglietest::righeModuli(db_, w);

        clic(cp->optItalia);
        QCOMPARE(cp->lato(), Lato::Italia);
        clic(cp->optEstero);
        QCOMPARE(cp->lato(), Lato::Estero);
        QCOMPARE(cp->cmbTra->currentIndex(), 0);
        QCOMPARE(cp->cmbNaz->Text(), QString());
        QVERIFY(scegliTipo(cp, 4));
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("incenerimento"));
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->sltCodFisc->Text(), codiceTedesco);
        paese(cp, QStringLiteral("GERMANIA"));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(famiglietest::righeModuli(db_, w), righe);
        QCOMPARE(colonne(db_, w), codiceTedesco + QStringLiteral(":276:0:4"));
        chiudi(w);
    }

    // The code of a stored foreign module emptied (Tab: the module is now stored without
    // one), then typed again: it is the module's own, no question about another module or
    // about saving; "Salva modulo" stores the same module with its code and its type.
    void codiceRiscritto_data() { righeFamiglie(); }
    void codiceRiscritto()
    {
        QFETCH(QString, famiglia);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        int id = 0;
        moduleFrame *w = conModuloEstero(famiglia, 3, cp, id);
        QVERIFY(w);
        const int righe = famiglietest::righeModuli(db_, w);
        famiglietest::sovrascrivi(cp->sltCodFisc, QString());
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        QVERIFY(w->modificato());
        famiglietest::sovrascrivi(cp->sltCodFisc, codiceTedesco);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("AUTOVERWERTUNG MUELLER GMBH"));
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("discarica"));
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(famiglietest::righeModuli(db_, w), righe);
        QCOMPARE(colonne(db_, w), codiceTedesco + QStringLiteral(":276:0:3"));
        chiudi(w);
    }
};

QTEST_MAIN(tst_tipoTrattamento)
#include "tst_tipoTrattamento.moc"
