// "Annulla" at the question a click on "Privati" asks, in every module window with private
// persons among its counterparts (the waste RT, the vehicle and RAEE RT): the
// click took the focus from a field being typed (the foreign code of the waste RT after
// "Estero", the quantity of the others), or from one where only the caret was placed after
// another field had changed the module; the question is a real box, answered with keys as
// a user answers it, Esc or Tab to "Annulla" and Return. After it the option chosen before
// stays, and the focus is back in the field with its text, its caret and its selection as
// the user left them: the next key lands there, as it would have without the click.
#include <QtTest>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include "famiglieTest.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "slxText.h"

using famiglietest::batti;
using famiglietest::pompa;
using famiglietest::tasto;

namespace {

const QString domandaModulo = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

// The way the box is answered "Annulla".
enum class Via { Esc, TabInvio };

// Answers the box the next action shows, once it is up and has the keyboard, with the keys
// of `via` pressed where the keyboard sends them (the answer the box has the focus on);
// `testo` its text. Nothing when no box comes.
class Risposta : public QObject {
public:
    explicit Risposta(Via via) : via_(via)
    {
        // Looked for at each turn of the loop a box runs (a box is up only inside its loop).
        connect(&giro_, &QTimer::timeout, this, [this] { guarda(); });
        giro_.start(0);
    }
    QString testo;
    bool data = false;
    QString fuocoPrima;   // the caption of the answer the keys pressed

private:
    void guarda()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (data || !box || !box->isVisible() || QApplication::activeWindow() != box) return;
        data = true;
        testo = box->text();
        if (via_ == Via::Esc) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            fuocoPrima = QStringLiteral("Annulla");
            return;
        }
        // Tab from the answer the box opens on to "Annulla", then Return on it.
        for (int i = 0; i < 4; ++i) {
            auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
            if (b && b->text() == QLatin1String("Annulla")) break;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget())) fuocoPrima = b->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    Via via_;
    QTimer giro_;
};

// A click on an option's round mark.
void clic(QRadioButton *r)
{
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    pompa();
}
using famiglietest::clic;

} // namespace

class tst_annullaPrivati : public famiglietest::ProvaModuli {
    Q_OBJECT

private slots:
    void cleanup() { MsgService::setShowOffscreen(false); }

