/*
 * Ties plain Qt controls to a column's value so that an untouched value is saved just as it was
 * read. A load function works out which state shows the value, and the reason if none does, and
 * hands both to imposta, which stores the value, sets the controls and records their state. A
 * value function returns the value read while comeLetto holds, else one built from the controls.
 * The shared state is a Legame owned by the first control, so the calls for a group must pass the
 * same buttons in the same order.
 */
#include "legameColonna.h"
#include "valoreLetto.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <functional>
#include <vector>

namespace legame {

namespace {

// What the controls of one binding keep of the value read.
class Legame : public QObject {
public:
    explicit Legame(QWidget *primo) : QObject(primo) { setObjectName(QStringLiteral("qubLegame")); }

    GenereValore genere = GenereValore::SiNo;
    ValoreLetto lettura;
    QList<QPointer<QAbstractButton>> bottoni;
    QPointer<QComboBox> elenco;
    QList<Value> codici;
    int voci = -1;   // a list's own entries (the one of a code held comes after them)
    Value nessuno;
    // What the controls showed when the value was read: each button ticked or not, the
    // list's entry.
    std::vector<int> caricato;
    // True while this code sets the controls itself, so that cambiato does not take their signals
    // for a change by the user.
    bool scrivendo = false;
    bool collegato = false;

    std::vector<int> stato() const
    {
        std::vector<int> s;
        // A button deleted meanwhile counts as unticked, so the places of the others do not shift.
        for (const auto &b : bottoni) s.push_back(b && b->isChecked() ? 1 : 0);
        if (elenco) s.push_back(elenco->currentIndex());
        return s;
    }
    // The value read is still what the controls stand for: nothing changed them since.
    bool comeLetto() const { return lettura.comeLetto() && stato() == caricato; }
    QWidget *primo() const { return static_cast<QWidget *>(parent()); }

    void segna()
    {
        const QString s = lettura.tenuto() && comeLetto() ? spiegazioneTenuto(lettura.letto(), lettura.motivo(), genere) : QString();
        if (elenco) segnaComeTenuto(elenco, s);
        for (const auto &b : bottoni)
            if (b) segnaComeTenuto(b, s);
    }
    // A change of what the controls show that is not the load's: the value read goes.
    void cambiato()
    {
        if (scrivendo || !lettura.comeLetto()) return;
        lettura.sostituisci();
        togliVoceTenuta();
        segna();
    }
    void togliVoceTenuta()
    {
        if (!elenco || voci < 0 || elenco->count() <= voci) return;
        const bool era = scrivendo;
        // Removing entries can fire currentIndexChanged, which must not reach cambiato as a choice
        // of the user.
        scrivendo = true;
        const int i = elenco->currentIndex();
        while (elenco->count() > voci) elenco->removeItem(elenco->count() - 1);
        // Qt picks another entry when the current one is removed: with voci 3 and the held entry
        // at 3, the list would show entry 2 as if chosen. It is left with none instead.
        if (i >= voci) elenco->setCurrentIndex(-1);
        scrivendo = era;
    }
    void collega()
    {
        // The controls are connected once, however many records are loaded; a second connection
        // would run cambiato twice for one change.
        if (collegato) return;
        collegato = true;
        for (const auto &b : bottoni)
            if (b) QObject::connect(b, &QAbstractButton::toggled, this, [this] { cambiato(); });
        if (elenco)
            QObject::connect(elenco, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cambiato(); });
    }
};

Legame *legameDi(QWidget *primo, bool crea)
{
    if (!primo) return nullptr;
    // Legame has no Q_OBJECT of its own, so the object name is what identifies it; no other direct
    // child of the control may use that name.
    auto *l = primo->findChild<Legame *>(QStringLiteral("qubLegame"), Qt::FindDirectChildrenOnly);
    if (!l && crea) l = new Legame(primo);
    return l;
}

Legame *legameDi(const QList<QAbstractButton *> &bottoni, bool crea)
{
    if (bottoni.isEmpty()) return nullptr;
    Legame *l = legameDi(bottoni.first(), crea);
    // Filled once: a later call with the same first button keeps the buttons already recorded.
    if (l && l->bottoni.isEmpty())
        for (QAbstractButton *b : bottoni) l->bottoni << b;
    return l;
}

void imposta(Legame *l, const std::function<void()> &mostra, GenereValore genere, const Value &v, const QString &motivo)
{
    l->genere = genere;
    l->scrivendo = true;
    // Stored before mostra runs, because the list's mostra takes the text of a held value from
    // lettura. mostra is called here and not kept, so the callers' lambdas can capture their
    // locals by reference.
    l->lettura.leggi(v, motivo);
    mostra();
    // Taken after mostra, as the state comeLetto compares with. The comparison also catches a
    // change made with signals blocked, which cambiato would not see. segna relies on it and so
    // comes last.
    l->caricato = l->stato();
    l->scrivendo = false;
    l->collega();
    l->segna();
}

// Ticks the buttons `si` says, none too: options of a group (or exclusive by themselves)
// let go of their exclusion meanwhile.
void spunta(const QList<QAbstractButton *> &bottoni, const std::function<bool(int)> &si)
{
    // An exclusive group refuses to untick its ticked button, so a value that is no code would
    // leave the former option ticked. Exclusion is lifted first and restored once all the buttons
    // are set.
    QList<QButtonGroup *> gruppi;
    QList<QAbstractButton *> esclusivi;
    for (QAbstractButton *b : bottoni) {
        if (QButtonGroup *g = b->group(); g && g->exclusive() && !gruppi.contains(g)) {
            gruppi << g;
            g->setExclusive(false);
        }
        if (b->autoExclusive()) {
            esclusivi << b;
            b->setAutoExclusive(false);
        }
    }
    for (int i = 0; i < bottoni.size(); ++i) bottoni.at(i)->setChecked(si(i));
    for (QAbstractButton *b : esclusivi) b->setAutoExclusive(true);
    for (QButtonGroup *g : gruppi) g->setExclusive(true);
}

bool siNo(const Value &v, bool *spuntata)
{
    qint64 n = 0;
    // On false spuntata is not written, so the caller sets it beforehand.
    if (v.isNull() || !interoEsatto(v, &n)) return false;
    *spuntata = n != 0;
    return true;
}

} // namespace

