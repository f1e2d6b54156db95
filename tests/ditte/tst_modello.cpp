// A model of the counterpart block, in every family that has one (RIF/INT DR, RT, UO, UD,
// TE and the RT, DR and TE modules of the vehicle, RAEE and packaging sheets): from four
// starting states (a stored module with and without a change, a new module started by a
// code, a new module with a name typed and no code), sequences of up to three events drawn
// from one table of events, each box answered each way, the file held by another program
// at one step. Every sequence cannot run in the suite's time: the test walks a fixed sample
// drawn by a fixed seed (the same in every build) that holds, from each starting state,
// every ordered pair of events, spread over the families. After every step, and at every box,
// what the user sees and what is stored are checked:
// - a box never shows a code beside a firm that the register or a module gives another code;
// - "Sì" to the module's question stores the module exactly as the box showed it, with its
//   own code, or a refusal follows and the module stays as it was;
// - "Annulla" at any box leaves every field as it was before the event;
// - no stored row (a module or the register) pairs a code with another firm's name or street.
// A failing sequence prints its events and its boxes with their answers.
#include <QtTest>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <memory>
#include "ditteTest.h"
#include "comboCom.h"
#include "counterpart.h"
#include "fixture.h"
#include "hNav.h"
#include "modalClass.h"
#include "modMain.h"
#include "modFunz.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "../sonde/occupante.h"

using namespace dittetest;

namespace {

// The firms of the model: two of the register, a code nobody holds; a name and a street
// that belong to nobody.
const QString codiceT = QString::fromLatin1(codiceRegistro);   // TRASPORTI SRL, MILANO
const QString codiceB = QString::fromLatin1(codiceBonifiche);   // BONIFICHE EMILIA S.P.A., BARI
const QString nomeT = QStringLiteral("TRASPORTI SRL");
const QString nomeB = QString::fromLatin1(nomeBonifiche);
const QString viaT = QStringLiteral("VIA DEL PORTO");
const QString viaB = QStringLiteral("VIA STALINGRADO");
const QString nomeDigitato = QStringLiteral("ALPEN RECYCLING GMBH");
const QString viaDigitata = QStringLiteral("VIA CHIUSURA");
const QString nomeCambiato = QStringLiteral("VETTORE CAMBIATO");
QString codiceIgnoto() { return partitaIva(97531); }

QString codiceDi(char c) { return c == 'T' ? codiceT : c == 'B' ? codiceB : codiceIgnoto(); }

// ---- the table of events ---------------------------------------------------------------

enum class Tipo {
    CodiceTab,        // a code typed over the field's text, Tab
    CodiceShiftTab,   // ... Shift+Tab
    CodiceLato,       // ... a click on the side chosen (the list of carriers)
    CodiceNome,       // ... a click on the name
    CodiceDigitato,   // ... and the field not left
    Ditta,            // Alt+A, the firm chosen in the register
    AltroLato,        // the other side clicked
    Nuovo,            // "Nuovo modulo" clicked
    Navigatore,       // the navigator's first button, or the first carrier of the list
    Salva,            // Alt+V
    Esc,
    Chiudi,           // "Chiudi" clicked
    Riquadro,         // the window's close box
    Cambia,           // the street typed over (abroad and carriers: the name)
};

struct Evento {
    Tipo tipo;
    char codice = 0;   // 'T', 'B', 'U' (nobody's)
    QString nome() const
    {
        static const char *const nomi[] = {"codice+Tab", "codice+Shift+Tab", "codice+clic lato", "codice+clic nome",
                                           "codice digitato", "Alt+A", "altro lato", "Nuovo modulo", "navigatore",
                                           "Alt+V", "Esc", "Chiudi", "riquadro", "via cambiata"};
        QString n = QString::fromLatin1(nomi[int(tipo)]);
        if (codice) n += QStringLiteral(" ") + QLatin1Char(codice);
        return n;
    }
};

QList<Evento> eventi()
{
    QList<Evento> e;
    for (const char c : {'T', 'B', 'U'})
        for (const Tipo t : {Tipo::CodiceTab, Tipo::CodiceShiftTab, Tipo::CodiceLato, Tipo::CodiceNome, Tipo::CodiceDigitato})
            e << Evento{t, c};
    e << Evento{Tipo::Ditta, 'T'} << Evento{Tipo::Ditta, 'B'};
    for (const Tipo t : {Tipo::AltroLato, Tipo::Nuovo, Tipo::Navigatore, Tipo::Salva, Tipo::Esc, Tipo::Chiudi, Tipo::Riquadro,
                         Tipo::Cambia})
        e << Evento{t};
    return e;
}

enum class Inizio { Salvato, SalvatoCambiato, NuovoDaCodice, NuovoConNome };
const char *nomeInizio(Inizio i)
{
    switch (i) {
    case Inizio::Salvato: return "salvato";
    case Inizio::SalvatoCambiato: return "salvato cambiato";
    case Inizio::NuovoDaCodice: return "nuovo dal codice";
    case Inizio::NuovoConNome: return "nuovo col nome";
    }
    return "";
}

struct Sequenza {
    QString famiglia;
    Inizio inizio;
    QList<int> eventi;   // indexes into eventi()
    int occupato;        // the step at which another program holds the file
    quint32 seme;        // of the answers
};

// From the starting state `inizio`: every ordered pair of events in some sequence of three
// (two pairs each), drawn by the seed `seme`; the families taken in turn from the `primo`th.
QList<Sequenza> campione(Inizio inizio, quint32 seme, int primo)
{
    const int n = int(eventi().size());
    QRandomGenerator g(seme);
    QList<QPair<int, int>> coppie;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) coppie << qMakePair(a, b);
    for (int i = int(coppie.size()) - 1; i > 0; --i) coppie.swapItemsAt(i, int(g.bounded(i + 1)));
    QSet<QPair<int, int>> coperte;
    QList<Sequenza> out;
    const int famiglieN = int(std::size(famiglie));
    for (const auto &c : coppie) {
        if (coperte.contains(c)) continue;
        coperte.insert(c);
        QList<int> e{c.first, c.second};
        // A third event that makes a pair not yet covered, when there is one.
        for (int k = 0; k < n; ++k) {
            const int terzo = (int(g.bounded(n)) + k) % n;
            if (coperte.contains(qMakePair(c.second, terzo))) continue;
            coperte.insert(qMakePair(c.second, terzo));
            e << terzo;
            break;
        }
        const int i = primo + int(out.size());
        out << Sequenza{QString::fromLatin1(famiglie[i % famiglieN]), inizio, e, int(g.bounded(int(e.size()))), g.generate()};
    }
    return out;
}

