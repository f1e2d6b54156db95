/*
 * Runs the RE module window, which records waste produced outside the local unit by municipality
 * and activity. Each stored module is an item of the list above the form, with its texts from
 * testiElemento() and its key from etichettaElemento(). controllaModulo() builds the same key from
 * the form and refuses a place and activity that another item already has; scriviModulo() then
 * fills the row. The four activity boxes stand for a single code, so clickAttivita() clears the
 * others when one is ticked, and the functions that turn boxes into codes rely on the order of
 * attivita().
 */
#include "modRE.h"
#include "legameColonna.h"
#include "wasteModules.h"
#include "recordWindow.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "dbClass.h"
#include "modFunz.h"
#include "modMain.h"
#include "regoleFinestre.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTreeWidget>

// Built during static initialisation, before main() runs, so regole::messaggio() must not need
// anything that is set up later.
const QString RE_SP::msgComune = regole::messaggio(regole::Tabella::ModRif, "comIstat", regole::Prova::Comune, 5);
const QString RE_SP::msgDuplicato = QStringLiteral("Attenzione, comune ed attività già presente nella lista");

namespace {
constexpr int margine = 8;
constexpr int altezzaCampo = 22;
constexpr int riga = 26;
}

// The position is the index of the box in chk and the number is the code stored in `Privati`: box
// 0 stores 4, box 1 stores 2. Rows can be reordered, which only moves the boxes, but a changed
// code would no longer match the rows already stored.
const std::array<RE_SP::Attivita, 4> &RE_SP::attivita()
{
    static const std::array<Attivita, 4> tab{{
        {4, QStringLiteral("attività di bonifica amianto"), QStringLiteral("Bonifica amianto")},
        {2, QStringLiteral("manutenzioni"), QStringLiteral("Manutenzioni")},
        {5, QStringLiteral("assistenza sanitaria"), QStringLiteral("Assistenza sanitaria")},
        {6, QStringLiteral("cantieri temporanei e mobili (anche di bonifica)"), QStringLiteral("Cantieri temporanei e mobili")},
    }};
    return tab;
}

QString RE_SP::descAttivita(qint64 codice)
{
    for (const Attivita &a : attivita())
        if (a.codice == codice) return a.descrizione;
    return QStringLiteral(" ");
}

QString RE_SP::chiaveDuplicato(qint64 prv, qint64 com, qint64 att)
{
    // The separators keep different places apart: province 1 with municipality 12 gives
    // "1;12;...", province 11 with municipality 2 gives "11;2;...". List and check both build
    // their keys here, so the format can change only in this one place.
    return QStringLiteral("%1;%2;%3").arg(prv).arg(com).arg(att);
}

ModuleDescriptor RE_SP::descrittore()
{
    ModuleDescriptor d = moduliRifiuti::base();
    d.nome = QStringLiteral("RE");
    d.codiceFiglio = 5;
    d.tipoMod = 5;
    // Names the columns that the form and the list read or write; a further field used in
    // mostraModulo(), scriviModulo() or testiElemento() has to be added here as well.
    d.colonne = QStringLiteral("mrID, rifID, tipoMod, Privati, prvIstat, comIstat, qtaMod, umiMod");
    d.caption = QStringLiteral("Modulo RE");
    d.titolo = QStringLiteral("Modulo RE - Rifiuti prodotti fuori dall'unità locale");
    d.testoElimina = QStringLiteral("modulo selezionato");
    d.helpId = 6;
    d.stile = StileLista::ListaSopra;
    d.colonneLista = {QStringLiteral("Comune"), QStringLiteral("Provincia"), QStringLiteral("N°"), QStringLiteral("Attività")};
    // Column indices count from 0 in colonneLista, so 2 is "N°" and 1 is "Provincia".
    // testiElemento() returns its texts in the same order, and the constructor sets widths by
    // these indices too.
    d.colonnaNumero = 2;
    d.colonnaAdattata = 1;
    d.controparte.presente = false;
    d.controparte.lati = LatoNessuno;
    d.controparte.livelloRegistro = -1;
    d.quantita = {{QStringLiteral("qtaMod"), QStringLiteral("umiMod"), QStringLiteral("Quantità prodotta fuori dell'unità locale:"), true, false}};
    return d;
}

RE_SP *RE_SP::apri(sheetDock *dock)
{
    return static_cast<RE_SP *>(apriAgganciato(new RE_SP(dock)));
}

