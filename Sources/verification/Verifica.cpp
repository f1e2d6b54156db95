/*
 * Lets the user choose which declarations to verify, runs the verification and writes what it
 * finds to a report file. Control starts from the first button or from a timer, passes through
 * apriFileErrori, which prepares the window and the report, and reaches eseguiVerifica, which
 * calls corsa and shows the outcome. Since corsa closes the report when it ends, apriFileErrori
 * must succeed again before another run. The scope comes either from the option buttons or from
 * mc_, which also carries the result back to whoever opened the window.
 */
#include "Verifica.h"
#include "dbClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "lookups.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "qubClass.h"
#include "shellIcons.h"
#include "shellOpen.h"
#include "slxBindable.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxText.h"
#include "verificaRapporto.h"
#include "verificaRun.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

namespace {
constexpr int larghezza = 560;
constexpr int margine = 12;
// Milliseconds between the opening of the window and a run that starts by itself. The constructor
// copies it into Timer1, so a later change affects only windows built afterwards.
int ritardoAvvio = 250;

const QString captionIniziale = QStringLiteral("Verifica delle dichiarazioni inserite");
const QString captionInCorso = QStringLiteral("Verifica della/e dichiarazioni in corso, attendere...");
const QString captionTerminata = QStringLiteral("Verifica della/e dichiarazioni terminata");
const QString captionAnnullata = QStringLiteral("Verifica annullata dall'utente");
const QString captionErrore = QStringLiteral("Verifica interrotta per un errore");

// Title of the message boxes, empty when there is no current qub.
QString titolo() { return qub ? qub->Caption() : QString(); }
} // namespace

// A negative value restores the default of 250; 0 is accepted and starts the run as soon as the
// event loop gets to it.
void Verifica::setRitardoAvvio(int ms) { ritardoAvvio = ms < 0 ? 250 : ms; }

