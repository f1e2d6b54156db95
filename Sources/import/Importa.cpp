#include "Importa.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include "appMain.h"
#include "dbClass.h"
#include "dbbuild.h"
#include "errinfo.h"
#include "impRun.h"
#include "mainForm.h"
#include "modMain.h"
#include "msgservice.h"
#include "qubClass.h"
#include "shellIcons.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "twips.h"

namespace {

// A colour given as 0x00BBGGRR: blue in the high byte, red in the low one.
QColor vb(unsigned c) { return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)); }
int px(int t) { return twips::twipsToPixels(t); }
QRect tw(int x, int y, int w, int h) { return QRect(px(x), px(y), px(w), px(h)); }

const QColor Sfondo = vb(0xE8E1D8);
const QColor Testo = vb(0x400000);
const QColor Rosso = vb(0x0000FF);

void colore(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

QLabel *etichetta(QWidget *parent, const QString &testo, const QRect &r, const QColor &c, bool grassetto = false,
                  Qt::Alignment al = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(testo, parent);
    l->setGeometry(r);
    l->setAlignment(al);
    colore(l, c);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

void stileBottone(slxButton *b)
{
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, vb(8742400));
    p.setColor(QPalette::Window, vb(8742400));
    b->setPalette(p);
    b->setAutoFillBackground(true);
    b->setForeColor(Qt::white);
    b->setForeDown(vb(8454143));
    b->setForeOver(vb(8454143));
}

QString titolo() { return QStringLiteral("Importazione dati"); }

} // namespace

namespace importa {

using namespace lettura;
using namespace controllo;

QString nomePredefinito()
{
    return QStringLiteral("Qub%1.000").arg(qub ? qub->AnnoDichiarazione() : 2025);
}

void mostraAvviso(QWidget *owner)
{
    ImportAlert avviso(owner);
    eseguiModale(&avviso);
}

} // namespace importa

