#include "Anagrafiche.h"
#include "comboCom.h"
#include "dbClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "fndBar.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "ordineTab.h"
#include "shellIcons.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tastiComandi.h"
#include "tbButton.h"

#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>

namespace {
constexpr int altezzaCampo = 22;
constexpr int riga = 32;
constexpr int xEtichetta = 24;
constexpr int xCampo = 200;

const QString msgRagSoc = QStringLiteral("Attenzione, campo Ragione sociale richiesto.");
const QString msgDatiCambiati = QStringLiteral("Attenzione dati cambiati, vuoi salvarli?");

QString ubicazione(const QString &via, const QString &civico)
{
    if (via.isEmpty()) return QString();
    return civico.isEmpty() ? via : via + QStringLiteral(", ") + civico;
}
} // namespace

const QString Anagrafiche::sqlLista = QStringLiteral(
    "SELECT Ditte.CodFisc, Ditte.RagSoc, Ditte.Via, Ditte.Civico, Comuni.comDesc, Province.prvSigla "
    "FROM (Ditte LEFT JOIN Province ON Ditte.prvIstat = Province.prvIstat) "
    "LEFT JOIN Comuni ON (Ditte.comIstat = Comuni.comIstat) AND (Ditte.prvIstat = Comuni.prvIstat) "
    "ORDER BY Ditte.RagSoc COLLATE ITA");

Anagrafiche::Anagrafiche(modalClass &mc, QWidget *parent)
    : pickList(mc, QStringLiteral("Anagrafiche"), parent,
               {{QStringLiteral("Modifica"), 10}, {QStringLiteral("Elimina"), 7}})
{
    setWindowTitle(QStringLiteral("Anagrafiche"));
    impostaColonne({{QStringLiteral("Codice fiscale"), 140},
                    {QStringLiteral("Ragione sociale"), 260},
                    {QStringLiteral("Ubicazione"), 200},
                    {QStringLiteral("Comune"), 140},
                    {QStringLiteral("Prov."), 42, Qt::AlignHCenter}});
    creaPannello();
    dimensiona(820, 460);
    lv->installEventFilter(this);
    form()->validate = [this](QWidget *c, bool &cancel) { validaCampo(c, cancel); };
    // The firm being edited is the list's changed record: Esc, "Chiudi" and the close box
    // ask about it as the panel's own "Chiudi" does.
    form()->setSaveButton(slb[0]);
    form()->save = [this] { return salvaModificaDitta(); };
    form()->savePrompt = msgDatiCambiati;
    // Every command of the bar and of the edit panel has its access key, from the one table
    // of the commands' keys, the letter underlined in its caption (the list's Enter also
    // picks, its F2 edits, Esc closes; the find bar's arrows have none: Enter in its field
    // looks for the text).
    tastiComandi::assegna(this);
    carica();
}

Anagrafiche::~Anagrafiche()
{
    editRs_.close();
}