// The sample: from each starting state, every ordered pair of events in some sequence of
// three (two pairs each), the sequences spread over the families in turn.
QList<Sequenza> campione()
{
    QList<Sequenza> out;
    for (const Inizio inizio : {Inizio::Salvato, Inizio::SalvatoCambiato, Inizio::NuovoDaCodice, Inizio::NuovoConNome})
        out << campione(inizio, quint32(20261217 + int(inizio)), int(out.size()));
    return out;
}

// ---- what the user sees -----------------------------------------------------------------

struct Mostrato {
    QString codice, nome, comune, via, civico;
    QString testo() const { return QStringList{codice, nome, comune, via, civico}.join(QLatin1Char('|')); }
    bool stessaDitta(const Mostrato &m) const { return nome == m.nome && comune == m.comune && via == m.via && civico == m.civico; }
};

Mostrato mostratoDa(counterpart *cp)
{
    Mostrato m;
    m.codice = cp->sltCodFisc->Text().trimmed();
    m.nome = cp->sltNome->Text();
    if (cp->cmbCom) {
        m.comune = cp->cmbCom->Text();
        m.via = cp->sltVia->Text();
        m.civico = cp->sltCivico->Text();
    }
    return m;
}

// The firm a name or a street names in the model, "" when nobody's.
QString codiceDelNome(const QString &nome)
{
    if (nome == nomeT) return codiceT;
    if (nome == nomeB) return codiceB;
    return QString();
}
QString codiceDellaVia(const QString &via)
{
    if (via == viaT) return codiceT;
    if (via == viaB) return codiceB;
    return QString();
}

// What is wrong with a code shown or stored beside a name and a street ("" when nothing).
QString coppiaErrata(const QString &codice, const QString &nome, const QString &via)
{
    if (codice.isEmpty()) return QString();
    const QString n = codiceDelNome(nome), v = codiceDellaVia(via);
    if (!n.isEmpty() && n != codice) return QStringLiteral("%1 accanto a %2").arg(codice, nome);
    if (!v.isEmpty() && v != codice) return QStringLiteral("%1 accanto a %2").arg(codice, via);
    return QString();
}

} // namespace

