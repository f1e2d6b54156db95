/*
 * Drives the running program with synthetic keys and clicks, lets a model predict the outcome of
 * the same events, and reports the first difference. percorri is the heart: prepara or preparaSA1
 * brings program and data to a known state, then for each step the model runs first, esegui
 * repeats the event on the real widgets, and confronta compares the model's next state with what
 * vista reads from window and database. The pointers w_, cp_ and sa1_ to the open window are
 * shared by these methods and are reset as windows close. Message boxes and modal dialogs are
 * answered by hooks installed around each event. The generating half (costruisci, genera) works on
 * the model alone, while accorcia calls percorri again and again to shorten a failing sequence.
 */
#include "modelloProgramma.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QtTest>
#include "Anagrafiche.h"
#include "SezAnag.h"
#include "qubClass.h"
#include "appMain.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "counterpart.h"
#include "ditteTest.h"
#include "famiglieTest.h"
#include "fixture.h"
#include "hNav.h"
#include "listMod.h"
#include "mainForm.h"
#include "modImbTest.h"
#include "modalClass.h"
#include "modFunz.h"
#include "modMain.h"
#include "dbClass.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "pickList.h"
#include "schedaBase.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxText.h"
#include "tbButton.h"
#include "value.h"
#include "wasteModules.h"
#include "../sonde/occupante.h"

namespace previsto {

namespace {

// Qt's processEvents leaves deferred deletions posted from an outer level waiting, so they are
// sent explicitly in between. The last call handles what those destructions post in turn; without
// it a closed window could still count as open in the next check.
void pompa()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A key to the control holding the focus (the active window when none has it).
void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget *f = QApplication::focusWidget();
    if (!f) f = QApplication::activeWindow();
    // With neither a focused control nor an active window the key is dropped silently; the
    // difference then shows up in the comparison after the event.
    if (!f) return;
    QTest::keyClick(f, k, m);
    pompa();
}

void batti(const QString &testo)
{
    // The focus is read again for each character, because a field may pass the focus on while it
    // is being filled. A tab in the text is sent as the Tab key, and typing stops as soon as
    // nothing has the focus. Characters must exist in Latin-1, since others would be sent as zero.
    for (const QChar c : testo) {
        QWidget *f = QApplication::focusWidget();
        if (!f) return;
        if (c == QLatin1Char('\t')) QTest::keyClick(f, Qt::Key_Tab);
        else QTest::keyClick(f, c.toLatin1());
        pompa();
    }
}

void clic(QWidget *w, QPoint p = QPoint())
{
    // QPoint() and an explicit (0, 0) are the same null point, so the top left pixel cannot be
    // asked for: both mean the centre.
    if (p.isNull()) p = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    pompa();
}

// A click into an entry field, on its text.
void clicCampo(slxText *t)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(8, t->Testo()->height() / 2));
    pompa();
}

void clicOpzione(QRadioButton *r)
{
    // Six pixels from the left edge, at half height, falls on the round mark of a left-to-right
    // radio button, however wide the layout has stretched the widget.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    pompa();
}

// True for the control itself and for its inner children, which often hold the focus in its place.
// A null on either side gives false, so callers can pass controls that a given module does not
// have.
bool dentro(const QWidget *c, const QWidget *w) { return c && w && (c == w || c->isAncestorOf(w)); }

// The rows of a query whose one column is named r, its columns joined by char(31).
QList<QStringList> righeSql(const QString &db, const QString &sql, const QList<Value> &p = {})
{
    QList<QStringList> out;
    // The whole result travels as one string, since only a scalar can be fetched: char(30) parts
    // the rows, char(31) the fields. A NULL field would make its whole row NULL and group_concat
    // would skip it, hence the IFNULL around the columns in the queries. The order of the rows is
    // that in which the inner query delivers them.
    const QString tutto =
        sheettest::scalar(db, QStringLiteral("SELECT IFNULL(group_concat(r, char(30)), '') FROM (%1)").arg(sql), p).toString();
    for (const QString &riga : tutto.split(QChar(30), Qt::SkipEmptyParts)) out << riga.split(QChar(31));
    return out;
}

// Five fields in the order dittaDa reads them. Province and municipality become one number,
// province times 1000 plus municipality: 58 and 91 give 58091. No field may be NULL, or the
// concatenation would lose the row.
const char *const colonneDitta = "IFNULL(ragSoc,'') || char(31) || (IFNULL(prvIstat,0) * 1000 + IFNULL(comIstat,0)) || char(31) || "
                                 "IFNULL(via,'') || char(31) || IFNULL(civico,'') || char(31) || IFNULL(cap,'')";

// The parameter da is the index of the first of the five fields, 2 for a module row and 1 for a
// register row. QStringList::value gives an empty string past the end, so a short row yields empty
// fields and not a crash.
Ditta dittaDa(const QStringList &c, int da)
{
    return Ditta{c.value(da), c.value(da + 1).toInt(), c.value(da + 2), c.value(da + 3), c.value(da + 4)};
}

// Answers are kept as single letters so that a step's answers fit in a short string such as "SN".
// Buttons without a letter of their own fall to 'O', and rispostaA turns 'O' back into vbOK, so
// the round trip is exact only for the buttons named here and OK.
Risposta rispostaDa(int r)
{
    switch (r) {
    case vbYes: return 'S';
    case vbNo: return 'N';
    case vbCancel: return 'A';
    case vbRetry: return 'R';
    default: return 'O';
    }
}

int rispostaA(Risposta r)
{
    switch (r) {
    case 'S': return vbYes;
    case 'N': return vbNo;
    case 'A': return vbCancel;
    case 'R': return vbRetry;
    default: return vbOK;
    }
}

// The WHERE clause of a family's modules of the sheet shown (its parameters added to `p`).
QString filtroModuli(const ModuleDescriptor &d, Params &p)
{
    QStringList cond;
    for (const QString &c : d.colonnePadre) cond << c + QStringLiteral(" = ?");
    cond << d.colonnaTipo + QStringLiteral(" = ?");
    // The values go in the order of the question marks above: the parent columns first, the type
    // last. They are appended to p, so anything the caller has already put there belongs to
    // earlier placeholders.
    p << d.valoriPadre() << Value(d.tipoMod);
    return cond.join(QStringLiteral(" AND "));
}

// The caret of an entry field and what is selected in it.
Cursore cursoreDi(QLineEdit *e)
{
    Cursore c;
    if (e) {
        c.posizione = e->cursorPosition();
        // Without a selection inizio and lunghezza keep the values of a fresh Cursore, which is
        // what the model's cursor is compared with.
        if (e->hasSelectedText()) {
            c.inizio = e->selectionStart();
            c.lunghezza = int(e->selectedText().size());
        }
    }
    return c;
}

