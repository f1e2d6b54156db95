#pragma once
// "Registrazione dati utente": the single row of table Setup (the registered user).
// When the current database has no user and the previous year's is linked, the
// previous year's data are proposed and the copy of its firms register is offered.
//
// Built from the form controls: the entry fields commit and check their text when
// the focus leaves them (the window's validation through slxForm), Enter moves to
// the next field, Esc closes (asking to save when something changed).
#include <QDialog>
#include <vector>
#include "registration.h"

class QCheckBox;
class slxText;
class slxLabel;
class slxButton;
class slxForm;
class comboCom;

class Registra : public QDialog {
    Q_OBJECT
public:
    explicit Registra(QWidget *parent = nullptr);
    ~Registra() override;

    // slt(0) fiscal code, (1) name, (2) province abbreviation (locked), (3) street,
    // (4) number, (5) postcode, (6) telephone prefix, (7) number, (8) e-mail.
    std::vector<slxText *> slt;
    comboCom *cmbCom = nullptr;     // the municipality
    QCheckBox *chkImport = nullptr;
    std::vector<slxButton *> slb;   // (0) "Registra", (1) "Chiudi"
    std::vector<slxLabel *> lbl;    // the captions of the fields
    slxForm *form() const { return form_; }

    // Result at closing: the import of firms was asked for and Setup has a row.
    bool Status = false;
    // The window may be shown: false when the user's table of the current file lacks a column
    // of the program (dropped or declared of another type by another program), told in the
    // box of a file short of it as the window was made; nothing is read or proposed then.
    bool apribile() const { return apribile_; }

    // Selects the municipality with these codes and shows its province abbreviation: as read
    // from the user's row (a place the list lacks held as read), or, with `letto` false, as
    // copied from elsewhere (last year's user), where a place the list lacks is none.
    void selezionaComune(const Value &prvIstat, const Value &comIstat, bool letto = true);
    // Save: true when the window must stay open (a failure).
    bool salvaScheda();
    bool modificata() const;
    void segnaModifica();
    // The window's check of a control the focus is leaving (cancel keeps the focus).
    void validaCampo(QWidget *control, bool &cancel);

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // Tab and Shift+Tab in the order a user reads the window (ordineTab): the Tab from the
    // last field that turned "Registra" on lands on it.
    bool focusNextPrevChild(bool avanti) override;

private:
    // Last year's user, proposed when the current database has none; the previous year's
    // file in use by another program is read again as often as the user asks ("Riprova").
    void proponiAnnoPrecedente();
    // The fields filled with the user's data: read from this year's row (`letto`), or copied
    // from last year's.
    void riempi(const DatiUtente &d, bool letto);
    // The window can only be closed: no field takes an entry, nothing to save.
    void solaLettura();
    DatiUtente leggiCampi() const;
    bool controllaScheda();
    void comuneScelto();

    registroUtente setup_;
    slxForm *form_ = nullptr;
    bool clessidraPrima_ = false;
    bool scaricata_ = false;   // the unload steps have run
    bool apribile_ = true;
};
