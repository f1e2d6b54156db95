#pragma once
// The operation grids of a module window: one grid per operation position, each with
// one row per entry of a Codici list (code, description, quantity, unit), of which only
// quantity and unit are edited. Rows are neither added nor removed by the user.
//
// Used by the MG body (recovery, disposal, disposal under article 191) and by the DR
// modules of the vehicle, RAEE and packaging families (recovery list 11, disposal list
// 12). The grids hand their contents to and from the window-free operation rows
// (opRows.h), which load and save them.
#include <QList>
#include <QObject>
#include <functional>
#include "opRows.h"
#include "value.h"

class QWidget;
class slxGrid;

class griglieOperazioni : public QObject {
    Q_OBJECT
public:
    // How a family's grids look (twips widths; colours as BGR long values, 0x00BBGGRR).
    struct Aspetto {
        int larghezzaDescrizione = 5000;
        int larghezzaQuantita = 1600;
        int larghezzaUnita = 800;
        quint32 testoDescrizione = 64u;   // the colour of the description cells
    };

    explicit griglieOperazioni(QObject *parent = nullptr);

    // Adds a grid in `parent` with the description header `titolo`; its rows are the
    // entries of Codici list `lista` and they are stored with `posizione`.
    slxGrid *aggiungi(QWidget *parent, const QString &titolo, int lista, int posizione, const Aspetto &aspetto);
    slxGrid *aggiungi(QWidget *parent, const QString &titolo, int lista, int posizione)
    {
        return aggiungi(parent, titolo, lista, posizione, Aspetto());
    }
    const QList<slxGrid *> &griglie() const { return griglie_; }

    // Fills every grid from its list (one query), rows at 0 "Kg", the current cell on the
    // first quantity that takes an entry (row 1, column 2, unless the row is the landfill's:
    // slxGrid::primaCella). False (and the error box) when the lists cannot be read.
    bool caricaCodici(Connection &cn);
    // Per grid its position and codes (quantities 0).
    const QList<oprows::Griglia> &schema() const { return schema_; }

    // Every row back to 0 "Kg"; the current cell on the first quantity that takes an entry.
    // No change is counted.
    void azzera();
    // Puts the quantities of `griglie` (same layout as schema()) on screen, no change
    // counted.
    // The stored rows no grid row shows (`nonMostrate`) are kept, for the save.
    void imposta(const QList<oprows::Griglia> &griglie, const QList<oprows::Operazione> &nonMostrate = {});
    // What the grids show.
    QList<oprows::Griglia> valori() const;
    // The stored rows the grids do not show, kept as they were read.
    const QList<oprows::Operazione> &nonMostrate() const { return nonMostrate_; }
    // The grids' contents over the module's stored rows (read and distributed as
    // opRows loads them). False, with `errore`, when they cannot be read.
    bool mostra(Connection &cn, const oprows::Tabella &t, qint64 idModulo, DbError *errore = nullptr);

    // The text colour of the description cells (old BGR value); the rows already there
    // are painted again, with the grid's back colour as it is now.
    void coloraDescrizioni(quint32 testo);

    void setHelpContext(int id);
    // Whether `control` is one of the grids or inside one.
    bool contiene(const QWidget *control) const;

    // The rows that take no quantity: the landfill's operations (D1, D5, D12) in the
    // disposal grids of an MG module, which the file writes as the landfill quantity of
    // the same tab, never as a row (oprows::rigaDellaDiscarica). A set of grids is an MG
    // module's when it has a grid of position 3, article 191: no other module stores that
    // position (a DR module's grids, 1 and 2, take every operation). The quantity and
    // unit cells of such a row look locked; a key typed to start the edit of either is
    // refused at once while the row holds no quantity, and a quantity above 0 other than
    // the one the cell held is refused when the edit closes (a row stored by another
    // program may hold one: the user may keep it or clear it, never write another), each
    // time with msgDiscarica. Enter, F2 and a click still open the cell, so that the keys
    // that move through a grid pass over the row.
    bool senzaQuantita(int griglia, int riga) const;
    // "Attenzione," and the sentence that sends the quantity of operation `codice` to the
    // landfill field below the grid (campoDiscarica).
    static QString msgDiscarica(const QString &codice);
    // The caption of the landfill field below the MG disposal grids, without its ":".
    static const QString campoDiscarica;

    // When set and true, a cell refuses to start its edit (DR: a module never saved), and
    // says so: msgModificaNegata.
    std::function<bool()> modificaNegata;
    static const QString msgModificaNegata;
    // While true (the window is filling its controls), edits count no change.
    bool caricamento = false;

signals:
    // A cell's value was changed by the user.
    void modificato();

private:
    struct Definizione {
        int lista = 0;
        int posizione = 0;
    };
    QList<slxGrid *> griglie_;
    QList<Definizione> definizioni_;
    QList<oprows::Griglia> schema_;
    // What imposta showed: each row's stored key and its values as read; the stored rows
    // not shown.
    QList<oprows::Griglia> mostrate_;
    QList<oprows::Operazione> nonMostrate_;
    QList<quint32> coloriDescrizione_;
    void dipingiDescrizione(int griglia, int riga);
    void dipingiBloccata(int griglia, int riga);
    bool gestione() const;
    // Whether the edit opened in grid `griglia` at `riga`, `colonna` may write `valore`;
    // false after the message.
    bool ammessa(int griglia, int riga, int colonna, const Value &valore) const;
    Value inizioModifica_;
    int rigaModifica_ = 0;
    int colonnaModifica_ = 0;
};
