#include "importAnag.h"
#include "arresto.h"
#include "shellIcons.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "msgservice.h"
#include "dbbuild.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "comChanged.h"
#include <QProgressBar>
#include <QCloseEvent>
#include <QApplication>
#include <memory>
#include <optional>

namespace {
constexpr int larghezza = 480;
constexpr int margine = 12;
}

importAnag::importAnag(QWidget *parent) : finestraCorsa(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Importazione anagrafiche anno precedente"));
    formCorrente = 106;
    form_ = new slxForm(this);

    sll = new slxLabel(QStringLiteral("Questa procedura legge ed importa le anagrafiche delle ditte inserite durante il precedente esercizio"), this);
    sll->setObjectName(QStringLiteral("sll"));
    sll->setGeometry(0, 0, larghezza, 48);
    sll->setMultiLine(true);
    sll->setPosition(1);
    sll->setMarginX(margine);
    sll->setBackColor(QColor(0x1f, 0x4e, 0x79));
    sll->setForeColor(Qt::white);
    QFont grassetto = sll->font();
    grassetto.setBold(true);
    sll->setFont(grassetto);

    const QString etichette[3] = {QStringLiteral("Ditte elaborate:"), QStringLiteral("Ditte importate:"),
                                  QStringLiteral("Ditte scartate perché già presenti in archivio:")};
    int y = 60;
    for (int i = 0; i < 3; ++i) {
        auto *l = new slxLabel(etichette[i], this);
        l->setObjectName(QStringLiteral("lbl%1").arg(i));
        l->setGeometry(margine, y, larghezza - 2 * margine - 90, 22);
        l->setMarginX(0);
        l->setPosition(1);
        lbl.push_back(l);
        auto *e = new slxText(this);
        e->setObjectName(QStringLiteral("slt%1").arg(i));
        e->setControlType(slxTextEngine::Intero);
        e->setIntDigits(6);
        e->setAlignment(1);
        e->setAppearance(6);
        e->setLocked(true);
        e->setValue(Value(0));
        e->setGeometry(larghezza - margine - 80, y, 80, 22);
        slt.push_back(e);
        y += 28;
    }
    pb = new QProgressBar(this);
    pb->setMinimum(0);
    pb->setValue(0);
    pb->setGeometry(margine, y + 4, larghezza - 2 * margine, 20);
    y += 36;
    slb = {new slxButton(QStringLiteral("Importa"), this), new slxButton(QStringLiteral("Annulla"), this)};
    slb[0]->setObjectName(QStringLiteral("slb0"));
    slb[1]->setObjectName(QStringLiteral("slb1"));
    slb[0]->setPicture(img16(8).pixmap(16, 16));
    slb[1]->setPicture(img16(2).pixmap(16, 16));
    slb[1]->setGeometry(larghezza - margine - 110, y, 110, 30);
    slb[0]->setGeometry(larghezza - margine - 228, y, 110, 30);
    setFixedSize(larghezza, y + 30 + margine);

    connect(slb[0], &slxButton::Click, this, [this] { importaAnagrafiche(); });
    connect(slb[1], &slxButton::Click, this, [this] { secondoBottone(); });
    slb[0]->setFocus();
}

importAnag::~importAnag() { formCorrente = 100; }

TraduciComune importAnag::traduttorePredefinito()
{
    if (!db) return {};
    // The changes are read at the first place to translate, inside the run's transaction:
    // read before it, a file held by another program meanwhile would leave them unread and
    // the places untranslated.
    Connection *cn = &db->qubCnn;
    auto cc = std::make_shared<std::optional<comChanged>>();
    return [cn, cc](const Value &p, const Value &c, const Value &cap) {
        if (!*cc) cc->emplace(*cn);
        return (*cc)->find(p, c, cap);
    };
}

