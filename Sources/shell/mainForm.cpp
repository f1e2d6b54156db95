#include "mainForm.h"
#include "filtriProgramma.h"
#include "Logo.h"
#include "infoForm.h"
#include "appMain.h"
#include "shellIcons.h"
#include "localeCheck.h"
#include "mainStartup.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "wheel.h"
#include "strada.h"
#include "slxForm.h"
#include "twips.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QLabel>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QApplication>
#include <QSessionManager>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QTimer>
#include <QHash>

namespace {
mainForm *g_main = nullptr;
QHash<int, mainForm::FormOpener> &registro()
{
    static QHash<int, mainForm::FormOpener> r;
    return r;
}
}

mainForm *mainForm::instance() { return g_main; }

mainForm::mainForm(QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Qub %1").arg(qub ? qub->AnnoElaborazione() : 2026));
    setWindowIcon(imgMenu(1));

    area_ = new QMdiArea(this);
    area_->setBackground(QColor(158, 197, 220));   // &H00DCC59E&
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);

    creaMenu();

    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    statusBar()->setFont(f);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panels_[i]->setFont(f);
    }
    panels_[0]->setMinimumWidth(twips::twipsToPixels(1800));
    statusBar()->addWidget(panels_[0]);
    statusBar()->addWidget(panels_[1], 1);
    panels_[2]->setPixmap(img16(24).pixmap(16, 16));
    panels_[2]->setToolTip(tooltipErroreFormati());
    panels_[2]->setCursor(Qt::PointingHandCursor);
    panels_[2]->installEventFilter(this);
    statusBar()->addPermanentWidget(panels_[2]);
    panels_[2]->setVisible(false);

    // Load: development mode leaves the window free to size, at 100,100 twips.
    if (sviluppo) {
        voce(QStringLiteral("mmSviluppo"))->setVisible(true);
        setGeometry(twips::twipsToPixels(100), twips::twipsToPixels(100), twips::twipsToPixels(13000), twips::twipsToPixels(12000));
    } else {
        // The wheel turns reaching the frame scroll the grid that has the focus.
        hookWheel(this);
    }
    // The desktop about to end the session: the open windows' questions when it lets the
    // program ask (Annulla cancels the logout), else the close without questions.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &sessione) {
            const bool interazione = sessione.allowsInteraction();
            const bool avanti = chiusuraDiSessione(interazione);
            if (interazione) sessione.release();
            if (!avanti) sessione.cancel();
        },
        Qt::DirectConnection);
}

mainForm::~mainForm()
{
    if (g_main == this) g_main = nullptr;
}

