#pragma once
// A value still being typed is never lost, whatever road leaves the record or the
// window (tst_digitato*): the program started on a fixture with a sheet of each family, and
// the helpers that open a window, type into it and take a road. Each test program includes
// it once.
#include <QtTest>
#include <functional>
#include <QDialog>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include "sheetTest.h"
#include "aperto.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "qubClass.h"
#include "msgservice.h"
#include "registryInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "exportInit.h"
#include "vehiclesInit.h"
#include "packagingInit.h"
#include "SezRif.h"
#include "SezInt.h"
#include "moduleFrame.h"
#include "schedaBase.h"
#include "hNav.h"
#include "recordWindow.h"
#include "tbButton.h"
#include "slxText.h"
#include "slxButton.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "comboCom.h"
#include "../controls/battitura.h"
#include "puntatore.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QTabBar>
#include "counterpart.h"
#include "modFunz.h"
#include "Registra.h"
#include "Anagrafiche.h"
#include "tbButton.h"

using namespace sheettest;

namespace {
const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

enum Via { Navigatore, Nuovo, Chiudi, Esc, Menu, ChiusuraProgramma, Riquadro };

// The road's name in the rows.
QString nome(Via via)
{
    switch (via) {
    case Navigatore: return QStringLiteral("navigatore");
    case Nuovo: return QStringLiteral("nuovo");
    case Chiudi: return QStringLiteral("Chiudi");
    case Esc: return QStringLiteral("Esc");
    case Menu: return QStringLiteral("menu");
    case ChiusuraProgramma: return QStringLiteral("chiusura");
    case Riquadro: return QStringLiteral("riquadro");
    }
    return QString();
}

// The windows each road is taken from (Digitato::apri): the waste sheet, its DR module,
// the intermediation sheet with its UO module, the vehicle sheet AUT with its RT module,
// the packaging sheet with its RT module.
const QStringList finestreDelleStrade{QStringLiteral("RIF"), QStringLiteral("DR"), QStringLiteral("INT+UO"),
                                      QStringLiteral("AUT+RT-VEIC"), QStringLiteral("IMB+RT-IMB")};

moduleFrame *moduloAperto()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *m = qobject_cast<moduleFrame *>(w); m && m->isVisible()) return m;
    return nullptr;
}

// Whether the control c of the window w is its own, not one of a window docked in it.
bool propria(QWidget *w, QWidget *c)
{
    for (QWidget *p = c; p && p != w; p = p->parentWidget())
        if (qobject_cast<moduleFrame *>(p)) return false;
    return true;
}

// The entry field bound to `colonna` in the window w (not in a window docked in it).
slxText *campo(QWidget *w, const QString &colonna)
{
    for (slxText *t : w->findChildren<slxText *>())
        if (t->Field() == colonna && t->isVisible() && propria(w, t)) return t;
    return nullptr;
}

// Keys into the field as the keyboard sends them; the focus stays in it.
void tasti(slxText *t, const QString &testo)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QWidget *box = t->Testo();
    t->SelectAll();
    for (QChar c : testo) QTest::keyClick(box, c.toLatin1(), Qt::NoModifier);
    QCoreApplication::processEvents();
}