void Anagrafiche::creaPannello()
{
    sllEdit = new slxLabel(QStringLiteral("Modifica anagrafica ditta"), this);
    sllEdit->setObjectName(QStringLiteral("sllEdit"));
    sllEdit->setAppearance(9);
    sllEdit->setMarginX(10);
    sllEdit->setMarginY(6);
    QFont grassetto = sllEdit->font();
    grassetto.setBold(true);
    sllEdit->setFont(grassetto);
    sllEdit->setVisible(false);

    slt.assign(8, nullptr);
    auto etichetta = [this](const QString &testo, int x, int y, int w) {
        auto *l = new slxLabel(testo, sllEdit);
        l->setGeometry(x, y, w, altezzaCampo);
        l->setMarginX(0);
        l->setPosition(1);
        etichette.push_back(l);
    };
    auto campo = [this](int i, int x, int y, int w, int maxLen, int caratteri, const QString &colonna) {
        auto *t = new slxText(sllEdit);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setAppearance(6);
        t->setMaxLength(maxLen);
        if (caratteri) t->setCharacters(caratteri);
        t->setField(colonna);
        t->setGeometry(x, y, w, altezzaCampo);
        slt[size_t(i)] = t;
        return t;
    };

    // Created in tab order.
    int y = 40;
    etichetta(QStringLiteral("Codice fiscale:"), xEtichetta, y, xCampo - xEtichetta);
    campo(0, xCampo, y, 160, 16, 0, QStringLiteral("codFisc"))->setLocked(true);
    y += riga;
    etichetta(QStringLiteral("Ragione sociale:"), xEtichetta, y, xCampo - xEtichetta);
    campo(1, xCampo, y, 500, 60, 58, QStringLiteral("ragSoc"));
    slt[1]->setRequired(1);
    slt[1]->setMsgRequired(msgRagSoc);
    y += riga;
    etichetta(QStringLiteral("Via:"), xEtichetta, y, xCampo - xEtichetta);
    campo(2, xCampo, y, 300, 30, 58, QStringLiteral("via"));
    etichetta(QStringLiteral("Civico:"), xCampo + 320, y, 60);
    campo(3, xCampo + 380, y, 70, 6, 58, QStringLiteral("civico"));
    y += riga;
    etichetta(QStringLiteral("Comune:"), xEtichetta, y, xCampo - xEtichetta);
    cmbCom = new comboCom(sllEdit);
    cmbCom->setObjectName(QStringLiteral("cmbCom"));
    // The firms of the register are in no declaration: the verification reads none of them.
    cmbCom->setVerificato(false);
    cmbCom->setGeometry(xCampo, y, 300, altezzaCampo + 2);
    etichetta(QStringLiteral("Prov.:"), xCampo + 320, y, 60);
    campo(4, xCampo + 380, y, 40, 2, 58, QString())->setLocked(true);
    slt[4]->setAlignment(2);
    y += riga;
    etichetta(QStringLiteral("CAP:"), xEtichetta, y, xCampo - xEtichetta);
    campo(7, xCampo, y, 70, 5, 58, QStringLiteral("cap"));
    y += riga;
    etichetta(QStringLiteral("Prefisso e n° telefonico:"), xEtichetta, y, xCampo - xEtichetta);
    campo(5, xCampo, y, 70, 5, 56, QStringLiteral("prefTel"));
    campo(6, xCampo + 80, y, 130, 10, 56, QStringLiteral("telefono"));
    y += riga + 14;

    slb = {new slxButton(QStringLiteral("Salva"), sllEdit), new slxButton(QStringLiteral("Chiudi"), sllEdit)};
    slb[0]->setObjectName(QStringLiteral("slb0"));
    slb[1]->setObjectName(QStringLiteral("slb1"));
    // "Chiudi" leaves the panel: what was typed is asked about by its question first (a
    // value the field refuses included), so that No always lets the user out; "Salva"
    // checks the field being left.
    slxForm::setCausesValidation(slb[1], false);
    slb[0]->setPicture(img16(6).pixmap(16, 16));
    slb[1]->setPicture(img16(2).pixmap(16, 16));
    slb[0]->setGeometry(xCampo + 250, y, 110, 30);
    slb[1]->setGeometry(xCampo + 370, y, 110, 30);
    slb[0]->setEnabled(false);
    // Only the panel's caption is bold.
    QFont normale = sllEdit->font();
    normale.setBold(false);
    for (QWidget *c : sllEdit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) c->setFont(normale);

    connect(slb[0], &slxButton::Click, this, [this] { salvaModificaDitta(); });
    connect(slb[1], &slxButton::Click, this, [this] { chiudiModifica(); });
}

void Anagrafiche::disponi(int larghezza, int altezzaLista)
{
    pickList::disponi(larghezza, altezzaLista);
    sllEdit->setGeometry(lv->geometry().adjusted(6, 6, -6, -6));
}

void Anagrafiche::carica()
{
    setClessidra(true);
    const QString cercato = nullToStr(mc_.Key);
    QTreeWidgetItem *scelta = nullptr;
    if (db) {
        // A register the file did not give is no empty register: told as such (in use,
        // read again after "Riprova"); given up, the window is not shown.
        Recordset rs;
        if (!ripetiSeInUso([&] {
                rs = db->qubRs(sqlLista);
                return rs.isOpen() ? DbError() : rs.lastError();
            }, titoloConnessione())) {
            letta_ = false;
            setClessidra(false);
            return;
        }
        int n = 0;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            ++n;
            const Value codFisc = rs.field(QStringLiteral("CodFisc"));
            const Value civico = rs.field(QStringLiteral("Civico"));
            QString ubic = nullToStr(rs.field(QStringLiteral("Via")));
            if (!civico.isNull()) ubic += QStringLiteral(", ") + civico.toString();
            QTreeWidgetItem *it = aggiungiRiga({nullToStr(codFisc), nullToStr(rs.field(QStringLiteral("RagSoc"))), ubic,
                                                nullToStr(rs.field(QStringLiteral("comDesc"))),
                                                nullToStr(rs.field(QStringLiteral("prvSigla")))},
                                               QStringLiteral("K") + QString::number(n));
            if (!scelta && !codFisc.isNull() && codFisc.toString() == cercato) scelta = it;
        }
        rs.close();
    }
    adatta(2);
    selezionaIniziale(scelta);
    abilitaToolbar();
    HelpContextID = 83;
    setClessidra(false);
}

