#pragma once
// The dialog coordinator: the one channel through which the windows open the modal
// pick lists and tool dialogs and get their answer back, and through which the firms
// register and the waste catalogue are read by key.
//
// A show member resets Status, writes its inputs into the public fields, opens the
// dialog and, when the dialog has closed, the caller reads the answer from the same
// fields. The dialogs themselves live in other libraries: each registers an opener
// with setOpener(), which shows the window modally over the main window and returns
// when it has closed. With no opener registered a show member opens nothing and
// leaves Status false.
#include <QString>
#include <functional>
#include "value.h"
#include "recordset.h"

class modalClass {
public:
    enum class Dialog {
        Ditte,          // Anagrafiche: the firms register
        Connect,        // Connetti: database linking
        Dichiarazioni,  // listDic: the declarations
        Moduli,         // listMod: the modules of a sheet
        RegCE,          // listRegCE: codes of regulation (CE) 1013/2006
        AttEco,         // listAtt: economic activity codes
        Registra,       // Registra: user registration
        ImportAnag,     // importAnag: import of firms from the previous year
        Export,         // expForm: export wizard
        Verifica,       // Verifica: verification
    };
    using Opener = std::function<void(modalClass &)>;

    // Registers (or, with an empty function, removes) the window of a dialog.
    static void setOpener(Dialog which, Opener opener);
    static bool hasOpener(Dialog which);
    // Form switching of the main window (cambiaForm), called before the tool dialogs;
    // false when the user cancelled the switch (a window kept its unsaved changes):
    // then the tool does not open.
    static void setCambiaForm(std::function<bool(int)> fn);
    // Refresh of the main window's menus (abilitaMenu), called by showConnect.
    static void setAbilitaMenu(std::function<void()> fn);
    // Writes the user's name on the home page; the text comes with every "&" doubled.
    static void setMostraUtente(std::function<void(const QString &)> fn);
    // Removes every opener and hook (tests).
    static void clearOpeners();

    // ---- Public fields ----
    bool Status = false;
    Value Key;
    Value Codice;
    Recordset *Cursore = nullptr;
    double cursorBookMark = 0;
    bool showModuliRT_SP = false;
    // The name of the declaration last chosen in the list of declarations (listDic), as
    // the list shows it; Key and Codice carry its saID and fiscal code.
    QString ragioneSocialeScelta;
    // The waste code last looked up or chosen.
    QString codiceRifiuto;
    QString descRifiuto;
    bool Pericoloso = false;
    // Verification scope and outcome.
    int checkMode = 0;
    int checkCode = 0;
    bool checkExp = false;
    int checkOk = 0;
    int checkKo = 0;

    // ---- The firm held ----
    // One firm as the register Ditte holds it: its nine columns, database values as they
    // are (Null stays Null).
    struct Ditta {
        Value codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono;
    };
    // The firm last read from the register of the database open now (getDitta, showDitte,
    // salvaDitta), or none (every field Null). The fields always describe that one firm:
    // they are set and forgotten only whole, by the members below, never by a window.
    const Ditta &ditta() const { return ditta_; }
    const Value &CodiceFiscale() const { return ditta_.codFisc; }
    const Value &ragioneSociale() const { return ditta_.ragSoc; }
    const Value &istatProvincia() const { return ditta_.prvIstat; }
    const Value &istatComune() const { return ditta_.comIstat; }
    const Value &via() const { return ditta_.via; }
    const Value &civico() const { return ditta_.civico; }
    const Value &cap() const { return ditta_.cap; }
    const Value &prefisso() const { return ditta_.prefTel; }
    const Value &telefono() const { return ditta_.telefono; }

    // ---- Members ----
    // What a look-up of the register found.
    enum class Ricerca {
        Trovata,    // the firm fields hold the firm of the code
        Assente,    // the register, read whole, has no such code (or the code is empty)
        NonLetta,   // the register could not be read (told): nothing is known of the code
    };
    // Looks the firm of this fiscal code up in the register; every call reads it (one
    // look-up by its key), whatever the fields held. Trovata: the firm fields hold it.
    // Assente: the firm held before is forgotten. NonLetta: the file held by another
    // program is asked about with "Riprova" and "Annulla" ("Riprova" reads again), any
    // other failure told in the error box; the firm held before is forgotten too, and a
    // window takes nothing from the look-up: what the user typed stays as typed, never
    // taken for a firm the register has not.
    Ricerca getDitta(const Value &codFisc);
    // Forgets the firm held: every firm field Null (another database linked, the firm
    // changed or deleted in the register, a save that added it rolled back).
    void dimenticaDitta();
    // Loads codiceRifiuto, descRifiuto, Pericoloso: Trovata, at once when codiceRifiuto
    // already holds the code; Assente (fields unchanged) for an empty or unknown code;
    // NonLetta (fields unchanged) when the catalogue could not be read: the file in use
    // asked about in place ("Riprova" reads again), any other failure told, and the code is
    // not to be said unknown.
    Ricerca getRifiuto(const Value &codRif);
    bool showDitte(const Value &codFisc);
    void showConnect();
    bool showDichiarazioni(int Sa1ID, const QString &cFisc);
    // Refuses a recordset of fewer than two rows with "Lista non disponibile.".
    bool showModuli(const QString &Intestazione, Recordset &rs, const Value &moduliRT_SP);
    bool showRegCE(const QString &regCod);
    bool showAttEco(const QString &codAttEco);
    void showRegistra();
    void showExport();
    void showVerifica(int Modo, int pCodice, bool flagExp);
    // Adds `nuova` to Ditte when its fiscal code is new; never changes a firm that is
    // there. Completa 0: code and name; 1: also the address; 2: also the telephone
    // (columns not written stay Null). Afterwards the firm fields hold the firm as the
    // register then holds it: the one added, with only the columns written, or the one
    // that was there already. True unless the row could not be written (empty code,
    // database error: the error is left in Err(), the firm fields forgotten).
    bool salvaDitta(const Ditta &nuova, int Completa);

private:
    // The look-up without its boxes: the failure in `errore`.
    Ricerca caricaDitta(const QString &codFisc, DbError *errore);
    Ditta ditta_;
    bool apri(Dialog which);
    static bool cambia(int formId);
};