void mainForm::creaMenu()
{
    auto add = [this](QMenu *m, const QString &nome, const QString &testo, std::function<void()> azione = {}) {
        QAction *a = m->addAction(testo);
        voci_.insert(nome, a);
        if (azione) connect(a, &QAction::triggered, this, azione);
        return a;
    };
    auto sep = [this](QMenu *m, const QString &nome) { voci_.insert(nome, m->addSeparator()); };
    auto sub = [this](QMenu *m, const QString &nome, const QString &testo) {
        QMenu *s = m->addMenu(testo);
        voci_.insert(nome, s->menuAction());
        return s;
    };

    QMenu *mmSchede = menuBar()->addMenu(QStringLiteral("&Schede"));
    voci_.insert(QStringLiteral("mmSchede"), mmSchede->menuAction());
    add(mmSchede, QStringLiteral("sms0"), QStringLiteral("&SA1 - Sezione anagrafica"), [this] { menuScheda(1); });
    add(mmSchede, QStringLiteral("sms1"), QStringLiteral("SA-&AUT - Autorizzazioni"), [this] { menuScheda(2); });
    add(mmSchede, QStringLiteral("sms2"), QStringLiteral("SA-RIC - Riciclaggio"), [this] { menuScheda(13); });
    sep(mmSchede, QStringLiteral("sms3"));
    QMenu *rif = sub(mmSchede, QStringLiteral("sms4"), QStringLiteral("Comunicazione &rifiuti"));
    add(rif, QStringLiteral("smRIF"), QStringLiteral("Scheda &RIF - Rifiuti"), [this] { menuScheda(4); });
    add(rif, QStringLiteral("smMat"), QStringLiteral("Scheda &Materiali secondari"), [this] { menuScheda(3); });
    add(rif, QStringLiteral("smINT"), QStringLiteral("Scheda &INT - Intermediazione"), [this] { menuScheda(5); });
    sep(mmSchede, QStringLiteral("sms5"));
    QMenu *vfu = sub(mmSchede, QStringLiteral("sms6"), QStringLiteral("Comunicazione &veicoli fuori uso"));
    add(vfu, QStringLiteral("smAUT"), QStringLiteral("Scheda &AUT - Autodemolitore"), [this] { menuScheda(6); });
    add(vfu, QStringLiteral("smROT"), QStringLiteral("Scheda &ROT - Rottamatore"), [this] { menuScheda(7); });
    add(vfu, QStringLiteral("smFRA"), QStringLiteral("Scheda &FRA - Frantumatore"), [this] { menuScheda(8); });
    sep(mmSchede, QStringLiteral("sms7"));
    add(mmSchede, QStringLiteral("sms10"), QStringLiteral("Comunicazione &Imballaggi"), [this] { menuScheda(11); });
    sep(mmSchede, QStringLiteral("sms11"));
    QMenu *raee = sub(mmSchede, QStringLiteral("sms20"), QStringLiteral("Comunicazione RA&EE"));
    add(raee, QStringLiteral("smTRA"), QStringLiteral("Scheda &TRA - Trattamento"), [this] { menuScheda(9); });
    add(raee, QStringLiteral("smCR"), QStringLiteral("Scheda &CR - Centri di raccolta"), [this] { menuScheda(10); });
    sep(mmSchede, QStringLiteral("sms98"));
    add(mmSchede, QStringLiteral("sms99"), QStringLiteral("&Chiudi"), [this] { close(); });

    QMenu *mmUtil = menuBar()->addMenu(QStringLiteral("&Utilità"));
    voci_.insert(QStringLiteral("mmUtil"), mmUtil->menuAction());
    add(mmUtil, QStringLiteral("smu0"), QStringLiteral("&Verifica dati inseriti"), [this] { menuTool(101); });
    sep(mmUtil, QStringLiteral("smu9"));
    QMenu *esp = sub(mmUtil, QStringLiteral("smu10"), QStringLiteral("&Esportazioni"));
    add(esp, QStringLiteral("sme0"), QStringLiteral("&Lista delle esportazioni effettuate"), [this] { menuScheda(12); });
    sep(esp, QStringLiteral("sme1"));
    add(esp, QStringLiteral("sme2"), QStringLiteral("&Estrazione delle dichiarazioni"), [this] { menuTool(104); });
    QMenu *imp = sub(mmUtil, QStringLiteral("smu11"), QStringLiteral("&Importazioni"));
    add(imp, QStringLiteral("smI0"), QStringLiteral("&Dichiarazioni QUB anno corrente"), [this] { menuTool(105); });
    sep(imp, QStringLiteral("smI9"));
    add(imp, QStringLiteral("smI10"), QStringLiteral("&Anagrafiche anno precedente"), [this] { menuTool(106); });
    sep(mmUtil, QStringLiteral("smu19"));
    add(mmUtil, QStringLiteral("smu20"), QStringLiteral("&Registra utente"), [] { shellShowRegistra(); });
    add(mmUtil, QStringLiteral("smu21"), QStringLiteral("&Collega archivi"), [] { shellShowConnect(); });

    QMenu *mmPrint = menuBar()->addMenu(QStringLiteral("Stam&pe"));
    voci_.insert(QStringLiteral("mmPrint"), mmPrint->menuAction());
    add(mmPrint, QStringLiteral("smp0"), QStringLiteral("&Dichiarazione"), [this] { menuTool(107); });
    sep(mmPrint, QStringLiteral("smp9"));
    add(mmPrint, QStringLiteral("smp10"), QStringLiteral("&Elenco dichiarazioni"), [this] { menuTool(108); });

    QMenu *mmInfo = menuBar()->addMenu(QStringLiteral("&?"));
    voci_.insert(QStringLiteral("mmInfo"), mmInfo->menuAction());
    // The help file is handed to the desktop when it is there; its absence is not
    // reported, nor is the desktop's answer looked at.
    auto help = [] {
        if (qub && QFileInfo::exists(qub->helpFile())) QDesktopServices::openUrl(QUrl::fromLocalFile(qub->helpFile()));
    };
    add(mmInfo, QStringLiteral("smh0"), QStringLiteral("&Help"), help);
    add(mmInfo, QStringLiteral("smh1"), QStringLiteral("&Cerca nell'help..."), help)->setVisible(false);
    sep(mmInfo, QStringLiteral("smh2"));
    add(mmInfo, QStringLiteral("smh3"), QStringLiteral("&Informazioni su..."), [this] {
        infoForm f(this);
        eseguiModale(&f);
    });

    QMenu *mmSviluppo = menuBar()->addMenu(QStringLiteral("Sviluppo"));
    voci_.insert(QStringLiteral("mmSviluppo"), mmSviluppo->menuAction());
    mmSviluppo->menuAction()->setVisible(false);
    struct Dev { const char *testo; QKeySequence tasto; int id; bool tool; };
    const Dev dev[] = {
        {"SezAnag", Qt::Key_F2, 1, false},          {"Scheda RIF", Qt::Key_F3, 4, false},
        {"Scheda INT", Qt::Key_F4, 5, false},       {"Scheda VFU AUT", Qt::Key_F5, 6, false},
        {"Scheda VFU ROT", Qt::Key_F6, 7, false},   {"Scheda VFU FRA", Qt::Key_F7, 8, false},
        {"Scheda RAEE TRA", Qt::Key_F8, 9, false},  {"Scheda RAEE CR", Qt::Key_F9, 10, false},
        {"Scheda IMB", Qt::Key_F11, 11, false},     {"Verifica", Qt::Key_F12, 101, true},
        {"Esporta", QKeySequence(Qt::CTRL | Qt::Key_F1), 104, true},
        {"Importa", QKeySequence(Qt::CTRL | Qt::Key_F2), 105, true},
        {"Scheda MAT", QKeySequence(Qt::CTRL | Qt::Key_F3), 3, false},
    };
    for (int i = 0; i < int(std::size(dev)); ++i) {
        const Dev d = dev[i];
        QAction *a = add(mmSviluppo, QStringLiteral("smSviluppo%1").arg(i), QString::fromLatin1(d.testo),
                         [this, d] { d.tool ? menuTool(d.id) : menuScheda(d.id); });
        a->setShortcut(d.tasto);
    }
}

