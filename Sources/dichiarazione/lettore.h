#pragma once
// The reading layer of the declaration import: the file is read in sequence, one line
// at a time, and fixed-width fields are taken out of the line just read.
//
// THE TEXT
//   Bytes, decoded with our Windows-1252 codec (fromCp1252): one byte is one character
//   for every position and width. A line ends at CR or at CR LF; a lone LF is an
//   ordinary character. The file is streamed through a small buffer, never held whole.
//   A line is kept up to LunghezzaMassima bytes; its true length is still counted, so a
//   longer line fails every length test.
//
// THE FIELDS
//   Every field occupies its width and is followed by one separator, never tested;
//   a reader of width w advances the read position (1-based) by w + 1. A field lying
//   wholly or partly beyond the end of the line yields what is there: every reader
//   checks the line length, none reads out of bounds, none reports anything.
//
//   A field "reads as a number" when, trimmed, it is an optional sign, digits and at
//   most one "." or ",": read by itfmt::parseCurrency/parseInt without groups.
#include <QByteArray>
#include <QIODevice>
#include <memory>
#include <optional>
#include <QString>
#include "currency.h"
#include "value.h"

namespace lettura {

class Lettore {
public:
    static constexpr int LunghezzaMassima = 512;

    Lettore() = default;
    ~Lettore() { chiudiFile(); }
    Lettore(const Lettore &) = delete;
    Lettore &operator=(const Lettore &) = delete;

    // Only a regular file is opened (never a pipe or a device, which would wait or
    // never end); `motivo()` then says why not.
    bool apriFile(const QString &percorso);
    const QString &motivo() const { return motivo_; }
    // The same reading over bytes in memory (the fuzzer and the robustness tests).
    bool apriDati(const QByteArray &dati);
    void chiudiFile();
    // Back to the start of what is open, as just opened (the run reads again the
    // file it has just checked); false when it cannot go back.
    bool riavvolgi();
    bool aperto() const { return dev_ && dev_->isOpen(); }

    // The record type of the next line (its first two characters) and read position 4;
    // empty at the end of the file or for a line of 3 characters or fewer (the read
    // position then stays where it was).
    QByteArray leggiRiga();

    // For the tests and the fuzzer: the current line set outright.
    void impostaRiga(const QByteArray &riga);

    const QByteArray &riga() const { return riga_; }      // kept part of the current line
    int lunghezza() const { return lunghezza_; }          // its true length
    int numeroRiga() const { return numero_; }            // lines read (header = 1)
    int posizione() const { return pos_; }
    void setPosizione(int p) { pos_ = p; }

    QString leggiTesto(int larghezza);
    Value leggiTestoNull(int larghezza);
    qint32 leggiLong(int larghezza);
    Currency leggiValuta(int larghezza);
    bool leggiBool();
    Value leggiData();
    Currency leggiQta();
    int leggiUmi();

    // The raw bytes of a field (no trimming, no advance): for key comparisons.
    QByteArray grezzo(int posizione, int larghezza) const;

private:
    QByteArray campo(int larghezza);   // the bytes of the field, trimmed of spaces; advances
    int prossimoByte();                // -1 at the end

    std::unique_ptr<QIODevice> dev_;
    QString motivo_;
    QByteArray buffer_;
    qsizetype inBuffer_ = 0;
    bool fine_ = true;
    QByteArray riga_;
    int lunghezza_ = 0;
    int numero_ = 0;
    int pos_ = 4;
};

// The number readers on a text, as the field readers use them (exposed for the tests).
std::optional<Currency> leggiNumero(const QByteArray &testo);
std::optional<qint32> leggiIntero(const QByteArray &testo);
// The date of "yyyymmdd" with carry-over; Null for "00000000", a text not 8 long, not
// a number, or a date outside years 100-9999.
Value dataDaTesto(const QByteArray &testo);

// The field routine of the authorisation record's operation lists, on a text.
QString operazioniDaElenco(const QString &elenco, QChar tipo);   // "R1,R3" → "1010000000000"

} // namespace lettura
