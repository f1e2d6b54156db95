// The pick lists worked with the keyboard alone ("Seleziona" and the find buttons take no
// focus): each list opens with the focus on the list, on its selected row; the arrows move
// through the rows and Enter picks the row; in the find bar Enter looks for the text typed
// (found: the list with the row, Enter again picks it; not found: a beep, the text kept), and
// the keys of the list typed there go to the list (the arrows, F2 of the register of firms).
// Every key goes where the keyboard sends it: to the control with the focus.
#include <QtTest>
#include <QTreeWidget>
#include "pickTest.h"
#include "pickList.h"
#include "listDic.h"
#include "Anagrafiche.h"
#include "fndBar.h"
#include "slxText.h"
#include "slxButton.h"
#include "tbButton.h"
#include "modalClass.h"
#include "modFunz.h"
#include "slxLabel.h"
#include "tastiComandi.h"
#include "modMain.h"
#include "dbClass.h"
#include "msgservice.h"
#include "sqldb.h"
#include "../controls/battitura.h"

namespace {
// A key pressed and released where the keyboard sends it: the control with the focus.
void tasto(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "no control has the focus");
    QTest::keyClick(w, Qt::Key(key), mod);
    QCoreApplication::processEvents();
}
void lettere(const QString &testo)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "no control has the focus");
    QTest::keyClicks(w, testo);
    QCoreApplication::processEvents();
}
QString riga(const QTreeWidget *lv) { return lv->currentItem() ? lv->currentItem()->text(0) : QString(); }
} // namespace

class TestTastiListe : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> dir;
    QString cur;
    qint64 alfa = 0, beta = 0, gamma = 0;

    qint64 dichiarazione(const QString &cf, const QString &nome)
    {
        return picktest::insert(cur,
                                QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, prvIstat, comIstat, via, civico) "
                                               "VALUES (2025, ?, ?, 58, 91, 'VIA ROMA', '1')"),
                                {Value(cf), Value(nome)});
    }