QAction *mainForm::voce(const QString &nome, int indice) const
{
    return voci_.value(indice < 0 ? nome : nome + QString::number(indice), nullptr);
}

void mainForm::abilitaMenu()
{
    bool flag = false;
    // No current file open (none linked, or one that did not open, at the start or at a
    // link): every entry that reads it is off, and the way to link one, "Collega archivi",
    // on; the status bar and the home page say so. A file linked later turns them on again.
    const bool archivio = db && db->qubDbOpened();
    for (const char *nome : {"smu0", "smu10", "smu11", "smu20"}) voce(QLatin1String(nome))->setEnabled(archivio);
    if (!archivio) {
        voce(QStringLiteral("mmPrint"))->setEnabled(false);
        voce(QStringLiteral("sms"), 0)->setEnabled(false);
    } else if (qub && !qub->Utente.isEmpty()) {
        flag = qub->Sa1ID > 0;
        voce(QStringLiteral("smI"), 10)->setEnabled(db->oldDbOpened());
        for (const char *nome : {"mmUtil", "mmPrint", "sms0"}) voce(QLatin1String(nome))->setEnabled(true);
    } else {
        voce(QStringLiteral("mmUtil"))->setEnabled(false);
        voce(QStringLiteral("mmPrint"))->setEnabled(false);
        voce(QStringLiteral("sms"), 0)->setEnabled(false);
    }
    for (int i : {1, 2, 4, 6, 10, 20}) voce(QStringLiteral("sms"), i)->setEnabled(flag);
    mostraArchivio();
}

void mainForm::mostraArchivio()
{
    const bool archivio = db && db->qubDbOpened();
    if (!archivio) setPanelText(2, titoloNessunArchivio());
    else if (panelText(2) == titoloNessunArchivio()) setPanelText(2, QString());
    if (Logo *l = logo()) l->mostraArchivio(archivio);
}

// ---- Menu handlers ---------------------------------------------------------------

void mainForm::menuScheda(int id)
{
    // The sheet open already: nothing to do, nothing to read.
    if (formCorrente == id) return;
    // The file is taken for reading before anything closes: "Annulla" at the file in use
    // leaves the user where he was, and the window opens on what is stored.
    const Strada strada;
    if (!strada) return;
    if (cambiaForm(id)) apriForm(id);
}

