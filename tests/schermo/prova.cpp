/*
 * Operates the program on an X server as a user would, and checks that leaving a window with an
 * unsaved change asks one question and obeys the answer. Window descriptors supply titles, control
 * names and lambdas, while one shared routine plays each row against them, polling the program's
 * state and reading the database before and after. Preparation must run first, since it creates
 * the server, the objects built on it and the database. Rows share that program and database, and
 * a failed row stops the program so that the next one starts it afresh.
 */
#include "prova.h"
#include "inifile.h"
#include "msgservice.h"
#include "sqldb.h"
#include "testPaths.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

namespace schermo {

namespace {

QString nome(Strada s)
{
    switch (s) {
    case Strada::Esc: return QStringLiteral("Esc");
    case Strada::Chiudi: return QStringLiteral("Chiudi");
    case Strada::Chiusura: return QStringLiteral("chiusura");
    case Strada::Menu: return QStringLiteral("menu");
    case Strada::MenuAlt: return QStringLiteral("menu con Alt");
    }
    // Reached only by a value outside the enumerators, which a cast from int can produce.
    return QString();
}

QString nome(Risposta r)
{
    switch (r) {
    case Risposta::Si: return QStringLiteral("Sì");
    case Risposta::No: return QStringLiteral("No");
    case Risposta::Annulla: return QStringLiteral("Annulla");
    }
    return QString();
}

} // namespace

QString scalare(const QString &db, const QString &sql)
{
    Connection c;
    // The failure is returned as if it were the value, so a comparison with an expected text fails
    // and shows the reason.
    if (!c.open(db, true)) return QStringLiteral("(archivio non aperto)");
    const Value v = c.scalar(sql);
    // A NULL and an empty text look the same to the caller.
    return v.isNull() ? QString() : v.toString();
}

// The database of the test: the one the build makes, with the registered user, a
// declaration of ROSSI SPA, a TRA sheet with a row of 200121, an INT sheet with a UO
// module.
bool archivio(const QString &db, int *sa1)
{
    // QFile::copy() refuses to overwrite, so a file left at this path would make the copy fail.
    QFile::remove(db);
    if (!QFile::copy(fixture::shippedDb(), db)) return false;
    // The copy takes over the permissions of its source; a read-only source would otherwise leave
    // a database that cannot be written.
    QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection c;
    if (!c.open(db, false)) return false;
    // Each later step begins with `ok &&`, so after the first failure no further insert runs and
    // the function returns false.
    bool ok = c.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)"));
    ok = ok && c.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                                     "via, civico, cap, saCognome, saNome, saDataComp, saAnnulla, ExpID, slPrvIstat, slComIstat, "
                                     "slVia, slCivico, slCap) VALUES (2025, 'RSSMRA80A01H501U', 'ROSSI SPA', 123, '381100', 5, 12, 58, "
                                     "91, 'VIA ROMA', '12', '00118', 'ROSSI', 'MARIO', '2026-01-15', 0, 0, 58, 91, 'VIA ROMA', '12', "
                                     "'00118')"));
    *sa1 = int(c.lastInsertRowId());
    ok = ok && c.exec(QStringLiteral("INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 21)"), {Value(*sa1)});
    // Read right after its insert, because the next insert on this connection replaces the last
    // row id. The RecRaee row below needs the id of this sheet.
    const qint64 raee = c.lastInsertRowId();
    ok = ok && c.exec(QStringLiteral("INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, '200121', 1, 10000, 1)"), {Value(raee)});
    ok = ok && c.exec(QStringLiteral("INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, '170504', -1, 50000, 1)"),
                      {Value(*sa1)});
    const qint64 intId = c.lastInsertRowId();
    // The order matters: 00743110157 goes in last, and the UO bench edits the module shown on
    // opening, which is the last one.
    for (const char *cf : {"12345678903", "00743110157"})
        ok = ok && c.exec(QStringLiteral("INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, nazID, "
                                         "qtaMod, umiMod) VALUES (?, 1, ?, 'UNITA SRL', 58, 91, 'VIA ROMA', '1', '00118', 0, 20000, 1)"),
                          {Value(intId), Value(QString::fromLatin1(cf))});
    return ok;
}

// ---- the windows of the table ------------------------------------------------------------------

