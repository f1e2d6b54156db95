#pragma once
// The round trip of a declaration file: a file the import accepts comes back from the
// export as it was (through the normal forms of tracciato::formaNormale); any other file is
// refused by the whole-file check with its line, record and field. The season the edits
// start from (every record type, exported), the check of one edited file, and the edits of
// every field, shared by the test programs of the round trip (tst_ritorno*, which link
// qubbench).
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include "scrittore.h"
#include "expRun.h"
#include "cacheImportazione.h"
#include "impRighe.h"
#include "impRun.h"
#include "impTest.h"
#include "stagioneTest.h"
#include "testPaths.h"
#include "tracciato.h"
#include "formaNormale.h"

namespace ritorno {

using namespace importa;
using namespace lettura;
using namespace controllo;

inline QList<QByteArray> normale(const QList<QByteArray> &righe)
{
    QList<QByteArray> n;
    for (const tracciato::RigaNormale &r : tracciato::formaNormale(righe)) n << r.testo;
    return n;
}

// One edit of a field's characters.
struct Modifica {
    const char *nome;
    QByteArray (*applica)(QByteArray campo);
};

inline const Modifica Modifiche[] = {
    {"spazi", [](QByteArray c) { return QByteArray(c.size(), ' '); }},
    {"zeri", [](QByteArray c) { return QByteArray(c.size(), '0'); }},
    {"nove", [](QByteArray c) { return QByteArray(c.size(), '9'); }},
    {"lettera oltre 127", [](QByteArray c) { c[0] = '\xE0'; return c; }},
    {"spostato", [](QByteArray c) { return (" " + c).left(c.size()); }},
    {"NUL", [](QByteArray c) { c[c.size() - 1] = '\0'; return c; }},
    {"TAB", [](QByteArray c) { c[0] = '\t'; return c; }},
    {"LF", [](QByteArray c) { c[c.size() / 2] = '\n'; return c; }},
    {"minuscole", [](QByteArray c) { return c.toLower(); }},
    {"uno", [](QByteArray c) { return QByteArray(c.size() - 1, '0') + '1'; }},
};

class Ritorno {
public:
    QTemporaryDir tmp;
    QByteArray testata;
    QList<QList<QByteArray>> dichiarazioni;   // the exported season, declaration by declaration
    QString destinazione;
    Connection cn;
    CacheImportazione cache;
    int accettati = 0, rifiutati = 0;
    QStringList guasti;

    // A file of one declaration, its header made right.
    QByteArray file(const QList<QByteArray> &righe) const
    {
        QList<QByteArray> f = {testata};
        f << righe;
        return ir::conTestata(f);
    }

