/*
 * Drives the import of the previous year's firms from a modal window. The first button starts the
 * run, which stays on this thread; its progress callback updates counters and bar and lets events
 * in, and its stop callback reads the flag that the second button or Esc has set. inCorso_ decides
 * whether that button stops the run or closes the window.
 */
#include "importAnag.h"
#include "shellIcons.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "msgservice.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QApplication>
#include "comChanged.h"
#include <memory>

// Title bar only, without a close button: the window is left through the second button or Esc.
importAnag::importAnag(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Importazione anagrafiche anno precedente"));
    formCorrente = 106;
    auto *v = new QVBoxLayout(this);
    sll = new QLabel(QStringLiteral("Questa procedura legge ed importa le anagrafiche delle ditte inserite durante il precedente esercizio"), this);
    sll->setWordWrap(true);
    sll->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; padding: 6px; font-weight: bold;"));
    v->addWidget(sll);
    auto *g = new QGridLayout;
    const QString etichette[3] = {QStringLiteral("Ditte elaborate:"), QStringLiteral("Ditte importate:"),
                                  QStringLiteral("Ditte scartate perché già presenti in archivio:")};
    for (int i = 0; i < 3; ++i) {
        auto *e = new QLineEdit(QStringLiteral("0"), this);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(6);
        e->setFixedWidth(80);
        e->setFocusPolicy(Qt::NoFocus);
        e->setObjectName(QStringLiteral("slt%1").arg(i));
        slt.push_back(e);
        auto *l = new QLabel(etichette[i], this);
        l->setObjectName(QStringLiteral("lbl%1").arg(i));
        g->addWidget(l, i, 0);
        g->addWidget(e, i, 1);
    }
    v->addLayout(g);
    pb = new QProgressBar(this);
    pb->setMinimum(0);
    pb->setValue(0);
    v->addWidget(pb);
    slb = {new QPushButton(QStringLiteral("Importa"), this), new QPushButton(QStringLiteral("Annulla"), this)};
    slb[0]->setIcon(img16(8));
    slb[1]->setIcon(img16(2));
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(slb[0]);
    b->addWidget(slb[1]);
    v->addLayout(b);
    connect(slb[0], &QPushButton::clicked, this, [this] { importaAnagrafiche(); });
    connect(slb[1], &QPushButton::clicked, this, [this] { secondoBottone(); });
}

// Gives back the form number that the constructor set to 106.
importAnag::~importAnag() { formCorrente = 100; }

void importAnag::secondoBottone()
{
    // During a run the window must not close, since the callbacks still use its widgets; only the
    // request is noted.
    if (inCorso_) stop_ = true;
    else accept();
}

void importAnag::reject()
{
    // Esc: the same as the second button.
    secondoBottone();
}

TraduciComune importAnag::traduttorePredefinito()
{
    if (!db) return {};
    // std::function needs a copyable callable: the shared pointer lets all copies use one
    // comChanged and keeps it alive as long as the last of them.
    auto cc = std::make_shared<comChanged>(db->qubCnn);
    return [cc](const Value &p, const Value &c, const Value &cap) { return cc->find(p, c, cap); };
}

void importAnag::importaAnagrafiche()
{
    if (!db) return;
    stop_ = false;
    inCorso_ = true;
    setCursor(Qt::WaitCursor);
    slb[1]->setText(QStringLiteral("Interrompi"));
    slb[1]->setFocus();
    slb[1]->setCursor(Qt::BusyCursor);
    // Events are processed during the run, so an enabled button could start a second import inside
    // the first.
    slb[0]->setEnabled(false);
    pb->setMinimum(0);
    pb->setValue(0);
    QCoreApplication::processEvents();

    const QString caption = qub ? qub->Caption() : QString();
    bool primo = true;
    // The leading :: picks the free function of importDitte.h, which the member of the same name
    // hides.
    const ImportDitteRisultato r = ::importaAnagrafiche(
        db->qubCnn, db->oldCnn, traduttorePredefinito(),
        [&](const ImportDitteContatori &c) {
            // The row count is known only once the register is read, so the first call sets the
            // maximum.
            if (primo) {
                pb->setMaximum(c.massimo);
                primo = false;
            }
            // QProgressBar ignores values beyond its maximum, hence the cap: with a maximum of 10,
            // row 11 leaves the bar at 10.
            pb->setValue(std::min(c.elaborate, pb->maximum()));
            slt[0]->setText(QString::number(c.elaborate));
            slt[1]->setText(QString::number(c.importate));
            // Processed less imported: 5 and 3 give 2. Rows with an empty fiscal code count here
            // too.
            slt[2]->setText(QString::number(c.scartate()));
            // Lets the click on "Interrompi" arrive; the stop callback is asked right after this
            // one, with the transaction still open.
            QCoreApplication::processEvents();
        },
        [&] {
            if (!stop_) return false;
            beep();
            if (msgBox(msgAnnulloImportazioneAnagrafiche(), vbYesNo + vbQuestion + vbDefaultButton2, caption) == vbYes)
                return true;
            // After a "No" the request is dropped, otherwise the question would return at every
            // row.
            stop_ = false;
            return false;
        });
    // Also the outcome when the previous year's database is not open.
    if (r.esito == ImportDitteEsito::RegistroVuoto)
        msgBox(msgErroreAperturaAnagrafiche(), vbCritical, caption);
    else if (r.esito == ImportDitteEsito::ErroreScrittura)
        showErr(windowTitle());

    // From here the second button closes the window again.
    inCorso_ = false;
    slb[1]->setText(QStringLiteral("Chiudi"));
    slb[1]->unsetCursor();
    unsetCursor();
}
