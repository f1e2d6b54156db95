/*
 * Draws the home page shown inside the MDI work area and runs the check of the regional formats.
 * The constructor creates the fixed labels; `carica` then fills in the declaration year and the
 * user, and centres the subwindow, so it needs the page to be already placed in one. An event
 * filter on the work area's viewport repeats the centring at each resize. Showing the page queues
 * the format check, whose outcome goes to the main window; the flag behind it is shared by all
 * instances, so a page created later does not repeat it.
 */
#include "Logo.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "localeCheck.h"
#include "mainStartup.h"
#include "modMain.h"
#include "qubClass.h"
#include "strada.h"
#include "msgservice.h"
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace {
bool g_checked = false;
const int larghezza = 640;
const int altezza = 420;
}

Logo::Logo(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(larghezza, altezza);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont base(QStringLiteral("Verdana"));
    base.setPointSizeF(14.25);
    setFont(base);

    const int anno = qub ? qub->AnnoElaborazione() : 2026;
    const QColor colori[3] = {QColor(0, 0, 128), QColor(192, 192, 192), QColor(128, 128, 128)};
    const QPoint offset[3] = {QPoint(0, 0), QPoint(1, 2), QPoint(2, 3)};
    QFont titolo(QStringLiteral("Times New Roman"));
    titolo.setPointSize(24);
    titolo.setBold(true);
    // Runs from the deepest shadow to the front, since later siblings are painted above earlier
    // ones. Inserting at the front turns the creation order 2, 1, 0 into `labQub[0]`, `[1]`,
    // `[2]`, matching the indexes of `colori` and `offset`.
    for (int i = 2; i >= 0; --i) {   // the navy one on top
        auto *l = new QLabel(QStringLiteral("QUB %1").arg(anno), this);
        l->setFont(titolo);
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colori[i].name()));
        l->setGeometry(QRect(QPoint(24, 20) + offset[i], QSize(260, 48)));
        labQub.insert(labQub.begin(), l);
    }
    labQub[0]->raise();

    const QString blu = QStringLiteral("color: #00005a; background: transparent;");
    auto label = [&](const QString &t, int y, int h, Qt::Alignment a, double pt, bool bold = false) {
        auto *l = new QLabel(t, this);
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(pt);
        f.setBold(bold);
        l->setFont(f);
        l->setStyleSheet(blu);
        l->setAlignment(a | Qt::AlignVCenter);
        l->setWordWrap(true);
        l->setGeometry(20, y, larghezza - 40, h);
        return l;
    };
    Label1.push_back(label(QStringLiteral("Software per la compilazione del"), 120, 30, Qt::AlignHCenter, 14.25));
    Label1.push_back(label(QStringLiteral("Modello Unico di Dichiarazione ambientale"), 152, 34, Qt::AlignHCenter, 14.25, true));
    Label1.push_back(label(QStringLiteral("(Legge 70/94)"), 188, 26, Qt::AlignRight, 14.25));
    // Must remain the fourth entry: `carica` rewrites `Label1[3]` with the year added.
    Label1.push_back(label(QStringLiteral("Da utilizzarsi per le dichiarazioni con riferimento all'anno:"), 250, 24, Qt::AlignHCenter, 9.75));
    Label1.push_back(label(QStringLiteral("Prodotto in uso a:"), 300, 24, Qt::AlignHCenter, 9.75));
    labUser = label(QString(), 326, 28, Qt::AlignHCenter, 9.75, true);
    labUser->setObjectName(QStringLiteral("labUser"));
    labArchivio = label(testoNessunArchivio(), 362, 44, Qt::AlignHCenter, 9.75, true);
    labArchivio->setObjectName(QStringLiteral("labArchivio"));
    labArchivio->setStyleSheet(QStringLiteral("color: #a00000; background: transparent;"));
    labArchivio->hide();
}

void Logo::mostraArchivio(bool aperto) { labArchivio->setVisible(!aperto); }

Logo::~Logo()
{
    // Clears the main window's pointer only if it still refers to this page, so a page that has
    // already replaced it stays registered.
    if (mainForm *m = mainForm::instance())
        if (m->logo() == this) m->setLogo(nullptr);
}

void Logo::carica()
{
    formCorrente = 100;
    const int annoDich = qub ? qub->AnnoDichiarazione() : 2025;
    // The whole text is rebuilt rather than extended, so calling `carica` again does not add a
    // second year.
    Label1[3]->setText(QStringLiteral("Da utilizzarsi per le dichiarazioni con riferimento all'anno:") + QLatin1Char(' ')
                       + QString::number(annoDich));
    setUtente(qub ? qub->Utente : QString());
    // Centred in the work area, and kept there when the work area takes its size later
    // (at the first start the main window is still being maximized while the
    // registration opens over the home page).
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *a = sub->mdiArea()) {
            a->viewport()->removeEventFilter(this);
            a->viewport()->installEventFilter(this);
        }
    }
    centra();
}

void Logo::centra()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *a = sub ? sub->mdiArea() : nullptr;
    if (!a) return;
    const QSize vp = a->viewport()->size();
    // The size has to be settled first, because the position is computed from it. A 650 by 450
    // subwindow in a 1000 by 700 viewport goes to (175, 125); in a viewport 600 wide, x would be
    // -25 and is held at 0, keeping the left edge reachable.
    sub->adjustSize();
    sub->move(std::max(0, (vp.width() - sub->width()) / 2), std::max(0, (vp.height() - sub->height()) / 2));
}

bool Logo::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Resize && o->isWidgetType()) {
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (sub && sub->mdiArea() && o == sub->mdiArea()->viewport()) centra();
    }
    return QWidget::eventFilter(o, e);
}

void Logo::setUtente(const QString &nome)
{
    // A plain label shows "&" as itself; the doubled form is what the label would
    // need if it took access keys.
    labUser->setTextFormat(Qt::PlainText);
    labUser->setText(nome);
}

void Logo::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Queued so that the show event finishes before a message box can appear. Two showings may
    // queue two calls, hence the second test inside; with `this` as context, the call is dropped
    // if the page is destroyed first.
    if (!g_checked)
        QMetaObject::invokeMethod(this, [] {
            if (!g_checked) g_checked = controllaFormati();
        }, Qt::QueuedConnection);
}

void Logo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // At the fixed width of 640 the banner starts at 340 and, 280 wide, ends at 620, level with
    // the right end of the lines below.
    p.drawPixmap(width() - 300, 16, bannerQub(280, 60));
    p.setPen(QColor(0x9E, 0xC5, 0xDC));
    p.drawLine(20, 100, width() - 20, 100);
    p.drawLine(20, 236, width() - 20, 236);
}

bool Logo::formatiControllati() { return g_checked; }
void Logo::resetControlloFormati() { g_checked = false; }

bool Logo::controllaFormati()
{
    // Set before the report is shown, so a queued call that runs while the box is open does not
    // start another check.
    g_checked = true;
    const QStringList diff = differenzeFormati(readRegionalFormats());
    mainForm *m = mainForm::instance();
    if (diff.isEmpty()) {
        if (m) {
            m->m_strLastErrFormato.clear();
            m->mostraAvvisoFormati(false);
        }
        return true;
    }
    const QString report = rapportoFormati(diff);
    if (m) {
        m->mostraAvvisoFormati(true);
        m->m_strLastErrFormato = report;
    }
    msgBox(report, vbCritical, qub ? qub->Caption() : QString());
    return true;
}
