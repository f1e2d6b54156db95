#pragma once
// The firm a code names, looked up in SA1 or in a module of any family after whatever
// window last chose or wrote a firm: the program started in this process with every
// window it has (registry, the module families, export, print, import), over a fixture
// database with two declarations (ROSSI SPA, current, and BETA SRL), the sheets of every
// family and a firm of the register with its address and telephone (TRASPORTI SRL).
//
// The windows are worked as a user works them: keys and clicks; the modal windows (the
// tools, the lists) are driven inside the runner while they are open.
#include <QDialog>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include "famiglieTest.h"
#include "value.h"

class counterpart;
class QRadioButton;
class moduleFrame;
class SezAnag;

namespace dittetest {

// Registers every window the program has (registry, the module families, verification,
// export, import, print), for a program started in the test's process.
void registraTutto();

// The firm of the register the tests look up: TRASPORTI SRL, VIA DEL PORTO 1, 20121
// MILANO, telephone 02 7770002.
inline const char *const codiceRegistro = "00743110157";
// The declaration the lists choose: BETA SRL, whose fiscal code is not in the register.
inline const char *const nomeBeta = "BETA SRL";
// A valid Italian VAT number (eleven digits, its check digit right) made from `n`.
QString partitaIva(int n);
// What the register window writes over the firm of codiceRegistro (Prova::cambiaNelRegistro).
inline const char *const nomeNuovoRegistro = "TRASPORTI NUOVI SRL";
inline const char *const nomeCorrettoRegistro = "TRASPORTI CORRETTI SRL";
inline const char *const viaCorrettaRegistro = "VIA DEL MOLO";

// Every module family that looks a code up, as famiglietest::apriModulo names them; and
// those with the sides "Italia" and "Estero".
inline const char *const famiglie[] = {"RT",      "DR",      "TE",      "UO",      "UD",      "RT-VEIC", "DR-VEIC",
                                       "TE-VEIC", "RT-RAEE", "DR-RAEE", "TE-RAEE", "RT-IMB",  "DR-IMB",  "TE-IMB"};
bool carrier(const QString &famiglia);
// The column "famiglia", a row for each family (with a prefix in the row's name).
void righeFamiglie(const QString &prefisso = QString());
// The same for the families named.
void righeFamiglie(std::initializer_list<const char *> nomi);
// The columns "famiglia" and the Boolean `colonna`: a row for each family of `nomi` with
// each value, named after the family and `falso` or `vero` (a row `salta` says no to left out).
void righeFamiglieESi(const QList<const char *> &nomi, const char *colonna, const QString &falso, const QString &vero,
                      const std::function<bool(const QString &famiglia, bool valore)> &salta = {});
// A second firm of the register (Prova::bonifiche), in Bari.
inline const char *const codiceBonifiche = "04111222339";
inline const char *const nomeBonifiche = "BONIFICHE EMILIA S.P.A.";
// An answer's name in a row's name: "Si", "No", "Annulla".
QString nomeRisposta(int risposta);
// While it lives, what each box shows of the module `cp` while it is up: "code|name".
struct CoppieAiBox {
    QStringList viste;
    explicit CoppieAiBox(counterpart *cp);
    ~CoppieAiBox();
};

// ---- the program ----------------------------------------------------------------------

// The test class: before the first test a fresh fixture database in `dir_` (`db_`) with
// the declarations ROSSI SPA (`sa_`, current) and BETA SRL (`beta_`), the sheets of
// `schede_`, the firm TRASPORTI SRL in the register; the program started over it with
// every window, its main window shown 1280 x 900 and active. After each test every
// window is closed without saving and the modal windows are answered Cancel again; after
// the last one the program is closed.
class Prova : public QObject {
    Q_OBJECT
protected:
    QTemporaryDir dir_;
    QString db_;
    int sa_ = 0, beta_ = 0;
    famiglietest::Schede schede_;

    // The register's row of a code: "ragSoc|prvIstat|comIstat|via|civico|cap|prefTel|telefono"
    // (Null as empty); "" when the code is not there.
    QString registro(const QString &codice) const;

    // A new module of `famiglia` over the sheets of the database `db` (db_ when empty),
    // `codice` typed in it: what it shows (mostrato), the window then closed unsaved.
    QString mostratoInNuovo(const QString &famiglia, const QString &codice, const QString &db = QString());
    // The same, then the module saved with Tab after Tab (salvaConTab): what it showed and
    // what it stored (salvato; "" when it was not saved).
    struct Esito {
        QString mostrato, salvato;
    };
    Esito cercaESalva(const QString &famiglia, const QString &codice, const QString &db = QString());

