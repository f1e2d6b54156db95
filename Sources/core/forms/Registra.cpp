/*
 * Edits the single record of the user's data: the constructor fills the fields from the current
 * database or, failing that, from the previous year's, and salvaScheda checks them and stores them
 * through setup_. The enabled state of the "Registra" button doubles as the record of unsaved
 * changes, so whatever switches it also decides whether closing asks a question. Button, Esc and
 * window frame all lead to closeEvent, which sets Status for the caller.
 */
#include "Registra.h"
#include "mainForm.h"
#include "Logo.h"
#include "shellIcons.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "recordset.h"
#include "modFunz.h"
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QApplication>

Registra::Registra(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Registrazione dati utente"));
    formCorrente = 103;
    clessidraPrima_ = QApplication::overrideCursor() != nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    auto *g = new QGridLayout(this);
    slt.assign(9, nullptr);
    // Limits by field index: 0 fiscal code, 1 name, 2 province, 3 street, 4 number, 5 postcode, 6
    // and 7 telephone, 8 e-mail.
    const int maxLen[9] = {16, 60, 2, 30, 6, 5, 5, 10, 60};
    for (int i = 0; i < 9; ++i) {
        slt[size_t(i)] = new QLineEdit(this);
        slt[size_t(i)]->setObjectName(QStringLiteral("slt%1").arg(i));
        slt[size_t(i)]->setMaxLength(maxLen[i]);
        slt[size_t(i)]->installEventFilter(this);
        // textEdited comes from the user's typing and not from setText, so filling the fields from
        // a database does not mark the form as changed.
        connect(slt[size_t(i)], &QLineEdit::textEdited, this, [this] { segnaModifica(); });
    }
    slt[2]->setReadOnly(true);
    slt[2]->setAlignment(Qt::AlignCenter);
    slt[2]->setFocusPolicy(Qt::NoFocus);
    cmbCom = new QComboBox(this);
    cmbCom->setEditable(true);
    cmbCom->setInsertPolicy(QComboBox::NoInsert);
    cmbCom->completer()->setFilterMode(Qt::MatchStartsWith);
    cmbCom->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cmbCom->setMinimumWidth(260);
    if (db && db->qubDbOpened()) {
        Recordset rs;
        if (rs.open(db->qubCnn, QStringLiteral("SELECT Comuni.ComDesc, Province.PrvSigla, Comuni.PrvIstat, Comuni.ComIstat, Comuni.ComCap "
                                               "FROM Comuni INNER JOIN Province ON Comuni.PrvIstat = Province.PrvIstat "
                                               "ORDER BY Comuni.ComDesc, Province.PrvSigla")))
            for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
                // Both codes are packed into one number: province 12 and municipality 34 give
                // 12034, which leggiCampi splits again with / and % 1000. This holds only while
                // the municipality code stays below 1000.
                const int key = int(rs.field(2).toLong() * 1000 + rs.field(3).toLong());
                cmbCom->addItem(rs.field(0).toString() + QStringLiteral(" (") + rs.field(1).toString() + QLatin1Char(')'),
                                QVariant(key));
                cmbCom->setItemData(cmbCom->count() - 1, rs.field(1).toString(), Qt::UserRole + 1);
                cmbCom->setItemData(cmbCom->count() - 1, rs.field(4).toString(), Qt::UserRole + 2);
            }
    }
    // Qt selects the first item added to an empty combo box. The selection is cleared before the
    // signal is connected, so that comuneScelto does not run for it.
    cmbCom->setCurrentIndex(-1);
    connect(cmbCom, &QComboBox::currentIndexChanged, this, [this] { comuneScelto(); });

    auto row = [&](int r, const QString &label, QWidget *w, int col = 1, int span = 3) {
        g->addWidget(new QLabel(label, this), r, col - 1);
        g->addWidget(w, r, col, 1, span);
    };
    row(0, QStringLiteral("Codice fiscale:"), slt[0], 1, 1);
    row(1, QStringLiteral("Nome o ragione sociale:"), slt[1]);
    row(2, QStringLiteral("Comune:"), cmbCom, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Prov.:"), this), 2, 2);
    g->addWidget(slt[2], 2, 3);
    row(3, QStringLiteral("Via:"), slt[3], 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Civico:"), this), 3, 2);
    g->addWidget(slt[4], 3, 3);
    row(4, QStringLiteral("C.A.P.:"), slt[5], 1, 1);
    auto *tel = new QHBoxLayout;
    tel->addWidget(slt[6], 1);
    tel->addWidget(slt[7], 2);
    g->addWidget(new QLabel(QStringLiteral("Prefisso e N° telefonico:"), this), 5, 0);
    g->addLayout(tel, 5, 1);
    row(6, QStringLiteral("E-Mail:"), slt[8]);
    chkImport = new QCheckBox(QStringLiteral("Importa anagrafiche anno precedente"), this);
    chkImport->setVisible(false);
    g->addWidget(chkImport, 7, 0, 1, 4);
    slb = {new QPushButton(QStringLiteral("Registra"), this), new QPushButton(QStringLiteral("Chiudi"), this)};
    slb[0]->setIcon(img16(3));
    slb[1]->setIcon(img16(2));
    slb[0]->setEnabled(false);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(slb[0]);
    b->addWidget(slb[1]);
    g->addLayout(b, 8, 0, 1, 4);
    connect(slb[0], &QPushButton::clicked, this, [this] { salvaScheda(); });
    connect(slb[1], &QPushButton::clicked, this, [this] { chiudi(); });

    // A row in the current database wins and leaves "Registra" disabled. Without one, the previous
    // year's data are proposed, and the button is enabled because they are not yet stored in the
    // current database.
    if (db && db->qubDbOpened() && setup_.apri(db->qubCnn) && setup_.haRiga()) {
        riempi(setup_.dati());
    } else if (db && db->oldDbOpened()) {
        chkImport->setVisible(true);
        DatiUtente prec;
        if (leggiDatiUtente(db->oldCnn, prec)) {
            riempi(prec);
            slb[0]->setEnabled(true);
        }
    }
    caricamento_ = false;
    QApplication::restoreOverrideCursor();
}

Registra::~Registra()
{
    setup_.chiudi();
}

void Registra::riempi(const DatiUtente &d)
{
    // Field 2 has no value of its own: the province follows from the municipality selected below.
    const Value *v[] = {&d.codFisc, &d.ragSoc, nullptr, &d.via, &d.civico, &d.cap, &d.prefTel, &d.telefono, &d.email};
    for (int i = 0; i < 9; ++i)
        if (v[i]) slt[size_t(i)]->setText(v[i]->toString());
    // The earlier value is put back rather than false, so a call made during a longer load does
    // not end that load's silence.
    const bool prima = caricamento_;
    caricamento_ = true;
    selezionaComune(d.prvIstat, d.comIstat);
    caricamento_ = prima;
}

void Registra::selezionaComune(const Value &prvIstat, const Value &comIstat)
{
    // A null code gives -1 and clears the selection, as does a key findData cannot find; the
    // province is emptied with it.
    const int key = (prvIstat.isNull() || comIstat.isNull()) ? -1 : int(prvIstat.toLong() * 1000 + comIstat.toLong());
    cmbCom->setCurrentIndex(key < 0 ? -1 : cmbCom->findData(key));
    comuneSelezionato_ = cmbCom->currentIndex();
    slt[2]->setText(cmbCom->currentIndex() >= 0 ? cmbCom->currentData(Qt::UserRole + 1).toString() : QString());
}

void Registra::comuneScelto()
{
    // Besides loading, a signal for the index already recorded is ignored, so choosing the same
    // municipality again does not count as a change.
    if (caricamento_ || cmbCom->currentIndex() == comuneSelezionato_) return;
    comuneSelezionato_ = cmbCom->currentIndex();
    slt[2]->setText(cmbCom->currentIndex() >= 0 ? cmbCom->currentData(Qt::UserRole + 1).toString() : QString());
    // The postcode is proposed only into an empty field; one already there is kept when the
    // municipality changes.
    if (slt[5]->text().isEmpty() && cmbCom->currentIndex() >= 0)
        slt[5]->setText(cmbCom->currentData(Qt::UserRole + 2).toString());
    segnaModifica();
}

DatiUtente Registra::leggiCampi() const
{
    DatiUtente d;
    auto t = [this](int i) { return Value(slt[size_t(i)]->text()); };
    d.codFisc = Value(slt[0]->text().trimmed().toUpper());
    d.ragSoc = t(1);
    // Key 0 stands for no municipality and becomes two null values; 12034 becomes 12 and 34.
    const int key = cmbCom->currentIndex() >= 0 ? cmbCom->currentData().toInt() : 0;
    d.prvIstat = key ? Value(key / 1000) : Value();
    d.comIstat = key ? Value(key % 1000) : Value();
    d.via = t(3);
    d.civico = t(4);
    d.cap = t(5);
    d.prefTel = t(6);
    d.telefono = t(7);
    d.email = t(8);
    return d;
}

bool Registra::modificata() const { return slb[0]->isEnabled(); }

void Registra::segnaModifica()
{
    if (!caricamento_ && !slb[0]->isEnabled()) slb[0]->setEnabled(true);
}

bool Registra::controllaScheda()
{
    const DatiUtente d = leggiCampi();
    const QString caption = qub ? qub->Caption() : QString();
    switch (campoMancante(d)) {
    case 1: msgBox(msgCodFiscRichiesto(), vbInformation, caption); slt[0]->setFocus(); return false;
    case 2: msgBox(msgRagSocRichiesta(), vbInformation, caption); slt[1]->setFocus(); return false;
    case 3: msgBox(msgComuneRichiesto(), vbInformation, caption); cmbCom->setFocus(); return false;
    default: return true;
    }
}

// The result is inverted: true means the data were not saved, which closeEvent takes as a reason
// to stay open.
bool Registra::salvaScheda()
{
    if (!controllaScheda()) return true;
    if (!setup_.salva(leggiCampi())) {
        // After a failed write the form is locked. Disabling the button also makes modificata()
        // false, so the next close asks nothing, and the cleared box keeps Status false.
        chkImport->setChecked(false);
        cmbCom->setEnabled(false);
        chkImport->setEnabled(false);
        for (QLineEdit *e : slt) e->setEnabled(false);
        slb[0]->setEnabled(false);
        return true;
    }
    if (qub) {
        qub->Utente = slt[1]->text();
        if (mainForm *m = mainForm::instance())
            if (Logo *l = m->logo()) l->setUtente(qub->Utente);
    }
    slb[0]->setEnabled(false);
    return false;
}

void Registra::chiudi() { close(); }

// QDialog's own reject would hide the window without a close event, and Esc would skip the
// question about unsaved changes.
void Registra::reject() { close(); }

void Registra::closeEvent(QCloseEvent *e)
{
    if (modificata()) {
        const int r = msgBox(msgDatiCambiati(), vbYesNoCancel + vbQuestion, qub ? qub->Caption() : QString());
        // Cancel keeps the window open, and so does Yes when saving fails; No goes on and drops
        // the changes.
        if (r == vbCancel || (r == vbYes && salvaScheda())) {
            e->ignore();
            return;
        }
    }
    // The import is requested only if the box is ticked and setup_ holds a row. In that case
    // formCorrente is left as it is.
    Status = chkImport->isChecked() && setup_.haRiga();
    if (!Status) formCorrente = 100;
    e->accept();
    // The base method is called directly, since reject() here would call close() again. The result
    // code is Rejected even after a save, so the outcome must be read from Status.
    QDialog::done(QDialog::Rejected);
}

bool Registra::eventFilter(QObject *o, QEvent *e)
{
    // Leaving a changed fiscal code: it must pass the fiscal-code check, else the
    // focus goes back with the text selected.
    if (e->type() == QEvent::FocusOut && o == slt[0] && slt[0]->isModified() && !verificaCodFisc_) {
        // Clearing the mark first means the same text is checked once, until it is edited again.
        // verificaCodFisc_ keeps a focus loss that occurs during the check from starting a second
        // one.
        slt[0]->setModified(false);
        verificaCodFisc_ = true;
        const bool ok = controllaCodFisc(Value(slt[0]->text()), false, false);
        verificaCodFisc_ = false;
        if (!ok) {
            // Queued, because the focus is still moving while this event is handled; set at once,
            // it could be overridden by the move in progress.
            QMetaObject::invokeMethod(this, [this] {
                slt[0]->setFocus();
                slt[0]->selectAll();
            }, Qt::QueuedConnection);
        }
    }
    // Enter moves to the next field.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QLineEdit *>(o)) {
            // The key is consumed here, otherwise the dialog could take Enter as a press of its
            // default button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