// The line the user types in of the control holding the focus: an entry field's, an editable
// combo's; none for any other control.
QLineEdit *rigaDelFuoco(QWidget *fw)
{
    if (!fw) return nullptr;
    // The focus can sit on a child inside the control, so the search climbs the parents, and it
    // ends at the window so that no container beyond it is asked. A combo that is not editable
    // ends the search with nothing, even if it has a parent that would match.
    for (QWidget *w = fw; w; w = w->parentWidget()) {
        if (auto *t = qobject_cast<slxText *>(w)) return t->lineBox();
        if (auto *c = qobject_cast<QComboBox *>(w)) return c->isEditable() ? c->lineEdit() : nullptr;
        if (auto *e = qobject_cast<QLineEdit *>(w)) return e;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The text and caret of the field with the focus into the view.
void leggiFuoco(Vista &v, QWidget *fw)
{
    // For a control without a line to type in, text and caret keep their defaults in the view.
    if (QLineEdit *e = rigaDelFuoco(fw)) {
        v.testoFuoco = e->text();
        v.cursore = cursoreDi(e);
    }
}

QString testoUnaRiga(QString t)
{
    // The pair is replaced before the single newline; the other way round a stray carriage return
    // would stay in the trace.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    t.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    return t;
}

} // namespace

// The field is known only by its object name, searched through all descendants of the module. Null
// means that this kind of module has no quantity, and callers must allow for it; w itself must not
// be null.
slxText *campoQuantita(moduleFrame *w)
{
    for (slxText *t : w->findChildren<slxText *>())
        if (t->objectName() == QLatin1String("slt_qtaMod")) return t;
    return nullptr;
}

slxText *destinazione(moduleFrame *w)
{
    for (slxText *t : w->findChildren<slxText *>())
        if (t->objectName() == QLatin1String("slt_qtaSmalt")) return t;
    return nullptr;
}

// Null when the module has no unit box, which vista and the Unita event both check.
comboKgt *unitaQuantita(moduleFrame *w)
{
    for (comboKgt *k : w->findChildren<comboKgt *>())
        if (k->objectName() == QLatin1String("kgt_umiMod")) return k;
    return nullptr;
}

// ---- sequences -------------------------------------------------------------------------------------

QString Sequenza::riga() const
{
    // The written form is family;start;event;event=answers. A step without answers is its event's
    // name alone, one answered yes and then no ends in "=SN". daRiga reads the same form back, so
    // the two must change together.
    QStringList p{famiglia, inizio};
    for (const PassoSequenza &s : passi) p << s.evento.nome() + (s.risposte.isEmpty() ? QString() : QLatin1Char('=') + s.risposte);
    return p.join(QLatin1Char(';'));
}

std::optional<Sequenza> Sequenza::daRiga(const QString &riga)
{
    // Empty parts are skipped, so a doubled or trailing semicolon does no harm. Family and start
    // are required; the steps may be missing.
    const QStringList p = riga.trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The qualified name is needed: inside the class famiglia is the member string, not the
    // function that looks a family up.
    if (p.size() < 2 || !previsto::famiglia(p.at(0)) || !inizi().contains(p.at(1))) return std::nullopt;
    Sequenza s;
    s.famiglia = p.at(0);
    s.inizio = p.at(1);
    for (int i = 2; i < p.size(); ++i) {
        const auto e = evento(p.at(i).section(QLatin1Char('='), 0, 0));
        if (!e) return std::nullopt;
        // The text after the first equals sign holds the answers, empty when there is none. The
        // letters are not checked here; percorri falls back to a box's first answer when a letter
        // is not among those offered.
        s.passi << PassoSequenza{*e, p.at(i).section(QLatin1Char('='), 1, 1)};
    }
    return s;
}

// daRiga accepts just these names and accorcia tries them as simpler starts. The first has no
// branch in prefisso and therefore an empty prefix: the walk begins on the stored row as prepared.
QStringList inizi() { return {QStringLiteral("salvato"), QStringLiteral("cambiato"), QStringLiteral("nuovoCodice"), QStringLiteral("nuovoNome")}; }

// The events that lead from the prepared window to the named start. They are walked and compared
// like the steps of the sequence itself, and their number also tells accorcia which start is
// simpler. A name without a branch gives an empty list.
QList<Evento> prefisso(const Famiglia &f, const QString &inizio)
{
    if (f.sa1) {
        // SA1: the legal representative's surname retyped; a new declaration of a code the
        // register has, or of one it has not, its surname typed.
        if (inizio == QLatin1String("cambiato")) return {Evento{Ev::Cognome}};
        if (inizio == QLatin1String("nuovoCodice")) return {Evento{Ev::CodiceTab, 'T'}};
        if (inizio == QLatin1String("nuovoNome")) return {Evento{Ev::CodiceTab, 'U'}, Evento{Ev::Nome}};
        return {};
    }
    // Carriers change the name here and the other families the street, so that in both cases a
    // stored module has a pending change.
    if (inizio == QLatin1String("cambiato")) return {Evento{f.trasportatore ? Ev::Nome : Ev::Via}};
    if (inizio == QLatin1String("nuovoCodice")) return {Evento{Ev::NuovoClic}, Evento{Ev::CodiceTab, 'T'}};
    if (inizio == QLatin1String("nuovoNome")) {
        // Carriers: from the empty code back to the list (nothing checked), then the name.
        if (!f.lati) return {Evento{Ev::NuovoClic}, Evento{Ev::Indietro}, Evento{Ev::Nome}};
        // The name is typed on the other side, then the first side is taken again, so the walk
        // begins on the original side after two changes of side.
        return {Evento{Ev::NuovoClic}, Evento{Ev::AltroLato}, Evento{Ev::Nome}, Evento{Ev::AltroLato}};
    }
    return {};
}

// ---- the program -----------------------------------------------------------------------------------

namespace {
// Every box answered "No" (or its default): what the window holds dropped, asking nothing else.
void rispondiNo()
{
    // The hook stays in force until another one replaces it. pronto leaves it on for the
    // preparation, and prepara and preparaSA1 remove it before the walk sets its own.
    MsgService::setAnswerHook([](const MsgRecord &r) {
        return msgstyle::answers(r.style).contains(vbNo) ? int(vbNo) : msgstyle::defaultAnswer(r.style);
    });
}
} // namespace

Programma::Programma() = default;
Programma::~Programma()
{
    // Only the hold on the file is released here. The program itself goes on running until ferma
    // closes it.
    libera();
}

// All three are needed: the main window exists, the database object exists and its file is open.
// The leading colons pick the program's global db, not a name of this namespace.
bool Programma::vivo() const { return mainForm::instance() && ::db && ::db->qubDbOpened(); }

// The file is written completely before the program starts, so the program opens on finished data.
// False means that the start failed or that the main window did not become active in time.
bool Programma::avvia(const QString &cartella)
{
    cartella_ = cartella;
    db_ = modimbtest::makeDb(cartella_);
    sa_ = modimbtest::addDeclaration(db_);
    famiglietest::Schede schede;
    schede.scrivi(db_, sa_);
    // The declaration's registered office, so that its save goes through.
    sheettest::exec(db_, QStringLiteral("UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', "
                                        "slCap = '00118' WHERE saID = ?"),
                    {Value(sa_)});
    sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte"));
    // The register was emptied just before, so it holds exactly the model's starting entries. The
    // single number of the municipality is split for the two columns: 58091 / 1000 is 58 and 58091
    // % 1000 is 91.
    const QMap<QString, Ditta> r = registroIniziale();
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        sheettest::exec(db_,
                        QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {Value(it.key()), Value(it->nome), Value(it->comune / 1000), Value(it->comune % 1000), Value(it->via),
                         Value(it->civico), Value(it->cap)});
    if (!sheettest::startWith(cartella_, db_, sa_, dittetest::registraTutto)) return false;
    // Every box to the test's hook.
    MsgService::setTestMode(true);
    mainForm *m = mainForm::instance();
    // A fixed size keeps the layout the same from run to run; clicks are aimed at widget positions
    // and dopoIlNome orders the fields by where they lie.
    m->resize(1280, 900);
    m->show();
    m->activateWindow();
    // pronto derives the folder of the next start from this count.
    ++avvii_;
    // Keys go to QApplication::focusWidget, which needs an active window of this program; without
    // this wait the first keys could be lost.
    return QTest::qWaitForWindowActive(m);
}

// Order matters: the file is released first, then the windows are closed with every question
// answered "No", and only then is the program taken down. The main window may be gone already,
// after the event that closes it, and then the middle part is skipped.
void Programma::ferma()
{
    libera();
    if (mainForm::instance()) {
        rispondiNo();
        chiudiTutto();
        MsgService::setAnswerHook({});
    }
    sheettest::tearDown();
    famigliaAperta_.clear();
    w_ = nullptr;
    cp_ = nullptr;
}

// Holds the database file as another program would, and does nothing if it is held already. The
// pause object is created before the holder and destroyed after it, so it covers the whole time
// the file is held.
void Programma::occupa()
{
    if (occupante_) return;
    pause_ = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
    occupante_ = std::make_unique<Occupante>(db_);
}

// Calling it with nothing held does nothing, so it is called freely: before a start, at a retry
// answer, at the end of a walk. Forgetting it would leave the next preparation unable to write its
// rows.
void Programma::libera()
{
    occupante_.reset();
    pause_.reset();
}

// Leaves no window open and no pointer set. The pending change of the current module is dropped
// first, so that closing has nothing to ask about it.
void Programma::chiudiTutto()
{
    // Every window closed, what it holds dropped.
    if (w_) w_->azzeraModifica();
    cambiaForm(100);
    formCorrente = 100;
    pompa();
    // A window left (it did not close by the form switch) closed by its frame.
    for (int i = 0; i < 10 && mainForm::instance() && !mainForm::instance()->formCaricati().isEmpty(); ++i) {
        // The flag is cleared on every module still loaded, not just on the one in w_, because any
        // of them could ask before closing.
        for (QWidget *f : mainForm::instance()->formCaricati())
            if (auto *m = qobject_cast<moduleFrame *>(f)) m->azzeraModifica();
        // One window a round, the last of the list first. Closing one may take others along, so
        // the list is read afresh, and the limit of ten rounds ends the loop when a window refuses
        // to close.
        const QList<QWidget *> aperte = mainForm::instance()->formCaricati();
        if (QWidget *ultima = aperte.last())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(ultima->parentWidget())) sub->close();
        pompa();
    }
    w_ = nullptr;
    cp_ = nullptr;
    famigliaAperta_.clear();
}

// Finds the sheet that carries the family's button, brings the button into sight and clicks it.
// True only when the module opened and its counterpart block was found; for a missing sheet, an
// unusable button or a module that did not open, perche_ holds the reason that percorri reports.
bool Programma::apriFinestra(const Famiglia &f)
{
    w_ = nullptr;
    cp_ = nullptr;
    QWidget *scheda = nullptr;
    // A sheet already open is used again, recognised by the button and not by its title. Modules
    // are passed over, as are hidden windows.
    for (QWidget *s : mainForm::instance()->formCaricati()) {
        if (qobject_cast<moduleFrame *>(s) || !s->isVisible()) continue;
        if (famiglietest::bottone(s, f.bottone)) scheda = s;
    }
    if (!scheda) {
        for (QWidget *s : sheettest::apriVoce(f.voce))
            if (famiglietest::bottone(s, f.bottone)) scheda = s;
    }
    if (!scheda) {
        perche_ = QStringLiteral("scheda di %1 non aperta (finestre: %2)").arg(f.voce).arg(mainForm::instance()->formCaricati().size());
        return false;
    }
    pompa();
    slxButton *b = famiglietest::bottone(scheda, f.bottone);
    // A button on a tab not shown counts as not visible, so the tabs are turned one by one until
    // it appears. A sheet of another class has no tabs to turn and goes straight to the check
    // below.
    if (auto *sb = qobject_cast<schedaBase *>(scheda))
        for (int t = 0; !b->isVisible() && t < sb->ts->count(); ++t) famiglietest::tab(sb->ts, t);
    if (!b->isVisible() || !b->isEnabled()) {
        perche_ = QStringLiteral("bottone %1 %2").arg(f.bottone, b->isVisible() ? QStringLiteral("spento") : QStringLiteral("nascosto"));
        return false;
    }
    clic(b);
    w_ = famiglietest::modulo();
    if (!w_) perche_ = QStringLiteral("modulo non aperto dal bottone %1").arg(f.bottone);
    cp_ = w_ ? w_->findChild<counterpart *>() : nullptr;
    // Remembered so that prepara can keep the window when the next walk is of the same family.
    famigliaAperta_ = w_ ? f.nome : QString();
    return cp_ != nullptr;
}

// Turns a row number into the module's key, the rows counted from 0 by ascending key. Returns 0
// for no window, a negative number or a row past the end, and vista counts on that 0 to end its
// loop.
int Programma::idDellaRiga(const Famiglia &f, int riga) const
{
    Q_UNUSED(f);
    if (!w_ || riga < 0) return 0;
    // While the file is held it cannot be queried, so the keys of the last reading answer instead.
    // This works because prepara and every vista read the rows before the file is taken.
    if (occupante_) return riga < chiavi_.size() ? chiavi_.at(riga) : 0;
    const ModuleDescriptor &d = w_->descrittore();
    Params p;
    const QString filtro = filtroModuli(d, p);
    const QList<QStringList> r =
        righeSql(db_, QStringLiteral("SELECT %1 AS r FROM %2 WHERE %3 ORDER BY %1").arg(d.chiave, d.tabella, filtro), p);
    // Besides serving while the file is held, these keys let regia find which listed module is the
    // one shown.
    chiavi_.clear();
    for (const QStringList &x : r) chiavi_ << x.value(0).toInt();
    return riga < r.size() ? r.at(riga).value(0).toInt() : 0;
}

// Makes sure a program is running and the file is free. It ends with the "No" hook in force, so
// what follows can close or reload windows without being stopped by a question.
bool Programma::pronto()
{
    libera();
    if (!vivo()) {
        sheettest::tearDown();
        // A new folder for each start, so that the file of a program that has ended is not used
        // again: after two starts the next folder is named 3.
        const QString cartella = dir_.path() + QStringLiteral("/") + QString::number(avvii_ + 1);
        QDir().mkpath(cartella);
        if (!avvia(cartella)) return false;
    }
    rispondiNo();
    return true;
}

