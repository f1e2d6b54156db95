#pragma once
#include "slxForm.h"
#include <optional>
// "Estrazione delle dichiarazioni": the two-step export wizard. Step 1 chooses one
// declaration (button "Lista") or every declaration of a chamber of commerce (by a
// province abbreviation) and runs the automatic verification, which marks the
// exportable declarations; step 2 shows the counts, asks for the file and runs the
// export (expRun.h) over the marked declarations.
#include <QDialog>
#include <QString>
#include "expRun.h"

class QLabel;
class slxText;
class QPushButton;
class QRadioButton;
class QProgressBar;
class QWidget;
class modalClass;

class expForm : public QDialog {
    Q_OBJECT
public:
    explicit expForm(modalClass &mc, QWidget *parent = nullptr);

    // The count labels of step 2 from checkOk and checkKo.
    static QString testoEsportabili(int n);
    static QString testoNonEsportabili(int n);
    // The filter of the save dialog for a default name ("Qub2025.000").
    static QString filtroFile(const QString &nomePredefinito);

    // State (the tests read it).
    int dichiarazioneScelta = 0;
    QString codiceScelto;
    int provinciaCCIAA = 0;
    QString nomeFile;
    bool annullaEsportazione = false;
    bool esportazioneInCorso = false;
    QString cartellaEsportazioni;
    esporta::EsitoEsportazione ultimoEsito;

    // Controls.
    QWidget *passo[2] = {};
    QRadioButton *optExp[2] = {};
    QRadioButton *optInc[2] = {};
    slxText *slt[3] = {};
    QPushButton *slb[6] = {};
    QLabel *labDic[2] = {};
    QLabel *labStatus = nullptr;
    QProgressBar *pb = nullptr;

    void lista();
    bool validaSigla();
    void verificaDichiarazioni();
    bool scegliFileEsportazione();
    void eseguiEsportazione();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // Tab in the order a user reads the step shown, the buttons last (ordineTab).
    bool focusNextPrevChild(bool avanti) override;

private:
    void sceltaAmbito();
    void tornaASelezione();
    void chiudiOAnnulla();
    void validazioneSigla();
    // The focus back in the abbreviation: what was typed selected, for the next keys to
    // replace (a refusal); with `lasciato`, as the user left it (a check that could not read
    // the file: "Annulla" at the file in use).
    void tornaAllaSigla(const std::optional<slxForm::Lasciato> &lasciato = std::nullopt);
    modalClass &mc_;
    QString siglaConfermata_;
    bool validando_ = false;
    bool rifiutata_ = false;
};
