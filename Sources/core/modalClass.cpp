#include "modalClass.h"
#include "dbClass.h"
#include "mainStartup.h"
#include "errinfo.h"
#include "modFunz.h"
#include "modMain.h"
#include "msgservice.h"
#include "qubClass.h"
#include "vb.h"
#include "strada.h"

#include <optional>

#include <QHash>

namespace {
struct Registry {
    QHash<int, modalClass::Opener> openers;
    std::function<bool(int)> cambiaForm;
    std::function<void()> abilitaMenu;
    std::function<void(const QString &)> mostraUtente;
};
Registry &registry()
{
    static Registry r;
    return r;
}
} // namespace

void modalClass::setOpener(Dialog which, Opener opener)
{
    if (opener) registry().openers.insert(int(which), std::move(opener));
    else registry().openers.remove(int(which));
}

bool modalClass::hasOpener(Dialog which)
{
    return registry().openers.contains(int(which));
}

void modalClass::setCambiaForm(std::function<bool(int)> fn) { registry().cambiaForm = std::move(fn); }
void modalClass::setAbilitaMenu(std::function<void()> fn) { registry().abilitaMenu = std::move(fn); }
void modalClass::setMostraUtente(std::function<void(const QString &)> fn) { registry().mostraUtente = std::move(fn); }

void modalClass::clearOpeners()
{
    registry() = Registry();
}

bool modalClass::apri(Dialog which)
{
    // A copy: the opener may register or remove openers while its window is open.
    const Opener op = registry().openers.value(int(which));
    if (!op) return false;
    // What the window lists is read as one reading of the file, taken before it opens:
    // "Annulla" at the file in use opens nothing. The linking window reads nothing of the
    // current file: it is how the user reaches another one, whatever this one's state.
    std::optional<Strada> strada;
    if (which != Dialog::Connect) {
        strada.emplace();
        if (!*strada) return false;
    }
    op(*this);
    return true;
}

bool modalClass::cambia(int formId)
{
    return !registry().cambiaForm || registry().cambiaForm(formId);
}

// ---- Firms register and waste catalogue ------------------------------------------

modalClass::Ricerca modalClass::getDitta(const Value &codFisc)
{
    const QString code = nullToStr(codFisc);
    if (code.isEmpty()) {
        dimenticaDitta();
        return Ricerca::Assente;
    }
    // Always the register of the database open now: whatever window last wrote it, what
    // the fields hold may be another firm's, or this one's before an edit. A register that
    // could not be read is told where the look-up stands, never taken for a firm missing.
    Ricerca esito = Ricerca::NonLetta;
    ripetiSeInUso([&] {
        DbError e;
        esito = caricaDitta(code, &e);
        return e;
    }, titoloConnessione());
    return esito;
}

void modalClass::dimenticaDitta()
{
    ditta_ = Ditta();
}

modalClass::Ricerca modalClass::caricaDitta(const QString &codFisc, DbError *errore)
{
    if (errore) *errore = {};
    if (!db) {
        dimenticaDitta();
        return Ricerca::Assente;
    }
    if (!db->listRsOpen(QStringLiteral("SELECT * FROM Ditte WHERE (CodFisc = ?)"), {Value(codFisc)})) {
        const DbError e = db->listRs.lastError();
        db->listRs.close();
        // No firm is held after a look-up that found none, or could not read: the fields
        // never describe a firm other than the one asked for.
        dimenticaDitta();
        if (!e.isError()) return Ricerca::Assente;
        if (errore) *errore = e;
        return Ricerca::NonLetta;
    }
    const Recordset &rs = db->listRs;
    Ditta d;
    d.codFisc = rs.field(QStringLiteral("codFisc"));
    d.ragSoc = rs.field(QStringLiteral("ragSoc"));
    d.prvIstat = rs.field(QStringLiteral("prvIstat"));
    d.comIstat = rs.field(QStringLiteral("comIstat"));
    d.via = rs.field(QStringLiteral("via"));
    d.civico = rs.field(QStringLiteral("civico"));
    d.cap = rs.field(QStringLiteral("cap"));
    d.prefTel = rs.field(QStringLiteral("prefTel"));
    d.telefono = rs.field(QStringLiteral("telefono"));
    db->listRs.close();
    ditta_ = d;
    return Ricerca::Trovata;
}

