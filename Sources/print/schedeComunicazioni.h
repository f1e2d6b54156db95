#pragma once
// Small drawing helpers shared by the sheets of the vehicle, packaging and RAEE
// communications (not by their modules). Internal to the print library.
#include "PrintMod.h"
#include "stampeRifiuti.h"

#include "modFunz.h"

namespace schede {

inline QString u(const char *t) { return QString::fromUtf8(t); }

// The quantity and unit texts of a sheet column pair: formattaNumero ".000" (empty for
// Null or 0) and unitaMisura (" Kg", " t", empty).
inline QString qta(const Recordset &rs, const char *col)
{
    return formattaNumero(rs.field(QLatin1String(col)), QStringLiteral(".000"));
}
inline QString umi(const Recordset &rs, const char *col) { return unitaMisura(rs.field(QLatin1String(col))); }

// The quantity ending at xQ and the unit beginning at xU, "Fnt0" 10.
inline void coppia(PrintJob &job, float y, const QString &q, const QString &um, double xQ, double xU)
{
    job.testo(xQ, y, q, "Fnt0", 10, 1);
    job.testo(xU, y, um, "Fnt0", 10, 0);
}
inline void coppia(PrintJob &job, float y, const Recordset &rs, const char *q, const char *um, double xQ)
{
    coppia(job, y, qta(rs, q), umi(rs, um), xQ, xQ + 0.5);
}

// The y of row r below the block top.
inline float y(PrintJob &job, int r, float passo) { return job.topY - passo * float(r); }

// Before `n` rows from row r: when the last of them would lie below the bottom limit,
// the flow goes on to a new page and r becomes 1. Returns the y of row r.
inline float riserva(FlussoPagine &f, int &r, int n, float passo)
{
    if (f.job().topY - passo * float(r + n - 1) < limiteInferiore - 0.001f) {
        f.nuovaPagina();
        r = 1;
    }
    return y(f.job(), r, passo);
}

// A rule across the sheet at topY - (passo * r + d).
inline float regola(PrintJob &job, int r, float passo, float d)
{
    const float yy = job.topY - (passo * float(r) + d);
    job.disegnaLinea(1.5f, yy, 19.5f, yy, 0.04f);
    return yy;
}

// The module-count block of a sheet on rows r and r + 1: "Riportare il numero di moduli
// XX", "compilati ed allegati alla presente scheda", "n° Moduli XX" at 9.5, the count
// "00000" beginning at 14.0.
inline void conteggio(PrintJob &job, int r, float passo, const char *sigla, int n)
{
    BloccoConteggio b{sigla, y(job, r, passo), 1.6f, 9.5f, 14.0f, FormatoConteggio::CinqueCifre, 8, passo, 0,
                      "Riportare il numero di moduli %1"};
    disegnaConteggio(job, b, n);
}

// A label, "Fnt1" 8 (bold: "Fnt2" 8).
inline void etichetta(PrintJob &job, float yy, double x, const char *t, bool grassetto = false, int align = 0,
                      float size = 8)
{
    job.testo(x, yy, u(t), grassetto ? "Fnt2" : "Fnt1", size, align);
}

} // namespace schede
