// Keys on a real X server with a window manager (schermo.h: Xvfb and openbox, the program's
// test build started as its own process, keys and clicks sent through the server with
// xdotool). The server repeats a key held down as a keyboard does: from 0.66 s after its
// press, every 40 ms, a release and a press at one same time.
//
// - Return held down on each road where its repeats used to act again: the button pressed
//   once; the question its press asked not answered by the repeats (still up when the key
//   is let go, and answered by a Return pressed again once read); one list opened and left
//   open; one printout; in a field, the focus one field on, no further.
// - A key held down on each road where its press brings up another window or moves the
//   focus to another control: the press acts, none of its repeats (Return on a button that
//   opens a module or a new sheet, on a firm of the register that fills a module, on the
//   list of the modules; Esc in an open cell of a grid): no box, the focus where the press
//   left it, nothing stored.
// - A digit held down on a closed cell of a grid: its press opens the cell and types
//   itself, its repeats go on typing there as in an entry field, until the quantity is full;
//   Tab takes it in and "Salva scheda" stores it.
// - "Annulla" at the question of a click on "Privati" (the waste RT with a foreign code
//   being typed, the vehicles' RT with a quantity being typed), by Esc or by Tab and
//   Return: the focus back in the field, its text and caret as left, the next key there.
//
// Each row starts the program on a database of its own. The test waits for states (the
// program's answer, a window shown), never for a time, but for the pause the key guard of
// the boxes asks before a key answers (GuardiaTasti::pausa), as a user reads the box.
#include <QtTest>
#include "inifile.h"
#include "msgservice.h"
#include "prova.h"
#include "schermo.h"
#include "sqldb.h"

using namespace schermo;

namespace {

enum class Tenuta { RifChiudi, RicChiudi, Elimina, SelezionaDichiarazione, Stampa, RicercaDitte, DataSA1 };
enum class Altrove { ModuliUO, ModuliDrTra, ModuliDrCr, NuovaRif, DittaInRT, EscInCella, ListaModuli };
enum class Annulla { Esc, TabInvio };

// The held key's repeats waited for before it is let go: past "Salva" from SA1's "Data"
// (two moves) with some to spare.
constexpr int ripetizioni = 20;

} // namespace