Banco sa1()
{
    Banco b;
    b.nome = QStringLiteral("SA1");
    b.titolo = b.cornice = QStringLiteral("SA1 - Sezione anagrafica");
    // The click and the wait form one step: the opener reports success only once the window is in
    // the work area.
    b.apri = [](Prova &p) {
        return p.menu({QStringLiteral("Schede"), QStringLiteral("SA1 - Sezione anagrafica")}) &&
               p.attendiFinestra(QStringLiteral("SA1 - Sezione anagrafica"));
    };
    b.controllo = QStringLiteral("campo Nome o ragione sociale");
    b.atteso = QStringLiteral("slxText:slt1");
    b.valore = [](int n) { return QStringLiteral("GAMMA SPA %1").arg(n); };
    // There is no WHERE, so this relies on the edited declaration being the row the query yields
    // first.
    b.letto = [](const QString &db) { return scalare(db, QStringLiteral("SELECT ragSoc FROM SezAnag")); };
    b.altra = {QStringLiteral("Schede"), QStringLiteral("SA-AUT - Autorizzazioni")};
    // The first entry opens the menu and the rest choose inside it; riga() sends the two parts
    // separately.
    b.tastiAltra = {QStringLiteral("alt+s"), QStringLiteral("a")};
    b.altraTitolo = QStringLiteral("Scheda SA-AUT");
    return b;
}

Banco tra()
{
    Banco b;
    b.nome = QStringLiteral("TRA");
    b.titolo = b.cornice = QStringLiteral("Scheda TRA-RAEE");
    b.apri = [](Prova &p) {
        return p.menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione RAEE"), QStringLiteral("Scheda TRA - Trattamento")}) &&
               p.attendiFinestra(QStringLiteral("Scheda TRA-RAEE"));
    };
    b.controllo = QStringLiteral("cella 200121 3");
    b.cella = true;
    b.atteso = QStringLiteral("slxGrid:");   // a click on a cell gives the focus to the grid's cells
    // Starts at 2 for n = 1, because the fixture stores 10000, which reads back as 1. Typing 1
    // would leave nothing to tell a saved change from an unsaved one.
    b.valore = [](int n) { return QString::number(n + 1); };
    b.letto = [](const QString &db) {
        // The stored integer (x 10000), not the connection's reading of a quantity.
        const QString q = scalare(db, QStringLiteral("SELECT CAST(qta AS INTEGER) FROM RecRaee WHERE rifCod = '200121'"));
        // Brings the stored integer back to the typed form: 20000 becomes "2". An empty result is
        // passed through, so a missing row does not read as "0".
        return q.isEmpty() ? q : QString::number(q.toDouble() / 10000);
    };
    b.altra = {QStringLiteral("Schede"), QStringLiteral("SA-AUT - Autorizzazioni")};
    b.tastiAltra = {QStringLiteral("alt+s"), QStringLiteral("a")};
    b.altraTitolo = QStringLiteral("Scheda SA-AUT");
    b.salva = QStringLiteral("Salva scheda");
    return b;
}

Banco modulo()
{
    Banco b;
    b.nome = QStringLiteral("UO");
    b.titolo = QStringLiteral("Modulo UO");
    // Docked below its sheet, its frame draws no close box: the sheet's closes both.
    b.cornice = QStringLiteral("Scheda INT");
    b.apri = [](Prova &p) {
        // A row answered "Annulla" leaves the module open, and the next row can then use it
        // without going through the menu and the sheet again.
        if (p.programma().stato().aperta(QStringLiteral("Modulo UO"))) return true;
        return p.menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione rifiuti"), QStringLiteral("Scheda INT - Intermediazione")}) &&
               p.attendiFinestra(QStringLiteral("Scheda INT")) && p.clicSu(QStringLiteral("pulsante Moduli UO")) &&
               p.attendiFinestra(QStringLiteral("Modulo UO"));
    };
    // The street of the module shown on opening (the last one, of 00743110157).
    b.controllo = QStringLiteral("campo Indirizzo");
    b.atteso = QStringLiteral("slxText:");
    b.valore = [](int n) { return QStringLiteral("VIA DEI MILLE %1").arg(n); };
    b.letto = [](const QString &db) {
        // The sheet has two modules, so the one being edited is picked by its codFisc.
        return scalare(db, QStringLiteral("SELECT via FROM ModInt WHERE codFisc = '00743110157'"));
    };
    b.salva = QStringLiteral("Salva modulo");
    b.altra = {QStringLiteral("Schede"), QStringLiteral("SA-AUT - Autorizzazioni")};
    b.tastiAltra = {QStringLiteral("alt+s"), QStringLiteral("a")};
    b.altraTitolo = QStringLiteral("Scheda SA-AUT");
    return b;
}

