#include "inUso.h"
#include "dbClass.h"
#include "fixture.h"
#include "modMain.h"
#include "pauseSqlite.h"
#include "msgservice.h"
#include "errinfo.h"
#include "sqldb.h"
#include "slxForm.h"
#include "slxButton.h"
#include "tbButton.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QtTest>
#include <memory>
#include <QFileInfo>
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

// What keeps the window's write from the file, and the one box that must tell it.
struct Impedimento {
    std::function<bool()> prendi;                       // the write kept from the file
    std::function<void()> lascia;                       // the file free again (more than once: nothing more)
    std::function<bool(const MsgRecord &)> atteso;      // the box that tells it
    bool riprova = false;                               // that box answered "Riprova", the file freed first;
                                                        // else "Annulla" (or its OK)
    int annulla = vbCancel;
    QString box;                                        // the box, as a fault names it
    QString nonPreso;                                   // the fault when prendi failed
    std::function<QString()> alBox;                     // a fault in what came before the box (empty: none)
    QStringList guasti;                                 // the faults alBox found
    // The answer to `b` when it is the box expected (counted in `volte`; asked again, a
    // fault: answered as after "Annulla"); 0 for any other box.
    int risposta(const MsgRecord &b, int &volte)
    {
        if (!atteso(b)) return 0;
        if (alBox)
            if (const QString g = alBox(); !g.isEmpty()) guasti << g;
        if (++volte > 1 || !riprova) return annulla;
        lascia();
        return vbRetry;
    }
};

// Another program holding the file as `presa` says: the box of the file in use after the
// program's own wait of three seconds (its pauses not slept), answered "Riprova" or "Annulla".
Impedimento inUso(const Programma &p, bool riprova, Occupante::Presa presa)
{
    struct Altro {
        std::unique_ptr<Occupante> occupante;
        std::unique_ptr<PauseSqlite> pause;
    };
    auto altro = std::make_shared<Altro>();
    Impedimento imp;
    imp.prendi = [altro, presa, db = p.db] {
        altro->occupante.reset();
        altro->pause.reset();
        altro->pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
        altro->occupante = std::make_unique<Occupante>(db, QByteArray(), presa);
        return altro->occupante->preso();
    };
    imp.lascia = [altro] {
        altro->occupante.reset();
        altro->pause.reset();
    };
    imp.atteso = [db = p.db](const MsgRecord &b) { return fixture::boxInUso(b, db); };
    imp.alBox = [altro] {
        const qint64 ms = altro->pause ? altro->pause->millisecondi() : -1;
        return ms == 3000 ? QString() : QStringLiteral("il box del file in uso dopo un'attesa di %1 ms, non 3000").arg(ms);
    };
    imp.riprova = riprova;
    imp.box = QStringLiteral("del file in uso");
    imp.nonPreso = QStringLiteral("l'altro programma non prende il file");
    return imp;
}

QString nomeNonScrivibile(NonScrivibile come)
{
    switch (come) {
    case NonScrivibile::Connessione: return QStringLiteral("connessione di sola lettura");
    case NonScrivibile::Cartella: return QStringLiteral("cartella non scrivibile");
    case NonScrivibile::File: return QStringLiteral("file di sola lettura");
    }
    return {};
}

