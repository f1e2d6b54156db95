// A date another tool stored in SA1 or SA-AUT otherwise than as a day of the program (a time
// of day, a day that does not exist, blanks around a day, a day's number, a day before the
// program's days), each date column of the two sheets: the window shows it as it is stored,
// in the colour of a value it keeps and with a tool tip that says why; a change of another
// field, typed and clicked as a user does, is saved and leaves the date stored as it was, no
// required field holding it being called empty; the verification still tells it, quoting
// it; a day typed over it replaces it, stored as the program stores a day.
#include <QtTest>
#include <QCheckBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <functional>
#include "autTest.h"
#include "sa1Test.h"
#include "SA_AUT18.h"
#include "SezAnag.h"
#include "msgservice.h"
#include "processo.h"
#include "slxButton.h"
#include "slxText.h"
#include "testPaths.h"

Q_DECLARE_METATYPE(Value)

namespace {

// The boxes a road expects, each by a piece of its text with the answer it gets, in order;
// any other box is answered with its default button and fails the test at its end.
class Domande {
public:
    explicit Domande(QList<std::pair<QString, int>> attese = {}) : attese_(std::move(attese))
    {
        MsgService::setAnswerHook([this](const MsgRecord &r) {
            if (r.kind != MsgRecord::Box) return 0;
            if (!attese_.isEmpty() && r.text.contains(attese_.first().first)) return attese_.takeFirst().second;
            inattese_ << r.text;
            return msgstyle::defaultAnswer(r.style);
        });
    }
    ~Domande() { MsgService::setAnswerHook({}); }
    // Every box expected came, and no other.
    bool tutte(QString *perche) const
    {
        if (!inattese_.isEmpty()) *perche = QStringLiteral("box inatteso: ") + inattese_.join(QStringLiteral(" | "));
        else if (!attese_.isEmpty()) *perche = QStringLiteral("box atteso e mai venuto: ") + attese_.first().first;
        return inattese_.isEmpty() && attese_.isEmpty();
    }

private:
    ScriptedMessages scritte_;
    QList<std::pair<QString, int>> attese_;
    QStringList inattese_;
};

#define TUTTE_LE_DOMANDE(d)                                                                                                      \
    do {                                                                                                                           \
        QString perche_;                                                                                                           \
        QVERIFY2((d).tutte(&perche_), qPrintable(perche_));                                                                        \
    } while (false)

// The stored values of a date column another tool may leave, and why the verification
// refuses each.
struct Altrui {
    const char *nome;
    Value valore;
    QString motivo;
};
QList<Altrui> valoriAltrui()
{
    const QString ora = QStringLiteral("ha un'ora del giorno, che il file non riporta: riletta, sarebbe il solo giorno.");
    const QString nonData = QStringLiteral("non è una data.");
    return {
        {"un'ora del giorno", Value(QStringLiteral("2025-03-15T08:00:00")), ora},
        {"un giorno che non esiste", Value(QStringLiteral("2026-02-30")), nonData},
        {"spazi intorno al giorno", Value(QStringLiteral(" 2025-03-01 ")), nonData},
        {"il numero di un giorno", Value(2461100.5), nonData},
        {"prima dei giorni del programma", Value(QStringLiteral("0001-01-01")),
         QStringLiteral("è un giorno fuori dal periodo che il programma legge e scrive (dal 01/01/0100 al 31/12/9999).")},
    };
}

// The rows of a sheet's test: each date column (with the index of its field) × each value.
void righe(std::initializer_list<std::pair<const char *, int>> colonne)
{
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<int>("campo");
    QTest::addColumn<Value>("valore");
    QTest::addColumn<QString>("motivo");
    for (const auto &[colonna, campo] : colonne)
        for (const Altrui &a : valoriAltrui())
            QTest::addRow("%s, %s", colonna, a.nome) << QString::fromLatin1(colonna) << campo << a.valore << a.motivo;
}

// The value as the verification and the field quote it: a text between quotes, a number as
// SQLite writes it.
QString citato(const Value &v)
{
    return v.isText() ? QLatin1Char('"') + v.toString() + QLatin1Char('"') : QString::number(v.toDouble(), 'g', 15);
}
QString mostrato(const Value &v) { return v.isText() ? v.toString() : QString::number(v.toDouble(), 'g', 15); }

// The column as SQLite keeps it: its kind and its value quoted ("text:' 2025-03-01 '").
QString memorizzata(const QString &path, const QString &tabella, const QString &colonna, const QString &chiave, qint64 id)
{
    return sa1test::scalar(path, QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM %2 WHERE %3 = ?").arg(colonna, tabella, chiave),
                           {Value(id)})
        .toString();
}

// The verification of the declaration, as `qubtool verify` tells it.
QString verifica(const QString &path, int sa)
{
    const fixture::Uscita u =
        fixture::esegui(fixture::programPath(QStringLiteral("qubtool")), {QStringLiteral("verify"), QStringLiteral("--db"), path,
                                                                          QStringLiteral("--id"), QString::number(sa)});
    return QString::fromUtf8(u.out + u.err);
}
// Whether the verification tells the value, quoting it as stored, and why.
bool detto(const QString &path, int sa, const Value &valore, const QString &motivo, QString *uscita)
{
    *uscita = verifica(path, sa);
    return uscita->contains(QStringLiteral("il valore %1 del campo \"").arg(citato(valore))) && uscita->contains(motivo);
}

// A click in the field's box, at its left, as a user gives it the focus: the first click
// selects its whole text.
bool clic(slxText *t)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(4, t->Testo()->height() / 2));
    return t->Testo()->hasFocus();
}
void clic(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

// The day 15/03/2025 typed in the field that has the focus, and the field left as a user
// leaves it: by itself at the last digit where it moves on, else with Tab.
void digitaData(slxText *t)
{
    QTest::keyClicks(t->Testo(), QStringLiteral("15032025"));
    if (t->Testo()->hasFocus()) {
        QCOMPARE(t->Text(), QStringLiteral("15/03/2025"));
        QTest::keyClick(t->Testo(), Qt::Key_Tab);
    }
    QTRY_VERIFY(!t->Testo()->hasFocus());
}

// SA1's telephone typed, Tab, "Salva" clicked: no box, the telephone stored.
void salvaTelefono(SezAnag *s, const QString &path, int sa)
{
    Domande d;
    QVERIFY(clic(s->slt[8]));
    QTest::keyClicks(s->slt[8]->Testo(), QStringLiteral("7654321"));
    QTest::keyClick(s->slt[8]->Testo(), Qt::Key_Tab);
    QTRY_VERIFY(!s->slt[8]->Testo()->hasFocus());
    QVERIFY(s->Salva->isEnabled());
    QTest::mouseClick(s->Salva, Qt::LeftButton);
    QTRY_VERIFY(!s->Salva->isEnabled());
    TUTTE_LE_DOMANDE(d);
    QCOMPARE(sa1test::scalar(path, QStringLiteral("SELECT telefono FROM SezAnag WHERE saID = ?"), {Value(sa)}).toString(),
             QStringLiteral("7654321"));
}

// What the field shows of a value it keeps as stored.
void mostraTenuta(slxText *t, const Value &v, const QString &motivo)
{
    QCOMPARE(t->Text(), mostrato(v));
    QCOMPARE(t->Testo()->palette().color(QPalette::Active, QPalette::Text), slxText::coloreTenuto());
    QVERIFY2(t->toolTip().contains(citato(v)), qPrintable(t->toolTip()));
    // Why, as the verification's reason begins.
    const QString perche = motivo.contains(QLatin1Char(',')) ? motivo.section(QLatin1Char(','), 0, 0) : motivo.chopped(1);
    QVERIFY2(t->toolTip().contains(perche), qPrintable(t->toolTip()));
    QVERIFY(!t->isEmpty());
}

} // namespace

