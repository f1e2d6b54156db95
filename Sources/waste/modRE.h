#pragma once
// "Modulo RE" (RE_SP, child code 5 of the waste sheet RIF): the waste of the sheet that
// the declarant produced outside its local unit, one ModRif row with tipoMod 5 per
// municipality of origin and activity, with the quantity produced there. No firm: a
// place (prvIstat, comIstat), an activity in `Privati` (attivitaRE: 4 asbestos removal,
// 2 maintenance, 5 health care, 6 temporary and mobile building sites, 0 none) and
// qtaMod/umiMod.
//
// Listed above the edit area ("N°", "Comune", "Provincia", "Attività"), the last item
// "[Nuovo]"; the module shown last is remembered for the run. Two modules of a sheet
// may not share municipality and activity (the duplicate key, "<prv>;<com>;<attività>").
// A module whose municipality is missing from the reference tables is listed with
// empty names, so it can still be edited, deleted and found by the duplicate check.
#include "moduleFrame.h"
#include "counterpart.h"
#include <array>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class comboCom;
class slxText;

class RE_SP : public moduleFrame {
    Q_OBJECT
public:
    explicit RE_SP(sheetDock *dock, QWidget *parent = nullptr);
    ~RE_SP() override;

    static ModuleDescriptor descrittore();
    static RE_SP *apri(sheetDock *dock);

    // The activities: box index, code in `Privati`, caption, text in the list.
    struct Attivita { int codice; QString casella; QString descrizione; };
    static const std::array<Attivita, 4> &attivita();
    // The text of an activity code in the list (" " for 0 and unknown codes).
    static QString descAttivita(qint64 codice);
    // The duplicate key of a module.
    static QString chiaveDuplicato(qint64 prv, qint64 com, qint64 attivita);

    static const QString msgComune;      // "Attenzione, comune di provenienza del rifiuto richiesto."
    static const QString msgDuplicato;   // "Attenzione, comune ed attività già presente nella lista"

    slxLabel *sllArea = nullptr;         // "Area di provenienza del rifiuto"
    comboCom *cmbComune = nullptr;
    slxText *sltProvincia = nullptr;     // "Provincia di:"
    QGroupBox *Frame1 = nullptr;         // "Attività che ha originato il rifiuto"
    std::array<QCheckBox *, 4> chk{};
    campiQuantita qta;                   // qtaMod / umiMod

    // The code of the first ticked box, 0 when none.
    int codiceAttivita() const;
    // The activities' boxes and the codes they store in Privati, side by side.
    QList<QAbstractButton *> caselle() const;
    static QList<Value> codiciAttivita();

protected:
    void mostraModulo(bool conFocus) override;
    void nuovoModulo(bool conFocus) override;
    bool controllaModulo() override;
    bool scriviModulo(Recordset &rs, bool nuovo) override;
    QStringList testiElemento(const Recordset &rs) override;
    QString etichettaElemento(const Recordset &rs) override;
    void disponiCorpo(const QSize &size) override;

private:
    void valida(QWidget *c, bool &cancel);
    void clickAttivita(int i);
    bool caricamentoCaselle_ = false;
};
