// Layout tables, page frames, the page flow with its bottom limit and the paged list.
#include "PrintMod.h"
#include "modFunz.h"

// ============================================================================ layout tables

Voce etichetta(float x, float y, const char *testo, const char *font, float size, int align)
{
    Voce v;
    v.tipo = Voce::Testo;
    v.x = x;
    v.y = y;
    v.testo = testo;
    v.font = font;
    v.size = size;
    v.align = align;
    return v;
}

Voce etichettaRiga(float x, int row, const char *testo, float step, const char *font, float size, int align)
{
    // The zero y is a filler: when the row is not 0, drawing works out the height as topY - step *
    // row. Rows therefore count from 1; row 0 would put the text at y 0.
    Voce v = etichetta(x, 0, testo, font, size, align);
    v.row = row;
    v.step = step;
    return v;
}

Voce campo(float x, float y, const char *colonna, Voce::Formato formato, const char *font, float size, int align)
{
    Voce v;
    v.tipo = Voce::Campo;
    v.x = x;
    v.y = y;
    v.colonna = colonna;
    v.formato = formato;
    v.font = font;
    v.size = size;
    v.align = align;
    return v;
}

Voce campoRiga(float x, int row, const char *colonna, Voce::Formato formato, float step, const char *font, float size,
               int align)
{
    Voce v = campo(x, 0, colonna, formato, font, size, align);
    v.row = row;
    v.step = step;
    return v;
}

Voce numero(float x, float y, const char *colonna, const char *pattern, const char *font, float size, int align)
{
    Voce v = campo(x, y, colonna, Voce::Numero, font, size, align);
    v.pattern = pattern;
    return v;
}

Voce numeroRiga(float x, int row, const char *colonna, const char *pattern, float step, const char *font, float size,
                int align)
{
    Voce v = numero(x, 0, colonna, pattern, font, size, align);
    v.row = row;
    v.step = step;
    return v;
}

Voce unitaRiga(float x, int row, const char *colonna, prn::RegolaUnita regola, float step, const char *font,
               float size)
{
    Voce v = campoRiga(x, row, colonna, Voce::Unita, step, font, size, 0);
    v.regola = regola;
    return v;
}

// One entry draws two cells. It starts as a plain field and is then turned into a quantity: x
// places the number and w, a width elsewhere, holds the x of the unit. The rule is kept by
// address, so `cella` must outlive the entry, as the static presets of CellaQuantita do. Drawing
// takes the number's alignment from that rule, not from the entry.
Voce quantita(float xQta, float xUnita, float y, const char *qta, const char *umi, const CellaQuantita &cella,
              const char *font, float size)
{
    Voce v = campo(xQta, y, qta, Voce::Valore, font, size, 1);
    v.tipo = Voce::Quantita;
    v.w = xUnita;
    v.colonna2 = umi;
    v.cella = &cella;
    return v;
}

Voce quantitaRiga(float xQta, float xUnita, int row, const char *qta, const char *umi, const CellaQuantita &cella,
                  float step, const char *font, float size)
{
    Voce v = quantita(xQta, xUnita, 0, qta, umi, cella, font, size);
    v.row = row;
    v.step = step;
    return v;
}

Voce riquadro(float x, float y, float w, float h)
{
    Voce v;
    v.tipo = Voce::Riquadro;
    v.x = x;
    v.y = y;
    v.w = w;
    v.h = h;
    return v;
}

Voce banda(const char *titolo, float y, float h, float size)
{
    Voce v;
    v.tipo = Voce::Banda;
    v.testo = titolo;
    v.y = y;
    v.h = h;
    v.size = size;
    return v;
}

// Draws nothing: y becomes the job's topY, from which the row entries after it in the same list
// are measured. Its place in the list therefore matters.
Voce blocco(float top)
{
    Voce v;
    v.tipo = Voce::Blocco;
    v.y = top;
    return v;
}

