#pragma once
// Start-up steps that need no window: development mode from the command line, the
// registered user, the restore of the current declaration, the waste-code filter and
// the menu state that follows from the data.
#include <QString>
#include <QStringList>

class qubClass;
class dbClass;
struct DbError;
struct GiudizioSchema;

// Development mode: the command line (without the program name) is exactly
// "Sviluppo"; any other text, another letter case or further words mean off.
bool argomentiSviluppo(const QStringList &argsWithoutProgram);

// The registered user: ragSoc of the first row of Setup ("" when none or unreadable; a
// table that could not be read, the file in use by another program, says why in `errore`).
QString leggiUtente(dbClass &d, DbError *errore = nullptr);
// The same for the start-up and the linking: a file held by another program is asked about
// with "Riprova" and "Annulla" (read again at "Riprova"), any other failure told. False when
// the user could not be read: no registration is to be offered over a file that may have one.
bool leggiUtenteRiprovando(dbClass &d, QString &utente);
// True when the open current-year database holds every table and column of the program's
// schema, each of the type the program writes (giudicaSchema, the test of the linking); the
// judge's answer in `schema`. A structure that could not be read (the file in use by another
// program, a damaged page) answers false with the reason in its `errore`; false with no error
// is a file short of tables or columns.
bool databaseUtilizzabile(dbClass &d, GiudizioSchema *schema = nullptr);

// Restores the current declaration named by [Qub] Sa1ID: when its SezAnag row joins
// with its municipality and province, Sa1ID, CodiceFiscale, RifID and IntID are set
// and the status-bar text is returned in `pannello`; otherwise Sa1ID becomes 0.
// Returns whether a declaration is current.
bool ripristinaDichiarazione(qubClass &q, dbClass &d, QString *pannello);

// Status-bar text of a declaration: name, " - U. L.: ", street, number, municipality
// and province abbreviation in brackets; a Null part gives nothing.
QString testoDichiarante(const QString &ragSoc, const QString &via, const QString &civico,
                         const QString &comDesc, const QString &prvSigla);

// Status-bar text of the declaration with this saID, "" when it does not join.
QString testoDichiarazione(dbClass &d, int saID);

// The waste-code filter from the settings value: its length when 2 or 4, else 0.
int calcolaFiltroRifiuto(const QString &valore);

// What the menus allow, from the state of the data.
struct StatoMenu {
    bool utente = false;            // a user is registered: SA1, tools and printing
    bool dichiarazione = false;     // a declaration is current: the other sheets
    bool anagraficheAnnoPrecedente = false; // the previous year's database is open
};
StatoMenu statoMenu(const QString &utente, int sa1ID, bool oldDbOpened);

// "&" doubled, for a label that would take it as an access key.
QString raddoppiaAmpersand(const QString &s);
