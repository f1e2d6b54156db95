#include "opGrids.h"
#include "slxGrid.h"
#include "recordset.h"
#include "modFunz.h"
#include "errinfo.h"

#include <QFont>

namespace {
// Colours of the operation grids (BGR long values, 0x00BBGGRR).
constexpr quint32 coloreSfondo = 14150898u;
constexpr quint32 coloreFisso = 11458790u;
constexpr quint32 coloreTesto = 64u;
constexpr quint32 coloreTestoFisso = 16384u;
constexpr quint32 coloreLineeFisse = 14737632u;
constexpr quint32 coloreBloccata = 0x808080u;   // the text of a cell that takes no entry

// Whether an edited cell holds what it held when its edit started: numbers (quantities
// and units) by their value, whatever type the editor gives them.
bool stessoValore(const Value &a, const Value &b)
{
    const bool numeri = (a.isNull() || a.isNumeric()) && (b.isNull() || b.isNumeric());
    if (numeri) return nullToCur(a) == nullToCur(b);
    return nullToStr(a) == nullToStr(b);
}
} // namespace

const QString griglieOperazioni::msgModificaNegata =
    QStringLiteral("Attenzione, le operazioni si inseriscono dopo aver salvato il modulo.");

const QString griglieOperazioni::campoDiscarica = QStringLiteral("Quantità depositata in discarica nell'anno");

QString griglieOperazioni::msgDiscarica(const QString &codice)
{
    return QStringLiteral("Attenzione,\rl'operazione ") + codice
           + QStringLiteral(" è un deposito definitivo: la sua quantità si inserisce, in tonnellate, nel campo \"") + campoDiscarica
           + QStringLiteral("\" sotto la griglia.");
}

griglieOperazioni::griglieOperazioni(QObject *parent) : QObject(parent) {}

slxGrid *griglieOperazioni::aggiungi(QWidget *parent, const QString &titolo, int lista, int posizione, const Aspetto &a)
{
    auto *g = new slxGrid(parent);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.75);
    g->setFont(f);
    g->loadSettings({
        {"Cols", 4},
        {"Rows", 0},
        {"ExpandedCol", 1},
        {"FixedWidth", 720},
        {"FixedAlignment", 4},
        {"BackColor", coloreSfondo},
        {"BackColorBkg", coloreSfondo},
        {"BackColorFixed", coloreFisso},
        {"ForeColor", coloreTesto},
        {"ForeColorFixed", coloreTestoFisso},
        {"GridColorFixed", coloreLineeFisse},
        {"GridLines", 2},
        {"FocusRect", 0},
        {"AllowBigSelection", false},
        {"ScrollBars", 2},
        {"Col01Caption", titolo},
        {"Col01Width", a.larghezzaDescrizione},
        {"Col01hAlign", 4},
        {"Col01Align", 1},
        {"Col02Caption", QStringLiteral("Quantità")},
        {"Col02Width", a.larghezzaQuantita},
        {"Col02hAlign", 4},
        {"Col02Type", 3},
        {"Col02Len", 7},
        {"Col02Dec", 3},
        {"Col02Mask", QStringLiteral("#,##0.000")},
        {"Col02Align", 7},
        {"Col02Edit", true},
        {"Col03Caption", QStringLiteral("Umi")},
        {"Col03Width", a.larghezzaUnita},
        {"Col03hAlign", 4},
        {"Col03Type", 5},
        {"Col03Align", 4},
        {"Col03Edit", true},
    });
    QFont ff = f;
    ff.setBold(true);
    g->setFontFixed(ff);
    g->setFixedCols(2);
    const int indice = int(griglie_.size());
    // The value a cell had when its edit started; a different value written is a change.
    g->onRequestEdit = [this, g, indice](bool &cancel, int &tasto, Value &valore) {
        inizioModifica_ = valore;
        rigaModifica_ = g->Row();
        colonnaModifica_ = g->Col();
        if (modificaNegata && modificaNegata()) {
            // Never a key ignored without a word: the user is told what comes first.
            cancel = true;
            msgInfo(msgModificaNegata);
            return;
        }
        // A key typed over a row that takes no quantity (and holds none): refused before
        // the cell opens.
        if (tasto > 0 && tasto != 13 && nullToCur(g->TextMatrix(rigaModifica_, 2)) <= ::Currency()
            && senzaQuantita(indice, rigaModifica_)) {
            cancel = true;
            msgInfo(msgDiscarica(nullToStr(g->TextMatrix(rigaModifica_, 0))));
        }
    };
    // The landfill's rows take no quantity: the grid's first cell, where a tab clicked or a
    // new module leaves its current cell, is past them.
    g->rigaSenzaImmissione = [this, indice](int riga) { return senzaQuantita(indice, riga); };
    g->onValidateEdit = [this, indice](bool &cancel, Value &valore) {
        if (caricamento) return;
        if (!ammessa(indice, rigaModifica_, colonnaModifica_, valore)) {
            cancel = true;
            return;
        }
        if (!stessoValore(valore, inizioModifica_)) emit modificato();
    };
    griglie_.append(g);
    definizioni_.append(Definizione{lista, posizione});
    schema_.append(oprows::Griglia{posizione, {}});
    coloriDescrizione_.append(a.testoDescrizione);
    return g;
}

