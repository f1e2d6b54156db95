/*
 * Builds a fixed-size dialog that chooses two database files, 0 for the current year and 1 for the
 * year before, and has them linked. The chosen paths live only in the two text fields, written
 * through setPercorso and read through percorso. Browsing or removing changes just a field; the
 * paths are handed on with qub and db when slb[2] calls collegaArchivi, and that button closes the
 * dialog only if the call returns true.
 */
#include "Connetti.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "linking.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include <QApplication>

namespace {
constexpr int larghezza = 520;
constexpr int margine = 12;
constexpr int altezzaCornice = 72;
constexpr int sfoglia = 44;   // the browse buttons, with the 32-pixel folder
}

Connetti::Connetti(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Collega archivi"));
    formCorrente = 102;
    const int anno = qub ? qub->AnnoElaborazione() : 2026;
    form_ = new slxForm(this);

    // Every slot is filled further down, in layout order and not by number. The naming loop uses
    // all five entries of slb, so it has to stay after the last button is made.
    sll.assign(3, nullptr);
    slt.assign(2, nullptr);
    slb.assign(5, nullptr);

    sll[0] = new slxLabel(QStringLiteral("Indicare l'esatto percorso in cui sono situati gli archivi"), this);
    sll[0]->setGeometry(0, 0, larghezza, 36);
    sll[0]->setBackColor(QColor(0x1f, 0x4e, 0x79));
    sll[0]->setForeColor(Qt::white);
    sll[0]->setMarginX(margine);
    sll[0]->setPosition(1);
    QFont grassetto = sll[0]->font();
    grassetto.setBold(true);
    sll[0]->setFont(grassetto);

    const int larghezzaCornice = larghezza - 2 * margine;
    // 520 less two margins gives 496, which leaves 430 for the field. The second field gives up 30
    // for its remove button, which then ends at 8 + 400 + 4 + 26 = 438, the same edge as the first
    // field, 8 + 430.
    const int larghezzaCampo = larghezzaCornice - 8 - sfoglia - 14;
    for (int f = 0; f < 2; ++f) {
        auto *cornice = new slxLabel(f == 0 ? QStringLiteral("Database QUB %1 (questa procedura)").arg(anno)
                                            : QStringLiteral("Database QUB %1 (anno precedente)").arg(anno - 1), this);
        cornice->setObjectName(QStringLiteral("sll%1").arg(f + 1));
        cornice->setAppearance(9);
        cornice->setMarginX(8);
        cornice->setMarginY(5);
        cornice->setMultiLine(f == 1);
        cornice->setGeometry(margine, 46 + f * (altezzaCornice + 10), larghezzaCornice, altezzaCornice);
        sll[size_t(f + 1)] = cornice;

        auto *t = new slxText(cornice);
        t->setObjectName(QStringLiteral("slt%1").arg(f));
        t->setAppearance(6);
        t->setLocked(true);
        const int w = f == 0 ? larghezzaCampo : larghezzaCampo - 30;
        t->setGeometry(8, 32, w, 24);
        slt[size_t(f)] = t;
        if (f == 1) {
            slb[4] = new slxButton(cornice);
            slb[4]->setPicture(img16(7).pixmap(16, 16));
            slb[4]->setToolTip(QStringLiteral("Rimuovi collegamento"));
            slb[4]->setGeometry(8 + w + 4, 32, 26, 24);
        }
        slb[size_t(f)] = new slxButton(cornice);
        slb[size_t(f)]->setPicture(img32(1).pixmap(32, 32));
        slb[size_t(f)]->setToolTip(QStringLiteral("Sfoglia"));
        slb[size_t(f)]->setGeometry(larghezzaCornice - 8 - sfoglia, 20, sfoglia, sfoglia);
    }
    // The frames stand at 46 and 128, so the buttons come at 214 and the window is 256 high.
    const int yBottoni = 46 + 2 * (altezzaCornice + 10) + 4;
    slb[2] = new slxButton(QStringLiteral("Collega"), this);
    slb[3] = new slxButton(QStringLiteral("Annulla"), this);
    slb[3]->setGeometry(larghezza - margine - 100, yBottoni, 100, 30);
    slb[2]->setGeometry(larghezza - margine - 208, yBottoni, 100, 30);
    for (int i = 0; i < 5; ++i) slb[size_t(i)]->setObjectName(QStringLiteral("slb%1").arg(i));
    setFixedSize(larghezza, yBottoni + 30 + margine);

    // With a database open both its paths are shown; otherwise only the current year's file gets a
    // proposal and the other field stays empty.
    if (db && !db->qubDbFilename.isEmpty()) {
        setPercorso(0, db->qubDbFilename);
        setPercorso(1, db->oldDbFilename);
    } else if (qub) {
        setPercorso(0, qub->Path() + nomeArchivioProposto(*qub, 0));
    }
    // If an override cursor is in force, an arrow is stacked over it. The flag makes the
    // destructor take off just that one, since Qt's set and restore calls must pair up.
    clessidraPrima_ = QApplication::overrideCursor() != nullptr;
    if (clessidraPrima_) QApplication::setOverrideCursor(Qt::ArrowCursor);

    connect(slb[0], &slxButton::Click, this, [this] { sfogliaArchivio(0); });
    connect(slb[1], &slxButton::Click, this, [this] { sfogliaArchivio(1); });
    connect(slb[4], &slxButton::Click, this, [this] {
        if (!percorso(1).isEmpty()) setPercorso(1, QString());
    });
    connect(slb[2], &slxButton::Click, this, [this] {
        if (collegaArchivi()) accept();
    });
    connect(slb[3], &slxButton::Click, this, [this] { form_->closeFromCode(); });
    slb[2]->setFocus();
}