class tst_modello : public Prova {
    Q_OBJECT

    QPointer<moduleFrame> w_;
    counterpart *cp_ = nullptr;
    // The family's descriptor, read once its window opened (the window may close).
    std::optional<ModuleDescriptor> d_;
    QString famiglia_;
    QStringList traccia_;

    // The window of the family, open (again, after a road closed it).
    bool finestra()
    {
        if (w_) return true;
        cp_ = nullptr;
        w_ = famiglietest::apriModulo(famiglia_, schede_);
        if (!w_) return false;
        d_ = w_->descrittore();
        cp_ = w_->findChild<counterpart *>();
        return cp_ != nullptr;
    }

    // The rows a query gives (its one column named r), each one text whose columns are
    // joined by "|".
    QList<QStringList> tabella(const QString &sql, const Params &p)
    {
        QList<QStringList> out;
        const QString tutto =
            sheettest::scalar(db_, QStringLiteral("SELECT IFNULL(group_concat(r, char(10)), '') FROM (%1)").arg(sql), p).toString();
        for (const QString &riga : tutto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) out << riga.split(QLatin1Char('|'));
        return out;
    }

    // The rows of the window's modules: id → "codFisc|ragSoc|via|comIstat".
    QHash<int, QString> righe()
    {
        QHash<int, QString> r;
        schede_.pubblica(famiglia_);
        const ModuleDescriptor &d = *d_;
        QStringList cond;
        Params p = d.valoriPadre ? d.valoriPadre() : Params{};
        for (const QString &c : d.colonnePadre) cond << c + QStringLiteral(" = ?");
        cond << d.colonnaTipo + QStringLiteral(" = ?");
        p << Value(d.tipoMod);
        for (const QStringList &riga :
             tabella(QStringLiteral("SELECT %1 || '|' || IFNULL(codFisc,'') || '|' || IFNULL(ragSoc,'') || '|' || IFNULL(via,'') || '|' || "
                                    "IFNULL(comIstat,0) AS r FROM %2 WHERE %3")
                         .arg(d.chiave, d.tabella, cond.join(QStringLiteral(" AND "))),
                     p))
            r.insert(riga.value(0).toInt(), riga.mid(1).join(QLatin1Char('|')));
        return r;
    }

    // The starting state, from the window as a test leaves it.
    bool prepara(Inizio inizio)
    {
        ripristina();
        bonifiche();
        sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc = ?"), {Value(codiceIgnoto())});
        if (modal) modal->dimenticaDitta();
        if (!finestra()) return false;
        w_->azzeraModifica();
        const ModuleDescriptor &d = w_->descrittore();
        // The sheet holds one stored module, of BONIFICHE, shown.
        famiglietest::svuotaScheda(db_, w_);
        QList<QPair<QString, Value>> campi{{"codFisc", codiceB}, {"ragSoc", nomeB}};
        if (!d.controparte.soloCodiceENome)
            campi << qMakePair(QStringLiteral("prvIstat"), Value(72)) << qMakePair(QStringLiteral("comIstat"), Value(6))
                  << qMakePair(QStringLiteral("via"), Value(viaB)) << qMakePair(QStringLiteral("civico"), Value(QStringLiteral("12")))
                  << qMakePair(QStringLiteral("cap"), Value(QStringLiteral("40128")));
        campi << qMakePair(QStringLiteral("qtaMod"), Value(::Currency::fromInt(5)));
        famiglietest::aggiungiModulo(db_, w_, campi);
        if (w_->modificato()) w_->azzeraModifica();
        const qsizetype boxPrima = MsgService::boxes().size();
        switch (inizio) {
        case Inizio::Salvato:
            famiglietest::clic(cp_->sltNome);
            break;
        case Inizio::SalvatoCambiato:
            cambia();
            break;
        case Inizio::NuovoDaCodice:
        case Inizio::NuovoConNome:
            if (qEnvironmentVariableIsSet("QUB_MODELLO_DEBUG"))
                qWarning() << "PREPARA" << famiglia_ << w_->modificato() << w_->form()->entrateInSospeso(true) << famiglietest::fuoco()
                           << cp_->sltCodFisc->Text() << w_->idModulo();
            famiglietest::clic(w_->btnNuovo);
            if (inizio == Inizio::NuovoDaCodice) {
                digitaCodice(cp_, codiceT);
            } else if (cp_->optEstero) {
                // The name of a foreign firm, typed abroad; then "Italia" again.
                clicOpzione(cp_->optEstero);
                famiglietest::clic(cp_->sltNome);
                famiglietest::batti(nomeDigitato + QLatin1Char('\t'));
                clicOpzione(cp_->optItalia);
            } else {
                // A carrier: the list reached with Shift+Tab from the empty code, the name clicked.
                famiglietest::tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                famiglietest::clic(cp_->sltNome);
                famiglietest::batti(nomeDigitato + QLatin1Char('\t'));
            }
            break;
        }
        famiglietest::pompa();
        return MsgService::boxes().size() == boxPrima && w_ && w_->isVisible();
    }

