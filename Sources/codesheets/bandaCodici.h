#pragma once
// The code band of the module windows of a waste code ("Codice rifiuto"): the code combo
// `cmbRif` with the pictures of img16 (20 modules and the code on the sheet, 21 modules
// but the code missing), the switch "Tutti i CER" (`chkAll`, not in RT-VEIC) and the
// locked description box. The list itself is built by codicimod (window-free).
//
// Choosing a code asks the frame's save question (not when the choice comes from a
// refill the "Tutti i CER" click already asked for); a Cancel, or a refused save, puts
// the previous code back. The code box and "Tutti i CER" do not check the field the focus
// leaves for them (causesValidation off): the question asks about what was typed there,
// and a module nobody touched has nothing to check. The chosen key ("K" + code,
// `chiaveRifiuto`) is kept per window for the whole run, so a window opened again selects
// the same code when its new list holds it. Then the frame reloads its modules (moduleFrame::ricarica), the
// code being part of the modules' parent filter.
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include "slxLabel.h"
#include "codiciModulo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class moduleFrame;
class slxText;

class bandaCodici : public slxLabel {
    Q_OBJECT
public:
    // `famiglia`: the tables and rules of the list; `nome`: the window ("RT-VEIC", ...),
    // the key of its remembered code; `ricevuti`: RT's list (received codes, built once,
    // no "Tutti i CER").
    bandaCodici(moduleFrame *frame, const codicimod::Famiglia &famiglia, const QString &nome, int tipoMod, bool ricevuti,
                QWidget *parent);

    QLabel *lblCodice = nullptr;   // "Codice rifiuto"
    QComboBox *cmbRif = nullptr;
    QCheckBox *chkAll = nullptr;   // "Tutti i CER"; null in RT-VEIC
    slxText *sltRif = nullptr;     // the description

    // The remembered key of a window (`chiaveRifiuto`).
    static QString &chiave(const QString &nome);
    static void dimenticaChiavi();   // tests
    QString chiaveRifiuto() const { return chiave(nome_); }
    // The code whose modules are shown, and its group (packaging RT; 0 without one).
    QString codice() const { return codiceDi(nome_); }
    int gruppo() const { return gruppoDi(nome_); }
    // The same for a window by name (the descriptors' parent values).
    static QString codiceDi(const QString &nome);
    static int gruppoDi(const QString &nome);
    const codicimod::Famiglia &famiglia() const { return famiglia_; }

    // `riempiRifiuti`: builds the list, selects the remembered code (or the first) and
    // loads it; an empty list shows "Nessun rifiuto trovato." and disables the window's
    // toggled controls (abilitaControlli). False when the codes or the modules could not
    // be read (the file in use asked about in place, any other failure told): nothing
    // changed, never a list shown empty for a read that failed.
    bool riempi();
    // The codes and their modules read for the next riempi(), which then reads them no
    // more (the window reads them before it shows). False when they could not be (told).
    bool leggi();
    bool vuota() const;
    const QList<codicimod::Voce> &voci() const { return voci_; }
    // The picture of the chosen code's item.
    int immagineCorrente() const;
    void impostaImmagine(int immagine);

    // Enables or disables the window's controls that follow the list being non-empty.
    std::function<void(bool)> abilitaControlli;
    // After the modules of a newly chosen code were loaded.
    std::function<void()> dopoCaricamento;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The code of item `indice` chosen: its modules shown (false, the code shown before
    // kept, when they could not be read or the user stayed).
    bool scelto(int indice);
    void clickTutti();
    void dopoSalvataggio(bool nuovo);
    void dopoEliminazione();

    moduleFrame *frame_;
    const codicimod::Famiglia &famiglia_;
    QString nome_;
    int tipoMod_;
    bool ricevuti_;
    bool daRiempimento_ = false;
    bool riempiendo_ = false;
    QList<codicimod::Voce> voci_;
    std::optional<QList<codicimod::Voce>> lette_;   // read by leggi(), for riempi()
};