Verifica::Verifica(modalClass &mc, QWidget *parent)
    : finestraCorsa(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mc_(mc)
{
    setWindowTitle(QStringLiteral("Verifica"));
    setObjectName(QStringLiteral("Verifica"));
    form_ = new slxForm(this);
    // The fields commit what is typed, but the window holds nothing to save: its close
    // never asks.
    form_->validate = [](QWidget *control, bool &cancel) {
        // matchEntry needs somewhere to report a change, but the value is dropped here: only a
        // refused entry matters, and it keeps the focus on the control. Controls that are not
        // slxBindable pass.
        bool modificato = false;
        if (auto *b = dynamic_cast<slxBindable *>(control); b && !b->matchEntry(modificato)) cancel = true;
    };

    // Title and state line.
    auto *titoloLbl = new slxLabel(captionIniziale, this);
    titoloLbl->setObjectName(QStringLiteral("sll0"));
    titoloLbl->setGeometry(0, 0, larghezza, 40);
    titoloLbl->setPosition(1);
    titoloLbl->setMarginX(margine);
    titoloLbl->setBackColor(QColor(0x1f, 0x4e, 0x79));
    titoloLbl->setForeColor(Qt::white);
    QFont grassetto = titoloLbl->font();
    grassetto.setBold(true);
    titoloLbl->setFont(grassetto);

    // Both panels get the same rectangle, so exactly one of them should be visible at a time;
    // apriFileErrori and tornaAlleOpzioni swap them.
    const int yPannello = 52, hPannello = 140;
    auto pannello = [&](const QString &nome) {
        auto *p = new slxLabel(QString(), this);
        p->setObjectName(nome);
        p->setAppearance(1);
        p->setGeometry(margine, yPannello, larghezza - 2 * margine, hPannello);
        return p;
    };
    slxLabel *opzioni = pannello(QStringLiteral("sll1"));
    slxLabel *avanzamento = pannello(QStringLiteral("sll2"));
    avanzamento->hide();
    // The order matters: the other methods use 0 for the title, 1 for the options and 2 for the
    // progress panel.
    sll = {titoloLbl, opzioni, avanzamento};

    // Options panel.
    const QString testi[3] = {QStringLiteral("Tutte le dichiarazioni"), QStringLiteral("Dichiarazione corrente"),
                              QStringLiteral("Dichiarazioni con unità locale sita nella provincia di:")};
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(testi[i], opzioni);
        o->setObjectName(QStringLiteral("optVer%1").arg(i));
        o->setGeometry(16, 12 + i * 28, 380, 24);
        o->installEventFilter(this);
        // toggled also fires when an option is switched off, so the province field follows the
        // third option both ways. The size checks are needed because the first setChecked below
        // fires this before slt has its first field.
        connect(o, &QRadioButton::toggled, this, [this] {
            if (slt.size() > 0 && optVer.size() == 3) slt[0]->setEnabled(optVer[2]->isChecked());
        });
        optVer.push_back(o);
    }
    optVer[0]->setChecked(true);
    auto *sigla = new slxText(opzioni);
    sigla->setObjectName(QStringLiteral("slt0"));
    sigla->setMaxLength(2);
    sigla->setCharacters(2);   // letters only, in upper case
    sigla->setAlignment(2);
    sigla->setAppearance(6);
    sigla->setGeometry(400, 12 + 2 * 28, 44, 24);
    sigla->setEnabled(false);
    // The province field must be element 0: the four counters are added after it and
    // mostraContatori writes them at index i + 1.
    slt.push_back(sigla);
    chkExp = new QCheckBox(QStringLiteral("Controlla anche le dichiarazioni già esportate"), opzioni);
    chkExp->setObjectName(QStringLiteral("chkExp"));
    chkExp->setGeometry(16, 12 + 3 * 28 + 8, 420, 24);
    chkExp->installEventFilter(this);

    // Progress panel: four counters, the two notes on exportability and the bar.
    const QString etichette[6] = {QStringLiteral("Dichiarazioni elaborate:"), QStringLiteral("Corrette:"),
                                  QStringLiteral("Da controllare:"), QStringLiteral("Errate:"),
                                  QStringLiteral("esportabili."), QStringLiteral("NON esportabili.")};
    for (int i = 0; i < 6; ++i) {
        auto *l = new slxLabel(etichette[i], avanzamento);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setMarginX(0);
        l->setPosition(1);
        // The first four labels form the left column; the last two stand beside the third and
        // fourth rows. For i = 4 the top is 12 + 2 * 30 = 72, the same as "Da controllare:", and
        // for i = 5 it is 102, level with "Errate:".
        if (i < 4)
            l->setGeometry(16, 12 + i * 30, 170, 24);
        else
            l->setGeometry(276, 12 + (i - 2) * 30, 120, 24);
        Label1.push_back(l);
    }
    for (int i = 1; i <= 4; ++i) {
        auto *e = new slxText(avanzamento);
        e->setObjectName(QStringLiteral("slt%1").arg(i));
        e->setControlType(slxTextEngine::Intero);
        e->setIntDigits(6);
        e->setAlignment(1);
        e->setAppearance(6);
        e->setLocked(true);
        e->setValue(Value(0));
        e->setGeometry(190, 12 + (i - 1) * 30, 76, 24);
        slt.push_back(e);
    }
    pb = new QProgressBar(avanzamento);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setMinimum(0);
    pb->setMaximum(1);
    pb->setValue(0);
    pb->setGeometry(400, 12 + 30 + 12, larghezza - 2 * margine - 400 - 14, 24);

    // Buttons.
    const int yBottoni = yPannello + hPannello + margine;
    slb = {new slxButton(QStringLiteral("Verifica"), this), new slxButton(QStringLiteral("Annulla"), this)};
    slb[0]->setObjectName(QStringLiteral("slb0"));
    slb[1]->setObjectName(QStringLiteral("slb1"));
    slb[0]->setPicture(img16(5).pixmap(16, 16));
    slb[1]->setPicture(img16(2).pixmap(16, 16));
    slb[1]->setGeometry(larghezza - margine - 130, yBottoni, 130, 30);
    // 268 is two buttons of 130 with a gap of 8, so "Verifica" starts at x = 280 and "Annulla" at
    // 418.
    slb[0]->setGeometry(larghezza - margine - 268, yBottoni, 130, 30);
    // Leaving for "Annulla" skips the field check, so an entry that would be refused cannot block
    // the way out.
    slxForm::setCausesValidation(slb[1], false);
    setFixedSize(larghezza, yBottoni + 30 + margine);
    connect(slb[0], &slxButton::Click, this, [this] { primoBottone(); });
    connect(slb[1], &slxButton::Click, this, [this] { secondoBottone(); });

    // The delayed start lets the constructor return before a run begins, since eseguiVerifica
    // works in the same thread and returns only when the run is over.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(ritardoAvvio);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        eseguiVerifica(mc_.checkMode, mc_.checkCode, mc_.checkExp, true);
    });

    // Load.
    const bool corrente = qub && qub->Sa1ID != 0;
    if (sviluppo && corrente) optVer[1]->setChecked(true);
    // -1 means that the user picks the scope here. With other values the scope is already in mc_,
    // the options are skipped and the run starts by itself, provided the report file could be
    // opened.
    if (mc_.checkMode == -1) {
        formCorrente = 101;
        formImpostato_ = true;
        if (!corrente) optVer[1]->setEnabled(false);
        // The scope chosen as the window opens is ready to run: the focus is on "Verifica",
        // which shows it, and Enter there verifies. The options are a Shift+Tab away (their
        // own Enter moves on, down to "Verifica" again).
        slb[0]->setFocus();
    } else if (apriFileErrori()) {
        Timer1->start();
    }
}