// ---- the test ------------------------------------------------------------------------------------

QString Prova::db() const { return cartella_ + QStringLiteral("/Qub2026.db"); }

bool Prova::prepara(QString *perche)
{
    if (!dir_.isValid()) {
        *perche = QStringLiteral("no temporary folder");
        return false;
    }
    // The server has to be running before the program and the user are built on it. On a failed
    // start the function leaves here, with both still null.
    server_ = std::make_unique<Server>();
    if (!server_->avvia(perche)) return false;
    programma_ = std::make_unique<Programma>(*server_);
    utente_ = std::make_unique<Utente>(*server_);
    // db() builds its path from cartella_, so this must be set before the database is made.
    cartella_ = dir_.filePath(QStringLiteral("programma"));
    QDir().mkpath(cartella_);
    int sa1 = 0;
    if (!archivio(db(), &sa1)) {
        *perche = QStringLiteral("the fixture database was not made");
        return false;
    }
    const QString ini = cartella_ + QStringLiteral("/qub2026.ini");
    // Both entries are written before the program starts: the path of the copied database and the
    // id that archivio() gave the declaration.
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), db());
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    return programma_->avvia(cartella_, perche);
}

bool Prova::pronto(QString *perche)
{
    // inVita() comes first, so the box and the state are asked only of a running program.
    if (programma_->inVita() && programma_->box().isEmpty() && programma_->stato().modale.isEmpty()) return true;
    // A restart uses the same folder, so values stored by earlier rows are still in the database.
    return programma_->avvia(cartella_, perche);
}

void Prova::righe(Mezzo mezzo)
{
    QTest::addColumn<int>("strada");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<int>("mezzo");
    // Five roads by three answers give 15 rows, with tags such as "SA1 Esc Sì (tasto)". The
    // enumerators travel as int, and riga() casts them back.
    for (Strada s : {Strada::Esc, Strada::Chiudi, Strada::Chiusura, Strada::Menu, Strada::MenuAlt})
        for (Risposta r : {Risposta::Si, Risposta::No, Risposta::Annulla})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 (%4)").arg(banco_.nome, nome(s), nome(r),
                                                                        mezzo == Mezzo::Tasto ? QStringLiteral("tasto") : QStringLiteral("mouse"))))
                << int(s) << int(r) << int(mezzo);
}

bool Prova::clicSu(const QString &cosa)
{
    QPoint p;
    // Polls because the target may not be on the screen yet, for example a menu entry whose menu
    // is still opening.
    if (!attendi([&] { return programma_->punto(cosa, &p); })) return false;
    return utente_->clic(p);
}

bool Prova::menu(const QStringList &percorso)
{
    // The first element is looked up in the menu bar and the others as entries: Schede, SA-AUT -
    // Autorizzazioni becomes "menu Schede", then "voce SA-AUT - Autorizzazioni".
    for (int i = 0; i < percorso.size(); ++i)
        if (!clicSu((i == 0 ? QStringLiteral("menu ") : QStringLiteral("voce ")) + percorso[i])) return false;
    return true;
}

bool Prova::attendiFinestra(const QString &titolo, bool aperta)
{
    return attendi([&] { return programma_->stato().aperta(titolo) == aperta; });
}

bool Prova::fuoco(const QString &atteso, const QString &testo)
{
    // Declared outside the lambda so that the warning can print the last state seen when the wait
    // gives up.
    Stato s;
    const bool ok = attendi([&] {
        s = programma_->stato();
        // A null `testo` skips the text check, while an empty but non-null one demands an empty
        // control.
        return s.fuoco == atteso && (testo.isNull() || s.testo == testo);
    });
    if (!ok) qWarning("the focus is on %s (%s), not on %s", qPrintable(s.fuoco), qPrintable(s.testo), qPrintable(atteso));
    return ok;
}

QString Prova::foto(const QString &nome) const
{
    const QString f = dir_.filePath(nome + QStringLiteral(".png"));
    return server_ && server_->foto(f) ? f : QString();
}

