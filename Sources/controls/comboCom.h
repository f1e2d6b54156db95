#pragma once
// The municipality field: the user types the beginning of a name; when the
// field is committed (Match) the names beginning with it are looked up in
// Comuni and Province. One match is taken at once; several fill the list,
// which opens by itself shortly after, so that the user picks one. Value is
// province code × 1000 + municipality code.
//
// A place read from its two columns (letValue) is kept as it was read and handed back as it
// is (valoreProvincia, valoreComune) until the user types or chooses another, whatever the
// columns hold (valoreLetto.h): a save of the window's other fields writes nothing for it.
// One the list of municipalities lacks (a code of no row of Comuni, a text, Null beside a
// code: anything but a place of the list and no place, regole::luogoVuoto) is shown as
// stored, its codes in the box's line ("999 007", testoLuogo), marked as not understood
// (dark red, a tool tip that says why), and is no empty box for a window's required check
// (senzaComune). What the place fills (its province, its C.A.P.) is none: the window keeps
// its own columns as read. A place the user takes in replaces it.
#include "slxBindable.h"
#include "valoreLetto.h"
#include "value.h"
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QTimer;
class GuardiaTasti;

class comboCom : public QWidget, public slxBindable {
    Q_OBJECT
public:
    static const QString msgNotFound;        // "Attenzione, Comune non trovato!"
    // Why a commit was refused when the text begins several names: leaving the field
    // opens their list, which says it; a window whose "Sì" could not save says it.
    static const QString msgPiuComuni;
    static const QString defaultMsgRequired; // "Attenzione, campo Comune richiesto!"

    explicit comboCom(QWidget *parent = nullptr);
    ~comboCom() override;

    // Public fields.
    QString MsgRequired;
    int Required = 0;   // 0 none, 1 once after each letValue, 2 every time
    QString Field;      // bound column (only stored)

    // Delay of the drop-down after a search with several matches (100 ms).
    int dropDownDelay = 100;

    // Selected municipality's combined code, 0 when none.
    int Value() const;
    // A number (or a text that reads as one) loads province v / 1000 and
    // municipality v mod 1000; anything else empties the field.
    void setValue(const ::Value &v);
    // Loads the municipality with these codes, as read from their columns; its combined
    // code, or 0 when it is no place of the list: an empty field for no place (Null or 0
    // both), else the codes held as read (shown as stored, marked).
    int letValue(const ::Value &myProv, const ::Value &myCom);

    // The place chosen in the list (0 when none, also while a place held as read is shown).
    int istatComune() const;
    int istatProvincia() const;
    // What the window writes to the province's and the municipality's columns: the codes as
    // they were read (letValue), until the user took in another place; then istatProvincia(),
    // istatComune().
    ::Value valoreProvincia() const;
    ::Value valoreComune() const;
    // The box stands for the place as it was read (nothing of the user's taken in since).
    bool comeLetto() const { return provinciaLetta_.comeLetto(); }
    // ... and it is none of the list's: shown as stored, marked.
    bool luogoTenuto() const { return provinciaLetta_.tenuto(); }
    // No place: none chosen and none held (a place held whose codes are Null or blanks alone
    // is none either). What a required check asks for.
    bool senzaComune() const;
    // The row the place is read from is one the verification reads (true, the default); the
    // register of firms, whose rows no declaration holds, says false: the tool tip of a place
    // held there does not say that the verification tells it.
    void setVerificato(bool on);
    QString cap() const;
    int CCIAA() const;
    QString Provincia() const;
    QString Sigla() const;
    QString Text() const;

    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor &c);
    bool Locked() const { return locked_; }
    void setLocked(bool on);

    // Commits the typed text; false keeps the focus in the field. `modificato` tells whether the
    // place changed: a name retyped, or chosen again in the list, as the place the field holds
    // is no change (its province and C.A.P. stay as the window has them).
    bool Match(bool &modificato);
    // What is typed in the box and not yet taken in is taken in now through the window's
    // own check of the box, as leaving it would (the window derives from the place found
    // what it derives when the box is left: a province, a C.A.P.), wherever the focus is
    // and leaving it there; leaving the box afterwards commits nothing more. True when
    // nothing was pending or it was taken in; false when refused: the box has said why
    // (a name not found, a required place missing), or its list of the names the text
    // begins opens by itself (motivoRifiuto).
    bool prendiDigitato();

    int ListCount() const;
    int ListIndex() const { return sel_; }
    void setListIndex(int i) { selectIndex(i); }
    QComboBox *comboBox() const { return cmb_; }
    bool dropDownPending() const;

    // slxBindable: the combined code.
    QString boundField() const override { return Field; }
    ::Value boundValue() const override { return ::Value(Value()); }
    void setBoundValue(const ::Value &v) override { setValue(v); }
    void clearBoundValue() override { setValue(::Value(0)); }
    bool matchEntry(bool &modificato) override { return Match(modificato); }
    bool entryPending() override { return typed_ && !locked_; }
    // A place typed or chosen in the box since the window last wrote it (letValue,
    // setValue), unless the box is empty.
    bool digitato() override;
    void segnaDellUtente() override { digitato_ = true; }
    QString motivoRifiuto() const override { return piuComuni_ ? msgPiuComuni : QString(); }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    bool commit(bool &modificato);
    // Shows the place of the list with these codes (none: an empty field); its combined code,
    // or 0. `letto` false: the codes could not be read (told), kept in an entry without a name.
    int carica(const ::Value &myProv, const ::Value &myCom);
    // A new value starts afresh: no entry of the user's pending or refused.
    void azzera();
    // The mark of a place held, while the box shows it as stored.
    void segna();
    // How the place held is shown (testoLuogo).
    QString testoTenuto() const;
    bool cercaComune(const QString &text);
    // The entry of the list whose name equals `text` (case ignored) when it is the only
    // one; -1 when none or more than one is.
    int unicoUguale(const QString &text) const;
    bool checkRequired();
    // The list has closed on a place: taken in now by the window's check of the field.
    void prendiScelta();
    // The window's check of the box run where the focus is (its form exists); what it
    // accepted leaves nothing to commit.
    bool prendi();
    void selectIndex(int i);
    void clearList();
    void applyBack(bool focused);
    const std::array<QString, 4> *details() const;

    QComboBox *cmb_;
    QTimer *timer_;
    int sel_ = -1;
    std::vector<std::array<QString, 4>> details_;  // cap, CCIAA, province name, abbreviation
    QString lastSearch_;
    // The place the field held as the entry began: loaded (letValue) or last taken in (Match).
    int tenuto_ = 0;
    bool modified_ = false;
    bool typed_ = false;      // typed or picked since the value was loaded or taken in
    bool digitato_ = false;   // typed or picked since the window last wrote the value
    bool warned_ = false;
    bool refused_ = false;
    bool piuComuni_ = false;  // the last commit found several names: their list opens
    int attese_ = 0;          // times the list waited for a box to go
    int backStyle_ = 1;
    QColor backColor_;
    bool locked_ = false;
    // The place as read: its two codes (the same reason, the same state).
    ValoreLetto provinciaLetta_, comuneLetto_;
    bool verificato_ = true;
    // From the commit that found several names until their list closes: the list opens by
    // itself, and no key typed before it appeared reaches it or the field (GuardiaTasti).
    std::unique_ptr<GuardiaTasti> guardia_;
};
