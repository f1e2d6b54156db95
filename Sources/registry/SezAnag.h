#pragma once
// "SA1 - Sezione anagrafica" (form id 1): the registry section of a declaration. A
// declarant is a fiscal code; each of its local units is one SezAnag row, and each
// such row is one declaration. The window shows one local unit at a time, with the
// navigator over the local units of the fiscal code shown, and publishes the row
// shown as the current declaration (Sa1ID and CodiceFiscale of the settings object,
// status-bar panel 2 of the main window, the menus).
//
// Built on recordWindow: the rows of the fiscal code in its recordset, the navigator,
// the save question before a move ("Attenzione, anagrafica modificata, vuoi
// salvarla?"), the close question ("Attenzione, scheda modificata, vuoi salvarla?"),
// the changed flag that is the "Salva" button.
//
// The controls carry the indices of the registry section's layout:
//   slt(0) fiscal code, (1) name, (2) REA; the local unit: cmbCom(0) municipality,
//   slt(3) province abbreviation (shown), (4) street, (5) number, (6) postcode,
//   (7) phone prefix, (8) phone, (9) activity code (shown as "!@@.@@.@@"),
//   (10) employees, (11) months, chk(0) "Esportata:"; the registered office:
//   cmbCom(1), slt(12) abbreviation, (13) street, (14) number, (15) postcode,
//   (16) prefix, (17) phone; the legal representative: slt(18) surname, (19) name,
//   (20) compilation date, chk(1) "Annulla e sostituisce la precedente del:",
//   slt(21) date of the declaration annulled.
// The toolbar tbb(0) .. tbb(8): "Nuova dic.", "Nuova U.L.", "SA1 anno prec.",
// "Elimina U.L.", "Riepilogo", "Chiudi", and the lists of declarations, firms and
// activities. None of them runs the exit check of the field being left. Each has its
// access key, as the link "Copia informazioni Unità locale": Alt+N, Alt+L, Alt+1, Alt+E,
// Alt+R, Alt+C, Alt+D, Alt+A, Alt+T, and Alt+I for the link (the pictures and the link name
// theirs in their tool tips).
#include <QWidget>
#include <optional>
#include <vector>
#include "slxForm.h"
#include "codiceRestituito.h"
#include "value.h"
#include "riepilogo.h"

class QCheckBox;
class slxText;
class slxLabel;
class slxButton;
class tbButton;
class comboCom;
class hNav;
class slxForm;
class recordWindow;
class corpoScorrevole;

class SezAnag : public QWidget {
    Q_OBJECT
public:
    explicit SezAnag(QWidget *parent = nullptr);
    ~SezAnag() override;

    // Opens the window in the work area of the main window (the opener of form id 1);
    // nullptr, with nothing shown, when the declarations could not be read (the user told
    // why, or answered "Annulla" at the file in use).
    static SezAnag *apri();

    std::vector<slxLabel *> sll;    // the five bands
    std::vector<slxText *> slt;     // 0 .. 21
    std::vector<comboCom *> cmbCom; // 0 local unit, 1 registered office
    std::vector<QCheckBox *> chk;   // 0 "Esportata:", 1 annulment
    std::vector<tbButton *> tbb;    // 0 .. 8
    slxButton *Salva = nullptr;
    slxLabel *labCopy = nullptr;
    hNav *nav = nullptr;
    int HelpContextID = 2;

    recordWindow *scheda() const { return rw_; }
    slxForm *form() const;

    // State of the entry shown.
    QString codFiscMostrato() const { return codFisc_; }
    int idMostrato() const { return id_; }
    bool modificata() const;

    // The declarant's fields as shown, for the printout of the summary sheet.
    datiStampaRiepilogo intestazioneRiepilogo() const;

    // The exit check of a control (what the window does when the focus leaves it).
    void validaCampo(QWidget *control, bool &cancel);
    // Whether leaving `control` now asks for it when it is required and empty: in a
    // declaration being typed (a stored one, or a new one with something typed in it), not
    // on a new entry nothing has been typed in yet. Back up the form no window asks for an
    // empty field (the form's rule, slxForm).
    bool richiestoDaChiedere(QWidget *control) const;

    static const QString msgModificata;     // "Attenzione, anagrafica modificata, vuoi salvarla?"
    static const QString msgDatiCambiati;   // "Attenzione dati cambiati, vuoi salvarli?"

    // The size the bands need; the work area shows the window lower when it has less
    // room, and the bands below the toolbar scroll.
    QSize sizeHint() const override;

private:
    void costruisci();
    // The declarations of codFisc_, id_ shown; false when they could not be read (told in
    // place): nothing changed on screen.
    bool caricaDichiarazioni();
    // Shows the declarations of `codice` (`id` among them): caricaDichiarazioni, and when
    // they could not be read the code and id shown before stay (with `scartata`, the
    // changes the question dropped, the declaration shown before as stored). False then.
    bool passaA(const QString &codice, int id, bool scartata);
    void mostraScheda();
    void nuovaScheda(bool unitaLocale);
    bool controllaScheda();
    bool salvaScheda();     // true: refused, nothing written
    void segnaModifica();
    bool askSave();
    void aggiornaDichiarazioneCorrente();
    // Before a way out asks (slxForm::primaDellaDomanda): a code typed over the
    // declaration's own given back; after a way out that stayed (restaDopo), put back.
    slxForm::Prima primaDellUscita();
    void restaDopoUscita(bool annullato);

    // Toolbar and links.
    void comando(int index);
    void nuovaDichiarazione();
    void nuovaUnitaLocale();
    void copiaAnnoPrecedente();
    void eliminaScheda();
    void mostraRiepilogo();
    void listaDichiarazioni();
    void listaDitte();
    void listaAttivita();
    void copiaUnitaLocale();
    // Before the copy: what is being typed in the local unit's address taken in (false:
    // refused, told, nothing to copy).
    bool prendiUnitaLocale();

    void annullamentoCambiato(bool ticked);
    // The municipality of the local unit (0) or the registered office (1) and its province
    // abbreviation: as read from the declaration's row (a place the list lacks held as read),
    // or, with `letto` false, as copied from elsewhere (a declaration of last year, its codes
    // brought up to date), where a place the list lacks is none.
    void scriviComune(int i, const Value &prv, const Value &com, bool letto = true);
    // The address of the firm the dialog coordinator holds (the register's row) in the
    // local unit (0) or the registered office (1): municipality, street, number, postcode,
    // prefix and telephone; with `tutto` every field (a new declaration of the firm),
    // otherwise only those the user has not typed or chosen (slxBindable::riempi).
    void indirizzoDallaDitta(int i, bool tutto);

    recordWindow *rw_ = nullptr;
    QString codFisc_;
    int id_ = 0;
    bool caricamento_ = false;
    bool nuovaDic_ = false;    // the entry is a new declaration (not a new local unit)
    bool letta_ = false;       // the declarations were read at the opening
    // The code typed that a way out gave back, for its "Annulla".
    codiceRestituito restituito_;
    // The declaration's own code written in its field (a code typed over it given back).
    void mostraCodiceProprio();
    // A code typed over the declaration's own and not taken given back through `r`, the
    // declaration's own shown; false when none is typed.
    bool restituisciCodice(codiceRestituito &r);

    corpoScorrevole *corpo_ = nullptr;   // around the bands 1 to 4
    QSize naturale_;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // Tab and Shift+Tab in the order a user reads the sheet (ordineTab), then "Salva".
    bool focusNextPrevChild(bool avanti) override;
};