    // The window closed, whatever it holds dropped (a question answered No).
    void chiudi()
    {
        MsgService::setAnswerHook([](const MsgRecord &r) {
            return msgstyle::answers(r.style).contains(vbNo) ? int(vbNo) : msgstyle::defaultAnswer(r.style);
        });
        if (w_) famiglietest::chiudiSenzaDomande(w_);
        MsgService::setAnswerHook({});
        cp_ = nullptr;
    }

    // The street typed over (abroad and carriers: the name), as a user types it: the field
    // clicked, and typed into when it has the focus then (a road the click started may have
    // shown another module, with the focus elsewhere).
    void cambia()
    {
        slxText *campo = cp_->sltVia && cp_->sltVia->isEnabled() ? cp_->sltVia : cp_->sltNome;
        if (!campo->isEnabled()) return;
        famiglietest::clic(campo);
        if (!w_ || !cp_ || !campo->isAncestorOf(QApplication::focusWidget())) return;
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti((campo == cp_->sltVia ? viaDigitata : nomeCambiato) + QLatin1Char('\t'));
    }

    // The code typed over the field's text (true: the field takes it).
    bool digita(const QString &codice)
    {
        if (!cp_->sltCodFisc->isEnabled() || !cp_->sltCodFisc->isVisible()) return false;
        famiglietest::clic(cp_->sltCodFisc);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(codice);
        return true;
    }

    QRadioButton *latoScelto() const
    {
        for (QRadioButton *r : {cp_->optItalia, cp_->optEstero})
            if (r && r->isChecked() && r->isVisible() && r->isEnabled()) return r;
        return nullptr;
    }

    void esegui(const Evento &e)
    {
        const QString codice = codiceDi(e.codice);
        switch (e.tipo) {
        case Tipo::CodiceTab:
            if (digita(codice)) famiglietest::tasto(Qt::Key_Tab);
            break;
        case Tipo::CodiceShiftTab:
            if (digita(codice)) famiglietest::tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Tipo::CodiceLato:
            if (digita(codice)) {
                if (QRadioButton *r = latoScelto()) clicOpzione(r);
                else if (w_->lv) famiglietest::clic(w_->lv->viewport());
            }
            break;
        case Tipo::CodiceNome:
            if (digita(codice)) famiglietest::clic(cp_->sltNome);
            break;
        case Tipo::CodiceDigitato:
            digita(codice);
            break;
        case Tipo::Ditta:
            if (cp_->btnDitte->isEnabled())
                cambiaNelRegistro([] { famiglietest::tasto(Qt::Key_A, Qt::AltModifier); }, NelRegistro::Scegli, codice);
            break;
        case Tipo::AltroLato:
            if (QRadioButton *r = latoScelto()) {
                QRadioButton *altro = r == cp_->optItalia ? cp_->optEstero : cp_->optItalia;
                if (altro && altro->isEnabled() && altro->isVisible()) clicOpzione(altro);
            }
            break;
        case Tipo::Nuovo:
            if (w_->btnNuovo->isEnabled()) famiglietest::clic(w_->btnNuovo);
            break;
        case Tipo::Navigatore:
            if (w_->nav && w_->nav->Max() > 0) {
                QTest::mouseClick(w_->nav->tbn[0], Qt::LeftButton);
            } else if (w_->lv && w_->lv->topLevelItemCount() > 1) {
                QTreeWidgetItem *it = w_->lv->topLevelItem(0);
                QTest::mouseClick(w_->lv->viewport(), Qt::LeftButton, {}, w_->lv->visualItemRect(it).center());
            }
            break;
        case Tipo::Salva:
            famiglietest::tasto(Qt::Key_V, Qt::AltModifier);
            break;
        case Tipo::Esc:
            famiglietest::tasto(Qt::Key_Escape);
            break;
        case Tipo::Chiudi:
            famiglietest::clic(w_->btnChiudi);
            break;
        case Tipo::Riquadro:
            w_->close();
            break;
        case Tipo::Cambia:
            cambia();
            break;
        }
        famiglietest::pompa();
    }