void caricaSiNo(QCheckBox *c, const Value &v)
{
    Legame *l = legameDi(c, true);
    if (l->bottoni.isEmpty()) l->bottoni << c;
    bool spuntata = false;
    siNo(v, &spuntata);
    imposta(l, [c, spuntata] { c->setChecked(spuntata); }, GenereValore::SiNo, v, motivoNonProprio(GenereValore::SiNo, v));
}

Value valoreSiNo(QCheckBox *c)
{
    const Legame *l = legameDi(c, false);
    // A 1 that was read ticks the box and comes back as 1 while nothing changes; a box ticked by
    // the user gives -1.
    if (l && l->comeLetto()) return l->lettura.letto();
    return Value(c->isChecked() ? -1 : 0);
}

void caricaScelta(const QList<QAbstractButton *> &bottoni, const QList<Value> &codici, const Value &nessuno, const Value &v)
{
    Legame *l = legameDi(bottoni, true);
    if (!l) return;
    l->codici = codici;
    l->nessuno = nessuno;
    int scelto = -1;
    // Numbers are compared by value, whatever their type. If two buttons have the same code, the
    // last one is ticked.
    for (int i = 0; i < codici.size() && !v.isNull(); ++i)
        if (codici.at(i) == v || (codici.at(i).isNumeric() && v.isNumeric() && codici.at(i).toDouble() == v.toDouble())) scelto = i;
    // With codes 1 and 2 and `nessuno` 0, a 2 gives scelto 1, a 0 ticks nothing and needs no
    // reason, and a 5 ticks nothing and gets one. Null counts as no choice only when `nessuno` is
    // Null.
    const bool vuoto = !nessuno.isNull() ? (v == nessuno || (v.isNumeric() && nessuno.isNumeric() && v.toDouble() == nessuno.toDouble()))
                                         : v.isNull();
    const QString motivo = scelto >= 0 || vuoto ? QString()
                           : v.isNull()         ? motivoVuoto
                                                : QStringLiteral("non è tra i valori che le caselle indicano");
    imposta(l, [&bottoni, scelto] { spunta(bottoni, [scelto](int i) { return i == scelto; }); }, GenereValore::Codice, v, motivo);
}

void codiciScelta(const QList<QAbstractButton *> &bottoni, const QList<Value> &codici, const Value &nessuno)
{
    Legame *l = legameDi(bottoni, true);
    if (!l) return;
    l->genere = GenereValore::Codice;
    l->codici = codici;
    l->nessuno = nessuno;
    // The ticks are not touched here: the window sets them itself, and valoreScelta reads them
    // from now on.
    l->lettura.sostituisci();
    l->collega();
    l->segna();
}

Value valoreScelta(const QList<QAbstractButton *> &bottoni)
{
    const Legame *l = legameDi(bottoni, false);
    if (!l) return Value();
    if (l->comeLetto()) return l->lettura.letto();
    // The first ticked button wins; one beyond the end of the codes is passed over.
    for (int i = 0; i < bottoni.size() && i < l->codici.size(); ++i)
        if (bottoni.at(i)->isChecked()) return l->codici.at(i);
    return l->nessuno;
}

