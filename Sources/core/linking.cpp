#include "linking.h"
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "modalClass.h"
#include "modMain.h"
#include "msgservice.h"
#include "sqldb.h"
#include "dbbuild.h"
#include <QDir>
#include <QFileInfo>

namespace {
int annoFile(const qubClass &q, int file) { return q.AnnoElaborazione() - (file == 0 ? 0 : 1); }
QString chiavePath(const qubClass &q, int file) { return QStringLiteral("Qub%1").arg(q.AnnoDichiarazione() - (file == 0 ? 0 : 1)); }

// Why the settings file cannot record the files linked ("" when it can): it is written under
// a temporary name in its folder and renamed over the file before, by the rule of every write
// of the program.
QString motivoImpostazioniNonScrivibili(const qubClass &q)
{
    QString motivo = scritturaVietata(q.iniFileName()).message;
    // Named as what it is to the user: "Il file delle impostazioni ...".
    const QString file = QStringLiteral("Il file ");
    if (motivo.startsWith(file)) motivo.insert(file.size(), QStringLiteral("delle impostazioni "));
    return motivo;
}
}

QString nomeArchivioProposto(const qubClass &q, int file)
{
    return QStringLiteral("Qub%1.db").arg(annoFile(q, file));
}

QString filtroArchivio(const qubClass &q, int file)
{
    const QString nome = nomeArchivioProposto(q, file);
    const QString desc = file == 0 ? QStringLiteral("Database QUB anno corrente (") : QStringLiteral("Database QUB anno precedente (");
    return desc + nome + QStringLiteral(")|") + nome + QStringLiteral("|Tutti i database QUB (*.db)|*.db|Tutti i files (*.*)|*.*");
}

QString motivoArchivioRifiutato(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) return QStringLiteral("Il file %1 non esiste.").arg(QDir::toNativeSeparators(path));
    if (const QString m = fileSicuri::motivoIngressoVietato(path); !m.isEmpty()) return m;
    if (!fileSicuri::scrivibile(path))
        return QStringLiteral("Il file %1 non può essere scritto: i suoi permessi non lo consentono (sola lettura). "
                              "Scegliere un altro file, o renderlo scrivibile.")
            .arg(QDir::toNativeSeparators(path));
    return QString();
}

bool verificaArchivio(const qubClass &q, int file, QString &path, bool *inUso)
{
    if (inUso) *inUso = false;
    // A file that does not open, or whose structure could not be read (the file in use by
    // another program past the wait, a damaged page), says nothing of the tables: told as a
    // file that does not open, and never as a file of another kind, which would drop the
    // link. Held by another program, it is tested again at "Riprova".
    GiudizioSchema schema;
    DbError errore;
    const bool letto = ripetiSeInUso([&] {
        Connection cn;
        if (const DbError e = apriDatabase(cn, path, true); e.isError()) return e;
        schema = giudicaSchema(cn, file == 0 ? Archivio::Corrente : Archivio::Precedente);
        return schema.errore;
    }, titoloConnessione(), &errore);
    if (!letto) {
        if (inUso) *inUso = fileSicuri::fileInUso(errore);
        return false;
    }
    if (schema.completo()) return true;
    if (file == 0) {
        avvisaNonDatabaseQub(q, path, schema);
        return false;
    }
    // What it lacks, named (a file of another program lacks them all: nothing worth listing).
    const QString manca = schema.estraneo ? QString() : schema.comeErrore(path).message + QLatin1Char('\r');
    const int answer = msgBox(
        QStringLiteral("Attenzione,\ril file selezionato non è un database QUB %1.\r").arg(annoFile(q, 1)) + manca
            + QStringLiteral("Le operazioni di importazione delle anagrafiche e delle dichiarazioni dell'anno precedente ")
            + QStringLiteral("verranno disabilitate.\r\rProcedo lo stesso?"),
        vbYesNo + vbQuestion + vbDefaultButton2, titoloConnessione());
    if (answer == vbYes) {
        path.clear();
        return true;
    }
    return false;
}

