#pragma once
// "Tabella rifiuti speciali": the waste catalogue as a tree of chapters, sub-chapters
// and waste codes, docked below the sheet that opens it (code 90 on the RIF sheet).
// Visualizza(code) builds the tree from the catalogue (at every opening) and
// preselects that waste code. "Seleziona", a double click or Enter on a selectable node
// choose it; "Annulla", Esc or the close box close without a choice. The answer is in
// the dialog coordinator: Status true only for a code other than the one passed in,
// with codiceRifiuto and descRifiuto.
//
// The building of the nodes from the catalogue rows and the rule that enables
// "Seleziona" are plain functions (no window), below.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

struct DbError;

class QTreeWidget;
class QTreeWidgetItem;
class fndBar;
class sheetDock;
class slxForm;
class slxLabel;
class slxText;
class tbButton;

// ---- the nodes, without a window ----------------------------------------------------

struct rigaCatalogo {
    QString codice;        // 6 digits
    QString classe;        // "P" hazardous, else empty
    QString descrizione;
};

struct nodoCatalogo {
    QString chiave;        // "ROOT", "F"/"G"/"K" + code
    QString testo;
    QString padre;         // key of the parent, "" for the root
    int immagine = 0;      // 1 group, 3 hazardous code, 4 code, 5 the catalogue
    int immagineSelezionata = 0;   // 2 for groups, 0 none of its own
    QColor colore;         // invalid: the default
    bool grassetto = false;
    bool espanso = false;
};

// The catalogue in code order ("SELECT RifCod, RifClass, RifDesc FROM Rifiuti ORDER
// BY RifCod" on the shared list recordset, closed afterwards). A catalogue that could not
// be read is no catalogue: empty, with the reason in `errore`.
QList<rigaCatalogo> leggiCatalogo(DbError *errore = nullptr);
// The nodes of the tree in the order they are added: the root, then one per row. A
// node hangs under the chapter or sub-chapter added last. `preselezione` gets the key
// of the waste-code node whose code is `codiceIniziale` ("" when none: only a waste
// code can be preselected).
QList<nodoCatalogo> nodiCatalogo(const QList<rigaCatalogo> &righe, const QString &codiceIniziale,
                                 QString *preselezione = nullptr);
// What the lower frame shows for a node: its code ("" for the root) and description.
QString codiceNodo(const QString &chiave);
QString descrizioneNodo(const QString &testo);
// Whether "Seleziona" is enabled for the node: not the root, and the code may be chosen
// under filtroRifiuto (asked silently).
bool nodoSelezionabile(const QString &chiave);

// ---- the window -------------------------------------------------------------------------

class rifTree : public QWidget {
    Q_OBJECT
public:
    // The window docked below the sheet of `dock` (nullptr: a free window, tests).
    explicit rifTree(sheetDock *dock, QWidget *parent = nullptr);
    ~rifTree() override;

    static const QString titolo;   // "Tabella rifiuti speciali"
    int HelpContextID = 35;

    // Builds the tree and preselects `codRifiuto`; the window is already shown. False
    // when the catalogue could not be read (the file in use asked about in place, any
    // other failure told): the window then closes again, never showing an empty tree.
    bool Visualizza(const QString &codRifiuto);

    QTreeWidget *tv = nullptr;
    slxLabel *Frame1 = nullptr;
    slxText *slt[2] = {nullptr, nullptr};
    slxLabel *labPer = nullptr;
    slxLabel *sllTool = nullptr;
    tbButton *tbb[2] = {nullptr, nullptr};   // "Seleziona", "Annulla"
    fndBar *fb = nullptr;

    QString codiceIniziale() const { return codiceIniziale_; }
    // The handlers, callable as the events do.
    void nodoClic(QTreeWidgetItem *node);
    void scegli();                 // "Seleziona", double click, Enter
    void annulla();                // "Annulla", Esc
    void trova(int modo);
    QTreeWidgetItem *nodo(const QString &chiave) const;
    bool chiusa() const { return chiusa_; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void disponi();

    QPointer<sheetDock> dock_;
    slxForm *form_ = nullptr;
    QString codiceIniziale_;
    bool chiusa_ = false;
};