// formCorrente goes back to 100 only if this window set it to 101 and it still holds that value,
// so a value set by something else in the meantime survives.
Verifica::~Verifica()
{
    if (formImpostato_ && formCorrente == 101) formCorrente = 100;
}

bool Verifica::eventFilter(QObject *o, QEvent *e)
{
    // Enter on an option or on the check box moves to the next field.
    if (e->type() == QEvent::KeyPress && (o == chkExp || optVer.end() != std::find(optVer.begin(), optVer.end(), o))) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Returning true swallows the key, so neither the option nor the dialog handles the
            // same Enter again.
            slxForm::sendTab(true);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// repaint draws each counter at once instead of waiting for the event loop, which a run in
// progress holds up.
void Verifica::mostraContatori(int elaborate, int corrette, int daControllare, int errate)
{
    const int v[4] = {elaborate, corrette, daControllare, errate};
    for (int i = 0; i < 4; ++i) {
        slt[size_t(i + 1)]->setValue(Value(v[i]));
        slt[size_t(i + 1)]->repaint();
    }
}

// Puts the window in its running state and starts an empty report, replacing the previous one. On
// false the user has been told, no report exists and inCorso_ is false again, so the caller must
// not start a run.
bool Verifica::apriFileErrori()
{
    mostraContatori(0, 0, 0, 0);
    stop_ = false;
    inCorso_ = true;
    pb->setValue(0);
    // The report keeps a pointer to file_, so it is dropped before the file is closed and opened
    // again.
    rapporto_.reset();

    sll[1]->hide();
    sll[2]->show();
    sll[0]->setCaption(captionInCorso);
    slb[0]->hide();
    slb[1]->setFocus();
    repaint();
    // Draws the progress panel before the run starts. stop_ was cleared earlier, so a stop
    // requested while these events are handled is not overwritten.
    QCoreApplication::processEvents();

    if (file_.isOpen()) file_.close();
    file_.setFileName(verifica::nomeFileErrori());
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        msgBox(verifica::msgErroreAperturaRapporto(), vbCritical, titolo());
        stop_ = true;
        inCorso_ = false;
        return false;
    }
    rapporto_ = std::make_unique<verifica::RapportoVerifica>(&file_);
    rapporto_->scriviBanner();
    return true;
}

// Turns the chosen option into a mode and a code: 0 with code 0 for all declarations, 1 with the
// code found for the province, 2 with Sa1ID for the current one. The province is checked before
// apriFileErrori, so a missing or unknown one leaves the options on screen and the last report
// intact.
void Verifica::avviaVerifica()
{
    QCoreApplication::processEvents();
    bool includiEsportate = chkExp->isChecked();
    int modo = 0;
    qint64 codice = 0;
    if (optVer[2]->isChecked()) {
        const QString sigla = slt[0]->Text().trimmed().toUpper();
        if (sigla.isEmpty()) {
            msgInfo(QStringLiteral("Attenzione, sigla provincia richiesta."));
            slt[0]->setFocus();
            return;
        }
        QString compSigla, compNome;
        codice = cciaaDaSigla(Value(sigla), compSigla, compNome);
        // 0 means that no code was found; the text is selected so that typing replaces it.
        if (codice == 0) {
            slt[0]->setFocus();
            slt[0]->SelectAll();
            return;
        }
        modo = 1;
    } else if (optVer[1]->isChecked()) {
        modo = 2;
        codice = qub ? qub->Sa1ID : 0;
        // The current declaration is verified with exported ones included, whatever the check box
        // says.
        includiEsportate = true;
    }
    if (!apriFileErrori()) return;
    eseguiVerifica(modo, codice, includiEsportate, false);
}

