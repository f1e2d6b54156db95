#pragma once
// Helpers of the print tests.
//
// Sessione: a fresh fixture database in a temporary folder, published as the
// process-wide settings, data-access and dialog objects (as the program does), the
// program folder pointed at the temporary folder and the PDF viewer replaced by a
// recorder of the paths it is handed.
//
// Fixture declarations: `Dichiarazione` inserts a SezAnag row with every registry
// field filled (override what a test needs); `riga` inserts a row of any table of the
// declaration tree and returns its key. Printouts of the other communications add
// their own small builders on top of `riga`.
//
// PDF checks: the command-line tools qpdf, pdfinfo, pdftotext (plain and -bbox) and
// pdftoppm (pixel probes), positions in centimetres from the bottom left corner.
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include "value.h"

class QDialog;
class qubClass;
class dbClass;
class modalClass;
class slxButton;

namespace printtest {

class Sessione {
public:
    Sessione();
    ~Sessione();
    Sessione(const Sessione &) = delete;
    Sessione &operator=(const Sessione &) = delete;

    QTemporaryDir dir;
    QString cartella;          // the program folder of the run (ends with "/")
    QString dbPath;
    QStringList aperti;        // every path handed to the viewer, in order
    std::unique_ptr<qubClass> settings;
    std::unique_ptr<dbClass> data;
    std::unique_ptr<modalClass> coordinator;

    // Runs a statement on the session's database; fails the test on error.
    void exec(const QString &sql, const QList<Value> &params = {});
    // PDF files of the program folder matching a wildcard, sorted.
    QStringList pdf(const QString &filtro = QStringLiteral("*.pdf")) const;
    QString percorso(const QString &nome) const { return cartella + nome; }
};

// ---- fixture declarations ------------------------------------------------------------
using Colonne = QList<QPair<QString, Value>>;

// Inserts a row into `tabella` (bound values) and returns its key; fails on error.
qint64 riga(const QString &tabella, const Colonne &colonne);

// A declaration with every registry field filled: local unit in Rome, registered
// office in Milan. `altre` overrides or adds columns.
struct Dichiarazione {
    QString codFisc = QStringLiteral("RSSMRA80A01H501U");
    QString ragSoc = QStringLiteral("ROSSI SPA");
    Colonne altre;
};
int dichiarazione(const Dichiarazione &d = Dichiarazione());
int dichiarazione(const QString &ragSoc, const Colonne &altre = {});

// The waste communication: RIF and INT sheets with their modules and the MG
// operation rows. `altre` overrides or adds columns.
int schedaRif(int saID, const QString &rifCod, const Colonne &altre = {});
int moduloRif(int rifID, int tipoMod, const Colonne &altre = {});
// One operation row of an MG module (RecRif), values as given (Null included).
void operazioneRif(int mrID, const Value &posizione, const Value &codice, const Value &qta, const Value &umi);
int schedaInt(int saID, const QString &rifCod, const Colonne &altre = {});
int moduloInt(int intID, int tipoMod, const Colonne &altre = {});
// Replaces lists 1 and 2 of Codici with the shipped ones (R1-R13, D1-D15).
void listeOperazioniSpedite();

// ---- the print dialogs ------------------------------------------------------------------
// One of the two dialogs of the menu "Stampe" (`elenco`: the list's, else the declaration's),
// shown and given the keyboard (`attiva` false when it never got it), with its "Stampa".
struct DialogoStampa {
    std::unique_ptr<QDialog> finestra;
    slxButton *stampa = nullptr;
    bool attiva = false;
};
DialogoStampa dialogoStampa(bool elenco);

// ---- PDF checks ----------------------------------------------------------------------
struct Uscita {
    int codice = -1;
    QString out;
    QString err;
};
Uscita esegui(const QString &programma, const QStringList &argomenti);

bool qpdfCheck(const QString &pdf, QString *dettaglio = nullptr);
int pagine(const QString &pdf);
QString info(const QString &pdf, const QString &chiave);   // a line of pdfinfo ("Title", "Page size")
// The text of one page (1-based; 0: all), blanks collapsed to one.
QString testo(const QString &pdf, int pagina = 0);

// A word of pdftotext -bbox, in centimetres from the bottom left corner of the page.
struct Parola {
    QString testo;
    double x0, x1;    // left and right edge
    double y0, y1;    // bottom and top of the word's box
};
QList<Parola> parole(const QString &pdf, int pagina);
// The words equal to `t` on a page.
QList<Parola> trova(const QString &pdf, int pagina, const QString &t);

// A page rendered at `dpi`; pixel probes by centimetres.
QImage immagine(const QString &pdf, int pagina, int dpi = 100);
// True when the square of `lato` cm centred on (x, y) cm holds a dark pixel.
bool inchiostro(const QImage &img, double x, double y, double lato = 0.1, int dpi = 100);

} // namespace printtest
