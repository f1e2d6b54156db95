// Every window, list and module the program opens, opened while another program holds the
// database whole (BEGIN EXCLUSIVE), as the user opens it: with the mouse on the menus, the
// buttons, the navigator, a list; a code typed. The rows are the program's own: every entry
// of its menus (the forms registered with the main window are all reached by one of them),
// every dialog registered with the coordinator, every button of each sheet that opens a
// window ("Moduli ..."/"Modulo ...", "Riepilogo", a tip "Apre ..."), found by walking the
// sheet; then the moves of a record (navigator, the list above a module, a RAEE category),
// a sheet's waste code and a fiscal code looked up (SA1, a module's counterpart).
//
// Each road is taken three times on the same database: with the file free (what it shows
// then, the reference); held, answered "Annulla"; held, answered "Riprova" once the other
// program has let the file go. Held, the first box is "File in uso", with "Riprova" and
// "Annulla" ("Annulla" the default), asked before anything on screen changed. "Annulla":
// everything as before the road (the windows open, what each shows, no window opened).
// "Riprova": exactly what the road shows with the file free (the stored rows), with the
// boxes it shows then. Any other box is a fault.
//
// A road lets the file go while the user answers a box inside it: another program takes it
// then, and the road's next read meets it in use (a module's rows after the move's
// question, the modules of another code of the code band, the register looked up after
// "Esiste già un modulo..."). The reads each made right where its own road takes the file
// (SA1's lists and summary) fail on a damaged file instead.
#include <QtTest>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTreeWidget>
#include <memory>
#include <sqlite3.h>
#include "prove.h"
#include "../sonde/danno.h"
#include "../sonde/occupante.h"
#include "appMain.h"
#include "dbClass.h"
#include "errinfo.h"
#include "hNav.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "programma.h"
#include "inifile.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "slxCombo.h"

using namespace strade;

namespace {

// ---- what the program shows ---------------------------------------------------------------

// What a window shows, control by control: the texts of its fields, labels, lists and
// grids, the state of its boxes and options, the navigator's caption; whether it takes
// input (a sheet with a module docked below it takes none).
QStringList impronta(QWidget *finestra)
{
    QStringList out{QStringLiteral("[%1]%2").arg(finestra->windowTitle(), finestra->isEnabled() ? QString() : QStringLiteral(" spenta"))};
    const auto interno = [](const QWidget *w) {
        // The parts of the program's own controls are told by the control.
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const slxText *>(p) || qobject_cast<const comboCom *>(p) || qobject_cast<const comboKgt *>(p)
                || qobject_cast<const slxCombo *>(p) || qobject_cast<const slxGrid *>(p) || qobject_cast<const hNav *>(p))
                return true;
        return false;
    };
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(finestra) || interno(w)) continue;
        const QString n = w->objectName();
        // A field by its value (its text is the value's display form or, with the focus, its
        // entry form), and the text typed over it when not taken in.
        if (auto *t = qobject_cast<slxText *>(w))
            out << n + QStringLiteral("=") + t->value().toString() + (t->entryPending() ? QStringLiteral(" [") + t->Text() + QStringLiteral("]") : QString());
        else if (auto *l = qobject_cast<slxLabel *>(w)) out << n + QStringLiteral(":") + l->Caption();
        else if (auto *h = qobject_cast<hNav *>(w)) out << QStringLiteral("nav:") + h->Caption();
        else if (auto *c = qobject_cast<comboCom *>(w)) out << n + QStringLiteral("=") + c->Text();
        else if (auto *k = qobject_cast<comboKgt *>(w)) out << n + QStringLiteral("=") + k->Text();
        else if (auto *s = qobject_cast<slxCombo *>(w)) out << n + QStringLiteral("=") + s->Text();
        else if (auto *q = qobject_cast<QComboBox *>(w)) out << n + QStringLiteral("=") + q->currentText();
        else if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable()) out << b->text() + (b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
        else if (auto *v = qobject_cast<QTreeWidget *>(w)) {
            for (int i = 0; i < v->topLevelItemCount(); ++i) {
                QStringList testi;
                for (int c = 0; c < v->columnCount(); ++c) testi << v->topLevelItem(i)->text(c);
                out << n + QStringLiteral(" | ") + testi.join(QStringLiteral(" | "));
            }
        } else if (auto *g = qobject_cast<slxGrid *>(w)) {
            for (int r = 1; r <= g->Rows(); ++r) {
                QStringList testi;
                for (int c = 1; c <= g->Cols(); ++c) testi << g->cellText(r, c);
                out << n + QStringLiteral(" # ") + testi.join(QStringLiteral(" # "));
            }
        }
    }
    return out;
}

// What the program shows: the windows of the work area, each as impronta tells it, and the
// modal windows opened (each told as it was shown: `modali`, their titles in `titoliModali`).
QStringList modali;
QStringList titoliModali;
// The modal windows during which another program could not save: the program held the
// file while it waited for the user.
QStringList tenutoDuranteModale;

// Another program saving, at once (no wait): false when the file is held.
bool altroSalva(const QString &percorso)
{
    sqlite3 *h = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(percorso).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_exec(h, "UPDATE Config SET CnfDbVer = CnfDbVer", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

QStringList stato()
{
    QStringList out;
    if (mainForm *m = mainForm::instance())
        for (QWidget *w : m->formCaricati()) out << impronta(w);
    return out + modali;
}

// The first line that differs, for the message.
QString differenza(const QStringList &atteso, const QStringList &visto)
{
    for (int i = 0; i < std::max(atteso.size(), visto.size()); ++i)
        if (atteso.value(i, QStringLiteral("(niente)")) != visto.value(i, QStringLiteral("(niente)")))
            return QStringLiteral("at line %1 expected \"%2\", shown \"%3\"")
                .arg(i)
                .arg(atteso.value(i, QStringLiteral("(niente)")), visto.value(i, QStringLiteral("(niente)")));
    return QString();
}

// ---- the user's hand ------------------------------------------------------------------------

// A menu entry by its path of texts ("&Schede", "Comunicazione &rifiuti", "Scheda &RIF -
// Rifiuti"): the menu's title clicked on the bar, each submenu's entry, then the entry.
bool scegliVoce(const QStringList &percorso)
{
    mainForm *m = mainForm::instance();
    if (!m || percorso.isEmpty()) return false;
    QMenuBar *barra = m->menuBar();
    QMenu *menu = nullptr;
    for (QAction *a : barra->actions())
        if (a->text() == percorso.first()) menu = a->menu();
    if (!menu) return false;
    clic(barra, barra->actionGeometry(menu->menuAction()).center());
    for (int i = 1; i < percorso.size(); ++i) {
        if (!menu->isVisible()) return false;
        QAction *voce = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == percorso.at(i)) voce = a;
        if (!voce) return false;
        QTest::mouseMove(menu, menu->actionGeometry(voce).center());
        if (i + 1 < percorso.size()) {
            clic(menu, menu->actionGeometry(voce).center());
            menu = voce->menu();
            if (!menu) return false;
        } else {
            clic(menu, menu->actionGeometry(voce).center());
        }
    }
    pompa();
    return true;
}

// The leaf entries of a menu, each by its path; the separators, the hidden and the
// disabled ones left out.
void vociDi(QMenu *menu, const QStringList &prima, QList<QStringList> &out)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        const QStringList percorso = prima + QStringList{a->text()};
        if (a->menu()) vociDi(a->menu(), percorso, out);
        else out << percorso;
    }
}