QString testoNonDatabaseQub(const qubClass &q, const QString &path, const GiudizioSchema &schema)
{
    QString t = QStringLiteral("Attenzione, il file selezionato non è un database QUB %1.").arg(annoFile(q, 0));
    // A file of another program lacks every table: nothing worth listing.
    if (!schema.estraneo && !schema.mancano.isEmpty()) t += QLatin1Char('\r') + schema.comeErrore(path).message;
    return t;
}

void avvisaNonDatabaseQub(const qubClass &q, const QString &path, const GiudizioSchema &schema)
{
    msgBox(testoNonDatabaseQub(q, path, schema), vbCritical, titoloConnessione());
}

EsitoCollegamento collegaArchivi(qubClass &q, dbClass &d, const QString &corrente, QString &precedente)
{
    EsitoCollegamento r;
    // A file is another one when its name is, when it is not open, or when the file open is
    // no longer the one at its path (moved, or replaced by another: opened anew, as a file
    // never seen).
    const auto cambiato = [](const QString &scelto, const QString &inUso, Connection &cn) {
        return scelto.compare(inUso, Qt::CaseInsensitive) != 0 || !cn.isOpen() || archivioCambiato(cn.statoArchivio(false));
    };
    const bool cambiaCorrente = cambiato(corrente, d.qubDbFilename, d.qubCnn);
    bool cambiaPrecedente = false;

    // First try everything, then change anything. A file refused by its test is shown no
    // more in the window; one held by another program and given up stays for "Collega" again.
    bool inUso = false;
    if (cambiaCorrente) {
        QString prova = corrente;
        if (!verificaArchivio(q, 0, prova, &inUso)) {
            if (!inUso) r.rifiutato = 0;
            return r;
        }
    }
    if (!precedente.isEmpty() && cambiato(precedente, d.oldDbFilename, d.oldCnn)) {
        QString prova = precedente;
        if (!verificaArchivio(q, 1, prova, &inUso)) {
            if (!inUso) r.rifiutato = 1;
            return r;
        }
        precedente = prova;          // empty when the user went on without it
        cambiaPrecedente = true;
    }
    const bool precedenteInUso = !d.oldDbFilename.isEmpty();
    const bool rimuovePrecedente = precedente.isEmpty() && precedenteInUso;
    // A link the settings file could not record would last until the program closes, and the
    // next start would open the files linked before: told before anything changes, the window
    // left open for "Collega" once the settings can be written.
    if (cambiaCorrente || cambiaPrecedente || rimuovePrecedente) {
        const QString perche = motivoImpostazioniNonScrivibili(q);
        if (!perche.isEmpty()) {
            msgBox(perche + QStringLiteral("\r\rIl collegamento degli archivi non è cambiato."), vbCritical,
                   titoloLavoro(Lavoro::Salvataggio));
            return r;
        }
    }
    // The files opened on connections of their own: a file that does not open (held by
    // another program, and "Annulla"; damaged) leaves the program on the files it had, and
    // the window open for another "Collega". Last year's file changed alone is opened
    // alone: the current file stays open as it is, and is not asked about.
    const bool aperti = !cambiaCorrente && (cambiaPrecedente || rimuovePrecedente)
                            ? d.apriPrecedente(precedente)
                            : d.apri(cambiaCorrente ? corrente : d.qubDbFilename, precedente, true);
    if (!aperti) return r;

    if (cambiaCorrente) {
        q.Utente.clear();
        q.CodiceFiscale.clear();
        q.Sa1ID = 0;
        q.RifID = 0;
        q.IntID = 0;
        q.writeIniFile(QStringLiteral("Path"), chiavePath(q, 0), d.qubDbFilename);
        q.writeIniFile(QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QStringLiteral("0"));
        r.correnteCambiato = true;
    }
    if (cambiaPrecedente)
        q.writeIniFile(QStringLiteral("Path"), chiavePath(q, 1), d.oldDbFilename);
    else if (rimuovePrecedente)
        rimuoviCollegamento(q, d);
    // The firm held was read from the register of the file open before: forgotten, so that
    // no look-up answers from a register no longer open.
    if (modal) modal->dimenticaDitta();
    r.dbAperto = true;
    r.collegato = true;
    return r;
}

void rimuoviCollegamento(qubClass &q, dbClass &d)
{
    d.oldDbFilename.clear();
    q.writeIniFile(QStringLiteral("PATH"), chiavePath(q, 1), QString());
}