void griglieOperazioni::dipingiDescrizione(int griglia, int riga)
{
    // The description reads as data: only the code column keeps the header's look.
    slxGrid *grid = griglie_.at(griglia);
    grid->setRow(riga);
    grid->setCol(1);
    grid->setCellBackColor(grid->BackColor());
    grid->setCellForeColor(coloriDescrizione_.at(griglia));
    grid->setCellAlignment(1);
    grid->setCellFontBold(false);
}

void griglieOperazioni::dipingiBloccata(int griglia, int riga)
{
    // The quantity and the unit of a row that takes none look like the code column.
    slxGrid *grid = griglie_.at(griglia);
    for (int c = 2; c <= 3; ++c) {
        grid->setRow(riga);
        grid->setCol(c);
        grid->setCellBackColor(grid->BackColorFixed());
        grid->setCellForeColor(coloreBloccata);
    }
}

bool griglieOperazioni::gestione() const
{
    for (const Definizione &d : definizioni_)
        if (d.posizione == 3) return true;
    return false;
}

bool griglieOperazioni::senzaQuantita(int griglia, int riga) const
{
    if (griglia < 0 || griglia >= schema_.size() || riga < 1 || riga > schema_.at(griglia).righe.size()) return false;
    return gestione() && oprows::rigaDellaDiscarica(definizioni_.at(griglia).posizione, schema_.at(griglia).righe.at(riga - 1).codice);
}

bool griglieOperazioni::ammessa(int griglia, int riga, int colonna, const Value &valore) const
{
    if (colonna != 2 || nullToCur(valore) <= ::Currency() || stessoValore(valore, inizioModifica_)) return true;
    if (!senzaQuantita(griglia, riga)) return true;
    msgInfo(msgDiscarica(schema_.at(griglia).righe.at(riga - 1).codice));
    return false;
}

void griglieOperazioni::coloraDescrizioni(quint32 testo)
{
    for (int i = 0; i < griglie_.size(); ++i) {
        coloriDescrizione_[i] = testo;
        slxGrid *grid = griglie_.at(i);
        if (grid->Rows() == 0) continue;
        const int riga = grid->Row(), colonna = grid->Col();
        for (int r = 1; r <= grid->Rows(); ++r) dipingiDescrizione(i, r);
        grid->setRow(riga);
        grid->setCol(colonna);
    }
}

bool griglieOperazioni::caricaCodici(Connection &cn)
{
    QStringList segni;
    Params liste;
    for (const Definizione &d : definizioni_) {
        if (liste.contains(Value(d.lista))) continue;
        segni.append(QStringLiteral("?"));
        liste.append(Value(d.lista));
    }
    for (int i = 0; i < griglie_.size(); ++i) {
        griglie_.at(i)->setRows(0);
        schema_[i].righe.clear();
    }
    if (liste.isEmpty()) return true;
    // Codes that could not be read are told (the file in use asked about in place): the
    // caller never shows the grids without them.
    Recordset rs;
    if (!ripetiSeInUso([&] {
            return rs.open(cn,
                           QStringLiteral("SELECT codType, codAlfa, codDesc FROM Codici WHERE codType IN (%1) ORDER BY codType, codNumb")
                               .arg(segni.join(QLatin1Char(','))),
                           liste)
                       ? DbError()
                       : rs.lastError();
        }, QString()))
        return false;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const int lista = int(nullToLng(rs.field(QStringLiteral("codType"))));
        const QString codice = nullToStr(rs.field(QStringLiteral("codAlfa")));
        const Value descrizione = rs.field(QStringLiteral("codDesc"));
        for (int i = 0; i < griglie_.size(); ++i) {
            if (definizioni_.at(i).lista != lista) continue;
            slxGrid *grid = griglie_.at(i);
            const int r = grid->addRow(0, {descrizione, Value(0), Value(1)});
            grid->setTextMatrix(r, 0, Value(codice));
            dipingiDescrizione(i, r);
            schema_[i].righe.append(oprows::Riga{codice, ::Currency(), 1});
            if (senzaQuantita(i, r)) dipingiBloccata(i, r);
        }
    }
    for (slxGrid *g : griglie_) g->primaCella();
    return true;
}