RE_SP::RE_SP(sheetDock *dock, QWidget *parent) : moduleFrame(descrittore(), dock, parent)
{
    sllArea = new slxLabel(QStringLiteral("Area di provenienza del rifiuto"), corpo);
    sllArea->setObjectName(QStringLiteral("sll1"));
    sllArea->setAppearance(3);
    sllArea->setPosition(0);
    sllArea->setAlignment(0);
    sllArea->setMarginX(margine);
    sllArea->setMarginY(3);
    QFont f = sllArea->font();
    f.setBold(true);
    sllArea->setFont(f);

    auto etichetta = [this](const QString &t, const QString &nome) {
        auto *l = new slxLabel(t, sllArea);
        l->setObjectName(nome);
        l->setMarginX(0);
        l->setPosition(1);
        return l;
    };
    etichetta(QStringLiteral("Comune:"), QStringLiteral("lblComune"));
    cmbComune = new comboCom(sllArea);
    cmbComune->setObjectName(QStringLiteral("cmbComune"));
    cmbComune->Required = 1;
    cmbComune->MsgRequired = msgComune;
    etichetta(QStringLiteral("Provincia di:"), QStringLiteral("lblProvincia"));
    sltProvincia = new slxText(sllArea);
    sltProvincia->setObjectName(QStringLiteral("slt0"));
    // Locked because the province is never typed: it follows from the municipality chosen in
    // cmbComune.
    sltProvincia->setLocked(true);
    Frame1 = new QGroupBox(QStringLiteral("Attività che ha originato il rifiuto"), sllArea);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    for (int i = 0; i < 4; ++i) {
        chk[size_t(i)] = new QCheckBox(attivita()[size_t(i)].casella, Frame1);
        chk[size_t(i)]->setObjectName(QStringLiteral("chk%1").arg(i));
        // clicked comes from the user's action and not from setChecked(), so loading a module or
        // clearing the other boxes does not come back through this connection.
        connect(chk[size_t(i)], &QCheckBox::clicked, this, [this, i] { clickAttivita(i); });
    }
    qta.aggiungi(descrittore().quantita.front(), sllArea);
    qta.campi.front().slt->setObjectName(QStringLiteral("slt1"));
    corpoAMisura = true;
    lv->setColumnWidth(1, 200);
    lv->setColumnWidth(2, 50);
    lv->setColumnWidth(3, 220);
    // The form calls this when a control is about to be left; setting cancel refuses the move.
    form()->validate = [this](QWidget *c, bool &cancel) { valida(c, cancel); };
}

RE_SP::~RE_SP() = default;

void RE_SP::disponiCorpo(const QSize &size)
{
    if (!sllArea) return;
    const int w = size.width();
    sllArea->setGeometry(0, 2, w, size.height() - 2);
    auto pos = [this](const char *nome, int x, int y, int ww) {
        // The captions are kept in no member and are found by object name. A name changed in the
        // constructor but not here leaves its label unplaced, without an error.
        if (auto *l = sllArea->findChild<slxLabel *>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly))
            l->setGeometry(x, y, ww, altezzaCampo);
    };
    const int y0 = 24;
    pos("lblComune", margine, y0, 70);
    cmbComune->setGeometry(margine + 74, y0, 260, altezzaCampo);
    pos("lblProvincia", margine + 350, y0, 90);
    sltProvincia->setGeometry(margine + 444, y0, 220, altezzaCampo);
    // Four rows of 24 pixels under a title strip. The last box starts at 22 + 3 * 24 = 94 and ends
    // at 116, inside the height of 122.
    Frame1->setGeometry(margine, y0 + riga + 4, 420, 4 * 24 + 26);
    for (int i = 0; i < 4; ++i) chk[size_t(i)]->setGeometry(12, 22 + i * 24, 400, 22);
    auto &q = qta.campi.front();
    // The quantity stands to the right of the frame, which ends at 8 + 420 = 428, so xq = 448
    // leaves a gap of 20 pixels.
    const int xq = margine + 440, yq = y0 + riga + 20;
    q.etichetta->setGeometry(xq, yq, 290, altezzaCampo);
    q.slt->setGeometry(xq, yq + riga, 120, altezzaCampo);
    q.kgt->setGeometry(xq + 124, yq + riga, 56, altezzaCampo);
}

QList<QAbstractButton *> RE_SP::caselle() const
{
    QList<QAbstractButton *> out;
    for (QCheckBox *c : chk) out << c;
    return out;
}

// Must keep the order of caselle(), since boxes and codes are paired by position: the first code,
// 4, belongs to chk[0].
QList<Value> RE_SP::codiciAttivita()
{
    QList<Value> out;
    for (const Attivita &a : attivita()) out << Value(a.codice);
    return out;
}

int RE_SP::codiceAttivita() const
{
    for (size_t i = 0; i < chk.size(); ++i)
        if (chk[i]->isChecked()) return attivita()[i].codice;
    return 0;
}

void RE_SP::clickAttivita(int i)
{
    // The flag covers the boxes changed just below and in mostraModulo(), which are not changes
    // made by the user.
    if (caricamentoCaselle_ || caricamento()) return;
    // Unlike radio buttons, a ticked box can be clicked off again. Then no box is ticked,
    // codiceAttivita() gives 0, and this still counts as a change.
    if (chk[size_t(i)]->isChecked()) {
        caricamentoCaselle_ = true;
        for (size_t k = 0; k < chk.size(); ++k)
            if (int(k) != i) chk[k]->setChecked(false);
        caricamentoCaselle_ = false;
    }
    segnaModifica();
}