void clic(QWidget *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The road out of the window w taken as the user takes it: the navigator's previous record
// (the next one from the first), its button for a new record, its "Chiudi" clicked, Esc
// where the focus is, the export's menu entry, the main window's close, the close box of
// the frame of `scheda`; the windows closed meanwhile deleted. False when the window has
// no such road.
bool prendi(QWidget *w, Via via, QWidget *scheda)
{
    switch (via) {
    case Navigatore: {
        hNav *nav = w->findChild<hNav *>();
        if (!nav) return false;
        clic(nav->tbn[nav->Value() > 1 ? 0 : 3]);
        break;
    }
    case Nuovo:
        for (slxButton *b : w->findChildren<slxButton *>())
            if (b->Caption() == QLatin1String("Nuova scheda") || b->Caption() == QLatin1String("Nuovo modulo")) {
                clic(b);
                break;
            }
        break;
    case Chiudi:
        for (slxButton *b : w->findChildren<slxButton *>())
            if (b->Caption() == QLatin1String("Chiudi") && b->isVisible()) {
                clic(b);
                break;
            }
        break;
    case Esc:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        break;
    case Menu:
        mainForm::instance()->voce(QStringLiteral("sme2"))->trigger();
        QCoreApplication::processEvents();
        break;
    case ChiusuraProgramma:
        mainForm::instance()->close();
        QCoreApplication::processEvents();
        break;
    case Riquadro: {
        auto *sub = qobject_cast<QMdiSubWindow *>(scheda->parentWidget());
        if (!sub) return false;
        clicChiusura(sub);
        break;
    }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return true;
}

// The unit box bound to `colonna` in the window w (not in a window docked in it); the one
// the window saves by itself (no column named) when no box names it.
[[maybe_unused]] comboKgt *unita(QWidget *w, const QString &colonna)
{
    for (const QString &nome : {colonna, QString()})
        for (comboKgt *u : w->findChildren<comboKgt *>())
            if (u->Field() == nome && u->isVisible() && propria(w, u)) return u;
    return nullptr;
}

// "t" chosen in the unit box: with the keyboard (Tab from the quantity beside it, Down),
// or with the mouse (the box clicked, "t" clicked in its list). The focus stays in it.
[[maybe_unused]] void sceltaT(comboKgt *u, slxText *quantita, bool mouse)
{
    QComboBox *cmb = u->comboBox();
    if (mouse) {
        clic(cmb);
        QTRY_VERIFY(cmb->view()->isVisible());
        // The pointer moved onto "t", then a click there.
        puntatore::scegli(cmb->view(), 1);
        QVERIFY(!cmb->view()->isVisible());
    } else {
        clic(quantita->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cmb));
        QTest::keyClick(cmb, Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    QCOMPARE(u->Text(), QStringLiteral("t"));
    // (The list closed, the frame of a sheet in the work area gives the focus to the control
    // it last saw with it: the box, or the field before it.)
    if (!mouse) QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cmb));
}
} // namespace

class Digitato : public QObject {
protected:
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0, rif1_ = 0, rif2_ = 0, int_ = 0, vfu_ = 0, imb_ = 0;
    int giro_ = 0;
    QStringList dialoghi_;

    int id(const QString &sql, const QList<Value> &p = {}) { return int(scalar(db_, sql, p).toLong()); }

