#include "tastiDopoBox.h"
#include "errinfo.h"
#include "fixture.h"
#include "mainForm.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "../sonde/occupante.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace strade {

namespace {

bool domanda(const MsgRecord &b) { return b.buttons == vbYesNoCancel || b.buttons == vbYesNo; }

// Where the keys are, as a fault names it.
QString fuocoOra()
{
    QWidget *f = QApplication::focusWidget();
    if (!f) return QStringLiteral("nessun fuoco");
    QString d = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(f->metaObject()->className()), f->objectName());
    for (QWidget *p = f->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            d += QStringLiteral(" in \"%1\"").arg(p->objectName());
            break;
        }
    if (auto *e = qobject_cast<QLineEdit *>(f))
        d += QStringLiteral(", testo \"%1\", cursore a %2, selezione \"%3\"").arg(e->text()).arg(e->cursorPosition()).arg(e->selectedText());
    return d;
}

// Whether the keys are inside `w`.
bool fuocoIn(const QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return w && f && (f == w || w->isAncestorOf(f));
}

// Waits, within a bound, for `pronto`, the events let through meanwhile.
bool attendi(const std::function<bool()> &pronto)
{
    QElapsedTimer t;
    t.start();
    while (!pronto()) {
        if (t.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Answers each real box as the user does: once it is up and has the keyboard, Return on the
// answer it offers ("Sì" at the question, "Annulla" at the file in use, OK at a message). Each
// box noted in `visti`: "?" and the text of a question, else its title, ": " and its text.
class RispostaConInvio : public QObject {
public:
    explicit RispostaConInvio(QStringList &visti) : visti_(visti)
    {
        // Looked for at each turn of the loop a box runs (a box is up only inside its loop).
        connect(&giro_, &QTimer::timeout, this, [this] { guarda(); });
        giro_.start(0);
    }
    // No box is up.
    static bool finiti() { return !qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }

private:
    void guarda()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == risposto_ || !box->isVisible() || QApplication::activeWindow() != box) return;
        if (!box->isAncestorOf(QApplication::focusWidget())) return;
        risposto_ = box;
        const bool domanda = box->buttons().size() == 3;
        visti_ << (domanda ? QStringLiteral("?") : box->windowTitle() + QStringLiteral(": ")) + box->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QStringList &visti_;
    QTimer giro_;
    QPointer<QMessageBox> risposto_;
};

// The road `s`, or the button captioned `comando`, taken with the real boxes answered by
// Return; the boxes seen in `visti`. False (with the reason) when the window has no such road.
bool conIBoxVeri(QWidget *w, Strada s, const QString &comando, const QString &voce, QStringList &visti, QString *perche)
{
    MsgService::setShowOffscreen(true);
    bool presa = true;
    {
        RispostaConInvio invio(visti);
        if (!comando.isEmpty()) {
            QWidget *b = pulsante(w, comando);
            if (!b) {
                *perche = QStringLiteral("nessun \"%1\"").arg(comando);
                presa = false;
            } else {
                clic(b);
            }
        } else {
            presa = prendi(w, s, voce, perche);
        }
        if (!attendi(&RispostaConInvio::finiti)) *perche = QStringLiteral("un box resta aperto");
        pompa();
    }
    MsgService::setShowOffscreen(false);
    return presa;
}

// The values of the column `colonna` that changed between the two readings, as SQL quotes them.
QStringList cambiati(const QList<Differenza> &ds, const QString &colonna)
{
    QStringList out;
    for (const Differenza &d : ds)
        if (d.colonna.compare(colonna, Qt::CaseInsensitive) == 0) out << d.dopo;
    return out;
}

QString elenco(const QList<Differenza> &ds)
{
    QStringList l;
    for (const Differenza &d : ds) l << d.descrizione();
    return l.isEmpty() ? QStringLiteral("niente") : l.join(QStringLiteral("; "));
}

// Every box the script answers noted in `estranei` (none is expected): questions "No".
void nessunBox(QStringList &estranei)
{
    MsgService::setAnswerHook([&estranei](const MsgRecord &m) {
        estranei << m.title + QStringLiteral(": ") + m.text;
        return domanda(m) ? int(vbNo) : 0;
    });
}

// The boxes of a case: scripted while the user types and saves (none is expected: each one
// noted in `estranei`), the real ones while the road runs, answered with Return.
class Copione {
public:
    Copione() { scrivi(); }
    ~Copione() { MsgService::setAnswerHook({}); }
    Copione(const Copione &) = delete;
    Copione &operator=(const Copione &) = delete;
    QStringList estranei;
    // The road `s` (or the button `comando`) with the real boxes; the boxes seen in `visti`.
    bool strada(QWidget *w, Strada s, const QString &comando, const QString &voce, QStringList &visti, QString *perche)
    {
        script_.reset();
        const bool presa = conIBoxVeri(w, s, comando, voce, visti, perche);
        scrivi();
        return presa;
    }

private:
    void scrivi()
    {
        script_ = std::make_unique<ScriptedMessages>();
        nessunBox(estranei);
    }
    std::unique_ptr<ScriptedMessages> script_;
};

// The control `genere`/`chiave` of the window's census, or a fault naming what there is.
QString trova(const Finestra &f, Controllo::Genere genere, const QString &chiave, Controllo &trovato)
{
    ScriptedMessages sm;
    bool c = false;
    QStringList censiti;
    if (!f.usa([&](QWidget *w) {
            for (const Controllo &x : censisci(w, f.escludi, f.colonna)) {
                censiti << x.descrizione();
                if (!c && x.genere == genere && (x.chiave == chiave || x.didascalia == chiave)) {
                    trovato = x;
                    c = true;
                }
            }
        }))
        return QStringLiteral("%1: la finestra non si apre").arg(f.nome);
    if (!c) return QStringLiteral("%1: nessun controllo \"%2\" fra %3").arg(f.nome, chiave, censiti.join(QStringLiteral("; ")));
    return QString();
}

} // namespace

QStringList tastiDopoInUso(const Finestra &f, const Battuta &b, Strada s, const Programma &p)
{
    QStringList guasti;
    const auto guasto = [&](const QString &g) { guasti << g; };
    Controllo scelto;
    if (const QString g = trova(f, b.genere, b.controllo, scelto); !g.isEmpty()) return {g};

    // Typing and saving ask nothing: any box there is a fault.
    Copione cp;
    QStringList &estranei = cp.estranei;
    std::unique_ptr<PauseSqlite> pause;
    std::unique_ptr<Occupante> altro;

    const bool aperta = f.usa([&](QWidget *w) {
        QPointer<QWidget> finestra(w);
        Controllo c = scelto;
        QString perche;
        if (!ritrova(w, c) || !raggiungi(w, c, &perche)) return guasto(perche.isEmpty() ? QStringLiteral("non si ritrova") : perche);
        // Typed over what it shows (a field's text selected whole first), not left.
        if (c.genere == Controllo::Campo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
        }
        batti(b.testo);
        pompa();
        if (mostrato(c) != b.testo) return guasto(QStringLiteral("scritto \"%1\", mostra \"%2\"").arg(b.testo, mostrato(c)));
        if (!estranei.isEmpty()) return;
        const Fotografia f0 = fotografa(p.db);

        // Another program saving: the road's write meets the file in use, after the program's
        // wait (its pauses not slept); a command that reads first, another program holding
        // the file whole.
        pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
        altro = std::make_unique<Occupante>(p.db, QByteArray(), b.comando.isEmpty() ? Occupante::Presa::Scrittura : Occupante::Presa::Esclusiva);
        if (!altro->preso()) return guasto(QStringLiteral("l'altro programma non prende il file"));
        QStringList visti;
        if (!cp.strada(w, s, b.comando, f.voce, visti, &perche) || !perche.isEmpty()) return guasto(perche);
        const QString inUso = titoloFileInUso() + QStringLiteral(": ");
        const bool attesi = b.comando.isEmpty() ? visti.size() == 2 && visti[0].startsWith(QLatin1Char('?')) && visti[1].startsWith(inUso)
                                                : visti.size() == 1 && visti[0].startsWith(inUso);
        if (!attesi) guasto(QStringLiteral("i box: %1").arg(visti.isEmpty() ? QStringLiteral("nessuno") : visti.join(QStringLiteral(" / "))));
        if (s == Strada::Programma && !(mainForm::instance() && mainForm::instance()->isVisible()))
            return guasto(QStringLiteral("dopo \"Annulla\" il programma si chiude"));
        if (!finestra || !finestra->isVisible()) return guasto(QStringLiteral("dopo \"Annulla\" la finestra si chiude"));

        // The keys where the user left them: in the control typed (a grid's cell open again),
        // once the window has them back, the caret after what was typed, nothing selected.
        const auto pronto = [&] {
            if (!fuocoIn(c.w)) return false;
            return c.genere != Controllo::Cella || static_cast<slxGrid *>(c.w.data())->Editing();
        };
        if (!attendi(pronto)) return guasto(QStringLiteral("dopo \"Annulla\" il fuoco è su %1").arg(fuocoOra()));
        const QString prima = fuocoOra();
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            const QString davanti = e->text().left(e->cursorPosition()).remove(QLatin1Char('.'));
            if (e->hasSelectedText() || davanti != b.testo)
                guasto(QStringLiteral("dopo \"Annulla\" il cursore non è dopo \"%1\" (%2)").arg(b.testo, prima));
        } else {
            guasto(QStringLiteral("dopo \"Annulla\" nessuna riga da scrivere (%1)").arg(prima));
        }
        batti(b.tasto);
        pompa();
        if (mostrato(c) != b.mostrato && mostrato(c) != b.testo + b.tasto)
            return guasto(QStringLiteral("\"%1\" dopo \"Annulla\": mostra \"%2\", non \"%3\" (prima: %4)").arg(b.tasto, mostrato(c), b.mostrato, prima));

        // The file free: nothing was stored; the save's key stores what the control shows, in
        // its column.
        altro.reset();
        pause.reset();
        if (const QList<Differenza> ds = differenze(f0, fotografa(p.db)); !ds.isEmpty())
            return guasto(QStringLiteral("dopo \"Annulla\" l'archivio cambia: %1").arg(elenco(ds)));
        if (b.memorizzato.isEmpty()) return;
        // Its key, else (a window's save button without one: the registration's "Registra")
        // a click on it.
        if (!tastoDiSalva(w, &perche)) {
            slxForm *form = formDi(w);
            QWidget *salva = form ? form->saveButton() : nullptr;
            if (!salva || !salva->isVisible() || !salva->isEnabled()) return guasto(perche);
            clic(salva);
        }
        pompa();
        const QList<Differenza> ds = differenze(f0, fotografa(p.db));
        const QStringList valori = cambiati(ds, c.scrittura.nome);
        if (valori != QStringList{b.memorizzato})
            guasto(QStringLiteral("il salvataggio scrive in %1 %2, non %3 (%4)")
                       .arg(c.scrittura.nome, valori.isEmpty() ? QStringLiteral("niente") : valori.join(QLatin1Char(',')), b.memorizzato, elenco(ds)));
        slxForm *form = formDi(w);
        if (finestra && form && (form->modified() || !form->entrateInSospeso(true).isEmpty()))
            guasto(QStringLiteral("dopo il salvataggio la finestra resta con modifiche"));
    });
    altro.reset();
    pause.reset();
    if (!aperta) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
    if (!estranei.isEmpty()) guasti << QStringLiteral("box inattesi: ") + estranei.join(QStringLiteral(" / "));
    return guasti;
}