// A key as the keyboard sends it, to the widget with the focus.
void tasto(Qt::Key k, const QString &testo = QString())
{
    if (QWidget *w = QApplication::focusWidget()) QTest::keyClick(w, k, Qt::NoModifier);
    Q_UNUSED(testo);
    pompa();
}

void digita(const QString &s)
{
    for (QChar c : s) {
        QWidget *w = QApplication::focusWidget();
        if (!w) return;
        QTest::keyClick(w, c.toLatin1());
    }
    pompa();
}

// The sheet loaded last in the work area (nullptr: the home page alone).
QWidget *ultima()
{
    mainForm *m = mainForm::instance();
    const QList<QWidget *> f = m ? m->formCaricati() : QList<QWidget *>();
    return f.isEmpty() ? nullptr : f.last();
}

// A button of `finestra` that opens a window: "Moduli ..." or "Modulo ...", "Riepilogo",
// or a tip "Apre ...". Its caption or tip, as the rows name it.
QString nomeApertura(QWidget *b)
{
    QString caption, tip = b->toolTip();
    if (auto *s = qobject_cast<slxButton *>(b)) caption = s->Caption();
    else if (auto *t = qobject_cast<tbButton *>(b)) caption = t->Caption();
    else return QString();
    caption.remove(QLatin1Char('&'));
    if (caption.startsWith(QLatin1String("Modul")) || caption == QLatin1String("Riepilogo")) return caption;
    if (caption.isEmpty() && tip.startsWith(QLatin1String("Apre "))) return tip;
    return QString();
}

QWidget *pulsanteDi(QWidget *finestra, const QString &nome)
{
    for (QWidget *w : finestra->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && nomeApertura(w) == nome) return w;
    return nullptr;
}

// The tab of the sheet's strip that shows the button `nome` (clicked until it shows).
bool mostraPulsante(QWidget *finestra, const QString &nome)
{
    if (pulsanteDi(finestra, nome)) return true;
    for (QTabBar *t : finestra->findChildren<QTabBar *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->isVisible()) {
                clic(t, t->tabRect(i).center());
                if (pulsanteDi(finestra, nome)) return true;
            }
    return false;
}

} // namespace