void caricaElenco(QComboBox *c, const Value &v, const QList<Value> &codici)
{
    Legame *l = legameDi(c, true);
    // Set before togliVoceTenuta, which does nothing without it. The list must have its own
    // entries by the first call, since entries added later count as held ones and are removed.
    l->elenco = c;
    // The list's own entries, counted the first time (a code held adds one after them).
    if (l->voci < 0) l->voci = c->count();
    l->togliVoceTenuta();
    l->codici = codici;
    if (l->codici.isEmpty())
        for (int i = 0; i < l->voci; ++i) l->codici << Value(i);
    int scelto = -1;
    if (!v.isNull() && (v.isNumeric() || v.isText())) {
        qint64 n = 0;
        const bool numero = interoEsatto(v, &n);
        // The first match wins. A whole number matches only a code that is the same whole number;
        // any other value matches only a code that is text, with the same characters.
        for (int i = 0; i < l->codici.size() && scelto < 0; ++i) {
            const Value &k = l->codici.at(i);
            qint64 m = 0;
            if (numero ? interoEsatto(k, &m) && m == n : (k.isText() && k.toString() == v.toString())) scelto = i;
        }
    }
    const QString motivo = scelto >= 0 ? QString() : v.isNull() ? motivoVuoto : QStringLiteral("non è una voce dell'elenco");
    imposta(l,
            [c, l, scelto] {
                if (scelto >= 0) {
                    c->setCurrentIndex(scelto);
                    return;
                }
                // Shown as stored: an entry of its own after the list's.
                c->addItem(l->lettura.testo());
                // With codes 10, 20, 30 a stored 25 becomes entry 3: valoreElenco gives 25 and
                // sceltaElenco -1. When the user picks entry 0, cambiato removes entry 3 and the
                // value is 10.
                c->setCurrentIndex(c->count() - 1);
            },
            GenereValore::Codice, v, motivo);
}

void codiciElenco(QComboBox *c, const QList<Value> &codici)
{
    Legame *l = legameDi(c, true);
    l->elenco = c;
    l->genere = GenereValore::Codice;
    if (l->voci < 0) l->voci = c->count();
    l->lettura.sostituisci();
    l->togliVoceTenuta();
    // With no codes given, those of an earlier call stay; the indices serve only when there are
    // none.
    if (!codici.isEmpty()) l->codici = codici;
    if (l->codici.isEmpty())
        for (int i = 0; i < l->voci; ++i) l->codici << Value(i);
    l->collega();
    l->segna();
}

Value valoreElenco(QComboBox *c)
{
    const Legame *l = legameDi(c, false);
    if (!l) return Value(c->currentIndex());
    if (l->comeLetto()) return l->lettura.letto();
    const int i = c->currentIndex();
    // No entry chosen, or one without a code, gives a default Value.
    return i >= 0 && i < l->codici.size() ? l->codici.at(i) : Value();
}

int sceltaElenco(QComboBox *c)
{
    const Legame *l = legameDi(c, false);
    const int i = c->currentIndex();
    return l && l->voci >= 0 && i >= l->voci ? -1 : i;
}

namespace {
// The marks a text stands for, one a box: false when it is no text of marks.
bool segni(const Value &v, int quanti, std::vector<bool> *out)
{
    // Null passes as a text without marks. A short text fills the boxes from the left: "101" over
    // five boxes ticks the first and the third.
    out->assign(size_t(quanti), false);
    if (v.isNull()) return true;
    if (!v.isText()) return false;
    const QString t = v.toString();
    if (t.size() > quanti) return false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar k = t.at(i);
        if (k == QLatin1Char('1')) (*out)[size_t(i)] = true;
        else if (k != QLatin1Char('0') && k != QLatin1Char(' ')) return false;
    }
    return true;
}
} // namespace

void caricaSegni(const QList<QAbstractButton *> &bottoni, const Value &v)
{
    Legame *l = legameDi(bottoni, true);
    if (!l) return;
    std::vector<bool> s;
    const bool ok = segni(v, int(bottoni.size()), &s);
    // segni may have set some marks before it met the wrong character, so they are cleared.
    if (!ok) s.assign(size_t(bottoni.size()), false);
    imposta(l, [&bottoni, &s] { spunta(bottoni, [&s](int i) { return bool(s[size_t(i)]); }); }, GenereValore::Codice, v,
            ok ? QString() : QStringLiteral("non è un elenco di segni 0 e 1"));
}

Value valoreSegni(const QList<QAbstractButton *> &bottoni)
{
    const Legame *l = legameDi(bottoni, false);
    if (l && l->comeLetto()) return l->lettura.letto();
    QString t;
    // One character for each box: "101" read over five boxes becomes "11100" once the second is
    // ticked too.
    for (const QAbstractButton *b : bottoni) t += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return Value(t);
}

void dimentica(QWidget *primo)
{
    if (Legame *l = legameDi(primo, false)) {
        l->lettura.sostituisci();
        // If the held entry was the one shown, the list is left with no entry chosen.
        l->togliVoceTenuta();
        l->segna();
    }
}

bool comeLetto(QWidget *primo)
{
    const Legame *l = legameDi(primo, false);
    return l && l->comeLetto();
}

bool tenuto(QWidget *w)
{
    const Legame *l = legameDi(w, false);
    // The state is compared as well, so a control changed with its signals blocked no longer
    // counts as held.
    return l && l->lettura.tenuto() && l->comeLetto();
}

} // namespace legame
