#include "inUso.h"
#include "dbClass.h"
#include "fixture.h"
#include "modMain.h"
#include "msgservice.h"
#include "slxForm.h"
#include <QApplication>
#include <QPointer>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

namespace strade {

namespace {

QStringList descrizioni(const QList<Differenza> &ds)
{
    QStringList l;
    for (const Differenza &d : ds) l << d.descrizione();
    return l;
}

QString elenco(const QStringList &l)
{
    return l.isEmpty() ? QStringLiteral("niente") : QStringList(l.mid(0, 6)).join(QStringLiteral("; ")) +
                                                       (l.size() > 6 ? QStringLiteral("; altre %1").arg(l.size() - 6) : QString());
}

bool modificata(QWidget *finestra)
{
    slxForm *form = formDi(finestra);
    return form && (form->modified() || !form->entrateInSospeso(true).isEmpty());
}

bool domanda(const MsgRecord &b) { return b.buttons == vbYesNoCancel || b.buttons == vbYesNo; }

// The questions a window's save asks to confirm what it stores: answered Sì.
bool conferma(const Finestra &f, const MsgRecord &b)
{
    if (!domanda(b)) return false;
    for (const QString &c : f.conferme)
        if (b.text.contains(c)) return true;
    return false;
}

// The window's "Salva", after the field was left (Tab), as the sweep's road "Salva" takes it.
QWidget *tastoSalva(QWidget *finestra)
{
    if (QWidget *w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
    pompa();
    slxForm *form = formDi(finestra);
    QWidget *b = form ? form->saveButton() : nullptr;
    return b && b->isVisible() && b->isEnabled() ? b : nullptr;
}

// The control `c` changed in the window open now as the sweep changes it, then "Salva":
// what that stores with the file free (the differences, described), or "" with the reason
// the control cannot serve (a change refused, stored at once, a box).
QStringList riferimento(const Finestra &f, QWidget *w, Controllo c, const QString &db, QString *dopo, QString *perche)
{
    QStringList box;
    MsgService::setAnswerHook([&](const MsgRecord &b) {
        if (conferma(f, b)) return int(vbYes);
        box << b.text;
        return domanda(b) ? int(vbNo) : 0;
    });
    struct Sgancia {
        ~Sgancia() { MsgService::setAnswerHook({}); }
    } sgancia;
    QString prima;
    if (!ritrova(w, c) || !raggiungi(w, c, perche)) return {};
    const Fotografia f0 = fotografa(db);
    const QString testo = f.valore ? f.valore(c, mostrato(c)) : QString();
    if (!cambia(w, c, &prima, dopo, perche, testo)) return {};
    if (!differenze(f0, fotografa(db)).isEmpty()) {
        *perche = QStringLiteral("salvato subito");
        return {};
    }
    QWidget *b = tastoSalva(w);
    if (!b) {
        *perche = QStringLiteral("\"Salva\" resta spento");
        return {};
    }
    clic(b);
    const QStringList ds = descrizioni(differenze(f0, fotografa(db)));
    if (!box.isEmpty()) {
        *perche = QStringLiteral("box: ") + box.join(QStringLiteral(" / "));
        return {};
    }
    if (ds.isEmpty() || modificata(w)) *perche = QStringLiteral("\"Salva\" non salva");
    return ds.isEmpty() || modificata(w) ? QStringList() : ds;
}

} // namespace

QStringList salvaInUso(const Finestra &f, bool riprova, const Programma &p, QString *provato, const QString &colonna,
                       Occupante::Presa presa)
{
    QList<Controllo> censo;
    {
        ScriptedMessages sm;
        if (!f.usa([&](QWidget *w) { censo = censisci(w, f.escludi, f.colonna); }))
            return {QStringLiteral("%1: la finestra non si apre").arg(f.nome)};
    }
    QStringList scartati;
    for (const Controllo &scelto : censo) {
        if (!colonna.isEmpty() && scelto.chiave.compare(colonna, Qt::CaseInsensitive) != 0
            && scelto.scrittura.nome.compare(colonna, Qt::CaseInsensitive) != 0)
            continue;
        // What "Salva" stores with the file free.
        QStringList attese;
        QString dopo, perche;
        {
            ScriptedMessages sm;
            f.usa([&](QWidget *w) { attese = riferimento(f, w, scelto, p.db, &dopo, &perche); });
        }
        fineCaso();
        if (!nuovoCaso(p)) return {QStringLiteral("il programma non riparte")};
        if (attese.isEmpty()) {
            scartati << QStringLiteral("%1 (%2)").arg(scelto.descrizione(), perche);
            continue;
        }
        if (provato) *provato = scelto.descrizione();

        // The same change, "Salva" with the file held by another program saving.
        QStringList guasti;
        const auto guasto = [&](const QString &g) { guasti << QStringLiteral("%1: %2").arg(scelto.descrizione(), g); };
        ScriptedMessages sm;
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (fixture::boxInUso(b, p.db)) {
                // "Riprova" once the other program has let the file go; a box asked again is
                // a fault, answered "Annulla".
                if (++inUso > 1 || !riprova) return int(vbCancel);
                altro.reset();
                return int(vbRetry);
            }
            if (conferma(f, b)) return int(vbYes);
            estranei << b.title + QStringLiteral(": ") + b.text;
            return domanda(b) ? int(vbNo) : 0;
        });
        const bool aperta = f.usa([&](QWidget *w) {
            QPointer<QWidget> finestra(w);
            Controllo c = scelto;
            QString prima, ora, motivo;
            if (!ritrova(w, c) || !raggiungi(w, c, &motivo)) return guasto(motivo);
            const Fotografia f0 = fotografa(p.db);
            const QString testo = f.valore ? f.valore(c, mostrato(c)) : QString();
            if (!cambia(w, c, &prima, &ora, &motivo, testo)) return guasto(motivo);
            if (ora != dopo) return guasto(QStringLiteral("cambiato in \"%1\", non in \"%2\"").arg(ora, dopo));
            QPointer<QWidget> salva = tastoSalva(w);
            if (!salva) return guasto(QStringLiteral("\"Salva\" resta spento"));
            // What the control shows once left, as the user sees it when clicking "Salva".
            const QString lasciato = mostrato(c);
            // The other program's lock met at once, not after the program's wait.
            sqlite3_busy_timeout(db->qubCnn.handle(), 0);
            altro = std::make_unique<Occupante>(p.db, QByteArray(), presa);
            if (!altro->preso()) return guasto(QStringLiteral("l'altro programma non prende il file"));
            clic(salva);
            if (inUso != 1) guasto(QStringLiteral("%1 box del file in uso").arg(inUso));
            if (riprova) {
                // Stored once, exactly what the same save stores with the file free.
                const QStringList ds = descrizioni(differenze(f0, fotografa(p.db)));
                if (ds != attese) guasto(QStringLiteral("dopo \"Riprova\" salvato %1, invece di %2").arg(elenco(ds), elenco(attese)));
                if (finestra && finestra->isVisible() && modificata(finestra)) guasto(QStringLiteral("dopo \"Riprova\" la finestra resta con la modifica"));
                return;
            }
            // Nothing stored, the window as the user left it: the change shown, a field
            // that takes an entry, still to be saved.
            const bool chiusa = !finestra || !finestra->isVisible();
            if (!chiusa && (!c.w || !c.w->isVisible() || !c.w->isEnabled() || !finestra->isEnabled()))
                guasto(QStringLiteral("dopo \"Annulla\" il controllo non prende più un'immissione"));
            else if (!chiusa && mostrato(c) != lasciato)
                guasto(QStringLiteral("dopo \"Annulla\" mostra \"%1\", non \"%2\"").arg(mostrato(c), lasciato));
            const bool contata = !chiusa && modificata(finestra) && salva && salva->isEnabled();
            // Once the other program has closed (the file read again), "Salva" stores it, once.
            altro.reset();
            if (const QStringList ds = descrizioni(differenze(f0, fotografa(p.db))); !ds.isEmpty())
                guasto(QStringLiteral("dopo \"Annulla\" l'archivio cambia: %1").arg(elenco(ds)));
            if (chiusa) return guasto(QStringLiteral("dopo \"Annulla\" la finestra si chiude"));
            if (!contata) return guasto(QStringLiteral("dopo \"Annulla\" la finestra non conta la modifica"));
            clic(salva);
            const QStringList poi = descrizioni(differenze(f0, fotografa(p.db)));
            if (poi != attese) guasto(QStringLiteral("\"Salva\" dopo \"Annulla\" salva %1, invece di %2").arg(elenco(poi), elenco(attese)));
            if (inUso != 1) guasto(QStringLiteral("%1 box del file in uso dopo \"Salva\"").arg(inUso));
            if (finestra && finestra->isVisible() && modificata(finestra)) guasto(QStringLiteral("dopo \"Salva\" la finestra resta con la modifica"));
        });
        MsgService::setAnswerHook({});
        altro.reset();
        if (!aperta) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
        if (!estranei.isEmpty()) guasti << QStringLiteral("box inattesi: ") + estranei.join(QStringLiteral(" / "));
        return guasti;
    }
    return {QStringLiteral("%1: nessun controllo che \"Salva\" salvi (%2)").arg(f.nome, scartati.join(QStringLiteral("; ")))};
}

