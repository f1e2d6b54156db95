#include "modelloProva.h"
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include "sheetTest.h"

namespace previsto {

ProvaModello::ProvaModello(QStringList famiglie) : famiglie_(std::move(famiglie)) {}
ProvaModello::~ProvaModello() = default;

bool ProvaModello::avvia()
{
    sheettest::setUpCase();
    if (!dir_.isValid()) return false;
    QDir().mkpath(dir_.path() + QStringLiteral("/0"));
    return p_.avvia(dir_.path() + QStringLiteral("/0"));
}

void ProvaModello::ferma() { p_.ferma(); }

QStringList ProvaModello::famiglieScelte() const
{
    const QString scelta = qEnvironmentVariable("QUB_MODELLO_FAMIGLIA");
    if (scelta.isEmpty()) return famiglie_;
    QStringList out;
    for (const QString &f : scelta.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (famiglie_.contains(f.trimmed())) out << f.trimmed();
    return out;
}

QString ProvaModello::percorriTutte(const QList<Sequenza> &tutte, const QString &come)
{
    QStringList fallite;
    QSet<QString> famiglieFallite;
    QStringList incerti;
    // QUB_MODELLO_TUTTE: every failing sequence told in one line, none shrunk.
    const bool tutteLeFallite = qEnvironmentVariableIsSet("QUB_MODELLO_TUTTE");
    for (const Sequenza &s : tutte) {
        if (famiglieFallite.contains(s.famiglia) && !tutteLeFallite) continue;
        QStringList traccia;
        const QString errore = p_.percorri(s, traccia, &incerti);
        if (errore.isEmpty()) continue;
        famiglieFallite.insert(s.famiglia);
        if (tutteLeFallite) {
            qWarning("FALLITA %s\n    %s", qPrintable(s.riga()), qPrintable(errore));
            continue;
        }
        const Sequenza breve = p_.accorcia(s);
        QStringList tracciaBreve;
        const QString erroreBreve = p_.percorri(breve, tracciaBreve);
        fallite << QStringLiteral("%1: %2").arg(come, erroreBreve.isEmpty() ? errore : erroreBreve) << tracciaBreve
                << QStringLiteral("  QUB_MODELLO_SEQUENZA=\"%1\"").arg(breve.riga())
                << QStringLiteral("  (prima di accorciarla: %1)").arg(s.riga());
    }
    incerti.removeDuplicates();
    for (const QString &i : incerti) qInfo("non stabilito dalle regole: %s", qPrintable(i));
    for (const QString &riga : fallite) qWarning("%s", qPrintable(riga));
    if (famiglieFallite.isEmpty()) return QString();
    QStringList nomi = famiglieFallite.values();
    nomi.sort();
    return QStringLiteral("%1 di %2 sequenze: fallite in %3").arg(come).arg(tutte.size()).arg(nomi.join(QLatin1Char(',')));
}

QString ProvaModello::sequenze()
{
    const QString righe = qEnvironmentVariable("QUB_MODELLO_SEQUENZA");
    if (righe.isEmpty()) return QStringLiteral("salta:QUB_MODELLO_SEQUENZA non data");
    QStringList fallite;
    for (const QString &riga : righe.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const auto s = Sequenza::daRiga(riga);
        if (!s) return QStringLiteral("sequenza illeggibile: ") + riga;
        QStringList traccia;
        const QString errore = p_.percorri(*s, traccia);
        for (const QString &t : traccia) qInfo("%s", qPrintable(t));
        if (!errore.isEmpty()) {
            qWarning("%s", qPrintable(errore));
            fallite << errore;
            // QUB_MODELLO_ACCORCIA: the shortest sequence that still fails like it, too.
            if (qEnvironmentVariableIsSet("QUB_MODELLO_ACCORCIA")) {
                const Sequenza breve = p_.accorcia(*s);
                QStringList tracciaBreve;
                const QString erroreBreve = p_.percorri(breve, tracciaBreve);
                for (const QString &t : tracciaBreve) qInfo("%s", qPrintable(t));
                qWarning("%s\n  QUB_MODELLO_SEQUENZA=\"%s\"", qPrintable(erroreBreve), qPrintable(breve.riga()));
            }
        }
    }
    return fallite.join(QStringLiteral("; "));
}

QString ProvaModello::ricerca()
{
    if (!qEnvironmentVariableIsSet("QUB_MODELLO_SEME") || qEnvironmentVariableIsSet("QUB_MODELLO_SEQUENZA"))
        return QStringLiteral("salta:QUB_MODELLO_SEME non dato");
    const quint32 seme = quint32(qEnvironmentVariableIntValue("QUB_MODELLO_SEME"));
    const int lunghezza = qEnvironmentVariableIsSet("QUB_MODELLO_LUNGHEZZA") ? qEnvironmentVariableIntValue("QUB_MODELLO_LUNGHEZZA") : 5;
    const int quante = qEnvironmentVariableIsSet("QUB_MODELLO_QUANTE") ? qEnvironmentVariableIntValue("QUB_MODELLO_QUANTE") : 100;
    const QStringList fam = famiglieScelte();
    if (fam.isEmpty()) return QStringLiteral("salta:nessuna famiglia di questo programma");
    QRandomGenerator g(seme);
    QList<Sequenza> tutte;
    for (int i = 0; i < quante; ++i) {
        const QString f = fam.at(i % fam.size());
        const QString inizio = inizi().at(int(g.bounded(int(inizi().size()))));
        tutte << p_.genera(f, inizio, g.generate(), lunghezza);
    }
    return percorriTutte(tutte, QStringLiteral("QUB_MODELLO_SEME=%1 QUB_MODELLO_LUNGHEZZA=%2 QUB_MODELLO_FAMIGLIA=%3")
                                    .arg(seme)
                                    .arg(lunghezza)
                                    .arg(fam.join(QLatin1Char(','))));
}

QList<Sequenza> ProvaModello::risposte(const QStringList &fam, quint32 seme)
{
    QList<Sequenza> tutte;
    QRandomGenerator g(seme);
    int turno = 0;
    for (const QString &inizio : inizi())
        for (const bool occupato : {false, true})
            for (const Evento &e : tuttiGliEventi()) {
                QStringList possibili;
                for (const QString &f : fam)
                    if (p_.eventiPossibili(f, inizio).contains(e)) possibili << f;
                if (possibili.isEmpty()) continue;
                // The families in turn: each answer of the first box the event shows in one of them.
                const QList<Evento> primi = occupato ? QList<Evento>{Evento{Ev::Occupa}, e} : QList<Evento>{e};
                const QString f = possibili.at(turno++ % possibili.size());
                QString r = p_.rispostePrimoBox(f, inizio, primi);
                if (r.isEmpty()) r = QStringLiteral(" ");
                for (const QChar a : r)
                    tutte << p_.genera(f, inizio, g.generate(), 3, primi,
                                       a == QLatin1Char(' ') ? std::nullopt : std::optional<Risposta>(a.toLatin1()));
            }
    return tutte;
}

QList<Sequenza> ProvaModello::coppie(const QStringList &fam, quint32 seme)
{
    // The kinds of events: the event without its code (a field typed and left, or typed and
    // not left, are two kinds).
    QList<Evento> tipi;
    for (const Evento &e : tuttiGliEventi()) {
        const Evento tipo{e.tipo, 0, e.variante};
        if (!tipi.contains(tipo) && e.tipo != Ev::Riapri) tipi << tipo;
    }
    QRandomGenerator g(seme);
    QList<Sequenza> out;
    int turno = 0;
    // A concrete event of a kind: its code drawn.
    auto concreto = [&g](const Evento &tipo, int k) {
        Evento e = tipo;
        for (const Evento &x : tuttiGliEventi())
            if (x.tipo == tipo.tipo && x.codice) {
                static const char codici[] = {'T', 'B', 'V', 'U', 'R', 'X'};
                e.codice = codici[(k + int(g.bounded(6))) % 6];
                break;
            }
        return e;
    };
    for (const QString &inizio : inizi()) {
        QList<QPair<int, int>> tutte;
        for (int a = 0; a < tipi.size(); ++a)
            for (int b = 0; b < tipi.size(); ++b) tutte << qMakePair(a, b);
        for (int i = int(tutte.size()) - 1; i > 0; --i) tutte.swapItemsAt(i, int(g.bounded(i + 1)));
        QSet<QPair<int, int>> coperte;
        for (const auto &c : tutte) {
            if (coperte.contains(c)) continue;
            // The first family (in turn) and codes where the pair can act, then a third event
            // that makes a pair not yet covered.
            std::optional<Sequenza> trovata;
            for (int k = 0; k < fam.size() * 5 && !trovata; ++k) {
                const QString f = fam.at((turno + k) % fam.size());
                const QList<Evento> due{concreto(tipi.at(c.first), k), concreto(tipi.at(c.second), k + 1)};
                if (!p_.costruisci(f, inizio, due, g.generate())) continue;
                for (int t = 0; t < tipi.size() && !trovata; ++t) {
                    const int terzo = (int(g.bounded(int(tipi.size()))) + t) % int(tipi.size());
                    if (coperte.contains(qMakePair(c.second, terzo))) continue;
                    trovata = p_.costruisci(f, inizio, QList<Evento>(due) << concreto(tipi.at(terzo), k + 2), g.generate());
                    if (trovata) coperte.insert(qMakePair(c.second, terzo));
                }
                if (!trovata) trovata = p_.costruisci(f, inizio, due, g.generate());
            }
            coperte.insert(c);
            ++turno;
            if (trovata) out << *trovata;
        }
    }
    return out;
}

namespace {
// Sequences a longer search found the program failing on, walked first by every sample (each
// by the program whose families it names): what the sample's own draw may miss.
const char *const trovate[] = {
    // "Annulla" at the file in use of "Privati": the code typed back, "Salva modulo" as it was,
    // the focus in the code (not where a click before went).
    "RT-VEIC;salvato;fileOccupato;codice+clicNome:U=A;Privati=A",
    "RT-RAEE;salvato;fileOccupato;codice:U;Privati=A",
    // "Annulla" at the file in use of the register opened from the carriers' list: the code.
    "TE;nuovoCodice;fileOccupato;codice+ShiftTab:T;AltA+scelta:B=A",
    // A first code taken by a way out that went, then "Annulla" on another new module.
    "UO;salvato;NuovoModulo;codice:U;navigatore;NuovoModulo;altroLato;nome;navigatore=A",
    // The register closed without a choice over a code being typed: "Salva modulo" as it was.
    "DR;salvato;NuovoModulo;codice:U;AltA+Chiudi;codice+clicNome:U",
    "TE-RAEE;salvato;NuovoModulo;codice:U;AltA+Chiudi;codice+clicNome:U",
    // The register opened over another field being typed, closed with the module's own firm,
    // without a choice, or "Annulla" at the question of another firm: what was typed taken in
    // first (a quantity formatted, "Salva modulo" on), the keys back there as the user left it.
    "DR;nuovoCodice;quantita+resta;AltA+scelta:T",
    "UD;salvato;quantita+resta;AltA+Chiudi",
    "TE-RAEE;nuovoCodice;quantita+resta;AltA+Esc",
    "DR-IMB;salvato;quantita+resta;AltA+scelta:T=A",
    "DR-VEIC;salvato;civico+resta;AltA+Chiudi",
    // ... the register opened again, nothing typed since what was taken in: the keys to the
    // code; a command's question answered "Annulla" in between: still typing there.
    "DR-VEIC;salvato;quantita+resta;AltA+Esc;AltA+Chiudi",
    "TE;nuovoNome;AltA+scelta:T;AltA+Chiudi",
    "RT;cambiato;quantita+resta;Chiudi=A;AltA+Chiudi",
    "RT-IMB;cambiato;quantita+resta;Chiudi=A;AltA+Esc",
    // "Elimina modulo" of a carrier chosen in the list or saved: the delete done, the keys from
    // the button to the last field used (never left on the button).
    "TE-RAEE;nuovoCodice;codice+ShiftTab:B;AltV;EliminaModulo",
    "TE;salvato;NuovoModulo;navigatore;EliminaModulo",
    // A box over the municipality's box entered by Tab, its text selected: the keys back with
    // the text selected as the user left it.
    "DR;salvato;nome;EliminaModulo=N",
    "RT-VEIC;salvato;nome;NuovoModulo=A",
    // A way out over a first code with a wrong check digit, the file held, "Sì", "confermi"
    // "Sì", "Annulla" at the file in use: the code back as the user left it, "Salva modulo" on
    // for it (a change still to take in).
    "DR-VEIC;salvato;fileOccupato;NuovoModulo;codice+Tab:X=SA;riquadro=SSA",
    // The treatment type's list clicked over a code typed (its road asks, "Sì" refused on the
    // country): the click does nothing more, the keys on the country.
    "RT-VEIC;salvato;codice:T;altroLato;trattamento",
    // The country's box clicked over a code typed that names a stored module on the other side,
    // "No" to the duplicate question: the module shown, the keys on its code.
    "RT-RAEE;nuovoCodice;fileOccupato;codice+clicLato:V;altroLato;paese=RN",
    "RT-VEIC;nuovoNome;altroLato;codice:V;paese=N",
    // A foreign module of the packaging's RT saved with no treatment type: refused.
    "RT-IMB;salvato;altroLato;paese;NuovoModulo",
    // The close of several windows answered "No", "Annulla" at the file in use as the module is
    // read again: the code typed back.
    "DR;cambiato;fileOccupato;codice+clicLato:U;chiusuraPrincipale=NA",
    "RT-VEIC;cambiato;fileOccupato;codice+clicLato:U;riquadro=NA",
    // "Salva modulo" lit for a code left unchecked, the module's own code typed back, Alt+V.
    "UO;nuovoCodice;codice+ShiftTab:B;codice+ShiftTab:B;codice:T;AltV",
    // A first code left for the side's options abroad, then a field clicked: the code taken in.
    "DR-RAEE;nuovoNome;fileOccupato;codice+clicNome:B=A;altroLato;quantita",
    // A carrier's "[Nuovo]" of a code, a quantity typed, another code: the question, the new
    // carrier afresh (never the first one's quantity).
    "TE-RAEE;nuovoCodice;quantita;codice+clicNome:U",
    // A first code abroad taken in by the question's "Sì": its duplicate question.
    "RT;nuovoNome;codice+ShiftTab:B;altroLato;riquadro",
    "DR;nuovoNome;codice+ShiftTab:B;altroLato;Chiudi=SN",
    // A first code a way out took in, given back by "Annulla": taken in again by the next one.
    "RT-RAEE;nuovoNome;codice:V;chiusuraPrincipale=SA;chiusuraPrincipale",
    "DR;nuovoNome;codice:V;Esc=SA;Esc",
    // SA1's move asked by the save key: the declaration's own code shown after it.
    "SA1;cambiato;codice:T;AltV",
    // "Salva modulo" lit for a code left unchecked, the own code typed back and left for the
    // side's options, Alt+V: the mark goes with the options' check, nothing saved or refused.
    "DR-VEIC;salvato;codice+Tab:V;codice+ShiftTab:B;codice+clicLato:V;AltV",
    // The module's own firm chosen in the register over its site emptied by the sides.
    "DR-IMB;salvato;altroLato;altroLato;AltA+scelta:B;Esc=N",
    "UD;cambiato;AltA+scelta:B",
    "DR-RAEE;cambiato;AltV;AltA+scelta:B",
    // The name typed after a duplicate question's "No" showed a module of the other side.
    "RT;nuovoCodice;altroLato;codice+ShiftTab:V;nome=N",
    // "Annulla" at the question of the register's firm over the module's own code typed again.
    "RT-RAEE;cambiato;codice:B;AltA+scelta:T=A",
    // The country refused, then the quantity above it clicked (RIF DR): back up, nothing told.
    "DR;salvato;altroLato;codice+Tab:U;quantita",
    // A "Sì" refused on the quantity clicked: what is typed lands there.
    "DR-RAEE;nuovoCodice;nome;codice+clicLato:U;quantita",
    // "Annulla" at the file in use of a way out's save with the keys on the carriers' list: the
    // last field used, never the list.
    "TE-VEIC;nuovoCodice;quantita;fileOccupato;codice+ShiftTab:U;chiusuraPrincipale=SA",
    // "Annulla" at a way out's question over a new module's code typed abroad: still typed,
    // "Salva modulo" on for it.
    "DR;salvato;NuovoModulo;altroLato;codice:U;navigatore=A",
    // A way out over a new module's first code that brought the register's firm: it goes on as
    // for the module the code made, asking only where the user changed something ("Annulla":
    // the module as it stood, the code typed back).
    "RT-VEIC;nuovoNome;codice:T;Esc",
    "TE-VEIC;nuovoNome;codice+ShiftTab:T;chiusuraPrincipale",
    "DR-IMB;nuovoNome;quantita;codice:T;Esc=A;Esc=S",
    "UD;nuovoNome;quantita;codice:T;navigatore=N",
    // The unit changed and changed back: "Salva modulo" stays on, two changes the user made;
    // a way out asks.
    "TE-VEIC;nuovoCodice;AltA+scelta:B;unita;unita;Esc",
    "SA1;cambiato;AltV;cognome;cognome;Esc=N",
    // A field typed and not left, the file held at a way out's "Sì", "Annulla", a key: it lands
    // after what was typed, and a save stores it (a quantity by its number, "67" then "678").
    "SA1;salvato;cognome+resta;fileOccupato;Esc=SA;tasto;AltV",
    "DR-VEIC;salvato;quantita+resta;fileOccupato;Esc=SA;tasto;AltV",
    "DR;salvato;via+resta;fileOccupato;Chiudi=SA;tasto;AltV",
    "TE-IMB;salvato;nome+resta;fileOccupato;riquadro=SA;tasto;AltV",
    // The municipality typed again as it stands: no change, the postcode stored beside it kept.
    "RT;salvato;comune;cap;comune+uguale",
    "DR-IMB;salvato;comune+uguale",
    // "Annulla" at the navigator's question after a code typed over the module's own and given
    // back: the code as the user left it, its caret at the end (not the own code selected).
    "RT;cambiato;codice+Tab:U=A;navigatore=A",
    // The municipality typed again over a code typed and pending: the click takes the code in,
    // whose new module shows none (nothing to type again: not drawn there); the one a module
    // another code showed or started shows, typed again: no change.
    "RT;salvato;codice:X;comune+uguale",
    "DR-IMB;salvato;codice+ShiftTab:U;comune+uguale",
    "RT;salvato;codice+Tab:V=N;comune+uguale;Esc",
    "DR;nuovoCodice;comune+uguale;Esc",
    // SA1: a "Sì" the checks refused on the very field clicked (the name of a new declaration):
    // what the user types lands in it.
    "SA1;salvato;codice:X;cognome+resta;codice:B;nome+resta",
    // A way out's "Sì" over a new module's first code with a wrong check digit, "No" to
    // "confermi": the code still typed, a change to take in ("Salva modulo" on).
    "RT-VEIC;salvato;AltN;codice:X;Chiudi=SN",
    // RT-IMB abroad: the treatment type required at a save.
    "RT-IMB;salvato;altroLato;paese;riquadro",
    // A field typed again as it stands is the user's: the module's own firm chosen in the
    // register leaves it.
    "DR-RAEE;cambiato;Esc;riapri;via;AltA+scelta:B",
    "DR-RAEE;salvato;comune;Esc=S;riapri;comune+uguale;AltA+scelta:B",
    // A carrier saved by the question of another code, whose "[Nuovo]" is shown then: the
    // window opened again shows "[Nuovo]".
    "TE;nuovoCodice;tasto;codice+clicNome:X;Chiudi;riapri",
    // RIF DR's quantity is told every time it is left empty, not only the first: told at the
    // unit, told again by the save's key.
    "DR;nuovoNome;cap;unita=O;AltV=O",
    // A quantity typed and taken in by the register's road, the keys back after what was
    // typed; "Annulla" at a way out's question: the caret there again.
    "DR;salvato;quantita+resta;AltA+Chiudi;Chiudi=A",
    // The municipality's box entered by Tab (its text selected), "Privati" clicked, "Annulla"
    // at the question: the box with its text selected again.
    "RT-VEIC;salvato;nome;Privati=A",
    // The same box left by a click on "Chiudi", "Annulla": the same.
    "DR-VEIC;salvato;nome;Chiudi=A",
    // A new module's first code typed abroad, the save's key from its field or from the side's
    // options it was left for: taken in as Tab or a click on a field takes it, its lookup asking
    // about the module that holds the code.
    "DR-VEIC;nuovoNome;codice+clicLato:B;altroLato;AltV=O",
    "DR-VEIC;nuovoNome;altroLato;codice:B;AltV=O",
    // A new carrier started, the navigator to a stored one (its code closed), "Elimina modulo"
    // answered "No": the keys leave the button for the last field used, closed now, so the first
    // one open, the name.
    "TE;salvato;NuovoModulo;navigatore;EliminaModulo=N",
};

// Sequences on which the program breaks a rule the model keeps (the program's fault, mended
// elsewhere): not walked by the sample, walked by the function guastiNoti with
// QUB_MODELLO_GUASTI=1, which tells each one the program still fails.
const QList<const char *> sequenzeGuasteNote = {
};
} // namespace

QList<Sequenza> ProvaModello::trovateNelleRicerche(const QStringList &fam) const
{
    QList<Sequenza> out;
    for (const char *riga : trovate)
        if (const auto s = Sequenza::daRiga(QString::fromLatin1(riga)); s && fam.contains(s->famiglia)) out << *s;
    return out;
}

const QList<Sequenza> &ProvaModello::campioneIntero()
{
    if (campione_) return *campione_;
    const QStringList fam = famiglieScelte();
    QList<Sequenza> tutte = trovateNelleRicerche(fam);
    const int trovateQui = int(tutte.size());
    tutte << risposte(fam, 20261221);
    const int perRisposte = int(tutte.size()) - trovateQui;
    tutte << coppie(fam, 20261222);
    qInfo("%d sequenze: %d trovate da ricerche più lunghe, %d per le risposte al primo box, %d per le coppie di eventi", int(tutte.size()),
          trovateQui, perRisposte, int(tutte.size()) - perRisposte - trovateQui);
    campione_ = tutte;
    trovateQui_ = trovateQui;
    perRisposte_ = perRisposte;
    return *campione_;
}

QString ProvaModello::campione(const QString &parte)
{
    if (qEnvironmentVariableIsSet("QUB_MODELLO_SEME") || qEnvironmentVariableIsSet("QUB_MODELLO_SEQUENZA"))
        return QStringLiteral("salta:altra ricerca chiesta");
    if (famiglieScelte().isEmpty()) return QStringLiteral("salta:nessuna famiglia di questo programma");
    const QList<Sequenza> &tutte = campioneIntero();
    // The part: the sequences the searches found, or those of one starting state, for the
    // answers of the first box or for the pairs of kinds ("salvato:risposte").
    const QString inizio = parte.section(QLatin1Char(':'), 0, 0);
    const bool perRisposte = parte.section(QLatin1Char(':'), 1, 1) == QLatin1String("risposte");
    QList<Sequenza> qui;
    for (int i = 0; i < tutte.size(); ++i) {
        const bool trovata = i < trovateQui_;
        const bool risposta = !trovata && i < trovateQui_ + perRisposte_;
        if (parte == QLatin1String("trovate") ? trovata : (!trovata && risposta == perRisposte && tutte.at(i).inizio == inizio))
            qui << tutte.at(i);
    }
    QElapsedTimer t;
    t.start();
    const QString esito = percorriTutte(qui, QStringLiteral("campione (%1)").arg(parte));
    qInfo("%s: %d sequenze in %lld s", qPrintable(parte), int(qui.size()), t.elapsed() / 1000);
    return esito;
}

QString ProvaModello::guastiNoti()
{
    if (!qEnvironmentVariableIsSet("QUB_MODELLO_GUASTI")) return QStringLiteral("salta:QUB_MODELLO_GUASTI non dato");
    const QStringList fam = famiglieScelte();
    QList<Sequenza> qui;
    for (const char *riga : sequenzeGuasteNote)
        if (const auto s = Sequenza::daRiga(QString::fromLatin1(riga)); s && fam.contains(s->famiglia)) qui << *s;
    if (qui.isEmpty()) return QStringLiteral("salta:nessun guasto noto di queste famiglie");
    // Each one walked and told: those the program still fails, those it passes now.
    QStringList ancora, passate;
    for (const Sequenza &s : qui) {
        QStringList traccia;
        const QString errore = p_.percorri(s, traccia);
        (errore.isEmpty() ? passate : ancora) << s.riga();
        if (!errore.isEmpty()) qWarning("GUASTO %s\n    %s", qPrintable(s.riga()), qPrintable(errore));
    }
    for (const QString &r : passate) qInfo("passa ora: %s", qPrintable(r));
    if (ancora.isEmpty()) return QString();
    return QStringLiteral("%1 di %2 guasti noti ancora presenti").arg(ancora.size()).arg(qui.size());
}

// In a test function: the outcome of one of the walks above ("salta:" skips the function,
// anything else fails it).
#define MODELLO_ESITO(esito)                                                                       \
    do {                                                                                           \
        const QString e_ = (esito);                                                                \
        if (e_.startsWith(QLatin1String("salta:"))) QSKIP(qPrintable(e_.mid(6)));                 \
        QVERIFY2(e_.isEmpty(), qPrintable(e_));                                                    \
    } while (false)

void ProgrammaModello::initTestCase() { QVERIFY(prova_.avvia()); }
void ProgrammaModello::cleanupTestCase() { prova_.ferma(); }
void ProgrammaModello::sequenza() { MODELLO_ESITO(prova_.sequenze()); }
void ProgrammaModello::ricerca() { MODELLO_ESITO(prova_.ricerca()); }
void ProgrammaModello::campioneTrovate() { MODELLO_ESITO(prova_.campione(QStringLiteral("trovate"))); }
void ProgrammaModello::campioneSalvatoRisposte() { MODELLO_ESITO(prova_.campione(QStringLiteral("salvato:risposte"))); }
void ProgrammaModello::campioneSalvatoCoppie() { MODELLO_ESITO(prova_.campione(QStringLiteral("salvato:coppie"))); }
void ProgrammaModello::campioneCambiatoRisposte() { MODELLO_ESITO(prova_.campione(QStringLiteral("cambiato:risposte"))); }
void ProgrammaModello::campioneCambiatoCoppie() { MODELLO_ESITO(prova_.campione(QStringLiteral("cambiato:coppie"))); }
void ProgrammaModello::campioneNuovoCodiceRisposte() { MODELLO_ESITO(prova_.campione(QStringLiteral("nuovoCodice:risposte"))); }
void ProgrammaModello::campioneNuovoCodiceCoppie() { MODELLO_ESITO(prova_.campione(QStringLiteral("nuovoCodice:coppie"))); }
void ProgrammaModello::campioneNuovoNomeRisposte() { MODELLO_ESITO(prova_.campione(QStringLiteral("nuovoNome:risposte"))); }
void ProgrammaModello::campioneNuovoNomeCoppie() { MODELLO_ESITO(prova_.campione(QStringLiteral("nuovoNome:coppie"))); }
void ProgrammaModello::guastiNoti() { MODELLO_ESITO(prova_.guastiNoti()); }

} // namespace previsto