// Brings window and data to the state that statoDiPartenza describes for the model. The rows are
// rewritten directly in the file behind the program's back, then the window is told to reload;
// both sides must be changed together.
bool Programma::prepara(const Famiglia &f)
{
    if (!pronto()) return false;
    // Opening a window is the slow part, so the one of the same family is kept if it is still
    // visible. Otherwise everything is closed and the path from the menu is walked again.
    if (famigliaAperta_ != f.nome || !w_ || !w_->isVisible()) {
        chiudiTutto();
        if (!apriFinestra(f)) {
            MsgService::setAnswerHook({});
            return false;
        }
    }
    // Pending edits of the previous walk are dropped before the reload, which would otherwise find
    // a changed module.
    w_->azzeraModifica();
    // The register and the modules as at the start.
    sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc NOT IN (?, ?)"), {Value(codice('T')), Value(codice('B'))});
    // The entries are updated in place. UPDATE adds no row, so a starting code must still be in
    // the table here; the DELETE above spares the two it names. The telephone columns are emptied
    // because a walk may have filled them.
    const QMap<QString, Ditta> r = registroIniziale();
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        sheettest::exec(db_,
                        QStringLiteral("UPDATE Ditte SET ragSoc = ?, prvIstat = ?, comIstat = ?, via = ?, civico = ?, cap = ?, prefTel = NULL, "
                                       "telefono = NULL WHERE codFisc = ?"),
                        {Value(it->nome), Value(it->comune / 1000), Value(it->comune % 1000), Value(it->via), Value(it->civico),
                         Value(it->cap), Value(it.key())});
    if (modal) modal->dimenticaDitta();
    const ModuleDescriptor &d = w_->descrittore();
    Params filtroP;
    sheettest::exec(db_, QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.tabella, filtroModuli(d, filtroP)), filtroP);
    // Columns and values are built side by side in two lists, and each addition to one needs its
    // match in the other at the same place.
    const Params padre = d.valoriPadre();
    for (const Riga &riga : righeIniziali(f)) {
        QStringList colonne = d.colonnePadre;
        Params valori = padre;
        colonne << d.colonnaTipo << QStringLiteral("codFisc") << QStringLiteral("ragSoc") << QStringLiteral("qtaMod")
                << QStringLiteral("umiMod");
        // The model counts quantities in thousandths, the currency type in ten-thousandths, hence
        // the factor 10: a quantity of 67 is 67000 in the row and 670000 raw. righeSalvate and
        // vista divide by 10 on the way back.
        valori << Value(d.tipoMod) << Value(riga.cf) << Value(riga.ditta.nome) << Value(::Currency::fromRaw(qint64(riga.qta) * 10))
               << Value(riga.umi);
        // Only for these families are the address columns named in the INSERT.
        if (f.controparte()) {
            colonne << QStringLiteral("prvIstat") << QStringLiteral("comIstat") << QStringLiteral("via") << QStringLiteral("civico")
                    << QStringLiteral("cap");
            valori << Value(riga.ditta.comune / 1000) << Value(riga.ditta.comune % 1000) << Value(riga.ditta.via) << Value(riga.ditta.civico)
                   << Value(riga.ditta.cap);
        }
        QStringList segni;
        // One placeholder for each column gathered so far, so the statement fits both the short
        // and the long form.
        for (int i = 0; i < colonne.size(); ++i) segni << QStringLiteral("?");
        sheettest::exec(db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.tabella, colonne.join(QLatin1Char(',')), segni.join(QLatin1Char(','))),
                        valori);
    }
    w_->ricarica();
    pompa();
    // The stored module B shown, the focus on its name.
    if (w_->lv) {
        // Row 1 is the second module by key. Modules without a list show what the reload chose,
        // and the check at the end decides whether that is the right one.
        const int id = idDellaRiga(f, 1);
        if (QTreeWidgetItem *it = w_->elementoDi(id)) w_->mostraElemento(it, false);
    }
    // The name clicked, its text selected whole (the click selects it only when it gives the
    // field the focus).
    clicCampo(cp_->sltNome);
    tasto(Qt::Key_A, Qt::ControlModifier);
    // The walk installs its own hook; messages recorded during the preparation are cleared so that
    // they are not taken for its own.
    MsgService::setAnswerHook({});
    MsgService::clear();
    return w_->idModulo() == idDellaRiga(f, 1);
}

// ---- what the user sees ------------------------------------------------------------------------------

QList<Riga> Programma::righeSalvate(const Famiglia &f) const
{
    // Reads the stored modules of the sheet in key order, the same order in which the model keeps
    // its rows, so that confronta can compare the two lists place by place. An empty list comes
    // back when no window is open.
    QList<Riga> out;
    if (!w_) return out;
    const ModuleDescriptor &d = w_->descrittore();
    Params p;
    const QString filtro = filtroModuli(d, p);
    // Fields by position: 0 key, 1 tax code, 2 to 6 the company, 7 quantity, 8 unit, 9 country, 10
    // private persons, 11 treatment. A column the family does not use is replaced by the constant
    // 0, so the query never names it and the positions stay the same.
    const QList<QStringList> r = righeSql(
        db_,
        QStringLiteral("SELECT %1 || char(31) || IFNULL(codFisc,'') || char(31) || %2 || char(31) || IFNULL(CAST(qtaMod AS TEXT),'0') "
                       "|| char(31) || IFNULL(umiMod,0) || char(31) || %5 || char(31) || %6 || char(31) || %7 AS r, %1 AS k FROM %3 "
                       "WHERE %4 ORDER BY k")
            .arg(d.chiave, QString::fromLatin1(colonneDitta), d.tabella, filtro,
                 d.controparte.soloCodiceENome ? QStringLiteral("0") : QStringLiteral("IFNULL(nazID,0)"),
                 f.privati ? QStringLiteral("IFNULL(Privati,0)") : QStringLiteral("0"),
                 f.trattamento ? QStringLiteral("IFNULL(discDep,0)") : QStringLiteral("0")),
        p);
    for (const QStringList &c : r) {
        Riga x;
        x.n = c.value(0).toInt();
        x.cf = c.value(1);
        x.ditta = dittaDa(c, 2);
        // The side is not read from a column of its own: municipality 0 means abroad, but only for
        // families that have more than code and name. The private persons' mark is tested further
        // down and overrides this.
        x.lato = x.ditta.comune == 0 && !d.controparte.soloCodiceENome ? Lato::Estero : Lato::Italia;
        // The quantity as the file holds it: ten-thousandths.
        x.qta = int(c.value(7).toLongLong() / 10);
        x.umi = c.value(8).toInt();
        x.paese = c.value(9).toInt();
        // A module of private persons (RT-RAEE: the subject -1).
        if (c.value(10).toInt() == -1) x.lato = Lato::Privati;
        x.tra = c.value(11).toInt();
        out << x;
    }
    return out;
}

QMap<QString, Ditta> Programma::registroSalvato() const
{
    // A QMap keeps its keys sorted, so the list of codes can be compared with the model's register
    // directly.
    QMap<QString, Ditta> out;
    for (const QStringList &c : righeSql(db_, QStringLiteral("SELECT codFisc || char(31) || %1 AS r FROM Ditte ORDER BY codFisc").arg(QLatin1String(colonneDitta))))
        out.insert(c.value(0), dittaDa(c, 1));
    return out;
}

// Takes a picture of the window in the model's own terms, without changing anything the user sees.
// When the program or the window is closed the remaining fields keep their defaults, and confronta
// does not look at them.
Vista Programma::vista(const Famiglia &f) const
{
    if (f.sa1) return vistaSA1();
    Vista v;
    v.programma = vivo();
    v.aperta = v.programma && w_ && w_->isVisible();
    if (!v.aperta) return v;
    const int id = w_->idModulo();
    // Place of the module shown: 0 or more for a stored row, -1 for a new one (key 0), -2 for a
    // key that is not among the rows. The last two stay apart so that a vanished row is not taken
    // for a new module.
    v.riga = -1;
    if (id != 0)
        for (int i = 0;; ++i) {
            const int x = idDellaRiga(f, i);
            if (x == 0) {
                v.riga = -2;   // not one of the rows
                break;
            }
            if (x == id) {
                v.riga = i;
                break;
            }
        }
    v.campo = cp_->sltCodFisc->Text();
    v.ditta.nome = cp_->sltNome->Text();
    // Modules whose counterpart is just code and name have no municipality box, and none of the
    // address fields is touched then. The postcode is tested by itself.
    if (cp_->cmbCom) {
        v.ditta.comune = cp_->cmbCom->Value();
        v.ditta.via = cp_->sltVia->Text();
        v.ditta.civico = cp_->sltCivico->Text();
        if (cp_->sltCap) v.ditta.cap = cp_->sltCap->Text();
    }
    if (cp_->optEstero && cp_->optEstero->isChecked()) v.lato = Lato::Estero;
    else if (cp_->optPrivati && cp_->optPrivati->isChecked()) v.lato = Lato::Privati;
    // The option may also stand outside the counterpart block, where it is recognised by its text.
    // If it is checked it wins over the side found above.
    for (QRadioButton *r : w_->findChildren<QRadioButton *>())
        if (r->text() == QLatin1String("Privati") && r->isChecked()) v.lato = Lato::Privati;
    if (slxText *q = campoQuantita(w_)) v.qta = int(nullToCur(q->value()).raw / 10);
    if (comboKgt *u = unitaQuantita(w_)) v.umi = u->Value();
    if (cp_->cmbNaz) v.paese = int(nullToLng(cp_->cmbNaz->Value()));
    if (cp_->cmbTra) v.tra = cp_->cmbTra->currentIndex();
    v.salva = w_->btnSalva->isEnabled();
    v.nuovo = w_->btnNuovo->isEnabled();
    v.elimina = w_->btnElimina->isEnabled();
    v.codiceAperto = cp_->sltCodFisc->isEnabled();
    v.registroAperto = cp_->btnDitte && cp_->btnDitte->isEnabled();
    // The focus is translated into the model's list of fields by asking each control in turn.
    // Controls this module lacks are null and simply do not match; anything not recognised ends as
    // Altro, with fuocoDescritto to tell it in the report.
    QWidget *fw = QApplication::focusWidget();
    v.fuocoDescritto = famiglietest::fuoco();
    if (!fw) v.fuoco = Campo::Nessuno;
    else if (dentro(cp_->sltCodFisc, fw)) v.fuoco = Campo::Codice;
    else if (dentro(cp_->sltNome, fw)) v.fuoco = Campo::Nome;
    else if (dentro(cp_->cmbCom, fw)) v.fuoco = Campo::Comune;
    else if (dentro(cp_->sltVia, fw)) v.fuoco = Campo::Via;
    else if (dentro(cp_->sltCivico, fw)) v.fuoco = Campo::Civico;
    else if (dentro(cp_->sltCap, fw)) v.fuoco = Campo::Cap;
    else if (dentro(cp_->cmbNaz, fw)) v.fuoco = Campo::Paese;
    else if (dentro(cp_->sltRegCE, fw)) v.fuoco = Campo::RegCE;
    else if (dentro(cp_->cmbTra, fw)) v.fuoco = Campo::Trattamento;
    else if (dentro(campoQuantita(w_), fw)) v.fuoco = Campo::Quantita;
    else if (dentro(unitaQuantita(w_), fw)) v.fuoco = Campo::Unita;
    else if (dentro(cp_->optItalia, fw)) v.fuoco = Campo::OpzItalia;
    else if (dentro(cp_->optEstero, fw)) v.fuoco = Campo::OpzEstero;
    else if (dentro(cp_->optPrivati, fw) || (qobject_cast<QRadioButton *>(fw) && static_cast<QRadioButton *>(fw)->text() == QLatin1String("Privati")))
        v.fuoco = Campo::OpzPrivati;
    else if (dentro(w_->lv, fw)) v.fuoco = Campo::Lista;
    else if (dentro(w_->nav, fw)) v.fuoco = Campo::Navigatore;
    else if (destinazione(w_) && dentro(destinazione(w_), fw)) v.fuoco = Campo::Destinazione;
    else v.fuoco = Campo::Altro;
    leggiFuoco(v, fw);
    // The list stays empty for a module without a navigator; otherwise it follows the order of the
    // buttons, which is also the order of the model's prediction.
    if (w_->nav)
        for (tbButton *b : w_->nav->tbn) v.navigatore << b->isEnabled();
    return v;
}