QStringList dopoIlRifiuto(const Finestra &f, Mancanza m, Strada s, const Programma &p)
{
    QStringList guasti;
    const auto guasto = [&](const QString &g) { guasti << g; };
    Copione cp;
    QStringList &estranei = cp.estranei;
    const bool aperta = f.usa([&](QWidget *w) {
        QPointer<QWidget> finestra(w);
        QString perche;
        // A new sheet, as the user starts one.
        if (!prendi(w, Strada::Nuovo, f.voce, &perche)) return guasto(perche);
        auto *frazione = w->findChild<QComboBox *>(QStringLiteral("cmbFraz"));
        auto *operazione = w->findChild<QCheckBox *>(QStringLiteral("chk0"));
        slxText *quantita = nullptr;
        for (slxText *t : w->findChildren<slxText *>())
            if (t->Field() == QLatin1String("scRuQta01")) quantita = t;
        if (!frazione || !operazione || !quantita) return guasto(QStringLiteral("la scheda non ha frazione, operazioni e quantità"));
        if (frazione->currentIndex() >= 0 || operazione->isChecked()) return guasto(QStringLiteral("la scheda nuova non è vuota"));
        // What the sheet is given, in the order of the window: the fraction chosen by its
        // letter, the first operation ticked, a quantity typed; the one the case leaves out.
        if (m != Mancanza::Frazione) {
            clic(frazione);
            if (QWidget *lista = QApplication::activePopupWidget()) QTest::keyClick(lista, Qt::Key_Escape);
            pompa();
            batti(QStringLiteral("p"));
            if (frazione->currentText() != QLatin1String("Plastica")) return guasto(QStringLiteral("\"p\" sceglie \"%1\"").arg(frazione->currentText()));
        }
        if (m != Mancanza::Operazioni) {
            QTest::mouseClick(operazione, Qt::LeftButton, {}, QPoint(6, operazione->height() / 2));
            pompa();
        }
        QWidget *scritto = operazione;
        if (m != Mancanza::Quantita) {
            clic(quantita->Testo(), QPoint(quantita->Testo()->width() - 3, quantita->Testo()->height() / 2));
            batti(QStringLiteral("12"));
            scritto = quantita;
        }
        if (!estranei.isEmpty()) return;
        const QString frazioneScelta = frazione->currentText();
        const Fotografia f0 = fotografa(p.db);

        // The save, its message answered with Return.
        QStringList visti;
        if (!cp.strada(w, s, QString(), f.voce, visti, &perche) || !perche.isEmpty()) return guasto(perche);
        const QString messaggio = m == Mancanza::Frazione     ? QStringLiteral("Attenzione, indicare la frazione.")
                                  : m == Mancanza::Operazioni ? QStringLiteral("Attenzione, selezionare almeno una operazione di recupero.")
                                                              : QStringLiteral("Attenzione, inserire almeno una quantit\u00E0.");
        const bool conDomanda = s != Strada::TastoSalva;
        if (visti.size() != (conDomanda ? 2 : 1) || (conDomanda && !visti[0].startsWith(QLatin1Char('?'))) || !visti.last().endsWith(messaggio))
            guasto(QStringLiteral("i box: %1").arg(visti.isEmpty() ? QStringLiteral("nessuno") : visti.join(QStringLiteral(" / "))));
        if (!finestra || !finestra->isVisible()) return guasto(QStringLiteral("dopo il rifiuto la finestra si chiude"));
        if (!differenze(f0, fotografa(p.db)).isEmpty()) guasto(QStringLiteral("dopo il rifiuto l'archivio cambia"));

        // The keys on the control the message names, or where the user was typing: never on
        // the fraction's list, unless it is what the message names.
        QWidget *nominato = quantita;
        if (m == Mancanza::Frazione) nominato = frazione;
        else if (m == Mancanza::Operazioni) nominato = operazione;
        if (!attendi([&] { return fuocoIn(nominato) || fuocoIn(scritto); }))
            return guasto(QStringLiteral("dopo il rifiuto il fuoco è su %1").arg(fuocoOra()));
        if (m != Mancanza::Frazione) {
            batti(QStringLiteral("v"));
            if (frazione->currentText() != frazioneScelta)
                guasto(QStringLiteral("\"v\" dopo il rifiuto cambia la frazione in \"%1\"").arg(frazione->currentText()));
        }
        if (!differenze(f0, fotografa(p.db)).isEmpty()) guasto(QStringLiteral("dopo il rifiuto l'archivio cambia"));
    });
    if (!aperta) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
    if (!estranei.isEmpty()) guasti << QStringLiteral("box inattesi: ") + estranei.join(QStringLiteral(" / "));
    return guasti;
}

