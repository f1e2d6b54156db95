#pragma once
// "Importazione dati": the user chooses a declaration file, which is checked at once
// (controlloFile.h); "Avvia importazione" imports every declaration not already present
// (impRun.h), with counters, progress and a stop. The window only binds the controls
// and drives those loops.
//
// While a check or a run loops, browsing and dropping are disabled; "Chiudi"/"Annulla",
// Esc and the close box become a stop request (the check stops too) and the window
// closes once the loop has ended. Then the focus goes to "Avvia importazione" when it
// may run (a file that passed: Enter imports it), else to the browse button. A run
// stopped by the database (in use by another program, a full disk) leaves "Avvia
// importazione" on for the same file: pressed again, it imports the declarations not yet
// in the database.
#include <QDialog>
#include <memory>
#include <vector>
#include "cacheImportazione.h"
#include "controlloFile.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class slxButton;
class slxLabel;
class slxText;

class Importa : public QDialog {
    Q_OBJECT
public:
    explicit Importa(QWidget *parent = nullptr);
    ~Importa() override;

    std::vector<QGroupBox *> Frame1;   // (0) file, (1) counters, (2) buttons, (3) check, (4) declarant
    std::vector<slxText *> slt;        // (0) path, (1) in the file, (2) imported, (3) discarded
    std::vector<slxButton *> slb;      // (0) browse, (1) "Avvia importazione", (2) "Chiudi"/"Annulla"
    std::vector<QLabel *> Label1;
    QLabel *labVer = nullptr, *labVer2 = nullptr, *labCheck = nullptr, *labFine = nullptr, *labLoading = nullptr;
    slxLabel *slxLabel1 = nullptr;
    QLabel *Image1 = nullptr;          // the star the hint speaks of
    QProgressBar *pb = nullptr;

    // The file the dialog proposes (and the check takes).
    QString nomeFile() const { return nomeFile_; }
    bool occupata() const { return inVerifica_ || inImportazione_; }

    bool scegliFile();
    void verificaFile();
    void importaFile();
    // The drop of development mode, with its files.
    void rilascia(const QStringList &files);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void chiudiORichiedi();
    void posaStellina();
    // labVer2: the fault's text, as many lines as it takes; its frame, and the window,
    // grow for it.
    void mostraDettaglio(const QString &testo);
    void aggiornaAbilitazioni();
    // After a check or a run: the focus on the button the user takes next.
    void fuocoDopo();
    static QString msgTerminataTesto();

    QString cartellaEsportazioni_;
    QString nomeFile_;
    controllo::EsitoVerifica verifica_;
    // Countries, RAEE codes and municipality names: read once while the window is open.
    lettura::CacheImportazione cache_;
    bool verificato_ = false;
    bool inVerifica_ = false;
    bool inImportazione_ = false;
    bool fermare_ = false;
    bool chiusuraRichiesta_ = false;
    int crescita_ = 0;   // pixels the check's frame has grown for its texts
};

// "Avviso": the notice shown when the check value of a file does not match.
class ImportAlert : public QDialog {
    Q_OBJECT
public:
    explicit ImportAlert(QWidget *parent = nullptr);
    std::vector<QLabel *> Label1;
    QLabel *labUrl = nullptr;
    slxButton *slb = nullptr;
};

namespace importa {
// The default name of the file: "Qub" + declaration year + ".000".
QString nomePredefinito();
// The notice: shown modally through eseguiModale (tests script it).
void mostraAvviso(QWidget *owner);
}