namespace {
// The field with the focus as the model predicts it: its text (an entry field, a combo's box)
// and, when the model knows it, its caret and selection.
QString confrontaFuoco(const Stato &a, const Vista &v)
{
    QStringList d;
    // Text and caret are compared only for these fields. On a button, an option or a list there is
    // nothing typed to compare.
    const bool conTesto = a.fuoco == Campo::Codice || a.fuoco == Campo::Nome || a.fuoco == Campo::Via || a.fuoco == Campo::Civico ||
                          a.fuoco == Campo::Cap || a.fuoco == Campo::Quantita || a.fuoco == Campo::Cognome || a.fuoco == Campo::Comune ||
                          a.fuoco == Campo::Paese;
    // A text still being typed has not reached the model's state yet, so it takes precedence over
    // the stored value of the field.
    const QString testo = a.inCorso ? *a.inCorso : a.testoDi(a.fuoco);
    // A quantity by its number: the text as typed ("67") or taken in ("67,000") alike.
    auto numero = [](const QString &t) {
        // Reads Italian notation: points are dropped as thousands marks and the comma becomes the
        // decimal point. "67" and "67,000" both give 67000, "1.067,5" gives 1067500. A text that
        // is no number gives -1, so two unreadable texts, empty ones included, count as equal.
        QString x = t.trimmed();
        x.remove(QLatin1Char('.'));
        x.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double n = x.toDouble(&ok);
        return ok ? qRound64(n * 1000) : qint64(-1);
    };
    const bool uguale = a.fuoco == Campo::Quantita ? numero(testo) == numero(v.testoFuoco) : testo == v.testoFuoco;
    if (conTesto && !uguale) d << QStringLiteral("nel campo %1 \"%2\", atteso \"%3\"").arg(nomeCampo(a.fuoco), v.testoFuoco, testo);
    // The model leaves the cursor unset where it makes no prediction, and then nothing is
    // compared.
    if (conTesto && a.cursore && !(*a.cursore == v.cursore))
        d << QStringLiteral("nel campo %1 %2, atteso %3").arg(nomeCampo(a.fuoco), v.cursore.testo(), a.cursore->testo());
    return d.join(QStringLiteral("; "));
}
} // namespace

// Returns an empty text when program and model agree, otherwise all the differences found, joined
// by semicolons. Program ended and window closed are looked at first and return at once, since
// every other comparison would only repeat the same difference.
QString Programma::confronta(const Famiglia &f, const Modello &m, const Stato &a, const Vista &v) const
{
    QStringList d;
    if (a.programma != v.programma) return a.programma ? QStringLiteral("il programma si è chiuso") : QStringLiteral("il programma è rimasto aperto");
    if (!a.programma) return QString();
    if (a.aperta != v.aperta) return a.aperta ? QStringLiteral("la finestra si è chiusa") : QStringLiteral("la finestra è rimasta aperta");
    if (f.sa1) {
        if (a.aperta) {
            if (a.riga != v.riga)
                d << QStringLiteral("dichiarazione mostrata %1, attesa %2").arg(v.riga < 0 ? QStringLiteral("nuova") : QString::number(v.riga),
                                                                                a.riga < 0 ? QStringLiteral("nuova") : QString::number(a.riga));
            if (a.campo != v.campo) d << QStringLiteral("codice \"%1\", atteso \"%2\"").arg(v.campo, a.campo);
            // A field being typed shows what is typed.
            const QString nome = a.inCorso && a.fuoco == Campo::Nome ? *a.inCorso : a.ditta.nome;
            const QString cognome = a.inCorso && a.fuoco == Campo::Cognome ? *a.inCorso : a.cognome;
            if (nome != v.ditta.nome) d << QStringLiteral("nome \"%1\", atteso \"%2\"").arg(v.ditta.nome, nome);
            if (cognome != v.cognome) d << QStringLiteral("cognome \"%1\", atteso \"%2\"").arg(v.cognome, cognome);
            // An unset value means the model does not say how the button should look, and then
            // either state is accepted.
            if (const auto sv = m.salvaAcceso(a); sv && *sv != v.salva)
                d << QStringLiteral("\"Salva\" %1, atteso %2").arg(v.salva ? QStringLiteral("acceso") : QStringLiteral("spento"),
                                                                  *sv ? QStringLiteral("acceso") : QStringLiteral("spento"));
            if (a.fuoco != v.fuoco) d << QStringLiteral("fuoco su %1 (%2), atteso su %3").arg(nomeCampo(v.fuoco), v.fuocoDescritto, nomeCampo(a.fuoco));
            else d << confrontaFuoco(a, v);
            // confrontaFuoco gives an empty string when it finds nothing; left in the list it
            // would make the result non-empty and turn agreement into a failure.
            d.removeAll(QString());
        }
        // While the file is held it cannot be read, so the stored declarations are compared only
        // when it is free.
        if (!occupante_) {
            QStringList vr, ar;
            for (const Riga &x : dichiarazioniSalvate()) vr << x.cf + QLatin1Char('|') + x.ditta.nome + QLatin1Char('|') + x.cognome;
            for (const Riga &x : a.righe) ar << x.cf + QLatin1Char('|') + x.ditta.nome + QLatin1Char('|') + x.cognome;
            if (vr != ar) d << QStringLiteral("dichiarazioni salvate [%1], attese [%2]").arg(vr.join(QStringLiteral(", ")), ar.join(QStringLiteral(", ")));
        }
        return d.join(QStringLiteral("; "));
    }
    if (a.aperta) {
        if (a.lato != v.lato) d << QStringLiteral("lato %1, atteso %2").arg(nomeLato(v.lato), nomeLato(a.lato));
        if (a.riga != v.riga)
            d << QStringLiteral("modulo mostrato %1, atteso %2").arg(v.riga < 0 ? QStringLiteral("nuovo") : QString::number(v.riga),
                                                                      a.riga < 0 ? QStringLiteral("nuovo") : QString::number(a.riga));
        if (a.campo != v.campo) d << QStringLiteral("codice \"%1\", atteso \"%2\"").arg(v.campo, a.campo);
        // (The hidden postcode of UO and UD is not what the user sees.) A field being typed shows
        // what is typed.
        Ditta atteso = a.ditta;
        if (a.inCorso) {
            if (a.fuoco == Campo::Nome) atteso.nome = *a.inCorso;
            else if (a.fuoco == Campo::Via) atteso.via = *a.inCorso;
            else if (a.fuoco == Campo::Civico) atteso.civico = *a.inCorso;
            else if (a.fuoco == Campo::Cap) atteso.cap = *a.inCorso;
        }
        const Ditta visto = v.ditta;
        // The expected postcode takes the value seen, so that a field hidden from the user cannot
        // cause a difference. The same is done for the register further down.
        if (!f.capVisibile) atteso.cap = visto.cap;
        if (atteso != visto) d << QStringLiteral("ditta %1, attesa %2").arg(visto.testo(), atteso.testo());
        if (f.quantita && (a.qta != v.qta || a.umi != v.umi))
            d << QStringLiteral("quantità %1, attesa %2").arg(testoQuantita(v.qta, v.umi), testoQuantita(a.qta, a.umi));
        // The country has a meaning only on the foreign side; on the others whatever the box still
        // holds is ignored.
        if (a.lato == Lato::Estero && a.paese != v.paese) d << QStringLiteral("paese %1, atteso %2").arg(v.paese).arg(a.paese);
        if (f.trattamento && a.lato == Lato::Estero && a.tra != v.tra) d << QStringLiteral("trattamento %1, atteso %2").arg(v.tra).arg(a.tra);
        if (const auto s = m.salvaAcceso(a); s && *s != v.salva)
            d << QStringLiteral("\"Salva modulo\" %1, atteso %2").arg(v.salva ? QStringLiteral("acceso") : QStringLiteral("spento"),
                                                                      *s ? QStringLiteral("acceso") : QStringLiteral("spento"));
        if (m.nuovoAcceso(a) != v.nuovo) d << QStringLiteral("\"Nuovo modulo\" %1").arg(v.nuovo ? QStringLiteral("acceso") : QStringLiteral("spento"));
        if (m.eliminaAcceso(a) != v.elimina)
            d << QStringLiteral("\"Elimina modulo\" %1").arg(v.elimina ? QStringLiteral("acceso") : QStringLiteral("spento"));
        if (m.codiceAperto(a) != v.codiceAperto)
            d << QStringLiteral("campo del codice %1").arg(v.codiceAperto ? QStringLiteral("aperto") : QStringLiteral("chiuso"));
        // For carriers the register button must be open exactly when the code field is, so the one
        // prediction serves for both.
        if (f.trasportatore && m.codiceAperto(a) != v.registroAperto)
            d << QStringLiteral("\"A\" %1").arg(v.registroAperto ? QStringLiteral("aperto") : QStringLiteral("chiuso"));
        // The model may offer a second acceptable set of button states. A difference is reported
        // only when the window matches neither.
        if (const auto nav = m.navigatore(a); nav && *nav != v.navigatore && m.navigatoreAnche(a) != std::optional<QList<bool>>(v.navigatore)) {
            auto testo = [](const QList<bool> &b) {
                QStringList t;
                for (const bool x : b) t << (x ? QStringLiteral("acceso") : QStringLiteral("spento"));
                return t.join(QLatin1Char('/'));
            };
            d << QStringLiteral("navigatore %1, atteso %2 (posizione %3 di %4)").arg(testo(v.navigatore), testo(*nav)).arg(a.nav).arg(a.righe.size());
        }
        if (a.fuocoAnche && v.fuoco == *a.fuocoAnche) {
            // The other control the rules leave open: its text alone.
        } else if (a.fuoco != v.fuoco) {
            d << QStringLiteral("fuoco su %1 (%2), atteso su %3").arg(nomeCampo(v.fuoco), v.fuocoDescritto, nomeCampo(a.fuoco));
        } else if (const QString x = confrontaFuoco(a, v); !x.isEmpty()) {
            d << x;
        }
    }
    // What is stored (not while another program holds the file: nothing can be stored then).
    if (!occupante_ && w_) {
        // The descriptor of the open window names the table and the filter, which is why w_ must
        // be set for this part.
        const QList<Riga> r = righeSalvate(f);
        QStringList vr, ar;
        for (const Riga &x : r) vr << x.testo();
        for (const Riga &x : a.righe) ar << x.testo();
        if (vr != ar) d << QStringLiteral("moduli salvati [%1], attesi [%2]").arg(vr.join(QStringLiteral(", ")), ar.join(QStringLiteral(", ")));
        const QMap<QString, Ditta> reg = registroSalvato();
        // The companies are compared one by one only when the codes are the same, since a missing
        // code would otherwise be reported a second time as an empty company.
        if (reg.keys() != a.registro.keys()) d << QStringLiteral("anagrafica: codici %1, attesi %2").arg(reg.keys().join(QLatin1Char(',')), a.registro.keys().join(QLatin1Char(',')));
        else
            for (auto it = reg.cbegin(); it != reg.cend(); ++it) {
                Ditta atteso = a.registro.value(it.key());
                if (!f.capVisibile) atteso.cap = it->cap;
                if (*it != atteso) d << QStringLiteral("anagrafica di %1: %2, attesa %3").arg(it.key(), it->testo(), atteso.testo());
            }
    }
    return d.join(QStringLiteral("; "));
}

