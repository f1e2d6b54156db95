/*
 * Drives the real main window inside the test process: it fills a database, starts the program on
 * it, sends keys and pointer events, and measures what is shown. startWith writes the settings
 * before it calls Main, and startMostrato adds a visible, active window, which the focus and
 * keyboard helpers need. Those helpers run the event loop after their input, so that its effects
 * are there when they return. A failed QVERIFY leaves only the function or lambda it stands in.
 * tearDown resets the global form state, which would otherwise pass from one test to the next.
 */
#include "domande.h"
#include "sheetTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "sheetDock.h"
#include "slxText.h"
#include "slxCombo.h"
#include "slxGrid.h"
#include "msgservice.h"
#include "corpoScorrevole.h"
#include "inVista.h"
#include "shellIcons.h"
#include <QAction>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>
#include <QDialog>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMdiArea>
#include <QPointer>
#include <QTabBar>
#include <QMdiSubWindow>
#include <QStyleOption>
#include <QtTest>

namespace sheettest {

QString makeBaseDb(const QString &dir)
{
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)"));
    return path;
}

void addOperazioni(const QString &path)
{
    // One loop fills both lists: 1 to 13 go into each, 14 and 15 into the second alone, so codType
    // 11 gets 13 rows and codType 12 gets 15.
    for (int i = 1; i <= 15; ++i) {
        if (i <= 13)
            exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (11, ?, ?, ?)"),
                 {Value(i), Value(QStringLiteral("R%1").arg(i)), Value(QStringLiteral("Recupero R%1").arg(i))});
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (12, ?, ?, ?)"),
             {Value(i), Value(QStringLiteral("D%1").arg(i)), Value(QStringLiteral("Smaltimento D%1").arg(i))});
    }
}

void exec(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    // A failed open or statement ends the whole test program, so callers need no check of their
    // own.
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
}

Value scalar(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, true)) qFatal("cannot open %s", qPrintable(path));
    return c.scalar(sql, params);
}

int addDeclaration(const QString &path)
{
    Connection c;
    if (!c.open(path, false) ||
        !c.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                               "via, civico, cap, saCognome, saNome, saDataComp, saAnnulla, ExpID) "
                               "VALUES (2025, 'RSSMRA80A01H501U', 'ROSSI SPA', 123, '381100', 5, 12, 58, 91, 'VIA ROMA', '12', "
                               "'00118', 'ROSSI', 'MARIO', '2026-01-15', 0, 0)")))
        qFatal("declaration: %s", qPrintable(c.lastError().message));
    // SQLite keeps the last row id per connection, so it must be read on the one that made the
    // insert.
    return int(c.lastInsertRowId());
}

bool startWith(const QString &folder, const QString &dbPath, int sa1, const std::function<void()> &registra)
{
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), dbPath);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    registra();
    // The terms are evaluated left to right: the globals are looked at only after Main has
    // returned -1, and db is tested before it is used.
    return Main({}, folder) == -1 && modal && db && db->qubDbOpened();
}

bool startMostrato(const QString &folder, const QString &dbPath, int sa1, const std::function<void()> &registra,
                   QStringList *dialoghi)
{
    if (!startWith(folder, dbPath, sa1, registra)) return false;
    // Installed once the start has succeeded: dialogs raised during the start go to the runner set
    // before. The lambda keeps the pointer, so the list `dialoghi` must outlive this runner.
    setModalRunner([dialoghi](QDialog *d) {
        if (dialoghi) *dialoghi << d->windowTitle();
        return int(QDialog::Rejected);
    });
    mainForm *m = mainForm::instance();
    m->resize(1280, 900);
    m->show();
    m->activateWindow();
    return QTest::qWaitForWindowActive(m);
}

QList<QWidget *> apriVoce(const QString &voce)
{
    mainForm *m = mainForm::instance();
    if (!m) return {};
    m->voce(voce)->trigger();
    return m->formCaricati();
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    domande::chiudiProgramma(mainForm::instance());
    // processEvents does not by itself deliver every deferred deletion, so these are sent
    // explicitly, before the form globals are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    formAttivo = 0;
    chiusuraForms = 0;
    sheetDock::cancellaModuli();
}