class TestDateTenute : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;

private slots:
    void init()
    {
        sa1test::setUpCase();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup()
    {
        auttest::tearDown();
        sa1test::tearDown();
    }

    // SA-AUT: release, expiry, EMAS and ISO 14000 dates.
    void saAut_data() { righe({{"suDataRil", 1}, {"suDataScad", 2}, {"emasData", 12}, {"iso14000", 14}}); }
    void saAut()
    {
        QFETCH(QString, colonna);
        QFETCH(int, campo);
        QFETCH(Value, valore);
        QFETCH(QString, motivo);
        const QString path = auttest::makeDb(dir_->path());
        const int sa = auttest::addDeclaration(path);
        const qint64 id = auttest::addAut(path, sa, auttest::autCompleta(QStringLiteral("AUT 1")));
        auttest::exec(path, QStringLiteral("UPDATE SaAut SET %1 = ? WHERE suID = ?").arg(colonna), {valore, Value(id)});
        const QString prima = memorizzata(path, QStringLiteral("SaAut"), colonna, QStringLiteral("suID"), id);
        auttest::writeIni(dir_->path(), path, sa);
        QVERIFY(auttest::start(dir_->path()));
        SA_AUT18 *w = auttest::apriAut();
        QVERIFY(w);
        QVERIFY(auttest::attiva());
        slxText *t = w->slt[size_t(campo)];
        if (campo >= 12) {
            // The certifications' tab, clicked.
            QTest::mouseClick(w->ts, Qt::LeftButton, {}, w->ts->tabRect(2).center());
            QTRY_VERIFY(t->isVisible());
        }
        mostraTenuta(t, valore, motivo);

        // The renewal box and R2 ticked with the mouse, "Salva" clicked: no box, the sheet
        // stored with them, the date as it was.
        {
            Domande d;
            clic(w->chk[2]);
            clic(w->chkr[1]);
            QVERIFY(w->slb[0]->isEnabled());
            QTest::mouseClick(w->slb[0], Qt::LeftButton);
            QTRY_VERIFY(!w->slb[0]->isEnabled());
            TUTTE_LE_DOMANDE(d);
        }
        QCOMPARE(auttest::scalar(path, QStringLiteral("SELECT suRinnovo FROM SaAut WHERE suID = ?"), {Value(id)}).toLong(), qint64(-1));
        QCOMPARE(auttest::scalar(path, QStringLiteral("SELECT suRecupero FROM SaAut WHERE suID = ?"), {Value(id)}).toString(),
                 QStringLiteral("1100000000000"));
        QCOMPARE(memorizzata(path, QStringLiteral("SaAut"), colonna, QStringLiteral("suID"), id), prima);
        mostraTenuta(t, valore, motivo);
        // The verification still tells it, quoting it as stored.
        QString v;
        QVERIFY2(detto(path, sa, valore, motivo, &v), qPrintable(v));

        // A day typed over it, "Salva" clicked: the day stored, shown as a day.
        {
            Domande d;
            QVERIFY(clic(t));
            QCOMPARE(t->SelLength(), t->Text().size());
            digitaData(t);
            QTest::mouseClick(w->slb[0], Qt::LeftButton);
            QTRY_VERIFY(!w->slb[0]->isEnabled());
            TUTTE_LE_DOMANDE(d);
        }
        QCOMPARE(memorizzata(path, QStringLiteral("SaAut"), colonna, QStringLiteral("suID"), id), QStringLiteral("text:'2025-03-15'"));
        QCOMPARE(t->Text(), QStringLiteral("15/03/2025"));
        QVERIFY(t->Testo()->palette().color(QPalette::Active, QPalette::Text) != slxText::coloreTenuto());
        QVERIFY(t->toolTip().isEmpty());
        QVERIFY(!verifica(path, sa).contains(citato(valore)));
    }

    // SA1: the compilation date and the date of the declaration annulled (its box ticked).
    void sa1_data() { righe({{"saDataComp", 20}, {"saDataPrec", 21}}); }
    void sa1()
    {
        QFETCH(QString, colonna);
        QFETCH(int, campo);
        QFETCH(Value, valore);
        QFETCH(QString, motivo);
        const QString path = sa1test::makeDb(dir_->path());
        sa1test::Dichiarazione dic;
        dic.annulla = campo == 21;
        const int sa = sa1test::addDeclaration(path, dic);
        sa1test::exec(path, QStringLiteral("UPDATE SezAnag SET %1 = ? WHERE saID = ?").arg(colonna), {valore, Value(sa)});
        const QString prima = memorizzata(path, QStringLiteral("SezAnag"), colonna, QStringLiteral("saID"), sa);
        SezAnag *s = sa1test::avviaSA1(dir_->path(), path, sa);
        QVERIFY(s);
        slxText *t = s->slt[size_t(campo)];
        QVERIFY(t->isEnabled());
        mostraTenuta(t, valore, motivo);

        // The telephone typed, Tab, "Salva" clicked: no box, the telephone stored, the date as
        // it was.
        salvaTelefono(s, path, sa);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(memorizzata(path, QStringLiteral("SezAnag"), colonna, QStringLiteral("saID"), sa), prima);
        mostraTenuta(t, valore, motivo);
        QString v;
        QVERIFY2(detto(path, sa, valore, motivo, &v), qPrintable(v));

        // A day typed over it: the compilation date outside the processing year asks its
        // question, "No" keeps it; "Salva" stores the day.
        {
            Domande d(campo == 20 ? QList<std::pair<QString, int>>{{QStringLiteral("verificare la data della dichiarazione"), vbNo}}
                                  : QList<std::pair<QString, int>>{});
            QVERIFY(clic(t));
            QCOMPARE(t->SelLength(), t->Text().size());
            digitaData(t);
            QTest::mouseClick(s->Salva, Qt::LeftButton);
            QTRY_VERIFY(!s->Salva->isEnabled());
            TUTTE_LE_DOMANDE(d);
        }
        QCOMPARE(memorizzata(path, QStringLiteral("SezAnag"), colonna, QStringLiteral("saID"), sa), QStringLiteral("text:'2025-03-15'"));
        QCOMPARE(t->Text(), QStringLiteral("15/03/2025"));
        QVERIFY(t->toolTip().isEmpty());
        QVERIFY(!verifica(path, sa).contains(citato(valore)));
    }

    // SA1's annulment: the date of the declaration annulled is compared with the compilation
    // date only when both are days. A compilation date kept as stored ("2026-02-30") is the
    // verification's to tell: the save of the telephone is not refused over it.
    void annullataSuUnaDataTenuta()
    {
        const QString path = sa1test::makeDb(dir_->path());
        sa1test::Dichiarazione dic;
        dic.annulla = true;
        const int sa = sa1test::addDeclaration(path, dic);
        sa1test::exec(path, QStringLiteral("UPDATE SezAnag SET saDataComp = '2026-02-30', saDataPrec = '2025-06-01' WHERE saID = ?"),
                      {Value(sa)});
        SezAnag *s = sa1test::avviaSA1(dir_->path(), path, sa);
        QVERIFY(s);
        QCOMPARE(s->slt[21]->Text(), QStringLiteral("01/06/2025"));
        salvaTelefono(s, path, sa);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(memorizzata(path, QStringLiteral("SezAnag"), QStringLiteral("saDataComp"), QStringLiteral("saID"), sa),
                 QStringLiteral("text:'2026-02-30'"));
    }
};

QTEST_MAIN(TestDateTenute)
#include "tst_dateTenute.moc"