class tst_tenuto : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<Programma> p_;
    std::unique_ptr<Utente> u_;
    QString cartella_, db_, aperti_;

    // A new database (the tests' one, with an RIF sheet of 170504 with two TE modules, an
    // SA-RIC sheet, an export in the log, a firm in the register, an AUT sheet with a stored
    // RT-VEIC module, a ROT sheet, a CR sheet with a row of 200121) and the program started
    // on it.
    bool avvia(QString *perche)
    {
        int sa1 = 0;
        if (!archivio(db_, &sa1)) {
            *perche = QStringLiteral("the fixture database was not made");
            return false;
        }
        Connection c;
        if (!c.open(db_, false)) return false;
        const Value sa{sa1};
        bool ok = c.exec(QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaProd, umiProd) VALUES (?, '170504', -1, 50000, 1)"), {sa});
        const Value rif{c.lastInsertRowId()};
        for (const char *te : {"00743110157', 'BETA SPA", "12345678903', 'GAMMA SRL"})
            ok = ok && c.exec(QStringLiteral("INSERT INTO ModRif (RifID, tipoMod, codFisc, ragSoc) VALUES (?, 3, '%1')").arg(QLatin1String(te)), {rif});
        ok = ok && c.exec(QStringLiteral("INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 2)"), {sa});
        ok = ok && c.exec(QStringLiteral("INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 2, 21)"), {sa});
        ok = ok && c.exec(QStringLiteral("INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, '200121', 1, 10000, 1)"),
                          {Value{c.lastInsertRowId()}});
        ok = ok && c.exec(QStringLiteral("INSERT INTO SezRic (saID, scFraz, scR3) VALUES (?, 1, -1)"), {sa});
        ok = ok && c.exec(QStringLiteral("INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES ('2026-02-01 10:00:00', ?, 58, 1)"), {sa});
        ok = ok && c.exec(QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via) VALUES ('00743110157', 'BETA SPA', 58, 91, 'VIA MILANO')"));
        ok = ok && c.exec(QStringLiteral("INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)"), {sa});
        const Value vfu{c.lastInsertRowId()};
        ok = ok && c.exec(QStringLiteral("INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160104', 10000, 1)"), {vfu});
        ok = ok && c.exec(QStringLiteral("INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, qtaMod, umiMod) "
                                         "VALUES (?, '160104', 1, '00743110157', 'BETA SPA', 58, 91, 'VIA MILANO', 30000, 1)"),
                          {vfu});
        c.close();
        if (!ok) {
            *perche = QStringLiteral("the rows of the test were not written");
            return false;
        }
        const QString ini = cartella_ + QStringLiteral("/qub2026.ini");
        iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), db_);
        iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
        QFile::remove(aperti_);
        return p_->avvia(cartella_, perche);
    }

    QString valore(const QString &sql) { return scalare(db_, sql); }
    bool esegui(const QString &sql)
    {
        Connection c;
        return c.open(db_, false) && c.exec(sql);
    }
    Stato stato() { return p_->stato(); }
    bool modale(const QString &classe)
    {
        return attendi([&] { return stato().modale == classe; });
    }
    bool finestra(const QString &titolo)
    {
        return attendi([&] { return stato().aperta(titolo); });
    }
    int comparse(const QString &classe) { return p_->chiedi(QStringLiteral("comparse ") + classe).section(QLatin1Char(' '), 1).toInt(); }
    // The presses and releases of `tasto` the program has received.
    QPair<int, int> tasti(const QString &tasto)
    {
        const QStringList r = p_->chiedi(QStringLiteral("tasti ") + tasto).split(QLatin1Char(' '));
        return r.size() == 3 ? qMakePair(r[1].toInt(), r[2].toInt()) : qMakePair(-1, -1);
    }
    bool xdotool(const QStringList &args) { return server_->esegui(QStringLiteral("xdotool"), args) == 0; }
    bool clicSu(const QString &cosa)
    {
        QPoint pt;
        return attendi([&] { return p_->punto(cosa, &pt); }) && u_->clic(pt);
    }
    bool menu(const QStringList &percorso)
    {
        for (int i = 0; i < percorso.size(); ++i)
            if (!clicSu((i == 0 ? QStringLiteral("menu ") : QStringLiteral("voce ")) + percorso[i])) return false;
        return true;
    }
    // The focus on a button as a hand gives it without pressing it: the button pressed with
    // the mouse, the pointer slid off it, released away.
    bool fuocoSenzaPremere(const QString &pulsante)
    {
        QPoint pt;
        if (!attendi([&] { return p_->punto(QStringLiteral("pulsante ") + pulsante, &pt); })) return false;
        const QString x = QString::number(pt.x());
        if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), x, QString::number(pt.y()), QStringLiteral("mousedown"),
                      QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("--sync"), x, QString::number(pt.y() - 80),
                      QStringLiteral("mouseup"), QStringLiteral("1")}))
            return false;
        return attendi([&] {
            const QString f = stato().fuoco;
            return f.startsWith(QLatin1String("slxButton:")) || f.startsWith(QLatin1String("QPushButton:"));
        });
    }
    // A value typed into the field beside the caption, over what it shows.
    bool scrivi(const QString &campo, const QString &testo)
    {
        return clicSu(QStringLiteral("campo ") + campo) && u_->tasti({QStringLiteral("Home"), QStringLiteral("shift+End")}) &&
               u_->scrivi(testo);
    }
    // A key (Return, or the X name of another: "Escape") held down until the program has
    // received its press and `ripetizioni` of its repeats, then let go; back once the program
    // has handled the release and every key before it (a Shift pressed after it has reached
    // the program: the server hands the keys on in their order).
    bool tieni(const QString &tasto = QStringLiteral("Return"))
    {
        // The observer counts the keys by Qt's portable names.
        const QString nome = tasto == QLatin1String("Escape") ? QStringLiteral("Esc") : tasto;
        const int prima = tasti(nome).first;
        if (prima < 0 || !xdotool({QStringLiteral("keydown"), tasto})) return false;
        const bool ripetuto = attendi([&] { return tasti(nome).first >= prima + 1 + ripetizioni; });
        if (!xdotool({QStringLiteral("keyup"), tasto})) return false;
        if (!ripetuto) {
            qWarning("the server repeats no key held down (its autorepeat is off), or the program took no key");
            return false;
        }
        const int shift = tasti(QStringLiteral("Shift")).second;
        return u_->tasti({QStringLiteral("shift")}) && attendi([&] { return tasti(QStringLiteral("Shift")).second > shift; });
    }
    // The box up, read by the user: past the key guard's pause since it is on the screen.
    bool letto()
    {
        if (!attendi([&] { return !p_->box().isEmpty(); })) return false;
        QElapsedTimer visto;
        visto.start();
        while (visto.elapsed() < GuardiaTasti::pausa + 250) QThread::msleep(10);
        return true;
    }
    QStringList aperti()
    {
        QFile f(aperti_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        server_ = std::make_unique<Server>();
        QString perche;
        QVERIFY2(server_->avvia(&perche), qPrintable(perche));
        p_ = std::make_unique<Programma>(*server_);
        u_ = std::make_unique<Utente>(*server_);
        cartella_ = dir_.filePath(QStringLiteral("programma"));
        QVERIFY(QDir().mkpath(cartella_));
        db_ = cartella_ + QStringLiteral("/Qub2026.db");
        // The desktop's opener of a printout: a stand-in that notes the file it is given.
        const QString bin = dir_.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        aperti_ = dir_.filePath(QStringLiteral("aperti.txt"));
        QFile apri(bin + QStringLiteral("/xdg-open"));
        QVERIFY(apri.open(QIODevice::WriteOnly));
        apri.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(aperti_).toLocal8Bit());
        apri.close();
        apri.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        p_->ambiente(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    }
    void init()
    {
        QString perche;
        QVERIFY2(avvia(&perche), qPrintable(perche));
    }
    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            dir_.setAutoRemove(false);
            const QString foto = dir_.filePath(QStringLiteral("schermo-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"))));
            if (server_->foto(foto)) qWarning("the screen: %s", qPrintable(foto));
        }
        p_->ferma();
        if (QTest::currentTestFailed() && !p_->standardError().isEmpty()) qWarning("the program said: %s", qPrintable(p_->standardError()));
    }

    void tenuto_data()
    {
        QTest::addColumn<int>("strada");
        QTest::newRow("RIF, Chiudi after a change: the question") << int(Tenuta::RifChiudi);
        QTest::newRow("SA-RIC, Chiudi after a change: the question") << int(Tenuta::RicChiudi);
        QTest::newRow("export log, Elimina: the question") << int(Tenuta::Elimina);
        QTest::newRow("print dialog, Seleziona dichiarazione: one list") << int(Tenuta::SelezionaDichiarazione);
        QTest::newRow("print dialog, Stampa: one printout") << int(Tenuta::Stampa);
        QTest::newRow("register of firms, the find bar: nothing picked") << int(Tenuta::RicercaDitte);
        QTest::newRow("SA1, Data: one field on") << int(Tenuta::DataSA1);
    }
    void tenuto()
    {
        QFETCH(int, strada);
        switch (Tenuta(strada)) {
        case Tenuta::RifChiudi:
        case Tenuta::RicChiudi: {
            const bool rif = Tenuta(strada) == Tenuta::RifChiudi;
            const QString colonna = rif ? QStringLiteral("SELECT CAST(qtaProd AS INTEGER) FROM SezRif")
                                        : QStringLiteral("SELECT CAST(scRuQta01 AS INTEGER) FROM SezRic");
            const QString prima = valore(colonna);
            if (rif) {
                QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione rifiuti"), QStringLiteral("Scheda RIF - Rifiuti")}));
                QVERIFY(finestra(QStringLiteral("Scheda RIF - Rifiuti")));
                QVERIFY(scrivi(QStringLiteral("Rifiuto prodotto nell'Unità Locale"), QStringLiteral("7")));
            } else {
                QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("SA-RIC - Riciclaggio")}));
                QVERIFY(finestra(QStringLiteral("Scheda SA-RIC")));
                QVERIFY(scrivi(QStringLiteral("Quantità totale di rifiuto trattata nell'anno"), QStringLiteral("7")));
            }
            QVERIFY(attendi([&] { return stato().testo == QLatin1String("7"); }));
            QVERIFY(fuocoSenzaPremere(QStringLiteral("Chiudi")));
            QVERIFY(tieni());
            // The question its press asked, up, answered by none of the repeats.
            QCOMPARE(p_->box().size(), 1);
            QCOMPARE(stato().modale, QStringLiteral("QMessageBox"));
            QCOMPARE(comparse(QStringLiteral("QMessageBox")), 1);
            QCOMPARE(valore(colonna), prima);
            // Read, it is answered by a Return pressed again: "Sì", the change stored.
            QVERIFY(letto());
            QVERIFY(u_->tasti({QStringLiteral("Return")}));
            QVERIFY2(attendi([&] { return valore(colonna) == QLatin1String("70000"); }), qPrintable(valore(colonna)));
            QVERIFY(attendi([&] { return p_->box().isEmpty(); }));
            break;
        }
        case Tenuta::Elimina:
            QVERIFY(menu({QStringLiteral("Utilità"), QStringLiteral("Esportazioni"), QStringLiteral("Lista delle esportazioni effettuate")}));
            QVERIFY(finestra(QStringLiteral("Informazioni sulle esportazioni effettuate")));
            QVERIFY(fuocoSenzaPremere(QStringLiteral("Elimina")));
            QVERIFY(tieni());
            QCOMPARE(p_->box().size(), 1);
            QCOMPARE(stato().modale, QStringLiteral("QMessageBox"));
            QCOMPARE(comparse(QStringLiteral("QMessageBox")), 1);
            QCOMPARE(valore(QStringLiteral("SELECT COUNT(*) FROM expTab")), QStringLiteral("1"));
            break;
        case Tenuta::SelezionaDichiarazione:
        case Tenuta::Stampa: {
            const bool lista = Tenuta(strada) == Tenuta::SelezionaDichiarazione;
            QVERIFY(menu({QStringLiteral("Stampe"), QStringLiteral("Dichiarazione")}));
            QVERIFY(modale(QStringLiteral("prnDich")));
            QVERIFY(fuocoSenzaPremere(lista ? QStringLiteral("Seleziona dichiarazione") : QStringLiteral("Stampa")));
            QVERIFY(tieni());
            if (lista) {
                // The list its press opened, open: none of the repeats picked from it.
                QCOMPARE(stato().modale, QStringLiteral("listDic"));
                QCOMPARE(comparse(QStringLiteral("listDic")), 1);
            } else {
                // One printout, handed to the desktop's opener once; the dialog stays.
                QVERIFY2(attendi([&] { return !aperti().isEmpty(); }), "no printout was opened");
                QCOMPARE(stato().modale, QStringLiteral("prnDich"));
                QCOMPARE(aperti().size(), 1);
                QVERIFY(p_->box().isEmpty());
            }
            break;
        }
        case Tenuta::RicercaDitte: {
            QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("SA1 - Sezione anagrafica")}));
            QVERIFY(finestra(QStringLiteral("SA1 - Sezione anagrafica")));
            QVERIFY(clicSu(QStringLiteral("suggerimento Apre lista delle anagrafiche (Alt+A)")));
            QVERIFY(modale(QStringLiteral("Anagrafiche")));
            // Into its find bar, from the list (Shift+Tab), once the list has the keyboard:
            // Return there with nothing typed goes to the list.
            QVERIFY(attendi([&] { return stato().fuoco == QLatin1String("QTreeWidget:lv"); }));
            QVERIFY(u_->tasti({QStringLiteral("shift+Tab")}));
            QVERIFY(attendi([&] { return stato().fuoco.startsWith(QLatin1String("slxText:")); }));
            QVERIFY(tieni());
            QCOMPARE(stato().modale, QStringLiteral("Anagrafiche"));
            QCOMPARE(comparse(QStringLiteral("Anagrafiche")), 1);
            QCOMPARE(stato().fuoco, QStringLiteral("QTreeWidget:lv"));
            break;
        }
        case Tenuta::DataSA1: {
            const QString prima = valore(QStringLiteral("SELECT saDataComp FROM SezAnag"));
            QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("SA1 - Sezione anagrafica")}));
            QVERIFY(finestra(QStringLiteral("SA1 - Sezione anagrafica")));
            // A new date: the entry complete, the field moves on by itself; back into it.
            QVERIFY(scrivi(QStringLiteral("Data"), QStringLiteral("16012026")));
            QVERIFY(attendi([&] { return stato().fuoco.startsWith(QLatin1String("QCheckBox:")); }));
            QVERIFY(clicSu(QStringLiteral("campo Data")));
            QVERIFY(attendi([&] { return stato().testo == QLatin1String("16/01/2026"); }));
            QVERIFY(tieni());
            // Its press moves on to the next control, none of its repeats any further.
            QCOMPARE(stato().fuoco, QStringLiteral("QCheckBox:chk1"));
            QVERIFY(p_->box().isEmpty());
            QCOMPARE(valore(QStringLiteral("SELECT saDataComp FROM SezAnag")), prima);
            break;
        }
        }
    }

    // The key held where its press brings up another window or moves the focus elsewhere:
    // the press acts, its repeats nowhere. The windows then open, the control with the focus,
    // no box ever shown, and a reading of the database that nothing changed.
    void altrove_data()
    {
        QTest::addColumn<int>("strada");
        QTest::addColumn<QString>("finestre");
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<QString>("lettura");
        QTest::addColumn<QString>("letto");
        const QString cf = QStringLiteral("slxText:sltCodFisc");
        QTest::newRow("INT, Moduli UO: a new module") << int(Altrove::ModuliUO) << "Scheda INT|Modulo UO" << cf
                                                      << "SELECT COUNT(*) FROM ModInt" << "0";
        QTest::newRow("TRA-RAEE, Moduli DR-RAEE: a new module") << int(Altrove::ModuliDrTra) << "Scheda TRA-RAEE|Modulo DR-RAEE" << cf
                                                                << "SELECT COUNT(*) FROM ModRaee" << "0";
        QTest::newRow("CR-RAEE, Moduli DR-RAEE: a new module") << int(Altrove::ModuliDrCr) << "Scheda CR-RAEE|Modulo DR-RAEE" << cf
                                                               << "SELECT COUNT(*) FROM ModRaee" << "0";
        QTest::newRow("RIF, Nuova scheda: a new sheet") << int(Altrove::NuovaRif) << "Scheda RIF - Rifiuti" << "slxText:slt0"
                                                        << "SELECT COUNT(*) FROM SezRif" << "1";
        QTest::newRow("register from an RT module, the firm: the module filled") << int(Altrove::DittaInRT) << "Scheda RIF - Rifiuti|Modulo RT"
                                                                                  << cf << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 1" << "0";
        QTest::newRow("ROT, Esc in an open cell: the cell closed") << int(Altrove::EscInCella) << "Scheda ROT" << "slxGrid:slg0"
                                                                  << "SELECT COUNT(*) FROM RecVfu JOIN SezVfu USING (vfuID) WHERE vfuTipo = 2" << "0";
        QTest::newRow("TE, Return on the module list: its first field") << int(Altrove::ListaModuli) << "Scheda RIF - Rifiuti|Modulo TE"
                                                                          << cf << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 3" << "2";
    }
    void altrove()
    {
        QFETCH(int, strada);
        QFETCH(QString, finestre);
        QFETCH(QString, fuoco);
        QFETCH(QString, lettura);
        QFETCH(QString, letto);
        const QStringList rifiuti{QStringLiteral("Schede"), QStringLiteral("Comunicazione rifiuti"), QStringLiteral("Scheda RIF - Rifiuti")};
        const QStringList raee{QStringLiteral("Schede"), QStringLiteral("Comunicazione RAEE")};
        QString tasto = QStringLiteral("Return");
        switch (Altrove(strada)) {
        case Altrove::ModuliUO:
            // The sheet without modules: "Moduli UO" opens a new one, its fiscal code empty.
            QVERIFY(esegui(QStringLiteral("DELETE FROM ModInt")));
            QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione rifiuti"), QStringLiteral("Scheda INT - Intermediazione")}));
            QVERIFY(finestra(QStringLiteral("Scheda INT")));
            QVERIFY(fuocoSenzaPremere(QStringLiteral("Moduli UO")));
            break;
        case Altrove::ModuliDrTra:
        case Altrove::ModuliDrCr: {
            const bool tra = Altrove(strada) == Altrove::ModuliDrTra;
            QVERIFY(menu(raee + QStringList{tra ? QStringLiteral("Scheda TRA - Trattamento") : QStringLiteral("Scheda CR - Centri di raccolta")}));
            QVERIFY(finestra(tra ? QStringLiteral("Scheda TRA-RAEE") : QStringLiteral("Scheda CR-RAEE")));
            QVERIFY(clicSu(QStringLiteral("scheda Destinazione del rifiuto")));
            QVERIFY(fuocoSenzaPremere(QStringLiteral("Moduli DR-RAEE")));
            break;
        }
        case Altrove::NuovaRif:
            QVERIFY(menu(rifiuti));
            QVERIFY(finestra(QStringLiteral("Scheda RIF - Rifiuti")));
            QVERIFY(fuocoSenzaPremere(QStringLiteral("Nuova scheda")));
            break;
        case Altrove::DittaInRT:
            // A new RT module, the register opened from it: the list has the focus, on its firm.
            QVERIFY(menu(rifiuti));
            QVERIFY(finestra(QStringLiteral("Scheda RIF - Rifiuti")));
            QVERIFY(clicSu(QStringLiteral("pulsante Moduli RT")));
            QVERIFY(finestra(QStringLiteral("Modulo RT")));
            QVERIFY(clicSu(QStringLiteral("suggerimento Apre lista delle anagrafiche")));
            QVERIFY(modale(QStringLiteral("Anagrafiche")));
            QVERIFY(attendi([&] { return stato().fuoco == QLatin1String("QTreeWidget:lv"); }));
            break;
        case Altrove::EscInCella:
            // A quantity typed in the cell of 160106, the cell open.
            QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione veicoli fuori uso"), QStringLiteral("Scheda ROT - Rottamatore")}));
            QVERIFY(finestra(QStringLiteral("Scheda ROT")));
            QVERIFY(clicSu(QStringLiteral("cella 160106 3")));
            QVERIFY(attendi([&] { return stato().fuoco.startsWith(QLatin1String("slxGrid:")); }));
            QVERIFY(u_->scrivi(QStringLiteral("3")));
            QVERIFY(attendi([&] { return stato().testo == QLatin1String("3"); }));
            tasto = QStringLiteral("Escape");
            break;
        case Altrove::ListaModuli:
            // The list of the carriers, clicked on the new module it shows.
            QVERIFY(menu(rifiuti));
            QVERIFY(finestra(QStringLiteral("Scheda RIF - Rifiuti")));
            QVERIFY(clicSu(QStringLiteral("pulsante Moduli TE")));
            QVERIFY(finestra(QStringLiteral("Modulo TE")));
            QVERIFY(clicSu(QStringLiteral("elemento [Nuovo]")));
            QVERIFY(attendi([&] { return stato().fuoco == QLatin1String("QTreeWidget:lv"); }));
            break;
        }
        QVERIFY(tieni(tasto));
        const Stato ora = stato();
        QCOMPARE(ora.finestre.join(QLatin1Char('|')), finestre);
        QCOMPARE(ora.modale, QString());
        QCOMPARE(ora.fuoco, fuoco);
        QVERIFY(p_->box().isEmpty());
        QCOMPARE(comparse(QStringLiteral("QMessageBox")), 0);
        QCOMPARE(valore(lettura), letto);
        // The firm picked, in the module's fields.
        if (Altrove(strada) == Altrove::DittaInRT) QCOMPARE(ora.testo, QStringLiteral("00743110157"));
    }

    // "5" held on the closed quantity cell of ROT's 160106: the cell open with the quantity
    // full of fives, no box; taken in and stored.
    void nellaCella()
    {
        const QString lettura = QStringLiteral("SELECT CAST(qta AS INTEGER) FROM RecVfu JOIN SezVfu USING (vfuID) "
                                               "WHERE vfuTipo = 2 AND rifCod = '160106'");
        QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione veicoli fuori uso"), QStringLiteral("Scheda ROT - Rottamatore")}));
        QVERIFY(finestra(QStringLiteral("Scheda ROT")));
        QVERIFY(clicSu(QStringLiteral("cella 160106 3")));
        QVERIFY(attendi([&] { return stato().fuoco.startsWith(QLatin1String("slxGrid:")); }));
        QVERIFY(tieni(QStringLiteral("5")));
        QVERIFY2(attendi([&] { return stato().testo == QLatin1String("5555555"); }), qPrintable(stato().testo));
        // In the cell's editor.
        QCOMPARE(stato().fuoco, QStringLiteral("slxText:slt"));
        QVERIFY(p_->box().isEmpty());
        QCOMPARE(comparse(QStringLiteral("QMessageBox")), 0);
        QCOMPARE(valore(lettura), QString());
        // Taken in with Tab, stored with "Salva scheda".
        QVERIFY(u_->tasti({QStringLiteral("Tab")}));
        QVERIFY(clicSu(QStringLiteral("pulsante Salva scheda")));
        QVERIFY2(attendi([&] { return valore(lettura) == QLatin1String("55555550000"); }), qPrintable(valore(lettura)));
        QVERIFY(p_->box().isEmpty());
    }

    void annullaPrivati_data()
    {
        QTest::addColumn<bool>("veicoli");
        QTest::addColumn<int>("annulla");
        QTest::newRow("RIF RT, a foreign code typed, Esc") << false << int(Annulla::Esc);
        QTest::newRow("RIF RT, a foreign code typed, Tab and Return") << false << int(Annulla::TabInvio);
        QTest::newRow("RT-VEIC, a quantity typed, Esc") << true << int(Annulla::Esc);
        QTest::newRow("RT-VEIC, a quantity typed, Tab and Return") << true << int(Annulla::TabInvio);
    }
    void annullaPrivati()
    {
        QFETCH(bool, veicoli);
        QFETCH(int, annulla);
        QString atteso;
        if (veicoli) {
            QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione veicoli fuori uso"), QStringLiteral("Scheda AUT - Autodemolitore")}));
            QVERIFY(finestra(QStringLiteral("Scheda AUT")));
            QVERIFY(clicSu(QStringLiteral("pulsante Moduli RT-VEIC")));
            QVERIFY(finestra(QStringLiteral("Modulo RT-VEIC")));
            // The stored module shown: its quantity retyped, not yet taken in.
            QVERIFY(scrivi(QStringLiteral("Quantità ricevuta nell'anno"), QStringLiteral("12")));
            atteso = QStringLiteral("127");
        } else {
            QVERIFY(menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione rifiuti"), QStringLiteral("Scheda RIF - Rifiuti")}));
            QVERIFY(finestra(QStringLiteral("Scheda RIF - Rifiuti")));
            QVERIFY(clicSu(QStringLiteral("pulsante Moduli RT")));
            QVERIFY(finestra(QStringLiteral("Modulo RT")));
            // A new module from abroad: "Estero", a code typed, the caret moved back into it.
            QVERIFY(clicSu(QStringLiteral("pulsante Estero")));
            QVERIFY(clicSu(QStringLiteral("campo Codice fiscale")));
            QVERIFY(u_->scrivi(QStringLiteral("FR99887766")));
            QVERIFY(u_->tasti({QStringLiteral("Left"), QStringLiteral("Left")}));
            atteso = QStringLiteral("FR998877766");
        }
        Stato lasciato;
        QVERIFY(attendi([&] {
            lasciato = stato();
            return lasciato.testo == (veicoli ? QLatin1String("12") : QLatin1String("FR99887766")) && lasciato.cursore == (veicoli ? 2 : 8);
        }));
        QVERIFY(p_->box().isEmpty());

        // "Privati": the module's question; "Annulla".
        QVERIFY(clicSu(QStringLiteral("pulsante Privati")));
        QVERIFY(letto());
        QCOMPARE(stato().modale, QStringLiteral("QMessageBox"));
        if (Annulla(annulla) == Annulla::Esc) {
            QVERIFY(u_->tasti({QStringLiteral("Escape")}));
        } else {
            // From "Sì", the answer the box opens on, past "No".
            QVERIFY(u_->tasti({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")}));
        }
        QVERIFY(attendi([&] { return p_->box().isEmpty(); }));

        // Back in the field as it was left, and the next key there.
        const QString come = tornatoComeLasciato(*p_, lasciato);
        QVERIFY2(come.isEmpty(), qPrintable(come));
        Stato ora;
        QVERIFY(u_->scrivi(QStringLiteral("7")));
        QVERIFY2(attendi([&] {
                     ora = stato();
                     return ora.fuoco == lasciato.fuoco && ora.testo == atteso;
                 }),
                 qPrintable(QStringLiteral("7 typed: focus %1 \"%2\"").arg(ora.fuoco, ora.testo)));
    }
};

QTEST_GUILESS_MAIN(tst_tenuto)
#include "tst_tenuto.moc"
