// A window with a change asks "Attenzione, scheda modificata, vuoi salvarla?" once on each
// road out, whatever the answer, with the program's real message box (the one users see,
// with its key guard), not the tests' script: "No" closes it and stores nothing, "Sì"
// stores once and closes, "Annulla" keeps the window with its text. The real box installs
// a filter of every event while it is up, inside the window's own handling of its close:
// the filters of the program must see each event once all the same.
#include <QtTest>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <vector>
#include "slxForm.h"
#include "slxText.h"
#include "msgservice.h"
#include "filtriProgramma.h"

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

// Answers every real box with the button captioned `risposta`, clicked with the mouse, and
// counts the boxes shown.
class Risponditore : public QObject {
public:
    QString risposta;
    QStringList testi;
    explicit Risponditore(const QString &r) : risposta(r)
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { guarda(); });
        timer_.start();
    }
private:
    QTimer timer_;
    QPointer<QMessageBox> visto_;
    void guarda()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == visto_ || !box->isVisible()) return;
        visto_ = box;
        testi << box->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text().remove(QLatin1Char('&')) == risposta) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
    }
};

struct Finestra {
    QWidget w;
    slxForm form{&w};
    slxText *campo = new slxText(&w);
    QPushButton *chiudi = new QPushButton(QStringLiteral("Chiudi"), &w);
    QPushButton *salva = new QPushButton(QStringLiteral("Salva"), &w);
    int salvataggi = 0;
    Finestra()
    {
        campo->setGeometry(10, 10, 200, 24);
        chiudi->setGeometry(10, 40, 100, 24);
        salva->setGeometry(120, 40, 100, 24);
        slxForm::setCausesValidation(chiudi, false);
        QObject::connect(salva, &QPushButton::clicked, &w, [this] {
            if (form.validateActive()) form.save();
        });
        form.save = [this] { ++salvataggi; form.setModified(false); return true; };
        QObject::connect(chiudi, &QPushButton::clicked, &w, [this] { form.closeFromCode(); });
        w.resize(240, 80);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qWarning("window not active");
        settle();
        QTest::mouseClick(campo->Testo(), Qt::LeftButton);
        QTest::keyClicks(campo->Testo(), QStringLiteral("GAMMA SPA"));
        settle();
    }
};

// A filter of the program that counts the closes of one window.
class Contatore : public QObject {
public:
    QObject *finestra = nullptr;
    int chiusure = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == finestra && e->type() == QEvent::Close) ++chiusure;
        return false;
    }
};

} // namespace

class TestUnaDomanda : public QObject {
    Q_OBJECT
private slots:
    void init() { MsgService::setShowOffscreen(true); }
    void cleanup() { MsgService::setShowOffscreen(false); }

    void unaDomandaPerStrada_data()
    {
        QTest::addColumn<QString>("strada");
        QTest::addColumn<QString>("risposta");
        for (const char *s : {"Esc", "Chiudi", "chiusura"})
            for (const char *r : {"Sì", "No", "Annulla"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(s), QString::fromUtf8(r))))
                    << QString::fromLatin1(s) << QString::fromUtf8(r);
    }
    void unaDomandaPerStrada()
    {
        QFETCH(QString, strada);
        QFETCH(QString, risposta);
        Finestra f;
        QPointer<QWidget> w(&f.w);
        Risponditore r(risposta);
        if (strada == QLatin1String("Esc")) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (strada == QLatin1String("Chiudi")) QTest::mouseClick(f.chiudi, Qt::LeftButton);
        else f.w.close();
        // The road is over when no box is up and the events it posted have run.
        QTRY_VERIFY(!QApplication::activeModalWidget() && !r.testi.isEmpty());
        settle();
        QCOMPARE(r.testi, QStringList{slxForm::defaultSavePrompt});
        if (risposta == QLatin1String("Annulla")) {
            QVERIFY(f.w.isVisible());
            QCOMPARE(f.salvataggi, 0);
            QCOMPARE(f.campo->Text(), QStringLiteral("GAMMA SPA"));
            QVERIFY(f.form.modified());
            // The field back as it was left: the next key lands after the text.
            QTRY_COMPARE(QApplication::focusWidget(), f.campo->Testo());
            QTest::keyClick(QApplication::focusWidget(), 'x');
            QCOMPARE(f.campo->Text(), QStringLiteral("GAMMA SPAx"));
            // And "Salva" stores it.
            QTest::mouseClick(f.salva, Qt::LeftButton);
            settle();
            QCOMPARE(f.salvataggi, 1);
            QCOMPARE(r.testi.size(), 1);
        } else {
            QVERIFY(!f.w.isVisible());
            QCOMPARE(f.salvataggi, risposta == QStringLiteral("Sì") ? 1 : 0);
        }
    }

    // The filters of the program see each event once, also when one is added while
    // another handles it (a box opened from a filter, as a window's question on its
    // close), and the one added last is asked first.
    void filtriUnaVolta()
    {
        QWidget w;
        Contatore primo, secondo;
        primo.finestra = secondo.finestra = &w;
        filtriProgramma::aggiungi(&primo);
        // A filter that, on the first close, adds two more (and removes one of them at once).
        struct Aggiunge : QObject {
            Contatore *altro = nullptr;
            QObject *finestra = nullptr;
            std::vector<std::unique_ptr<Contatore>> nuovi;
            int chiusure = 0;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (o != finestra || e->type() != QEvent::Close) return false;
                if (chiusure++ > 0) return false;
                for (int i = 0; i < 2; ++i) {
                    nuovi.push_back(std::make_unique<Contatore>());
                    nuovi.back()->finestra = finestra;
                    filtriProgramma::aggiungi(nuovi.back().get());
                }
                filtriProgramma::togli(nuovi.front().get());
                return false;
            }
        } aggiunge;
        aggiunge.finestra = &w;
        filtriProgramma::aggiungi(&aggiunge);
        filtriProgramma::aggiungi(&secondo);
        w.show();
        w.close();
        QCOMPARE(secondo.chiusure, 1);
        QCOMPARE(aggiunge.chiusure, 1);
        QCOMPARE(primo.chiusure, 1);
        for (const auto &n : aggiunge.nuovi) QCOMPARE(n->chiusure, 0);
        // The next close is seen by the one still there.
        w.show();
        w.close();
        QCOMPARE(primo.chiusure, 2);
        QCOMPARE(aggiunge.chiusure, 2);
        QCOMPARE(aggiunge.nuovi.size(), size_t(2));
        QCOMPARE(aggiunge.nuovi.back()->chiusure, 1);
        QCOMPARE(aggiunge.nuovi.front()->chiusure, 0);
        filtriProgramma::togli(&primo);
        filtriProgramma::togli(&aggiunge);
        filtriProgramma::togli(&secondo);
        for (const auto &n : aggiunge.nuovi) filtriProgramma::togli(n.get());
    }
};

QTEST_MAIN(TestUnaDomanda)
#include "tst_unaDomanda.moc"