void Anagrafiche::abilitaToolbar()
{
    const bool attivi = lv->topLevelItemCount() > 0;
    if (tbb[0]->isEnabled() == attivi) return;
    for (int i = 0; i < 3; ++i) tbb[size_t(i)]->setEnabled(attivi);
    fb->setEnabled(attivi);
}

bool Anagrafiche::pannelloAperto() const
{
    return sllEdit->isVisibleTo(this);
}

void Anagrafiche::seleziona()
{
    QTreeWidgetItem *it = lv->currentItem();
    if (!it || pannelloAperto()) return;
    mc_.Status = true;
    mc_.Key = Value(it->text(0));
    chiudi();
}

void Anagrafiche::doppioClic()
{
    // No timer here: the pick happens on the double click itself.
    if (chiusa() || !tbb[0]->isEnabled()) return;
    seleziona();
}

void Anagrafiche::comando(int index)
{
    if (index == 1) {
        HelpContextID = 84;
        modificaDitta();
    } else if (index == 2) {
        eliminaDitta();
    }
}

bool Anagrafiche::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || pickList::focusNextPrevChild(avanti);
}

bool Anagrafiche::eventFilter(QObject *o, QEvent *e)
{
    if (o == lv && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F2) {
        if (lv->topLevelItemCount() > 0 && !chiusa()) modificaDitta();
        return true;
    }
    return pickList::eventFilter(o, e);
}

void Anagrafiche::modificaDitta()
{
    QTreeWidgetItem *it = lv->currentItem();
    if (!it || !db) return;
    // The firm is read before the panel opens: a file another program holds is asked about
    // ("Annulla" leaves the list as it was), any other failure told; the panel never opens
    // on empty fields for a firm it could not read, nor for one no longer in the register.
    const QString codice = it->text(0);
    Recordset letta;
    if (!ripetiSeInUso([&] {
            letta = db->qubRs(QStringLiteral("SELECT * FROM Ditte WHERE (CodFisc = ?)"), {Value(codice)}, Recordset::Optimistic,
                              QStringLiteral("Ditte"), QStringLiteral("codFisc"));
            return letta.isOpen() ? DbError() : letta.lastError();
        }, titoloConnessione()))
        return;
    if (letta.EOF_()) {
        msgInfo(QStringLiteral("La ditta %1 non è più in archivio.").arg(codice));
        return;
    }
    slb[0]->setEnabled(false);
    for (int i = 0; i < 3; ++i) tbb[size_t(i)]->setEnabled(false);
    fb->setEnabled(false);
    sllEdit->setVisible(true);
    lv->setVisible(false);

    editRs_.close();
    editRs_ = std::move(letta);
    for (int i : {0, 1, 2, 3, 5, 6, 7}) {
        slxText *t = slt[size_t(i)];
        t->setValue(editRs_.field(t->Field()));
    }
    cmbCom->letValue(editRs_.field(QStringLiteral("prvIstat")), editRs_.field(QStringLiteral("comIstat")));
    const QString sigla = cmbCom->Sigla();
    slt[4]->setValue(sigla.isEmpty() ? Value() : Value(sigla));
    slt[1]->setFocus(Qt::OtherFocusReason);
}

void Anagrafiche::validaCampo(QWidget *control, bool &cancel)
{
    if (control == cmbCom) {
        bool cambiato = false;
        if (!cmbCom->Match(cambiato)) {
            cancel = true;
            return;
        }
        if (cambiato) {
            const QString sigla = cmbCom->Sigla(), cap = cmbCom->cap();
            slt[4]->setValue(sigla.isEmpty() ? Value() : Value(sigla));
            slt[7]->setValue(cap.isEmpty() ? Value() : Value(cap));
            slb[0]->setEnabled(true);
        }
        return;
    }
    const auto pos = std::find(slt.begin(), slt.end(), control);
    if (pos == slt.end()) return;   // the find bar's field is nothing to commit
    slxText *t = *pos;
    bool cambiato = false;
    if (!t->Match(cambiato)) {
        cancel = true;
        return;
    }
    if (!cambiato) return;
    // The postcode follows the rule of every window that stores one (SA1, the modules),
    // on every road that takes it in: leaving the field, "Salva", the Yes of a question.
    // Refused, it is refused again at every exit, as there (the field holds again what it
    // held before).
    if (t == slt[7] && !controllaCap(t->value())) {
        t->SelectAll();
        cancel = true;
        return;
    }
    if (!slb[0]->isEnabled()) slb[0]->setEnabled(true);
}

