// The windows' rules of SA1 and SA-AUT, from their table (regoleFinestre.h): each rule
// with the values it refuses, typed into the window as the user types them (keys, then
// Tab or a click on "Salva"), is refused with the table's message and nothing is
// written. The verification's side of the same table is tests/verification
// tst_esportabile (tabellaRegole).
#include <QtTest>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include "SA_AUT18.h"
#include "SezAnag.h"
#include "autTest.h"
#include "comboCom.h"
#include "msgservice.h"
#include "recordset.h"
#include "sqldb.h"
#include "regoleFinestre.h"
#include "sa1Test.h"
#include "slxButton.h"
#include "slxText.h"

namespace {

// The values a window's user may type that the rule refuses ("" an empty field).
QStringList battuteRifiutate(const regole::Regola &r)
{
    using regole::Prova;
    const QByteArray c(r.colonna);
    switch (r.prova) {
    case Prova::Richiesto:
        if (c == "Addetti") return {QString(), QStringLiteral("0")};
        return {QString(), QStringLiteral("   ")};
    case Prova::Data:
    case Prova::Comune:
    case Prova::Voce:
    case Prova::Operazioni: return {QString()};
    case Prova::CodiceFiscale:
        return {QStringLiteral("123"), QStringLiteral("RSSMRA80A01H501"), QStringLiteral("RSSMRA80A01H5O1U"), QStringLiteral("1234567890")};
    case Prova::Cap: return {QStringLiteral("2010"), QStringLiteral("20-10")};
    case Prova::Mesi: return {QString(), QStringLiteral("0"), QStringLiteral("13")};
    // A date after the compilation (15/01/2026), before the release (01/02/2025).
    case Prova::NonDopo: return {QStringLiteral("16012026")};
    case Prova::NonPrima: return {QStringLiteral("31012025")};
    default: return {};
    }
}

// The control of SA1 that stores a column.
QString controlloSA1(const QByteArray &colonna)
{
    static const QHash<QByteArray, QString> controlli = {
        {"codFisc", "slt0"},   {"ragSoc", "slt1"},   {"comIstat", "cmbCom0"}, {"via", "slt4"},       {"cap", "slt6"},
        {"attIstat", "slt9"},  {"Addetti", "slt10"}, {"Mesi", "slt11"},       {"slComIstat", "cmbCom1"}, {"slVia", "slt13"},
        {"slCap", "slt15"},    {"saCognome", "slt18"}, {"saNome", "slt19"},   {"saDataComp", "slt20"}, {"saDataPrec", "slt21"}};
    return controlli.value(colonna);
}

// Types `testo` into a field and leaves it; blanks, which the keys of some fields do not
// let in, are pasted (Ctrl+V), as a user may.
void scrivi(slxText *t, const QString &testo)
{
    if (testo.isEmpty() || !testo.trimmed().isEmpty()) {
        sa1test::digita(t, testo);
        return;
    }
    sa1test::vai(t);
    QApplication::clipboard()->setText(testo);
    t->SelectAll();
    QTest::keyClick(t->Testo(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QTest::keyClick(t->Testo(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Types `testo` into a municipality box ("" empties it) and leaves it.
void digitaComune(comboCom *c, const QString &testo)
{
    sa1test::vai(c);
    QLineEdit *e = c->findChild<QLineEdit *>();
    QVERIFY(e);
    e->selectAll();
    if (testo.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, testo);
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The texts shown so far.
QStringList testi()
{
    QStringList l;
    for (const auto &b : MsgService::boxes()) l << b.text;
    return l;
}

// Every column of a row, as one text (to tell whether anything was written).
QString riga(const QString &path, const QString &tabella, const QString &chiave, qint64 id)
{
    Connection cn;
    if (!cn.open(path, true)) return QStringLiteral("?");
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabella, chiave), {Value(id)}) || rs.EOF_()) return QString();
    QStringList v;
    for (int i = 0; i < rs.fieldCount(); ++i) v << rs.field(i).toString();
    return v.join(QLatin1Char('|'));
}

} // namespace

class TestRegoleFinestre : public QObject {
    Q_OBJECT

    // The rows of the data of a window's rules: the rule, what is typed.
    static void righeDi(regole::Tabella t)
    {
        QTest::addColumn<int>("regola");
        QTest::addColumn<QString>("battuta");
        const std::span<const regole::Regola> tabella = regole::tabella();
        for (int i = 0; i < int(tabella.size()); ++i) {
            const regole::Regola &r = tabella[size_t(i)];
            if (r.tabella != t) continue;
            const QStringList battute = battuteRifiutate(r);
            // Every rule of the window is typed.
            if (battute.isEmpty()) QTest::addRow("%s %d: nothing to type", r.colonna, int(r.prova)) << i << QStringLiteral("?");
            for (const QString &b : battute)
                QTest::addRow("%s %d \"%s\"", r.colonna, int(r.prova), qPrintable(b)) << i << b;
        }
    }
    // The rule of the row being run.
    static const regole::Regola &regola()
    {
        QFETCH(int, regola);
        return regole::tabella()[size_t(regola)];
    }

private slots:
    void init()
    {
        sa1test::setUpCase();
        auttest::setUpCase();
    }
    void cleanup()
    {
        sa1test::tearDown();
        auttest::tearDown();
    }

    void sa1_data()
    {
        righeDi(regole::Tabella::SezAnag);
    }
    void sa1()
    {
        QFETCH(QString, battuta);
        const regole::Regola &r = regola();
        QVERIFY2(battuta != QLatin1String("?"), "no value typed for this rule");
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = sa1test::makeDb(dir.path());
        const int id = sa1test::addDeclaration(path);
        const QString prima = riga(path, "SezAnag", "saID", id);
        sa1test::writeIni(dir.path(), path, QString(), id);
        QVERIFY(sa1test::start(dir.path()));
        SezAnag *s = sa1test::apriSA1();
        QVERIFY(s);
        QVERIFY(sa1test::attiva());
        // "Annulla e sostituisce la precedente del:" ticked with the mouse first.
        if (r.quando) {
            QTest::mouseClick(s->chk[1], Qt::LeftButton, {}, QPoint(s->chk[1]->width() - 8, s->chk[1]->height() / 2));
            QVERIFY(s->chk[1]->isChecked());
        }
        QWidget *w = s->findChild<QWidget *>(controlloSA1(r.colonna));
        QVERIFY2(w, r.colonna);
        if (auto *c = qobject_cast<comboCom *>(w)) digitaComune(c, battuta);
        else scrivi(qobject_cast<slxText *>(w), battuta);
        // Refused when the field is left, or else by the save.
        if (msgs.boxes().isEmpty()) QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QStringList shown = testi();
        QVERIFY2(!shown.isEmpty(), "not refused");
        for (const QString &m : shown) QCOMPARE(m, QString::fromUtf8(r.messaggio));
        QCOMPARE(riga(path, "SezAnag", "saID", id), prima);
    }

    void saAut_data()
    {
        righeDi(regole::Tabella::SaAut);
    }
    void saAut()
    {
        QFETCH(QString, battuta);
        const regole::Regola &r = regola();
        QVERIFY2(battuta != QLatin1String("?"), "no value typed for this rule");
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = auttest::makeDb(dir.path());
        const int sa = auttest::addDeclaration(path);
        const qint64 id = auttest::addAut(path, sa, auttest::autCompleta(QStringLiteral("AUT 1")));
        const QString prima = riga(path, "SaAut", "suID", id);
        auttest::writeIni(dir.path(), path, sa);
        QVERIFY(auttest::start(dir.path()));
        QVERIFY(auttest::attiva());
        SA_AUT18 *w = auttest::apriAut();
        QVERIFY(w);
        const QByteArray c(r.colonna);
        if (c == "suEstremi") {
            scrivi(w->slt[0], battuta);
        } else if (c == "suDataRil") {
            sa1test::digita(w->slt[1], battuta);
        } else if (c == "suDataScad") {
            sa1test::digita(w->slt[2], battuta);
        } else if (c == "suTipo") {
            // The list's empty first entry, chosen with the keyboard.
            sa1test::vai(w->cmb[1]);
            QTest::keyClick(w->cmb[1], Qt::Key_Home);
            QCOMPARE(w->cmb[1]->currentIndex(), 0);
        } else if (c == "suRecupero") {
            // R1, the sheet's only operation, unticked with the mouse.
            QVERIFY(w->chkr[0]->isChecked());
            QTest::mouseClick(w->chkr[0], Qt::LeftButton, {}, QPoint(8, w->chkr[0]->height() / 2));
            QVERIFY(!w->chkr[0]->isChecked());
        } else {
            QFAIL(r.colonna);
        }
        QVERIFY(msgs.boxes().isEmpty());
        QTest::mouseClick(w->slb[0], Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(msgs.boxes().size(), 1);
        // The item of the list of missing data, or the dates' own line.
        const QStringList linee = auttest::righe(msgs.boxes().first().text);
        QVERIFY2(linee.contains(QString::fromUtf8(r.messaggio)), qPrintable(linee.join(QLatin1Char('|'))));
        QVERIFY(linee.first().startsWith(QLatin1String("Attenzione")));
        QCOMPARE(riga(path, "SaAut", "suID", id), prima);
    }
};

QTEST_MAIN(TestRegoleFinestre)
#include "tst_regolefinestre.moc"
