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
    // The firm last loaded from Ditte or filled by a window before salvaDitta;
    // database values as they are (Null stays Null).
    Value CodiceFiscale;
    Value ragioneSociale;
    Value istatProvincia;
    Value istatComune;
    Value via;
    Value civico;
    Value cap;
    Value prefisso;
    Value telefono;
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

    // ---- Members ----
    // Loads the firm of this fiscal code into the firm fields. False for an empty
    // code; true at once when CodiceFiscale already holds it.
    bool getDitta(const Value &codFisc);
    // Loads codiceRifiuto, descRifiuto, Pericoloso; true at once when codiceRifiuto
    // already holds the code; false (fields unchanged) for an empty or unknown code.
    bool getRifiuto(const Value &codRif);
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
    // Adds the firm of the firm fields to Ditte when its fiscal code is new; never
    // changes a firm that is there. Completa 0: code and name; 1: also the address;
    // 2: also the telephone. True unless the row could not be written (empty code,
    // database error: the error is left in Err()).
    bool salvaDitta(int Completa);

private:
    bool caricaDitta(const QString &codFisc);
    bool apri(Dialog which);
    static bool cambia(int formId);
};