namespace {

// With no recordset or no column the text is empty, and PrintJob::testo draws nothing for an empty
// text, so the field stays blank.
QString valoreVoce(const Voce &v, const Recordset *rs)
{
    if (!rs || !v.colonna) return QString();
    const Value x = rs->field(QString::fromLatin1(v.colonna));
    switch (v.formato) {
    case Voce::Valore: return nullToStr(x);
    // A stored text counts as no number here, so it prints nothing, as 0 and Null do.
    case Voce::NonZero: return prn::nonZero(x) ? nullToStr(x) : QString();
    case Voce::DataBreve: return prn::dataBreve(x);
    case Voce::DataSpaziata: return prn::dataSpaziata(x);
    case Voce::Attivita: return prn::codiceAttivita(x);
    case Voce::Casella: return casella(x);
    case Voce::Numero: return prn::formatta(x, QString::fromLatin1(v.pattern ? v.pattern : "#,##0.000"));
    case Voce::Unita: return prn::testoUnita(v.regola, x);
    case Voce::Croce: return prn::nonZero(x) ? QStringLiteral("X") : QString();
    case Voce::TraParentesi: return prn::valoreTraParentesi(x);
    }
    return QString();
}

template <typename Range>
void disegna(PrintJob &job, const Recordset *rs, const Range &voci)
{
    for (const Voce &v : voci) {
        switch (v.tipo) {
        // The new topY stays in the job after the list ends, so later rows and lists start from it
        // too.
        case Voce::Blocco: job.topY = v.y; break;
        case Voce::Riquadro: job.disegnaRiquadro(v.y, v.h, v.w, v.x); break;
        case Voce::Banda: job.titoloSezione(QString::fromUtf8(v.testo), v.y, v.h, v.size); break;
        case Voce::Quantita: {
            if (!rs || !v.cella) break;
            // With topY 26.6, step 0.5 and row 2 the cell stands at 25.6. Row 0 means the entry
            // carries its own fixed y.
            const float y = v.row != 0 ? job.topY - v.step * float(v.row) : v.y;
            job.scriviCella(*v.cella, rs->field(QString::fromLatin1(v.colonna)),
                            v.colonna2 ? rs->field(QString::fromLatin1(v.colonna2)) : Value(), y, v.x, v.w, v.font,
                            v.size);
            break;
        }
        case Voce::Testo:
        case Voce::Campo: {
            const float y = v.row != 0 ? job.topY - v.step * float(v.row) : v.y;
            const QString t = v.tipo == Voce::Testo ? QString::fromUtf8(v.testo) : valoreVoce(v, rs);
            job.testo(v.x, y, t, v.font, v.size, v.align);
            break;
        }
        }
    }
}

} // namespace

void disegnaVoci(PrintJob &job, const Recordset *rs, std::initializer_list<Voce> voci) { disegna(job, rs, voci); }

void disegnaVoci(PrintJob &job, const Recordset *rs, const std::vector<Voce> &voci) { disegna(job, rs, voci); }

// ============================================================================ frame

void apriPagina(PrintJob &job, const Cornice &c)
{
    job.beginPage();
    // beginPage sets the scale back to 100 %, so the 120 % has to be set again on each page, after
    // it is begun.
    job.scalaOrizzontale(120);
    if (c.note) job.noteTestata();
    if (c.oggetto) job.disegnaOggetto(c.oggetto);
    for (const Cornice::Titolo &t : c.bande) job.titoloSezione(QString::fromUtf8(t.testo), t.y, t.h, t.size);
}

void chiudiPagina(PrintJob &job, const Cornice &c, const QString &suffisso)
{
    // The footer belongs to the page still open, so it is drawn before endPage.
    if (!c.piede.isEmpty()) job.piedePagina(c.piede + suffisso);
    job.endPage();
}

void apriPaginaSeguente(PrintJob &job)
{
    job.beginPage();
    job.scalaOrizzontale(120);
    job.noteTestata();
    job.lineaOrizzontale(26.5f, 1.5f, 19.5f);
    // With a step of 0.5 row 1 falls at 26.1, below the rule drawn at 26.5.
    job.topY = 26.6f;
}

// ============================================================================ page flow

FlussoPagine::FlussoPagine(PrintJob &job, Descrittore d) : job_(job), d_(std::move(d)) {}

// A footer such as " 2/3" needs the total before the first page is written, so `corpo` runs twice:
// once measured, once drawn. It must give the same pages both times. Measuring restores topY but
// not the caller's own counters, recordset position or grid flags (stampaCodiciRestanti marks its
// rows even then), so `corpo` has to set these up itself. It must also use the flow it receives,
// because the measuring pass has one of its own.
void FlussoPagine::stampa(const std::function<void(FlussoPagine &)> &corpo)
{
    if (d_.numeraPiede && !job_.misurando()) {
        Descrittore prova = d_;
        // Without this the trial flow would carry the numbering setting too; its footers are not
        // drawn, so the page count is the same.
        prova.numeraPiede = false;
        totale_ = job_.misura([&] {
            FlussoPagine f(job_, prova);
            f.stampa(corpo);
        });
    }
    aperti_.clear();
    pagina_ = 1;
    // apriPagina leaves topY alone, so the first page's topY has to come from `prima` or from
    // `corpo`.
    apriPagina(job_, d_.cornice);
    if (d_.prima) d_.prima(job_);
    corpo(*this);
    // Boxes the body left open are drawn down to the bottom limit while the page can still be
    // drawn on.
    for (Aperto &a : aperti_)
        if (a.attivo) {
            disegnaParte(a, d_.limite);
            a.attivo = false;
        }
    chiudiPaginaCorrente();
}

