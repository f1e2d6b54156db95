#pragma once
// What the modal pick lists share: the list of declarations (listDic), of activity
// codes (listAtt), the register of firms (Anagrafiche), the module navigator list
// (listMod) and the list of regulation (CE) 1013/2006 codes (listRegCE).
//
// A list is opened by one of the show members of the dialog coordinator, which writes
// the inputs into its public fields; the window fills itself from the database (or
// from the caller's recordset) when it is built, and a choice writes the answer back
// into the same fields with Status true. Closing by "Chiudi", Esc or the close box
// leaves Status false and the other fields as the caller set them.
//
// The window: a header bar `sll` with "Seleziona" (tbb[0]) at the left, the find
// bar `fb` in the middle and "Chiudi" (the last tbb) at the right; the list `lv`
// below it, never sorted, so a row's index is its place in the query's order.
// "Seleziona" picks the selected row at once; a double click starts Timer1 and the
// pick happens on its first tick (200 ms later), so one double click gives one pick.
// The find text typed in a list comes back at the same list's next opening in the run.
//
// The keyboard (the buttons of the header bar take no focus): the window opens with the
// focus on the list, on its selected row; the arrows move through the rows and Enter
// picks the row as "Seleziona" does (nothing while "Seleziona" is off). In the find bar,
// Enter looks for the text typed from the first row (the bar's "first occurrence"): found,
// the list has the focus on that row, and Enter again picks it; not found, a beep, and the
// text stays selected to be typed again; with no text, Enter goes to the list. The keys
// of the list typed in the find bar (the arrows, page up and down, F2 of the register of
// firms) go to the list, with the focus. Enter held down acts once, as every key of the
// program (tastoTenuto.h): its repeats pick nothing, neither the Enter that opened the list
// nor one held in the find bar.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QKeyEvent;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class fndBar;
class modalClass;
class slxForm;
class slxLabel;
class tbButton;

class pickList : public QDialog {
    Q_OBJECT
public:
    ~pickList() override;

    // A column of the list, in header order.
    struct Colonna {
        QString intestazione;
        int larghezza = 100;
        Qt::Alignment allineamento = Qt::AlignLeft;
    };
    // An extra button between "Seleziona" and "Chiudi": caption and image of img16.
    struct Comando {
        QString caption;
        int immagine = 0;
    };

    slxLabel *sll = nullptr;            // the header bar
    std::vector<tbButton *> tbb;        // 0 "Seleziona", the extra commands, last "Chiudi"
    fndBar *fb = nullptr;
    slxLabel *lblTrova = nullptr;       // "Trova in Ragione sociale:" (only where the list has it)
    QTreeWidget *lv = nullptr;
    QTimer *Timer1 = nullptr;           // 200 ms, disabled until a double click
    slxForm *form() const { return form_; }
    int HelpContextID = 0;

    // The key ("K" and a number) and the hidden value of a row.
    static QString chiave(const QTreeWidgetItem *item);
    static QVariant tag(const QTreeWidgetItem *item);
    // The selected row, 1-based (0 none).
    int rigaSelezionata() const;
    // True once the window has closed (after a pick, "Chiudi", Esc or the close box).
    bool chiusa() const { return chiusa_; }
    // False when the rows to list could not be read as the window was built (the file
    // in use asked about there, "Annulla" answered; any other failure told): the window
    // is then not shown, never as an empty list.
    bool letta() const { return letta_; }

    // The handlers of the window's events, callable as the events do:
    // a click on tbb[index] (nothing when that button is disabled), a double click on
    // the list, a tick of Timer1 and a press of a find-bar button (0 first, 1 previous,
    // 2 next, 3 last occurrence).
    void premiBottone(int index);
    virtual void doppioClic();
    void tickTimer();
    // True when a row was found (it is then selected, with the focus on the list).
    bool trova(int modo);

    // The find text each list remembers for the rest of the run ("" before its first
    // closing), by the list's name ("listDic", "listAtt", "Anagrafiche", "listMod",
    // "listRegCE"); azzeraRicerche forgets them all (tests).
    static QString testoRicordato(const QString &nome);
    static void azzeraRicerche();

protected:
    // `nome`: the list's name for its remembered find text; `etichetta`: the label
    // "Trova in Ragione sociale:" before the find bar.
    pickList(modalClass &mc, const QString &nome, QWidget *parent, const QList<Comando> &comandi = {},
             bool etichetta = false);

    modalClass &mc_;

    // Fixed size of the window; lays out the header bar and the list.
    void dimensiona(int larghezza, int altezza);
    // The columns in header order; `primaMostrata` >= 0 moves that column's header to
    // the first display position (the data still go to the columns in header order).
    void impostaColonne(const QList<Colonna> &colonne, int primaMostrata = -1);
    // Appends a row: the texts of the columns in header order, the key, the hidden value.
    QTreeWidgetItem *aggiungiRiga(const QStringList &testi, const QString &key, const QVariant &valore = QVariant());
    // The row becomes the selected one and is scrolled into view.
    void evidenzia(QTreeWidgetItem *item);
    // The preselected row when there is one, else the first row.
    void selezionaIniziale(QTreeWidgetItem *preselezionata);
    // Fits column `colonna` (1-based, header order) to the width the others leave.
    void adatta(int colonna);

    // The member's pick: writes its answer into the coordinator's fields and closes.
    virtual void seleziona() = 0;
    // The column the find bar searches (0 the row text, n its n-th further column).
    virtual int colonnaRicerca() const = 0;
    // Whether a double click first tests that "Seleziona" is enabled.
    virtual bool doppioClicControllaSeleziona() const { return true; }
    // A click on an extra button (1 .. number of extra commands).
    virtual void comando(int index) { Q_UNUSED(index); }
    // The member's own work when the window unloads.
    virtual void scarica() {}
    virtual void disponi(int larghezza, int altezzaLista);

    // Closes the window as "Chiudi" does.
    void chiudi();

    // The rows were read (see letta()); a list sets it false when they could not be.
    bool letta_ = true;
    // The shared list recordset opened on `sql` for the rows to list. A list the file did
    // not give is no empty list: the file in use asked about (read again after "Riprova"),
    // any other failure told; then false, letta_ false and the recordset closed. True
    // otherwise, with `trovate` whether it has a first row.
    bool leggiRighe(const QString &sql, bool &trovate);

    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    void showEvent(QShowEvent *e) override;
    // Enter on the list, the keys of the find bar (see above).
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // A key typed in the find bar: true when the list took it.
    bool tastoDellaRicerca(QKeyEvent *k);

    QString nome_;
    bool fuocoPosato_ = false;
    slxForm *form_ = nullptr;
    bool chiusa_ = false;
};

// Registers the five pick lists with the dialog coordinator (modalClass::setOpener):
// declarations, activity codes, firms register, modules and regulation (CE) codes.
void registraListeRegistry();
