// A value still being typed is never lost, whatever road leaves the record or the
// window: the navigator, "Nuova scheda"/"Nuovo modulo", "Chiudi", Esc, a menu entry,
// the main window's close. The keys are typed as the keyboard sends them and the road
// is taken at once, with the mouse on the real button (which takes the focus from the
// field without checking it) or with the key; the window's own question comes first:
// Yes saves what was typed, No drops it and the road goes on, Cancel keeps the window
// with the text still there. A sheet with a module docked below it asks about its own
// changes too, after the module.
// Here a unit typed alone, keys before the box, the lists, the registration, the registry
// of firms, the docked modules, a new sheet then a menu, a code from the registry; every
// road out of each sheet and module in tst_digitato.
#include "digitato.h"

class TestDigitatoCasi : public Digitato {
    Q_OBJECT

private slots:
    void init() { prepara(); }
    void cleanup() { riordina(); }


    // A unit box changed alone, with the keyboard or picked with the mouse, the focus left
    // in it, as the quantity beside it is: every road out asks the window's question; Yes
    // stores the unit, No drops it, Cancel keeps it with the focus in the box. The waste
    // sheet, the modules of the waste, intermediation, vehicles and packaging, the
    // packaging summary.
    void unitaDaSola_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("via");
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<int>("risposta");
        for (const QString &f : finestreDelleStrade + QStringList{QStringLiteral("IMB")}) {
            for (Via v : {Navigatore, Chiudi, Esc, Menu, Riquadro}) {
                if (v == Navigatore && f == QLatin1String("IMB")) continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 Si").arg(f, nome(v)))) << f << int(v) << false << int(vbYes);
            }
            QTest::newRow(qPrintable(QStringLiteral("%1 mouse Chiudi Si").arg(f))) << f << int(Chiudi) << true << int(vbYes);
            QTest::newRow(qPrintable(QStringLiteral("%1 mouse Esc No").arg(f))) << f << int(Esc) << true << int(vbNo);
            QTest::newRow(qPrintable(QStringLiteral("%1 menu Annulla").arg(f))) << f << int(Menu) << false << int(vbCancel);
        }
    }
    void unitaDaSola()
    {
        QFETCH(QString, finestra);
        QFETCH(int, via);
        QFETCH(bool, mouse);
        QFETCH(int, risposta);
        QVERIFY(avvia());
        Finestra f;
        QString colonnaUnita = QStringLiteral("umiMod");
        if (finestra == QLatin1String("IMB")) {
            apriVoce(QStringLiteral("sms10"));
            auto *s = aperto<schedaBase>();
            QVERIFY(s);
            f.scheda = s;
            auto *ts = s->findChild<QTabBar *>();
            QVERIFY(ts);
            // "Riepilogo attività"
            QTest::mouseClick(ts, Qt::LeftButton, {}, ts->tabRect(ts->count() - 1).center());
            QCoreApplication::processEvents();
            f.campo = campo(s, QStringLiteral("qtaGiac"));
            f.tabella = QStringLiteral("SezImb");
            f.chiave = QStringLiteral("siID");
            f.id = imb_;
            colonnaUnita = QStringLiteral("umiGiac");
        } else {
            f = apri(finestra);
            if (finestra == QLatin1String("RIF")) colonnaUnita = QStringLiteral("umiProd");
        }
        QVERIFY(f.scheda);
        QVERIFY(f.campo);
        QVERIFY(f.id > 0);
        f.colonna = colonnaUnita;
        QWidget *w = f.modulo ? static_cast<QWidget *>(f.modulo) : f.scheda.data();
        QPointer<QWidget> guardia(w);
        comboKgt *u = unita(w, colonnaUnita);
        QVERIFY(u);
        QCOMPARE(salvato(f).toLong(), 1);
        sceltaT(u, f.campo, mouse);
        if (QTest::currentTestFailed()) return;

        ScriptedMessages sm;
        sm.answer(risposta);
        QVERIFY(prendi(w, Via(via), f.scheda));

        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        // The window's question first (a sheet below a module asks its own after it).
        QVERIFY2(!testi.isEmpty() && testi.first() == domanda, qPrintable(testi.join(QStringLiteral(" | "))));
        if (!f.modulo || via != Riquadro) QCOMPARE(testi.size(), 1);
        QCOMPARE(salvato(f).toLong(), risposta == vbYes ? 2 : 1);
        if (risposta == vbCancel) {
            QVERIFY(guardia);
            QCOMPARE(u->Text(), QStringLiteral("t"));
            if (!mouse) QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(u->comboBox()));
            QVERIFY(dialoghi_.isEmpty());
        } else if (via == Navigatore) {
            QVERIFY(guardia);
        } else if (via == Menu) {
            QVERIFY(!guardia);
            QCOMPARE(dialoghi_, QStringList{QStringLiteral("Estrazione delle dichiarazioni")});
        } else {
            QVERIFY(!guardia);
        }
    }

    // The RT module of the waste sheet, a new module: a fiscal code with a wrong check
    // character (or none), Tab, and the name typed on at once, the keys queued while the
    // question opened (a real box, shown). No key typed before it appeared answers it nor
    // reaches a field: "N" answers nothing, a blank neither "Sì" nor OK; the key pressed
    // after a pause answers.
    void tastiPrimaDelBox_data()
    {
        QTest::addColumn<QString>("digitati");
        QTest::addColumn<QString>("risposta");     // pressed after a pause; "" none
        QTest::addColumn<bool>("fuocoSulCodice");  // afterwards
        QTest::addColumn<QString>("rimasta");      // the box still up after the keys
        const QString errato = QStringLiteral("RSSMRA80A01H501X");
        QTest::newRow("N typed on, No") << errato + "\tNERI LUIGI" << "n" << true << "";
        QTest::newRow("blank typed on, No") << errato + "\tVERDI LUIGI SNC" << "n" << true << "";
        QTest::newRow("blank typed on, Si") << errato + "\tVERDI LUIGI SNC" << "s" << false << "";
        QTest::newRow("N typed on, no answer") << errato + "\tNERI LUIGI" << "" << true
                                               << "Attenzione, codice fiscale errato,\nconfermi codice digiato?";
        QTest::newRow("no code, blank typed on") << "\tLUIGI ROSSI" << "" << true << "Attenzione, Codice fiscale richiesto.";
    }
    void tastiPrimaDelBox()
    {
        QFETCH(QString, digitati);
        QFETCH(QString, risposta);
        QFETCH(bool, fuocoSulCodice);
        QFETCH(QString, rimasta);
        QPointer<moduleFrame> m;
        counterpart *cp = nuovoRT(m);
        QVERIFY(cp);
        clic(cp->sltCodFisc->Testo());
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QList<battitura::Tratto> tratti{{digitati}};
        if (!risposta.isEmpty()) tratti << battitura::Tratto{risposta, 2000};
        const battitura::Esito e = battitura::accodaConBox(tratti);
        QCoreApplication::processEvents();
        QCOMPARE(e.boxRimasti, rimasta.isEmpty() ? QStringList() : QStringList{rimasta});
        QVERIFY(m);
        const QString codice = digitati.section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(cp->sltNome->Text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), fuocoSulCodice ? cp->sltCodFisc->Testo() : cp->sltNome->Testo());
    }

    // The RT module of the waste sheet: a municipality that begins several names, Tab, and
    // the street, Tab, the number typed on at once: the list of the names, opened by itself,
    // takes none of those keys, nor does the municipality field; the list is worked with the
    // keys pressed after it appeared.
    void listaComuniNelModulo()
    {
        QPointer<moduleFrame> m;
        counterpart *cp = nuovoRT(m);
        QVERIFY(cp);
        ScriptedMessages sm;
        // The code and the name, then the municipality.
        clic(cp->sltCodFisc->Testo());
        QTest::keyClicks(cp->sltCodFisc->Testo(), "RSSMRA80A01H501U");
        QTest::keyClick(cp->sltCodFisc->Testo(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        clic(cp->sltNome->Testo());
        QTest::keyClicks(cp->sltNome->Testo(), "ROSSI MARIO");
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QVERIFY(cp->cmbCom->isVisible());
        QTest::mouseClick(cp->cmbCom->comboBox(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cp->cmbCom->comboBox()));
        battitura::accoda({{QStringLiteral("a\tCORSO FRANCIA\t10")}});
        QTRY_VERIFY(cp->cmbCom->comboBox()->view()->isVisible());
        QCOMPARE(cp->cmbCom->ListCount(), 4);
        QCOMPARE(cp->cmbCom->Text(), QStringLiteral("AFFILE"));
        QCOMPARE(cp->sltVia->Text(), QString());
        QCOMPARE(cp->sltCivico->Text(), QString());
        // Seen, the list is worked: ANDRIA, Enter.
        battitura::accoda({{QStringLiteral("\x2\x2\x2\r")}});
        QTRY_VERIFY(!cp->cmbCom->comboBox()->view()->isVisible());
        QCOMPARE(cp->cmbCom->Text(), QStringLiteral("ANDRIA"));
        QVERIFY(sm.boxes().isEmpty());
    }

    // The registration: the e-mail typed, then a road out of it. Tab goes to "Chiudi",
    // which checks nothing: the e-mail stays on screen and "Registra" saves it.
    void registrazione_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<int>("risposta");   // 0: no question expected
        QTest::addColumn<bool>("salvata");
        QTest::addColumn<bool>("chiusa");
        QTest::newRow("Tab, Registra") << "Tab" << 0 << true << false;
        for (const char *v : {"Chiudi", "Esc"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 Si").arg(QLatin1String(v)))) << v << int(vbYes) << true << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 No").arg(QLatin1String(v)))) << v << int(vbNo) << false << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 Annulla").arg(QLatin1String(v)))) << v << int(vbCancel) << false << false;
        }
    }
    void registrazione()
    {
        QFETCH(QString, via);
        QFETCH(int, risposta);
        QFETCH(bool, salvata);
        QFETCH(bool, chiusa);
        QVERIFY(avvia());
        const QString email = QStringLiteral("mario.rossi@pec.it");
        QStringList testi;
        bool aperta = false, registraAbilitato = false;
        QString mostrato;
        setModalRunner([&](QDialog *d) {
            auto *r = qobject_cast<Registra *>(d);
            if (!r) return int(QDialog::Rejected);
            r->show();
            r->activateWindow();
            if (!QTest::qWaitForWindowActive(r)) qWarning("registration not active");
            tasti(r->slt[8], email);
            ScriptedMessages sm;
            if (risposta) sm.answer(risposta);
            if (via == QLatin1String("Tab")) {
                QTest::keyClick(r->slt[8]->Testo(), Qt::Key_Tab);
                QCoreApplication::processEvents();
                mostrato = r->slt[8]->Text();
                registraAbilitato = r->slb[0]->isEnabled();
                clic(r->slb[0]);
            } else if (via == QLatin1String("Chiudi")) {
                clic(r->slb[1]);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
            for (const auto &b : sm.boxes()) testi << b.text;
            aperta = r->isVisible();
            if (!aperta) mostrato = r->slt[8]->Text();
            else if (via != QLatin1String("Tab")) mostrato = r->slt[8]->Text();
            return int(QDialog::Rejected);
        });
        mainForm::instance()->voce(QStringLiteral("smu20"))->trigger();
        QCoreApplication::processEvents();
        if (via == QLatin1String("Tab")) {
            // The text typed is still there, and "Registra" takes it.
            QCOMPARE(mostrato, email);
            QVERIFY(registraAbilitato);
            QCOMPARE(testi, QStringList());
        } else {
            QCOMPARE(testi, QStringList{QStringLiteral("Attenzione dati cambiati, vuoi salvarli?")});
            if (!chiusa) QCOMPARE(mostrato, email);
        }
        QCOMPARE(aperta, !chiusa);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT email FROM Setup")).toString(), salvata ? email : QString());
    }

    // The register of firms: a firm being edited, "Civico" 54 typed over with 55, then a
    // road out of the window or of the panel.
    void registroDitte_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<int>("risposta");
        // Typed and committed with Tab first: the panel's changed flag alone asks.
        QTest::addColumn<bool>("tab");
        const struct { int r; const char *nome; } risposte[] = {{vbYes, "Si"}, {vbNo, "No"}, {vbCancel, "Annulla"}};
        for (bool tab : {false, true})
            for (const char *v : {"Esc", "Chiudi", "chiusura", "Chiudi pannello"})
                for (const auto &r : risposte)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2%3").arg(QLatin1String(v), QLatin1String(r.nome),
                                                                          tab ? QStringLiteral(" after Tab") : QString())))
                        << v << r.r << tab;
    }
    void registroDitte()
    {
        QFETCH(QString, via);
        QFETCH(int, risposta);
        QFETCH(bool, tab);
        bool pendente = false, salva = true;
        QVERIFY(avvia());
        QStringList testi;
        bool aperta = false, pannello = false;
        QString mostrato;
        nelRegistro([&](Anagrafiche *w) {
            tasti(w->slt[3], QStringLiteral("55"));
            if (tab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCoreApplication::processEvents();
                pendente = w->slt[3]->entryPending();
                salva = w->slb[0]->isEnabled();
            }
            ScriptedMessages sm;
            sm.answer(risposta);
            if (via == QLatin1String("Esc")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else if (via == QLatin1String("Chiudi")) {
                clic(w->tbb.back());
            } else if (via == QLatin1String("chiusura")) {
                w->close();
            } else {
                clic(w->slb[1]);
            }
            QCoreApplication::processEvents();
            for (const auto &b : sm.boxes()) testi << b.text;
            aperta = w->isVisible();
            pannello = w->pannelloAperto();
            mostrato = w->slt[3]->Text();
        });
        // After Tab the number is taken in and the panel counts as changed.
        QVERIFY(!pendente);
        QVERIFY(salva);
        QCOMPARE(testi, QStringList{QStringLiteral("Attenzione dati cambiati, vuoi salvarli?")});
        QCOMPARE(scalar(db_, QStringLiteral("SELECT civico FROM Ditte WHERE codFisc = '12345678903'")).toString(),
                 risposta == vbYes ? QStringLiteral("55") : QStringLiteral("54"));
        if (risposta == vbCancel) {
            QVERIFY(aperta);
            QVERIFY(pannello);
            QCOMPARE(mostrato, QStringLiteral("55"));
        } else if (via == QLatin1String("Chiudi pannello")) {
            QVERIFY(aperta);
            QVERIFY(!pannello);
        } else {
            QVERIFY(!aperta);
        }
    }

    // The register of firms: a firm being edited, 99 typed in "CAP" without Tab, the
    // panel's "Chiudi": the question first, never the refusal alone. Yes checks the
    // postcode (its message, the panel stays with "99"), and the next "Chiudi" asks
    // again; No leaves the panel writing nothing, and the window then closes without a
    // question.
    void registroDittePannelloCap_data()
    {
        QTest::addColumn<bool>("primaSi");
        QTest::newRow("Si, then No") << true;
        QTest::newRow("No") << false;
    }
    void registroDittePannelloCap()
    {
        QFETCH(bool, primaSi);
        QVERIFY(avvia());
        QStringList testi, dopo;
        bool pannelloDopoSi = false, pannello = true, aperta = true;
        QString mostrato;
        nelRegistro([&](Anagrafiche *w) {
            tasti(w->slt[7], QStringLiteral("99"));
            ScriptedMessages sm;
            if (primaSi) {
                sm.answer(vbYes).answer(vbOK);
                clic(w->slb[1]);
                pannelloDopoSi = w->pannelloAperto();
                mostrato = w->slt[7]->Text();
            }
            sm.answer(vbNo);
            clic(w->slb[1]);
            pannello = w->pannelloAperto();
            for (const auto &b : sm.boxes()) testi << b.text;
            ScriptedMessages nessuna;
            clic(w->tbb.back());   // the window's "Chiudi"
            for (const auto &b : nessuna.boxes()) dopo << b.text;
            aperta = w->isVisible();
        });
        const QString domandaDati = QStringLiteral("Attenzione dati cambiati, vuoi salvarli?");
        if (primaSi) {
            QCOMPARE(testi, (QStringList{domandaDati, QStringLiteral("Attenzione, C.A.P. digitato formalmente errato."), domandaDati}));
            QVERIFY(pannelloDopoSi);
            QCOMPARE(mostrato, QStringLiteral("99"));
        } else {
            QCOMPARE(testi, QStringList{domandaDati});
        }
        QVERIFY(!pannello);
        QCOMPARE(dopo, QStringList());
        QVERIFY(!aperta);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT cap FROM Ditte WHERE codFisc = '12345678903'")).toString(),
                 QStringLiteral("00118"));
    }

    // A sheet changed, then a window docked below it (a module unchanged or being typed
    // into, the catalogue tree): a menu entry and the main window's close ask the docked
    // module first, then the sheet, each its own question.
    void agganciati_data()
    {
        QTest::addColumn<QString>("agganciato");   // "TE", "DR" (typed into), "albero"
        QTest::addColumn<QString>("via");          // "menu", "chiusura"
        QTest::addColumn<QList<int>>("risposte");  // in the order asked
        QTest::addColumn<bool>("moduloSalvato");
        QTest::addColumn<bool>("schedaSalvata");
        for (const char *via : {"menu", "chiusura"}) {
            for (const char *ag : {"TE", "albero"}) {
                const QString n = QStringLiteral("%1 %2 ").arg(QLatin1String(ag), QLatin1String(via));
                QTest::newRow(qPrintable(n + "Si")) << ag << via << QList<int>{vbYes} << false << true;
                QTest::newRow(qPrintable(n + "No")) << ag << via << QList<int>{vbNo} << false << false;
                QTest::newRow(qPrintable(n + "Annulla")) << ag << via << QList<int>{vbCancel} << false << false;
            }
            const QString n = QStringLiteral("DR %1 ").arg(QLatin1String(via));
            QTest::newRow(qPrintable(n + "Si Si")) << "DR" << via << QList<int>{vbYes, vbYes} << true << true;
            QTest::newRow(qPrintable(n + "Si No")) << "DR" << via << QList<int>{vbYes, vbNo} << true << false;
            QTest::newRow(qPrintable(n + "No Si")) << "DR" << via << QList<int>{vbNo, vbYes} << false << true;
            QTest::newRow(qPrintable(n + "No No")) << "DR" << via << QList<int>{vbNo, vbNo} << false << false;
            QTest::newRow(qPrintable(n + "Annulla")) << "DR" << via << QList<int>{vbCancel} << false << false;
            QTest::newRow(qPrintable(n + "No Annulla")) << "DR" << via << QList<int>{vbNo, vbCancel} << false << false;
        }
    }
    void agganciati()
    {
        QFETCH(QString, agganciato);
        QFETCH(QString, via);
        QFETCH(QList<int>, risposte);
        QFETCH(bool, moduloSalvato);
        QFETCH(bool, schedaSalvata);
        QVERIFY(avvia());
        apriVoce(QStringLiteral("smRIF"));
        QPointer<SezRif> s = aperto<SezRif>();
        QVERIFY(s);
        // "Rifiuto trasportato dal dichiarante": 9, and Tab ("Salva scheda" enabled).
        slxText *tras = campo(s, QStringLiteral("qtaTras"));
        QVERIFY(tras);
        tasti(tras, QStringLiteral("9"));
        QTest::keyClick(tras->Testo(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(s->slb[7]->isEnabled());
        QPointer<moduleFrame> mod;
        int idModulo = 0;
        if (agganciato == QLatin1String("albero")) {
            clic(s->slb[1]);
        } else {
            clic(s->slb[agganciato == QLatin1String("TE") ? 4 : 5]);
            mod = moduloAperto();
            QVERIFY(mod);
            idModulo = mod->idModulo();
            if (agganciato == QLatin1String("DR")) tasti(campo(mod, QStringLiteral("qtaMod")), QStringLiteral("7321"));
        }
        const int domande = risposte.size();
        ScriptedMessages sm;
        for (int r : risposte) sm.answer(r);
        QPointer<mainForm> m = mainForm::instance();
        if (via == QLatin1String("menu")) m->voce(QStringLiteral("sme2"))->trigger();
        else m->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        QCOMPARE(testi, QStringList(domande, domanda));
        QCOMPARE(scalar(db_, QStringLiteral("SELECT qtaTras FROM SezRif WHERE rifID = ?"), {Value(rif2_)}).toCurrency().raw,
                 schedaSalvata ? qint64(90000) : qint64(0));
        if (agganciato == QLatin1String("DR"))
            QCOMPARE(scalar(db_, QStringLiteral("SELECT qtaMod FROM ModRif WHERE mrID = ?"), {Value(idModulo)}).toCurrency().raw,
                     moduloSalvato ? qint64(7321) * 10000 : qint64(100000));
        const bool annullato = risposte.last() == vbCancel;
        if (annullato) {
            QVERIFY(s);
            QVERIFY(s->slb[7]->testAttribute(Qt::WA_ForceDisabled) == false);
            if (agganciato == QLatin1String("DR")) {
                QVERIFY(mod);
                // Cancelled at the module: what was typed is there. Answered No there and
                // cancelled at the sheet: the module shows what is stored.
                slxText *q = campo(mod, QStringLiteral("qtaMod"));
                if (risposte.first() == vbCancel) QVERIFY(q->Text().remove(QLatin1Char('.')).startsWith(QLatin1String("7321")));
                else {
                    QVERIFY2(!q->Text().remove(QLatin1Char('.')).startsWith(QLatin1String("7321")), qPrintable(q->Text()));
                    QCOMPARE(q->value().toCurrency().raw, qint64(100000));
                }
            }
            QVERIFY(dialoghi_.isEmpty());
        } else {
            QVERIFY(!s);
            if (via == QLatin1String("menu")) QCOMPARE(dialoghi_, QStringList{QStringLiteral("Estrazione delle dichiarazioni")});
            else QVERIFY(!db);
        }
    }

    // A sheet just opened on a declaration without sheets: its code is empty, never typed
    // into, and required. A menu entry switches with no message and no question.
    void schedaNuovaPoiMenu_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::newRow("RIF") << "smRIF";
        QTest::newRow("INT") << "smINT";
    }
    void schedaNuovaPoiMenu()
    {
        QFETCH(QString, voce);
        QVERIFY(avvia());
        exec(db_, QStringLiteral("DELETE FROM SezRif"));
        exec(db_, QStringLiteral("DELETE FROM SezInt"));
        apriVoce(voce);
        QCOMPARE(mainForm::instance()->formCaricati().size(), 1);
        QPointer<QWidget> scheda = mainForm::instance()->formCaricati().first();
        ScriptedMessages sm;
        mainForm::instance()->voce(QStringLiteral("sme2"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(sm.boxes().size(), 0);
        QVERIFY(!scheda);
        QCOMPARE(dialoghi_, QStringList{QStringLiteral("Estrazione delle dichiarazioni")});
    }

    // A counterpart's fiscal code typed on a new module, its name and address loaded from
    // the register of firms: no one's change, in every family ("Salva modulo" comes on with
    // the next one), and a menu entry asks nothing; its street typed over, a change, and the
    // menu entry asks.
    void codiceDalRegistro_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<bool>("cambiato");
        for (const char *f : {"DR", "INT+UO", "AUT+RT-VEIC", "IMB+RT-IMB"})
            for (const bool c : {false, true})
                QTest::newRow(qPrintable(QString::fromLatin1(f) + (c ? QStringLiteral(" changed") : QString()))) << QString::fromLatin1(f) << c;
    }
    void codiceDalRegistro()
    {
        QFETCH(QString, finestra);
        QFETCH(bool, cambiato);
        QVERIFY(avvia());
        exec(db_, QStringLiteral("INSERT OR REPLACE INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                 "VALUES ('01234567897', 'ACME SRL', 58, 91, 'VIA APPIA', '3', '00118')"));
        Finestra f = apri(finestra);
        QVERIFY(f.modulo);
        auto *cp = f.modulo->findChild<counterpart *>();
        QVERIFY(cp);
        ScriptedMessages sm;
        clic(f.modulo->btnNuovo);
        digita(cp->sltCodFisc, QStringLiteral("01234567897"));
        QCOMPARE(nullToStr(cp->sltNome->value()), QStringLiteral("ACME SRL"));
        if (cambiato) digita(cp->sltVia, QStringLiteral("VIA NUOVA"));
        QCOMPARE(f.modulo->btnSalva->isEnabled(), cambiato);
        if (cambiato) sm.answer(vbCancel);
        mainForm::instance()->voce(QStringLiteral("sme2"))->trigger();
        QCoreApplication::processEvents();
        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        QCOMPARE(testi, cambiato ? QStringList{domanda} : QStringList());
        QCOMPARE(bool(f.modulo), cambiato);
    }
};

QTEST_MAIN(TestDigitatoCasi)
#include "tst_digitatoCasi.moc"