// Runs the verification, repeating it while the database file is in use and the user wants to
// retry, then shows the outcome and stores it in mc_. aggiorna is true for a run started by the
// timer and false for one started from the button.
void Verifica::eseguiVerifica(int modo, qint64 codice, bool includiEsportate, bool aggiorna)
{
    using namespace verifica;
    if (!rapporto_) return;
    ParametriVerifica p;
    p.ambito = {modo, codice, includiEsportate};
    p.aggiorna = aggiorna;
    p.sviluppo = sviluppo;
    p.sitoComuni = sitoComuniConfigurato();
    p.annoDichiarazione = qub ? qub->AnnoDichiarazione() : 2025;

    RisultatoVerifica r;
    for (;;) {
        r = corsa(p);
        // The file in use by another program, asked about where the run stood: "Riprova"
        // runs it again from the start, once the other program has let the file go.
        if (r.esito != EsitoVerifica::ErroreDatabase || !fileSicuri::fileInUso(r.errore)) break;
        if (!riprovaSeInUso(r.errore, titolo())) break;
        // corsa has closed the report, so a retry needs a new one; it is truncated, and nothing
        // from the failed attempt remains in it.
        if (!apriFileErrori()) return;
    }

    // Reached with this error only when the user declined to retry.
    if (r.esito == EsitoVerifica::ErroreDatabase && fileSicuri::fileInUso(r.errore)) {
        // "Annulla": the window as it was before "Verifica", its choices as they were; a run
        // the export started goes back to the export, nothing verified, which says so.
        if (mc_.checkMode == -1) {
            tornaAlleOpzioni();
            return;
        }
        mc_.Status = false;
        inCorso_ = false;
        secondoBottone();
        return;
    }
    const ContatoriVerifica &c = r.contatori;
    if (c.daControllare > 0 || c.errate > 0) {
        // The new caption also changes what the button does, because primoBottone decides by it.
        slb[0]->setCaption(QStringLiteral("Visualizza errori"));
        slb[0]->setPicture(img16(14).pixmap(16, 16));
        slb[0]->show();
    }
    slb[1]->setCaption(QStringLiteral("Chiudi"));
    inCorso_ = false;
    switch (r.esito) {
    case EsitoVerifica::Completata: sll[0]->setCaption(captionTerminata); break;
    case EsitoVerifica::Interrotta: sll[0]->setCaption(captionAnnullata); break;
    default: sll[0]->setCaption(captionErrore); break;
    }
    mc_.Status = r.status;
    mc_.checkOk = r.checkOk;
    // checkKo keeps the caller's value unless the run says that it is to be updated, while Status
    // and checkOk are written each time.
    if (r.aggiornaKo) mc_.checkKo = r.checkKo;
    // A file in use has been told by its own question.
    if (!fileSicuri::fileInUso(r.errore)) mostraErroreVerifica(r);
    slb[1]->setFocus();
}

// Makes one run and closes the report whatever the outcome. A database that is not open is
// returned as ErroreDatabase, so the caller handles it like a failed run.
verifica::RisultatoVerifica Verifica::corsa(const verifica::ParametriVerifica &p)
{
    using namespace verifica;
    inCorso_ = true;
    RisultatoVerifica r;
    if (db && db->qubCnn.isOpen()) {
        r = verifica::eseguiVerifica(
            db->qubCnn, *rapporto_, p,
            [this](const ContatoriVerifica &c) {
                // The maximum is kept at 1 or more because a range of 0 to 0 would turn the bar
                // into a busy indicator. With nothing to process it shows 1 of 1, full; the count
                // is capped at the maximum.
                pb->setMaximum(std::max(c.massimo, 1));
                pb->setValue(c.massimo == 0 ? 1 : std::min(c.elaborate, c.massimo));
                mostraContatori(c.elaborate, c.corrette, c.daControllare, c.errate);
                // Handling events here keeps the window responsive during the run, so that
                // "Annulla" can be pressed before fermata is next asked.
                QCoreApplication::processEvents();
            },
            [this] { return fermata(); });
    } else {
        r.esito = EsitoVerifica::ErroreDatabase;
        r.errore = {1, QStringLiteral("database non aperto")};
    }

    // Close the report.
    QCoreApplication::processEvents();
    // The report writes through file_, so it is finished and released while the file is still
    // open.
    rapporto_->svuota();
    rapporto_.reset();
    file_.close();
    inCorso_ = false;
    return r;
}

void Verifica::tornaAlleOpzioni()
{
    inCorso_ = false;
    stop_ = false;
    sll[2]->hide();
    sll[1]->show();
    sll[0]->setCaption(captionIniziale);
    // This exact text is needed: with any other caption primoBottone would open the report instead
    // of starting a run.
    slb[0]->setCaption(QStringLiteral("Verifica"));
    slb[0]->setPicture(img16(5).pixmap(16, 16));
    slb[0]->show();
    slb[1]->setCaption(QStringLiteral("Annulla"));
    slb[0]->setFocus();
}

// Starts a verification or opens the report, depending on the caption the button has at that
// moment.
void Verifica::primoBottone()
{
    if (slb[0]->Caption() == QLatin1String("Verifica")) {
        avviaVerifica();
        return;
    }
    const QString nome = verifica::nomeFileErrori();
    if (apriFile(nome)) return;
    // The run wrote the report: the user is told so, and where it is, to open it himself.
    // Only a report removed since is one that cannot be opened at all.
    if (QFileInfo::exists(nome))
        msgBox(creatoNonAperto(QStringLiteral("notifica errori"), nome), vbExclamation, titolo());
    else
        msgBox(QStringLiteral("Attenzione, impossibile aprire il file notifica errori:\r") + nome, vbExclamation, titolo());
}