QList<Battuta> battute()
{
    using G = Controllo::Genere;
    // A text field: the key goes on after it. A quantity: the answer's "Sì" took it in, in its
    // format; the key goes on after the digits typed.
    const auto testo = [](const char *finestra, const char *controllo, const char *scritto) {
        const QString t = QString::fromLatin1(scritto);
        return Battuta{QString::fromLatin1(finestra), G::Campo, QString::fromLatin1(controllo), t, QStringLiteral("X"),
                       t + QLatin1Char('X'), QLatin1Char('\'') + t + QStringLiteral("X'"), QString()};
    };
    const auto quantita = [](const char *finestra, const char *controllo) {
        return Battuta{QString::fromLatin1(finestra), G::Campo, QString::fromLatin1(controllo), QStringLiteral("67"),
                       QStringLiteral("8"), QStringLiteral("678,000"), QStringLiteral("6780000"), QString()};
    };
    // A grid's cell: open again with what was typed, the key after it.
    const auto cella = [](const char *finestra) {
        return Battuta{QString::fromLatin1(finestra), G::Cella, QStringLiteral("Quantità"), QStringLiteral("67"),
                       QStringLiteral("8"), QStringLiteral("678"), QStringLiteral("6780000"), QString()};
    };
    return {
        // The registry's windows.
        testo("SA1", "slt18", "VERDI"),
        testo("SA-AUT", "suEstremi", "AUT 7"),
        quantita("SA-RIC", "scRuQta01"),
        testo("ditte", "ragSoc", "GAMMA SRL"),
        testo("registrazione", "slt1", "ROSSI SPA"),
        // The export wizard, "Multipla": the province's abbreviation checked with "Procedi"
        // reads the file; the field takes two letters (the key after them is refused).
        {QStringLiteral("esportazione"), G::Campo, QStringLiteral("Sigla provincia:"), QStringLiteral("RM"), QStringLiteral("X"),
         QStringLiteral("RM"), QString(), QStringLiteral("Procedi")},
        // The waste sheets and their modules.
        quantita("RIF", "qtaProd"),
        quantita("INT", "intQta"),
        quantita("MAT", "slt0"),
        quantita("RT", "qtaMod"),
        testo("DR", "Via", "VIA DEI MILLE"),
        testo("TE", "RagSoc", "TRASPORTI SRL"),
        cella("MG"),
        quantita("RE", "qtaMod"),
        testo("UO", "Via", "VIA DEI MILLE"),
        quantita("UD", "qtaMod"),
        // The sheets with code grids and their modules.
        cella("AUT"),
        cella("ROT"),
        cella("FRA"),
        cella("TRA"),
        cella("CR"),
        cella("IMB"),
        testo("RT-VEIC", "Civico", "12"),
        quantita("DR-VEIC", "qtaMod"),
        quantita("TE-VEIC", "qtaMod"),
        testo("TE-VEIC", "RagSoc", "TRASPORTI SRL"),
        cella("MG-VEIC"),
        quantita("RT-RAEE", "qtaMod"),
        testo("DR-RAEE", "Via", "VIA DEI MILLE"),
        quantita("TE-RAEE", "qtaMod"),
        testo("TE-RAEE", "RagSoc", "TRASPORTI SRL"),
        cella("MG-RAEE"),
        testo("RT-IMB", "Via", "VIA DEI MILLE"),
        testo("DR-IMB", "Via", "VIA DEI MILLE"),
        quantita("TE-IMB", "qtaMod"),
        testo("TE-IMB", "RagSoc", "TRASPORTI SRL"),
        cella("MG-IMB"),
    };
}

