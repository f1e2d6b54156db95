#pragma once
// "Registrazione dati utente": the single row of table Setup (the registered user).
// When the current database has no user and the previous year's is linked, the
// previous year's data are proposed and the copy of its firms register is offered.
#include <QDialog>
#include <vector>
#include "registration.h"

class QLineEdit;
class QPushButton;
class QCheckBox;
class QComboBox;

class Registra : public QDialog {
    Q_OBJECT
public:
    explicit Registra(QWidget *parent = nullptr);
    ~Registra() override;

    // slt(0) fiscal code, (1) name, (2) province abbreviation (locked), (3) street,
    // (4) number, (5) postcode, (6) telephone prefix, (7) number, (8) e-mail.
    std::vector<QLineEdit *> slt;
    QComboBox *cmbCom = nullptr;   // the municipality; item data prvIstat * 1000 + comIstat
    QCheckBox *chkImport = nullptr;
    std::vector<QPushButton *> slb; // (0) "Registra", (1) "Chiudi"

    // Result at closing: the import of firms was asked for and Setup has a row.
    bool Status = false;

    // Selects the municipality with these codes (nothing when not found).
    void selezionaComune(const Value &prvIstat, const Value &comIstat);
    // Save: true when the window must stay open (a failure).
    bool salvaScheda();
    bool modificata() const;
    void segnaModifica();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void riempi(const DatiUtente &d);
    DatiUtente leggiCampi() const;
    bool controllaScheda();
    void comuneScelto();
    void chiudi();

    registroUtente setup_;
    bool caricamento_ = true;
    bool clessidraPrima_ = false;
    int comuneSelezionato_ = -1;
    bool verificaCodFisc_ = false;
};