bool modalClass::salvaDitta(const Ditta &nuova, int Completa)
{
    if (!db) return false;
    const QString code = nullToStr(nuova.codFisc);
    if (vb::Trim(code).isEmpty()) {
        Err().Raise(94, QStringLiteral("Uso non valido di Null: codice fiscale mancante"), QStringLiteral("modalClass.salvaDitta"));
        return false;
    }
    Recordset rs = db->qubRs(QStringLiteral("SELECT * FROM Ditte WHERE (CodFisc = ?)"), {Value(code)},
                             Recordset::Optimistic, QStringLiteral("Ditte"), QStringLiteral("codFisc"));
    if (!rs.isOpen()) {
        setErrFromDb(rs.lastError());
        dimenticaDitta();
        return false;
    }
    bool ok = true;
    if (rs.EOF_()) {
        rs.AddNew();
        rs.setField(QStringLiteral("codFisc"), Value(code));
        rs.setField(QStringLiteral("ragSoc"), nuova.ragSoc);
        if (Completa != 0) {
            rs.setField(QStringLiteral("prvIstat"), nuova.prvIstat);
            rs.setField(QStringLiteral("comIstat"), nuova.comIstat);
            rs.setField(QStringLiteral("via"), nuova.via);
            rs.setField(QStringLiteral("civico"), nuova.civico);
            rs.setField(QStringLiteral("cap"), nuova.cap);
        }
        if (Completa > 1) {
            rs.setField(QStringLiteral("prefTel"), nuova.prefTel);
            rs.setField(QStringLiteral("telefono"), nuova.telefono);
        }
        ok = rs.Update();
        if (!ok) {
            setErrFromDb(rs.lastError());
            rs.CancelUpdate();
        }
    }
    rs.close();
    // The fields describe the firm as the register now holds it: the one just added (the
    // columns not written Null) or the one that was there, never what the caller passed.
    DbError e;
    if (ok && caricaDitta(code, &e) != Ricerca::Trovata) {
        if (!e.isError()) e = DbError{1, QStringLiteral("La ditta %1 non è in archivio.").arg(code)};
        setErrFromDb(e);
        ok = false;
    }
    if (!ok) dimenticaDitta();
    return ok;
}

modalClass::Ricerca modalClass::getRifiuto(const Value &codRif)
{
    const QString code = nullToStr(codRif);
    if (code.isEmpty()) return Ricerca::Assente;
    if (codiceRifiuto == code) return Ricerca::Trovata;
    if (!db) return Ricerca::Assente;
    bool trovato = false;
    if (!ripetiSeInUso([&] {
            trovato = db->listRsOpen(QStringLiteral("SELECT * FROM Rifiuti WHERE (rifCod = ?)"), {Value(code)});
            return trovato ? DbError() : db->listRs.lastError();
        }, titoloConnessione())) {
        db->listRs.close();
        return Ricerca::NonLetta;
    }
    if (!trovato) return Ricerca::Assente;
    const Recordset &rs = db->listRs;
    codiceRifiuto = nullToStr(rs.field(QStringLiteral("rifCod")));
    descRifiuto = nullToStr(rs.field(QStringLiteral("rifDesc")));
    Pericoloso = nullToStr(rs.field(QStringLiteral("rifClass"))) == QLatin1String("P");
    return Ricerca::Trovata;
}

// ---- Pick lists ------------------------------------------------------------------

bool modalClass::showDitte(const Value &codFisc)
{
    Status = false;
    Key = codFisc;
    // The firm chosen is read in the same road as the list.
    const Strada strada;
    if (!strada) return false;
    apri(Dialog::Ditte);
    if (Status) Status = getDitta(Key) == Ricerca::Trovata;
    return Status;
}

bool modalClass::showDichiarazioni(int Sa1ID, const QString &cFisc)
{
    Status = false;
    Key = Value(Sa1ID);
    Codice = Value(cFisc);
    apri(Dialog::Dichiarazioni);
    return Status;
}

bool modalClass::showModuli(const QString &Intestazione, Recordset &rs, const Value &moduliRT_SP)
{
    Status = false;
    if (rs.RecordCount() < 2) {
        showMsg(QStringLiteral("Lista non disponibile."), vbInformation);
        return false;
    }
    Codice = Value(Intestazione);
    Cursore = &rs;
    cursorBookMark = double(rs.bookmark());
    showModuliRT_SP = moduliRT_SP.toBool();
    apri(Dialog::Moduli);
    Cursore = nullptr;
    return Status;
}

bool modalClass::showRegCE(const QString &regCod)
{
    Status = false;
    Key = Value(regCod);
    apri(Dialog::RegCE);
    return Status;
}

bool modalClass::showAttEco(const QString &codAttEco)
{
    Status = false;
    Key = Value(codAttEco);
    apri(Dialog::AttEco);
    return Status;
}

// ---- Tool dialogs ----------------------------------------------------------------

void modalClass::showConnect()
{
    Status = false;
    if (!cambia(102)) return;
    apri(Dialog::Connect);
    // A user the file did not give (held by another program, and "Annulla") is no file
    // without a user: no registration is offered over it.
    if (Status && qub && qub->Utente.isEmpty() && (!db || leggiUtenteRiprovando(*db, qub->Utente))) {
        if (!qub->Utente.isEmpty()) {
            if (registry().mostraUtente) {
                QString t = qub->Utente;
                t.replace(QLatin1Char('&'), QLatin1String("&&"));
                registry().mostraUtente(t);
            }
        } else {
            showRegistra();
        }
    }
    if (registry().abilitaMenu) registry().abilitaMenu();
}

void modalClass::showRegistra()
{
    Status = false;
    // The question of the file in use comes before the switch closes anything.
    const Strada strada;
    if (!strada) return;
    if (!cambia(103)) return;
    apri(Dialog::Registra);
    if (Status) apri(Dialog::ImportAnag);
}

void modalClass::showExport()
{
    Status = false;
    // The question of the file in use comes before the switch closes anything.
    const Strada strada;
    if (!strada) return;
    if (!cambia(104)) return;
    apri(Dialog::Export);
}

void modalClass::showVerifica(int Modo, int pCodice, bool flagExp)
{
    Status = false;
    // The question of the file in use comes before the switch closes anything.
    const Strada strada;
    if (!strada) return;
    if (!cambia(101)) return;
    checkMode = Modo;
    checkCode = pCodice;
    checkExp = flagExp;
    apri(Dialog::Verifica);
}