QStringList RE_SP::testiElemento(const Recordset &r)
{
    QString comune, provincia;
    if (db) {
        // Without a match both names stay empty, but the item is still listed and its key still
        // comes from the stored codes.
        if (const auto c = db->comuneDaIstat(r.field(QStringLiteral("prvIstat")), r.field(QStringLiteral("comIstat")))) {
            comune = (*c)[0];
            provincia = (*c)[2];
        }
    }
    // The third text is left empty because it belongs to the column given as colonnaNumero.
    return {comune, provincia, QString(), descAttivita(nullToLng(r.field(QStringLiteral("Privati"))))};
}

QString RE_SP::etichettaElemento(const Recordset &r)
{
    return chiaveDuplicato(nullToLng(r.field(QStringLiteral("prvIstat"))), nullToLng(r.field(QStringLiteral("comIstat"))),
                           nullToLng(r.field(QStringLiteral("Privati"))));
}

void RE_SP::mostraModulo(bool conFocus)
{
    const Recordset &r = rs();
    cmbComune->letValue(r.field(QStringLiteral("prvIstat")), r.field(QStringLiteral("comIstat")));
    // Read after letValue(), because the province comes from the municipality the combo now holds.
    sltProvincia->setValue(Value(cmbComune->Provincia()));
    // The activity ticked by its code; a code of none is held as read.
    caricamentoCaselle_ = true;
    legame::caricaScelta(caselle(), codiciAttivita(), Value(0), r.field(QStringLiteral("Privati")));
    caricamentoCaselle_ = false;
    qta.mostra(r);
    if (conFocus) recordWindow::fuocoSenzaControllo(cmbComune);
}

void RE_SP::nuovoModulo(bool conFocus)
{
    cmbComune->setValue(Value(0));
    sltProvincia->setValue(Value());
    for (QCheckBox *c : chk) c->setChecked(false);
    // Sets the codes afresh for the new module: scriviModulo() later calls valoreScelta() with the
    // boxes alone, so the codes must already be tied to them. Value(0) stands for no activity.
    legame::codiciScelta(caselle(), codiciAttivita(), Value(0));
    qta.azzera();
    if (conFocus) recordWindow::fuocoSenzaControllo(cmbComune);
}

bool RE_SP::controllaModulo()
{
    if (cmbComune->senzaComune()) {
        msgInfo(msgComune);
        recordWindow::fuocoSenzaControllo(cmbComune);
        return false;
    }
    // The place as the list of modules reads it from the row (a place held as read too).
    const QString chiave =
        chiaveDuplicato(nullToLng(cmbComune->valoreProvincia()), nullToLng(cmbComune->valoreComune()), codiceAttivita());
    // Stays null for a new module, so that every stored item is compared.
    QTreeWidgetItem *corrente = idModulo() != 0 ? elementoDi(idModulo()) : nullptr;
    // The last item is "[Nuovo]" and has no module behind it: with four items only 0 to 2 are
    // compared. An empty list or one with a single item skips the loop.
    for (int i = 0; i + 1 < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lv->topLevelItem(i);
        // Without this a stored module would find its own key and could not be saved again with
        // the same place and activity.
        if (it == corrente) continue;
        if (it->data(0, Qt::UserRole + 1).toString() == chiave) {
            msgInfo(msgDuplicato);
            recordWindow::fuocoSenzaControllo(cmbComune);
            return false;
        }
    }
    if (!qta.primaIndicata()) return false;
    return true;
}

bool RE_SP::scriviModulo(Recordset &r, bool)
{
    // The chain stops at the first field that fails and returns false, leaving the remaining
    // fields unset.
    return r.setFieldSeDiverso(QStringLiteral("prvIstat"), cmbComune->valoreProvincia()) &&
           r.setFieldSeDiverso(QStringLiteral("comIstat"), cmbComune->valoreComune()) &&
           r.setField(QStringLiteral("Privati"), legame::valoreScelta(caselle())) && qta.scrivi(r);
}

void RE_SP::valida(QWidget *c, bool &cancel)
{
    // The control being left may be the combo itself or a child widget inside it, hence the
    // ancestor test.
    if (c && (c == cmbComune || cmbComune->isAncestorOf(c))) {
        bool modificato = false;
        // A text that matches no municipality keeps the focus in the combo, and the province is
        // left as it was.
        if (!cmbComune->Match(modificato)) {
            cancel = true;
            return;
        }
        if (modificato) {
            sltProvincia->setValue(Value(cmbComune->Provincia()));
            segnaModifica();
        }
        return;
    }
    // A change counts also when the field refuses to be left.
    bool modificatoQta = false;
    if (qta.valida(c, cancel, modificatoQta) && modificatoQta) segnaModifica();
}
