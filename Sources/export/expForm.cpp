#include "expForm.h"
#include "dbClass.h"
#include "errinfo.h"
#include "lookups.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "qubClass.h"
#include "fileSicuri.h"
#include "slxForm.h"
#include "slxText.h"
#include "strada.h"
#include "ordineTab.h"
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

expForm::expForm(modalClass &mc, QWidget *parent) : QDialog(parent), mc_(mc)
{
    setWindowTitle(QStringLiteral("Estrazione delle dichiarazioni"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont carattere(QStringLiteral("Verdana"));
    carattere.setPointSizeF(9.75);
    setFont(carattere);
    // One step at a time fills the window; the window keeps the size of the larger.
    auto *root = new QStackedLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Step 1.
    passo[0] = new QGroupBox(QStringLiteral("Passo 1 di 2: Selezione e verifica delle dichiarazioni"), this);
    auto *l1 = new QVBoxLayout(passo[0]);
    auto *sel = new QGroupBox(QStringLiteral("Selezione"), passo[0]);
    auto *g = new QGridLayout(sel);
    optExp[0] = new QRadioButton(QStringLiteral("Singola dichiarazione da selezionare tramite il bottone 'Lista'"), sel);
    optExp[1] = new QRadioButton(QStringLiteral("Multipla: tutte le dichiarazioni destinate alla CCIAA di competenza"), sel);
    optExp[0]->setChecked(true);
    for (auto *&s : slt) s = new slxText(sel);
    // What the window found (the declarant picked, the chamber's province): shown only.
    slt[0]->setLocked(true);
    slt[2]->setLocked(true);
    // The abbreviation: two letters in upper case (a lower-case letter typed becomes
    // upper case), no digits, no automatic move to the next field.
    slt[1]->setEnabled(false);
    slt[1]->setMaxLength(2);
    slt[1]->setAlignment(2);
    slt[1]->setCharacters(34);
    slt[1]->setAutoTab(false);
    slt[1]->setFixedWidth(50);
    for (auto *s : slt) s->setMinimumHeight(s->sizeHint().height());
    slb[2] = new QPushButton(QStringLiteral("Lista"), sel);
    // Read with the choice it serves: "Singola", "Lista", then "Multipla".
    ordineTab::conICampi(slb[2]);
    g->addWidget(optExp[0], 0, 0, 1, 3);
    g->addWidget(slt[0], 1, 0, 1, 2);
    g->addWidget(slb[2], 1, 2);
    g->addWidget(optExp[1], 2, 0, 1, 3);
    auto *riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Sigla provincia:"), sel));
    riga->addWidget(slt[1]);
    riga->addWidget(slt[2], 1);
    g->addLayout(riga, 3, 0, 1, 3);
    l1->addWidget(sel);
    auto *inc = new QGroupBox(QStringLiteral("Includere nel file da inviare alla CCIAA"), passo[0]);
    auto *li = new QVBoxLayout(inc);
    optInc[0] = new QRadioButton(QStringLiteral("solo le dichiarazioni non ancora esportate"), inc);
    optInc[1] = new QRadioButton(QStringLiteral("anche le dichiarazioni già esportate in precedenza"), inc);
    optInc[0]->setChecked(true);
    li->addWidget(optInc[0]);
    li->addWidget(optInc[1]);
    l1->addWidget(inc);
    auto *b1 = new QHBoxLayout;
    slb[0] = new QPushButton(QStringLiteral("Procedi"), passo[0]);
    slb[1] = new QPushButton(QStringLiteral("Chiudi"), passo[0]);
    b1->addStretch();
    b1->addWidget(slb[0]);
    b1->addWidget(slb[1]);
    l1->addLayout(b1);
    root->addWidget(passo[0]);

    // Step 2.
    passo[1] = new QGroupBox(QStringLiteral("Passo 2 di 2: Estrazione delle dichiarazioni da inviare"), this);
    auto *l2 = new QVBoxLayout(passo[1]);
    auto *ver = new QGroupBox(QStringLiteral("Stato della verifica"), passo[1]);
    auto *lv = new QVBoxLayout(ver);
    labDic[0] = new QLabel(QStringLiteral("dichiarazioni esportabili"), ver);
    labDic[1] = new QLabel(QStringLiteral("dichiarazioni non esportabili"), ver);
    lv->addWidget(labDic[0]);
    lv->addWidget(labDic[1]);
    l2->addWidget(ver);
    auto *st = new QGroupBox(QStringLiteral("Stato dell'esportazione"), passo[1]);
    auto *ls = new QVBoxLayout(st);
    pb = new QProgressBar(st);
    labStatus = new QLabel(st);
    labStatus->setWordWrap(true);
    labStatus->setMinimumHeight(60);
    // Wide enough for the sentence of a completed export on one line: its "file:" stays
    // with it and the path goes on the line below.
    const QString frase = esporta::msgTerminata(QString()).section(QLatin1Char('\r'), 0, 0);
    const QFontMetrics fm(labStatus->font());
    labStatus->setMinimumWidth(fm.horizontalAdvance(frase) + fm.horizontalAdvance(QLatin1Char('x')) +
                               2 * labStatus->frameWidth() + 2);
    labStatus->setFrameStyle(QFrame::Box);
    labStatus->setAutoFillBackground(true);
    QPalette p = labStatus->palette();
    p.setColor(QPalette::Window, Qt::white);
    labStatus->setPalette(p);
    ls->addWidget(pb);
    ls->addWidget(labStatus);
    l2->addWidget(st);
    auto *b2 = new QHBoxLayout;
    slb[3] = new QPushButton(QStringLiteral("Torna a selezione"), passo[1]);
    slb[4] = new QPushButton(QStringLiteral("Estrai"), passo[1]);
    slb[5] = new QPushButton(QStringLiteral("Chiudi"), passo[1]);
    b2->addWidget(slb[3]);
    b2->addStretch();
    b2->addWidget(slb[4]);
    b2->addWidget(slb[5]);
    l2->addLayout(b2);
    root->addWidget(passo[1]);
    root->setCurrentWidget(passo[0]);
    for (auto *b : slb) b->setAutoDefault(false);

    // Enter on an option moves on, as it does in the verification window: from "Singola" to
    // "Lista".
    for (QRadioButton *o : {optExp[0], optExp[1], optInc[0], optInc[1]}) o->installEventFilter(this);

    connect(optExp[0], &QRadioButton::toggled, this, [this] { sceltaAmbito(); });
    // The abbreviation is checked when the focus leaves it (Enter moves on, so it checks
    // too); "Chiudi" and the option of one declaration do not check it.
    slt[1]->Testo()->installEventFilter(this);
    connect(slt[1], &slxText::Change, this, [this] { rifiutata_ = false; });
    connect(slb[0], &QPushButton::clicked, this, [this] {
        if (optExp[1]->isChecked()) {
            // A check of the field that the click itself just refused stops the click (the
            // focus goes back to the field right after); the next click checks again.
            if (rifiutata_) {
                rifiutata_ = false;
                return;
            }
            const QString sigla = slt[1]->Text().trimmed().toUpper();
            if (!sigla.isEmpty() && sigla != siglaConfermata_ && !validaSigla()) return;
        }
        verificaDichiarazioni();
    });
    connect(slb[1], &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(slb[2], &QPushButton::clicked, this, [this] { lista(); });
    connect(slb[3], &QPushButton::clicked, this, [this] { tornaASelezione(); });
    connect(slb[4], &QPushButton::clicked, this, [this] {
        if (scegliFileEsportazione()) eseguiEsportazione();
    });
    connect(slb[5], &QPushButton::clicked, this, [this] { chiudiOAnnulla(); });

    // The folder of the exports below the program folder; a failure is ignored.
    cartellaEsportazioni = (qub ? qub->Path() : QDir::currentPath() + QLatin1Char('/')) + QStringLiteral("Esportazioni");
    QDir().mkpath(cartellaEsportazioni);
}

QString expForm::testoEsportabili(int n)
{
    if (n <= 0) return QStringLiteral("Nessuna dichiarazione esportabile");
    if (n == 1) return QStringLiteral("Una dichiarazione esportabile");
    return QString::number(n) + QStringLiteral(" dichiarazioni esportabili");
}

QString expForm::testoNonEsportabili(int n)
{
    if (n <= 0) return QStringLiteral("Nessuna dichiarazione non esportabile");
    if (n == 1) return QStringLiteral("Una dichiarazione non esportabile perché errata");
    return QString::number(n) + QStringLiteral(" dichiarazioni non esportabili perché errate");
}

QString expForm::filtroFile(const QString &nome)
{
    return QStringLiteral("Esportazione QUB (") + nome + QStringLiteral(")|") + nome +
           QStringLiteral("|Tutti i files .000 (*.000)|*.000|Tutti i files (*.*)|*.*");
}

void expForm::sceltaAmbito()
{
    if (optExp[1]->isChecked()) {
        slt[0]->setValue(Value());
        slt[1]->setEnabled(true);
        slb[2]->setEnabled(false);
        dichiarazioneScelta = 0;
        codiceScelto.clear();
    } else {
        slt[1]->setValue(Value());
        slt[2]->setValue(Value());
        slt[1]->setEnabled(false);
        slb[2]->setEnabled(true);
        provinciaCCIAA = 0;
        siglaConfermata_.clear();
        rifiutata_ = false;
    }
}

bool expForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QRadioButton *>(o)) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            slxForm::sendTab(true);
            return true;
        }
    }
    if (o == slt[1]->Testo() && e->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent *>(e)->reason();
        QWidget *nuovo = QApplication::focusWidget();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && nuovo != slb[1] &&
            nuovo != optExp[0] && (!nuovo || isAncestorOf(nuovo)))
            validazioneSigla();
    }
    return QDialog::eventFilter(o, e);
}

