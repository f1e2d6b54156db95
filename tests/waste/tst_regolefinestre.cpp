// The windows' rules of the waste and intermediation sheets and of their modules, from
// their table (regoleFinestre.h): each rule with the values it refuses, typed into the
// window that applies it as the user types them (keys, a paste, clicks), is refused with
// the table's message and nothing is written. The windows of the counterpart block (DR
// for Italy and abroad, RT for private persons), the carriers (TE), RE and MG stand for
// every family: the intermediation, packaging, RAEE and vehicle modules are the same
// mechanism over their own tables. The verification's side of the same table is
// tests/verification tst_esportabile (tabellaRegole).
#include <QtTest>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>
#include "comboCom.h"
#include "mgBody.h"
#include "mgTest.h"
#include "mgWindow.h"
#include "modDR.h"
#include "modRE.h"
#include "modRT.h"
#include "modTE.h"
#include "modTest.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "regoleFinestre.h"
#include "rifTest.h"
#include "SezRif.h"
#include "SezInt.h"
#include "inifile.h"
#include "modFunz.h"
#include "mainForm.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "counterpart.h"

namespace {

using regole::Prova;

// The window that applies a rule, with the module it shows.
enum class Finestra { DrItalia, DrEstero, RtPrivati, Te, Re };

// The enumerator's value is the index into nomi, so the names must stay in the order of Finestra:
// Finestra::Te is 3 and gives "TE". A window added to the enum needs its name at the same place.
const char *nomeFinestra(Finestra f)
{
    static const char *const nomi[] = {"DR Italia", "DR estero", "RT privati", "TE", "RE"};
    return nomi[int(f)];
}

// The windows of the waste sheet that apply a rule of ModRif (MG aside).
QList<Finestra> finestreDi(const regole::Regola &r)
{
    QList<Finestra> l;
    // A rule for every type is matched by equality and goes to DR Italia, provided its sides
    // include Italia. The other windows are picked by their own type bit alone.
    const bool ogni = r.tipi == regole::ogniTipo;
    if ((ogni || (r.tipi & regole::DR)) && (r.lati & regole::Italia)) l << Finestra::DrItalia;
    if ((r.tipi & regole::DR) && (r.lati & regole::Estero)) l << Finestra::DrEstero;
    if ((r.tipi & regole::RT) && (r.lati & regole::Privati)) l << Finestra::RtPrivati;
    // TE and RE have a single window each here, so the sides of the rule are not looked at.
    if (r.tipi & regole::TE) l << Finestra::Te;
    if (r.tipi & regole::RE) l << Finestra::Re;
    return l;
}

// The values a user may type that the rule refuses: "" an empty field, "<paste>..."
// pasted (the keys of the field do not let it in).
QStringList battuteRifiutate(const regole::Regola &r)
{
    // Wrapped in a QByteArray so that == compares the characters and not two pointers.
    const QByteArray c(r.colonna);
    switch (r.prova) {
    case Prova::Richiesto:
        // A required quantity is refused when empty and also when 0; a required text is refused
        // when empty and also when it holds nothing but blanks.
        if (c == "qtaMod") return {QString(), QStringLiteral("0")};
        return {QString(), QStringLiteral("<paste>   ")};
    case Prova::CodiceFiscale:
        // Codes wrong in different ways: three characters, 15 where a personal code has 16, 16
        // with the letter O in the place of a digit, and 10 digits where the numeric code has 11.
        return {QStringLiteral("123"), QStringLiteral("RSSMRA80A01H501"), QStringLiteral("RSSMRA80A01H5O1U"), QStringLiteral("1234567890")};
    // The first is one digit short of five. The second has five characters, so a check of the
    // length alone would let it through: the hyphen must be what refuses it.
    case Prova::Cap: return {QStringLiteral("2010"), QStringLiteral("<paste>20-10")};
    // Towns and countries are chosen in combo boxes, and the one refused value is the empty one.
    // The test clears them with svuota and does not use the text.
    case Prova::Comune:
    case Prova::Paese: return {QString()};
    // An empty list is not a silent skip: moduli_data turns it into a row that fails.
    default: return {};
    }
}

// Types `testo` into a field and leaves it ("<paste>" first: pasted with Ctrl+V).
void scrivi(slxText *t, const QString &testo)
{
    // Without the marker the text is typed key by key through digita, so it passes the key filter
    // of the field.
    if (!testo.startsWith(QLatin1String("<paste>"))) {
        modtest::digita(t, testo);
        return;
    }
    // The field must have the focus before the paste, and its old text must be selected so that
    // the paste replaces it. The marker is seven characters long, hence mid(7): "<paste>20-10"
    // puts "20-10" on the clipboard.
    modtest::vai(t);
    QApplication::clipboard()->setText(testo.mid(7));
    t->SelectAll();
    QTest::keyClick(t->Testo(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Tab takes the focus away, which is when a field can refuse its value; without it the text
    // would be typed but not yet left.
    QTest::keyClick(t->Testo(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Empties a combo box with an editor by keys and leaves it.
void svuota(QWidget *combo)
{
    modtest::vai(combo);
    QLineEdit *e = combo->findChild<QLineEdit *>();
    // QVERIFY leaves the function with a plain return, so a helper that uses it has to return
    // void.
    QVERIFY(e);
    e->selectAll();
    // One Delete on the whole selection empties the editor, then Tab leaves it, as a user would do
    // it.
    QTest::keyClick(e, Qt::Key_Delete);
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Used on the text of a shown box before it is compared with an expected text written with "\n",
// so that the kind of line break does not decide the result.
QString norm(const QString &t) { return msgstyle::normalizeLineBreaks(t); }

// A click on a tab of a tab bar.
void clicTab(QTabBar *ts, int i)
{
    // A real click at the centre of the tab, so the page changes through the tab bar's own signals
    // and not by a call from the test.
    QTest::mouseClick(ts, Qt::LeftButton, {}, ts->tabRect(i).center());
    QCoreApplication::processEvents();
}

} // namespace

// Three data-driven tests walk the same rule table, one for the modules, one for the sheets and
// one for MG. Their rows carry only the index of a rule, so the table must keep its order between
// the data function and the test. Each row builds a database in dir_, notes the stored row as
// text, starts the program, enters a refused value, and then compares the messages and the stored
// row.
class TestRegoleFinestreModuli : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        // Runs before each data row. The module shown last is remembered for the whole run, so
        // without this a window could open on an id left by an earlier row.
        moduleFrame::dimenticaIdRicordati();
    }

    void moduli_data()
    {
        // The index of the rule in the table, the window as the int of its enumerator or -1 for
        // none, and the text to enter.
        QTest::addColumn<int>("regola");
        QTest::addColumn<int>("finestra");
        QTest::addColumn<QString>("battuta");
        const std::span<const regole::Regola> tabella = regole::tabella();
        for (int i = 0; i < int(tabella.size()); ++i) {
            const regole::Regola &r = tabella[size_t(i)];
            // Rules for MG alone are left to mg_data, which takes exactly those. A rule that names
            // MG together with other types stays here.
            if (r.tabella != regole::Tabella::ModRif || r.tipi == regole::MG) continue;
            const QList<Finestra> finestre = finestreDi(r);
            const QStringList battute = battuteRifiutate(r);
            // A rule that no window or value covers still gets a row, with -1 as window, and
            // moduli fails on it. A rule added to the table therefore cannot go untested
            // unnoticed.
            if (finestre.isEmpty() || battute.isEmpty())
                QTest::addRow("%s %d: no window or value", r.colonna, int(r.prova)) << i << -1 << QString();
            // One row for each pair of window and value: a tax code rule applied by two windows,
            // with its four values, gives eight rows.
            for (Finestra f : finestre)
                for (const QString &b : battute)
                    QTest::addRow("%s %d, %s, \"%s\"", r.colonna, int(r.prova), nomeFinestra(f), qPrintable(b)) << i << int(f) << b;
        }
    }
    void moduli()
    {
        QFETCH(int, regola);
        QFETCH(int, finestra);
        QFETCH(QString, battuta);
        QVERIFY2(finestra >= 0, "no window of the waste sheet applies this rule");
        const regole::Regola &r = regole::tabella()[size_t(regola)];
        const Finestra f = Finestra(finestra);
        modtest::setUpCase();
        const QString db = modtest::makeDb(dir_.path());
        const int sa = modtest::addDeclaration(db);
        const int rif = modtest::addSheet(db, sa, QStringLiteral("170504"), 10);
        // The stored module has each field filled, so the value entered later is the one thing
        // left to refuse. The cases below store in the same way a module suited to their window.
        const QMap<QString, Value> italia = {{"codFisc", Value(modtest::cfBeta)}, {"ragSoc", Value("BETA SRL")}, {"prvIstat", Value(58)},
                                             {"comIstat", Value(91)}, {"via", Value("VIA ROMA")}, {"civico", Value("1")},
                                             {"cap", Value("00118")}, {"qtaMod", Value(::Currency::fromInt(5))}, {"umiMod", Value(1)}};
        int id = 0;
        switch (f) {
        case Finestra::DrItalia: id = modtest::addModulo(db, rif, 2, italia); break;
        case Finestra::DrEstero:
            id = modtest::addModulo(db, rif, 2, {{"ragSoc", Value("SOCIETE ABC")}, {"prvIstat", Value(0)}, {"comIstat", Value(0)},
                                                 {"nazID", Value(250)}, {"qtaMod", Value(::Currency::fromInt(5))}, {"umiMod", Value(1)}});
            break;
        case Finestra::RtPrivati:
            id = modtest::addModulo(db, rif, 1, {{"Privati", Value(-1)}, {"ragSoc", Value("AFFILE (RM)")}, {"prvIstat", Value(58)},
                                                 {"comIstat", Value(1)}, {"qtaMod", Value(::Currency::fromInt(5))}, {"umiMod", Value(1)}});
            break;
        case Finestra::Te:
            id = modtest::addModulo(db, rif, 3, {{"codFisc", Value(modtest::cfBeta)}, {"ragSoc", Value("BETA TRASPORTI")}});
            break;
        case Finestra::Re:
            id = modtest::addModulo(db, rif, 5, {{"prvIstat", Value(58)}, {"comIstat", Value(91)}, {"Privati", Value(1)},
                                                 {"qtaMod", Value(::Currency::fromInt(5))}, {"umiMod", Value(1)}});
            break;
        }
        // quote() writes a NULL as the text NULL, and so tells it from '' and from 0. Without it a
        // single NULL column would make the whole concatenation NULL, and later changes to the
        // others would not show.
        const QString prima = modtest::scalar(db, QStringLiteral("SELECT quote(codFisc) || quote(ragSoc) || quote(prvIstat) || quote(comIstat) "
                                                                 "|| quote(via) || quote(cap) || quote(nazID) || quote(qtaMod) "
                                                                 "FROM ModRif WHERE mrID = ?"),
                                              {Value(id)})
                                  .toString();
        QVERIFY(modtest::start(dir_.path(), db, sa, rif, QStringLiteral("170504"), 10));
        QVERIFY(modtest::attiva());
        ScriptedMessages msgs;
        moduleFrame *w = nullptr;
        // Stays null for RE, whose town combo is reached through the window itself. A rule on
        // another counterpart column given to RE would need a branch of its own below.
        counterpart *cp = nullptr;
        campiQuantita *qta = nullptr;
        switch (f) {
        case Finestra::DrItalia:
        case Finestra::DrEstero: {
            auto *m = modtest::apri<DR_SP>();
            w = m, cp = m->cp, qta = &m->qta;
            break;
        }
        case Finestra::RtPrivati: {
            auto *m = modtest::apri<RT_SP>();
            w = m, cp = m->cp, qta = &m->qta;
            break;
        }
        case Finestra::Te: {
            auto *m = modtest::apri<TE_SP>();
            w = m, cp = m->cp, qta = &m->qta;
            break;
        }
        case Finestra::Re: {
            auto *m = modtest::apri<RE_SP>();
            w = m, qta = &m->qta;
            break;
        }
        }
        QVERIFY(w);
        modtest::mostra(w);
        const QByteArray c(r.colonna);
        if (w->lv) {
            // The modules listed above: a click on the stored one, or on "[Nuovo]" for a
            // carrier's code (closed on a stored carrier).
            QTreeWidgetItem *voce = f == Finestra::Te && c == "codFisc" ? w->elementoNuovo() : w->lv->topLevelItem(0);
            QVERIFY(voce);
            // The rows are painted on the viewport and visualItemRect is in its coordinates, so
            // the click goes there and not to the tree itself.
            QTest::mouseClick(w->lv->viewport(), Qt::LeftButton, {}, w->lv->visualItemRect(voce).center());
            QCoreApplication::processEvents();
            QCOMPARE(w->lv->currentItem(), voce);
        }
        // On "[Nuovo]" no stored module is shown, so its id cannot be compared; in the other cases
        // the window must show the module stored above.
        if (!(f == Finestra::Te && c == "codFisc")) QCOMPARE(w->idModulo(), id);
        if (c == "codFisc") scrivi(cp->sltCodFisc, battuta);
        else if (c == "ragSoc") scrivi(cp->sltNome, battuta);
        else if (c == "via") scrivi(cp->sltVia, battuta);
        else if (c == "cap") scrivi(cp->sltCap, battuta);
        else if (c == "qtaMod") scrivi(qta->campi.front().slt, battuta);
        else if (c == "nazID") svuota(cp->cmbNaz);
        else if (c == "comIstat") svuota(f == Finestra::Re ? static_cast<QWidget *>(static_cast<RE_SP *>(w)->cmbComune) : cp->cmbCom);
        else QFAIL(r.colonna);
        // Refused when the field is left, or else by the save.
        if (msgs.boxes().isEmpty()) {
            // The button being enabled also proves that the entry was taken as a change; otherwise
            // the click would do nothing and no message would come.
            QVERIFY(w->btnSalva->isEnabled());
            QTest::mouseClick(w->btnSalva, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        const QStringList shown = modtest::messaggi();
        QVERIFY2(!shown.isEmpty(), "not refused");
        // More than one box may appear, but each must carry the message of this very rule, so a
        // refusal for another reason fails the test.
        for (const QString &m : shown) QCOMPARE(m, QString::fromUtf8(r.messaggio));
        // The same column list as in the query for prima: a column added to one must be added to
        // the other.
        QCOMPARE(modtest::scalar(db, QStringLiteral("SELECT quote(codFisc) || quote(ragSoc) || quote(prvIstat) || quote(comIstat) "
                                                    "|| quote(via) || quote(cap) || quote(nazID) || quote(qtaMod) "
                                                    "FROM ModRif WHERE mrID = ?"),
                                 {Value(id)})
                     .toString(),
                 prima);
        // Needed for the carrier's code, typed on "[Nuovo]": a wrongly accepted save would add a
        // second row and leave the first as it was, which the comparison above would not see.
        QCOMPARE(modtest::conta(db, QStringLiteral("SELECT COUNT(*) FROM ModRif")), 1);
        modtest::tearDown();
    }

    // The waste and intermediation sheets: the code emptied, INT's quantity 0 or empty,
    // the one physical state unticked.
    void schede_data()
    {
        QTest::addColumn<int>("regola");
        QTest::addColumn<QString>("battuta");
        const std::span<const regole::Regola> tabella = regole::tabella();
        for (int i = 0; i < int(tabella.size()); ++i) {
            const regole::Regola &r = tabella[size_t(i)];
            if (r.tabella != regole::Tabella::SezRif && r.tabella != regole::Tabella::SezInt) continue;
            // "<untick>" is never typed: schede sees the kind of rule and clicks the check box.
            // The quantity gives two rows, empty and 0, and the remaining rules give one with the
            // field empty.
            const QStringList battute = r.prova == Prova::StatoFisico ? QStringList{QStringLiteral("<untick>")}
                                        : QByteArray(r.colonna) == "intQta" ? QStringList{QString(), QStringLiteral("0")}
                                                                             : QStringList{QString()};
            for (const QString &b : battute)
                QTest::addRow("%s.%s %d \"%s\"", regole::nome(r.tabella), r.colonna, int(r.prova), qPrintable(b)) << i << b;
        }
    }
    void schede()
    {
        QFETCH(int, regola);
        QFETCH(QString, battuta);
        const regole::Regola &r = regole::tabella()[size_t(regola)];
        const bool intermediazione = r.tabella == regole::Tabella::SezInt;
        riftest::setUpCase();
        const QString db = riftest::makeDb(dir_.path());
        const int sa = riftest::addDeclaration(db);
        // A sheet of one physical state, the first.
        const QString tabella = QString::fromLatin1(regole::nome(r.tabella));
        const int id = intermediazione ? int(riftest::insert(db, QStringLiteral("INSERT INTO SezInt (saID, rifCod, sfSolidoP, intQta, intUmi) "
                                                                                "VALUES (?, '170504', -1, ?, 1)"),
                                                             {Value(sa), Value(::Currency::fromInt(5))}))
                                       : riftest::addSheet(db, sa, QStringLiteral("170504"));
        // No WHERE is needed, since the database holds a single sheet. The lambda runs once before
        // the program starts and once after the refusal, and both texts must be equal.
        auto riga = [&] {
            return riftest::scalar(db, QStringLiteral("SELECT rifCod || '|' || sfSolidoP || '|' || %1 FROM %2")
                                           .arg(intermediazione ? QStringLiteral("intQta") : QStringLiteral("qtaProd"), tabella))
                .toString();
        };
        const QString prima = riga();
        // The ini file says which sheet opens, so it is written before start. For an
        // intermediation the waste sheet id is 0 and IntID is added apart.
        riftest::writeIni(dir_.path(), db, sa, intermediazione ? 0 : id);
        if (intermediazione) iniWrite(dir_.path() + QStringLiteral("/qub2026.ini"), QStringLiteral("Qub"), QStringLiteral("IntID"), QString::number(id));
        QVERIFY(riftest::start(dir_.path()));
        QVERIFY(riftest::attiva());
        schedaCodice *s = nullptr;
        if (intermediazione) {
            // The menu action returns no window, so the sheet is looked up among the loaded forms
            // by its type.
            mainForm::instance()->voce(QStringLiteral("smINT"))->trigger();
            for (QWidget *w : mainForm::instance()->formCaricati())
                if (auto *x = qobject_cast<SezInt *>(w)) s = x;
        } else {
            s = riftest::apriRIF();
        }
        QVERIFY(s);
        // Proves that the stored sheet is on screen before anything is changed; on a blank one the
        // refusal would prove nothing.
        QCOMPARE(nullToStr(s->slt[0]->value()), QStringLiteral("170504"));
        ScriptedMessages msgs;
        const QByteArray c(r.colonna);
        if (r.prova == Prova::StatoFisico) {
            QVERIFY(s->chk[0]->isChecked());
            // The click falls near the left edge, on the box itself: a check box wider than its
            // text ignores a click in the empty part, where its centre may lie.
            QTest::mouseClick(s->chk[0], Qt::LeftButton, {}, QPoint(8, s->chk[0]->height() / 2));
            QVERIFY(!s->chk[0]->isChecked());
        } else {
            // Field 2 is the quantity of the intermediation sheet; field 0 is the code on both
            // sheets.
            scrivi(s->slt[c == "intQta" ? 2 : 0], battuta);
        }
        // Refused when the field is left, or else by "Salva scheda".
        if (msgs.boxes().isEmpty()) {
            // The two sheets keep "Salva scheda" at different places in slb: 3 on the
            // intermediation sheet, 7 on the waste sheet.
            slxButton *salva = s->slb[intermediazione ? 3 : 7];
            QVERIFY(salva->isEnabled());
            QTest::mouseClick(salva, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        QVERIFY2(!msgs.boxes().isEmpty(), "not refused");
        for (const auto &b : msgs.boxes()) QCOMPARE(b.text, QString::fromUtf8(r.messaggio));
        QCOMPARE(riga(), prima);
        riftest::tearDown();
    }

    // MG: a landfill quantity without its class, a class without its quantity (in the
    // year and under art. 191), and a stored module emptied of its stock.
    void mg_data()
    {
        QTest::addColumn<int>("regola");
        const std::span<const regole::Regola> tabella = regole::tabella();
        for (int i = 0; i < int(tabella.size()); ++i) {
            const regole::Regola &r = tabella[size_t(i)];
            // The opposite of the test in moduli_data, so no ModRif rule is run by both.
            if (r.tabella == regole::Tabella::ModRif && r.tipi == regole::MG) QTest::addRow("%s %d", r.colonna, int(r.prova)) << i;
        }
    }
    void mg()
    {
        QFETCH(int, regola);
        const regole::Regola &r = regole::tabella()[size_t(regola)];
        riftest::setUpCase();
        const QString db = mgtest::makeDb(dir_.path());
        const int sa = riftest::addDeclaration(db);
        const int rif = riftest::addSheet(db, sa, QStringLiteral("170504"));
        const int id = mgtest::addModulo(db, rif, 21, 1);   // a stock of 1 kg to recovery
        const QString prima = mgtest::rigaModulo(db, id);
        riftest::writeIni(dir_.path(), db, sa, rif);
        QVERIFY(riftest::start(dir_.path()));
        registraModuloMG();
        SezRif *sheet = riftest::apriRIF();
        QVERIFY(sheet);
        MG_SP *w = mgtest::apriMG(sheet);
        QVERIFY(w);
        // Keys and focus need an active window, and pump lets the activation take effect before
        // the first click.
        w->window()->activateWindow();
        riftest::pump();
        QCOMPARE(w->idModulo(), id);
        mgBody *b = w->body;
        ScriptedMessages msgs;
        const QByteArray c(r.colonna);
        // The column name tells the two landfill pages apart. With "191" in it the test uses tab
        // 2, field 1 and chk191; otherwise tab 1, field 0 and chkDisc.
        const bool art191 = c.contains("191");
        switch (r.prova) {
        case Prova::ClasseDiscarica:
            clicTab(b->ts, art191 ? 2 : 1);
            // A quantity of 5 with no class ticked.
            QVERIFY(mgtest::digita(w, b->slt[art191 ? 1 : 0], QStringLiteral("5")));
            break;
        case Prova::QuantitaDiscarica: {
            clicTab(b->ts, art191 ? 2 : 1);
            // The reverse case: the second class is ticked while its quantity stays empty.
            QCheckBox *box = (art191 ? b->chk191 : b->chkDisc)[1];
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            QVERIFY(box->isChecked());
            break;
        }
        case Prova::Gestione:
            clicTab(b->ts, 3);
            // Zero replaces the 1 kg put in stock above, the one quantity given to the module, so
            // nothing is left in it to save.
            QVERIFY(mgtest::digita(w, b->slt[2], QStringLiteral("0")));
            break;
        // A new kind of MG rule fails here until it gets a case of its own.
        default: QFAIL(r.colonna);
        }
        // Unlike the other two tests, nothing may be refused while the fields are left: an MG rule
        // looks at two fields together or at the whole module, so the save alone refuses, with
        // exactly one box.
        QVERIFY(msgs.boxes().isEmpty());
        QVERIFY(w->btnSalva->isEnabled());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), 1);
        // MG puts a heading line before the message of the table, so the expected text is built
        // with it.
        QCOMPARE(norm(msgs.boxes().first().text), QStringLiteral("Attenzione,\n") + QString::fromUtf8(r.messaggio));
        QCOMPARE(mgtest::rigaModulo(db, id), prima);
        riftest::tearDown();
    }
};

// Creates the QApplication that widgets need and runs the class. The moc include below is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestRegoleFinestreModuli)
#include "tst_regolefinestre.moc"