void FlussoPagine::chiudiPaginaCorrente()
{
    const QString suffisso = d_.numeraPiede ? QStringLiteral(" %1/%2").arg(pagina_).arg(totale_) : QString();
    chiudiPagina(job_, d_.cornice, suffisso);
}

// The rectangle is placed by its lower edge: top 26.6 and bottom 2 give a height of 24.6. With
// soloLati only the two sides are drawn, with no line across at a page break.
void FlussoPagine::disegnaParte(const Aperto &a, float bottom)
{
    if (a.soloLati) {
        job_.lineaVerticale(a.x, a.top, bottom);
        job_.lineaVerticale(a.x + a.w, a.top, bottom);
    } else {
        job_.disegnaRiquadro(bottom, a.top - bottom, a.w, a.x);
    }
}

void FlussoPagine::nuovaPagina()
{
    // The open boxes must get their part on the old page before it is closed.
    for (const Aperto &a : aperti_)
        if (a.attivo) disegnaParte(a, d_.limite);
    chiudiPaginaCorrente();
    ++pagina_;
    // A `seguente` of the caller's replaces the standard page, so it must begin the page itself
    // and set topY, which is read just below.
    if (d_.seguente) d_.seguente(job_, pagina_);
    else apriPaginaSeguente(job_);
    // Each open box goes on from the top of the new page under the same id.
    for (Aperto &a : aperti_)
        if (a.attivo) a.top = job_.topY;
}

// Keeps a block of height `altezza` whole: with the limit at 2, a block of 3 at y 5 stays, one of
// 3.5 moves to the next page. The caller must draw at the returned y. A block taller than a page
// is not split.
float FlussoPagine::spazio(float y, float altezza)
{
    if (y - altezza < d_.limite) {
        nuovaPagina();
        return job_.topY;
    }
    return y;
}

// Returns the height of the row and leaves the counting to the caller. On a page break `row` is
// set back to 1, so the caller's next increment goes on from the new page.
float FlussoPagine::riga(int &row, float step)
{
    float y = job_.topY - step * float(row);
    if (y < d_.limite) {
        nuovaPagina();
        row = 1;
        y = job_.topY - step;
    }
    return y;
}

int FlussoPagine::apriRiquadro(float x, float larghezza, float yTop, bool soloLati)
{
    // The id is the index in the list. Closed boxes stay in it, marked inactive, so ids hold until
    // stampa clears the list.
    aperti_.push_back({x, larghezza, yTop, soloLati, true});
    return int(aperti_.size()) - 1;
}

void FlussoPagine::chiudiRiquadro(int id, float yBottom)
{
    // An unknown id or a box already closed is ignored, so closing twice draws nothing more.
    if (id < 0 || id >= int(aperti_.size()) || !aperti_[size_t(id)].attivo) return;
    disegnaParte(aperti_[size_t(id)], yBottom);
    aperti_[size_t(id)].attivo = false;
}

// ============================================================================ paged list

int stampaListaPaginata(PrintJob &job, Recordset &rs, const ListaPaginata &lista)
{
    int pagine = 0;
    int indice = 0;
    bool aperta = false;
    QString chiave;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const QString k = lista.chiave ? lista.chiave(rs) : QString();
        // A capacity of 0 or less sets no limit. With capacity 4, ten rows of one key fill pages
        // of 4, 4 and 2. The key is compared only with that of the open page, so rows must come
        // grouped by key: a key that returns later starts another page.
        if (aperta && ((lista.capacita > 0 && indice >= lista.capacita) || (lista.chiave && k != chiave))) {
            // The recordset already stands on the first row of the next page here, so the closing
            // callback cannot read the rows of its own page from it.
            if (lista.chiudiPagina) lista.chiudiPagina(job, pagine);
            aperta = false;
        }
        if (!aperta) {
            ++pagine;
            if (lista.apriPagina) lista.apriPagina(job, rs, pagine);
            aperta = true;
            indice = 0;
            chiave = k;
        }
        // `indice` is the place on the page, from 0. The callbacks must leave the recordset where
        // it is, since this loop moves it.
        if (lista.blocco) lista.blocco(job, rs, indice);
        ++indice;
    }
    // Closes the last page. With no rows no page was opened, and the result is 0.
    if (aperta && lista.chiudiPagina) lista.chiudiPagina(job, pagine);
    return pagine;
}