void vai(QWidget *w)
{
    if (QWidget *top = w->window()) {
        // In a window that is not active, setFocus only notes which widget will get the focus
        // later; the keys need it there now.
        if (!top->isActiveWindow()) {
            top->activateWindow();
            (void)QTest::qWaitForWindowActive(top);
        }
    }
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void digita(slxText *t, const QString &testo)
{
    if (!t->Testo()->hasFocus()) vai(t);
    QWidget *box = t->Testo();
    // Counted before the keys, to tell below whether the typing itself raised a message.
    const auto prima = MsgService::boxes().size();
    t->SelectAll();
    // keyClicks with an empty text sends nothing and would leave the selected old text in place,
    // so clearing takes a Delete.
    if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, testo);
    QCoreApplication::processEvents();
    // Tab is sent only if the field still has the focus and no message came up; otherwise it would
    // go to a field already left, or validate it a second time.
    if (box->hasFocus() && MsgService::boxes().size() == prima) QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void digitaPaese(slxCombo *c, const QString &testo)
{
    vai(c);
    QLineEdit *e = c->findChild<QLineEdit *>();
    if (!e) qFatal("slxCombo without an editor");
    // The selection makes the typed text replace the old one. An empty `testo` sends no key but
    // Tab, so unlike in digita the old text stays.
    e->selectAll();
    QTest::keyClicks(e, testo);
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void tastiera(const QString &testo)
{
    if (mainForm *m = mainForm::instance()) {
        if (!m->isActiveWindow()) {
            m->activateWindow();
            (void)QTest::qWaitForWindowActive(m);
        }
    }
    // Takes a char as well as a Qt::Key. The focus is looked up again for each key, since one key
    // can open a cell's editor and the next ones then belong to that editor.
    auto premi = [](auto tasto) {
        QWidget *w = QApplication::focusWidget();
        if (!w) return;
        QTest::keyClick(w, tasto);
        QCoreApplication::processEvents();
    };
    for (QChar c : testo) premi(c.toLatin1());
    premi(Qt::Key_Return);
}

QString tastieraNellaCella(slxGrid *g, const QString &testo)
{
    // Noted before typing, because the closing Enter can move the current cell; the text is read
    // where the typing began.
    const int r = g->Row(), c = g->Col();
    tastiera(testo);
    return g->cellText(r, c);
}

QStringList esc(int risposta)
{
    ScriptedMessages m;
    // Queued before the key, as the question can be raised and answered inside keyClick itself.
    m.answer(risposta);
    if (QWidget *w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // A sheet closed with deleteLater is really gone when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList testi;
    for (const auto &b : m.boxes()) testi << b.text;
    return testi;
}

void clicChiusura(QMdiSubWindow *sub)
{
    // Run after each pointer step. After the click it also carries out deferred deletions, so
    // `sub` may no longer exist on return.
    auto pompa = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    QVERIFY(sub);
    // The title bar is drawn by the style and has no widget for its button, so the button's place
    // is asked of the style, with an option describing this frame's flags and state.
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState());
    if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) opt.titleBarState |= QStyle::State_Active;
    const int alto = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    // The style lays the buttons out within this rectangle, so it covers the title strip alone and
    // not the whole frame.
    opt.rect = QRect(0, 0, sub->width(), alto);
    const QRect r = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
    QVERIFY(r.isValid());
    QWindow *finestra = sub->window()->windowHandle();
    QVERIFY(finestra);
    // The events go to the native window of the top level, so the point is moved from the frame's
    // coordinates to that window's.
    const QPoint p = sub->mapTo(sub->window(), r.center());
    // From below the frame onto the button, a step at a time (a pointer left there by an
    // earlier click would not move; the title bar takes the button hovered at the second
    // step over it).
    QTest::mouseMove(finestra, sub->mapTo(sub->window(), QPoint(r.center().x(), sub->height() + 20)));
    pompa();
    QTest::mouseMove(finestra, p + QPoint(0, 2));
    pompa();
    QTest::mouseMove(finestra, p);
    pompa();
    QTest::mouseClick(finestra, Qt::LeftButton, {}, p);
    pompa();
}

void fuocoNeiPannelli(QWidget *scheda, QTabBar *schede, const std::vector<QWidget *> &pannelli)
{
    // Becomes null if the sheet is destroyed, so a Space that closes it is noticed without
    // touching a dead widget.
    QPointer<QWidget> aperta(scheda);
    QCoreApplication::processEvents();
    auto controlla = [&](int tab) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY2(f, qPrintable(QStringLiteral("tab %1: no focus").arg(tab)));
        // Composed before the Space is pressed, because `f` may be gone by the time a check needs
        // the text.
        const QString dove = QStringLiteral("tab %1: the focus on %2 \"%3\"").arg(tab).arg(QLatin1String(f->metaObject()->className()), f->objectName());
        QVERIFY2(pannelli[size_t(tab)]->isAncestorOf(f), qPrintable(dove));
        QVERIFY2(!qobject_cast<QAbstractButton *>(f) && !f->inherits("slxButton"), qPrintable(dove));
        const auto prima = MsgService::boxes().size();
        QTest::keyClick(f, Qt::Key_Space);
        QCoreApplication::processEvents();
        const auto dopo = MsgService::boxes();
        QVERIFY2(dopo.size() == prima, qPrintable(dove + QStringLiteral(": ") + (dopo.isEmpty() ? QString() : dopo.last().text)));
        QVERIFY2(aperta, qPrintable(dove));
        // A cell the Space opened for editing is left as it was.
        if (QWidget *g = QApplication::focusWidget(); g && g != f) {
            QTest::keyClick(g, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        QVERIFY2(aperta, qPrintable(dove));
    };
    controlla(schede->currentIndex());
    // A QVERIFY that fails inside the lambda returns from the lambda alone, so the failure is
    // asked for after each call.
    if (QTest::currentTestFailed()) return;
    for (int i = 1; i <= schede->count(); ++i) {
        // The remainder brings the round back to the start: with 3 tabs the clicks go to 1, 2, 0,
        // so the first tab too is reached from another one.
        const int tab = i % schede->count();
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(tab).center());
        QCoreApplication::processEvents();
        QCOMPARE(schede->currentIndex(), tab);
        controlla(tab);
        if (QTest::currentTestFailed()) return;
    }
}

void schermo(const QSize &schermo)
{
    mainForm *m = mainForm::instance();
    if (!m) return;
    // A screen of 1280 x 1024 gives a window of 1280 x 954 at the origin.
    m->setGeometry(QRect(QPoint(0, 0), QSize(schermo.width(), schermo.height() - 40 - 30)));
    QCoreApplication::processEvents();
}

namespace {
corpoScorrevole *corpoDi(QWidget *finestra)
{
    return finestra ? finestra->findChild<corpoScorrevole *>() : nullptr;
}
} // namespace

bool corpoScorre(QWidget *finestra)
{
    corpoScorrevole *c = corpoDi(finestra);
    // The maximum is above 0 only when the content is taller than the view; a window without such
    // a body counts as not scrolling.
    return c && c->verticalScrollBar()->maximum() > 0;
}

QStringList nascostiNelCorpo(QWidget *finestra)
{
    QStringList fuori;
    corpoScorrevole *c = corpoDi(finestra);
    if (!c) return fuori;
    QList<QWidget *> visti;
    for (QWidget *w : c->corpo()->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus) continue;
        QWidget *k = invista::controllo(w);
        // Several inner widgets can lead to the same control, which is then examined and reported
        // once.
        if (visti.contains(k) || k->width() <= 2 || k->height() <= 2) continue; // a focus stopper
        visti << k;
        // What of it its ancestors let show, up to the main window (the body's view, the
        // frame, the work area).
        QWidget *top = k->window();
        const QRect intero(k->mapTo(top, QPoint(0, 0)), k->size());
        // All rectangles are in the top window's coordinates, so they can be intersected. A
        // control on rows 90 to 113 inside a view of rows 0 to 99 keeps rows 90 to 99; the result
        // differs from `intero` and the control is listed.
        QRect inVista = intero;
        for (QWidget *a = k->parentWidget(); a && a != top; a = a->parentWidget())
            inVista &= QRect(a->mapTo(top, QPoint(0, 0)), a->size());
        if (inVista != intero) fuori << invista::descrivi(k);
    }
    return fuori;
}

