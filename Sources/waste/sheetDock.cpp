#include "sheetDock.h"
#include "mainForm.h"
#include "slxForm.h"
#include "modMain.h"
#include "twips.h"
#include "corpoScorrevole.h"
#include "strada.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QWidget>

namespace {
QHash<QString, sheetDock::Apertura> &aperture()
{
    static QHash<QString, sheetDock::Apertura> tab;
    return tab;
}

QString chiaveModulo(const QString &tipo, int code)
{
    return tipo + QLatin1Char('/') + QString::number(code);
}
} // namespace

sheetDock::sheetDock(QWidget *sheet) : QObject(sheet), sheet_(sheet)
{
    // A control of the sheet that takes the focus, brought into sight in the work area.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ora) {
        if (!ora || !sheet_ || !sheet_->isAncestorOf(ora)) return;
        if (mainForm *m = mainForm::instance()) corpoScorrevole::mostraIntero(m->area(), ora, sheet_);
    });
}

sheetDock::~sheetDock() = default;

// ------------------------------------------------------------------------- sizes

int sheetDock::altezzaPienaTwips(int areaTwips)
{
    return areaTwips < altezzaMinimaTwips ? altezzaMinimaTwips : areaTwips;
}

int sheetDock::altezzaPienaPixel(int areaPixel)
{
    const int minimo = twips::twipsToPixels(altezzaMinimaTwips);
    return areaPixel < minimo ? minimo : areaPixel;
}

QWidget *sheetDock::cornice() const
{
    if (!sheet_) return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(sheet_->parentWidget())) return sub;
    return sheet_;
}

QSize sheetDock::areaLavoro()
{
    if (mainForm *m = mainForm::instance())
        if (QMdiArea *a = m->area()) return a->viewport()->size();
    return QSize(1024, 700);
}

int sheetDock::altezzaTestata() const
{
    QWidget *c = cornice();
    if (!c || !sheet_) return 0;
    const int testata = primaBanda ? primaBanda->mapTo(sheet_.data(), QPoint(0, 0)).y() : 0;
    // The frame of the window: its title bar and borders.
    const int telaio = c == sheet_ ? 0 : c->height() - sheet_->height();
    return testata + telaio;
}

int sheetDock::altezzaPiena(int areaPixel) const
{
    if (minimoTwips <= 0) return areaPixel;
    const int minimo = twips::twipsToPixels(minimoTwips);
    return areaPixel < minimo ? minimo : areaPixel;
}

void sheetDock::dimensionaScheda()
{
    QWidget *c = cornice();
    if (!c) return;
    const QSize area = areaLavoro();
    int larghezza = area.width();
    const int altezza = altezzaPiena(area.height());
    // Lower than the minimum: the work area scrolls, and the scroll bar takes its width.
    if (altezza > area.height()) larghezza -= c->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    c->setGeometry(0, 0, larghezza, altezza);
}

QRect sheetDock::areaFiglio() const
{
    const QSize area = areaLavoro();
    QWidget *c = cornice();
    const int t = c ? c->y() + c->height() : 0;
    return QRect(0, t, area.width(), qMax(0, area.height() - t));
}

QSize sheetDock::colloca(QWidget *child) const
{
    if (!child) return QSize();
    const QRect r = areaFiglio();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget())) {
        sub->setGeometry(r);
        return sub->contentsRect().size();
    }
    child->setGeometry(r);
    return r.size();
}

bool sheetDock::ridotta() const
{
    return ridotta_ && cornice();
}

// --------------------------------------------------------------- opening and closing

bool sheetDock::apri(int code, const Crea &crea)
{
    if (formAttivo == code || !sheet_ || !crea) return false;
    // The child's rows are read as one reading of the file, taken before the sheet
    // changes: "Annulla" at the file in use leaves the sheet as it was.
    const Strada strada;
    if (!strada) return false;
    QWidget *c = cornice();
    // The control that has the focus gets it back when the child closes: taken now, as
    // the child takes the keyboard as soon as it shows.
    QWidget *fuoco = QApplication::focusWidget();
    fuocoPrima_ = fuoco && sheet_->isAncestorOf(fuoco) ? fuoco : sheet_->focusWidget();
    if (bandaInferiore) bandaInferiore->hide();
    altezzaTestata_ = altezzaTestata();
    c->resize(c->width(), altezzaTestata_);
    ridotta_ = true;
    // The shrunk sheet is drawn before the child loads.
    QCoreApplication::processEvents();
    if (pubblica) pubblica();
    const int prima = formAttivo;
    formAttivo = code;
    codice_ = code;
    QWidget *child = crea(*this);
    if (!child) {
        // Nothing to dock: the sheet is as it was.
        formAttivo = prima;
        codice_ = 0;
        ridotta_ = false;
        c->resize(c->width(), altezzaPiena(areaLavoro().height()));
        if (bandaInferiore) bandaInferiore->show();
        return false;
    }
    figlio_ = child;
    for (const auto &w : daDisabilitare)
        if (w) w->setEnabled(false);
    // Nothing of the sheet acts while the child is open but its frame's close box,
    // which closes both.
    sheet_->setEnabled(false);
    // The close box: its close event reaches the frame before the sheet and the sheet's
    // own question (a frame of the work area hands it on to the sheet).
    c->installEventFilter(this);
    collegaAttivazione();
    return true;
}