ProvaTasti::ProvaTasti(Famiglia (*famiglia)(const QString &cartella), const QStringList &finestre)
    : f_(famiglia(dir_.path())), finestre_(finestre)
{
}

void ProvaTasti::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(prepara(f_));
}

void ProvaTasti::init() { QVERIFY(nuovoCaso(f_.programma)); }

void ProvaTasti::cleanup() { fineCaso(); }

void ProvaTasti::uscite_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("strada");   // -1: the case's command
    const QList<Battuta> tutte = battute();
    // The ways out, each where the window has it.
    const QList<Strada> uscite = {Strada::Esc, Strada::Chiudi, Strada::Chiusura, Strada::Programma, Strada::Nuovo, Strada::Pannello};
    for (int i = 0; i < tutte.size(); ++i) {
        const Battuta &b = tutte[i];
        if (!finestre_.isEmpty() && !finestre_.contains(b.finestra)) continue;
        const auto v = std::find_if(f_.voci.cbegin(), f_.voci.cend(), [&](const Famiglia::Voce &x) { return x.finestra == b.finestra; });
        if (v == f_.voci.cend()) continue;
        const QString nome = QStringLiteral("%1 %2").arg(b.finestra, b.controllo);
        if (!b.comando.isEmpty()) {
            QTest::addRow("%s, %s", qPrintable(nome), qPrintable(b.comando)) << i << -1;
            continue;
        }
        for (Strada s : uscite) {
            if (!v->strade.contains(s)) continue;
            // Esc in a grid's open cell takes the cell in: the way out is the next Esc.
            if (b.genere == Controllo::Cella && s == Strada::Esc) continue;
            QTest::addRow("%s, %s", qPrintable(nome), qPrintable(strade::nome(s))) << i << int(s);
        }
    }
}