void expForm::validazioneSigla()
{
    if (validando_ || !optExp[1]->isChecked() || !slt[1]->isEnabled()) return;
    validando_ = true;
    rifiutata_ = !validaSigla();
    validando_ = false;
}

void expForm::tornaAllaSigla(const std::optional<slxForm::Lasciato> &lasciato)
{
    // While the field is still being left, the focus comes back once the field has
    // finished losing it (else it would stay in its display form and drop what is typed).
    auto torna = [this, lasciato] {
        slt[1]->setFocus();
        if (lasciato) slxForm::rimettiComeLasciato(slt[1], *lasciato);
    };
    if (validando_) QTimer::singleShot(0, slt[1], torna);
    else torna();
}

void expForm::lista()
{
    const int preselezione = dichiarazioneScelta ? dichiarazioneScelta : (qub ? qub->Sa1ID : 0);
    if (!mc_.showDichiarazioni(preselezione, codiceScelto)) return;
    dichiarazioneScelta = int(mc_.Key.toLong());
    codiceScelto = mc_.Codice.toString();
    slt[0]->setValue(Value(mc_.ragioneSocialeScelta));
}

bool expForm::validaSigla()
{
    // What the user left in the field: where a check that could not read the file gives the
    // keys back.
    const slxForm::Lasciato lasciato = slxForm::comeLasciato(slt[1]);
    // The field commits what was typed.
    bool modificato = false;
    slt[1]->Match(modificato);
    const QString sigla = nullToStr(slt[1]->value()).trimmed().toUpper();
    if (sigla.isEmpty()) {
        msgInfo(QStringLiteral("Attenzione, sigla provincia richiesta"));
        tornaAllaSigla();
        return false;
    }
    // Unchanged since the last check that accepted it: nothing more. A wrong one is
    // refused again, with its message, each time the field is left.
    if (sigla == siglaConfermata_ && provinciaCCIAA != 0) return true;
    // The chamber of commerce is read from the file, as one road: "Annulla" at the file in
    // use checks nothing, the keys back where the user was, as he left them.
    const Strada strada;
    if (!strada) {
        tornaAllaSigla(lasciato);
        return false;
    }
    siglaConfermata_ = sigla;
    QString compSigla, compNome;
    const int prov = cciaaDaSigla(Value(sigla), compSigla, compNome);
    if (prov) {
        provinciaCCIAA = prov;
        slt[1]->setValue(Value(compSigla));
        slt[2]->setValue(Value(compNome));
        siglaConfermata_ = compSigla.toUpper();
        return true;
    }
    provinciaCCIAA = 0;
    slt[2]->setValue(Value());
    tornaAllaSigla();
    return false;
}