BoxDisegnata disegno(QComboBox *box)
{
    BoxDisegnata d;
    const QImage img = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The style answers in logical pixels while the image holds device pixels: coordinates are
    // multiplied by this to read the image and divided to report. At 2, a dark column at 60 gives
    // testo 30.
    const qreal dpr = img.devicePixelRatio();
    QStyleOptionComboBox o;
    o.initFrom(box);
    o.editable = box->isEditable();
    const QRect campo = box->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, box);
    const int lato = box->iconSize().width();
    // The mark's place: the icon at the left of the field.
    const QRect segno(campo.left(), campo.top(), lato + 2, campo.height());
    qint64 verdi = 0, ambra = 0, tutti = 0;
    for (int y = int(segno.top() * dpr); y <= int(segno.bottom() * dpr); ++y)
        for (int x = int(segno.left() * dpr); x <= int(segno.right() * dpr); ++x) {
            const QColor c = img.pixelColor(x, y);
            ++tutti;
            // No pixel counts for both: this test wants green well above red, the next one red
            // well above green. (40,160,60) is green, as 160 exceeds 80 and 100; (230,160,30) is
            // amber, as 230 exceeds 190 and 30 is below 90.
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) ++verdi;
            if (c.red() > 180 && c.red() > c.green() + 30 && c.blue() < 90) ++ambra;
        }
    // An empty place for the mark gives a share of 0 instead of a division by zero.
    d.verde = tutti ? double(verdi) / tutti : 0;
    d.ambra = tutti ? double(ambra) / tutti : 0;
    // The text: the first column, right of the mark's place, holding a dark pixel.
    for (int x = int((segno.right() + 1) * dpr); x <= int(campo.right() * dpr) && d.testo < 0; ++x)
        for (int y = int(campo.top() * dpr); y <= int(campo.bottom() * dpr); ++y) {
            // The break leaves only the inner loop; the outer one stops because testo is no longer
            // negative. With no dark pixel testo stays -1.
            if (qGray(img.pixel(x, y)) < 120) {
                d.testo = int(x / dpr);
                break;
            }
        }
    return d;
}