void ProvaTasti::uscite()
{
    QFETCH(int, caso);
    QFETCH(int, strada);
    const Battuta b = battute().at(caso);
    const QStringList guasti = tastiDopoInUso(f_.finestra(b.finestra), b, Strada(strada), f_.programma);
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("; "))));
}

void ProvaTasti::rifiuti_data()
{
    QTest::addColumn<int>("mancanza");
    QTest::addColumn<int>("strada");
    const QString ric = QStringLiteral("SA-RIC");
    const auto v = std::find_if(f_.voci.cbegin(), f_.voci.cend(), [&](const Famiglia::Voce &x) { return x.finestra == ric; });
    if (v == f_.voci.cend() || (!finestre_.isEmpty() && !finestre_.contains(ric))) QSKIP("no SA-RIC in this share");
    const struct {
        Mancanza m;
        const char *nome;
    } mancanze[] = {{Mancanza::Frazione, "no fraction"}, {Mancanza::Operazioni, "no operation"}, {Mancanza::Quantita, "no quantity"}};
    for (const auto &m : mancanze)
        for (Strada s : {Strada::TastoSalva, Strada::Esc, Strada::Chiudi, Strada::Chiusura, Strada::Programma})
            if (v->strade.contains(s)) QTest::addRow("SA-RIC %s, %s", m.nome, qPrintable(nome(s))) << int(m.m) << int(s);
}

void ProvaTasti::rifiuti()
{
    QFETCH(int, mancanza);
    QFETCH(int, strada);
    const QStringList guasti = dopoIlRifiuto(f_.finestra(QStringLiteral("SA-RIC")), Mancanza(mancanza), Strada(strada), f_.programma);
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("; "))));
}

} // namespace strade