void mainForm::menuTool(int id)
{
    // The verification and the export wizard are opened by the dialog coordinator,
    // which switches forms itself.
    if (id == 101 || id == 104) {
        const auto which = id == 101 ? modalClass::Dialog::Verifica : modalClass::Dialog::Export;
        if (!modal || !modalClass::hasOpener(which)) {
            statusBar()->showMessage(msgNonDisponibile(id), 8000);
            return;
        }
        if (id == 101) modal->showVerifica(-1, 0, false);
        else modal->showExport();
        return;
    }
    const Strada strada;
    if (!strada) return;
    if (preparaStrumento(id)) apriForm(id);
}

QString mainForm::titoloForm(int id)
{
    switch (id) {
    case 1: return QStringLiteral("SA1 - Sezione anagrafica");
    case 2: return QStringLiteral("Scheda SA-AUT");
    case 3: return QStringLiteral("Scheda MAT");
    case 4: return QStringLiteral("Scheda RIF - Rifiuti");
    case 5: return QStringLiteral("Scheda INT");
    case 6: return QStringLiteral("Scheda AUT");
    case 7: return QStringLiteral("Scheda ROT");
    case 8: return QStringLiteral("Scheda FRA");
    case 9: return QStringLiteral("Scheda TRA-RAEE");
    case 10: return QStringLiteral("Scheda CR-RAEE");
    case 11: return QStringLiteral("Scheda IMB");
    case 12: return QStringLiteral("Informazioni sulle esportazioni effettuate");
    case 13: return QStringLiteral("Scheda SA-RIC");
    case 101: return QStringLiteral("Verifica");
    case 102: return QStringLiteral("Collega archivi");
    case 103: return QStringLiteral("Registrazione dati utente");
    case 104: return QStringLiteral("Estrazione delle dichiarazioni");
    case 105: return QStringLiteral("Importazione dati");
    case 106: return QStringLiteral("Importazione anagrafiche anno precedente");
    case 107: return QStringLiteral("Stampa delle dichiarazioni");
    case 108: return QStringLiteral("Stampa elenco delle dichiarazioni");
    default: return QString();
    }
}

QString mainForm::msgNonDisponibile(int id)
{
    return QStringLiteral("\"%1\" non è ancora disponibile in questa versione.").arg(titoloForm(id));
}

void mainForm::registraForm(int id, FormOpener opener) { registro().insert(id, std::move(opener)); }
bool mainForm::formRegistrata(int id) { return registro().contains(id); }
void mainForm::cancellaRegistro() { registro().clear(); }

bool mainForm::apriForm(int id)
{
    const FormOpener opener = registro().value(id);
    if (opener) {
        opener();
        return true;
    }
    statusBar()->showMessage(msgNonDisponibile(id), 8000);
    // The work area was emptied for a sheet that cannot open: the home page comes back.
    if (id <= 100 && !logo_) showLogo();
    return false;
}

// ---- Status bar ------------------------------------------------------------------

QLabel *mainForm::panel(int p) const { return (p >= 1 && p <= 3) ? panels_[p - 1] : nullptr; }
QString mainForm::panelText(int p) const { return panel(p) ? panel(p)->text() : QString(); }
void mainForm::setPanelText(int p, const QString &text)
{
    if (panel(p)) panel(p)->setText(text);
}

void mainForm::mostraAvvisoFormati(bool visibile)
{
    panels_[2]->setPixmap(img16(24).pixmap(16, 16));
    panels_[2]->setToolTip(tooltipErroreFormati());
    panels_[2]->setVisible(visibile);
}

bool mainForm::avvisoFormatiVisibile() const { return !panels_[2]->isHidden(); }

void mainForm::clickPannello(int p)
{
    if (p == 3 && !m_strLastErrFormato.isEmpty())
        msgBox(m_strLastErrFormato, vbCritical, titoloDettaglioFormati());
}