void importAnag::importaAnagrafiche()
{
    if (!db || inCorso_) return;
    stop_ = false;
    inCorso_ = true;
    setCursor(Qt::WaitCursor);
    slb[1]->setCaption(QStringLiteral("Interrompi"));
    slb[1]->setFocus();
    slb[1]->setCursor(Qt::BusyCursor);
    slb[0]->setEnabled(false);
    pb->setMinimum(0);
    pb->setValue(0);
    QCoreApplication::processEvents();

    const QString caption = qub ? qub->Caption() : QString();
    // A file held by another program is asked about with "Riprova" and "Annulla": the
    // current one where the run takes its locks (the run's work kept at "Riprova"), last
    // year's when its register is read (read again at "Riprova").
    bool detto = false;   // the failure that ended the run has been told
    const auto riprova = [&](const DbError &e) {
        const bool si = riprovaSeInUso(e, windowTitle());
        detto = !si;
        return si;
    };
    // Nothing was written: the window is as before the run, and "Importa" may be pressed
    // again (once the other program lets the file go, once the file is whole).
    const auto comePrima = [this] {
        inCorso_ = false;
        mostraContatori({});
        pb->setValue(0);
        slb[1]->setCaption(QStringLiteral("Annulla"));
        slb[1]->unsetCursor();
        unsetCursor();
        slb[0]->setEnabled(true);
        slb[0]->setFocus();
    };
    // The register read (last year's) and the register written (this year's), each with
    // every column of the program of the type it writes, judged as the run begins: a column
    // either file lacks is told naming the file, the column and its table, nothing copied.
    if (!ripetiSeInUso([&] {
            DbError e = db->oldCnn.isOpen() ? erroreDelleTabelle(db->oldCnn, {QStringLiteral("Ditte")}) : DbError();
            if (!e.isError()) e = erroreDelleTabelle(db->qubCnn, {QStringLiteral("Ditte")});
            return e;
        }, titoloAnnoPrecedente())) {
        comePrima();
        return;
    }
    ImportDitteRisultato r;
    for (;;) {
        bool primo = true;
        detto = false;
        r = ::importaAnagrafiche(
            db->qubCnn, db->oldCnn, traduttorePredefinito(),
            [&](const ImportDitteContatori &c) {
                if (primo) {
                    pb->setMaximum(c.massimo);
                    primo = false;
                }
                mostraContatori(c);
                QCoreApplication::processEvents();
            },
            [&] {
                // Asked to end (the session closing, a stop signal): stop as "Interrompi"
                // would, without a question.
                if (arresto::richiesta()) return true;
                if (!stop_) return false;
                beep();
                if (msgBox(msgAnnulloImportazioneAnagrafiche(), vbYesNo + vbQuestion + vbDefaultButton2, caption) == vbYes)
                    return true;
                stop_ = false;
                return false;
            },
            riprova);
        // A run that wrote nothing, its failure not yet told: told now, and run again at
        // "Riprova".
        if ((r.esito != ImportDitteEsito::ErroreLettura && r.esito != ImportDitteEsito::ErroreScrittura) || detto) break;
        const QString titolo = r.esito == ImportDitteEsito::ErroreLettura ? titoloAnnoPrecedente() : windowTitle();
        if (!riprovaSeInUso(r.errore, titolo)) break;
    }
    if (r.esito == ImportDitteEsito::ErroreLettura || r.esito == ImportDitteEsito::ErroreScrittura) {
        comePrima();
        return;
    }
    if (r.esito == ImportDitteEsito::RegistroVuoto)
        msgBox(msgErroreAperturaAnagrafiche(), vbCritical, caption);

    inCorso_ = false;
    slb[1]->setCaption(QStringLiteral("Chiudi"));
    slb[1]->unsetCursor();
    unsetCursor();
}

void importAnag::mostraContatori(const ImportDitteContatori &c)
{
    pb->setValue(std::min(c.elaborate, pb->maximum()));
    slt[0]->setValue(Value(c.elaborate));
    slt[1]->setValue(Value(c.importate));
    slt[2]->setValue(Value(c.scartate()));
}
