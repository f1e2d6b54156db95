/*
 * Decides what a waste-code grid may do with the current cell: which hint to show, whether an edit
 * may start, what Ins and CANC mean, and whether a typed code is accepted. The rules hold no grid
 * state and ask the sheet through righeCodici. The hint text links the steps: suggerimento chooses
 * it, and apreAlbero and confermaCanc later act on the words INS and CANC in it. A typed code goes
 * through confermaCodice, which changes the rows only after the last check.
 */
#include "grigliaCodici.h"
#include <memory>
#include "modFunz.h"
#include "modalClass.h"
#include "modMain.h"
#include "lookups.h"
#include "regoleFinestre.h"

namespace griglia {

const QString testoNuovo = QStringLiteral("[nuovo]");
const QString suggerimentoIns = QStringLiteral("Inserire codice rifiuto o tasto <INS> per lista rifiuti");
const QString suggerimentoCanc = QStringLiteral("Premere il tasto <CANC> per eliminare il rifiuto");
const QString testoElimina = QStringLiteral("rifiuto selezionato ed i relativi moduli,");
const QString msgCodiceErrato = QStringLiteral("Attenzione, codice rifiuto errato.");
const QString msgCodicePresente = regole::messaggio(regole::Tabella::RecImb, "rifCod", regole::Prova::UnaVoltaNellaScheda);

namespace {
bool rigaValida(const righeCodici &righe, int r) { return r >= 1 && r <= righe.numeroRighe(); }
} // namespace

bool righeCodici::presente(int r, const QString &codice) const { return presenteNellaSezione(*this, r, codice); }

QString suggerimento(const righeCodici &righe, int r, int c)
{
    if (c != 1 || !rigaValida(righe, r)) return QString();
    if (righe.segnaposto(r)) return suggerimentoIns;
    if (righe.eliminabile(r)) return suggerimentoCanc;
    return QString();
}

Modifica richiestaModifica(const righeCodici &righe, int r, int c)
{
    if (!rigaValida(righe, r)) return Modifica::Rifiutata;
    if (c == 1) return righe.segnaposto(r) ? Modifica::Codice : Modifica::Rifiutata;
    if (c == 3 || c == 4) {
        if (righe.segnaposto(r)) return Modifica::Rifiutata;
        // Title rows have an empty code, so this test also keeps their quantity and unit closed.
        if (righe.codice(r).trimmed().isEmpty() || righe.descrizione(r).trimmed().isEmpty()) return Modifica::Rifiutata;
        return Modifica::Valore;
    }
    return Modifica::Rifiutata;
}

bool apreAlbero(int keyCode, const QString &suggerimentoCorrente, bool inModifica)
{
    // The match is case-sensitive, so a reworded hint must keep INS in capitals or the key stops
    // working; confermaCanc depends on CANC in the same way.
    return keyCode == 45 && !inModifica && suggerimentoCorrente.contains(QLatin1String("INS"));
}

bool confermaCanc(const QString &suggerimentoCorrente)
{
    if (!suggerimentoCorrente.contains(QLatin1String("CANC"))) return false;
    return confermaElimina(testoElimina);
}

bool presenteNellaSezione(const righeCodici &righe, int r, const QString &codice)
{
    if (!rigaValida(righe, r)) return false;
    const int s = righe.sezione(r);
    if (s == 0) return false;
    const QString cod = codice.trimmed();
    for (int i = 1; i <= righe.numeroRighe(); ++i) {
        // Row r is skipped so that a code does not count as its own duplicate; the same code in
        // another section is allowed.
        if (i == r || righe.sezione(i) != s || righe.segnaposto(i)) continue;
        if (righe.codice(i).trimmed().compare(cod, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool formaCodice(const QString &codice)
{
    // One to six ASCII letters or digits pass: "150101" does, "15 01" and a seven-character text
    // do not.
    if (codice.isEmpty() || codice.size() > 6) return false;
    for (QChar ch : codice) {
        const char16_t u = ch.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!ok) return false;
    }
    return true;
}

Catalogo catalogoProgramma()
{
    Catalogo c;
    // Both lambdas outlive this function, and copies of the Catalogo must see the same flag, hence
    // shared ownership.
    auto nonLetto = std::make_shared<bool>(false);
    c.esiste = [nonLetto](const QString &codice, QString &descrizione) {
        // Without the coordinator the code counts as absent, not as unread, so confermaCodice
        // reports it as wrong.
        const modalClass::Ricerca r = modal ? modal->getRifiuto(Value(codice)) : modalClass::Ricerca::Assente;
        *nonLetto = r == modalClass::Ricerca::NonLetta;
        if (r != modalClass::Ricerca::Trovata) return false;
        descrizione = modal->descRifiuto;
        return true;
    };
    c.selezionabile = [](const QString &codice) { return rifiutoSelezionabile(codice, false); };
    c.nonLetto = [nonLetto] { return *nonLetto; };
    return c;
}

EsitoCodice confermaCodice(righeCodici &righe, int r, const QString &valore, const Catalogo &catalogo,
                           QString *codiceAccettato)
{
    const QString cod = valore.trimmed();
    if (cod.isEmpty()) return EsitoCodice::Vuoto;
    QString descrizione;
    // The form is tested first, so a malformed text never reaches the catalogue; a missing esiste
    // refuses every code.
    if (!formaCodice(cod) || !catalogo.esiste || !catalogo.esiste(cod, descrizione)) {
        // A catalogue that could not be read was told: the code is not called wrong.
        if (!formaCodice(cod) || !catalogo.nonLetto || !catalogo.nonLetto()) msgInfo(msgCodiceErrato);
        return EsitoCodice::Errato;
    }
    // No message here: the filter has already shown its own.
    if (catalogo.selezionabile && !catalogo.selezionabile(cod)) return EsitoCodice::NonSelezionabile;
    if (righe.presente(r, cod)) {
        msgInfo(msgCodicePresente);
        return EsitoCodice::Presente;
    }
    righe.diventaUtente(r, cod, descrizione);
    if (codiceAccettato) *codiceAccettato = cod;
    return EsitoCodice::Accettato;
}

} // namespace griglia
