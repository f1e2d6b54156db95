#include "stampaRiepilogo.h"
#include "modMain.h"
#include "qubClass.h"

namespace {

const Cornice corniceRiepilogo{nullptr,
                               false,
                               {{"SCHEDA RIEPILOGATIVA", 25.1f, 0.5f, 14},
                                {"Riepilogo delle schede e dei moduli inseriti", 24.6f, 0.4f, 10}},
                               QStringLiteral("Scheda RIEPILOGATIVA")};

constexpr float passoRighe = 0.46f;

void disegnaRiepilogo(PrintJob &job, const RiepilogoStampa &r)
{
    apriPagina(job, corniceRiepilogo);

    // The identification, rows 1 to 4 below y 28; labels Fnt1, values Fnt2, 8 pt. A value
    // keeps to its room on the line: up to the label after it, or the usable area's edge
    // (testoEntro: a wider one is drawn narrower, never cut, never over a label).
    job.topY = 28;
    float y = 0;
    double x = 0;
    auto testo = [&](const QString &t, double at, const char *font, int row, int align) {
        x = at;
        job.scriviTesto(t, y, x, font, 8, row, 0.5f, align);
        return x;
    };
    auto valore = [&](const QString &t, double at, int row, int align, double sinistra, double destra) {
        y = job.topY - 0.5f * float(row);
        return job.testoEntro(at, y, t, "Fnt2", 8, align, sinistra, destra);
    };
    constexpr double distacco = 0.1;   // between a value and the label after it
    constexpr double margineDestro = 19.5;
    auto inizioEtichetta = [&](const QString &t) { return 15.5 - job.lunghezza(t, "Fnt1", 8); };
    testo(QStringLiteral("Anno:"), 2, "Fnt1", 1, 0);
    testo(QString::number(job.prnAnno), 5.5, "Fnt2", 1, 0);
    testo(QStringLiteral("Codice fiscale:"), 15.5, "Fnt1", 1, 1);
    // The province and the postcode line up with the start of the fiscal code.
    const double inizioCodice =
        r.codiceFiscale.isEmpty() ? 19.0 : valore(r.codiceFiscale, 19, 1, 1, 15.5 + distacco, 19);
    testo(QStringLiteral("Nome o ragione sociale:"), 2, "Fnt1", 2, 0);
    valore(r.ragioneSociale, 5.5, 2, 0, 5.5, margineDestro);
    testo(QStringLiteral("Comune:"), 2, "Fnt1", 3, 0);
    valore(r.comune, 5.5, 3, 0, 5.5, inizioEtichetta(QStringLiteral("Provincia:")) - distacco);
    testo(QStringLiteral("Provincia:"), 15.5, "Fnt1", 3, 1);
    valore(r.sigla, inizioCodice, 3, 0, inizioCodice, margineDestro);
    testo(QStringLiteral("Indirizzo:"), 2, "Fnt1", 4, 0);
    valore(r.civico.isEmpty() ? r.via : r.via + QStringLiteral(", ") + r.civico, 5.5, 4, 0, 5.5,
           inizioEtichetta(QStringLiteral("CAP:")) - distacco);
    testo(QStringLiteral("CAP:"), 15.5, "Fnt1", 4, 1);
    valore(r.cap, inizioCodice, 4, 0, inizioCodice, margineDestro);
    job.disegnaRiquadro(28 - 0.46f * 4 - 0.4f, 0.46f * 4 + 0.3f, 18, 1.5f);

    // The list: headings Fnt2 10 pt; sheets Fnt2 and modules Fnt1 8 pt with their
    // leading blanks; the count ends at x 14.
    job.topY = 24.4f;
    int n = 0;
    for (const RiepilogoStampa::Riga &riga : r.righe) {
        ++n;
        const float yr = job.topY - passoRighe * float(n);
        if (!riga.testo.startsWith(QLatin1Char(' '))) {
            job.testo(3, yr, riga.testo, "Fnt2", 10);
        } else {
            const bool modulo = riga.testo.startsWith(QLatin1String("    "));
            job.testo(3, yr, riga.testo, modulo ? "Fnt1" : "Fnt2", 8);
            float yc = 0;
            job.scriviCampo(riga.conteggio, yc, 14, "Fnt0", 10, n, passoRighe, 1);
        }
    }
    job.disegnaRiquadro(24.4f - passoRighe * float(n) - 0.2f, passoRighe * float(n) + 0.3f, 18, 1.5f);
    chiudiPagina(job, corniceRiepilogo);
}

} // namespace

EsitoStampa stampaRiepilogo(const RiepilogoStampa &r, const PrintOutput &uscita, int *pagine)
{
    ImpostazioniStampa imp;
    imp.tipo = PrintKind::Dichiarazione;
    imp.uscita = uscita;
    imp.saID = r.saID;
    imp.codFisc = r.codiceFiscale;
    return eseguiStampa(imp, [&r](PrintJob &job) { disegnaRiepilogo(job, r); }, pagine);
}