bool Anagrafiche::salvaModificaDitta()
{
    if (!pannelloAperto()) return false;
    // What is typed in the field that has the focus counts, as when the focus leaves it.
    if (!form()->validating() && !form()->validateActive()) return false;
    if (slt[1]->isEmpty()) {
        msgInfo(slt[1]->MsgRequired());
        slt[1]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QString codFisc = nullToStr(slt[0]->value());
    bool ok = editRs_.isOpen() && !editRs_.EOF_();
    if (ok) {
        for (int i : {1, 2, 3, 5, 6, 7}) {
            slxText *t = slt[size_t(i)];
            ok = editRs_.setField(t->Field(), strToNull(t->value())) && ok;
        }
        ok = editRs_.setField(QStringLiteral("prvIstat"), cmbCom->valoreProvincia()) && ok;
        ok = editRs_.setField(QStringLiteral("comIstat"), cmbCom->valoreComune()) && ok;
    }
    const auto errore = [&] {
        const DbError e = editRs_.lastError();
        return e.isError() ? e : DbError{1, QStringLiteral("La ditta %1 non è più in archivio.").arg(codFisc)};
    };
    // The file in use by another program is asked about: "Riprova" writes the same values
    // again, "Annulla" nothing, as any failure.
    DbError e;
    if (ok) e = ripetiMentreInUso([&] { return editRs_.Update() ? DbError() : errore(); });
    if (!ok || e.isError()) {
        // The edits stay in the panel and "Salva" stays enabled.
        if (!ok) e = errore();
        editRs_.CancelUpdate();
        if (!fileSicuri::fileInUso(e)) {
            setErrFromDb(e);
            showErr(Lavoro::Salvataggio);
        }
        return false;
    }
    dimenticaDitta(codFisc);
    if (QTreeWidgetItem *it = lv->currentItem()) {
        it->setText(1, slt[1]->Text());
        it->setText(2, ubicazione(nullToStr(slt[2]->value()), nullToStr(slt[3]->value())));
        it->setText(3, cmbCom->Value() ? cmbCom->Text() : QString());
        it->setText(4, cmbCom->Sigla());
    }
    // Nothing left to save: the form's flag, whose "Salva" going off gives the focus back
    // where the user was typing, not to the panel's "Chiudi" beside it.
    form()->setModified(false);
    return true;
}

void Anagrafiche::chiudiModifica()
{
    if (!pannelloAperto()) return;
    // A refused save stays in the panel with what was typed.
    if (!form()->askSaveBeforeMove()) return;
    // What was typed and dropped goes with the panel: nothing of it is left to be asked
    // about when the window closes.
    for (slxText *t : slt) t->setValue(Value());
    cmbCom->setValue(Value(0));
    slb[0]->setEnabled(false);
    HelpContextID = 83;
    for (int i = 0; i < 3; ++i) tbb[size_t(i)]->setEnabled(true);
    fb->setEnabled(true);
    sllEdit->setVisible(false);
    lv->setVisible(true);
    lv->setFocus(Qt::OtherFocusReason);
    editRs_.close();
}

void Anagrafiche::eliminaDitta()
{
    QTreeWidgetItem *it = lv->currentItem();
    if (!it || !db) return;
    if (!confermaElimina(QStringLiteral("ditta: ") + it->text(1))) return;
    const QString codFisc = it->text(0);
    // A failed delete has shown its error and leaves the firm in the table and the list.
    if (!db->Execute(QStringLiteral("DELETE FROM Ditte WHERE (CodFisc = ?)"), {Value(codFisc)}, Lavoro::Eliminazione)) return;
    dimenticaDitta(codFisc);
    const int pos = lv->indexOfTopLevelItem(it);
    delete lv->takeTopLevelItem(pos);
    abilitaToolbar();
    const int n = lv->topLevelItemCount();
    if (n > 0) evidenzia(lv->currentItem() ? lv->currentItem() : lv->topLevelItem(qMin(pos, n - 1)));
}

void Anagrafiche::dimenticaDitta(const QString &codFisc)
{
    // The coordinator holds the firm it read last as the register had it: edited or
    // deleted here, that firm is forgotten whole.
    if (nullToStr(mc_.CodiceFiscale()) == codFisc) mc_.dimenticaDitta();
}

void Anagrafiche::scarica()
{
    editRs_.close();
}