void aspettoModulo(QWidget *finestra, QComboBox *codici)
{
    const QString nome = finestra->windowTitle();
    QVERIFY2(!corpoScorre(finestra), qPrintable(nome + QStringLiteral(": the body scrolls")));
    const QStringList fuori = nascostiNelCorpo(finestra);
    QVERIFY2(fuori.isEmpty(), qPrintable(nome + QStringLiteral(": out of sight: ") + fuori.join(QStringLiteral("; "))));
    // Without a code box only the checks on the body apply.
    if (!codici) return;
    QVERIFY2(codici->count() > 0, qPrintable(nome + QStringLiteral(": no code to choose")));
    const int i = codici->currentIndex();
    const QIcon prima = codici->itemIcon(i);
    QList<BoxDisegnata> visti;
    // By the checks below, 0 draws no mark, 20 the green tick and 21 the amber exclamation mark;
    // each is put on the current item and drawn in turn.
    for (int n : {0, 20, 21}) {
        codici->setItemIcon(i, segnoElenco(n));
        QCoreApplication::processEvents();
        visti << disegno(codici);
    }
    // Put back before the checks, since the first one to fail returns at once and would leave the
    // box with a borrowed icon.
    codici->setItemIcon(i, prima);
    QVERIFY2(visti[0].testo > 0, qPrintable(nome + QStringLiteral(": no code drawn")));
    // The drawing without a mark is the reference: the text must start at the same pixel column
    // with either mark.
    QCOMPARE(visti[1].testo, visti[0].testo);
    QCOMPARE(visti[2].testo, visti[0].testo);
    QCOMPARE(visti[0].verde, 0.0);
    QCOMPARE(visti[0].ambra, 0.0);
    // The mark must fill more than a quarter of its place with its own colour, with no pixel of
    // the other.
    QVERIFY2(visti[1].verde > 0.25 && visti[1].ambra == 0.0, qPrintable(QString::number(visti[1].verde)));
    QVERIFY2(visti[2].ambra > 0.25 && visti[2].verde == 0.0, qPrintable(QString::number(visti[2].ambra)));
}

} // namespace sheettest