    bool avvia()
    {
        const QString cartella = dir_.path() + QStringLiteral("/") + QString::number(++giro_);
        QDir().mkpath(cartella);
        db_ = makeBaseDb(cartella);
        addOperazioni(db_);
        sa1_ = addDeclaration(db_);
        exec(db_, QStringLiteral("UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', "
                                 "slCap = '00118' WHERE saID = ?"),
             {Value(sa1_)});
        for (const char *c : {"170504", "170904", "150101", "150102"})
            exec(db_, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, 'rifiuto di prova')"),
                 {Value(QString::fromLatin1(c))});
        // Two waste sheets; the second, shown on opening, has two DR modules.
        exec(db_, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaProd, umiProd, qtaRec, umiRec) "
                                 "VALUES (?, '170504', -1, 10000, 1, 0, 1)"),
             {Value(sa1_)});
        rif1_ = id(QStringLiteral("SELECT MAX(rifID) FROM SezRif"));
        exec(db_, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaProd, umiProd, qtaRec, umiRec) "
                                 "VALUES (?, '170904', -1, 50000, 1, 0, 1)"),
             {Value(sa1_)});
        rif2_ = id(QStringLiteral("SELECT MAX(rifID) FROM SezRif"));
        for (const char *nome : {"ALFA SRL", "BETA SRL"})
            exec(db_, QStringLiteral("INSERT INTO ModRif (rifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, "
                                     "civico, cap, qtaMod, umiMod) VALUES (?, 2, 0, ?, ?, 58, 91, 'VIA ROMA', '1', '00118', ?, 1)"),
                 {Value(rif2_), Value(QString::fromLatin1(nome).startsWith('A') ? "12345678903" : "00743110157"),
                  Value(QString::fromLatin1(nome)), Value(::Currency::fromInt(10))});
        // Intermediation with two UO modules.
        exec(db_, QStringLiteral("INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, '170504', -1, 50000, 1)"),
             {Value(sa1_)});
        int_ = id(QStringLiteral("SELECT MAX(IntID) FROM SezInt"));
        for (const char *cf : {"12345678903", "00743110157"})
            exec(db_, QStringLiteral("INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, "
                                     "nazID, qtaMod, umiMod) VALUES (?, 1, ?, 'UO SRL', 58, 91, 'VIA ROMA', '1', '00118', 0, ?, 1)"),
                 {Value(int_), Value(QString::fromLatin1(cf)), Value(::Currency::fromInt(5))});
        // A dismantler's sheet receiving 160104, with two RT-VEIC modules on it.
        const QList<QList<Value>> codici = {
            {4, 101, "160104", "veicoli fuori uso"},
            {4, 102, "\"", "Anno di produzione precedente al 1980"},
            {4, 103, "\"", "Anno di produzione successivo al 1980"},
            {4, 150, "160122", "componenti non specificati altrimenti"},
            {31, 100, Value(), "Rifiuto ricevuto da superficie pubblica"},
            {31, 101, "150101", "imballaggi di carta e cartone"},
            {31, 102, "150102", "imballaggi di plastica"},
            {31, 201, "150101", "imballaggi di carta e cartone"},
        };
        for (const auto &r : codici)
            exec(db_, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, ?, ?, ?)"), r);
        exec(db_, QStringLiteral("INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)"), {Value(sa1_)});
        vfu_ = id(QStringLiteral("SELECT MAX(vfuID) FROM SezVfu"));
        exec(db_, QStringLiteral("INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160104', 10000, 1)"),
             {Value(vfu_)});
        for (const char *cf : {"12345678903", "00743110157"})
            exec(db_, QStringLiteral("INSERT INTO ModVfu (vfuID, rifCod, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, "
                                     "qtaMod, umiMod) VALUES (?, '160104', 1, ?, 'RT SRL', 58, 91, 'VIA ROMA', ?, 1)"),
                 {Value(vfu_), Value(QString::fromLatin1(cf)), Value(::Currency::fromInt(3))});
        // A packaging sheet receiving 150101, with two RT-IMB modules on it.
        exec(db_, QStringLiteral("INSERT INTO SezImb (saID) VALUES (?)"), {Value(sa1_)});
        imb_ = id(QStringLiteral("SELECT MAX(siID) FROM SezImb"));
        exec(db_, QStringLiteral("INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, '150101', 1, 0, 40000, 1)"),
             {Value(imb_)});
        for (const char *cf : {"12345678903", "00743110157"})
            exec(db_, QStringLiteral("INSERT INTO ModImb (siID, rifCod, tipoMod, mbFlag, codFisc, ragSoc, prvIstat, comIstat, "
                                     "via, qtaMod, umiMod) VALUES (?, '150101', 1, 1, ?, 'IMB SRL', 58, 91, 'VIA ROMA', ?, 1)"),
                 {Value(imb_), Value(QString::fromLatin1(cf)), Value(::Currency::fromInt(4))});

        return startMostrato(cartella, db_, sa1_, [] {
                registraFinestreRegistry();
                registraFinestreRifiuti();
                registraModuliRifiuti();
                registraFinestreVeicoli();
                registraFinestreImballaggi();
                registraFinestreEsportazione();
            }, &dialoghi_);
    }

    // The window taking the typing, opened as the user opens it. `scheda`: the sheet;
    // `modulo`: the module docked below it (null for a sheet alone).
    struct Finestra {
        QPointer<QWidget> scheda;
        QPointer<moduleFrame> modulo;
        slxText *campo = nullptr;
        QString tabella, chiave;   // the row that takes the typed value
        int id = 0;
        QString colonna;
    };
    // The module docked now below the sheet `scheda`: its quantity and the row it shows.
    static Finestra nelModulo(QWidget *scheda)
    {
        Finestra f;
        f.scheda = scheda;
        f.modulo = moduloAperto();
        if (!f.modulo) return f;
        f.campo = campo(f.modulo, QStringLiteral("qtaMod"));
        f.tabella = f.modulo->descrittore().tabella;
        f.chiave = f.modulo->descrittore().chiave;
        f.id = f.modulo->idModulo();
        f.colonna = QStringLiteral("qtaMod");
        return f;
    }
    Finestra apri(const QString &nome)
    {
        Finestra f;
        auto conModulo = [&](QWidget *s, slxButton *b) {
            clic(b);
            f = nelModulo(s);
        };
        if (nome == QLatin1String("RIF")) {
            apriVoce(QStringLiteral("smRIF"));
            auto *s = aperto<SezRif>();
            if (!s) return f;
            f.scheda = s;
            f.campo = campo(s, QStringLiteral("qtaProd"));
            f.tabella = QStringLiteral("SezRif");
            f.chiave = QStringLiteral("rifID");
            f.id = rif2_;
            f.colonna = QStringLiteral("qtaProd");
        } else if (nome == QLatin1String("DR")) {
            apriVoce(QStringLiteral("smRIF"));
            if (auto *s = aperto<SezRif>()) conModulo(s, s->slb[5]);
        } else if (nome == QLatin1String("INT+UO")) {
            apriVoce(QStringLiteral("smINT"));
            if (auto *s = aperto<SezInt>()) conModulo(s, s->slb[6]);
        } else if (nome == QLatin1String("AUT+RT-VEIC")) {
            apriVoce(QStringLiteral("smAUT"));
            if (auto *s = aperto<schedaBase>()) conModulo(s, s->slb[3]);
        } else if (nome == QLatin1String("IMB+RT-IMB")) {
            apriVoce(QStringLiteral("sms10"));
            if (auto *s = aperto<schedaBase>()) conModulo(s, s->slb[3]);
        }
        return f;
    }
    // The register of firms as the user opens it (the modal window shown and active), the
    // firm 12345678903 "BETA SRL" (civico 54, CAP 00118) being edited with "Modifica";
    // `passi` runs there, then the window ends.
    void nelRegistro(const std::function<void(Anagrafiche *)> &passi)
    {
        exec(db_, QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                 "VALUES ('12345678903', 'BETA SRL', 58, 91, 'VIA ROMA', '54', '00118')"));
        setModalRunner([passi](QDialog *d) {
            auto *w = qobject_cast<Anagrafiche *>(d);
            if (!w) return int(QDialog::Rejected);
            w->show();
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) qWarning("register not active");
            for (int i = 0; i < w->lv->topLevelItemCount(); ++i)
                if (w->lv->topLevelItem(i)->text(0) == QLatin1String("12345678903")) w->lv->setCurrentItem(w->lv->topLevelItem(i));
            clic(w->tbb[1]);   // "Modifica"
            passi(w);
            return int(QDialog::Rejected);
        });
        modal->showDitte(Value());
    }

    Value salvato(const Finestra &f)
    {
        return scalar(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(f.colonna, f.tabella, f.chiave), {Value(f.id)});
    }

    static recordWindow *rw(QWidget *w) { return w->findChild<recordWindow *>(); }

    // The program started, the waste sheet opened from its menu entry, its RT module docked
    // below it with the sheet's button and "Nuovo modulo" clicked there, without a box:
    // the counterpart of the new module (the module in `m`), nullptr when a step failed.
    counterpart *nuovoRT(QPointer<moduleFrame> &m)
    {
        if (!avvia()) {
            qWarning("the program did not start");
            return nullptr;
        }
        apriVoce(QStringLiteral("smRIF"));
        auto *s = aperto<SezRif>();
        if (!s) {
            qWarning("no waste sheet");
            return nullptr;
        }
        clic(s->slb[3]);
        m = moduloAperto();
        auto *cp = m ? m->findChild<counterpart *>() : nullptr;
        if (!cp) {
            qWarning("no RT module with its counterpart");
            return nullptr;
        }
        ScriptedMessages sm;
        clic(m->btnNuovo);
        if (!sm.boxes().isEmpty()) {
            qWarning("\"Nuovo modulo\" shows: %s", qPrintable(sm.lastText()));
            return nullptr;
        }
        return cp;
    }

    // Before each case: the program started on a fresh fixture.
    void prepara()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
        dialoghi_.clear();
        moduleFrame::dimenticaIdRicordati();
    }
    // After each case: the windows closed, answering No to what they ask.
    void riordina()
    {
        ScriptedMessages no;
        for (int i = 0; i < 6; ++i) no.answer(vbNo);
        tearDown();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    }
};