// ---- the events on the program ----------------------------------------------------------------------------

void Programma::regia(const Famiglia &f, const Evento &e, const Stato &s)
{
    Q_UNUSED(f);
    Q_UNUSED(s);
    // The function receives each modal dialog, acts on it as the user of this event would, and
    // gives back its result. It runs later, in the middle of the event, so the event is captured
    // by value; w_ and chiavi_ are read through this at that moment.
    setModalRunner([this, e](QDialog *dlg) {
        const QString classe = QString::fromLatin1(dlg->metaObject()->className());
        // A guarded pointer, because the window active before may be destroyed while the dialog is
        // up; it then reads as null and the reactivation at the end is skipped.
        const QPointer<QWidget> prima = QApplication::activeWindow();
        // This stays the result of a dialog that nobody here knows how to handle.
        int esito = int(QDialog::Rejected);
        dlg->show();
        dlg->activateWindow();
        (void)QTest::qWaitForWindowActive(dlg);
        pompa();
        auto *l = qobject_cast<pickList *>(dlg);
        if (classe == QLatin1String("Anagrafiche") && l) {
            if (e.tipo == Ev::DittaScelta) {
                const QString cercato = codice(e.codice);
                QTreeWidgetItem *riga = nullptr;
                for (int i = 0; i < l->lv->topLevelItemCount() && !riga; ++i)
                    if (l->lv->topLevelItem(i)->text(0) == cercato) riga = l->lv->topLevelItem(i);
                if (riga) {
                    l->lv->scrollToItem(riga);
                    QTest::mouseClick(l->lv->viewport(), Qt::LeftButton, {}, l->lv->visualItemRect(riga).center());
                    pompa();
                    QTest::mouseClick(l->tbb.front(), Qt::LeftButton);
                } else {
                    // A company missing from the list is written down as an unexpected dialog,
                    // which percorri turns into a failure, and the list is left by its last button
                    // so that the walk does not hang.
                    modaliEstranee_ << QStringLiteral("la ditta %1 non è nell'anagrafica").arg(cercato);
                    QTest::mouseClick(l->tbb.back(), Qt::LeftButton);
                }
            } else if (e.tipo == Ev::DittaChiusa) {
                QTest::mouseClick(l->tbb.back(), Qt::LeftButton);
            } else {
                // Every other event that opens the register leaves it with Escape, sent to
                // whatever has the focus in the dialog.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dlg, Qt::Key_Escape);
            }
            pompa();
            esito = dlg->result();
        } else if (classe == QLatin1String("listMod") && l && e.tipo == Ev::Lista) {
            // The first module listed that is not the one shown (as the window shows it now).
            int mostrato = -1;
            for (int i = 0; w_ && w_->idModulo() != 0 && i < chiavi_.size(); ++i)
                if (chiavi_.at(i) == w_->idModulo()) mostrato = i;
            // With row 0 shown the choice falls on row 1; with any other row, or a new module
            // (-1), it falls on row 0. If the list is too short for the choice, the dialog is
            // closed by its last button.
            const int verso = mostrato == 0 ? 1 : 0;
            if (verso < l->lv->topLevelItemCount()) {
                QTreeWidgetItem *riga = l->lv->topLevelItem(verso);
                QTest::mouseClick(l->lv->viewport(), Qt::LeftButton, {}, l->lv->visualItemRect(riga).center());
                pompa();
                QTest::mouseClick(l->tbb.front(), Qt::LeftButton);
            } else {
                QTest::mouseClick(l->tbb.back(), Qt::LeftButton);
            }
            pompa();
            esito = dlg->result();
        } else {
            // The list of modules also arrives here when the event did not ask for it: a dialog
            // that comes at the wrong time counts as unexpected even if its class is known.
            modaliEstranee_ << classe;
        }
        dlg->hide();
        pompa();
        // The earlier window is made active again before control returns, or the keys that follow
        // would find no focus.
        if (prima && prima->isVisible()) {
            prima->activateWindow();
            (void)QTest::qWaitForWindowActive(prima);
        }
        return esito;
    });
}

// Events carried out alike in module windows and in SA1. True tells the caller that the event is
// done and its own switch must not run.
bool Programma::eseguiComune(const Evento &e)
{
    switch (e.tipo) {
    // All three begin with the same shortcut; what sets them apart happens inside the register's
    // dialog, in the function installed by regia.
    case Ev::DittaScelta:
    case Ev::DittaChiusa:
    case Ev::DittaEsc:
        tasto(Qt::Key_A, Qt::AltModifier);
        return true;
    case Ev::Salva:
        tasto(Qt::Key_V, Qt::AltModifier);
        return true;
    case Ev::Esc:
        tasto(Qt::Key_Escape);
        return true;
    case Ev::Principale:
        // The main window may be gone after this line. The callers therefore test vivo before they
        // touch any window pointer again.
        mainForm::instance()->close();
        pompa();
        return true;
    case Ev::Occupa:
        occupa();
        return true;
    default:
        return false;
    }
}

// Works out from the real layout which field follows the name and notes it in the event, so that
// the model can predict where the focus goes. If no candidate qualifies, the event keeps the value
// it came with.
void Programma::dopoIlNome(const Famiglia &f, Evento &e) const
{
    if (f.sa1 || e.tipo != Ev::Nome || !cp_ || !w_) return;
    // The field after the name as the user reads the screen: top to bottom, left to right.
    QList<QPair<Campo, QWidget *>> candidati{{Campo::Comune, cp_->cmbCom}, {Campo::Paese, cp_->cmbNaz}, {Campo::Quantita, campoQuantita(w_)}};
    // Positions are taken at the left edge and half height and mapped to the module, so fields
    // nested in different containers can be compared.
    const QPoint daNome = cp_->sltNome->mapTo(w_, QPoint(0, cp_->sltNome->height() / 2));
    QPoint migliore;
    for (const auto &c : candidati) {
        QWidget *x = c.second;
        if (!x || !x->isVisible() || !x->isEnabled()) continue;
        const QPoint p = x->mapTo(w_, QPoint(0, x->height() / 2));
        // With a name field 20 pixels high centred at y 100, a field centred at 115 lies below and
        // counts; one at 105 is on the same line and counts only if it is further right.
        const bool dopo = p.y() > daNome.y() + cp_->sltNome->height() / 2 || (qAbs(p.y() - daNome.y()) <= cp_->sltNome->height() / 2 && p.x() > daNome.x());
        if (!dopo) continue;
        // The topmost candidate wins, and on equal height the leftmost. As long as the event says
        // Nessuno, no candidate has been taken and the stored point means nothing.
        if (e.dopo == Campo::Nessuno || p.y() < migliore.y() || (p.y() == migliore.y() && p.x() < migliore.x())) {
            e.dopo = c.first;
            migliore = p;
        }
    }
}