void Prova::dopo()
{
    // After a passed row the program stays up, and pronto() lets the next row reuse it.
    if (!QTest::currentTestFailed()) return;
    // The screen as the failure left it, kept with the test's folder.
    dir_.setAutoRemove(false);
    // Each run of characters other than ASCII letters and digits becomes one hyphen, so "SA1 Esc
    // Sì (tasto)" gives schermo-SA1-Esc-S-tasto-.png.
    const QString foto = dir_.filePath(QStringLiteral("schermo-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"))));
    if (server_ && server_->foto(foto)) qWarning("the screen: %s", qPrintable(foto));
    if (programma_) {
        const QString err = programma_->standardError();
        // Stopped only after the picture is taken, since the windows go away with the program.
        programma_->ferma();
        if (!programma_->standardError().isEmpty()) qWarning("the program said: %s", qPrintable(programma_->standardError()));
        (void)err;
    }
}

void Prova::riga()
{
    QFETCH(int, strada);
    QFETCH(int, risposta);
    QFETCH(int, mezzo);
    const auto s = Strada(strada);
    const auto r = Risposta(risposta);
    const auto m = Mezzo(mezzo);
    Programma &p = *programma_;
    const Utente &u = *utente_;

    QVERIFY2(banco_.apri(*this), qPrintable(QStringLiteral("%1 does not open").arg(banco_.titolo)));
    // Read anew for each row, because an earlier "Sì" or "Salva" has changed the stored value.
    const QString prima = banco_.letto(db());
    // The counter runs on across rows, so each row types a new value. If it equalled the stored
    // one, "Sì" and "No" would leave the same database.
    const QString valore = banco_.valore(++conta_);
    QVERIFY2(valore != prima, "the value typed is the one stored");

    // The change: a click on the control, what it shows selected, the value typed.
    QVERIFY2(clicSu(banco_.controllo), qPrintable(banco_.controllo));
    // A prefix is enough: "slxText:" accepts whichever text field the click reached.
    QVERIFY2(attendi([&] { return p.stato().fuoco.startsWith(banco_.atteso); }), "the click gives the control no focus");
    // Selects the old text so that typing replaces it. A cell skips this because the click leaves
    // the focus on the grid's cells, not in a text field.
    if (!banco_.cella) QVERIFY(u.tasti({QStringLiteral("Home"), QStringLiteral("shift+End")}));
    QVERIFY(u.scrivi(valore));
    Stato lasciato;
    // Besides waiting for the text, this keeps the last state in `lasciato`, which the "Annulla"
    // branch compares with the window after the answer.
    QVERIFY2(attendi([&] {
                 lasciato = p.stato();
                 return lasciato.testo == valore;
             }),
             qPrintable(QStringLiteral("the control shows \"%1\", focus %2").arg(lasciato.testo, lasciato.fuoco)));
    // A box already up here would be taken for the question of the road.
    QVERIFY2(p.box().isEmpty(), "a box while typing");

    // The road.
    switch (s) {
    case Strada::Esc:
        QVERIFY(u.tasti({QStringLiteral("Escape")}));
        if (banco_.cella) {
            // The first Esc takes the cell in; then the road's.
            Stato dopoEsc;
            QVERIFY(attendi([&] {
                dopoEsc = p.stato();
                return !p.box().isEmpty() || dopoEsc.testo.isEmpty();
            }));
            // The second Escape is sent only while no box is up; otherwise it would answer the
            // question, as Escape is the key for "Annulla".
            if (p.box().isEmpty()) {
                // The user's state as the road starts: the cell taken in, the focus on the cells.
                lasciato = dopoEsc;
                QVERIFY(u.tasti({QStringLiteral("Escape")}));
            }
        }
        break;
    case Strada::Chiudi: QVERIFY(clicSu(QStringLiteral("pulsante Chiudi"))); break;
    case Strada::Chiusura: QVERIFY(clicSu(QStringLiteral("chiusura ") + banco_.cornice)); break;
    case Strada::Menu: QVERIFY(menu(banco_.altra)); break;
    case Strada::MenuAlt: {
        QVERIFY(u.tasti({banco_.tastiAltra.first()}));
        QPoint v;
        // The point itself is not used. Finding it shows that the menu is open, so the access key
        // that follows is not sent too early.
        QVERIFY2(attendi([&] { return p.punto(QStringLiteral("voce ") + banco_.altra.last(), &v); }), "Alt does not open the menu");
        QVERIFY(u.tasti(banco_.tastiAltra.mid(1)));
        break;
    }
    }

    // The question, on the screen.
    QStringList box;
    QVERIFY2(attendi([&] {
                 box = p.box();
                 return !box.isEmpty();
             }),
             "no question");
    QCOMPARE(box.size(), 1);
    QCOMPARE(p.stato().modale, QStringLiteral("QMessageBox"));

    // The answer.
    const QString bottone = r == Risposta::Si ? QStringLiteral("Sì") : r == Risposta::No ? QStringLiteral("No") : QStringLiteral("Annulla");
    if (m == Mezzo::Tasto) {
        // Once the box takes keys (the key guard's pause over): the key the user gives after
        // reading it.
        QVERIFY2(attendi([&] { return p.stato().pronto; }), "the box never takes keys");
        QVERIFY(u.tasti({r == Risposta::Si ? QStringLiteral("s") : r == Risposta::No ? QStringLiteral("n") : QStringLiteral("Escape")}));
    } else {
        QVERIFY(clicSu(QStringLiteral("risposta ") + bottone));
    }
    // Waits only for this box to go. A second, different box does not hold up the wait and is
    // reported by the checks below.
    QVERIFY2(attendi([&] { return !p.box().contains(box.first()); }), "the box stays");

    // Where the road ends: the window closed (for a menu entry, the other window open),
    // or kept after "Annulla"; no box.
    const bool resta = r == Risposta::Annulla;
    const bool menu = s == Strada::Menu || s == Strada::MenuAlt;
    Stato ora;
    QStringList altri;
    const bool arrivata = attendi([&] {
        ora = p.stato();
        altri = p.box();
        // An unexpected box ends the wait at once, so the row fails with the message about a
        // second box and not with a timeout.
        if (!altri.isEmpty() || !ora.modale.isEmpty()) return true;
        if (resta) return ora.aperta(banco_.titolo);
        return !ora.aperta(banco_.titolo) && (!menu || ora.aperta(banco_.altraTitolo));
    });
    QVERIFY2(arrivata, qPrintable(QStringLiteral("after \"%1\" the windows are: %2").arg(bottone, ora.finestre.join(QStringLiteral(", ")))));
    // No second question, now or a few turns of the program's event loop later.
    for (int i = 0; i < 5 && altri.isEmpty() && ora.modale.isEmpty(); ++i) {
        ora = p.stato();
        altri = p.box();
    }
    QVERIFY2(altri.isEmpty() && ora.modale.isEmpty(),
             qPrintable(QStringLiteral("after \"%1\" another box is shown (%2 boxes, modal %3)").arg(bottone).arg(altri.size()).arg(ora.modale)));
    QVERIFY2(resta ? ora.aperta(banco_.titolo) : !ora.aperta(banco_.titolo),
             qPrintable(QStringLiteral("after \"%1\" the windows are: %2").arg(bottone, ora.finestre.join(QStringLiteral(", ")))));

    // The database.
    const QString dopo = banco_.letto(db());
    switch (r) {
    case Risposta::Si: QCOMPARE(dopo, valore); break;
    case Risposta::No: QCOMPARE(dopo, prima); break;
    case Risposta::Annulla: {
        // Until "Salva" is pressed, the typed value may exist only in the window.
        QCOMPARE(dopo, prima);
        // The window as the user left it: the change, the field, the caret.
        const QString come = tornatoComeLasciato(p, lasciato);
        QVERIFY2(come.isEmpty(), qPrintable(come));
        // "Salva" stores it, without a box.
        QVERIFY(clicSu(QStringLiteral("pulsante ") + banco_.salva));
        // A box ends the wait too, so it gets its own message below and is not reported as a
        // missing save.
        QVERIFY2(attendi([&] { return banco_.letto(db()) == valore || !p.box().isEmpty(); }), "\"Salva\" stores nothing");
        QVERIFY2(p.box().isEmpty(), "a box at \"Salva\"");
        QCOMPARE(banco_.letto(db()), valore);
        break;
    }
    }
}

void ProvaStrade::initTestCase()
{
    QString perche;
    QVERIFY2(p_.prepara(&perche), qPrintable(perche));
}

// QTest calls this before each row and cleanup() after it, even when the row failed.
void ProvaStrade::init()
{
    QString perche;
    QVERIFY2(p_.pronto(&perche), qPrintable(perche));
}

void ProvaStrade::cleanup() { p_.dopo(); }

void ProvaStrade::strade_data() { p_.righe(mezzo_); }

// A failed check returns only from riga(), so nothing may follow this call that relies on the row
// having passed.
void ProvaStrade::strade() { p_.riga(); }

} // namespace schermo