bool mainForm::eventFilter(QObject *o, QEvent *e)
{
    if (attesaFineSessione_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)) {
        // The user works on after the session's end was announced: it did not come, and
        // the program's close asks its questions again.
        attesaFineSessione_ = false;
        fineSessione_ = false;
        filtriProgramma::togli(this);
    }
    if (o == panels_[2] && e->type() == QEvent::MouseButtonRelease) {
        clickPannello(3);
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- Work area -------------------------------------------------------------------

QMdiSubWindow *mainForm::mostraFiglio(QWidget *form, bool senzaBordi)
{
    QMdiSubWindow *sub = area_->addSubWindow(form, senzaBordi ? Qt::FramelessWindowHint : Qt::WindowFlags());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame never takes the focus itself: a click on its title bar or on a control of
    // the form that takes no focus (a navigator's button) leaves it in the field being
    // typed, which a question's Cancel then finds still there. Activating the frame still
    // gives the focus to the form's own control.
    sub->setFocusPolicy(Qt::NoFocus);
    caricati_.append(sub);
    connect(sub, &QObject::destroyed, this, [this] {
        caricati_.removeAll(QPointer<QMdiSubWindow>());
    });
    sub->show();
    return sub;
}

QList<QWidget *> mainForm::formCaricati() const
{
    QList<QWidget *> out;
    for (const auto &s : caricati_)
        if (s && s->widget()) out << s->widget();
    return out;
}

bool mainForm::chiediSalvaFigli()
{
    // The form loaded last first: a module docked below a sheet is asked before it. Each
    // box names its window; a Cancel keeps everything, and a window answered No then
    // shows again what is stored.
    QList<QWidget *> forms = formCaricati();
    QList<slxForm *> domande;
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) domande << slxForm::formsOf(*it);
    return slxForm::chiediPrimaDiChiudere(domande);
}

void mainForm::fineSessione() { fineSessione_ = true; }

bool mainForm::chiusuraDiSessione(bool interazione)
{
    if (chiuso_) return true;
    if (interazione && !chiediSalvaFigli()) return false;
    fineSessione();
    // Any key or click from now on says the session did not end (eventFilter).
    if (!attesaFineSessione_) {
        attesaFineSessione_ = true;
        filtriProgramma::aggiungi(this);
    }
    return true;
}

Logo *mainForm::logo() const { return logo_; }
void mainForm::setLogo(Logo *l) { logo_ = l; }

void mainForm::chiudiFigli()
{
    // Closes the forms loaded last first; a form that will not close is removed all
    // the same, so the loop always ends.
    for (;;) {
        caricati_.removeAll(QPointer<QMdiSubWindow>());
        if (caricati_.isEmpty()) break;
        QPointer<QMdiSubWindow> last = caricati_.takeLast();
        if (!last) continue;
        last->close();
        if (last) delete last.data();
        QCoreApplication::processEvents();
    }
}

void mainForm::closeEvent(QCloseEvent *e)
{
    if (chiuso_) {
        e->accept();
        return;
    }
    // Unsaved changes are asked about first (not when the session ends): a Cancel keeps
    // the program open.
    if (!fineSessione_ && !chiediSalvaFigli()) {
        e->ignore();
        return;
    }
    chiuso_ = true;
    // The child windows close first; their own questions have been asked.
    chiusuraForms = 2;
    chiudiFigli();
    chiusuraForms = 0;
    e->accept();
    // The wheel forwarding goes before the process-wide objects.
    unhookWheel(this);
    rilasciaOggetti();
}

void mainForm::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !sviluppo && !chiuso_) {
        // Outside development mode the window is always maximized or minimized.
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            QTimer::singleShot(0, this, [this] {
                if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) showMaximized();
            });
    }
}

// ---- Form switching ----------------------------------------------------------------

bool cambiaForm(int id)
{
    if (formCorrente == id) return false;
    if (id > 100 && formCorrente == 100) return true;
    mainForm *m = mainForm::instance();
    if (m && !m->chiediSalvaFigli()) return false;
    chiusuraForms = 2;
    if (m) {
        // While more than one form is loaded (the main window counts as one), close the
        // form loaded last.
        QList<QWidget *> forms = m->formCaricati();
        while (!forms.isEmpty()) {
            QWidget *w = forms.takeLast();
            QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
            QPointer<QMdiSubWindow> guard(sub);
            if (sub) sub->close();
            if (guard) delete guard.data();   // no form may refuse while chiusuraForms is 2
            QCoreApplication::processEvents();
            forms = m->formCaricati();
        }
    }
    chiusuraForms = 0;
    if (id > 100) showLogo();
    return true;
}

bool preparaStrumento(int id)
{
    // false from cambiaForm: the tool is the current form already, or the user
    // cancelled (the sheet that asked is still the current form).
    return cambiaForm(id) || formCorrente == id;
}

void showLogo()
{
    if (chiusuraForms != 0) return;
    mainForm *m = mainForm::instance();
    if (!m) return;
    if (Logo *l = m->logo()) {
        l->carica();
        return;
    }
    Logo *l = new Logo;
    m->setLogo(l);
    m->mostraFiglio(l, true);
    l->carica();
}