// The state s is the model's before the event; it says which row, navigator button or key the
// event means. The dialog function is installed first because a dialog may open in the middle of a
// click, and when the event is over it gives way to one that merely takes note.
void Programma::esegui(const Famiglia &f, Evento &e, const Stato &s)
{
    if (f.sa1) {
        regia(f, e, s);
        eseguiSA1(e);
        // A dialog that opens from here on belongs to no event: it is rejected at once and its
        // class recorded, so that nothing waits for an answer.
        setModalRunner([this](QDialog *d) {
            modaliEstranee_ << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        // When the program has ended the first test decides and the pointer is not followed.
        if (!vivo() || (sa1_ && !sa1_->isVisible())) sa1_ = nullptr;
        return;
    }
    const QString c = codice(e.codice);
    // The code typed over the field's text, when the click gave the field the focus (false:
    // the field left refused to let it go).
    auto digita = [this, &c] {
        clicCampo(cp_->sltCodFisc);
        if (!dentro(cp_->sltCodFisc, QApplication::focusWidget())) return false;
        tasto(Qt::Key_A, Qt::ControlModifier);
        batti(c);
        return true;
    };
    // Null when neither of the two sides is checked or the module has no sides; the events that
    // use it then do nothing.
    auto latoScelto = [this]() -> QRadioButton * {
        for (QRadioButton *r : {cp_->optItalia, cp_->optEstero})
            if (r && r->isChecked()) return r;
        return nullptr;
    };
    // A field clicked, typed over and left with Tab, when the click gave it the focus.
    // What is typed is decided once the click has given the field the focus (a code left for
    // it may have shown another module).
    auto scriviIn = [&e](QWidget *campo, slxText *t, const std::function<QString()> &testo) {
        if (!campo || !campo->isEnabled()) return;
        if (t) clicCampo(t);
        else clic(campo);
        if (!dentro(campo, QApplication::focusWidget())) return;
        tasto(Qt::Key_A, Qt::ControlModifier);
        // "+resta": typed and not left.
        batti(testo() + (e.variante == 'R' ? QString() : QStringLiteral("\t")));
    };
    // A combo's box clicked on its text, typed over, Tab.
    auto scriviInCombo = [](QComboBox *cmb, const std::function<QString()> &testo) {
        // The click goes to the line inside the combo, yet the focus may be reported on the combo
        // itself, so the test accepts either.
        if (!cmb || !cmb->isEnabled() || !cmb->lineEdit()) return;
        QLineEdit *l = cmb->lineEdit();
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(8, l->height() / 2));
        pompa();
        if (!dentro(cmb, QApplication::focusWidget())) return;
        tasto(Qt::Key_A, Qt::ControlModifier);
        batti(testo() + QStringLiteral("\t"));
    };
    // What the model decided the event types (once the road before the typing is over).
    const QString battere = testoDaBattere_.isEmpty() ? testoDigitato(s, e) : testoDaBattere_;
    // The text is settled before the event starts: the one percorri stored from the model's step,
    // or testoDigitato's when that is empty. The lambda only gives it the form the helpers expect.
    const std::function<QString()> daBattere = [battere] { return battere; };
    regia(f, e, s);
    if (!eseguiComune(e)) switch (e.tipo) {
    case Ev::CodiceTab:
        // The Tab is pressed only if the code field really took the focus; otherwise it would move
        // on from some other field and the event would be a different one.
        if (digita()) tasto(Qt::Key_Tab);
        break;
    case Ev::CodiceShiftTab:
        if (digita()) tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Ev::CodiceLato:
        // The click falls on the side already chosen, so the code is left without a change of
        // side.
        if (digita())
            if (QRadioButton *r = latoScelto()) clicOpzione(r);
        break;
    case Ev::CodiceNome:
        if (digita()) clicCampo(cp_->sltNome);
        break;
    case Ev::CodiceDigitato:
        digita();
        break;
    case Ev::AltroLato:
        if (QRadioButton *r = latoScelto()) clicOpzione(r == cp_->optItalia ? cp_->optEstero : cp_->optItalia);
        break;
    case Ev::Privati: {
        // The option the user sees: the side's, or (RT-RAEE) the subject's, the side's hidden.
        QRadioButton *p = cp_->optPrivati && cp_->optPrivati->isVisible() ? cp_->optPrivati : nullptr;
        for (QRadioButton *r : w_->findChildren<QRadioButton *>())
            if (!p && r->isVisible() && r->text() == QLatin1String("Privati")) p = r;
        if (p) clicOpzione(p);
        break;
    }
    case Ev::NuovoClic:
        clic(w_->btnNuovo);
        break;
    case Ev::NuovoTasto:
        tasto(Qt::Key_N, Qt::AltModifier);
        break;
    case Ev::Navigatore:
        if (f.trasportatore) {
            // From row 0 the jump is to the last row, from any other to row 0: with three rows, 0
            // leads to 2 and 2 leads to 0. The row is then found in the list by its tax code,
            // looking at every item except the last.
            const int verso = s.riga == 0 ? int(s.righe.size()) - 1 : 0;
            const QString cf = verso < s.righe.size() ? s.righe.at(verso).cf : QString();
            for (int i = 0; i + 1 < w_->lv->topLevelItemCount(); ++i)
                if (w_->lv->topLevelItem(i)->text(0) == cf) {
                    QTreeWidgetItem *it = w_->lv->topLevelItem(i);
                    QTest::mouseClick(w_->lv->viewport(), Qt::LeftButton, {}, w_->lv->visualItemRect(it).center());
                    pompa();
                    break;
                }
        } else if (w_->nav) {
            // The button the model finds on (pressed whatever the program shows: a button off
            // takes no click).
            const int b = Modello(f).bottoneNavigatore(s);
            // A negative number means that the model finds no button to press, and nothing is
            // clicked.
            if (b >= 0) clic(w_->nav->tbn[size_t(b)]);
        }
        break;
    case Ev::Lista:
        if (w_->btnLista) clic(w_->btnLista);
        break;
    case Ev::Chiudi:
        clic(w_->btnChiudi);
        break;
    case Ev::Riquadro:
        // The docked module has no close box of its own: the one of its sheet's frame, which
        // closes the module first.
        if (w_->dock())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w_->dock()->cornice())) sheettest::clicChiusura(sub);
        pompa();
        break;
    case Ev::Via:
        scriviIn(cp_->sltVia, cp_->sltVia, daBattere);
        break;
    case Ev::Nome:
        scriviIn(cp_->sltNome, cp_->sltNome, daBattere);
        break;
    case Ev::Quantita: {
        // A module without a quantity gives null here, and scriviIn returns before doing anything.
        slxText *q = campoQuantita(w_);
        scriviIn(q, q, daBattere);
        break;
    }
    case Ev::Civico:
        scriviIn(cp_->sltCivico, cp_->sltCivico, daBattere);
        break;
    case Ev::Cap:
        // Five digits: the field moves on by itself, no Tab.
        e.variante = 'R';
        scriviIn(cp_->sltCap, cp_->sltCap, daBattere);
        // The helper sees the variant through its reference to the event, so 'R' held back the
        // Tab. It is set back because percorri still uses the event afterwards.
        e.variante = 0;
        break;
    case Ev::Comune:
        if (cp_->cmbCom) scriviInCombo(cp_->cmbCom->comboBox(), daBattere);
        break;
    case Ev::Paese:
        if (cp_->cmbNaz) scriviInCombo(cp_->cmbNaz->comboBox(), daBattere);
        break;
    case Ev::Tasto:
        // A digit in the quantity and a letter elsewhere.
        tasto(s.fuoco == Campo::Quantita ? Qt::Key_8 : Qt::Key_Y);
        break;
    case Ev::Elimina:
        clic(w_->btnElimina);
        break;
    case Ev::Trattamento:
        // The list opened by a click, the entry after the one chosen (before the last one:
        // the one before it) chosen with the keys.
        if (QComboBox *t = cp_->cmbTra; t && t->isEnabled()) {
            const bool giu = t->currentIndex() != 2;
            clic(t);
            if (t->view() && t->view()->isVisible()) {
                // The open list is a popup that may hold the focus itself, so the keys go to the
                // focused widget and to the list's view only when there is none.
                QWidget *lista = QApplication::focusWidget() ? QApplication::focusWidget() : t->view();
                QTest::keyClick(lista, giu ? Qt::Key_Down : Qt::Key_Up);
                pompa();
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : t->view(), Qt::Key_Return);
                pompa();
            }
        }
        break;
    case Ev::Unita: {
        // From the quantity (Tab: its check) or the unit box, the other unit by its key, then
        // back to the quantity with Shift+Tab.
        slxText *q = campoQuantita(w_);
        comboKgt *u = unitaQuantita(w_);
        if (!q || !u) break;
        // Leaving the quantity sets off its check. If the check keeps the focus there, the unit
        // box does not get it and the event ends on the next line without choosing a unit.
        if (dentro(q, QApplication::focusWidget())) tasto(Qt::Key_Tab);
        if (!dentro(u, QApplication::focusWidget())) break;
        tasto(u->Value() == 2 ? Qt::Key_K : Qt::Key_T);
        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    }
    case Ev::Riapri:
        apriFinestra(f);
        break;
    case Ev::Indietro:
        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    default:
        break;
    }
    pompa();
    setModalRunner([this](QDialog *d) {
        modaliEstranee_ << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    });
    // This test comes before the one on visibility: once the program has ended, w_ must be emptied
    // and not asked anything.
    if (!vivo()) {
        w_ = nullptr;
        cp_ = nullptr;
        famigliaAperta_.clear();
    }
    if (w_ && !w_->isVisible()) {
        cp_ = nullptr;
        w_ = nullptr;
        famigliaAperta_.clear();
    }
}

// ---- a sequence ----------------------------------------------------------------------------------------