    // The register's row of TRASPORTI SRL as the fixture has it.
    void ripristina();
    // The register's row of BONIFICHE EMILIA S.P.A. (codiceBonifiche): VIA STALINGRADO 12,
    // 40128, province 72, municipality 6 (BARI).
    void bonifiche();
    // What the register window does to the firm of the code.
    enum class NelRegistro {
        Modifica,          // a new name and telephone saved, the register closed by its "Chiudi"
        Elimina,           // "Elimina" answered "Sì", the register closed by its "Chiudi"
        CorreggiEScegli,   // the name and the street corrected and saved, then "Seleziona"
        Scegli,            // "Seleziona", nothing changed
    };
    // The register opened by `bottone`: the row of `codice` (codiceRegistro when empty)
    // clicked, then what `cosa` says, the edit panel closed after its save. True when the
    // register opened.
    static bool cambiaNelRegistro(QWidget *bottone, bool elimina);
    static bool cambiaNelRegistro(QWidget *bottone, NelRegistro cosa, const QString &codice = QString());
    // The same, the register opened by `apri` (a click, an access key).
    static bool cambiaNelRegistro(const std::function<void()> &apri, NelRegistro cosa, const QString &codice = QString());
    // The row of module `id` of the window's table: "codFisc|ragSoc|comIstat|nazID".
    QString riga(moduleFrame *w, int id) const;
    // The rows of the window's kind, "codFisc|ragSoc", in key order.
    QStringList righe(moduleFrame *w) const;
    // The modules of the window's kind stored under `codice`.
    qint64 moduliDel(moduleFrame *w, const QString &codice) const;
    // The window shows a new module: the navigator's caption, or "[Nuovo]" the list's item.
    static bool mostraNuovo(moduleFrame *w);
    // A click on an option's round mark.
    static void clicOpzione(QRadioButton *r);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
};

// ---- modal windows ---------------------------------------------------------------------

// While installed, each modal window the program opens is handed to the step given for
// its class (its meta-object's class name) and its result is what the step returns; a
// window of another class is answered Cancel (and recorded in `altri`).
using Passo = std::function<int(QDialog *)>;
class Regia {
public:
    Regia();
    ~Regia();
    Regia &quando(const QString &classe, Passo passo);
    QStringList altri;

private:
    QHash<QString, Passo> passi_;
};
// A modal window shown and made active, as the user has it.
void mostra(QDialog *d);
// In the list of declarations: the row of `nome` clicked, "Seleziona" clicked. The result.
int scegliDichiarazione(QDialog *lista, const QString &nome);

// ---- the windows that choose a declaration -----------------------------------------------

// The window of the menu entry `voce` (a modal window of class `classe`) shown; its
// button `lista` clicked, `nome` chosen in the list of declarations; what the window then
// shows as the declaration chosen (`scelta`); its button `chiudi` clicked. "" when the
// list did not open.
QString listaDallaFinestra(const QString &voce, const char *classe, const std::function<QWidget *(QDialog *)> &lista,
                           const std::function<QString(QDialog *)> &scelta, const std::function<QWidget *(QDialog *)> &chiudi,
                           const QString &nome);
// "Utilità" › "Esportazioni" › "Estrazione delle dichiarazioni", "Lista", the declaration of
// `nome` chosen, "Chiudi". What the wizard then showed as the declaration chosen ("" when
// the list did not open).
QString listaDallEsportazione(const QString &nome);
// "Stampe" › "Dichiarazione", "Seleziona dichiarazione", `nome` chosen, "Chiudi": the
// name the dialog then showed.
QString listaDallaStampa(const QString &nome);
// SA1 from its menu, its list of declarations, `nome` chosen, SA1 closed: the name SA1
// then showed.
QString listaDaSA1(const QString &nome);

// ---- modules -----------------------------------------------------------------------------

// The module window of `famiglia` on a new module (famiglietest::moduloNuovo), its
// counterpart block in `cp`.
moduleFrame *nuovoModulo(const QString &famiglia, const famiglietest::Schede &schede, const QString &db, counterpart *&cp);
// The code field clicked, `codice` typed, Tab: the look-up of the code.
void digitaCodice(counterpart *cp, const QString &codice);
// The code field clicked, its text typed over with `codice` (then Tab, when `tab`).
void sopra(counterpart *cp, const QString &codice, bool tab = true);
// What the module shows of its counterpart: "name|municipality|street|number" (a carrier:
// the name alone).
QString mostrato(counterpart *cp);
// From where the focus is, Tab after Tab to "Salva modulo", typing only the quantity of the
// module (5) and nothing where the counterpart stands; Space there. True when it was
// saved (the module has its key).
bool salvaConTab(moduleFrame *w, counterpart *cp);
// What the module stored: "ragSoc|prvIstat|comIstat|via|civico" (Null as empty; a
// carrier: ragSoc alone).
QString salvato(const QString &db, moduleFrame *w);
// The register's firm as a module shows it (mostrato) and stores it (salvato), from the
// register's row of a code (Prova::registro).
QString comeMostrata(const QString &riga, bool trasportatore, const QString &comune);
QString comeSalvata(const QString &riga, bool trasportatore);

// ---- SA1 ---------------------------------------------------------------------------------

// SA1 opened from its menu.
SezAnag *apriSA1();
// "Nuova dic." clicked, `codice` typed in the fiscal code, Tab: what SA1 then shows of the
// declarant: "name|street|prefix|telephone" of the local unit and "street|prefix|telephone"
// of the registered office.
QString nuovaDichiarazione(SezAnag *s, const QString &codice);
// Every field a save requires that is still empty typed, then "Salva": true when saved.
bool completaESalva(SezAnag *s);
// SA1 closed by its "Chiudi", a question about unsaved changes answered No.
void chiudiSA1(SezAnag *s);
// The telephones SezAnag stored for the code: "prefTel|telefono|slPrefTel|slTelefono".
QString telefoniSalvati(const QString &db, const QString &codice);

} // namespace dittetest
