#pragma once
// The verification report: a text file in Windows-1252, every line ending with CR LF,
// rewritten by each run (qubtool prints the same lines in UTF-8 ending with LF, as
// every other message of it). It opens with a fixed banner; each declaration with findings
// gets a header block before its first finding, then its entries: an error or warning
// heading, a title line, detail lines indented by eleven blanks and quantity
// comparison lines.
//
// The writer works on any QIODevice (the report file, a buffer for qubtool and the
// tests). A write that fails marks the writer failed; later writes are skipped and the
// run that owns it stops.
#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <optional>
#include "currency.h"
#include "verificaDati.h"

class QIODevice;

namespace verifica {

// The report's full name: the program folder (never the development folder), "Qub",
// the processing year and "Err.txt".
QString nomeFileErrori();

// The texts of a comparison line: each quantity (kg) formatted as "#,##0.000", ",000"
// dropped from whole kilograms; when every quantity is a whole number of tonnes (or 0)
// the unit is " t" and the thousands go, else " Kg". Returns the texts and the unit.
struct TestiConfronto {
    QString testi[3];
    QString unita;
};
TestiConfronto formattaConfronto(::Currency qta1, ::Currency qta2, std::optional<::Currency> qta3 = std::nullopt);

// How the lines reach the device.
enum class FormatoRapporto {
    File,        // the report file the window opens: Windows-1252, CR LF
    Terminale,   // a terminal's text, as qubtool prints: UTF-8, LF
};

class RapportoVerifica {
public:
    explicit RapportoVerifica(QIODevice *dispositivo, FormatoRapporto formato = FormatoRapporto::File);
    // Lines still waiting reach the device when the report ends.
    ~RapportoVerifica();
    RapportoVerifica(const RapportoVerifica &) = delete;
    RapportoVerifica &operator=(const RapportoVerifica &) = delete;

    // The five lines that open every report.
    void scriviBanner();

    // The declaration under examination: its header block is written before its first
    // finding. Sets the severity back to 0.
    void iniziaDichiarazione(const Dichiarazione &d);
    // 0 no finding, 1 warnings only, 2 at least one error.
    int gravita() const { return gravita_; }
    // The errors of the declaration under examination.
    int errori() const { return errori_; }
    void setGravita(int g) { gravita_ = g; }

    void scriviIntestazione();
    void scriviErrore(const QString &titolo);
    // An empty heading writes the default warning heading.
    void scriviAvviso(const QString &titolo, const QString &intestazione = QString());
    void scriviDettaglio(const QString &testo);
    void scriviConfrontoQta(const QString &etichetta1, ::Currency qta1, const QString &etichetta2, ::Currency qta2);
    void scriviConfrontoQta(const QString &etichetta1, ::Currency qta1, const QString &etichetta2, ::Currency qta2,
                            const QString &etichetta3, ::Currency qta3);

    // The fixed warnings shared by several checks.
    void avvisoSoloAltro(const QString &titolo);
    void avvisoR13(const QString &titolo);
    void avvisoD15(const QString &titolo);
    void avvisoGiacenze(const QString &titolo);

    // The closing of a run that a database error stopped: the report is incomplete, the
    // declaration it stopped at (`d`, its id alone when its row could not be read; none
    // before the first), how many were checked of how many, and the error.
    void scriviInterruzione(const QString &errore, qint64 saID, const Dichiarazione *d, int verificate, int totale);

    // Hands what was written to the device (a file is flushed); false on failure. The
    // lines reach the device only through it (or when many wait).
    bool svuota();
    bool fallito() const { return fallito_; }

private:
    // One line of the report: `testo` then `seguito`, in the report's encoding.
    void riga(QStringView testo, QStringView seguito = {});
    void accoda(QStringView testo);
    void confronto(const QString *etichette, const TestiConfronto &t, int coppie);

    void scriviAttesa();

    QIODevice *dev_;
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray attesa_;   // the lines not yet handed to the device, its room kept
    const Dichiarazione *corrente_ = nullptr;
    qint64 ultimaIntestazione_ = 0;
    int gravita_ = 0;
    int errori_ = 0;
    FormatoRapporto formato_ = FormatoRapporto::File;
    bool fallito_ = false;
};

} // namespace verifica
