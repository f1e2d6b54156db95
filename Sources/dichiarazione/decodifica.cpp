/*
 * Feeds a declaration's lines one at a time through a shared reader into the import state, which
 * keeps its context between lines, so inizia must come before riga and lines must arrive in file
 * order.
 */
#include "decodifica.h"
#include "tracciato.h"
#include <utility>

namespace lettura {

// stato_ is handed lettore_ and dich_, so both must stay declared before it.
Decodifica::Decodifica(Connection &cn, int anno, CacheImportazione &cache, const modello::Schemi &schemi)
    : dich_(schemi), stato_(cn, anno, lettore_, cache, dich_)
{
}

void Decodifica::inizia(const QByteArray &aa, int numero, QString *dichiarante)
{
    // Clears what the previous declaration left, since one object serves several.
    dich_.svuota();
    stato_.offerte.clear();
    for (auto &o : stato_.origini) o.clear();
    stato_.saID = stato_.rifID = 0;
    stato_.tipoScheda = stato_.ultimoMG = 0;
    stato_.sezImb = stato_.sezRaee = stato_.sezVfu = 0;
    stato_.chiudiDR();
    for (RigaCorrente &c : stato_.correnti) c = RigaCorrente();
    stato_.rigaZero = stato_.rigaZeroPrima = RigaZero();
    stato_.nuovaScheda();
    stato_.scarto = Scarto();
    stato_.errore = DbError();
    stato_.riga = numero;
    lettore_.impostaRiga(aa);
    QString d;
    stato_.importaDichiarazione(d);
    if (dichiarante) *dichiarante = d;
    stato_.tipoPrecedente = tracciato::AA;
}

bool Decodifica::riga(const QByteArray &riga, int numero)
{
    // tipoPrecedente changes only after importaRecord, even on failure: during the first call
    // after inizia it is still AA.
    stato_.riga = numero;
    lettore_.impostaRiga(riga);
    const int tipo = tracciato::tipoDiRiga(riga);
    stato_.rigaZeroPrima = std::exchange(stato_.rigaZero, RigaZero());
    const bool ok = stato_.importaRecord(tipo);
    stato_.tipoPrecedente = tipo;
    return ok;
}

} // namespace lettura