void sheetDock::collegaAttivazione()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(cornice());
    if (attivazioneCollegata_ || !sub || !sub->mdiArea()) return;
    attivazioneCollegata_ = true;
    // A click on the sheet's frame would leave the keyboard with a window that takes
    // nothing: the child stays the active window.
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *attiva) {
        if (!attiva || attiva != cornice() || !figlio_) return;
        QMetaObject::invokeMethod(this, [this] {
            auto *sub = qobject_cast<QMdiSubWindow *>(cornice());
            if (!sub || !figlio_ || sub->mdiArea()->activeSubWindow() != sub) return;
            if (auto *f = qobject_cast<QMdiSubWindow *>(figlio_->parentWidget())) sub->mdiArea()->setActiveSubWindow(f);
        }, Qt::QueuedConnection);
    });
}

bool sheetDock::eventFilter(QObject *o, QEvent *e)
{
    if (o == cornice() && e->type() == QEvent::Close && figlio_ && chiusuraForms == 0) {
        e->ignore();
        chiudiConFiglio();
        return true;
    }
    return QObject::eventFilter(o, e);
}

bool sheetDock::chiudiConFiglio()
{
    // The docked window first, then the sheet, each with its question (a Cancel of the
    // sheet's has the docked window answered No show again what is stored).
    if (!slxForm::chiediPrimaDiChiudere(slxForm::formsOf(figlio_) + slxForm::formsOf(sheet_))) return false;
    // Both close once this close event is over, their questions answered.
    QMetaObject::invokeMethod(this, [this] { chiudiEntrambi(); }, Qt::QueuedConnection);
    return true;
}

void sheetDock::chiudiEntrambi()
{
    const int prima = chiusuraForms;
    chiusuraForms = 2;
    QPointer<QWidget> figlio = figlio_;
    QPointer<QWidget> c = cornice();
    if (figlio) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(figlio->parentWidget())) sub->close();
        else figlio->close();
    }
    const bool chiusa = !c || c->close();
    chiusuraForms = prima;
    // The sheet gone, the home page comes back as after any close of a sheet (which
    // does not show it while the forms are being closed without questions).
    if (chiusa && chiusuraForms == 0) showLogo();
}

void sheetDock::figlioChiuso(bool modulo)
{
    if (modulo) formAttivo = 0;
    figlio_ = nullptr;
    if (sheet_) sheet_->setEnabled(true);
    if (QWidget *c = cornice()) c->setEnabled(true);
    // The sheet restores itself once the child has gone.
    QMetaObject::invokeMethod(this, [this] { ripristina(); }, Qt::QueuedConnection);
}

void sheetDock::ripristina()
{
    if (!sheet_ || !ridotta()) return;
    QWidget *c = cornice();
    c->resize(c->width(), altezzaPiena(areaLavoro().height()));
    ridotta_ = false;
    if (bandaInferiore) bandaInferiore->show();
    for (const auto &w : daDisabilitare)
        if (w) w->setEnabled(true);
    // The sheet is the active window again (its frame and the keyboard), with the
    // focus where it was before the child opened.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(c))
        if (QMdiArea *a = sub->mdiArea()) a->setActiveSubWindow(sub);
    const int code = formAttivo;
    if (!codiciSelettori.contains(code)) {
        if (fuocoPrima_ && fuocoPrima_->isVisible() && fuocoPrima_->isEnabled()) fuocoPrima_->setFocus(Qt::OtherFocusReason);
        emit ripristinata(codice_);
        return;
    }
    // A picker closed: its choice, unless the forms are all being closed (the row chosen
    // read as one reading of the file: "Annulla" at the file in use keeps the sheet shown).
    if (chiusuraForms == 0 && dopoSelettore) {
        const Strada strada;
        if (strada) dopoSelettore(code);
    }
    formAttivo = 0;
    emit ripristinata(code);
}

// ----------------------------------------------------------------- module openers

void sheetDock::registraModulo(const QString &tipo, int code, Apertura apertura)
{
    if (apertura) aperture().insert(chiaveModulo(tipo, code), std::move(apertura));
    else aperture().remove(chiaveModulo(tipo, code));
}

sheetDock::Apertura sheetDock::modulo(const QString &tipo, int code)
{
    return aperture().value(chiaveModulo(tipo, code));
}

void sheetDock::cancellaModuli()
{
    aperture().clear();
}