QStringList eliminaInUso(const Finestra &f, bool riprova, const Programma &p)
{
    // A click on "Elimina scheda", its question answered "Sì"; the other boxes noted.
    const auto elimina = [](QWidget *w) {
        QWidget *b = pulsante(w, QStringLiteral("Elimina scheda"));
        if (!b || !b->isEnabled()) return false;
        clic(b);
        return true;
    };
    const auto domandaElimina = [](const MsgRecord &b) { return domanda(b) && b.text.startsWith(QStringLiteral("Elimino ")); };

    // What the delete takes away with the file free.
    QStringList attese, estranei;
    {
        ScriptedMessages sm;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (domandaElimina(b)) return int(vbYes);
            estranei << b.text;
            return domanda(b) ? int(vbNo) : 0;
        });
        f.usa([&](QWidget *w) {
            const Fotografia f0 = fotografa(p.db);
            if (elimina(w)) attese = descrizioni(differenze(f0, fotografa(p.db)));
        });
        MsgService::setAnswerHook({});
    }
    if (attese.isEmpty() || !estranei.isEmpty())
        return {QStringLiteral("%1: \"Elimina scheda\" non elimina (%2)").arg(f.nome, estranei.join(QStringLiteral(" / ")))};
    fineCaso();
    if (!nuovoCaso(p)) return {QStringLiteral("il programma non riparte")};

    // The same delete with the file held by another program saving.
    QStringList guasti;
    ScriptedMessages sm;
    std::unique_ptr<Occupante> altro;
    int inUso = 0, domande = 0;
    MsgService::setAnswerHook([&](const MsgRecord &b) {
        if (fixture::boxInUso(b, p.db)) {
            if (++inUso > 1 || !riprova) return int(vbCancel);
            altro.reset();
            return int(vbRetry);
        }
        if (domandaElimina(b)) {
            ++domande;
            return int(vbYes);
        }
        estranei << b.title + QStringLiteral(": ") + b.text;
        return domanda(b) ? int(vbNo) : 0;
    });
    const bool aperta = f.usa([&](QWidget *w) {
        QPointer<QWidget> finestra(w);
        const Fotografia f0 = fotografa(p.db);
        sqlite3_busy_timeout(db->qubCnn.handle(), 0);
        altro = std::make_unique<Occupante>(p.db, QByteArray(), Occupante::Presa::Scrittura);
        if (!altro->preso() || !elimina(w)) {
            guasti << QStringLiteral("nessun \"Elimina scheda\" da premere");
            return;
        }
        if (inUso != 1) guasti << QStringLiteral("%1 box del file in uso").arg(inUso);
        if (riprova) {
            const QStringList ds = descrizioni(differenze(f0, fotografa(p.db)));
            if (ds != attese) guasti << QStringLiteral("dopo \"Riprova\" elimina %1, invece di %2").arg(elenco(ds), elenco(attese));
            return;
        }
        // Nothing deleted, the sheet open; once the other program has closed, the delete
        // takes it away.
        const bool chiusa = !finestra || !finestra->isVisible();
        altro.reset();
        if (const QStringList ds = descrizioni(differenze(f0, fotografa(p.db))); !ds.isEmpty())
            guasti << QStringLiteral("dopo \"Annulla\" l'archivio cambia: %1").arg(elenco(ds));
        if (chiusa) {
            guasti << QStringLiteral("dopo \"Annulla\" la scheda si chiude");
            return;
        }
        elimina(w);
        if (const QStringList ds = descrizioni(differenze(f0, fotografa(p.db))); ds != attese)
            guasti << QStringLiteral("\"Elimina scheda\" dopo \"Annulla\" elimina %1, invece di %2").arg(elenco(ds), elenco(attese));
        if (domande != 2) guasti << QStringLiteral("%1 domande").arg(domande);
    });
    MsgService::setAnswerHook({});
    altro.reset();
    if (!aperta) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
    if (!estranei.isEmpty()) guasti << QStringLiteral("box inattesi: ") + estranei.join(QStringLiteral(" / "));
    return guasti;
}

} // namespace strade