QString Programma::percorri(const Sequenza &seq, QStringList &traccia, QStringList *incerti)
{
    // Returns an empty text when the whole walk agreed, otherwise the first difference. The trace
    // grows with each step and its boxes, whether or not the walk succeeds; incerti may be null
    // and otherwise collects what the model itself was unsure of.
    const Famiglia *f = famiglia(seq.famiglia);
    if (!f) return QStringLiteral("famiglia sconosciuta");
    if (f->sa1 ? !preparaSA1() : !prepara(*f))
        return QStringLiteral("stato iniziale non raggiunto (fuoco %1, modulo %2, finestra %3)")
            .arg(famiglietest::fuoco())
            .arg(w_ ? w_->idModulo() : -1)
            .arg(w_ ? w_->descrittore().nome : QStringLiteral("nessuna: ") + perche_);
    const Modello m(*f);
    Stato s = statoDiPartenza(*f);
    QList<PassoSequenza> passi;
    // The prefix is walked as ordinary steps without planned answers, so a box that appears on the
    // way gets its first one.
    for (const Evento &e : prefisso(*f, seq.inizio)) passi << PassoSequenza{e, QString()};
    const int primoDellaSequenza = int(passi.size());
    passi << seq.passi;
    traccia << QStringLiteral("%1 da \"%2\"").arg(seq.famiglia, seq.inizio);
    // Program and model must agree before the first event, or every later difference would be
    // blamed on the wrong step.
    const QString iniziale = confronta(*f, m, s, vista(*f));
    if (!iniziale.isEmpty()) return QStringLiteral("stato iniziale: ") + iniziale;
    QString errore;
    // QUB_MODELLO_CONTINUA: after a difference the walk goes on (the model from its own
    // prediction), each step's differences told in the trace; the first is the failure.
    const bool continua = qEnvironmentVariableIsSet("QUB_MODELLO_CONTINUA");
    QString primo;
    for (int i = 0; i < passi.size() && (errore.isEmpty() || continua); ++i) {
        if (!errore.isEmpty()) {
            traccia << QStringLiteral("    DIFFERENZA: ") + errore;
            if (primo.isEmpty()) primo = errore;
            errore.clear();
        }
        PassoSequenza p = passi.at(i);
        const bool delPrefisso = i < primoDellaSequenza;
        // A step the model cannot take is left out and the state stays as it was. This is what
        // lets accorcia drop a step in the middle and still walk the rest.
        if (!m.puo(s, p.evento)) {
            traccia << QStringLiteral("  %1: non può agire (saltato)").arg(p.evento.nome());
            continue;
        }
        // The program: the boxes answered as the step says, what the block shows at each.
        QList<BoxVisto> visti;
        modaliEstranee_.clear();
        // The hook refers to variables of this round of the loop, so it has to be removed before
        // the round ends, as is done right after the event.
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            BoxVisto b;
            b.testo = r.text;
            b.inUso = fixture::boxInUso(r, db_);
            for (const int a : msgstyle::answers(r.style)) b.risposte += QLatin1Char(rispostaDa(a));
            // The number of boxes seen so far is the index of this one's answer. With answers "SN"
            // the first box gets S, the second N, and a third its own first answer.
            const int k = int(visti.size());
            Risposta ris = k < p.risposte.size() ? p.risposte.at(k).toLatin1() : b.risposte.at(0).toLatin1();
            // A planned letter that the real box does not offer is replaced by the first one
            // offered, because the program could not act on it.
            if (!b.risposte.contains(QLatin1Char(ris))) ris = b.risposte.at(0).toLatin1();
            b.risposta = ris;
            if (sa1_) {
                b.codice = sa1_->slt[0]->Text();
                b.nome = sa1_->slt[1]->Text();
            } else if (cp_ && w_) {
                b.codice = cp_->sltCodFisc->Text();
                b.nome = cp_->sltNome->Text();
                b.via = cp_->sltVia ? cp_->sltVia->Text() : QString();
                b.lato = cp_->optEstero && cp_->optEstero->isChecked() ? Lato::Estero : Lato::Italia;
                if (cp_->optPrivati && cp_->optPrivati->isChecked()) b.lato = Lato::Privati;
                for (QRadioButton *o : w_->findChildren<QRadioButton *>())
                    if (o->text() == QLatin1String("Privati") && o->isChecked()) b.lato = Lato::Privati;
            }
            b.fuoco = famiglietest::fuoco();
            visti << b;
            // The other program lets the file go before a "Riprova".
            if (b.inUso && ris == 'R') libera();
            return rispostaA(ris);
        });
        Evento e = p.evento;
        // This has to come before the model runs: the prediction of the focus after the name
        // depends on the field found on the screen.
        dopoIlNome(*f, e);
        // The model, with the same answers (first: it decides what the event types).
        const Passo atteso = m.esegui(s, e, [&p](const Box &b, int k) {
            Risposta r = k < p.risposte.size() ? p.risposte.at(k).toLatin1() : b.risposte.at(0).toLatin1();
            return r;
        });
        // Passed through a member so that esegui, and eseguiSA1 below it, type what the model
        // assumed; cleared afterwards so that it does not leak into the next step.
        testoDaBattere_ = atteso.digitato;
        esegui(*f, e, s);
        testoDaBattere_.clear();
        MsgService::setAnswerHook({});
        if (incerti) *incerti << atteso.incerto;
        // The trace: the event, then each box (the program's, beside the model's).
        traccia << QStringLiteral("  %1%2").arg(e.nome(), delPrefisso ? QStringLiteral(" (stato iniziale)") : QString());
        // The larger of the two counts, so that a box missing on either side still gets its line
        // in the trace.
        const int n = int(qMax(visti.size(), atteso.boxes.size()));
        for (int k = 0; k < n; ++k) {
            const QString v = k < visti.size() ? QStringLiteral("\"%1\" su %2 [%3]: %4")
                                                     .arg(testoUnaRiga(visti.at(k).inUso ? fileInUso : visti.at(k).testo),
                                                          QStringList{visti.at(k).codice, visti.at(k).nome, visti.at(k).via, nomeLato(visti.at(k).lato)}.join(QLatin1Char('|')),
                                                          visti.at(k).fuoco, nomeRisposta(visti.at(k).risposta))
                                               : QStringLiteral("(nessuno)");
            const QString a = k < atteso.boxes.size()
                                  ? QStringLiteral("\"%1\" su %2").arg(testoUnaRiga(atteso.boxes.at(k).testo), atteso.boxes.at(k).vista())
                                  : QStringLiteral("(nessuno)");
            traccia << QStringLiteral("    box %1: %2; atteso %3").arg(k + 1).arg(v, a);
        }
        // The boxes as predicted.
        for (int k = 0; k < n && errore.isEmpty(); ++k) {
            if (k >= visti.size()) {
                errore = QStringLiteral("non è venuto il box \"%1\"").arg(testoUnaRiga(atteso.boxes.at(k).testo));
                break;
            }
            if (k >= atteso.boxes.size()) {
                errore = QStringLiteral("è venuto il box \"%1\", non atteso").arg(testoUnaRiga(visti.at(k).inUso ? fileInUso : visti.at(k).testo));
                break;
            }
            const BoxVisto &v = visti.at(k);
            const Box &a = atteso.boxes.at(k);
            // The box for a file in use is recognised by its flag and not by its wording, and it
            // must not pass for an ordinary box that merely has the same text.
            const bool stesso = a.testo == fileInUso ? v.inUso : (!v.inUso && v.testo == a.testo);
            if (!stesso) {
                errore = QStringLiteral("box \"%1\", atteso \"%2\"").arg(testoUnaRiga(v.inUso ? fileInUso : v.testo), testoUnaRiga(a.testo));
                break;
            }
            QStringList dif;
            // For such a box the model predicts the text but not what the window behind it shows,
            // so the fields are not compared.
            if (!a.conVista) continue;
            if (v.codice != a.codice) dif << QStringLiteral("codice \"%1\", atteso \"%2\"").arg(v.codice, a.codice);
            if (v.nome != a.nome) dif << QStringLiteral("nome \"%1\", atteso \"%2\"").arg(v.nome, a.nome);
            if (a.conVia && v.via != a.via) dif << QStringLiteral("via \"%1\", attesa \"%2\"").arg(v.via, a.via);
            if (a.conLato && v.lato != a.lato) dif << QStringLiteral("lato %1, atteso %2").arg(nomeLato(v.lato), nomeLato(a.lato));
            if (!dif.isEmpty()) errore = QStringLiteral("al box %1 \"%2\": %3").arg(k + 1).arg(testoUnaRiga(a.testo), dif.join(QStringLiteral("; ")));
        }
        // Dialogs recorded by the functions of regia and esegui become a failure here, but only if
        // no box has failed already, so the earlier cause is the one reported.
        if (!modaliEstranee_.isEmpty() && errore.isEmpty()) errore = QStringLiteral("finestre modali inattese: ") + modaliEstranee_.join(QLatin1Char(','));
        if (errore.isEmpty() && QApplication::activeModalWidget()) errore = QStringLiteral("una finestra modale è rimasta aperta");
        // The model moves on along its own prediction even after a difference, which the walk that
        // continues past failures needs.
        s = atteso.dopo;
        if (qEnvironmentVariableIsSet("QUB_MODELLO_VISTA")) {
            const Vista v = vista(*f);
            traccia << QStringLiteral("    vista: %1 riga %2 codice \"%3\" ditta %4 lato %5 qta %6 salva %7 fuoco %8 paese %9")
                           .arg(v.aperta ? QStringLiteral("aperta") : QStringLiteral("chiusa"))
                           .arg(v.riga)
                           .arg(v.campo, v.ditta.testo(), nomeLato(v.lato), testoQuantita(v.qta, v.umi))
                           .arg(v.salva)
                           .arg(v.fuocoDescritto)
                           .arg(v.paese);
        }
        if (errore.isEmpty()) {
            if (qEnvironmentVariableIsSet("QUB_DEBUG_SALVA") && s.digitato && s.aperta && !f->sa1) {
                const Vista v = vista(*f);
                qInfo("SALVADIG %s|%s|%s|prog=%d|mod=%d|fuoco=%s|%d|%s", qPrintable(f->nome), qPrintable(e.nome()), qPrintable(atteso.risposte), int(v.salva), int(m.salvabile(s)),
                      qPrintable(nomeCampo(s.fuoco)), i, qPrintable(seq.riga()));
            }
            const Vista v = vista(*f);
            const QString d = confronta(*f, m, s, v);
            if (!d.isEmpty()) errore = QStringLiteral("dopo %1: %2").arg(e.nome(), d);
            // Of the two controls the rules left open, the one the program chose: the walk
            // goes on from it.
            else if (s.fuocoAnche && v.fuoco == *s.fuocoAnche) s.fuoco = *s.fuocoAnche;
        }
        // Marks a failure in the prefix, which concerns the way to the start and not the steps of
        // the sequence.
        if (!errore.isEmpty() && delPrefisso) errore = QStringLiteral("stato iniziale, ") + errore;
        if (atteso.finale) break;
    }
    // The loop records a difference at the beginning of the following round, so the one of the
    // last step has to be recorded here.
    if (continua && !errore.isEmpty()) {
        traccia << QStringLiteral("    DIFFERENZA: ") + errore;
        if (primo.isEmpty()) primo = errore;
    }
    if (continua) errore = primo;
    MsgService::setAnswerHook({});
    // The sequence may end with the file still held; the next preparation has to write to it.
    libera();
    return errore;
}

// ---- SA1 ---------------------------------------------------------------------------------------------------

bool Programma::apriSA1()
{
    // Opens the declaration from its menu entry and keeps the window found. The name noted in
    // famigliaAperta_ differs from that of a module family, so prepara will close everything
    // before it opens a module.
    sa1_ = nullptr;
    for (QWidget *w : sheettest::apriVoce(QStringLiteral("sms0")))
        if (auto *s = qobject_cast<SezAnag *>(w)) sa1_ = s;
    pompa();
    famigliaAperta_ = sa1_ ? QStringLiteral("SA1") : QString();
    if (!sa1_) perche_ = QStringLiteral("SA1 non aperta");
    return sa1_ != nullptr;
}

// The counterpart of prepara for the declaration. Here every window is closed each time and opened
// again, so the new one reads the rows just restored.
bool Programma::preparaSA1()
{
    if (!pronto()) return false;
    chiudiTutto();
    sa1_ = nullptr;
    // The declarations and the register as at the start; ROSSI SPA current.
    sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE saID <> ?"), {Value(sa_)});
    sheettest::exec(db_, QStringLiteral("UPDATE SezAnag SET codFisc = ?, ragSoc = 'ROSSI SPA', saCognome = 'ROSSI' WHERE saID = ?"),
                    {Value(codice('R')), Value(sa_)});
    sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc NOT IN (?, ?)"), {Value(codice('T')), Value(codice('B'))});
    if (modal) modal->dimenticaDitta();
    // The current declaration is set before the window opens, as the last line expects the window
    // to show this very one. Key and tax code are changed together so that they keep naming the
    // same declaration.
    qub->Sa1ID = sa_;
    qub->CodiceFiscale = codice('R');
    mainForm::instance()->abilitaMenu();
    const bool aperta = apriSA1();
    if (aperta) {
        clicCampo(sa1_->slt[1]);
        tasto(Qt::Key_A, Qt::ControlModifier);
    }
    MsgService::setAnswerHook({});
    MsgService::clear();
    // If the window did not open, the first test stops the second from following a null pointer.
    return aperta && sa1_->idMostrato() == sa_;
}

// Only the three texts that confronta compares are filled in, in order of key; the other members
// of each row keep their defaults.
QList<Riga> Programma::dichiarazioniSalvate() const
{
    QList<Riga> out;
    for (const QStringList &c :
         righeSql(db_, QStringLiteral("SELECT IFNULL(codFisc,'') || char(31) || IFNULL(ragSoc,'') || char(31) || IFNULL(saCognome,'') AS r, "
                                      "saID AS k FROM SezAnag ORDER BY k"))) {
        Riga r;
        r.cf = c.value(0);
        r.ditta.nome = c.value(1);
        r.cognome = c.value(2);
        out << r;
    }
    return out;
}

// Same conventions as vista for the row: -1 new, -2 not among the stored ones.
Vista Programma::vistaSA1() const
{
    Vista v;
    v.programma = vivo();
    v.aperta = v.programma && sa1_ && sa1_->isVisible();
    if (!v.aperta) return v;
    const int id = sa1_->idMostrato();
    v.riga = -1;
    if (id != 0) {
        // With the file free the keys are read again and kept; with the file held the kept ones
        // are used.
        if (!occupante_) {
            chiavi_.clear();
            for (const QStringList &c : righeSql(db_, QStringLiteral("SELECT saID AS r FROM SezAnag ORDER BY saID"))) chiavi_ << c.value(0).toInt();
        }
        v.riga = int(chiavi_.indexOf(id));
        // indexOf answers -1 for a key it does not find, which here would read as a new
        // declaration, so it is changed to -2.
        if (v.riga < 0) v.riga = -2;
    }
    // The fields are reached by index: 0 is the code, 1 the name, 18 the surname. The hook in
    // percorri and eseguiSA1 use the same numbers and must follow if they change.
    v.campo = sa1_->slt[0]->Text();
    v.ditta.nome = sa1_->slt[1]->Text();
    v.cognome = sa1_->slt[18]->Text();
    v.salva = sa1_->Salva->isEnabled();
    QWidget *fw = QApplication::focusWidget();
    v.fuocoDescritto = famiglietest::fuoco();
    if (!fw) v.fuoco = Campo::Nessuno;
    else if (dentro(sa1_->slt[0], fw)) v.fuoco = Campo::Codice;
    else if (dentro(sa1_->slt[1], fw)) v.fuoco = Campo::Nome;
    else if (dentro(sa1_->slt[18], fw)) v.fuoco = Campo::Cognome;
    else if (dentro(sa1_->slt[19], fw)) v.fuoco = Campo::Rappresentante;
    else if (dentro(sa1_->slt[9], fw)) v.fuoco = Campo::Attivita;
    else if (dentro(sa1_->cmbCom[0], fw)) v.fuoco = Campo::Comune;
    else if (dentro(sa1_->slt[4], fw)) v.fuoco = Campo::Via;
    else if (dentro(sa1_->slt[2], fw)) v.fuoco = Campo::Rea;
    else v.fuoco = Campo::Altro;
    leggiFuoco(v, fw);
    return v;
}