void griglieOperazioni::azzera()
{
    const bool prima = caricamento;
    caricamento = true;
    for (slxGrid *g : griglie_) {
        for (int r = 1; r <= g->Rows(); ++r) {
            g->setTextMatrix(r, 2, Value(0));
            g->setTextMatrix(r, 3, Value(1));
        }
        g->primaCella();
    }
    mostrate_.clear();
    nonMostrate_.clear();
    caricamento = prima;
}

void griglieOperazioni::imposta(const QList<oprows::Griglia> &griglie, const QList<oprows::Operazione> &nonMostrate)
{
    const bool prima = caricamento;
    caricamento = true;
    azzera();
    // Each value as it is given: what a cell cannot show as its own is shown as stored.
    for (int i = 0; i < griglie_.size() && i < griglie.size(); ++i) {
        slxGrid *g = griglie_.at(i);
        const QList<oprows::Riga> &righe = griglie.at(i).righe;
        for (int r = 1; r <= g->Rows() && r <= righe.size(); ++r) {
            g->setTextMatrix(r, 2, righe.at(r - 1).qta);
            g->setTextMatrix(r, 3, righe.at(r - 1).umi);
        }
    }
    mostrate_ = griglie;
    nonMostrate_ = nonMostrate;
    caricamento = prima;
}

QList<oprows::Griglia> griglieOperazioni::valori() const
{
    QList<oprows::Griglia> v = schema_;
    for (int i = 0; i < griglie_.size() && i < v.size(); ++i) {
        const slxGrid *g = griglie_.at(i);
        QList<oprows::Riga> &righe = v[i].righe;
        for (int r = 1; r <= g->Rows() && r <= righe.size(); ++r) {
            oprows::Riga &x = righe[r - 1];
            // What the cells hand back: as written, or the user's.
            x.qta = g->TextMatrix(r, 2);
            x.umi = g->TextMatrix(r, 3);
            if (i < mostrate_.size() && r <= mostrate_.at(i).righe.size()) {
                // The stored row shown there, as read while its cells hand back what was
                // written (nothing typed or chosen there since).
                const oprows::Riga &m = mostrate_.at(i).righe.at(r - 1);
                x.chiave = m.chiave;
                x.letta = m.letta && g->cellaComeLetta(r, 2) && g->cellaComeLetta(r, 3);
            }
        }
    }
    return v;
}

bool griglieOperazioni::mostra(Connection &cn, const oprows::Tabella &t, qint64 idModulo, DbError *errore)
{
    QList<oprows::Griglia> v = schema_;
    oprows::azzera(v);
    QList<oprows::Operazione> righe;
    // Rows that could not be read (the file in use asked about in place) are never shown
    // as none: the grids stay as they were.
    DbError e;
    const bool ok = ripetiSeInUso([&] {
        DbError x;
        oprows::leggi(cn, t, idModulo, righe, &x);
        return x;
    }, QString(), &e);
    if (errore) *errore = e;
    if (!ok) return false;
    const QList<oprows::Operazione> nonMostrate = oprows::distribuisci(v, righe);
    imposta(v, nonMostrate);
    return true;
}

void griglieOperazioni::setHelpContext(int id)
{
    for (slxGrid *g : griglie_) g->setHelpContext(id);
}

bool griglieOperazioni::contiene(const QWidget *control) const
{
    if (!control) return false;
    for (slxGrid *g : griglie_)
        if (control == g || g->isAncestorOf(control)) return true;
    return false;
}