    // What was wrong in the stored rows of the module and of the register ("" nothing).
    QString righeErrate()
    {
        for (const QString &r : righe()) {
            const QStringList c = r.split(QLatin1Char('|'));
            const QString e = coppiaErrata(c.value(0), c.value(1), c.value(2));
            if (!e.isEmpty()) return QStringLiteral("riga salvata: ") + e;
        }
        for (const QStringList &r :
             tabella(QStringLiteral("SELECT codFisc || '|' || IFNULL(ragSoc,'') || '|' || IFNULL(via,'') AS r FROM Ditte"), {})) {
            const QString e = coppiaErrata(r.value(0), r.value(1), r.value(2));
            if (!e.isEmpty()) return QStringLiteral("anagrafica: ") + e;
        }
        return QString();
    }

    // One sequence: its events from its starting state, checked at every box and after
    // every step. "" when it held; otherwise what went wrong.
    QString percorri(const Sequenza &s)
    {
        // The window of another family closed, what it holds dropped.
        if (w_ && famiglia_ != s.famiglia) chiudi();
        // The starting state asks nothing; a box there is told as the sequence's failure.
        QStringList fuori;
        MsgService::setAnswerHook([&fuori](const MsgRecord &r) {
            fuori << r.text + QStringLiteral(" [") + famiglietest::fuoco() + QStringLiteral("]");
            return msgstyle::answers(r.style).contains(vbNo) ? int(vbNo) : msgstyle::defaultAnswer(r.style);
        });
        famiglia_ = s.famiglia;
        const bool pronto = prepara(s.inizio);
        MsgService::setAnswerHook({});
        if (!pronto || !fuori.isEmpty()) return QStringLiteral("stato iniziale non raggiunto: ") + fuori.join(QLatin1Char('|'));
        const QList<Evento> tutti = eventi();
        QRandomGenerator g(s.seme);
        QString errore;
        auto sbaglia = [&errore](const QString &e) {
            if (errore.isEmpty()) errore = e;
            // QUB_MODELLO_FERMA: the process stops at the first fault (for a debugger's trace).
            if (qEnvironmentVariableIsSet("QUB_MODELLO_FERMA")) abort();
        };

        std::unique_ptr<Occupante> occupante;
        // The event's state the boxes are checked against.
        struct Si {
            Mostrato mostrato;
            int id = 0;
            QHash<int, QString> righe;
            int boxDopo = 0;
        };
        std::optional<Si> si;
        QHash<int, QString> righePrima;
        bool annullato = false;
        int box = 0;
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            ++box;
            int risposta = 0;
            const bool inUso = fixture::boxInUso(r, db_);
            const QList<int> possibili = msgstyle::answers(r.style);
            if (inUso) {
                risposta = g.bounded(2) ? int(vbRetry) : int(vbCancel);
                // The other program lets the file go before a "Riprova".
                occupante.reset();
            } else {
                risposta = possibili.value(int(g.bounded(int(possibili.size()))), msgstyle::defaultAnswer(r.style));
            }
            QString testo = r.text;
            testo.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QString nomeRisposta = risposta == vbYes      ? QStringLiteral("Sì")
                                         : risposta == vbNo     ? QStringLiteral("No")
                                         : risposta == vbCancel ? QStringLiteral("Annulla")
                                         : risposta == vbRetry  ? QStringLiteral("Riprova")
                                                                : QStringLiteral("OK");
            if (cp_) {
                const Mostrato m = mostratoDa(cp_);
                traccia_ << QStringLiteral("    box \"%1\" su %2: %3").arg(testo.left(60), m.testo(), nomeRisposta);
                // A box over a code beside another firm (but the code's own check, which asks
                // about the code being typed).
                const QString e = coppiaErrata(m.codice, m.nome, m.via);
                const bool controlloDelCodice = r.text.startsWith(QStringLiteral("Attenzione, campo codice fiscale")) ||
                                                r.text.startsWith(QStringLiteral("Attenzione, codice fiscale"));
                if (!e.isEmpty() && !controlloDelCodice) sbaglia(QStringLiteral("box sopra ") + e);
                // The module's question only where "Sì" can save the module as it stands: never
                // over a code the module has not taken (on the side that looks codes up, a module
                // without a code of its own cannot be saved).
                if (r.text == slxForm::defaultSavePrompt && !m.codice.isEmpty() && cp_->codFiscMostrato.isEmpty() &&
                    cp_->stato().registro)
                    sbaglia(QStringLiteral("domanda sopra il codice %1, che il modulo non ha preso").arg(m.codice));
                if (r.text == slxForm::defaultSavePrompt && risposta == vbYes && w_ && !si) si = Si{m, w_->idModulo(), righePrima, box};
            }
            if (risposta == vbCancel) annullato = true;
            return risposta;
        });

        for (int passo = 0; passo < s.eventi.size() && errore.isEmpty(); ++passo) {
            if (!finestra()) {
                errore = QStringLiteral("finestra non riaperta");
                break;
            }
            const Evento e = tutti.at(s.eventi.at(passo));
            const Mostrato prima = mostratoDa(cp_);
            const QString codiceProprio = cp_->codFiscMostrato;
            traccia_ << QStringLiteral("  %1 (%2)%3").arg(e.nome(), prima.testo(), passo == s.occupato ? QStringLiteral(", file occupato") : QString());
            si.reset();
            righePrima = righe();
            annullato = false;
            const int boxPrima = box;
            std::unique_ptr<PauseSqlite> pause;
            if (passo == s.occupato) {
                pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
                occupante = std::make_unique<Occupante>(db_);
            }
            esegui(e);
            occupante.reset();
            pause.reset();
            if (QApplication::activeModalWidget()) {
                sbaglia(QStringLiteral("finestra modale rimasta aperta"));
                break;
            }
            // "Sì" stored the module as the box showed it, or a refusal followed.
            if (si) {
                const QHash<int, QString> dopo = righe();
                if (qEnvironmentVariableIsSet("QUB_MODELLO_DEBUG")) qWarning() << "SI" << si->id << si->righe << dopo << si->mostrato.testo();
                QString salvata;
                for (auto it = dopo.cbegin(); it != dopo.cend(); ++it) {
                    const bool suo = si->id != 0 ? it.key() == si->id : !si->righe.contains(it.key());
                    if (suo && si->righe.value(it.key()) != it.value() &&
                        (si->id != 0 || it.value().section(QLatin1Char('|'), 0, 0) == si->mostrato.codice))
                        salvata = it.value();
                }
                if (!salvata.isEmpty()) {
                    const QStringList c = salvata.split(QLatin1Char('|'));
                    if (c.value(0) != si->mostrato.codice || c.value(1) != si->mostrato.nome ||
                        (cp_ && cp_->cmbCom && c.value(2) != si->mostrato.via))
                        sbaglia(QStringLiteral("\"Sì\" ha salvato %1, il box mostrava %2").arg(salvata, si->mostrato.testo()));
                } else if (box == si->boxDopo) {
                    sbaglia(QStringLiteral("\"Sì\" non ha salvato né detto perché"));
                } else if (w_ && cp_ && w_->idModulo() == si->id && !mostratoDa(cp_).stessaDitta(si->mostrato)) {
                    sbaglia(QStringLiteral("\"Sì\" rifiutato ha cambiato il modulo: %1, era %2").arg(mostratoDa(cp_).testo(), si->mostrato.testo()));
                }
            }
            // "Annulla" left every field as it was. The code: a way out gives back the one
            // being typed; a code's own road cancelled leaves the module's own code, or on a
            // module that no code started the code typed, not taken.
            if (annullato && box > boxPrima) {
                const Mostrato ora = w_ && cp_ ? mostratoDa(cp_) : Mostrato();
                const bool uscita = e.tipo == Tipo::Esc || e.tipo == Tipo::Chiudi || e.tipo == Tipo::Riquadro || e.tipo == Tipo::Nuovo ||
                                    e.tipo == Tipo::Navigatore;
                const QStringList codici = uscita ? QStringList{prima.codice}
                                                  : QStringList{prima.codice, codiceProprio, codiceDi(e.codice)};
                if (!w_ || !cp_) sbaglia(QStringLiteral("\"Annulla\" ha chiuso la finestra"));
                else if (!ora.stessaDitta(prima) || !codici.contains(ora.codice))
                    sbaglia(QStringLiteral("\"Annulla\" ha lasciato %1, era %2").arg(ora.testo(), prima.testo()));
            }
            if (!w_) cp_ = nullptr;
            // A carrier's "[Nuovo]" keeps its code and the register open, "Nuovo modulo" and
            // "Elimina modulo" off; a stored carrier's code is closed.
            if (w_ && cp_ && d_->controparte.soloCodiceENome) {
                const bool nuovo = w_->idModulo() == 0;
                // (A family may keep the code of the carrier just stored open.)
                const bool aperto = cp_->sltCodFisc->isEnabled() && cp_->btnDitte->isEnabled();
                const bool chiuso = !cp_->sltCodFisc->isEnabled() && !cp_->btnDitte->isEnabled();
                if (nuovo ? !aperto : !chiuso && !d_->controparte.codiceApertoDopoInserimento)
                    sbaglia(nuovo ? QStringLiteral("[Nuovo] con il codice chiuso") : QStringLiteral("trasportatore salvato con il codice aperto"));
                if (nuovo && (w_->btnElimina->isEnabled() || (w_->btnNuovo->isEnabled() && !d_->nuovoSempreAbilitato)))
                    sbaglia(QStringLiteral("[Nuovo] con \"Nuovo modulo\" o \"Elimina modulo\" acceso"));
            }
            const QString r = righeErrate();
            if (!r.isEmpty()) sbaglia(r);
        }
        MsgService::setAnswerHook({});
        return errore;
    }