// A file the program cannot write, as `come` says: its connection made read-only (SQLite
// refusing every write as it refuses one to a read-only file), or the permission bits of
// its folder or of the file itself taking every write away (the program judges them for
// every user, the administrator too). The box of the work that failed, titled by it, the
// reason in Italian alone (no "SQLite", no error code), with OK and the error icon; or the
// window's own box of a save refused (`proprio`).
Impedimento nonScrivibile(const Programma &p, Lavoro lavoro, NonScrivibile come,
                          const std::function<QStringList(const DbError &)> &proprio = {})
{
    Impedimento imp;
    int codice = SQLITE_READONLY;
    if (come == NonScrivibile::Connessione) {
        imp.prendi = [] { return ::db->qubCnn.exec(QStringLiteral("PRAGMA query_only = 1")); };
        imp.lascia = [] {
            if (::db) ::db->qubCnn.exec(QStringLiteral("PRAGMA query_only = 0"));
        };
    } else {
        // The folder or the file, its permissions put back as they were.
        const QString percorso = come == NonScrivibile::Cartella ? QFileInfo(p.db).absolutePath() : p.db;
        const auto guardia = std::make_shared<std::unique_ptr<fixture::SenzaScrittura>>();
        imp.prendi = [percorso, guardia] {
            guardia->reset();
            *guardia = std::make_unique<fixture::SenzaScrittura>(percorso);
            return (*guardia)->fatto();
        };
        imp.lascia = [guardia] { guardia->reset(); };
        if (come == NonScrivibile::Cartella) codice = SQLITE_READONLY_DIRECTORY;
    }
    const DbError errore = erroreArchivio(codice, QStringLiteral("attempt to write a readonly database"), p.db);
    const QString titolo = titoloLavoro(lavoro);
    imp.atteso = [titolo, errore, proprio](const MsgRecord &b) {
        const QStringList box = proprio ? proprio(errore) : QStringList{titolo, errore.message};
        return box.size() == 2 && b.title == box[0] && b.text == box[1] && b.buttons == vbOKOnly && b.icon == vbCritical;
    };
    imp.annulla = vbOK;
    imp.box = proprio ? QStringLiteral("della finestra (%1)").arg(proprio(errore).value(1)) : QStringLiteral("\"%1\" (%2)").arg(titolo, errore.message);
    imp.nonPreso = QStringLiteral("l'archivio non si rende non scrivibile (%1)").arg(nomeNonScrivibile(come));
    return imp;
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

namespace {

// The control `colonna` (or the first one "Salva" stores) changed and saved with the write
// kept from the file by `imp`.
QStringList salvaImpedito(const Finestra &f, const Programma &p, Impedimento &imp, QString *provato, const QString &colonna)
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

        // The same change, "Salva" with the write kept from the file.
        QStringList guasti;
        const auto guasto = [&](const QString &g) { guasti << QStringLiteral("%1: %2").arg(scelto.descrizione(), g); };
        ScriptedMessages sm;
        const bool riprova = imp.riprova;
        int inUso = 0, domandeChiusura = 0;
        bool chiusura = false;   // the window's "Chiudi" clicked: its question answered "Annulla"
        QStringList estranei;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (int r = imp.risposta(b, inUso)) return r;
            if (chiusura && domanda(b) && b.buttons == vbYesNoCancel) {
                ++domandeChiusura;
                return int(vbCancel);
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
            if (!imp.prendi()) return guasto(imp.nonPreso);
            clic(salva);
            if (inUso != 1) guasto(QStringLiteral("%1 box %2").arg(inUso).arg(imp.box));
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
            // The window still holds a change to be saved: its "Chiudi" asks, and "Annulla"
            // keeps it as it was.
            if (contata) {
                QString perche;
                chiusura = true;
                const bool presa = prendi(finestra, Strada::Chiudi, QString(), &perche);
                chiusura = false;
                if (!presa) guasto(QStringLiteral("nessuna chiusura da provare (%1)").arg(perche));
                else if (domandeChiusura != 1) guasto(QStringLiteral("\"Chiudi\" chiede %1 volte").arg(domandeChiusura));
                if (!finestra || !finestra->isVisible()) return guasto(QStringLiteral("\"Chiudi\", \"Annulla\": la finestra si chiude"));
                if (!salva || !salva->isEnabled() || !modificata(finestra))
                    guasto(QStringLiteral("\"Chiudi\", \"Annulla\": la finestra non conta più la modifica"));
                if (c.w && mostrato(c) != lasciato)
                    guasto(QStringLiteral("\"Chiudi\", \"Annulla\": mostra \"%1\", non \"%2\"").arg(mostrato(c), lasciato));
            }
            // Once the file is free (read again), "Salva" stores it, once.
            imp.lascia();
            if (const QStringList ds = descrizioni(differenze(f0, fotografa(p.db))); !ds.isEmpty())
                guasto(QStringLiteral("dopo \"Annulla\" l'archivio cambia: %1").arg(elenco(ds)));
            if (chiusa) return guasto(QStringLiteral("dopo \"Annulla\" la finestra si chiude"));
            if (!contata) return guasto(QStringLiteral("dopo \"Annulla\" la finestra non conta la modifica"));
            clic(salva);
            const QStringList poi = descrizioni(differenze(f0, fotografa(p.db)));
            if (poi != attese) guasto(QStringLiteral("\"Salva\" dopo \"Annulla\" salva %1, invece di %2").arg(elenco(poi), elenco(attese)));
            if (inUso != 1) guasto(QStringLiteral("%1 box %2 dopo \"Salva\"").arg(inUso).arg(imp.box));
            if (finestra && finestra->isVisible() && modificata(finestra)) guasto(QStringLiteral("dopo \"Salva\" la finestra resta con la modifica"));
        });
        MsgService::setAnswerHook({});
        imp.lascia();
        for (const QString &g : std::as_const(imp.guasti)) guasto(g);
        if (!aperta) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
        if (!estranei.isEmpty()) guasti << QStringLiteral("box inattesi: ") + estranei.join(QStringLiteral(" / "));
        return guasti;
    }
    return {QStringLiteral("%1: nessun controllo che \"Salva\" salvi (%2)").arg(f.nome, scartati.join(QStringLiteral("; ")))};
}

} // namespace

QStringList salvaInUso(const Finestra &f, bool riprova, const Programma &p, QString *provato, const QString &colonna,
                       Occupante::Presa presa)
{
    Impedimento imp = inUso(p, riprova, presa);
    return salvaImpedito(f, p, imp, provato, colonna);
}

QString nome(NonScrivibile come) { return nomeNonScrivibile(come); }

