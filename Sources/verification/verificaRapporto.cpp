/*
 * Builds the text of a report line by line in memory and hands it to a device in blocks. Each line
 * goes through riga(), which encodes it with accoda() into attesa_; scriviAttesa() passes those
 * bytes on when svuota() is called, when the buffer grows large or when the writer is destroyed.
 * iniziaDichiarazione() must come before the findings of a declaration, because scriviErrore() and
 * scriviAvviso() take the header block from corrente_. Once fallito_ is set it is not cleared, so
 * one failure silences the rest of the report.
 */
#include "verificaRapporto.h"
#include "appfolder.h"
#include "cp1252.h"
#include "itformat.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"
#include <QFileDevice>
#include <QIODevice>

namespace verifica {

namespace {
const QString rientro = QStringLiteral("           "); // eleven blanks
}

QString nomeFileErrori()
{
    const int anno = qub ? qub->AnnoElaborazione() : 2026;
    return withTrailingSlash(programFolder(false, anno)) + QStringLiteral("Qub") + QString::number(anno) + QStringLiteral("Err.txt");
}

// The unit is chosen on the formatted texts, not on the amounts. 12000 and 3000 become "12.000"
// and "3.000", both end in "000", and the result is "12" and "3" with " t"; with 12000 and 3500
// the second prevents this and both stay in " Kg".
TestiConfronto formattaConfronto(::Currency qta1, ::Currency qta2, std::optional<::Currency> qta3)
{
    TestiConfronto t;
    bool intero[3] = {false, false, false};
    const ::Currency q[3] = {qta1, qta2, qta3.value_or(::Currency())};
    for (int i = 0; i < 3; ++i) {
        if (i == 2 && !qta3) {
            // An absent third quantity counts as a whole 0, so it cannot keep the other two from
            // being shown in tonnes.
            t.testi[2] = QStringLiteral("0");
            intero[2] = true;
            continue;
        }
        QString s = itfmt::fixed(q[i], 3);
        if (s.endsWith(QLatin1String("000"))) {
            // Four characters go, the decimal separator and its three zeros: "1.500,000" becomes
            // "1.500".
            s.chop(4);
            intero[i] = true;
        }
        t.testi[i] = s;
    }
    bool tonnellate = true;
    for (int i = 0; i < 3; ++i)
        if (!intero[i] || !(t.testi[i] == QLatin1String("0") || t.testi[i].endsWith(QLatin1String("000")))) tonnellate = false;
    if (tonnellate) {
        for (QString &s : t.testi)
            if (s != QLatin1String("0")) s.chop(4);
        t.unita = QStringLiteral(" t");
    } else {
        t.unita = QStringLiteral(" Kg");
    }
    return t;
}

RapportoVerifica::RapportoVerifica(QIODevice *dispositivo, FormatoRapporto formato) : dev_(dispositivo), formato_(formato) {}

RapportoVerifica::~RapportoVerifica()
{
    // The device must still exist here; the writer uses it but does not delete it. A write that
    // fails at this point is told to nobody, so whoever needs the outcome calls svuota() first.
    if (dev_) scriviAttesa();
}

void RapportoVerifica::riga(QStringView testo, QStringView seguito)
{
    if (fallito_) return;
    if (!dev_) {
        fallito_ = true;
        return;
    }
    // The lines wait in memory and go to the device with svuota() (once a declaration),
    // or when they grow large.
    accoda(testo);
    accoda(seguito);
    if (formato_ == FormatoRapporto::Terminale) attesa_ += '\n';
    else attesa_ += "\r\n";
    // Tested only after a full line is in, so a line is not split between two blocks.
    if (attesa_.size() >= (1 << 20)) scriviAttesa();
}

void RapportoVerifica::accoda(QStringView testo)
{
    if (testo.isEmpty()) return;
    if (formato_ == FormatoRapporto::Terminale) {
        // Encoded straight into the waiting bytes, without a text of its own.
        const qsizetype inizio = attesa_.size();
        // Room is made for the most the encoder may need, then cut back to the end that
        // appendToBuffer() returns. data() is read after the first resize because that may move
        // the bytes.
        attesa_.resize(inizio + utf8_.requiredSpace(testo.size()));
        char *fine = utf8_.appendToBuffer(attesa_.data() + inizio, testo);
        attesa_.resize(fine - attesa_.constData());
    } else {
        attesa_ += toCp1252(testo.toString());
    }
}

void RapportoVerifica::scriviAttesa()
{
    // A short write counts as a failure, like the -1 of an error, and the bytes are dropped either
    // way: nothing is tried again. dev_ needs no test because riga() refuses a null device before
    // filling the buffer.
    if (!fallito_ && !attesa_.isEmpty() && dev_->write(attesa_) != attesa_.size()) fallito_ = true;
    attesa_.resize(0);
}

bool RapportoVerifica::svuota()
{
    if (fallito_) return false;
    if (!dev_) {
        fallito_ = true;
        return false;
    }
    scriviAttesa();
    if (auto *f = qobject_cast<QFileDevice *>(dev_)) {
        if (!fallito_ && !f->flush()) fallito_ = true;
    }
    return !fallito_;
}

void RapportoVerifica::scriviBanner()
{
    riga(QStringLiteral("******************* ATTENZIONE *******************"));
    riga(QStringLiteral("Si ricorda che il programma non segnala errori se"));
    riga(QStringLiteral("il controllo evidenzia differenze inferiori al 5%."));
    riga(QString(50, QLatin1Char('*')));
    riga(QString());
}

void RapportoVerifica::iniziaDichiarazione(const Dichiarazione &d)
{
    // Only the address is kept, so the declaration must stay alive until its last finding is
    // written. ultimaIntestazione_ is left alone: starting the same saID twice in a row does not
    // repeat the header.
    corrente_ = &d;
    gravita_ = 0;
    errori_ = 0;
}

void RapportoVerifica::scriviIntestazione()
{
    // ultimaIntestazione_ starts at 0, which stands for no header yet, so the block needs a saID
    // other than 0.
    if (!corrente_ || corrente_->saID == ultimaIntestazione_) return;
    const Dichiarazione &d = *corrente_;
    ultimaIntestazione_ = d.saID;
    riga(QString());
    riga(QStringLiteral("------------ CONTROLLO DI CONGRUENZA ------------"));
    riga(QStringLiteral("Nome o Ragione sociale: ") + d.ragSoc);
    riga(QStringLiteral("Codice fiscale: ") + d.codFisc);
    riga(QStringLiteral("Unità locale sita in:"));
    riga(QStringLiteral("Comune: ") + d.comDesc);
    riga(QStringLiteral("Provincia: ") + d.prvDesc);
    riga(QStringLiteral("Via: ") + d.via + QStringLiteral(" Civico: ") + d.civico);
    riga(QStringLiteral("REA: ") + nullToStr(d.rea));
    riga(QStringLiteral("------------ ELENCO ERRORI RILEVATI ------------"));
    riga(QString());
}

void RapportoVerifica::scriviErrore(const QString &titolo)
{
    gravita_ = 2;
    ++errori_;
    scriviIntestazione();
    riga(QStringLiteral("**ERRORE** Se non corretto, impedisce l'esportazione della dichiarazione!"));
    riga(u"---------> ", titolo);
}

void RapportoVerifica::scriviAvviso(const QString &titolo, const QString &intestazione)
{
    // A warning raises the severity only from 0: warning, error, warning gives 1, 2, 2.
    if (gravita_ == 0) gravita_ = 1;
    scriviIntestazione();
    if (intestazione.isEmpty())
        riga(QStringLiteral("ATTENZIONE Il dato va verificato al fine di essere sicuri della sua correttezza!"));
    else
        riga(u"ATTENZIONE ", intestazione);
    riga(u"---------> ", titolo);
}

void RapportoVerifica::scriviDettaglio(const QString &testo) { riga(rientro, testo); }

// `coppie` may be at most 3, the size of t.testi, and `etichette` needs as many entries. Two pairs
// read like "A: 12 t - B: 3 t", and an empty line closes the entry.
void RapportoVerifica::confronto(const QString *etichette, const TestiConfronto &t, int coppie)
{
    QString s = rientro;
    for (int i = 0; i < coppie; ++i) {
        if (i > 0) s += QStringLiteral(" - ");
        s += etichette[i] + QStringLiteral(": ") + t.testi[i] + t.unita;
    }
    riga(s);
    riga(QString());
}

void RapportoVerifica::scriviConfrontoQta(const QString &etichetta1, ::Currency qta1, const QString &etichetta2, ::Currency qta2)
{
    const QString e[2] = {etichetta1, etichetta2};
    confronto(e, formattaConfronto(qta1, qta2), 2);
}

void RapportoVerifica::scriviConfrontoQta(const QString &etichetta1, ::Currency qta1, const QString &etichetta2, ::Currency qta2,
                                          const QString &etichetta3, ::Currency qta3)
{
    const QString e[3] = {etichetta1, etichetta2, etichetta3};
    confronto(e, formattaConfronto(qta1, qta2, qta3), 3);
}

void RapportoVerifica::scriviInterruzione(const QString &errore, qint64 saID, const Dichiarazione *d, int verificate,
                                          int totale)
{
    riga(QString());
    riga(QStringLiteral("************** VERIFICA INCOMPLETA **************"));
    riga(QStringLiteral("La verifica si è fermata per un errore nella lettura dell'archivio"));
    // `d` is quoted only if its own saID matches, since it may be null or describe another
    // declaration. Its two texts go into one arg() call, so a "%3" inside a name is not taken for
    // a place to fill.
    if (saID <= 0)
        riga(QStringLiteral("prima della prima dichiarazione."));
    else if (d && d->saID == saID)
        riga(QStringLiteral("alla dichiarazione n. %1 (%2, codice fiscale %3).").arg(saID).arg(d->ragSoc, d->codFisc));
    else
        riga(QStringLiteral("alla dichiarazione n. %1.").arg(saID));
    riga(QStringLiteral("Dichiarazioni verificate: %1 su %2; le altre non sono state verificate.").arg(verificate).arg(totale));
    riga(errore);
    riga(QString(50, QLatin1Char('*')));
}

void RapportoVerifica::avvisoSoloAltro(const QString &titolo)
{
    scriviAvviso(titolo);
    scriviDettaglio(QStringLiteral("Nella scheda MAT è stata indicata solo la voce Altro:"));
    scriviDettaglio(QStringLiteral("verificare la presenza di un materiale più appropriato."));
    // An empty detail still gets the indent, so the closing line holds eleven blanks, unlike the
    // truly empty one that confronto() writes.
    scriviDettaglio(QString());
}

void RapportoVerifica::avvisoR13(const QString &titolo)
{
    // No quantities are compared here: the text states the equality as found, so the caller must
    // have established it. The same holds for avvisoD15() and avvisoGiacenze().
    scriviAvviso(titolo);
    scriviDettaglio(QStringLiteral("La quantità in R13 è uguale alla somma delle quantità da R1 a R12:"));
    scriviDettaglio(QStringLiteral("si ricorda che nel rigo R13 va indicata esclusivamente la quantità messa in riserva"));
    scriviDettaglio(QStringLiteral("per essere avviata successivamente a recupero fuori dall'unità locale dichiarante."));
    scriviDettaglio(QString());
}

void RapportoVerifica::avvisoD15(const QString &titolo)
{
    scriviAvviso(titolo);
    scriviDettaglio(QStringLiteral("La quantità in D15 è uguale alla somma delle quantità da D1 a D14:"));
    scriviDettaglio(QStringLiteral("si ricorda che nel rigo D15 va indicata esclusivamente la quantità messa in deposito preliminare"));
    scriviDettaglio(QStringLiteral("per essere avviata successivamente a smaltimento fuori dall'unità locale dichiarante."));
    scriviDettaglio(QString());
}

void RapportoVerifica::avvisoGiacenze(const QString &titolo)
{
    scriviAvviso(titolo);
    scriviDettaglio(QStringLiteral("Nella scheda MG è stata indicata una quantità in giacenza da avviare a recupero"));
    scriviDettaglio(QStringLiteral("uguale alla quantità in giacenza da avviare allo smaltimento."));
    scriviDettaglio(QStringLiteral("Verificare la correttezza del dato."));
    scriviDettaglio(QString());
}

} // namespace verifica