private slots:
    // The sample, walked in turn; one failure reported with its sequence.
    void campioneDelleSequenze()
    {
        ScriptedMessages sm;
        const QList<Sequenza> tutte = campione();
        // Every ordered pair of events is in the sample.
        QHash<int, QSet<QPair<int, int>>> coppie;
        for (const Sequenza &s : tutte)
            for (int i = 0; i + 1 < s.eventi.size(); ++i) coppie[int(s.inizio)].insert(qMakePair(s.eventi.at(i), s.eventi.at(i + 1)));
        QCOMPARE(coppie.size(), 4);
        for (const auto &c : coppie) QCOMPARE(c.size(), int(eventi().size() * eventi().size()));
        qInfo("%d sequenze, %d eventi", int(tutte.size()), int(eventi().size()));
        QStringList fallite;
        // QUB_MODELLO_SEQUENZA=N walks the sequence N alone (to follow one that failed).
        const int sola = qEnvironmentVariableIsSet("QUB_MODELLO_SEQUENZA") ? qEnvironmentVariableIntValue("QUB_MODELLO_SEQUENZA") : -1;
        for (int i = 0; i < tutte.size(); ++i) {
            if (sola >= 0 && i != sola) continue;
            const Sequenza &s = tutte.at(i);
            traccia_.clear();
            const QString e = percorri(s);
            if (e.isEmpty()) continue;
            fallite << QStringLiteral("sequenza %1, %2 da \"%3\": %4\n%5")
                           .arg(i)
                           .arg(s.famiglia, QString::fromLatin1(nomeInizio(s.inizio)), e, traccia_.join(QLatin1Char('\n')));
            chiudi();
            if (fallite.size() >= 5) break;
        }
        chiudi();
        // Each failing sequence whole (a test's message is cut short).
        for (const QString &f : fallite)
            for (const QString &riga : f.split(QLatin1Char('\n'))) qWarning("%s", qPrintable(riga));
        QVERIFY2(fallite.isEmpty(), qPrintable(QStringLiteral("%1 sequenze fallite").arg(fallite.size())));
    }
};

QTEST_MAIN(tst_modello)
#include "tst_modello.moc"