    void tornaDoveEra_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("privati");     // the option of private persons
        QTest::addColumn<QString>("prima");       // the option chosen before it
        QTest::addColumn<QString>("cambiato");    // a field changed first (12 and Tab), or none
        QTest::addColumn<QString>("campo");       // the field being typed
        QTest::addColumn<QString>("testo");       // what is typed into it
        QTest::addColumn<QString>("dopo");        // keys after it: "" none, "<<" End and Left twice, "^" Shift+Home
        QTest::addColumn<int>("via");
        QTest::addColumn<QString>("atteso");      // the field once 7 is typed after the answer
        const struct {
            const char *famiglia, *privati, *prima, *cambiato, *campo, *testo, *dopo, *atteso;
        } righe[] = {
            {"RT", "optPrivati", "optEstero", "", "sltCodFisc", "FR99887766", "", "FR998877667"},
            {"RT", "optPrivati", "optEstero", "", "sltCodFisc", "FR99887766", "<<", "FR998877766"},
            {"RT-VEIC", "optPrivati", "optItalia", "", "slt_qtaMod", "12", "", "127"},
            {"RT-VEIC", "optPrivati", "optItalia", "", "slt_qtaMod", "12", "^", "7"},
            // Nothing typed in the field: the caret only placed, the module changed before.
            {"RT-VEIC", "optPrivati", "optItalia", "slt_qtaMod", "sltNome", "", "<<", "ACME S7RL"},
            {"RT-RAEE", "opt1", "opt0", "", "slt_qtaMod", "12", "", "127"},
            {"RT-RAEE", "opt1", "opt0", "", "slt_qtaMod", "12", "<<", "712"},
        };
        for (const auto &r : righe)
            for (Via v : {Via::Esc, Via::TabInvio}) {
                const QString dopo = QString::fromLatin1(r.dopo);
                const QString nome = QStringLiteral("%1, %2 %3%4, %5")
                                         .arg(QLatin1String(r.famiglia), QLatin1String(r.campo),
                                              *r.testo ? QStringLiteral("typed") : QStringLiteral("clicked"),
                                              dopo.isEmpty() ? QString() : dopo == QLatin1String("^") ? QStringLiteral(" and selected") : QStringLiteral(", caret moved"),
                                              v == Via::Esc ? QStringLiteral("Esc") : QStringLiteral("Tab and Return"));
                QTest::newRow(qPrintable(nome)) << QString::fromLatin1(r.famiglia) << QString::fromLatin1(r.privati)
                                                << QString::fromLatin1(r.prima) << QString::fromLatin1(r.cambiato) << QString::fromLatin1(r.campo)
                                                << QString::fromLatin1(r.testo) << dopo << int(v) << QString::fromLatin1(r.atteso);
            }
    }
    void tornaDoveEra()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, privati);
        QFETCH(QString, prima);
        QFETCH(QString, cambiato);
        QFETCH(QString, campo);
        QFETCH(QString, testo);
        QFETCH(QString, dopo);
        QFETCH(int, via);
        QFETCH(QString, atteso);
        moduleFrame *w = famiglietest::apriModulo(famiglia, schede_);
        QVERIFY(w);
        const auto chiudi = qScopeGuard([w] { famiglietest::chiudiSenzaDomande(w); });
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        if (famiglia == QLatin1String("RT")) {
            // A new module, its counterpart abroad.
            famiglietest::svuotaScheda(db_, w);
        } else {
            // A stored module shown, as the window opens on one.
            famiglietest::svuotaScheda(db_, w);
            famiglietest::aggiungiModulo(db_, w, QStringLiteral("01234567897"), QStringLiteral("ACME SRL"));
        }
        auto *opzione = w->findChild<QRadioButton *>(privati);
        auto *precedente = w->findChild<QRadioButton *>(prima);
        auto *f = w->findChild<slxText *>(campo);
        QVERIFY(opzione && opzione->isVisible() && precedente && f);
        if (!precedente->isChecked()) clic(precedente);
        QVERIFY(precedente->isChecked());

        if (!cambiato.isEmpty()) {
            auto *c = w->findChild<slxText *>(cambiato);
            QVERIFY(c);
            clic(c);
            batti(QStringLiteral("12\t"));
            QVERIFY(w->modificato());
        }
        clic(f);
        QVERIFY(f->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f->Testo());
        batti(testo);
        if (dopo == QLatin1String("<<")) {
            tasto(Qt::Key_End);
            tasto(Qt::Key_Left);
            tasto(Qt::Key_Left);
        } else if (dopo == QLatin1String("^")) {
            tasto(Qt::Key_Home, Qt::ShiftModifier);
        }
        auto *e = qobject_cast<QLineEdit *>(f->Testo());
        QVERIFY(e);
        const QString lasciato = e->text();
        const int cursore = e->cursorPosition();
        const QString selezione = e->selectedText();
        if (!testo.isEmpty()) QCOMPARE(lasciato, testo);
        QVERIFY(MsgService::boxes().isEmpty());

        // The click on "Privati": the real box, answered "Annulla" by keys.
        MsgService::setShowOffscreen(true);
        Risposta r{Via(via)};
        clic(opzione);
        pompa();
        MsgService::setShowOffscreen(false);
        QVERIFY2(r.data, "no question");
        QCOMPARE(r.testo, domandaModulo);
        QCOMPARE(r.fuocoPrima, QStringLiteral("Annulla"));

        // The side kept, the focus back in the field as the user left it.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
        QVERIFY(precedente->isChecked());
        QVERIFY(!opzione->isChecked());
        QVERIFY2(QApplication::focusWidget() == e, qPrintable(famiglietest::fuoco()));
        QCOMPARE(e->text(), lasciato);
        QCOMPARE(e->selectedText(), selezione);
        // The caret where it was (in a selection the field keeps its extent, not the end the
        // caret stood at: the next key replaces it all the same).
        if (selezione.isEmpty()) QCOMPARE(e->cursorPosition(), cursore);

        // The next key lands there.
        batti(QStringLiteral("7"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
        QCOMPARE(e->text(), atteso);
    }
};

QTEST_MAIN(tst_annullaPrivati)
#include "tst_annullaPrivati.moc"