private slots:
    void initTestCase() { picktest::setUpCase(); }
    void init()
    {
        dir.reset(new QTemporaryDir);
        cur = picktest::makeDb(dir->path());
        alfa = dichiarazione(QStringLiteral("11111111111"), QStringLiteral("ALFA SRL"));
        beta = dichiarazione(QStringLiteral("22222222222"), QStringLiteral("BETA SPA"));
        gamma = dichiarazione(QStringLiteral("33333333333"), QStringLiteral("GAMMA SNC"));
        const char *sql = "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via) VALUES (?, ?, 58, 91, 'VIA ROMA')";
        picktest::exec(cur, sql, {"11111111111", "ALFA SRL"});
        picktest::exec(cur, sql, {"22222222222", "BETA SPA"});
        picktest::exec(cur, sql, {"33333333333", "GAMMA SNC"});
        picktest::writeIni(dir->path(), cur);
        pickList::azzeraRicerche();
        QVERIFY(picktest::start(dir->path()));
    }
    void cleanup() { picktest::tearDown(); }

    // "Lista delle dichiarazioni": the focus on the list, on the declaration passed in; Down
    // moves to the next one, Enter picks it.
    void dichiarazioniFrecceEInvio()
    {
        bool aperta = false;
        QString primaRiga, dopoGiu;
        picktest::quandoAperta<listDic>([&](listDic *w) {
            aperta = picktest::mostra(w);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->lv));
            primaRiga = riga(w->lv);
            tasto(Qt::Key_Down);
            dopoGiu = riga(w->lv);
            tasto(Qt::Key_Return);
            QVERIFY(w->chiusa());
        });
        QVERIFY(modal->showDichiarazioni(alfa, QString()));
        QVERIFY(aperta);
        QCOMPARE(primaRiga, QStringLiteral("ALFA SRL"));
        QCOMPARE(dopoGiu, QStringLiteral("BETA SPA"));
        QCOMPARE(nullToLng(modal->Key), beta);
        QCOMPARE(nullToStr(modal->Codice), QStringLiteral("22222222222"));
    }

    // The find bar: the name typed and Enter find the row, with the focus on the list; Enter
    // again picks it. A name the list does not hold: a beep, the text kept, nothing picked.
    void dichiarazioniDallaRicerca()
    {
        bool aperta = false;
        int beepNonTrovato = -1;
        QString trovata, testoRimasto;
        bool fuocoSullaLista = false, chiusaDopoNonTrovato = true;
        ScriptedMessages msgs;
        picktest::quandoAperta<listDic>([&](listDic *w) {
            aperta = picktest::mostra(w);
            // To the find bar, as the user goes there (Shift+Tab from the list).
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(w->fb->slt->Testo()->hasFocus());
            lettere(QStringLiteral("zeta"));
            const int beepPrima = msgs.beeps();
            tasto(Qt::Key_Return);
            beepNonTrovato = msgs.beeps() - beepPrima;
            testoRimasto = w->fb->Text();
            chiusaDopoNonTrovato = w->chiusa();
            QVERIFY(w->fb->slt->Testo()->hasFocus());
            // Typed again over the text left selected.
            lettere(QStringLiteral("gam"));
            tasto(Qt::Key_Return);
            fuocoSullaLista = QApplication::focusWidget() == w->lv;
            trovata = riga(w->lv);
            tasto(Qt::Key_Return);
        });
        QVERIFY(modal->showDichiarazioni(alfa, QString()));
        QVERIFY(aperta);
        QCOMPARE(beepNonTrovato, 1);
        QCOMPARE(testoRimasto, QStringLiteral("zeta"));
        QVERIFY(!chiusaDopoNonTrovato);
        QVERIFY(fuocoSullaLista);
        QCOMPARE(trovata, QStringLiteral("GAMMA SNC"));
        QCOMPARE(nullToLng(modal->Key), gamma);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // Down typed in the find bar moves the list's row, with the focus; Enter with no text
    // goes to the list without picking.
    void frecceDallaRicerca()
    {
        QString dopoGiu;
        bool fuocoDopoGiu = false, fuocoDopoInvio = false, chiusaDopoInvio = true;
        picktest::quandoAperta<listDic>([&](listDic *w) {
            picktest::mostra(w);
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(w->fb->slt->Testo()->hasFocus());
            tasto(Qt::Key_Return);
            fuocoDopoInvio = QApplication::focusWidget() == w->lv;
            chiusaDopoInvio = w->chiusa();
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(w->fb->slt->Testo()->hasFocus());
            tasto(Qt::Key_Down);
            fuocoDopoGiu = QApplication::focusWidget() == w->lv;
            dopoGiu = riga(w->lv);
        });
        QVERIFY(!modal->showDichiarazioni(alfa, QString()));
        QVERIFY(fuocoDopoInvio);
        QVERIFY(!chiusaDopoInvio);
        QVERIFY(fuocoDopoGiu);
        QCOMPARE(dopoGiu, QStringLiteral("BETA SPA"));
    }

    // Return held down, repeated as an X server repeats it (a release and a press at one
    // time): in the list opened by the press of that Return on the caller's button, or from
    // the find bar (empty: the first press goes to the list; with a name: it finds the row).
    // The repeats pick nothing; the list stays, on its row, until Return is pressed again.
    void invioTenuto_data()
    {
        QTest::addColumn<bool>("dallaRicerca");
        QTest::addColumn<QString>("ricerca");
        QTest::addColumn<QString>("rigaAttesa");   // the row the list is on after the key is let go
        QTest::newRow("held from the button that opened the list") << false << QString() << "BETA SPA";
        QTest::newRow("held in the empty find bar") << true << QString() << "BETA SPA";
        QTest::newRow("held in the find bar after a name") << true << QStringLiteral("gam") << "GAMMA SNC";
    }
    void invioTenuto()
    {
        QFETCH(bool, dallaRicerca);
        QFETCH(QString, ricerca);
        QFETCH(QString, rigaAttesa);
        bool aperta = false, chiusaDopoIlRilascio = true, fuocoSullaLista = false;
        QString rigaDopoIlRilascio;
        const tastiera::Stroke invio{Qt::Key_Return, {}};
        const QString cr = QStringLiteral("\r");
        const quint32 t = std::max<quint32>(battitura::orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
        battitura::orologio() = t + 10000;
        picktest::quandoAperta<listDic>([&](listDic *w) {
            aperta = picktest::mostra(w);
            if (dallaRicerca) {
                tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY(w->fb->slt->Testo()->hasFocus());
                lettere(ricerca);
                battitura::tieni(invio, cr, t, 12);
            } else {
                // The press came before the list, on the caller's button: its repeats and release.
                battitura::tenutoDaPrima(invio, cr, t, 12);
            }
            QCoreApplication::processEvents();
            chiusaDopoIlRilascio = w->chiusa();
            fuocoSullaLista = QApplication::focusWidget() == w->lv;
            rigaDopoIlRilascio = riga(w->lv);
            if (!w->chiusa()) tasto(Qt::Key_Return);
        });
        QVERIFY(modal->showDichiarazioni(beta, QString()));
        QVERIFY(aperta);
        QVERIFY(!chiusaDopoIlRilascio);
        QVERIFY(fuocoSullaLista);
        QCOMPARE(rigaDopoIlRilascio, rigaAttesa);
        // Picked by the Return pressed again.
        QCOMPARE(nullToStr(modal->Codice), rigaAttesa == QLatin1String("GAMMA SNC") ? QStringLiteral("33333333333") : QStringLiteral("22222222222"));
    }

    // "Anagrafiche": the focus on the list; F2 edits the firm of the row, from the list and
    // from the find bar; Enter picks the row.
    void anagraficheF2EInvio()
    {
        QStringList modificate;
        bool fuocoIniziale = false;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            picktest::mostra(w);
            fuocoIniziale = QApplication::focusWidget() == w->lv;
            tasto(Qt::Key_Down);
            tasto(Qt::Key_F2);
            if (w->sllEdit->isVisible()) modificate << nullToStr(w->slt[0]->value());
            premiChiudiPannello(w);
            // From the find bar.
            tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(w->fb->slt->Testo()->hasFocus());
            tasto(Qt::Key_F2);
            if (w->sllEdit->isVisible()) modificate << nullToStr(w->slt[0]->value());
            premiChiudiPannello(w);
            tasto(Qt::Key_Return);
        });
        QVERIFY(modal->showDitte(Value(QStringLiteral("11111111111"))));
        QVERIFY(fuocoIniziale);
        QCOMPARE(modificate, (QStringList{QStringLiteral("22222222222"), QStringLiteral("22222222222")}));
        QCOMPARE(nullToStr(modal->Key), QStringLiteral("22222222222"));
        QCOMPARE(nullToStr(modal->ragioneSociale()), QStringLiteral("BETA SPA"));
    }

    // "Anagrafiche": each command of its bar by its access key (the one table's, none of the
    // main window's menus), from the list and from the find bar, as its click: Alt+I picks
    // the row, Alt+M edits it, Alt+E deletes it after its question, Alt+C closes the register.
    void anagraficheTastiAccesso_data()
    {
        QTest::addColumn<QChar>("lettera");
        QTest::addColumn<bool>("dallaRicerca");
        for (bool ricerca : {false, true}) {
            const char *dove = ricerca ? " dalla ricerca" : "";
            QTest::newRow(qPrintable(QStringLiteral("Seleziona%1").arg(QLatin1String(dove)))) << QChar('i') << ricerca;
            QTest::newRow(qPrintable(QStringLiteral("Modifica%1").arg(QLatin1String(dove)))) << QChar('m') << ricerca;
            QTest::newRow(qPrintable(QStringLiteral("Elimina%1").arg(QLatin1String(dove)))) << QChar('e') << ricerca;
            QTest::newRow(qPrintable(QStringLiteral("Chiudi%1").arg(QLatin1String(dove)))) << QChar('c') << ricerca;
        }
    }
    void anagraficheTastiAccesso()
    {
        QFETCH(QChar, lettera);
        QFETCH(bool, dallaRicerca);
        ScriptedMessages msgs;
        msgs.answer(vbYes);
        bool pannello = false, chiusa = false;
        QString codice;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            picktest::mostra(w);
            tasto(Qt::Key_Down);
            if (dallaRicerca) {
                tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY(w->fb->slt->Testo()->hasFocus());
            }
            tasto(Qt::Key_A + (lettera.unicode() - 'a'), Qt::AltModifier);
            pannello = w->sllEdit->isVisible();
            if (pannello) codice = nullToStr(w->slt[0]->value());
            chiusa = w->chiusa();
            if (!chiusa) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        const bool scelta = modal->showDitte(Value(QStringLiteral("11111111111")));
        Connection c;
        QVERIFY(c.open(cur, true));
        const qint64 beta = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ditte WHERE codFisc = '22222222222'")).toLong();
        switch (lettera.unicode()) {
        case 'i':
            QVERIFY(scelta);
            QVERIFY(chiusa);
            QCOMPARE(nullToStr(modal->Key), QStringLiteral("22222222222"));
            break;
        case 'm':
            QVERIFY(pannello);
            QCOMPARE(codice, QStringLiteral("22222222222"));
            QVERIFY(!scelta);
            break;
        case 'e':
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.lastText().startsWith(QStringLiteral("Elimino ditta: BETA SPA")), qPrintable(msgs.lastText()));
            QCOMPARE(beta, 0);
            QVERIFY(!scelta);
            break;
        case 'c':
            QVERIFY(chiusa);
            QVERIFY(!scelta);
            break;
        }
        if (lettera != QLatin1Char('e')) {
            QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
            QCOMPARE(beta, 1);
        }
    }

    // "Modifica anagrafica ditta" by the keyboard alone: F2 on BETA, a field clicked and
    // typed over, the focus left in it, Alt+V: what was typed is taken in first (the first
    // change turns "Salva" on) and saved by the same key, read back from its column of
    // Ditte, "Salva" off again, the panel still open; a value the field refuses (a postcode
    // of the wrong form, a name emptied): the field's message, the focus still in the field
    // with what was typed, nothing stored, "Salva" as it was. Then Alt+H leaves the panel
    // (after the refusal: its question, No), the list with the focus.
    void anagrafichePannelloSalvaDaTastiera_data()
    {
        QTest::addColumn<int>("campo");          // the panel's slt index
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("messaggio");  // the field's refusal; "" accepted
        QTest::newRow("telefono") << 6 << "5557777" << "telefono" << QString();
        QTest::newRow("via") << 2 << "VIA NUOVA" << "via" << QString();
        QTest::newRow("ragione sociale") << 1 << "BETA NUOVA SPA" << "ragSoc" << QString();
        QTest::newRow("civico") << 3 << "12B" << "civico" << QString();
        QTest::newRow("C.A.P. errato") << 7 << "123" << "cap" << msgCapErrato;
        QTest::newRow("ragione sociale vuota") << 1 << "" << "ragSoc" << QStringLiteral("Attenzione, campo Ragione sociale richiesto.");
    }
    void anagrafichePannelloSalvaDaTastiera()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, colonna);
        QFETCH(QString, messaggio);
        const auto letto = [this, &colonna] {
            Connection c;
            return c.open(cur, true) ? c.scalar(QStringLiteral("SELECT %1 FROM Ditte WHERE codFisc = '22222222222'").arg(colonna)) : Value();
        };
        const Value prima = letto();
        ScriptedMessages msgs;
        if (!messaggio.isEmpty()) msgs.answer(vbOK).answer(vbNo);
        bool pannello = false, salvaSpento = false, fuocoNelCampo = false, dopoH = false, fuocoSullaLista = false;
        QString mostrato;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            picktest::mostra(w);
            tasto(Qt::Key_Down);
            tasto(Qt::Key_F2);
            QVERIFY(w->pannelloAperto());
            slxText *t = w->slt[size_t(campo)];
            QTest::mouseClick(t->Testo(), Qt::LeftButton);
            tasto(Qt::Key_Home);
            tasto(Qt::Key_End, Qt::ShiftModifier);
            tasto(Qt::Key_Delete);
            lettere(testo);
            QVERIFY(!w->slb[0]->isEnabled());
            tasto(Qt::Key_V, Qt::AltModifier);
            pannello = w->pannelloAperto();
            salvaSpento = !w->slb[0]->isEnabled();
            fuocoNelCampo = t->isAncestorOf(QApplication::focusWidget());
            mostrato = t->Text();
            tasto(Qt::Key_H, Qt::AltModifier);
            dopoH = !w->pannelloAperto();
            fuocoSullaLista = QApplication::focusWidget() == w->lv;
        });
        QVERIFY(!modal->showDitte(Value(QStringLiteral("11111111111"))));
        QVERIFY(pannello);
        QVERIFY(salvaSpento);
        QVERIFY(dopoH);
        QVERIFY(fuocoSullaLista);
        if (messaggio.isEmpty()) {
            QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
            QCOMPARE(nullToStr(letto()), testo);
            return;
        }
        // Refused: its message first, then the question of Alt+H (answered No).
        QVERIFY(msgs.boxes().size() >= 1);
        QCOMPARE(msgs.boxes().first().text, messaggio);
        QVERIFY(fuocoNelCampo);
        QCOMPARE(mostrato, testo);
        QCOMPARE(nullToStr(letto()), nullToStr(prima));
    }

    // "Anagrafiche" and its panel "Modifica anagrafica ditta": every command has its access
    // key, the one the table of the commands' keys gives it, shown underlined in its
    // caption; no key twice among the controls shown, none a letter of the main window's
    // menus (S, U, P); the find bar's arrows have none (Enter in its field looks).
    void anagraficheTastiLetti()
    {
        QStringList lista, pannello;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            picktest::mostra(w);
            lista = tastiMostrati(w);
            tasto(Qt::Key_F2);
            QVERIFY(w->pannelloAperto());
            pannello = tastiMostrati(w);
        });
        QVERIFY(!modal->showDitte(Value(QStringLiteral("11111111111"))));
        QCOMPARE(lista, (QStringList{"Selez&iona I", "&Modifica M", "&Elimina E", "&Chiudi C"}));
        QCOMPARE(pannello, (QStringList{"Selez&iona I", "&Modifica M", "&Elimina E", "&Chiudi C", "Sal&va V", "C&hiudi H"}));
        for (const QStringList &tasti : {lista, pannello}) {
            QStringList lettere;
            for (const QString &t : tasti) lettere << t.right(1);
            for (const QString &l : std::as_const(lettere)) {
                QCOMPARE(lettere.count(l), 1);
                QVERIFY2(!QStringList({"S", "U", "P"}).contains(l), qPrintable(l));
            }
        }
    }