void Programma::eseguiSA1(Evento &e)
{
    const QString c = codice(e.codice);
    // What is typed is decided once the click has given the field the focus (a code left
    // for it may have shown another declaration).
    auto scriviIn = [](slxText *t, const std::function<QString()> &testo, bool tab) {
        clicCampo(t);
        if (!dentro(t, QApplication::focusWidget())) return;
        tasto(Qt::Key_A, Qt::ControlModifier);
        batti(testo());
        if (tab) tasto(Qt::Key_Tab);
    };
    // Wraps a text that is already known in the function form that scriviIn asks for.
    auto fisso = [](const QString &t) { return [t] { return t; }; };
    if (!eseguiComune(e)) switch (e.tipo) {
    case Ev::CodiceTab:
        scriviIn(sa1_->slt[0], fisso(c), true);
        break;
    case Ev::CodiceDigitato:
        scriviIn(sa1_->slt[0], fisso(c), false);
        break;
    case Ev::Nome:
        // This text is fixed here, so the model must predict the same one for the name, or each
        // such event would end in a difference.
        scriviIn(sa1_->slt[1], fisso(QStringLiteral("NUOVA DICHIARANTE")), e.variante != 'R');
        break;
    case Ev::Cognome:
        // (What the model decided.)
        scriviIn(sa1_->slt[18], fisso(testoDaBattere_), e.variante != 'R');
        break;
    case Ev::Tasto:
        tasto(Qt::Key_Y);
        break;
    case Ev::Chiudi:
        clic(sa1_->tbb[5]);
        break;
    case Ev::Riapri:
        apriSA1();
        break;
    // Events that have no place in this window do nothing.
    default:
        break;
    }
    pompa();
}

// ---- generation -------------------------------------------------------------------------------------------

namespace {
// The model's state after the starting state's prefix (no box on the way).
Stato statoIniziale(const Famiglia &f, const QString &inizio)
{
    // Only the model is used, so the generating functions can run without the program. Should a
    // box come up on the way, it takes the first answer, as percorri does for the prefix.
    const Modello m(f);
    Stato s = statoDiPartenza(f);
    for (const Evento &e : prefisso(f, inizio)) s = m.esegui(s, e, [](const Box &b, int) { return b.risposte.at(0).toLatin1(); }).dopo;
    return s;
}
} // namespace

// Builds a sequence from given events and lets the seed choose the answers, so the same arguments
// give the same sequence. Nothing is returned for an unknown family, an event that cannot be drawn
// in the state reached, or an event that would follow a final one.
std::optional<Sequenza> Programma::costruisci(const QString &famiglia, const QString &inizio, const QList<Evento> &eventi, quint32 seme)
{
    const Famiglia *f = previsto::famiglia(famiglia);
    if (!f) return std::nullopt;
    const Modello m(*f);
    QRandomGenerator g(seme);
    Sequenza seq;
    seq.famiglia = famiglia;
    seq.inizio = inizio;
    Stato s = statoIniziale(*f, inizio);
    for (int i = 0; i < eventi.size(); ++i) {
        if (!m.daEstrarre(s, eventi.at(i))) return std::nullopt;
        const Passo p = m.esegui(s, eventi.at(i), [&g](const Box &b, int) { return b.risposte.at(int(g.bounded(int(b.risposte.size())))).toLatin1(); });
        // The answers recorded are those of the boxes that the model met, so the walk on the
        // program can repeat them one by one.
        seq.passi << PassoSequenza{eventi.at(i), p.risposte};
        s = p.dopo;
        if (p.finale && i + 1 < eventi.size()) return std::nullopt;
    }
    return seq;
}

// The events that may come first after the given start, in the order of the full list; empty for
// an unknown family.
QList<Evento> Programma::eventiPossibili(const QString &famiglia, const QString &inizio)
{
    const Famiglia *f = previsto::famiglia(famiglia);
    QList<Evento> out;
    if (!f) return out;
    const Modello m(*f);
    const Stato s = statoIniziale(*f, inizio);
    for (const Evento &e : tuttiGliEventi())
        if (m.daEstrarre(s, e)) out << e;
    return out;
}

// Walks the given events on the model and returns the answers offered by the first box of the last
// one. Each letter can then be passed to genera as primaRisposta. Empty when an event cannot be
// drawn or the last one brings no box.
QString Programma::rispostePrimoBox(const QString &famiglia, const QString &inizio, const QList<Evento> &primi)
{
    const Famiglia *f = previsto::famiglia(famiglia);
    if (!f) return QString();
    const Modello m(*f);
    Stato s = statoIniziale(*f, inizio);
    Passo p;
    for (const Evento &e : primi) {
        if (!m.daEstrarre(s, e)) return QString();
        p = m.esegui(s, e, [](const Box &b, int) { return b.risposte.at(0).toLatin1(); });
        s = p.dopo;
    }
    return p.boxes.isEmpty() ? QString() : p.boxes.first().risposte;
}

// Starts with the given events and goes on with random ones that the model allows. The sequence
// may come out shorter, when no event is possible or one ends the walk. For an unknown family it
// has no steps.
Sequenza Programma::genera(const QString &famiglia, const QString &inizio, quint32 seme, int lunghezza, const QList<Evento> &primi,
                           std::optional<Risposta> primaRisposta)
{
    Sequenza seq;
    seq.famiglia = famiglia;
    seq.inizio = inizio;
    const Famiglia *f = previsto::famiglia(famiglia);
    if (!f) return seq;
    const Modello m(*f);
    QRandomGenerator g(seme);
    Stato s = statoIniziale(*f, inizio);
    const QList<Evento> tutti = tuttiGliEventi();
    const int forzati = int(primi.size());
    // The forced events come on top of the length: two of them and a length of 5 give at most 7
    // steps.
    for (int i = 0; i < lunghezza + forzati; ++i) {
        Evento e;
        if (i < forzati) {
            e = primi.at(i);
        } else {
            QList<Evento> possibili;
            for (const Evento &x : tutti)
                if (m.daEstrarre(s, x)) possibili << x;
            if (possibili.isEmpty()) break;
            e = possibili.at(int(g.bounded(int(possibili.size()))));
        }
        QString risposte;
        const Passo p = m.esegui(s, e, [&](const Box &b, int k) {
            // The draw happens even when the requested answer then replaces it, so the generator
            // advances equally in both cases. The replacement concerns only the first box of the
            // last forced event; without forced events the index is -1 and never matches.
            Risposta r = b.risposte.at(int(g.bounded(int(b.risposte.size())))).toLatin1();
            if (i == forzati - 1 && k == 0 && primaRisposta && b.risposte.contains(QLatin1Char(*primaRisposta))) r = *primaRisposta;
            return r;
        });
        seq.passi << PassoSequenza{e, p.risposte};
        s = p.dopo;
        if (p.finale) break;
    }
    return seq;
}

namespace {
// Whether the sequence, walked on the model, draws an event the program is known to fail
// (the shortest sequence of a failure is one of another fault then).
bool conGuastoNoto(const Sequenza &seq)
{
    if (qEnvironmentVariableIsSet("QUB_MODELLO_GUASTI")) return false;
    const Famiglia *f = famiglia(seq.famiglia);
    if (!f) return false;
    const Modello m(*f);
    Stato s = statoIniziale(*f, seq.inizio);
    for (const PassoSequenza &p : seq.passi) {
        // The same rule for skipping as in percorri, otherwise this walk would judge a different
        // course from the real one.
        if (!m.puo(s, p.evento)) continue;
        if (m.guastoNoto(s, p.evento)) return true;
        const Passo x = m.esegui(s, p.evento, [&p](const Box &b, int k) {
            return k < p.risposte.size() ? p.risposte.at(k).toLatin1() : b.risposte.at(0).toLatin1();
        });
        s = x.dopo;
        if (x.finale) break;
    }
    return false;
}
} // namespace

// Shortens greedily: each change that still fails becomes the new best, and the passes repeat
// until one changes nothing. The limit counts walks on the program, and when it is reached the
// best so far is returned. The family of the sequence must be a known one.
Sequenza Programma::accorcia(const Sequenza &seq, int limite)
{
    Sequenza migliore = seq;
    int prove = 0;
    auto fallisce = [&](const Sequenza &s) {
        // A shorter sequence that runs into a known fault is refused, since it would fail for
        // another reason. This check needs only the model and does not count against the limit.
        if (conGuastoNoto(s)) return false;
        ++prove;
        QStringList t;
        // Any difference counts as a failure, not necessarily the one the sequence began with.
        return !percorri(s, t).isEmpty();
    };
    bool cambiato = true;
    while (cambiato && prove < limite) {
        cambiato = false;
        // A step dropped.
        for (int i = 0; i < migliore.passi.size() && prove < limite; ++i) {
            Sequenza x = migliore;
            x.passi.removeAt(i);
            if (fallisce(x)) {
                migliore = x;
                cambiato = true;
                // The next step has moved into this place, so the index goes back one and the loop
                // tries it as well.
                --i;
            }
        }
        // A simpler start.
        for (const QString &inizio : inizi()) {
            // Only a start with a strictly shorter prefix is tried, so a change always makes the
            // walk shorter and the outer loop cannot go round in circles.
            if (inizio == migliore.inizio || prefisso(*famiglia(migliore.famiglia), inizio).size() >= prefisso(*famiglia(migliore.famiglia), migliore.inizio).size())
                continue;
            Sequenza x = migliore;
            x.inizio = inizio;
            if (prove < limite && fallisce(x)) {
                migliore = x;
                cambiato = true;
                break;
            }
        }
        // Answers cut short (the boxes beyond take their first answer).
        for (int i = 0; i < migliore.passi.size() && prove < limite; ++i) {
            // From the shortest cut upwards: for "SNA" first no answers, then "S", then "SN". The
            // first that still fails is therefore the shortest, and the loop moves on to the next
            // step.
            for (int n = 0; n < migliore.passi.at(i).risposte.size(); ++n) {
                Sequenza x = migliore;
                x.passi[i].risposte = x.passi.at(i).risposte.left(n);
                if (x.passi.at(i).risposte == migliore.passi.at(i).risposte) continue;
                if (fallisce(x)) {
                    migliore = x;
                    cambiato = true;
                    break;
                }
            }
        }
    }
    return migliore;
}

} // namespace previsto