Importa::Importa(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(titolo());
    setObjectName(QStringLiteral("Importa"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    setFont(font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Sfondo);
    pal.setColor(QPalette::WindowText, Testo);
    setPalette(pal);
    setFixedSize(px(8955), px(6240));

    // Banner.
    auto *sll = new slxLabel(QString(), this);
    sll->setObjectName(QStringLiteral("sll"));
    sll->setAppearance(3);
    sll->setGeometry(tw(0, 0, 8955, 795));
    auto *l0 = etichetta(sll,
                         QStringLiteral("Questa funzionalità consente di caricare nella banca dati locale, dichiarazioni QUB "
                                        "esportate in precedenza, anche da altre stazioni di lavoro."),
                         tw(60, 120, 8835, 600), Testo, true, Qt::AlignCenter);
    l0->setWordWrap(true);
    Label1.push_back(l0);

    auto cornice = [&](const QString &t, const QRect &r) {
        auto *g = new QGroupBox(t, this);
        g->setGeometry(r);
        QPalette p = g->palette();
        p.setColor(QPalette::WindowText, vb(0x634C01));
        g->setPalette(p);
        return g;
    };
    Frame1.resize(5);
    Frame1[0] = cornice(QStringLiteral("Selezione del file da importare (%1)").arg(importa::nomePredefinito()),
                        tw(0, 840, 8955, 975));
    Frame1[3] = cornice(QStringLiteral("Verifica del file selezionato"), tw(0, 1860, 8955, 1185));
    Frame1[1] = cornice(QStringLiteral("Elaborazione"), tw(0, 3090, 8955, 1455));
    Frame1[4] = cornice(QStringLiteral("Dichiarazione in fase di importazione"), tw(0, 4590, 8955, 795));
    Frame1[2] = cornice(QString(), tw(0, 5370, 8955, 795));

    // File choice.
    auto *percorso = new slxText(Frame1[0]);
    percorso->setObjectName(QStringLiteral("slt0"));
    percorso->setLocked(true);
    percorso->setGeometry(tw(120, 480, 7755, 330));
    slt.push_back(percorso);
    auto *sfoglia = new slxButton(Frame1[0]);
    sfoglia->setObjectName(QStringLiteral("slb0"));
    sfoglia->setToolTip(QStringLiteral("Sfoglia"));
    sfoglia->setBorderFocus(true);
    sfoglia->setPicture(img32(1).pixmap(32, 32));
    sfoglia->setGeometry(tw(7980, 300, 855, 510));
    slb.push_back(sfoglia);

    // Check outcome.
    labVer = etichetta(Frame1[3], QString(), tw(180, 300, 8595, 255), Testo);
    // The fault's text; a refused field is named in a sentence that may take the room
    // of labCheck below it (shown only for a file that passed).
    labVer2 = etichetta(Frame1[3], QString(), tw(180, 540, 8595, 255), Rosso);
    labVer2->setWordWrap(true);
    labCheck = etichetta(Frame1[3], controllo::msgNonGenerato(), tw(180, 840, 8595, 255), Rosso, true, Qt::AlignCenter);
    labCheck->hide();

    // Counters.
    const QString didascalie[3] = {QStringLiteral("Dichiarazioni contenute nel file da importare:"),
                                   QStringLiteral("Dichiarazioni importate:"),
                                   QStringLiteral("Dichiarazioni scartate perché già presenti:")};
    for (int i = 0; i < 3; ++i) {
        Label1.push_back(etichetta(Frame1[1], didascalie[i], tw(180, 330 + 360 * i, 4500, 285), Testo, false,
                                   Qt::AlignRight | Qt::AlignVCenter));
        auto *c = new slxText(Frame1[1]);
        c->setObjectName(QStringLiteral("slt%1").arg(i + 1));
        c->setControlType(slxTextEngine::Intero);
        c->setAlignment(1);
        c->setLocked(true);
        c->setValue(Value(0));
        c->setGeometry(tw(4800, 300 + 360 * i, 915, 330));
        slt.push_back(c);
    }
    labFine = etichetta(Frame1[1], msgTerminataTesto(), tw(5880, 450, 2895, 315), vb(0x0000C0), true, Qt::AlignCenter);
    labFine->hide();
    pb = new QProgressBar(Frame1[1]);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setRange(0, 0);
    pb->setMaximum(1);
    pb->setValue(0);
    pb->setGeometry(tw(5820, 1020, 3015, 315));

    // Declarant, and the hint that takes its place after a run.
    labLoading = etichetta(Frame1[4], QString(), tw(90, 360, 8745, 285), vb(0xC00000));
    slxLabel1 = new slxLabel(
        QStringLiteral("Una o più dichiarazioni sono state importate; per visualizzarle, usare il menu Schede, Sezione "
                       "anagrafica, cliccare sulla stellina gialla (   ) e selezionare la dichiarazione."),
        this);
    slxLabel1->setObjectName(QStringLiteral("slxLabel1"));
    slxLabel1->setAppearance(3);
    slxLabel1->setMultiLine(true);
    slxLabel1->setForeColor(vb(8421376));
    QFont fb = slxLabel1->font();
    fb.setBold(true);
    slxLabel1->setFont(fb);
    slxLabel1->setGeometry(tw(0, 4590, 8925, 825));
    slxLabel1->hide();
    Image1 = new QLabel(slxLabel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    posaStellina();

    // Buttons.
    slb.push_back(new slxButton(QStringLiteral("Avvia importazione"), Frame1[2]));
    slb.push_back(new slxButton(QStringLiteral("Chiudi"), Frame1[2]));
    slb[1]->setObjectName(QStringLiteral("slb1"));
    slb[2]->setObjectName(QStringLiteral("slb2"));
    slb[1]->setGeometry(tw(120, 240, 2535, 435));
    slb[2]->setGeometry(tw(6240, 240, 2535, 435));
    stileBottone(slb[1]);
    stileBottone(slb[2]);
    slb[1]->setEnabled(false);

    connect(slb[0], &slxButton::Click, this, [this] {
        if (!occupata() && scegliFile()) verificaFile();
    });
    connect(slb[1], &slxButton::Click, this, [this] { importaFile(); });
    connect(slb[2], &slxButton::Click, this, [this] { chiudiORichiedi(); });

    if (sviluppo) {
        percorso->setOleDropMode(1);
        connect(percorso, &slxText::OLEDragDrop, this,
                [this](const QMimeData *data, int &, int &, int &, float &, float &) {
                    rilascia(slxText::droppedFiles(data));
                });
    }

    // The export folder, created when missing; errors are ignored.
    cartellaEsportazioni_ = (qub ? qub->Path() : QDir::currentPath() + u'/') + QStringLiteral("Esportazioni");
    QDir().mkpath(cartellaEsportazioni_);
}

Importa::~Importa() = default;

void Importa::posaStellina()
{
    // The star of the declarations list's button, in the gap "(   )" of the hint,
    // on whichever line the word wrap puts it; no larger than the gap.
    const int i = slxLabel1->Caption().indexOf(QStringLiteral("(   )"));
    const QRect spazio = slxLabel1->rettangoloCaratteri(i + 1, 3);
    const int lato = qMin(px(240), qMin(spazio.width(), spazio.height()));
    Image1->setPixmap(img16(23).pixmap(lato, lato));
    QRect r(0, 0, lato, lato);
    r.moveCenter(spazio.center());
    Image1->setGeometry(r);
}

QString Importa::msgTerminataTesto() { return importa::msgTerminata(); }

bool Importa::scegliFile()
{
    const QString predefinito = importa::nomePredefinito();
    const QString proposto = nomeFile_.isEmpty() ? QDir(cartellaEsportazioni_).filePath(predefinito) : nomeFile_;
    const QString filtro = QStringLiteral("Esportazione QUB (%1)|%1|Tutti i files .000 (*.000)|*.000|Tutti i files (*.*)|*.*")
                               .arg(predefinito);
    // "Tutti i files .000 (*.000)" shown first.
    const QString scelto =
        getOpenFileName(this, QStringLiteral("Apri file dichiarazioni Qub esportate"), proposto, filtro, 2, QStringLiteral("000"));
    if (scelto.isEmpty()) return false;   // cancelled: no check
    nomeFile_ = scelto;
    return true;
}

void Importa::rilascia(const QStringList &files)
{
    if (!sviluppo || occupata() || files.isEmpty()) return;
    const QString p = files.first();
    slt[0]->setValue(Value(p));
    const QFileInfo fi(p);
    if (!fi.isFile() || fi.isHidden()) return;
    nomeFile_ = p;
    verificaFile();
}

void Importa::aggiornaAbilitazioni()
{
    slb[0]->setEnabled(!occupata());
    slt[0]->setOleDropMode(sviluppo && !occupata() ? 1 : 0);
}

void Importa::verificaFile()
{
    using namespace importa;
using namespace lettura;
using namespace controllo;
    if (occupata()) return;
    inVerifica_ = true;
    fermare_ = false;
    verificato_ = false;
    aggiornaAbilitazioni();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    labCheck->hide();
    pb->setValue(0);
    slb[1]->setEnabled(false);
    slt[0]->setValue(Value(nomeFile_));
    for (int i = 1; i <= 3; ++i) slt[size_t(i)]->setValue(Value(0));
    labVer->setText(msgVerificaInCorso());
    colore(labVer, Rosso);
    labVer->repaint();
    mostraDettaglio(QString());
    labLoading->clear();
    labFine->hide();
    QCoreApplication::processEvents();

    // The check reads the look-ups of the database the file goes into: once per opening; and
    // the tables the declarations go into, each with every column of the program of the type
    // it writes, at every check (another program may have dropped or retyped one since). The
    // file in use by another program is asked about as they are read ("Riprova" reads them
    // again); after "Annulla", or any other failure, the file is not checked, and the window
    // says why: a database short of a table or a column in the box that tells it, naming it.
    bool schema = false;   // the failure is the database's tables
    DbError lettura = !db || !db->qubCnn.isOpen() ? DbError(1, QStringLiteral("banca dati non aperta")) : ripetiMentreInUso([&] {
        DbError e = erroreDelloSchema(db->qubCnn);
        schema = e.isError();
        if (schema) return e;
        return cache_.riferimenti(db->qubCnn, &e) ? DbError() : e;
    });
    if (lettura.isError()) {
        QApplication::restoreOverrideCursor();
        inVerifica_ = false;
        aggiornaAbilitazioni();
        labVer->setText(QStringLiteral("Il file non può essere verificato."));
        const bool incompleto = schema && strutturaMancante(lettura);
        mostraDettaglio(incompleto ? lettura.message : msgErroreRiferimenti(lettura.message));
        if (incompleto) {
            setErrFromDb(lettura);
            showErr(titolo());
        }
        if (chiusuraRichiesta_) close();
        else fuocoDopo();
        return;
    }

    OsservatoreVerifica o;
    o.testata = [this](int totale) { pb->setMaximum(qMax(totale, 1)); };
    o.riga = [this](int n) { pb->setValue(qMin(n, pb->maximum())); };
    o.dichiarazione = [this](int n) {
        slt[1]->setValue(Value(n));
        slt[1]->repaint();
    };
    o.fermare = [this] {
        QCoreApplication::processEvents();
        return fermare_;
    };
    const EsitoVerifica e = controllo::verificaFile(db->qubCnn, nomeFile_, qub ? qub->AnnoDichiarazione() : 2025, cache_, o);
    QApplication::restoreOverrideCursor();
    pb->setValue(0);
    inVerifica_ = false;
    aggiornaAbilitazioni();
    if (e.fermata) {
        labVer->clear();
        if (chiusuraRichiesta_) close();
        return;
    }
    if (!e.erroreRiferimenti.isEmpty()) {
        labVer->setText(testoEsito(e));
        mostraDettaglio(testoDettaglio(e));
        if (chiusuraRichiesta_) close();
        else fuocoDopo();
        return;
    }
    labVer->setText(testoEsito(e));
    if (!e.aperto) {
        mostraDettaglio(e.motivo);
        fuocoDopo();
        return;
    }
    verifica_ = e;
    if (e.superato) {
        colore(labVer, Testo);
        labCheck->setVisible(e.controlloDiverso);
        slb[1]->setEnabled(true);
        verificato_ = true;
    } else {
        colore(labVer, Rosso);
        mostraDettaglio(testoDettaglio(e));
    }
    // The keyboard goes on where the user goes next: "Avvia importazione" for a file that
    // passed (Enter imports it), the browse button for one refused (Enter chooses another).
    fuocoDopo();
    if (chiusuraRichiesta_) {
        close();
        return;
    }
    if (e.testataLetta && e.controlloDiverso) {
        labVer->repaint();
        mostraAvviso(this);
    }
}

void Importa::importaFile()
{
    using namespace importa;
using namespace lettura;
using namespace controllo;
    if (occupata() || !verificato_) return;
    if (!QFileInfo(nomeFile_).isFile()) {
        labVer->setText(msgErroreApertura());
        colore(labVer, Rosso);
        slb[1]->setEnabled(false);
        verificato_ = false;
        return;
    }
    if (!fileInvariato(nomeFile_, verifica_)) {
        labVer->setText(msgModificato());
        colore(labVer, Rosso);
        slb[1]->setEnabled(false);
        verificato_ = false;
        return;
    }
    fermare_ = false;
    inImportazione_ = true;
    verificato_ = false;
    aggiornaAbilitazioni();
    slb[2]->setCaption(QStringLiteral("Annulla"));
    slb[1]->setEnabled(false);
    labFine->hide();
    // The fault of a run before this one (the database in use) is no longer this file's.
    mostraDettaglio(QString());
    // The hint speaks of this run: it comes back only when this one imports something.
    slxLabel1->hide();
    Frame1[4]->show();
    QCoreApplication::processEvents();

    OsservatoreImportazione o;
    o.riga = [this](int n) { pb->setValue(qMin(n, pb->maximum())); };
    o.dichiarante = [this](const QString &t) {
        labLoading->setText(t);
        labLoading->repaint();
    };
    o.contatori = [this](int imp, int scart) {
        slt[2]->setValue(Value(imp));
        slt[3]->setValue(Value(scart));
        slt[2]->repaint();
        slt[3]->repaint();
    };
    o.fermare = [this] {
        QCoreApplication::processEvents();
        return fermare_;
    };
    o.primaImportata = [](qint64 id, const QString &cf, const QString &rs) {
        if (!sviluppo || !qub) return;
        qub->Sa1ID = int(id);
        qub->CodiceFiscale = cf;
        if (mainForm *m = mainForm::instance())
            m->setPanelText(2, QStringLiteral("la prima dich importata ") + rs.left(30) + QStringLiteral("  << ") +
                                   (db ? db->qubDbFilename : QString()));
    };
    EsitoImportazione e;
    if (db && db->qubCnn.isOpen()) {
        e = importa::importaFile(db->qubCnn, nomeFile_, qub ? qub->AnnoDichiarazione() : 2025, &verifica_, o, &cache_);
    } else {
        e.stato = StatoRun::ErroreDb;
        e.messaggio = msgErroreScrittura(0, QStringLiteral("banca dati non aperta"));
    }
    inImportazione_ = false;
    aggiornaAbilitazioni();
    slb[2]->setCaption(QStringLiteral("Chiudi"));
    switch (e.stato) {
    case StatoRun::Terminata:
        labFine->setText(msgTerminata());
        labLoading->clear();
        if (e.importate > 0) {
            Frame1[4]->hide();
            slxLabel1->show();
        }
        break;
    case StatoRun::ErroreDb:
        labFine->setText(msgInterrotta());
        mostraDettaglio(e.messaggio);
        // A database short of a table or a column (dropped or retyped by another program since
        // the check) is told in its box too: nothing of the declaration was stored.
        if (strutturaMancante(e.errore)) {
            labFine->show();
            setErrFromDb(e.errore);
            showErr(titolo());
        }
        // The database could not be written (in use by another program: "... chiudere
        // l'altro programma e riprovare", a full disk): the same file, checked and
        // unchanged, is imported again from the button, the declarations already in the
        // database discarded as present.
        verificato_ = true;
        slb[1]->setEnabled(true);
        break;
    case StatoRun::ErroreApertura:
        labVer->setText(msgErroreApertura());
        mostraDettaglio(e.messaggio);
        colore(labVer, Rosso);
        return;
    case StatoRun::FileRifiutato:
        labVer->setText(testoEsito(e.verifica));
        mostraDettaglio(testoDettaglio(e.verifica));
        colore(labVer, Rosso);
        return;
    case StatoRun::FileModificato:
        labVer->setText(msgModificato());
        colore(labVer, Rosso);
        return;
    case StatoRun::Interrotta:
        labFine->setText(msgInterrotta());
        break;
    }
    labFine->show();
    if (chiusuraRichiesta_) close();
    else fuocoDopo();
}

void Importa::fuocoDopo()
{
    // "Avvia importazione" when it may run, else the browse button: never "Chiudi", where
    // the focus falls while the two are greyed during a check or a run.
    QWidget *w = slb[1]->isEnabled() ? slb[1] : slb[0]->isEnabled() ? slb[0] : slb[2];
    w->setFocus(Qt::OtherFocusReason);
}

void Importa::mostraDettaglio(const QString &testo)
{
    // One line high, or as many lines as the text takes: a fault that names a long path
    // (a database in use, a field refused) is shown whole, each of its lines on its own.
    labVer2->setText(msgstyle::normalizeLineBreaks(testo));
    const int largo = labVer2->width();
    const int alto = testo.isEmpty() ? px(255) : qMax(px(255), labVer2->heightForWidth(largo));
    labVer2->resize(largo, alto);
    // The warning of a file that passed keeps its place below the detail when both show
    // (a run that stopped after such a file passed).
    labCheck->move(labCheck->x(), testo.isEmpty() ? px(840) : qMax(px(840), labVer2->y() + alto + px(45)));
    int fondo = labVer2->y() + alto;
    if (!labCheck->isHidden()) fondo = qMax(fondo, labCheck->y() + labCheck->height());
    // The frame of the check grows for what it holds, the frames below it and the window
    // with it; back to their own places for a short text.
    const int crescita = qMax(0, fondo + px(45) - px(1185));
    const int d = crescita - crescita_;
    if (d == 0) return;
    crescita_ = crescita;
    Frame1[3]->resize(Frame1[3]->width(), Frame1[3]->height() + d);
    for (QWidget *w : std::initializer_list<QWidget *>{Frame1[1], Frame1[4], Frame1[2], slxLabel1})
        w->move(w->x(), w->y() + d);
    setFixedSize(width(), height() + d);
}

void Importa::chiudiORichiedi()
{
    if (occupata()) {
        fermare_ = true;
        if (inVerifica_) chiusuraRichiesta_ = true;
        return;
    }
    QDialog::reject();
}

void Importa::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        if (occupata()) {
            fermare_ = true;
            if (inVerifica_) chiusuraRichiesta_ = true;
        } else {
            QDialog::reject();
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

void Importa::reject()
{
    // Esc through the dialog machinery.
    if (occupata()) {
        fermare_ = true;
        if (inVerifica_) chiusuraRichiesta_ = true;
        return;
    }
    QDialog::reject();
}

void Importa::closeEvent(QCloseEvent *e)
{
    if (occupata()) {
        fermare_ = true;
        chiusuraRichiesta_ = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

ImportAlert::ImportAlert(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Avviso"));
    setObjectName(QStringLiteral("ImportAlert"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    setFont(font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vb(0xFAFAFA));
    setPalette(pal);
    setFixedSize(px(8535), px(3690));
    struct Riga { int x, y; QString testo; };
    const Riga righe[] = {
        {90, 90, QStringLiteral("ATTENZIONE:")},
        {90, 450, QStringLiteral("prima di eseguire l'importazione è necessario effettuare preventivamente il controllo")},
        {90, 690, QStringLiteral("del file tramite la funzione:")},
        {2790, 690, QStringLiteral("verifica formale")},
        {4410, 690, QStringLiteral("sul sito:")},
        {90, 930, QStringLiteral("Errori di formattazione presenti nel file generano malfunzionamenti tali da")},
        {90, 1170, QStringLiteral("compromettere la corretta gestione dei dati.")},
        {90, 1530, QStringLiteral("A titolo esemplificativo si fa riferimento alla non corretta indicazione del codice di")},
        {90, 1770, QStringLiteral("attività economica, del codice comune dell'unità locale/sede legale o alla")},
        {90, 2010, QStringLiteral("presenza di quantità negative nei campi numerici.")},
        {90, 2340, QStringLiteral("Il produttore del programma non risponde delle conseguenze derivanti")},
        {90, 2580, QStringLiteral("da un utilizzo non previsto delle funzionalità offerte dal programma.")},
    };
    for (int i = 0; i < 12; ++i) {
        auto *l = new QLabel(righe[i].testo, this);
        l->move(px(righe[i].x), px(righe[i].y));
        colore(l, i == 3 ? vb(0x800000) : Rosso);
        if (i == 0 || i == 3) {
            QFont f = l->font();
            f.setBold(true);
            if (i == 0) f.setPointSize(12);
            l->setFont(f);
        }
        l->adjustSize();
        Label1.push_back(l);
    }
    // The outside check's site: a generic name, a hand pointer, a click does nothing.
    labUrl = new QLabel(QStringLiteral("portale di controllo"), this);
    QFont fu = labUrl->font();
    fu.setBold(true);
    fu.setUnderline(true);
    labUrl->setFont(fu);
    colore(labUrl, vb(0xFF0000));
    labUrl->setCursor(Qt::PointingHandCursor);
    // Placed after "sul sito:" whatever the width of the texts before it.
    labUrl->move(Label1[4]->x() + Label1[4]->width() + 6, px(690));
    labUrl->adjustSize();
    Label1[3]->move(Label1[2]->x() + Label1[2]->width() + 6, px(690));
    Label1[4]->move(Label1[3]->x() + Label1[3]->width() + 6, px(690));
    labUrl->move(Label1[4]->x() + Label1[4]->width() + 6, px(690));
    // Long texts in a large font widen the notice rather than being cut.
    int largo = px(8535);
    for (QWidget *w : std::initializer_list<QWidget *>{labUrl, Label1[1], Label1[7]})
        largo = qMax(largo, w->x() + w->width() + px(90));
    setFixedSize(largo, px(3690));
    slb = new slxButton(QStringLiteral("Chiudi"), this);
    slb->setObjectName(QStringLiteral("slb"));
    slb->setGeometry((largo - px(2535)) / 2, px(3060), px(2535), px(435));
    stileBottone(slb);
    connect(slb, &slxButton::Click, this, &QDialog::accept);
}