Connetti::~Connetti()
{
    // Set to 100 whatever stood there before the constructor wrote 102.
    formCorrente = 100;
    if (clessidraPrima_) QApplication::restoreOverrideCursor();
}

QString Connetti::percorso(int file) const { return nullToStr(slt[size_t(file)]->value()); }

void Connetti::setPercorso(int file, const QString &path)
{
    // An empty path is held as Null, and percorso turns Null back into an empty text.
    slt[size_t(file)]->setValue(path.isEmpty() ? Value() : Value(path));
}

void Connetti::sfogliaArchivio(int file)
{
    if (!qub) return;
    const QString attuale = percorso(file);
    // A text without a slash is no path to start from, so the proposed name under qub->Path() is
    // used.
    QString dir = attuale.contains(QLatin1Char('/')) ? attuale : qub->Path() + nomeArchivioProposto(*qub, file);
    for (;;) {
        const QString scelto = getOpenFileName(this, windowTitle(), dir, filtroArchivio(*qub, file));
        // Cancelled: the field as it was.
        if (scelto.isEmpty()) return;
        // A file that cannot be taken (missing, a folder, one the program may not write) is
        // told, and the dialog comes back where it was; the field keeps the file it named.
        const QString motivo = motivoArchivioRifiutato(scelto);
        if (motivo.isEmpty()) {
            setPercorso(file, scelto);
            return;
        }
        msgBox(motivo, vbExclamation, titoloConnessione());
        dir = scelto;
    }
}

bool Connetti::collegaArchivi()
{
    if (!qub || !db) return false;
    QString precedente = percorso(1);
    // The leading :: is needed, as the member of the same name hides the free function.
    const EsitoCollegamento e = ::collegaArchivi(*qub, *db, percorso(0), precedente);
    setPercorso(1, precedente);
    // A file refused: its field shows again the file the program stays on.
    if (e.rifiutato == 0) setPercorso(0, db->qubDbFilename);
    // Has to follow the write-back of `precedente`, which would otherwise replace the path
    // restored here.
    if (e.rifiutato == 1) setPercorso(1, db->oldDbFilename);
    // The declaration was cleared with the file changed, also when the window stays open.
    if (e.correnteCambiato) {
        if (mainForm *m = mainForm::instance())
            m->setPanelText(2, sviluppo ? db->qubDbFilename + QStringLiteral("  << ") : QString());
    }
    if (!e.collegato) return false;
    // Reached only on success, so this method leaves Status alone after a failed attempt.
    Status = e.dbAperto;
    return true;
}
