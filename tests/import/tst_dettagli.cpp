// What the whole-file check says of a refused declaration, in its own words: a declaration
// the export's writer refuses as a whole is named from the refusal's fields (record, field,
// value, reason), never from the writer's message; a control character in a quoted value
// is written as its code; a listed text its list does not hold is refused by the readers at
// its line and field, never read as another value of the list.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <sqlite3.h>
#include "cacheImportazione.h"
#include "caricatore.h"
#include "controlloFile.h"
#include "decodifica.h"
#include "impRighe.h"
#include "impTest.h"
#include "modello.h"
#include "scrittore.h"
#include "tracciato.h"

using namespace controllo;

namespace {

// One authorisation (SA-RIC) line.
void unaRiga(et::Db &d, qint64 sa)
{
    d.insert("SezRic", {{"saID", sa}, {"scFraz", 1}, {"scR3", -1}, {"scRuQta01", et::q(1)}, {"scRuUmi01", 2}});
}

// The field of AB that counts the AR lines.
const tracciato::Campo &contaAR()
{
    for (const tracciato::Campo &c : tracciato::campi(tracciato::AB))
        if (c.ruolo == tracciato::Ruolo::Conteggio && c.conta == tracciato::AR) return c;
    qFatal("AB counts no AR line");
}

// Another program that redefines a table of a database file at a precise moment of this
// process's work on it: as the first statement of another connection to the same file that
// starts with `inizio` begins to run (before it takes any lock), this one runs `modifica`.
// It follows the connections opened afterwards (SQLite's automatic extensions: a trace of
// each statement's start); one at a time.
class Ridefinizione {
public:
    Ridefinizione(const QString &percorso, const QByteArray &inizio, const QByteArray &modifica) : inizio_(inizio), modifica_(modifica)
    {
        static const bool registrata = [] {
            sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&Ridefinizione::segui));
            return true;
        }();
        (void)registrata;
        if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) attiva() = this;
    }
    ~Ridefinizione()
    {
        attiva() = nullptr;
        if (db_) sqlite3_close(db_);
    }
    Ridefinizione(const Ridefinizione &) = delete;
    Ridefinizione &operator=(const Ridefinizione &) = delete;
    // The table was redefined.
    bool fatta() const { return fatta_; }

private:
    static Ridefinizione *&attiva()
    {
        static Ridefinizione *r = nullptr;
        return r;
    }
    static int segui(sqlite3 *db, char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Ridefinizione::traccia, nullptr);
        return SQLITE_OK;
    }
    static int traccia(unsigned tipo, void *, void *p, void *x)
    {
        Ridefinizione *r = attiva();
        if (tipo != SQLITE_TRACE_STMT || !r || r->fatta_) return 0;
        const char *sql = static_cast<const char *>(x);
        sqlite3 *suo = sqlite3_db_handle(static_cast<sqlite3_stmt *>(p));
        const char *file = sqlite3_db_filename(suo, "main"), *mio = sqlite3_db_filename(r->db_, "main");
        if (suo == r->db_ || !sql || !file || !mio || std::strcmp(file, mio) != 0
            || std::strncmp(sql, r->inizio_.constData(), size_t(r->inizio_.size())) != 0)
            return 0;
        r->fatta_ = sqlite3_exec(r->db_, r->modifica_.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        return 0;
    }

    QByteArray inizio_, modifica_;
    sqlite3 *db_ = nullptr;
    bool fatta_ = false;
};

} // namespace

class TestDettagli : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    int n = 0;

    EsitoVerifica verifica(const QList<QByteArray> &file)
    {
        const QString dir = tmp.filePath(QString::number(++n));
        const QString db = ir::destinazione(dir);
        const QString percorso = dir + QStringLiteral("/prova.000");
        if (!it::scrivi(percorso, ir::conTestata(file))) qWarning("cannot write %s", qPrintable(percorso));
        return it::verifica(percorso, db);
    }