void expForm::verificaDichiarazioni()
{
    const bool singola = optExp[0]->isChecked();
    const int codice = singola ? dichiarazioneScelta : provinciaCCIAA;
    if (codice == 0) {
        msgInfo(singola ? QStringLiteral("Attenzione, selezionare una dichiarazione tramite il bottone 'Lista'")
                        : QStringLiteral("Attenzione, inserire sigla della provincia"));
        slt[singola ? 0 : 1]->setFocus();
        return;
    }
    // A run that ended on an error of the database has told it in its own box (a file short
    // of a column: "Archivio incompleto"): the user cancelled nothing. "Annulla" at the file
    // in use is the user's.
    Err().Clear();
    mc_.showVerifica(singola ? 2 : 1, codice, optInc[1]->isChecked());
    if (!mc_.Status && Err().Number != 0 && !Err().inUso) return;
    if (!mc_.Status) {
        msgInfo(QStringLiteral("Operazione annullata dall'utente."));
        return;
    }
    labDic[0]->setText(testoEsportabili(mc_.checkOk));
    labDic[1]->setText(testoNonEsportabili(mc_.checkKo));
    slb[4]->setEnabled(mc_.checkOk > 0);
    labStatus->clear();
    pb->setValue(0);
    static_cast<QStackedLayout *>(layout())->setCurrentWidget(passo[1]);
    slb[slb[4]->isEnabled() ? 4 : 5]->setFocus();
}