    // The file is refused naming a line, a record and a field, or imported and exported
    // back the same through the normal forms.
    void prova(const QList<QByteArray> &righe, const QString &cosa)
    {
        const QByteArray dati = file(righe);
        const QString percorso = tmp.filePath(QStringLiteral("prova.000"));
        QVERIFY(it::scrivi(percorso, dati));
        const EsitoVerifica v = verificaFile(cn, percorso, 2025, cache);
        QVERIFY2(v.erroreRiferimenti.isEmpty(), qPrintable(v.erroreRiferimenti));
        if (!v.superato) {
            ++rifiutati;
            const QString d = testoDettaglio(v);
            const bool campo = v.codice == CampoNonAmmesso || v.codice == RigheDiscordanti;
            if (v.riga < 2 || d.isEmpty() || (v.codice >= CampoNonAmmesso && v.tipoRecord < 0) ||
                (campo && !d.startsWith(QStringLiteral("Record "))))
                guasti << QStringLiteral("%1: rifiutato senza nominare riga, record e campo: %2 / %3").arg(cosa, testoEsito(v), d);
            // Now and then the run too: nothing written.
            if (rifiutati % 25 == 1) {
                const int prima = sqlite3_total_changes(cn.handle());
                const EsitoImportazione e = importaFile(cn, percorso, 2025, nullptr, {}, &cache);
                if (e.stato != StatoRun::FileRifiutato || sqlite3_total_changes(cn.handle()) != prima)
                    guasti << QStringLiteral("%1: rifiutato dalla verifica ma non dall'importazione").arg(cosa);
            }
            return;
        }
        ++accettati;
        const EsitoImportazione e = importaFile(cn, percorso, 2025, &v, {}, &cache);
        if (e.stato != StatoRun::Terminata || e.importate != 1) {
            guasti << QStringLiteral("%1: accettato ma non importato: %2").arg(cosa, e.messaggio);
            return;
        }
        // Exported back.
        esporta::RichiestaEsportazione r;
        r.file = tmp.filePath(QStringLiteral("ritorno.000"));
        r.ids = esporta::dichiarazioniDaEsportare(cn, false);
        r.ora = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0));
        const esporta::EsitoEsportazione x = esporta::esegui(cn, r);
        QVERIFY(cn.exec(QStringLiteral("DELETE FROM SezAnag")));
        if (x.stato != esporta::Stato::Completata) {
            guasti << QStringLiteral("%1: accettato e importato, ma l'esportazione lo rifiuta: %2").arg(cosa, x.messaggio);
            return;
        }
        const QList<QByteArray> a = normale(it::righe(dati)), b = normale(it::righe(it::leggi(r.file)));
        if (a != b) {
            int i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
            guasti << QStringLiteral("%1: accettato e riesportato diverso alla riga %2:\n  %3\n  %4")
                          .arg(cosa)
                          .arg(i + 1)
                          .arg(QString::fromLatin1(a.value(i)), QString::fromLatin1(b.value(i)));
        }
    }

    // The files accepted and refused so far; the faults found fail the test.
    void finisci()
    {
        qInfo("%d file accettati e riesportati, %d rifiutati", accettati, rifiutati);
        if (!guasti.isEmpty()) {
            for (int i = 0; i < qMin(40, int(guasti.size())); ++i) qWarning("%s", qPrintable(guasti[i]));
            QFAIL(qPrintable(QStringLiteral("%1 file su %2").arg(guasti.size()).arg(accettati + rifiutati)));
        }
    }

    // A season with every record type, exported, on the program's own reference rows.
    void prepara()
    {
        QVERIFY(tmp.isValid());
        const QString sorgente = tmp.filePath(QStringLiteral("stagione.db"));
        destinazione = tmp.filePath(QStringLiteral("destinazione.db"));
        for (const QString &f : {sorgente, destinazione}) {
            const QString errore = stagionetest::dbDelProgramma(f);
            QVERIFY2(errore.isEmpty(), qPrintable(errore));
        }
        const bench::EsitoStagione st = stagionetest::genera(sorgente, 40, 20261214);
        QVERIFY2(st.ok, qPrintable(st.errore));
        const QList<QByteArray> righe = it::righe(it::esporta(sorgente, tmp.filePath(QStringLiteral("stagione.000"))));
        QVERIFY(righe.size() > 100);
        testata = righe.first();
        for (int i = 1; i < righe.size(); ++i) {
            if (righe[i].startsWith("AA")) dichiarazioni << QList<QByteArray>();
            dichiarazioni.last() << righe[i];
        }
        QSet<QByteArray> tipi;
        for (const auto &d : dichiarazioni)
            for (const QByteArray &r : d) tipi.insert(r.left(2));
        QCOMPARE(tipi.size(), tracciato::NumeroRecord);

        QVERIFY(cn.open(destinazione, false));
        // Thousands of imports and exports of a scratch file: no waiting for the disk.
        QVERIFY(cn.exec(QStringLiteral("PRAGMA synchronous = OFF")));
    }

    // Every field of one line of each record type and kind (and of a sample of the others)
    // × the edits, for the lines whose record type `scelto` takes. The lines and the edits
    // drawn are the same whatever `scelto` takes: the programs that share the records
    // between them try, together, the same files.
    template <typename Scelta>
    void campi(Scelta scelto)
    {
        QRandomGenerator caso(14122026);
        QSet<QByteArray> visti;
        for (int d = 0; d < dichiarazioni.size(); ++d) {
            const QList<QByteArray> &dich = dichiarazioni[d];
            for (int i = 0; i < dich.size(); ++i) {
                const QByteArray &riga = dich[i];
                const int tipo = tracciato::numeroRecord(riga.left(2));
                // The kind of the line: its record, its section and its kind of module.
                QByteArray genere = riga.left(2);
                if (const tracciato::Campo *g = tracciato::campoDi(tipo, tracciato::Ruolo::Genere))
                    genere += riga.mid(g->posizione - 1, g->larghezza);
                if (riga.size() > 44 && (tipo >= tracciato::RA || tipo == tracciato::MA)) genere += riga.mid(41, 3);
                const bool nuovo = !visti.contains(genere);
                visti.insert(genere);
                if (!nuovo && caso.bounded(120) != 0) continue;
                for (const tracciato::Campo &c : tracciato::campi(tipo)) {
                    if (c.numero == 1) continue;
                    for (const Modifica &m : Modifiche) {
                        QByteArray r = riga;
                        const QByteArray prima = r.mid(c.posizione - 1, c.larghezza);
                        const QByteArray dopo = m.applica(prima);
                        if (dopo == prima) continue;
                        r.replace(c.posizione - 1, c.larghezza, dopo);
                        QList<QByteArray> x = dich;
                        x[i] = r;
                        if (scelto(tipo))
                            prova(x, QStringLiteral("dichiarazione %1, riga %2 (%3), campo n. %4 (%5), %6")
                                     .arg(d + 1)
                                     .arg(i + 2)
                                     .arg(QString::fromLatin1(riga.left(2)))
                                     .arg(c.numero)
                                     .arg(QString::fromUtf8(c.nome), QString::fromLatin1(m.nome)));
                    }
                    // The separator after the field.
                    const int dopo = c.posizione - 1 + c.larghezza;
                    if (dopo < riga.size() && caso.bounded(8) == 0) {
                        QList<QByteArray> x = dich;
                        x[i][dopo] = 'X';
                        if (scelto(tipo)) prova(x, QStringLiteral("dichiarazione %1, riga %2, separatore del campo n. %3").arg(d + 1).arg(i + 2).arg(c.numero));
                    }
                }
            }
        }
    }
};

} // namespace ritorno