private slots:
    // A declaration of 100 SA-RIC lines with the short AB line (which ends before their
    // count): each line is right, but the export would write their count, 100, in a field of
    // two digits, and refuses the declaration. The detail names the record, the field, the
    // value and the reason, from the refusal's fields.
    void nonEsportabile()
    {
        QList<QByteArray> file = ir::esportata(unaRiga);
        const int ab = ir::indice(file, "AB"), ar = ir::indice(file, "AR");
        QVERIFY(ab > 0 && ar > 0);
        file[ab].truncate(tracciato::LunghezzaABBreve);
        const tracciato::Campo *numero = tracciato::campoDi(tracciato::AR, tracciato::Ruolo::Numero);
        const QByteArray riga = file[ar];
        file.removeAt(ar);
        for (int k = 100; k >= 1; --k)
            file.insert(ar, ir::conCampo(riga, "AR", numero->numero, QByteArray::number(k).rightJustified(numero->larghezza, '0')));
        const EsitoVerifica v = verifica(file);
        QVERIFY(!v.superato);
        QCOMPARE(v.codice, int(NonRiscrivibile));
        QCOMPARE(v.riga, 2);
        const tracciato::Campo &c = contaAR();
        QCOMPARE(testoDettaglio(v), QStringLiteral("Dichiarazione della riga n. 2: importata, non potrebbe essere esportata: Record AB, "
                                                   "campo n. %1 (posizione %2, %3): il valore 100 (il campo vi ha %4 cifre e nessun segno).")
                                        .arg(c.numero)
                                        .arg(c.posizione)
                                        .arg(QString::fromUtf8(c.nome))
                                        .arg(c.larghezza));
    }

    // The detail is the check's: the writer's message (its words, its prefix) and the place
    // it names for the user change nothing in it.
    void dettaglioDalRifiuto()
    {
        scrittura::Rifiuto r(QStringLiteral("Esportazione non eseguita: dichiarazione n. 1 (01234567897), record ID, codice "
                                            "rifiuto 150101, modulo DR n. 1 non può essere scritto nel file di esportazione "
                                            "(l'operazione R3 vi è indicata più volte e il file la riporta una volta sola).\r\r"
                                            "Correggere il dato e verificare la dichiarazione prima di esportarla."));
        r.valore = true;
        r.dove = QStringLiteral("dichiarazione n. 1 (01234567897), record ID, codice rifiuto 150101, modulo DR n. 1");
        r.campo = QStringLiteral("l'operazione R3 vi è indicata più volte e il file la riporta una volta sola");
        r.record = tracciato::ID;
        r.oggetto = QStringLiteral("codice rifiuto 150101, modulo DR n. 1");
        const QString atteso = QStringLiteral("Dichiarazione della riga n. 7: importata, non potrebbe essere esportata: Record ID, "
                                              "codice rifiuto 150101, modulo DR n. 1 (l'operazione R3 vi è indicata più volte e il "
                                              "file la riporta una volta sola).");
        QCOMPARE(dettaglioNonEsportabile(r, 7), atteso);
        scrittura::Rifiuto altro = r;
        altro.messaggio = QStringLiteral("Export refused. ") + r.messaggio.section(QLatin1Char(':'), 1);
        altro.dove = QStringLiteral("the first declaration");
        QCOMPARE(dettaglioNonEsportabile(altro, 7), atteso);
        // A refusal of no record: the declaration alone.
        QCOMPARE(dettaglioNonEsportabile(scrittura::Rifiuto(QStringLiteral("Esportazione non eseguita: errore")), 7),
                 QStringLiteral("Dichiarazione della riga n. 7: importata, non potrebbe essere esportata."));
    }

    // A control character in a field is refused, and the detail quotes it as its code,
    // never raw.
    void carattereDiControllo()
    {
        QList<QByteArray> file = ir::base();
        const int aa = ir::indice(file, "AA");
        const int campo = ir::campo("AA", "ragione sociale");
        file[aa] = ir::conCampo(file[aa], "AA", campo, QByteArray("BASE\x1B" "SRL"));
        const EsitoVerifica v = verifica(file);
        QVERIFY(!v.superato);
        QCOMPARE(v.codice, int(CampoNonAmmesso));
        const QString d = testoDettaglio(v);
        QVERIFY2(d.contains(QStringLiteral("trovato \"BASE\\x1BSRL")), qPrintable(d));
        QVERIFY2(d.contains(QStringLiteral("(codice 27)")), qPrintable(d));
        QVERIFY(!d.contains(QChar(0x1B)));
    }

    // A listed text its list does not hold (a row's position, a vehicle row's origin) is
    // refused by the reader at its line and field, and its column is not written: never the
    // list's last value.
    void testoFuoriElenco_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tabella");
        QTest::newRow("IB posizione") << "IB" << "RecImb";
        QTest::newRow("RB posizione") << "RB" << "RecRaee";
        QTest::newRow("VD origine") << "VD" << "RecVfu";
    }
    void testoFuoriElenco()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, tabella);
        const QList<QByteArray> file = ir::esportata(ir::ogniTipo);
        const int t = tracciato::numeroRecord(tipo.toLatin1());
        const QByteArray nomeTabella = tabella.toLatin1();
        const int campo = tracciato::campoDellaColonna(t, nomeTabella.constData(), "Posizione");
        QVERIFY(campo > 0);
        const int i = ir::indice(file, qPrintable(tipo));
        QVERIFY(i > 0);

        const QString db = ir::destinazione(tmp.filePath(QString::number(++n)));
        Connection cn;
        QVERIFY(cn.open(db, false));
        modello::Schemi schemi;
        QString errore;
        QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
        lettura::CacheImportazione cache;
        lettura::Decodifica dec(cn, 2025, cache, schemi);
        const int tavola = modello::tavolaDi(nomeTabella.constData());
        auto leggi = [&](const QByteArray &riga) {
            dec.inizia(file[ir::indice(file, "AA")], 2);
            for (int k = 2; k < file.size(); ++k) QVERIFY(dec.riga(k == i ? riga : file[k], k + 1));
        };
        // As written: read, nothing refused.
        leggi(file[i]);
        QCOMPARE(dec.scarto().riga, 0);
        const int righe = dec.dichiarazione()[tavola].righe();
        QVERIFY(righe > 0);
        // "XX": refused at the line and its field.
        leggi(ir::conCampo(file[i], qPrintable(tipo), campo, "XX"));
        QCOMPARE(dec.scarto().riga, i + 1);
        QCOMPARE(dec.scarto().tipo, t);
        QCOMPARE(dec.scarto().campo, campo);
        QVERIFY2(dec.scarto().motivo.startsWith(QStringLiteral("non è tra i valori ammessi")), qPrintable(dec.scarto().motivo));
        // The row is read without a position, never with the list's last one.
        const modello::Tabella &tab = dec.dichiarazione()[tavola];
        QCOMPARE(tab.righe(), righe);
        const int origine = int(std::find(dec.origini()[size_t(tavola)].begin(), dec.origini()[size_t(tavola)].end(), i + 1) -
                                dec.origini()[size_t(tavola)].begin());
        QVERIFY(origine < tab.righe());
        QVERIFY(!tab.impostata(origine, tab.colonna("Posizione")));
    }

    // The tables' columns are read again whenever a table is defined otherwise than when
    // they were read last, in the same file or in another one put at its place: a column
    // added is seen with its default, a table that lost a column of the program refuses.
    void schemiRilettiDopoUnaModifica_data()
    {
        QTest::addColumn<QString>("modifica");
        QTest::addColumn<bool>("altroFile");
        QTest::addColumn<QString>("rifiuto");
        QTest::newRow("colonna aggiunta") << "ALTER TABLE SezRic ADD COLUMN nuova TEXT DEFAULT 'x'" << false << "";
        QTest::newRow("colonna aggiunta, altro file") << "ALTER TABLE SezRic ADD COLUMN nuova TEXT DEFAULT 'x'" << true << "";
        QTest::newRow("chiave rinominata") << "ALTER TABLE SezRic RENAME COLUMN scID TO altro" << false
                                           << "la tabella SezRic non ha le colonne del programma";
        QTest::newRow("chiave rinominata, altro file") << "ALTER TABLE SezRic RENAME COLUMN scID TO altro" << true
                                                       << "la tabella SezRic non ha le colonne del programma";
    }
    void schemiRilettiDopoUnaModifica()
    {
        QFETCH(QString, modifica);
        QFETCH(bool, altroFile);
        QFETCH(QString, rifiuto);
        const QString db = ir::destinazione(tmp.filePath(QString::number(++n)));
        {
            Connection cn;
            QVERIFY(cn.open(db, false));
            modello::Schemi schemi;
            QString errore;
            QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
            QCOMPARE(schemi[modello::SezRic].colonna("nuova"), -1);
            if (!altroFile) {
                QVERIFY(cn.exec(modifica));
            } else {
                // Another file, changed, renamed over the first once no connection holds it.
                cn.close();
                const QString altro = ir::destinazione(tmp.filePath(QString::number(++n)));
                Connection c2;
                QVERIFY(c2.open(altro, false));
                QVERIFY(c2.exec(modifica));
                c2.close();
                QVERIFY(QFile::remove(db));
                QVERIFY(QFile::rename(altro, db));
            }
        }
        Connection cn;
        QVERIFY(cn.open(db, false));
        modello::Schemi schemi;
        QString errore;
        if (!rifiuto.isEmpty()) {
            QVERIFY(!schemi.carica(cn, &errore));
            QCOMPARE(errore, rifiuto);
            return;
        }
        QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
        const modello::Schema &s = schemi[modello::SezRic];
        const int c = s.colonna("nuova");
        QVERIFY(c >= 0);
        QCOMPARE(s.predefiniti[size_t(c)].toString(), QStringLiteral("x"));
        QCOMPARE(c, s.colonne() - 1);
    }

    // A temporary table named as a table of the program stands for it in every statement of
    // its connection: while it is there its columns are read, not the file's table's read
    // before; once it is dropped, the file's own again.
    void schemiDiUnaTabellaTemporanea()
    {
        const QString db = ir::destinazione(tmp.filePath(QString::number(++n)));
        Connection cn;
        QVERIFY(cn.open(db, false));
        QString errore;
        {
            modello::Schemi schemi;
            QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
            QCOMPARE(schemi[modello::SezRic].colonna("nuova"), -1);
        }
        QVERIFY(cn.exec(QStringLiteral("CREATE TEMP TABLE SezRic (scID INTEGER PRIMARY KEY, saID INTEGER, nuova TEXT DEFAULT 'x')")));
        {
            modello::Schemi schemi;
            QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
            const modello::Schema &s = schemi[modello::SezRic];
            QCOMPARE(s.colonne(), 3);
            QCOMPARE(s.colonna("nuova"), 2);
            QCOMPARE(s.predefiniti[2].toString(), QStringLiteral("x"));
            // The declaration is read from it: its rows, none.
            modello::Caricatore c;
            DbError e;
            QVERIFY2(c.prepara(cn, schemi, &e), qPrintable(e.message));
        }
        QVERIFY(cn.exec(QStringLiteral("DROP TABLE temp.SezRic")));
        modello::Schemi schemi;
        QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
        QCOMPARE(schemi[modello::SezRic].colonna("nuova"), -1);
        QVERIFY(schemi[modello::SezRic].colonne() > 3);
    }

    // The columns read while another program redefines a table are not kept for the
    // definitions read before the reading: a file whose tables are defined as those were
    // (another copy of it) reads its own columns, never the redefined table's.
    void schemiLettiMentreUnaTabellaCambia()
    {
        const QString db = ir::destinazione(tmp.filePath(QString::number(++n)));
        // Definitions no reading of this program met before: a table more.
        {
            Connection c;
            QVERIFY(c.open(db, false));
            QVERIFY(c.exec(QStringLiteral("CREATE TABLE AltraLettura (x)")));
        }
        const QString copia = tmp.filePath(QStringLiteral("copia%1.db").arg(++n));
        QVERIFY(QFile::copy(db, copia));
        QString errore;
        {
            // Another program adds a column to SezRic as the columns of the first table are
            // read: the reading sees SezRic as it is then.
            Ridefinizione r(db, "SELECT name, type, dflt_value FROM pragma_table_info('SezAnag')",
                            "ALTER TABLE SezRic ADD COLUMN nuova TEXT DEFAULT 'x'");
            Connection cn;
            QVERIFY(cn.open(db, false));
            modello::Schemi schemi;
            QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
            QVERIFY(r.fatta());
            QVERIFY(schemi[modello::SezRic].colonna("nuova") >= 0);
        }
        Connection cn;
        QVERIFY(cn.open(copia, false));
        modello::Schemi schemi;
        QVERIFY2(schemi.carica(cn, &errore), qPrintable(errore));
        QCOMPARE(schemi[modello::SezRic].colonna("nuova"), -1);
        // Its declarations are read with the columns it has.
        modello::Caricatore c;
        DbError e;
        QVERIFY2(c.prepara(cn, schemi, &e), qPrintable(e.message));
    }
};

QTEST_MAIN(TestDettagli)
#include "tst_dettagli.moc"