void expForm::tornaASelezione()
{
    static_cast<QStackedLayout *>(layout())->setCurrentWidget(passo[0]);
    slb[0]->setFocus();
}

bool expForm::scegliFileEsportazione()
{
    const QString nome = QStringLiteral("Qub%1.000").arg(qub ? qub->AnnoDichiarazione() : 2025);
    // Never the program's database, its journal, its settings file, a folder, a device or
    // a read-only file: said as soon as it is chosen, before the question about replacing
    // an existing file, and the dialog is shown again.
    auto accetta = [](const QString &percorso) {
        const QString motivo = fileSicuri::motivoUscitaVietata(percorso);
        if (motivo.isEmpty()) return true;
        msgBox(motivo, vbExclamation, qub ? qub->Caption() : QString());
        return false;
    };
    const QString scelto = getSaveFileName(this, QStringLiteral("Salva file esportazione dichiarazioni Qub"),
                                           QDir(cartellaEsportazioni).filePath(nome), filtroFile(nome),
                                           2,   // "Tutti i files .000 (*.000)" shown first
                                           QStringLiteral("000"), accetta);
    if (scelto.isEmpty()) return false;
    nomeFile = scelto;
    return true;
}

void expForm::eseguiEsportazione()
{
    // The run state first: the hourglass lets pending events through, and a stop
    // request must already find the run under way.
    slb[5]->setFocus();
    slb[3]->setEnabled(false);
    slb[4]->setEnabled(false);
    slb[5]->setText(QStringLiteral("Annulla"));
    pb->setMaximum(qMax(1, mc_.checkOk));
    pb->setValue(0);
    annullaEsportazione = false;
    esportazioneInCorso = true;
    const bool clessidra = setClessidra(true);

    esporta::RichiestaEsportazione rq;
    rq.file = nomeFile;
    rq.annoDichiarazione = qub ? qub->AnnoDichiarazione() : 2025;
    rq.registra = true;
    if (optExp[0]->isChecked()) rq.expSaID = dichiarazioneScelta;
    else rq.expProv = provinciaCCIAA;
    // The database held by another program (at the list of the declarations, at the log
    // and the marks, at the lock of the COMMIT): the run exported nothing, and is asked
    // about with "Riprova" and "Annulla". "Riprova" runs it again, on the same file and the
    // declarations the verification marked; "Annulla" leaves "Estrai" on for them.
    bool inUso = false;
    for (;;) {
        DbError err;
        rq.ids = esporta::dichiarazioniDaEsportare(db->qubCnn, true, {}, &err);
        if (err.isError()) {
            ultimoEsito = {};
            ultimoEsito.messaggio = QStringLiteral("Esportazione non eseguita: ") + err.message;
            ultimoEsito.errore = err;
        } else {
            pb->setMaximum(qMax(1, int(rq.ids.size())));
            pb->setValue(0);
            ultimoEsito = esporta::esegui(
                db->qubCnn, rq,
                [this](int n) {
                    pb->setValue(qMin(n, pb->maximum()));
                    QApplication::processEvents();
                },
                [this] { return annullaEsportazione; });
        }
        inUso = ultimoEsito.stato == esporta::Stato::Errore && fileSicuri::fileInUso(ultimoEsito.errore);
        if (!inUso) break;
        // The outcome stays beside the question.
        pb->setValue(0);
        labStatus->setText(msgstyle::normalizeLineBreaks(ultimoEsito.messaggio));
        if (!riprovaSeInUso(ultimoEsito.errore, windowTitle())) break;
        labStatus->clear();
    }
    // The bar is full only beside a completed run. A run that failed exported nothing,
    // whatever it had written before failing (its file is never put in place): the bar
    // goes back to empty. A run stopped by the user keeps the declarations it finished
    // before the stop, unless it had finished them all: then it too exported nothing.
    if (ultimoEsito.stato == esporta::Stato::Errore ||
        (ultimoEsito.stato != esporta::Stato::Completata && pb->value() >= pb->maximum()))
        pb->setValue(0);
    // The outcome with its line breaks: the file name on a line of its own.
    labStatus->setText(msgstyle::normalizeLineBreaks(ultimoEsito.messaggio));
    // A database short of a table or a column is told in its box too.
    if (strutturaMancante(ultimoEsito.errore)) {
        setErrFromDb(ultimoEsito.errore);
        showErr(windowTitle());
    }

    esportazioneInCorso = false;
    slb[5]->setText(QStringLiteral("Chiudi"));
    slb[3]->setEnabled(true);
    // Nothing exported because another program held the database: the same declarations
    // are still marked, and "Estrai" exports them once it is free, without a new verification.
    if (inUso) {
        slb[4]->setEnabled(true);
        slb[4]->setFocus();
    }
    setClessidra(clessidra);
}

void expForm::chiudiOAnnulla()
{
    if (esportazioneInCorso) annullaEsportazione = true;
    else QDialog::reject();
}

void expForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The window opens with the focus on its first option, shown from the start as after a
    // Tab: the style marks the focus of an option or a button only once a key has moved it,
    // and showing a window forgets that one did.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void expForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        chiudiOAnnulla();
        return;
    }
    QDialog::keyPressEvent(e);
}

void expForm::reject()
{
    // Esc and the close request stop a running export instead of closing.
    chiudiOAnnulla();
}

bool expForm::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QDialog::focusNextPrevChild(avanti);
}