class TestApriInUso : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Programma prog;
    // The menu entries, and for each sheet its buttons that open a window.
    QList<QStringList> voci;
    struct Pulsante {
        QStringList voce;   // the sheet's menu entry
        QString nome;       // the button, as nomeApertura names it
    };
    QList<Pulsante> pulsanti;
    QStringList aperte;   // the titles of the windows the menu entries open
    QStringList soloHome;            // what the program shows with the home page alone
    std::unique_ptr<Occupante> altro;
    // The program's own waits, their pauses counted and not slept: the lock found taken at
    // once, the program waiting as it always does.
    std::unique_ptr<PauseSqlite> pause;

    // The program on the base database again, every window closed, a new count of its waits
    // (begun once the program has its files open: a wait of SQLite's own instead of the
    // program's, which pauses through the layer each connection was opened with, is not counted).
    bool avviato()
    {
        altro.reset();
        pause.reset();
        fineCaso();
        modali.clear();
        if (!nuovoCaso(prog)) return false;
        setModalRunner([](QDialog *d) {
            pompa();
            titoliModali << d->windowTitle();
            modali << impronta(d);
            // While the window waits for the user, another program saves.
            if (db && !altroSalva(db->qubCnn.path())) tenutoDuranteModale << d->windowTitle();
            return int(QDialog::Rejected);
        });
        pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
        return true;
    }

    // The road `azione` from the state `prima` makes, free, held answered "Annulla", held
    // answered "Riprova": the faults found. `digitato` ("campo=testo"), for a code typed:
    // as the box comes and after "Annulla" that field shows the text typed (after
    // "Annulla" not taken), and nothing else changed; with `proprioAlBox` (a code that names
    // the record shown, SA1's) the box stands over the record's own code instead, and
    // "Annulla" gives the code typed back. `scelto` ("campo="), for a choice in a list: as the
    // box comes the list shows the choice, and after "Annulla" what it showed before.
    QStringList prova(const std::function<bool()> &prima, const std::function<void()> &azione, const QString &digitato = QString(),
                      const QString &scelto = QString(), bool proprioAlBox = false)
    {
        QStringList guasti;
        // Free: what the road shows, and the boxes it asks on the way (their default answer).
        if (!avviato() || !prima()) return {QStringLiteral("the state before the road is not reached")};
        const QStringList primaLibero = stato();
        QStringList boxLiberi;
        QStringList riferimento;
        {
            ScriptedMessages sm;
            tenutoDuranteModale.clear();
            azione();
            pompa();
            riferimento = stato();
            for (const MsgRecord &b : sm.boxes()) boxLiberi << b.text;
            if (!tenutoDuranteModale.isEmpty())
                guasti << QStringLiteral("the file held while the user works in: ") + tenutoDuranteModale.join(QStringLiteral(", "));
        }
        // A road that opens nothing with the file free reads nothing: nothing to ask.
        if (riferimento == primaLibero && boxLiberi.isEmpty()) return {QStringLiteral("the road opens nothing")};
        for (bool riprova : {false, true}) {
            const QString r = riprova ? QStringLiteral("Riprova: ") : QStringLiteral("Annulla: ");
            if (!avviato() || !prima()) return guasti << r + QStringLiteral("the state before the road is not reached");
            const QStringList prima_ = stato();
            altro = std::make_unique<Occupante>(db->qubCnn.path());
            if (!altro->preso()) return guasti << QStringLiteral("the other program did not take the file");
            const qint64 primaAttesa = pause->millisecondi();
            qint64 attesa = -1;   // the program's wait before the first box
            ScriptedMessages sm;
            QStringList alBox;
            MsgService::setAnswerHook([&](const MsgRecord &b) {
                if (MsgService::boxes().size() > 0) return 0;   // the boxes after the first: their default
                attesa = pause->millisecondi() - primaAttesa;
                alBox = stato();
                if (b.title != titoloFileInUso() || b.buttons != vbRetryCancel) return 0;
                if (!riprova) return int(vbCancel);
                altro.reset();
                return int(vbRetry);
            });
            azione();
            pompa();
            MsgService::setAnswerHook({});
            altro.reset();
            const QList<MsgRecord> boxes = sm.boxes();
            if (boxes.isEmpty()) {
                guasti << r + QStringLiteral("no box for the file in use");
                continue;
            }
            if (attesa != 3000) guasti << r + QStringLiteral("the box after a wait of %1 ms, not 3000").arg(attesa);
            const MsgRecord &primo = boxes.first();
            if (primo.title != titoloFileInUso() || primo.buttons != vbRetryCancel || primo.defaultButton != vbDefaultButton2
                || !primo.text.contains(QStringLiteral("è in uso da un altro programma")))
                guasti << r + QStringLiteral("the first box is not the file in use with Riprova and Annulla: \"%1\" \"%2\"")
                                  .arg(primo.title, primo.text);
            const QString campo = digitato.section(QLatin1Char('='), 0, 0);
            const auto senzaDigitato = [&](QStringList righe) {
                if (!digitato.isEmpty()) righe.removeIf([&](const QString &x) { return x.startsWith(campo + QLatin1Char('=')); });
                return righe;
            };
            const auto testoDigitato = [&] {
                auto *t = ultima() ? ultima()->findChild<slxText *>(campo) : nullptr;
                return t ? t->Text() : QStringLiteral("(nessun campo %1)").arg(campo);
            };
            // What the field showed while the box was up.
            QString alBoxDigitato;
            for (const QString &x : alBox)
                if (x.startsWith(campo + QLatin1Char('='))) alBoxDigitato = x.mid(campo.size() + 1);
            QString proprio;
            for (const QString &x : prima_)
                if (x.startsWith(campo + QLatin1Char('='))) proprio = x.mid(campo.size() + 1);
            if (!digitato.isEmpty() && alBoxDigitato != (proprioAlBox ? proprio : digitato.section(QLatin1Char('='), 1)))
                guasti << r + QStringLiteral("the field as the box comes shows: ") + alBoxDigitato;
            QStringList primaDelBox = senzaDigitato(prima_);
            for (QString &riga : primaDelBox)
                if (!scelto.isEmpty() && riga.startsWith(scelto))
                    for (const QString &x : alBox)
                        if (x.startsWith(scelto)) riga = x;
            alBox = senzaDigitato(alBox);
            if (alBox != primaDelBox)
                guasti << r + QStringLiteral("the screen changed before the box: ") + differenza(primaDelBox, alBox);
            QStringList dopo;
            for (int i = 1; i < boxes.size(); ++i) dopo << boxes.at(i).text;
            const QStringList attesi = riprova ? boxLiberi : QStringList();
            if (dopo != attesi)
                guasti << r + QStringLiteral("boxes after it: \"%1\", expected \"%2\"")
                                  .arg(dopo.join(QStringLiteral("\" \"")), attesi.join(QStringLiteral("\" \"")));
            QStringList ora = stato();
            QStringList atteso = riprova ? riferimento : prima_;
            if (!riprova && !digitato.isEmpty()) {
                // The code typed stays in its field, not taken (the field still holds the
                // code shown before, the text typed over it); nothing else changed.
                auto *t = ultima() ? ultima()->findChild<slxText *>(campo) : nullptr;
                QString valorePrima;
                for (const QString &x : prima_)
                    if (x.startsWith(campo + QLatin1Char('='))) valorePrima = x.mid(campo.size() + 1);
                if (testoDigitato() != digitato.section(QLatin1Char('='), 1))
                    guasti << r + QStringLiteral("the code typed is not kept in its field: ") + testoDigitato();
                else if (!t || !t->entryPending() || t->value().toString() != valorePrima)
                    guasti << r + QStringLiteral("the code typed was taken: the field holds \"%1\", before \"%2\"")
                                      .arg(t ? t->value().toString() : QString(), valorePrima);
                ora = senzaDigitato(ora);
                atteso = senzaDigitato(atteso);
            }
            if (ora != atteso)
                guasti << r + (riprova ? QStringLiteral("not what the road shows with the file free: ")
                                       : QStringLiteral("not as before the road: "))
                                  + differenza(atteso, ora);
        }
        return guasti;
    }

    // What a road that met the file in use in its middle leaves after "Annulla".
    enum class Dopo {
        Chiusa,     // the window it worked in closed: what `sotto` shows
        ComePrima,  // everything as the road's question found it, the list it was
                    // chosen in (`campo`) showing again what it showed before
        Digitato,   // as before the road, the code typed kept in its field, not taken
    };

    // The road `azione`, from the state `prima`, with the file taken by another program
    // while the road's box `domanda` (the start of its text) is up, the box answered
    // `risposta`: the road's reading is let go while the user answers, and its next read
    // meets the file in use. Taken free first (the reference: what the road shows, the
    // boxes after the question). Held: the next box is "File in uso" with "Riprova" and
    // "Annulla", and no other box comes; "Annulla" (at each of them) leaves what `dopo`
    // says, never a window showing what it could not read as nothing; "Riprova", once the
    // other program has let the file go, what the road shows free, with the boxes it
    // shows then. Nothing is stored on any of the three. The faults found.
    QStringList presoAlBox(const std::function<bool()> &sotto, const std::function<bool()> &prima, const std::function<void()> &azione,
                           const QString &domanda, int risposta, Dopo dopo, const QString &campo = QString())
    {
        QStringList guasti;
        // What the program shows, and whether each window counts changes or holds an entry
        // typed and not taken in (what its close would ask about).
        const auto stato = [] {
            QStringList out = ::stato();
            if (mainForm *m = mainForm::instance())
                for (QWidget *w : m->formCaricati())
                    if (slxForm *f = strade::formDi(w))
                        out << QStringLiteral("[%1] modifiche %2, in sospeso %3")
                                   .arg(w->windowTitle())
                                   .arg(f->modified() ? QStringLiteral("sì") : QStringLiteral("no"))
                                   .arg(f->entrateInSospeso().size());
            return out;
        };
        // What the window below shows once the one the road worked in has closed.
        QStringList chiusa;
        if (dopo == Dopo::Chiusa) {
            if (!avviato() || !sotto()) return {QStringLiteral("the window below the road's is not reached")};
            chiusa = stato();
        }
        // Free: what the road shows, the boxes after the question.
        if (!avviato() || !prima()) return {QStringLiteral("the state before the road is not reached")};
        const strade::Fotografia archivio = strade::fotografa(db->qubCnn.path());
        QStringList riferimento, boxLiberi;
        {
            ScriptedMessages sm;
            bool chiesto = false;
            MsgService::setAnswerHook([&](const MsgRecord &b) {
                if (chiesto) boxLiberi << b.text;
                if (!chiesto && b.text.startsWith(domanda)) {
                    chiesto = true;
                    return risposta;
                }
                return 0;
            });
            azione();
            pompa();
            MsgService::setAnswerHook({});
            riferimento = stato();
            if (!chiesto) return {QStringLiteral("free, the road does not ask \"%1\"").arg(domanda)};
        }
        const auto nienteScritto = [&](const QString &r) {
            const QList<strade::Differenza> d = strade::differenze(archivio, strade::fotografa(db->qubCnn.path()));
            if (!d.isEmpty()) guasti << r + QStringLiteral("stored: ") + d.first().descrizione();
        };
        nienteScritto(QStringLiteral("free: "));
        for (bool riprova : {false, true}) {
            const QString r = riprova ? QStringLiteral("Riprova: ") : QStringLiteral("Annulla: ");
            if (!avviato() || !prima()) return guasti << r + QStringLiteral("the state before the road is not reached");
            const QStringList prima_ = stato();
            QStringList allaDomanda;   // what the program shows as the question comes
            ScriptedMessages sm;
            bool chiesto = false, preso = false;
            QStringList dopoDomanda;   // the boxes after the question
            int inUso = 0;
            qint64 primaAttesa = 0;
            QList<qint64> attese;   // the program's wait before each box of the file in use
            MsgService::setAnswerHook([&](const MsgRecord &b) {
                if (!chiesto) {
                    if (!b.text.startsWith(domanda)) return 0;
                    chiesto = true;
                    allaDomanda = stato();
                    altro = std::make_unique<Occupante>(db->qubCnn.path());
                    preso = altro->preso();
                    primaAttesa = pause->millisecondi();
                    return risposta;
                }
                const bool fileInUso = b.title == titoloFileInUso() && b.buttons == vbRetryCancel && b.defaultButton == vbDefaultButton2
                                       && b.text.contains(QStringLiteral("è in uso da un altro programma"));
                if (fileInUso && altro) {
                    attese << pause->millisecondi() - primaAttesa;
                    primaAttesa = pause->millisecondi();
                    ++inUso;
                    if (!riprova) return int(vbCancel);
                    altro.reset();
                    return int(vbRetry);
                }
                dopoDomanda << b.title + QStringLiteral(": ") + b.text;
                return 0;
            });
            azione();
            pompa();
            MsgService::setAnswerHook({});
            altro.reset();
            if (!chiesto) {
                guasti << r + QStringLiteral("the road does not ask \"%1\"").arg(domanda);
                continue;
            }
            if (!preso) guasti << r + QStringLiteral("the other program could not take the file while the question was up");
            if (inUso == 0) guasti << r + QStringLiteral("no box for the file in use after the question");
            for (qint64 attesa : std::as_const(attese))
                if (attesa != 3000) guasti << r + QStringLiteral("a box of the file in use after a wait of %1 ms, not 3000").arg(attesa);
            if (riprova && inUso > 1) guasti << r + QStringLiteral("the file in use asked %1 times").arg(inUso);
            const QStringList attesi = riprova ? boxLiberi : QStringList();
            if (riprova) {
                QStringList testi;
                for (const QString &b : dopoDomanda) testi << b.section(QStringLiteral(": "), 1);
                if (testi != attesi)
                    guasti << r + QStringLiteral("boxes after it: \"%1\", expected \"%2\"")
                                      .arg(testi.join(QStringLiteral("\" \"")), attesi.join(QStringLiteral("\" \"")));
            } else if (!dopoDomanda.isEmpty()) {
                guasti << r + QStringLiteral("another box: ") + dopoDomanda.join(QStringLiteral(" | "));
            }
            QStringList ora = stato();
            QStringList atteso = riprova ? riferimento : dopo == Dopo::Chiusa ? chiusa : dopo == Dopo::ComePrima ? allaDomanda : prima_;
            if (!riprova && dopo == Dopo::ComePrima && !campo.isEmpty())
                // The list the road was chosen in shows again what it showed before.
                for (QString &riga : atteso)
                    if (riga.startsWith(campo + QLatin1Char('=')))
                        for (const QString &x : prima_)
                            if (x.startsWith(campo + QLatin1Char('='))) riga = x;
            if (!riprova && dopo == Dopo::Digitato) {
                // The code typed stays in its field, not taken (the field holding the code
                // shown before, the text typed over it); nothing else changed.
                const auto senza = [&](QStringList righe) {
                    righe.removeIf([&](const QString &x) { return x.startsWith(campo + QLatin1Char('=')); });
                    return righe;
                };
                ora = senza(ora);
                atteso = senza(atteso);
                auto *t = ultima() ? ultima()->findChild<slxText *>(campo) : nullptr;
                // Its window holds one more entry not taken in: that code.
                for (QString &riga : atteso)
                    if (ultima() && riga.startsWith(QStringLiteral("[%1] modifiche").arg(ultima()->windowTitle()))) {
                        const int n = riga.section(QLatin1Char(' '), -1).toInt();
                        riga = riga.section(QLatin1Char(' '), 0, -2) + QLatin1Char(' ') + QString::number(n + 1);
                    }
                if (!t || !t->entryPending())
                    guasti << r + QStringLiteral("the code typed is not kept in its field, not taken: \"%1\" holds \"%2\"")
                                      .arg(t ? t->Text() : QString(), t ? t->value().toString() : QString());
            }
            if (ora != atteso)
                guasti << r + (riprova ? QStringLiteral("not what the road shows with the file free: ") : QStringLiteral("not as expected: "))
                                  + differenza(atteso, ora);
            nienteScritto(r);
        }
        return guasti;
    }

    // The road `azione`, from the state `prima`, with the file damaged where the road reads
    // last: the tables of the last statement that reads them, as the road reads with the
    // file whole (the reference, taken first). A read that fails for another reason than
    // the file in use, where no box of the road comes before it (a list's rows, the
    // summary's counts, each read right as its own road takes the file). One box tells the
    // damaged file in Italian alone (no error code, no "SQLite"), with OK; nothing is
    // opened, the program shows what it showed before the road (never a list without rows,
    // a count of 0). The file mended, the same road shows what it shows on the whole file.
    // The faults found.
    QStringList guastoInFondo(const std::function<bool()> &prima, const std::function<void()> &azione)
    {
        // Whole: what the road shows and reads.
        if (!avviato() || !prima()) return {QStringLiteral("the state before the road is not reached")};
        static QStringList letture;
        letture.clear();
        sqlite3_trace_v2(db->qubCnn.handle(), SQLITE_TRACE_STMT, [](unsigned, void *, void *, void *x) {
            const QString sql = QString::fromUtf8(static_cast<const char *>(x));
            if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && !sql.contains(QLatin1String("sqlite_master"))) letture << sql;
            return 0;
        }, nullptr);
        QStringList riferimento, boxLiberi;
        {
            ScriptedMessages sm;
            azione();
            pompa();
            riferimento = stato();
            for (const MsgRecord &b : sm.boxes()) boxLiberi << b.text;
        }
        sqlite3_trace_v2(db->qubCnn.handle(), 0, nullptr, nullptr);
        if (letture.isEmpty()) return {QStringLiteral("the road reads nothing")};
        QStringList tabelle;
        const QRegularExpression tabella(QStringLiteral("\\b(?:FROM|JOIN)\\s+\\(?\\s*(\\w+)"), QRegularExpression::CaseInsensitiveOption);
        for (auto m = tabella.globalMatch(letture.last()); m.hasNext();) tabelle << m.next().captured(1);
        tabelle.removeDuplicates();
        QStringList guasti;
        if (!avviato() || !prima()) return {QStringLiteral("damaged: the state before the road is not reached")};
        const QStringList prima_ = stato();
        const QString come = QStringLiteral("damaged %1: ").arg(tabelle.join(QStringLiteral(", ")));
        Danno danno(db->qubCnn.path(), tabelle);
        if (!danno.fatto()) return {come + QStringLiteral("the file could not be damaged")};
        {
            ScriptedMessages sm;
            azione();
            pompa();
            const QList<MsgRecord> boxes = sm.boxes();
            QStringList testi;
            for (const MsgRecord &b : boxes) testi << b.title + QStringLiteral(": ") + b.text;
            if (boxes.size() != 1 || boxes.first().buttons != vbOKOnly || !boxes.first().text.contains(QStringLiteral("è danneggiato"))
                || boxes.first().text.contains(QStringLiteral("SQLite")))
                guasti << come + QStringLiteral("not one box telling the damaged file: ") + testi.join(QStringLiteral(" | "));
            if (const QStringList ora = stato(); ora != prima_)
                guasti << come + QStringLiteral("not as before the road: ") + differenza(prima_, ora);
        }
        if (!danno.ripara()) return guasti << QStringLiteral("the file could not be mended");
        {
            ScriptedMessages sm;
            azione();
            pompa();
            QStringList testi;
            for (const MsgRecord &b : sm.boxes()) testi << b.text;
            if (testi != boxLiberi)
                guasti << QStringLiteral("mended: boxes \"%1\", expected \"%2\"").arg(testi.join(QStringLiteral("\" \"")), boxLiberi.join(QStringLiteral("\" \"")));
            if (const QStringList ora = stato(); ora != riferimento)
                guasti << QStringLiteral("mended: not what the road shows on the whole file: ") + differenza(riferimento, ora);
        }
        return guasti;
    }

    // The state before a menu entry: a sheet open (the declaration's SA-RIC), so that
    // "Annulla" must leave it open; the home page for SA-RIC's own entry.
    static bool primaDellaVoce(const QStringList &voce)
    {
        if (voce.last().contains(QLatin1String("SA-RIC"))) return true;
        return scegliVoce({QStringLiteral("&Schede"), QStringLiteral("SA-RIC - Riciclaggio")}) && ultima();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The declaration of the families' sweep, with its sheets of every kind and their
        // modules; the rest of a declaration added here.
        Famiglia f = strade::famiglie(dir.path() + QStringLiteral("/famiglie"));
        QVERIFY(prepara(f));
        prog.cartella = dir.path() + QStringLiteral("/prova");
        QDir().mkpath(prog.cartella);
        prog.base = prog.cartella + QStringLiteral("/base.db");
        QVERIFY(QFile::copy(f.programma.base, prog.base));
        prog.db = prog.cartella + QStringLiteral("/Qub2026.db");
        prog.sa1 = f.programma.sa1;
        // Last year's database linked too: its entries take part.
        const QString precedente = prog.cartella + QStringLiteral("/Qub2025.db");
        QVERIFY(QFile::copy(f.programma.base, precedente));
        prog.registra = [ini = prog.cartella + QStringLiteral("/qub2026.ini"), precedente] {
            registraFinestre();
            iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2024"), precedente);
        };
        prog.dimentica = f.programma.dimentica;
        using sheettest::exec;
        const QString &b = prog.base;
        const Value sa1(prog.sa1);
        exec(b, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('170904', 'rifiuti misti')");
        exec(b, "INSERT INTO SezRif (saID, rifCod, sfLiquido, qtaProd, umiProd) VALUES (?, '170904', -1, 20000, 1)", {sa1});
        const Value rif = sheettest::scalar(b, "SELECT MIN(RifID) FROM SezRif");
        for (const char *cf : {"12345678903", "00743110157"})
            for (int tipo : {1, 2, 3})
                exec(b, "INSERT INTO ModRif (RifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, qtaMod, umiMod) "
                        "VALUES (?, ?, 0, ?, 'CONTROPARTE SRL', 58, 91, 'VIA ROMA', '1', '00118', 30000, 1)",
                     {rif, Value(tipo), Value(QString::fromLatin1(cf))});
        // Two MG modules of the sheet shown on opening (the last, 170904), each with its
        // operation rows: the navigator moves between them.
        const Value rifUltima = sheettest::scalar(b, "SELECT MAX(RifID) FROM SezRif");
        for (int n : {1, 2}) {
            exec(b, "INSERT INTO ModRif (RifID, tipoMod, Privati, qtaDep, umiDep, discDep) VALUES (?, 4, 0, ?, 2, 8)",
                 {rifUltima, Value(n * 10000)});
            const Value mg = sheettest::scalar(b, "SELECT MAX(mrID) FROM ModRif");
            exec(b, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 1, 'R13', ?, 1)", {mg, Value(n * 20000)});
            exec(b, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 2, 'D15', ?, 1)", {mg, Value(n * 30000)});
        }
        // A second code of the vehicle sheet AUT, without modules: the code band of its
        // modules lists two.
        exec(b, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('160106', 'veicoli fuori uso privati di liquidi')");
        exec(b, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (4, 102, '160106', 'veicoli privati di liquidi')");
        exec(b, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) "
                "VALUES ((SELECT MIN(vfuID) FROM SezVfu WHERE vfuTipo = 1), 2, '160106', 10000, 1)");
        exec(b, "INSERT INTO SezInt (saID, rifCod, sfLiquido, intQta, intUmi) VALUES (?, '170904', -1, 20000, 1)", {sa1});
        const Value intId = sheettest::scalar(b, "SELECT MIN(IntID) FROM SezInt");
        exec(b, "INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, nazID, qtaMod, umiMod) "
                "VALUES (?, 1, '12345678903', 'UNITA SRL', 58, 91, 'VIA ROMA', '1', '00118', 0, 20000, 1)",
             {intId});
        exec(b, "INSERT INTO SaAut (saID, suEstremi, suEnte) VALUES (?, 'AUT/1', 1)", {sa1});
        exec(b, "INSERT INTO SezRic (saID, scFraz, scR3) VALUES (?, 1, -1)", {sa1});
        exec(b, "UPDATE SezAnag SET msQta01 = 10000, msUmi01 = 1 WHERE saID = ?", {sa1});
        exec(b, "INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES ('2026-02-01 10:00:00', ?, 58, 1)", {sa1});
        // A firm of the register without a declaration: the code looked up.
        exec(b, "INSERT OR IGNORE INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                "VALUES ('00743110157', 'TRASPORTI SRL', 58, 91, 'VIA DEL PORTO', '7', '00118')");

        // The program's own lists: its menus, and each sheet's buttons that open a window.
        QVERIFY(avviato());
        soloHome = stato();
        for (QAction *a : mainForm::instance()->menuBar()->actions())
            if (a->menu() && a->isVisible()) vociDi(a->menu(), {a->text()}, voci);
        // What reads nothing of the current file: the program's close, the help, the
        // about box, and the linking window, the way to another file whatever this one's state.
        const QStringList senzaLettura{QStringLiteral("&Chiudi"), QStringLiteral("&Help"), QStringLiteral("&Informazioni su..."),
                                       QStringLiteral("&Collega archivi")};
        voci.erase(std::remove_if(voci.begin(), voci.end(), [&](const QStringList &v) { return senzaLettura.contains(v.last()); }),
                   voci.end());
        QVERIFY(voci.size() >= 15);
        for (const QStringList &v : voci) {
            QVERIFY(avviato());
            titoliModali.clear();
            {
                ScriptedMessages sm;
                QVERIFY2(scegliVoce(v), qPrintable(v.join(QStringLiteral(" > "))));
            }
            aperte << titoliModali;
            for (QWidget *w : mainForm::instance()->formCaricati()) aperte << w->windowTitle();
            QWidget *s = ultima();
            if (!s || formCorrente < 1 || formCorrente > 13) continue;
            QStringList nomi;
            for (QTabBar *t : s->findChildren<QTabBar *>())
                for (int i = 0; i < t->count(); ++i)
                    if (t->isVisible()) {
                        clic(t, t->tabRect(i).center());
                        for (QWidget *w : s->findChildren<QWidget *>())
                            if (w->isVisible() && w->isEnabled() && !nomeApertura(w).isEmpty()) nomi << nomeApertura(w);
                    }
            for (QWidget *w : s->findChildren<QWidget *>())
                if (w->isVisible() && w->isEnabled() && !nomeApertura(w).isEmpty()) nomi << nomeApertura(w);
            nomi.removeDuplicates();
            for (const QString &n : nomi) pulsanti << Pulsante{v, n};
        }
        QVERIFY(pulsanti.size() >= 30);
        fineCaso();
    }
    void cleanup()
    {
        altro.reset();
        fineCaso();
    }

    // Every form the main window registers is reached by an entry of its menus, so that
    // the rows of the menus open them all.
    void ogniFormDaUnaVoce()
    {
        QStringList mancanti;
        for (int id = 1; id < 256; ++id) {
            if (!mainForm::formRegistrata(id)) continue;
            const QString titolo = mainForm::titoloForm(id);
            if (std::none_of(aperte.cbegin(), aperte.cend(), [&](const QString &t) { return !titolo.isEmpty() && t.startsWith(titolo); }))
                mancanti << QStringLiteral("%1 \"%2\"").arg(id).arg(titolo);
        }
        QVERIFY2(mancanti.isEmpty(), qPrintable(QStringLiteral("forms no entry reaches: ") + mancanti.join(QStringLiteral(", "))));
    }

    void voce_data()
    {
        QTest::addColumn<QStringList>("voce");
        for (const QStringList &v : voci) QTest::newRow(qPrintable(v.join(QStringLiteral(" > ")).remove(QLatin1Char('&')))) << v;
    }
    void voce()
    {
        QFETCH(QStringList, voce);
        const QStringList guasti = prova([&] { return primaDellaVoce(voce); }, [&] { scegliVoce(voce); });
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
    }

    // The dialogs of the coordinator, each through its member, from the home page.
    void dialogo_data()
    {
        QTest::addColumn<int>("dialogo");
        for (int i = 0; i < 64; ++i) {
            registraFinestre();
            if (!modalClass::hasOpener(modalClass::Dialog(i))) continue;
            // The linking reads nothing of the current file; the import of last year's
            // firms has no member of its own (the registration and the menu's form 106).
            if (modalClass::Dialog(i) == modalClass::Dialog::Connect || modalClass::Dialog(i) == modalClass::Dialog::ImportAnag)
                continue;
            QTest::newRow(qPrintable(QString::number(i))) << i;
        }
    }
    void dialogo()
    {
        QFETCH(int, dialogo);
        Recordset moduli;
        const auto prima = [&] {
            // The modules the list shows, read before the file is held.
            return modalClass::Dialog(dialogo) != modalClass::Dialog::Moduli
                   || moduli.open(db->qubCnn, QStringLiteral("SELECT * FROM ModRif ORDER BY mrID"));
        };
        const auto apri = [&] {
            switch (modalClass::Dialog(dialogo)) {
            case modalClass::Dialog::Ditte: modal->showDitte(Value()); break;
            case modalClass::Dialog::Dichiarazioni: modal->showDichiarazioni(prog.sa1, QString()); break;
            case modalClass::Dialog::Moduli: modal->showModuli(QStringLiteral("Moduli"), moduli, Value(false)); break;
            case modalClass::Dialog::RegCE: modal->showRegCE(QString()); break;
            case modalClass::Dialog::AttEco: modal->showAttEco(QString()); break;
            case modalClass::Dialog::Registra: modal->showRegistra(); break;
            case modalClass::Dialog::Export: modal->showExport(); break;
            case modalClass::Dialog::Verifica: modal->showVerifica(-1, 0, false); break;
            default: QFAIL(qPrintable(QStringLiteral("no way to open dialog %1").arg(dialogo)));
            }
        };
        const QStringList guasti = prova(prima, apri);
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
    }

    // Each button of each sheet that opens a window (a module, a list, the waste tree, the
    // summary), on the tab that shows it.
    void pulsante_data()
    {
        QTest::addColumn<QStringList>("voce");
        QTest::addColumn<QString>("nome");
        for (const Pulsante &p : pulsanti)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(p.voce.last(), p.nome).remove(QLatin1Char('&')))) << p.voce << p.nome;
    }
    void pulsante()
    {
        QFETCH(QStringList, voce);
        QFETCH(QString, nome);
        const QStringList guasti = prova(
            [&] { return scegliVoce(voce) && ultima() && mostraPulsante(ultima(), nome); },
            [&] {
                if (QWidget *b = ultima() ? pulsanteDi(ultima(), nome) : nullptr) clic(b);
            });
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
    }

    // A menu entry chosen while a sheet, changed, is open: its question answered "No", and
    // while it was up another program took the file. The reading taken before the question
    // was let go while the user answered: the window's own reading meets the file in use,
    // and asks in its place. "Annulla": no window shown (never the one asked for as new or
    // empty), the home page; "Riprova" once the file is free: the window as stored. A
    // window that reads nothing as it opens asks nothing, and shows what it shows with the
    // file free.
    void dopoLaDomanda_data()
    {
        QTest::addColumn<QStringList>("voce");
        for (const QStringList &v : voci) QTest::newRow(qPrintable(v.join(QStringLiteral(" > ")).remove(QLatin1Char('&')))) << v;
    }
    void dopoLaDomanda()
    {
        QFETCH(QStringList, voce);
        // The sheet changed: SA-RIC (SA-AUT for SA-RIC's own entry), a box of it ticked.
        const QStringList altra = voce.last().contains(QLatin1String("SA-RIC"))
                                      ? QStringList{QStringLiteral("&Schede"), QStringLiteral("SA-&AUT - Autorizzazioni")}
                                      : QStringList{QStringLiteral("&Schede"), QStringLiteral("SA-RIC - Riciclaggio")};
        const auto prima = [&] {
            if (!scegliVoce(altra) || !ultima()) return false;
            for (QCheckBox *c : ultima()->findChildren<QCheckBox *>())
                if (c->isVisible() && c->isEnabled()) {
                    clic(c);
                    return true;
                }
            return false;
        };
        // Free: what the entry shows, its question answered "No".
        QVERIFY(avviato());
        QVERIFY(prima());
        QStringList riferimento;
        {
            ScriptedMessages sm;
            sm.answer(vbNo);
            scegliVoce(voce);
            pompa();
            riferimento = stato();
            QCOMPARE(sm.boxes().size(), 1);
        }
        for (bool riprova : {false, true}) {
            QVERIFY(avviato());
            QVERIFY(prima());
            ScriptedMessages sm;
            MsgService::setAnswerHook([&](const MsgRecord &b) {
                if (MsgService::boxes().isEmpty()) {
                    // The question: another program takes the file meanwhile.
                    altro = std::make_unique<Occupante>(db->qubCnn.path());
                    return int(vbNo);
                }
                if (MsgService::boxes().size() > 1 || b.title != titoloFileInUso() || b.buttons != vbRetryCancel) return 0;
                if (!riprova) return int(vbCancel);
                altro.reset();
                return int(vbRetry);
            });
            scegliVoce(voce);
            pompa();
            MsgService::setAnswerHook({});
            QVERIFY(altro == nullptr || altro->preso());
            altro.reset();
            const QList<MsgRecord> boxes = sm.boxes();
            QStringList testi;
            for (const MsgRecord &b : boxes) testi << b.title + QStringLiteral(": ") + b.text;
            if (boxes.size() == 1) {
                // Nothing read: what the entry shows with the file free.
                QVERIFY2(stato() == riferimento, qPrintable(differenza(riferimento, stato())));
                continue;
            }
            QVERIFY2(boxes.size() == 2 && boxes.at(1).title == titoloFileInUso() && boxes.at(1).buttons == vbRetryCancel,
                     qPrintable(testi.join(QStringLiteral(" | "))));
            const QStringList ora = stato();
            const QStringList &atteso = riprova ? riferimento : soloHome;
            QVERIFY2(ora == atteso, qPrintable((riprova ? QStringLiteral("Riprova: ") : QStringLiteral("Annulla: ")) + differenza(atteso, ora)));
        }
    }

    // The moves and the codes typed.
    void strada_data()
    {
        QTest::addColumn<QString>("strada");
        for (const char *s : {"navigatore RIF", "codice RIF", "codice RIF, scheda cambiata", "codice SA1", "codice SA1, scheda cambiata",
                              "controparte RT", "categoria TRA", "elenco TE-VEIC"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void strada()
    {
        QFETCH(QString, strada);
        const QStringList rif{QStringLiteral("&Schede"), QStringLiteral("Comunicazione &rifiuti"), QStringLiteral("Scheda &RIF - Rifiuti")};
        const QStringList sa1{QStringLiteral("&Schede"), QStringLiteral("&SA1 - Sezione anagrafica")};
        const QStringList tra{QStringLiteral("&Schede"), QStringLiteral("Comunicazione RA&EE"), QStringLiteral("Scheda &TRA - Trattamento")};
        const QStringList aut{QStringLiteral("&Schede"), QStringLiteral("Comunicazione &veicoli fuori uso"),
                              QStringLiteral("Scheda &AUT - Autodemolitore")};
        std::function<bool()> prima;
        std::function<void()> azione;
        QString digitato, scelto;
        bool proprioAlBox = false;
        // A field of the window loaded last by its object name, clicked, typed over, Tab.
        const auto scriviIn = [](const QString &nome, const QString &testo) {
            QWidget *s = ultima();
            auto *t = s ? s->findChild<slxText *>(nome) : nullptr;
            if (!t) return;
            clic(t);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            digita(testo);
            tasto(Qt::Key_Tab);
        };
        // A change of the sheet before the road (a box of it ticked): its question comes
        // after the file's, and "Annulla" at the file's keeps it.
        const bool cambiata = strada.endsWith(QLatin1String("scheda cambiata"));
        const auto cambia = [] {
            for (QCheckBox *c : ultima()->findChildren<QCheckBox *>())
                if (c->isVisible() && c->isEnabled()) {
                    clic(c);
                    return true;
                }
            return false;
        };
        if (strada == QLatin1String("navigatore RIF")) {
            prima = [&] { return scegliVoce(rif) && ultima(); };
            azione = [] {
                if (auto *n = ultima()->findChild<hNav *>(QStringLiteral("nav"))) clic(n->tbn[1]);
            };
        } else if (strada.startsWith(QLatin1String("codice RIF"))) {
            // The code of the other stored sheet: the question about the sheet stored, "No"
            // (its default) shows it.
            prima = [&] { return scegliVoce(rif) && ultima() && (!cambiata || cambia()); };
            // The sheet shown on opening is the last, 170904: the first's code typed.
            azione = [&] { scriviIn(QStringLiteral("slt0"), QStringLiteral("170504")); };
            digitato = QStringLiteral("slt0=170504");
        } else if (strada.startsWith(QLatin1String("codice SA1"))) {
            prima = [&] { return scegliVoce(sa1) && ultima() && (!cambiata || cambia()); };
            azione = [&] { scriviIn(QStringLiteral("slt0"), QStringLiteral("00743110157")); };
            digitato = QStringLiteral("slt0=00743110157");
            // The declaration's fiscal code names it: the box stands over its own code.
            proprioAlBox = true;
        } else if (strada == QLatin1String("controparte RT")) {
            // A new RT module of the RIF sheet: the code of a firm of the register.
            prima = [&] {
                if (!scegliVoce(rif) || !ultima() || !mostraPulsante(ultima(), QStringLiteral("Moduli RT"))) return false;
                clic(pulsanteDi(ultima(), QStringLiteral("Moduli RT")));
                auto *m = qobject_cast<moduleFrame *>(ultima());
                if (!m) return false;
                clic(m->btnNuovo);
                return m->idModulo() == 0;
            };
            azione = [&] { scriviIn(QStringLiteral("sltCodFisc"), QStringLiteral("00743110157")); };
            digitato = QStringLiteral("sltCodFisc=00743110157");
        } else if (strada == QLatin1String("categoria TRA")) {
            // The other category of the list (the one with its sheet, or without).
            prima = [&] { return scegliVoce(tra) && ultima() && ultima()->findChild<QComboBox *>(QStringLiteral("cmbCat")); };
            scelto = QStringLiteral("cmbCat=");
            azione = [] {
                auto *c = ultima()->findChild<QComboBox *>(QStringLiteral("cmbCat"));
                clic(c);
                QAbstractItemView *v = c->view();
                const QModelIndex altra = v->model()->index(c->currentIndex() == 0 ? 1 : 0, 0);
                QTest::mouseMove(v->viewport(), v->visualRect(altra).center());
                clic(v->viewport(), v->visualRect(altra).center());
            };
        } else if (strada == QLatin1String("elenco TE-VEIC")) {
            // The other carrier of the list above the body.
            prima = [&] {
                if (!scegliVoce(aut) || !ultima() || !mostraPulsante(ultima(), QStringLiteral("Moduli TE-VEIC"))) return false;
                clic(pulsanteDi(ultima(), QStringLiteral("Moduli TE-VEIC")));
                auto *m = qobject_cast<moduleFrame *>(ultima());
                return m && m->lv && m->lv->topLevelItemCount() > 2;
            };
            azione = [] {
                auto *m = qobject_cast<moduleFrame *>(ultima());
                QTreeWidgetItem *altro = m->lv->topLevelItem(m->lv->currentItem() == m->lv->topLevelItem(0) ? 1 : 0);
                clic(m->lv->viewport(), m->lv->visualItemRect(altro).center());
            };
        }
        const QStringList guasti = prova(prima, azione, digitato, scelto, proprioAlBox);
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
    }

    // The reads of the lists and of the summary that SA1's buttons open, each right where
    // its own road takes the file (no box of the road comes before it), failing on a
    // damaged file (guastoInFondo).
    void guasto_data()
    {
        QTest::addColumn<QString>("nome");
        for (const Pulsante &p : pulsanti)
            if (p.voce.last().contains(QLatin1String("SA1"))) QTest::newRow(qPrintable(QString(p.nome).remove(QLatin1Char('&')))) << p.nome;
    }
    void guasto()
    {
        QFETCH(QString, nome);
        const QStringList sa1{QStringLiteral("&Schede"), QStringLiteral("&SA1 - Sezione anagrafica")};
        const QStringList guasti = guastoInFondo([&] { return scegliVoce(sa1) && ultima() && mostraPulsante(ultima(), nome); },
                                                 [&] {
                                                     if (QWidget *b = ultima() ? pulsanteDi(ultima(), nome) : nullptr) clic(b);
                                                 });
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
    }

    // Reads in the middle of a road: the file taken by another program while a box of the
    // road is up (presoAlBox). The module's question before a move to another module (the
    // navigator; another code of the code band), and "Esiste già un modulo..." on a code
    // typed on a new module, each followed by a read of what the road shows.
    void alBox_data()
    {
        QTest::addColumn<QString>("modulo");   // the sheet's button that opens the module
        QTest::addColumn<QString>("strada");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<int>("dopo");
        QTest::addColumn<bool>("lasciato");   // the value changed taken in (the field left), not still typed
        const int chiusa = int(Dopo::Chiusa), comePrima = int(Dopo::ComePrima), digitato = int(Dopo::Digitato);
        QTest::newRow("MG, navigatore") << "Modulo MG" << "navigatore" << int(vbNo) << chiusa << false;
        QTest::newRow("MG, navigatore, campo lasciato") << "Modulo MG" << "navigatore" << int(vbNo) << chiusa << true;
        QTest::newRow("DR-VEIC, navigatore") << "Moduli DR-VEIC" << "navigatore" << int(vbNo) << chiusa << false;
        QTest::newRow("DR-VEIC, codice") << "Moduli DR-VEIC" << "codice" << int(vbNo) << comePrima << false;
        QTest::newRow("DR-VEIC, codice, campo lasciato") << "Moduli DR-VEIC" << "codice" << int(vbNo) << comePrima << true;
        QTest::newRow("RT-VEIC, controparte, Sì") << "Moduli RT-VEIC" << "controparte" << int(vbYes) << digitato << false;
        QTest::newRow("RT-VEIC, controparte, No") << "Moduli RT-VEIC" << "controparte" << int(vbNo) << digitato << false;
    }
    void alBox()
    {
        QFETCH(QString, modulo);
        QFETCH(QString, strada);
        QFETCH(int, risposta);
        QFETCH(int, dopo);
        QFETCH(bool, lasciato);
        const QStringList rif{QStringLiteral("&Schede"), QStringLiteral("Comunicazione &rifiuti"), QStringLiteral("Scheda &RIF - Rifiuti")};
        const QStringList aut{QStringLiteral("&Schede"), QStringLiteral("Comunicazione &veicoli fuori uso"),
                              QStringLiteral("Scheda &AUT - Autodemolitore")};
        const QStringList voce = modulo.contains(QLatin1String("VEIC")) ? aut : rif;
        // The sheet with the tab that shows the module's button.
        const auto sotto = [&] { return scegliVoce(voce) && ultima() && mostraPulsante(ultima(), modulo); };
        const auto apri = [&]() -> moduleFrame * {
            if (!sotto()) return nullptr;
            clic(pulsanteDi(ultima(), modulo));
            return qobject_cast<moduleFrame *>(ultima());
        };
        std::function<bool()> prima;
        std::function<void()> azione;
        QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"), campo;
        if (strada == QLatin1String("controparte")) {
            // A new module: the code of another module of the window, a firm of the register.
            prima = [&] {
                moduleFrame *m = apri();
                if (!m || !m->btnNuovo) return false;
                clic(m->btnNuovo);
                return m->idModulo() == 0;
            };
            campo = QStringLiteral("sltCodFisc");
            azione = [&] {
                auto *t = ultima()->findChild<slxText *>(campo);
                clic(t);
                digita(QStringLiteral("00743110157"));
                tasto(Qt::Key_Tab);
            };
            domanda = QStringLiteral("Esiste già un modulo");
        } else {
            // A module changed (a value of its census typed over), then moved from.
            prima = [&, lasciato] {
                moduleFrame *m = apri();
                if (!m) return false;
                const auto escludi = [](const strade::Controllo &c) {
                    return c.chiave.compare(QLatin1String("CodFisc"), Qt::CaseInsensitive) == 0 || c.genere == strade::Controllo::Opzione
                                   || c.genere == strade::Controllo::Casella
                               ? QStringLiteral("no")
                               : QString();
                };
                for (strade::Controllo c : strade::censisci(m, escludi)) {
                    QString perche, da, a;
                    if (strade::ritrova(m, c) && strade::raggiungi(m, c, &perche) && strade::cambia(m, c, &da, &a, &perche)) {
                        // Taken in as the field is left, or left typed.
                        if (lasciato) tasto(Qt::Key_Tab);
                        return true;
                    }
                }
                return false;
            };
            if (strada == QLatin1String("navigatore")) {
                azione = [] {
                    QString perche;
                    strade::prendi(ultima(), strade::Strada::Navigatore, QString(), &perche);
                };
            } else {
                // Another code of the code band, chosen in its list with the mouse.
                campo = QStringLiteral("cmbRif");
                azione = [] {
                    auto *c = ultima()->findChild<QComboBox *>(QStringLiteral("cmbRif"));
                    if (!c || c->count() < 2) return;
                    clic(c);
                    QAbstractItemView *v = c->view();
                    const QModelIndex altra = v->model()->index(c->currentIndex() == 0 ? 1 : 0, 0);
                    QTest::mouseMove(v->viewport(), v->viewport()->rect().topLeft() + QPoint(2, 2));
                    QTest::mouseMove(v->viewport(), v->visualRect(altra).center());
                    clic(v->viewport(), v->visualRect(altra).center());
                };
            }
        }
        const QStringList guasti = presoAlBox(sotto, prima, azione, domanda, risposta, Dopo(dopo), campo);
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TestApriInUso)
#include "tst_apriInUso.moc"