private:
    // The commands of the register shown (its bar, its panel's buttons; not the find bar's
    // arrows), each as it is drawn with its key and the key itself, which must be the one
    // the table of the commands' keys gives it.
    static QStringList tastiMostrati(Anagrafiche *w)
    {
        QStringList out;
        QList<QWidget *> comandi;
        for (tbButton *b : w->tbb) comandi << b;
        for (slxButton *b : w->slb) comandi << b;
        for (QWidget *c : comandi) {
            if (!c->isVisible()) continue;
            auto *t = qobject_cast<tbButton *>(c);
            auto *b = qobject_cast<slxButton *>(c);
            const QString mostrato = t ? t->testoMostrato() : b->testoMostrato();
            const QString tasto = t ? t->accessKey() : b->accessKey();
            if (QString(tastiComandi::tastoDi(c)) != tasto.toUpper()) out << QStringLiteral("%1: not the table's key").arg(mostrato);
            out << QStringLiteral("%1 %2").arg(mostrato, tasto.toUpper());
        }
        for (tbButton *b : w->fb->tbn)
            if (!b->accessKey().isEmpty()) out << QStringLiteral("find bar: ") + b->accessKey();
        return out;
    }

    // The panel's "Chiudi" (no change: no question); the list comes back with the focus.
    static void premiChiudiPannello(Anagrafiche *w)
    {
        if (!w->sllEdit->isVisible()) return;
        QTest::mouseClick(w->slb[1], Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!w->sllEdit->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->lv));
    }
};

QTEST_MAIN(TestTastiListe)
#include "tst_tastiListe.moc"