QStringList salvaNonScritto(const Finestra &f, const Programma &p, QString *provato, NonScrivibile come)
{
    Impedimento imp = nonScrivibile(p, Lavoro::Salvataggio, come, f.boxNonSalvato);
    return salvaImpedito(f, p, imp, provato, QString());
}


QWidget *pulsanteElimina(QWidget *finestra, QString *perche)
{
    QList<QWidget *> trovati;
    const auto nota = [&](QWidget *b, const QString &testo) {
        if (diQuesta(finestra, b) && b->isVisible() && testo.startsWith(QStringLiteral("Elimina"))) trovati << b;
    };
    // By the caption as shown, without its access key's "&".
    for (tbButton *b : finestra->findChildren<tbButton *>()) nota(b, b->Caption().remove(QLatin1Char('&')));
    for (slxButton *b : finestra->findChildren<slxButton *>()) nota(b, b->Caption().remove(QLatin1Char('&')));
    for (QAbstractButton *b : finestra->findChildren<QAbstractButton *>()) nota(b, b->text().remove(QLatin1Char('&')));
    if (trovati.size() == 1) return trovati.first();
    if (perche) *perche = trovati.isEmpty() ? QStringLiteral("nessun pulsante \"Elimina...\"") : QStringLiteral("%1 pulsanti \"Elimina...\"").arg(trovati.size());
    return nullptr;
}

namespace {

// The window's delete with the write kept from the file by `imp`.
QStringList eliminaImpedita(const Finestra &f, const Programma &p, Impedimento &imp)
{
    // A click on the window's delete button, its question answered "Sì"; the other boxes noted.
    QString perche;
    const auto elimina = [&perche](QWidget *w) {
        QWidget *b = pulsanteElimina(w, &perche);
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
        return {QStringLiteral("%1: il pulsante di eliminazione non elimina (%2)").arg(f.nome, perche + estranei.join(QStringLiteral(" / ")))};
    fineCaso();
    if (!nuovoCaso(p)) return {QStringLiteral("il programma non riparte")};

    // The same delete with the write kept from the file.
    QStringList guasti;
    ScriptedMessages sm;
    const bool riprova = imp.riprova;
    int inUso = 0, domande = 0;
    MsgService::setAnswerHook([&](const MsgRecord &b) {
        if (int r = imp.risposta(b, inUso)) return r;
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
        if (!imp.prendi()) {
            guasti << imp.nonPreso;
            return;
        }
        if (!elimina(w)) {
            guasti << QStringLiteral("nessun pulsante di eliminazione da premere (%1)").arg(perche);
            return;
        }
        if (inUso != 1) guasti << QStringLiteral("%1 box %2").arg(inUso).arg(imp.box);
        if (riprova) {
            const QStringList ds = descrizioni(differenze(f0, fotografa(p.db)));
            if (ds != attese) guasti << QStringLiteral("dopo \"Riprova\" elimina %1, invece di %2").arg(elenco(ds), elenco(attese));
            return;
        }
        // Nothing deleted, the window open and taking commands; once the file is free, its
        // delete takes away what it takes with the file free.
        const bool chiusa = !finestra || !finestra->isVisible();
        imp.lascia();
        if (const QStringList ds = descrizioni(differenze(f0, fotografa(p.db))); !ds.isEmpty())
            guasti << QStringLiteral("dopo \"Annulla\" l'archivio cambia: %1").arg(elenco(ds));
        if (chiusa) {
            guasti << QStringLiteral("dopo \"Annulla\" la finestra si chiude");
            return;
        }
        QWidget *b = pulsanteElimina(w, &perche);
        if (!finestra->isEnabled() || !b || !b->isEnabled()) {
            guasti << QStringLiteral("dopo \"Annulla\" la finestra non prende più comandi");
            return;
        }
        elimina(w);
        if (const QStringList ds = descrizioni(differenze(f0, fotografa(p.db))); ds != attese)
            guasti << QStringLiteral("l'eliminazione dopo \"Annulla\" elimina %1, invece di %2").arg(elenco(ds), elenco(attese));
        if (domande != 2) guasti << QStringLiteral("%1 domande").arg(domande);
    });
    MsgService::setAnswerHook({});
    imp.lascia();
    guasti << imp.guasti;
    if (!aperta) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
    if (!estranei.isEmpty()) guasti << QStringLiteral("box inattesi: ") + estranei.join(QStringLiteral(" / "));
    return guasti;
}

} // namespace

QStringList eliminaInUso(const Finestra &f, bool riprova, const Programma &p)
{
    Impedimento imp = inUso(p, riprova, Occupante::Presa::Scrittura);
    return eliminaImpedita(f, p, imp);
}

QStringList eliminaNonScritta(const Finestra &f, const Programma &p, NonScrivibile come)
{
    Impedimento imp = nonScrivibile(p, Lavoro::Eliminazione, come);
    return eliminaImpedita(f, p, imp);
}

} // namespace strade
