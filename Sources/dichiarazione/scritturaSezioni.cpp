/*
 * Turns the packaging, RAEE and vehicle sheets of one declaration into lines, through one shared
 * routine and three small classes that supply its tables, records and opening fields. For each
 * sheet, scrivi reserves the sheet's line, sorts the rows and the modules by code and merges the
 * two lists into passi_, a list of steps. scriviPassi then writes the steps in order, adding an
 * empty row line where a code's modules need one, and the materials and the reserved line are
 * filled last. The cursors, the steps, the kind and the opening fields belong to the sheet in work
 * and are set again for the next one, in the order scrivi follows. A refusal by the writer leaves
 * through all of these methods at once.
 */
#include "scritturaSezioni.h"
#include "comando.h"
#include "formaNormale.h"

namespace scrittura {

using modello::Tabella;

namespace {

// A Null code becomes an empty one, which sorts before any other code and equals a stored empty
// text.
QByteArray codiceDi(const Value &v) { return v.isNull() ? QByteArray() : v.toString().toUtf8(); }

// Byte order, as SQLite's BINARY collation.
int confrontaCodici(const QByteArray &a, const QByteArray &b)
{
    // The common length is compared first and the shorter code wins a tie: "1501" against "150101"
    // agrees on four bytes, so the result is -1.
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // char may be signed, and bytes from 0x80 up would then sort before the ASCII ones.
        const auto x = static_cast<unsigned char>(a.at(i)), y = static_cast<unsigned char>(b.at(i));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The ordinal of the first field of a record with a role (0: none).
int campoRuolo(int tipo, tracciato::Ruolo r)
{
    // The result is handed to riempi as its `fino`, where 0 means to the end of the line.
    const tracciato::Campo *c = tracciato::campoDi(tipo, r);
    return c ? c->numero : 0;
}

} // namespace

// ---- The merged section ---------------------------------------------------------------------

bool SezioneUnita::prepara(Connection &, QString *) { return true; }

// Does not return, since rifiutaDichiarazione unwinds the line being built; its callers go on only
// with operations named once.
void SezioneUnita::rifiutaRipetuta(int tipo, const Value &codice, int numero, const QString &modulo, const QString &operazione) const
{
    w_->rifiutaDichiarazione(tipo, QStringLiteral("codice rifiuto %1, modulo %2 n. %3").arg(codice.toString(), modulo).arg(numero),
                             QStringLiteral("l'operazione %1 vi è indicata più volte e il file la riporta una volta sola").arg(operazione));
}

// Starts a sheet's row or module line: the declaration's prefix, then the fields apriFoglio
// returned for the current sheet. Packaging has none, a vehicle sheet its kind, a RAEE sheet its
// section and category.
Riga SezioneUnita::inizio(int tipo) const
{
    Riga r = w_->inizia(tipo);
    for (const Value &v : apertura_) r << v;
    return r;
}

// Writes the sheets of one declaration one after the other. The helpers reach the writer and the
// rows through w_ and dich_, which are set on entry, so they work only while this call runs.
void SezioneUnita::scrivi(expClass &w, const modello::Dichiarazione &dich)
{
    w_ = &w;
    dich_ = &dich;
    const Tabella &fogli = dich[d_.tavolaSezione], &righe = dich[d_.tavolaRighe], &moduli = dich[d_.tavolaModuli];
    // One packaging sheet per declaration: a second would be left out of the file.
    if (d_.unFoglio && fogli.righe() > 1)
        w.rifiutaDichiarazione(d_.tipoFoglio, QStringLiteral("scheda IMB"),
                               QStringLiteral("la dichiarazione ha %1 schede IMB e il file ne riporta una sola").arg(fogli.righe()));
    // Rows and modules are grouped by the key of their sheet, the operations by the key of their
    // module. A sheet or module without children gets an empty group and needs no case of its own.
    const auto gRighe = perPadre(righe);
    const auto gModuli = perPadre(moduli);
    operazioni_ = perPadre(dich[d_.tavolaOperazioni]);
    const int cCodR = righe.colonna("rifCod"), cPos = righe.colonna("Posizione");
    const char *genereFogli = modello::defTavola(d_.tavolaSezione).genere;
    const int cCodM = moduli.colonna("rifCod"), cTipo = moduli.colonna(modello::defTavola(d_.tavolaModuli).genere),
              cFlag = moduli.colonna("mbFlag");

    // Sheets go by kind, then by the section's own column, then by key: for RAEE all sheets of one
    // kind together, by srRAEE within it. A table with no kind column is ordered by key alone.
    std::vector<int> ordine;
    {
        const int a = genereFogli ? fogli.colonna(genereFogli) : -1;
        const int b = d_.ordineFogli ? fogli.colonna(d_.ordineFogli) : -1;
        ordine = a < 0 ? ordina(fogli, {}, tutte(fogli)) : b < 0 ? ordina(fogli, {{a}}, tutte(fogli)) : ordina(fogli, {{a}, {b}}, tutte(fogli));
    }
    if (d_.unFoglio && ordine.size() > 1) ordine.resize(1);
    for (const int f : ordine) {
        const qint64 id = fogli.chiave(f);
        // The sheet's line stands before its rows and modules in the file but is filled after
        // them; the index keeps its place.
        const int riservata = w.riserva(d_.tipoFoglio);
        // The kind must be known before apriFoglio, whose overrides choose the section's text by
        // it. genereNoto refuses a kind the layout does not list.
        genere_ = genereFogli ? w.genereNoto(d_.tavolaSezione, fogli, f) : 0;
        apertura_ = apriFoglio(w, fogli, f);
        // Module numbers come from these counts, so they start again from 1 in each sheet.
        w.azzeraConteggi();

        righe_.clear();
        for (const int i : ordina(righe, {{cCodR}, {cPos}}, gRighe.value(id))) {
            // A position by the one whole-number rule (Null 0; one not whole is none).
            qint64 p = 0;
            // -1 matches none of the positions 1 to 4, so such a row is never paired with a module
            // group; the merge by position still writes it, on its own.
            if (!interoONullo(righe.valore(i, cPos), &p)) p = -1;
            righe_.push_back({codiceDi(righe.valore(i, cCodR)), p, i});
        }
        // Modules in order of code (byte order), kind, (packaging) origin group, key.
        std::vector<int> m = gModuli.value(id);
        m = d_.perPosizione ? ordina(moduli, {{cTipo}, {cFlag, false, true}}, m) : ordina(moduli, {{cTipo}}, m);
        // The sort must be stable: modules of one code keep the order by kind, flag and key just
        // given. The merge needs both lists in the same byte order of codes, and modules of one
        // kind next to each other.
        std::stable_sort(m.begin(), m.end(), [&](int a, int b) {
            return confrontaCodici(codiceDi(moduli.valore(a, cCodM)), codiceDi(moduli.valore(b, cCodM))) < 0;
        });
        moduli_.clear();
        for (const int i : m) {
            Modulo x;
            x.riga = i;
            x.codice = codiceDi(moduli.valore(i, cCodM));
            x.tipo = w.genereNoto(d_.tavolaModuli, moduli, i);
            // An RT module's surface (a Null flag counts as 0, one not whole is no group).
            x.gruppo = 4;
            // For a module of kind 1 the flag replaces the 4. The other kinds keep it, so the
            // merge by position reaches them in its last turn, after the surfaces 1 to 3.
            if (x.tipo == 1 && !interoONullo(moduli.valore(i, cFlag), &x.gruppo)) x.gruppo = -1;
            moduli_.push_back(std::move(x));
        }
        ir_ = im_ = 0;
        passi_.clear();
        if (d_.perPosizione) unisciPerPosizione();
        else unisci();
        scriviPassi(righe);

        materiali(w, fogli, f);
        Riga r = w.inizia(d_.tipoFoglio);
        // The sheet line: the fields that open the sheet's lines are its own first fields.
        for (const Value &v : apertura_) {
            // Only the kind's text is repeated here. On a RAEE sheet the loop writes the section
            // and stops at the category, which is left to riempi.
            if (r.campo() && r.campo()->ruolo == tracciato::Ruolo::Genere) r << v;
            else break;
        }
        w.riempi(r, d_.tavolaSezione, fogli, f, genere_);
        w.sostituisci(riservata, d_.tipoFoglio, r);
    }
    // Nothing counted in the last sheet is left for what is written next.
    w.azzeraConteggi();
    w_ = nullptr;
    dich_ = nullptr;
}

// Compares the codes under the two cursors: negative when the next row has no module, positive
// when the next module has no row. A finished list counts as greater than any code, so the other
// one runs out to its end.
int SezioneUnita::confronta() const
{
    const bool fineR = ir_ >= righe_.size(), fineM = im_ >= moduli_.size();
    if (fineR || fineM) return fineR == fineM ? 0 : (fineR ? 1 : -1);
    return confrontaCodici(righe_[ir_].codice, moduli_[im_].codice);
}

// The first row of a code takes all the code's modules, and its further rows follow alone. Rows A,
// A, B with modules A, A, C give: row A, module A, module A, row A, row B, empty row C, module C.
void SezioneUnita::unisci()
{
    while (ir_ < righe_.size() || im_ < moduli_.size()) {
        const int c = confronta();
        if (c < 0) {
            mettiRiga();
        } else if (c == 0) {
            mettiRiga();
            mettiModuli(true, 0, 0);
        } else {
            mettiRigaVuota(moduli_[im_].codice, 0);
            mettiModuli(true, 0, 0);
        }
    }
}

// The packaging merge, where a module of kind 1 follows the row of its own position. One code with
// rows in positions 1 and 3, kind 1 modules of groups 1 and 2 and a kind 2 module gives: row 1,
// module 1, empty row 2, module 2, row 3, kind 2 module.
void SezioneUnita::unisciPerPosizione()
{
    auto rigaSu = [&](const QByteArray &cod) { return ir_ < righe_.size() && righe_[ir_].codice == cod; };
    auto moduloSu = [&](const QByteArray &cod) { return im_ < moduli_.size() && moduli_[im_].codice == cod; };
    while (ir_ < righe_.size() || im_ < moduli_.size()) {
        const int c = confronta();
        if (c == 0) {
            // A code with rows and modules: positions 1 to 4 in turn.
            const QByteArray cur = righe_[ir_].codice;
            const size_t r0 = ir_, m0 = im_;
            bool rigaScritta = false;
            for (int i = 1; i <= 4; ++i) {
                if (rigaSu(cur) && righe_[ir_].posizione == i) {
                    mettiRiga();
                    if (moduloSu(cur) && moduli_[im_].gruppo == i) mettiModuli(false, i, moduli_[im_].tipo);
                    rigaScritta = true;
                } else if (moduloSu(cur) && moduli_[im_].gruppo == i) {
                    // Groups 1 and 2 need a row of their own position, so a missing one is written
                    // empty. Group 4 gets an empty row only when no stored row of the code went
                    // out in this round, and group 3 goes out without one.
                    if (i <= 2 || (i == 4 && !rigaScritta)) mettiRigaVuota(cur, i);
                    mettiModuli(false, i, moduli_[im_].tipo);
                }
            }
            // A row and a module group outside positions 1-4: the row goes out, so the
            // merge always moves on.
            if (ir_ == r0 && im_ == m0) mettiRiga();
        } else if (c < 0) {
            mettiRiga();
        } else {
            // A code with modules and no rows.
            const QByteArray cur = moduli_[im_].codice;
            // Kind 1 sorts first, so up to two of its groups go out, each under its own empty row,
            // then the modules that follow. Groups 1 and 2 with a kind 2 module give: empty row 1,
            // module 1, empty row 2, module 2, kind 2 module. Whatever remains of the code is
            // taken up by the next round of the loop.
            if (moduli_[im_].tipo == 1) {
                mettiRigaVuota(cur, int(moduli_[im_].gruppo));
                mettiModuli(false, moduli_[im_].gruppo, 1);
                if (moduloSu(cur) && moduli_[im_].tipo == 1) {
                    mettiRigaVuota(cur, int(moduli_[im_].gruppo));
                    mettiModuli(false, moduli_[im_].gruppo, 1);
                }
                if (moduloSu(cur)) mettiModuli(false, moduli_[im_].gruppo, moduli_[im_].tipo);
            } else {
                // Group 3 marks a code that no kind 1 module opens; scriviPassi lists its empty
                // row under position 4.
                mettiRigaVuota(cur, 3);
                mettiModuli(false, moduli_[im_].gruppo, moduli_[im_].tipo);
            }
        }
    }
}

// A step holds an index into righe_ or moduli_, not a copy, so neither may change until
// scriviPassi has run.
void SezioneUnita::mettiRiga()
{
    passi_.push_back({Passo::Riga, ir_, {}, 0});
    ++ir_;
}

// Moves neither cursor: a call must be followed by mettiModuli, or the merge would not advance.
void SezioneUnita::mettiRigaVuota(const QByteArray &codice, int gruppo)
{
    passi_.push_back({Passo::RigaVuota, 0, codice, gruppo});
}

// Needs a module under the cursor, whose code it reads at once. With `tutti` it takes every module
// of that code; otherwise it stops at the first one outside the group. Callers pass the current
// module's own group and kind, so at least one module is taken.
void SezioneUnita::mettiModuli(bool tutti, qint64 gruppo, qint64 tipo)
{
    const QByteArray codice = moduli_[im_].codice;
    while (im_ < moduli_.size() && moduli_[im_].codice == codice) {
        const Modulo &m = moduli_[im_];
        // A kind 1 module must match the group, while the other kinds go together whatever their
        // group. With groups 1 and 2 and then kinds 2 and 4, a call for group 1 takes one module,
        // and a call for kind 2 takes the last two.
        if (!tutti && !(m.tipo == 1 ? m.gruppo == gruppo : tipo != 1)) break;
        passi_.push_back({Passo::Modulo, im_, {}, 0});
        ++im_;
    }
}

// Works in two passes: whether a zero row is the export's own depends on its neighbours, so the
// whole sheet is described in `voci` before the first line is written. Entry k of `voci` describes
// step k of passi_.
void SezioneUnita::scriviPassi(const Tabella &righe)
{
    // The sheet's lines as the rule of the export's own zero row line reads them.
    const int cQta = righe.colonna("qta");
    QList<tracciato::VoceScheda> voci;
    voci.reserve(qsizetype(passi_.size()));
    for (const Passo &p : passi_) {
        tracciato::VoceScheda v;
        switch (p.cosa) {
        case Passo::Riga: {
            const RigaRif &r = righe_[p.indice];
            const Value &q = righe.valore(r.indice, cQta);
            v.codice = r.codice;
            v.posizione = r.posizione;
            // A Null quantity counts as zero, as a stored 0 does.
            v.zero = q.isNull() || q.toCurrency().isZero();
            break;
        }
        case Passo::RigaVuota:
            v.codice = p.codice;
            // Packaging rows keep groups 1 and 2, and any other group becomes position 4; rows of
            // the other sections have position 0.
            v.posizione = d_.tipoRiga == IB ? (p.gruppo == 1 || p.gruppo == 2 ? p.gruppo : 4) : 0;
            v.zero = true;
            break;
        case Passo::Modulo: {
            const Modulo &m = moduli_[p.indice];
            v.modulo = true;
            v.codice = m.codice;
            v.genere = m.tipo;
            v.posizione = m.tipo == 1 ? m.gruppo : 0;
            break;
        }
        }
        voci << v;
    }
    const Tabella &tabRighe = (*dich_)[d_.tavolaRighe];
    for (qsizetype k = 0; k < voci.size(); ++k) {
        const Passo &p = passi_[size_t(k)];
        switch (p.cosa) {
        case Passo::Riga:
            // A stored zero row where the export writes its own line is written as that
            // line: the file cannot carry it, and reads it back as none.
            if (voci.at(k).zero && tracciato::rigaVuotaPropria(voci, k, d_.tipoRiga, genere_, &w_->riferimenti())) {
                // The group is read from the next entry, so this relies on rigaVuotaPropria
                // holding only for a row that has an entry after it.
                scriviLineaVuota(voci.at(k).codice, tracciato::gruppoRigaVuota(voci.at(k + 1)));
            } else {
                Riga l = inizio(d_.tipoRiga);
                w_->riempi(l, d_.tavolaRighe, tabRighe, righe_[p.indice].indice, genere_);
                w_->aggiungi(d_.tipoRiga, l);
            }
            break;
        case Passo::RigaVuota: scriviLineaVuota(p.codice, p.gruppo); break;
        case Passo::Modulo: scriviModulo(moduli_[p.indice]); break;
        }
    }
}

// Serves both a row the merge had to add and a stored zero row, so the two come out as the same
// line. The section decides the order of the fields through campiRigaVuota.
void SezioneUnita::scriviLineaVuota(const QByteArray &codice, qint64 gruppo)
{
    Riga l = inizio(d_.tipoRiga);
    campiRigaVuota(l, codice, tracciato::posizioneRigaVuota(d_.tipoRiga, genere_, codice, gruppo, w_->riferimenti()));
    w_->aggiungi(d_.tipoRiga, l);
}

// Writes one module by its kind: 1 (RT) and 3 (TE) give one line, 2 (DR) one or two, 4 (MG) from
// none to three. Lines of the same module carry the same number.
void SezioneUnita::scriviModulo(const Modulo &m)
{
    const Tabella &mod = (*dich_)[d_.tavolaModuli], &ops = (*dich_)[d_.tavolaOperazioni];
    const Value rifCod = mod.valore(m.riga, "rifCod");
    // The operation rows of the module, in the order they were added.
    const std::vector<int> righe = ordina(ops, {}, operazioni_.value(mod.chiave(m.riga)));
    const int oPos = ops.colonna("Posizione"), oCod = ops.colonna("Codice"), oQta = ops.colonna("qta"), oUmi = ops.colonna("umi");
    switch (m.tipo) {
    case 1:
    case 3: {
        const bool te = m.tipo == 3;
        const char *testo = te ? "TE" : "RT";
        // Counted before it is numbered, so the first module is number 1. RT and TE share a record
        // but count apart: an RT, a TE and an RT are numbered 1, 1 and 2.
        w_->conta(d_.tipoRT, testo);
        Riga r = inizio(d_.tipoRT);
        // riempi stops before the kind's field; the kind and the number are the writer's, and the
        // second call goes on from the field after them.
        w_->riempi(r, d_.tavolaModuli, mod, m.riga, m.tipo, campoRuolo(d_.tipoRT, tracciato::Ruolo::Genere));
        r << Value(testo) << Value(w_->contati(d_.tipoRT, testo));
        w_->riempi(r, d_.tavolaModuli, mod, m.riga, m.tipo);
        w_->aggiungi(d_.tipoRT, r);
        break;
    }
    case 2: {
        w_->conta(d_.tipoDR, {});
        const int numero = w_->contati(d_.tipoDR, nullptr);
        Destinazione dest;
        dest.azzera();
        // The operations are gathered before any line is started, so one named twice is refused
        // with nothing of the module written.
        for (const int o : righe) dest.operazione(ops.valore(o, oCod), ops.valore(o, oQta), ops.valore(o, oUmi));
        if (!dest.ripetuta().isEmpty()) rifiutaRipetuta(d_.tipoDR, rifCod, numero, QStringLiteral("DR"), dest.ripetuta());
        // The counterpart block ends at the first operation slot.
        const int primoSlot = tracciato::campoDellaColonna(d_.tipoDR, modello::defTavola(d_.tavolaModuli).nome, "regCE") + 1;
        const int campoNumero = campoRuolo(d_.tipoDR, tracciato::Ruolo::Numero);
        // A slot with both an R and a D quantity needs one continuation line.
        bool ancora = true;
        // Both lines repeat the number and the counterpart, and `dest` tells whether a second one
        // is needed. The module was counted once, before the loop, so a continuation does not use
        // up a number.
        for (int giro = 0; ancora && giro < 2; ++giro) {
            Riga r = inizio(d_.tipoDR);
            w_->riempi(r, d_.tavolaModuli, mod, m.riga, 2, campoNumero);
            r << Value(numero);
            w_->riempi(r, d_.tavolaModuli, mod, m.riga, 2, primoSlot);
            ancora = dest.scrivi(r);
            w_->aggiungi(d_.tipoDR, r);
        }
        break;
    }
    case 4: {
        Gestione g;
        g.azzera(mod.valore(m.riga, "qtaMod"), mod.valore(m.riga, "umiMod"), mod.valore(m.riga, "qtaDep"),
                 mod.valore(m.riga, "qtaSmalt"), mod.valore(m.riga, "umiSmalt"), mod.valore(m.riga, "qta191"));
        for (const int o : righe) g.operazione(ops.valore(o, oPos), ops.valore(o, oCod), ops.valore(o, oQta), ops.valore(o, oUmi));
        // The module is not counted yet, hence the 1 added to name the number it would take.
        if (!g.ripetuta().isEmpty())
            rifiutaRipetuta(d_.tipoRec, rifCod, w_->contati(d_.tipoSmalt, nullptr) + 1, QStringLiteral("MG"), g.ripetuta());
        if (!g.haQuantita()) break;   // no line and no number
        // The number is counted under tipoSmalt even when the module writes only a tipoRec line,
        // so both records share one numbering.
        w_->conta(d_.tipoSmalt, {});
        const int numero = w_->contati(d_.tipoSmalt, nullptr);
        auto testa = [&](int tipo) {
            Riga r = inizio(tipo);
            r << rifCod << Value(numero);
            return r;
        };
        const Currency zero;
        // Each of the three totals gives a line only when above zero, in the order 1, 2, 0. With
        // totals 1 and 0 above zero and total 2 at zero, the module writes one tipoSmalt line and
        // one tipoRec line.
        if (g.totale(1) > zero) {
            Riga r = testa(d_.tipoSmalt);
            g.smaltimento(r, 1, mod.valore(m.riga, "discDep"));
            w_->aggiungi(d_.tipoSmalt, r);
        }
        if (g.totale(2) > zero) {
            Riga r = testa(d_.tipoSmalt);
            g.smaltimento(r, 2, mod.valore(m.riga, "disc191"));
            w_->aggiungi(d_.tipoSmalt, r);
        }
        if (g.totale(0) > zero) {
            Riga r = testa(d_.tipoRec);
            g.recupero(r);
            w_->aggiungi(d_.tipoRec, r);
        }
        break;
    }
    default:
        break;   // an unknown kind writes nothing (its kind was refused first)
    }
}

// ---- Packaging ---------------------------------------------------------------------------------

namespace {

// The section that merges by position and refuses a second sheet; its sheets have no sort column
// of their own.
class SezioneImballaggi : public SezioneUnita {
public:
    SezioneImballaggi()
        : SezioneUnita({modello::SezImb, modello::RecImb, modello::ModImb, modello::RecModImb, true, true, IA, IB, IC, ID, IE, IF,
                        nullptr})
    {}

protected:
    // The sheet is counted for the AB line, and its lines open with nothing after the prefix.
    QList<Value> apriFoglio(expClass &w, const Tabella &, int) override
    {
        w.contaNellaDichiarazione(IA);
        return {};
    }
    void campiRigaVuota(Riga &r, const QByteArray &codice, const QByteArray &posizione) override
    {
        // No aluminium; the position of the origin group's modules.
        r << Value(QString::fromUtf8(codice)) << Value(0) << Value(QString::fromLatin1(posizione));
        r.vuoti(2);
    }
    void materiali(expClass &w, const Tabella &fogli, int f) override
    {
        w.materiali(modello::SezImb, fogli, f, 0, "IMB", Value(0));
    }
};

// ---- RAEE ------------------------------------------------------------------------------------------

class SezioneRaee : public SezioneUnita {
public:
    // Sheets of one kind are sorted by srRAEE, and rows and modules are merged by code alone.
    SezioneRaee()
        : SezioneUnita({modello::SezRaee, modello::RecRaee, modello::ModRaee, modello::RecModRaee, false, false, RA, RB, RC, RD, RE,
                        RF, "srRAEE"})
    {}

protected:
    // Sets tra_ and categoria_ for the sheet, which campiRigaVuota and materiali read later; it
    // must run before any line of the sheet.
    QList<Value> apriFoglio(expClass &w, const Tabella &fogli, int f) override
    {
        // A sheet of any kind but TRA is a CR sheet.
        tra_ = genereFoglio() == 1;
        const QByteArray sezione = tracciato::testoDelGenere(RA, tra_ ? 1 : 2);
        w.contaNellaDichiarazione(RA, sezione);
        categoria_ = fogli.valore(f, "srRAEE");
        return {Value(QString::fromLatin1(sezione)), categoria_};
    }
    void campiRigaVuota(Riga &r, const QByteArray &codice, const QByteArray &posizione) override
    {
        // A TRA sheet's class of the code; a CR sheet's rows have no position.
        r << Value(QString::fromUtf8(codice)) << (tra_ ? Value(QString::fromLatin1(posizione)) : Value());
        r.vuoti(2);
    }
    void materiali(expClass &w, const Tabella &fogli, int f) override
    {
        // The CR form has no materials box, and an MA line of section "CRR" is refused
        // by the import: only a TRA sheet writes one.
        if (tra_) w.materiali(modello::SezRaee, fogli, f, 1, "TRA", categoria_);
    }

private:
    bool tra_ = false;
    Value categoria_;
};

// ---- Vehicles ----------------------------------------------------------------------------------------

class SezioneVeicoli : public SezioneUnita {
public:
    // Sheets are sorted by kind and then by key, with rows and modules merged by code alone.
    SezioneVeicoli()
        : SezioneUnita({modello::SezVfu, modello::RecVfu, modello::ModVfu, modello::RecModVfu, false, false, VC, VD, VE, VF, VG,
                        VH, nullptr})
    {}

protected:
    QList<Value> apriFoglio(expClass &w, const Tabella &, int) override
    {
        // A sheet of any kind but AUT and ROT is an FRA sheet.
        const qint64 tipo = genereFoglio();
        // Kinds 1 and 2 keep their own text and any other takes that of kind 3, the same rule
        // materiali follows below.
        const QByteArray sezione = tracciato::testoDelGenere(VC, tipo == 1 || tipo == 2 ? tipo : 3);
        w.contaNellaDichiarazione(VC, sezione);
        return {Value(QString::fromLatin1(sezione))};
    }
    // The position stands before the code here, the reverse of the other two sections.
    void campiRigaVuota(Riga &r, const QByteArray &codice, const QByteArray &posizione) override
    {
        // The class of the code in the sheet's own list.
        r << Value(QString::fromLatin1(posizione)) << Value(QString::fromUtf8(codice));
        r.vuoti(2);
    }
    void materiali(expClass &w, const Tabella &fogli, int f) override
    {
        const qint64 tipo = genereFoglio();
        w.materiali(modello::SezVfu, fogli, f, tipo, tipo == 1 ? "AUT" : tipo == 2 ? "ROT" : "FRA", Value(0));
    }
};

} // namespace

// The keys are the places of the sections in the declaration, and QMap gives them back in
// ascending order. It holds factories because a section keeps the state of the sheet it is
// writing: each call makes a new object, owned by whoever asked for it.
QMap<int, FabbricaSezione> sezioniPredefinite()
{
    QMap<int, FabbricaSezione> m;
    m.insert(6, [] { return std::unique_ptr<SezioneEsportazione>(new SezioneImballaggi); });
    m.insert(7, [] { return std::unique_ptr<SezioneEsportazione>(new SezioneRaee); });
    m.insert(8, [] { return std::unique_ptr<SezioneEsportazione>(new SezioneVeicoli); });
    return m;
}

} // namespace scrittura
