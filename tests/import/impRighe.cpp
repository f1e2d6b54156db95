#include "impRighe.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include "expFormato.h"
#include "impLettore.h"
#include "impRun.h"
#include "impTest.h"

namespace ir {

Linea::Linea(const char *tipo) : tipo_(tipo) { b = tipo_ + chiave(); }

Linea &Linea::t(const QString &s, int n)
{
    b += esporta::codificaTesto(Value(s), n) + ';';
    return *this;
}

Linea &Linea::n(qint64 v, int w)
{
    b += QByteArray::number(v).rightJustified(w, '0') + ';';
    return *this;
}

Linea &Linea::q(double v, char umi)
{
    b += esporta::codificaQuantita(Value(Currency::fromDouble(v))) + ';' + umi + ';';
    return *this;
}

Linea &Linea::qs(double v)
{
    b += esporta::codificaQuantita(Value(Currency::fromDouble(v))) + ';';
    return *this;
}

Linea &Linea::soggetto(const Soggetto &s, int alluminio)
{
    t(s.cf, 16);
    if (alluminio >= 0) n(alluminio, 1);
    t(s.nome, 60).n(s.prv, 3).n(s.com, 3).t(s.via, 30).t(s.civico, 6).t(s.cap, 5).q(s.qta, s.umi);
    return t(s.nazione, 20).t(s.regCE, 6);
}

Linea &Linea::smaltimento(bool art191, int classe, double deposito, const Ops &d)
{
    f(art191).n(classe, 1).qs(deposito);
    for (int k : {2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15}) {
        const Op o = d.value(k, Op{0, '0'});
        q(o.qta, o.umi);
    }
    return *this;
}

Linea &Linea::recupero(const Ops &r, double giacRec, double giacSmalt, char umiRec, char umiSmalt)
{
    for (int k = 1; k <= 13; ++k) {
        const Op o = r.value(k, Op{0, '0'});
        q(o.qta, o.umi);
    }
    return q(giacRec, umiRec).q(giacSmalt, umiSmalt);
}

Linea &Linea::operazioni(const Ops &slot)
{
    for (int k = 1; k <= 15; ++k) {
        const Op o = slot.value(k, Op{0, '0', ' '});
        q(o.qta, o.umi);
        if (k <= 13) b += QByteArray(1, o.lettera) + ';';
    }
    return *this;
}

QByteArray Linea::fine() const
{
    const int attesa = esporta::lunghezzaTipo(esporta::numeroTipo(tipo_));
    if (b.size() != attesa) {
        qWarning("line %s: %d characters instead of %d", tipo_.constData(), int(b.size()), attesa);
        return {};
    }
    return b;
}

namespace {
QList<QByteArray> &righeBase()
{
    static QList<QByteArray> r;
    return r;
}
} // namespace

QList<QByteArray> base()
{
    QList<QByteArray> &r = righeBase();
    if (r.isEmpty()) {
        static QTemporaryDir dir;
        const QString db = et::makeDb(dir.path(), QStringLiteral("base.db"));
        {
            et::Db d(db);
            d.dichiarazione("01234567897", "BASE SRL");
        }
        r = it::righe(it::esporta(db, dir.filePath(QStringLiteral("base.000"))));
        if (r.size() != 3) qWarning("base file: %d lines", int(r.size()));
    }
    return r;
}

namespace {
QByteArray &chiaveImpostata()
{
    static QByteArray k;
    return k;
}
} // namespace

void usaChiave(const QByteArray &chiave) { chiaveImpostata() = chiave; }

QByteArray chiave()
{
    if (!chiaveImpostata().isEmpty()) return chiaveImpostata();
    const QList<QByteArray> r = base();
    return r.size() > 1 ? r[1].mid(2, 39) : QByteArray();
}

QList<QByteArray> ogniTipo()
{
    QList<QByteArray> r;
    Soggetto s;
    Soggetto te;
    te.cf = QStringLiteral("11111111111");
    te.nome = QStringLiteral("VETTORE SRL");
    Soggetto estero;
    estero.cf = QStringLiteral("FR0001");
    estero.nome = QStringLiteral("SOCIETE SA");
    estero.prv = estero.com = 0;
    estero.nazione = QStringLiteral("FRANCIA");
    auto ma = [](const QString &sezione, const QString &cat) {
        Linea l("MA");
        l.t(sezione, 3).t(cat, 2);
        for (int k = 1; k <= 25; ++k) l.q(k, '2');
        return l.fine();
    };
    const Ops rOps{{1, Op{1, '2', 'R'}}, {13, Op{2, '1', 'R'}}};
    const Ops dOps{{13, Op{3, '1', 'D'}}, {15, Op{1, '2'}}};

    // Waste sheet.
    {
        Linea l("BA");
        l.n(1, 4).t(QStringLiteral("170504"), 6);
        for (int i = 0; i < 7; ++i) l.f(i == 0);
        l.q(10, '2').q(1, '1').n(1, 5).q(0, '0').n(1, 5).q(0, '0').n(1, 5).q(5, '2').n(1, 5);
        r << l.q(1, '2').q(0, '0').q(0, '0').q(0, '0').fine();
    }
    auto bb = [&](const char *tipo, const Soggetto &x, int priv) {
        Linea l("BB");
        l.n(1, 4).t(QStringLiteral("170504"), 6).t(QLatin1String(tipo), 2).n(1, 5).soggetto(x).n(priv, 1);
        return l.q(1, '2').q(0, '0').q(0, '0').q(0, '0').q(0, '0').n(1, 1).n(0, 1).fine();
    };
    Soggetto privati = s;
    privati.nome.clear();
    r << bb("RT", s, 0) << bb("RT", privati, 1) << bb("DR", estero, 0) << bb("TE", te, 0);
    r << Linea("BC").n(1, 4).t(QStringLiteral("170504"), 6).n(1, 5).n(58, 3).n(91, 3).n(4, 1).q(2, '2').fine();
    r << Linea("BD").n(1, 4).t(QStringLiteral("170504"), 6).n(1, 4).n(21, 2).smaltimento(false, 6, 1, {{10, Op{1, '2'}}}).fine();
    r << Linea("BD").n(1, 4).t(QStringLiteral("170504"), 6).n(1, 4).n(21, 2).smaltimento(true, 7, 2, {{15, Op{1, '2'}}}).fine();
    r << Linea("BE").n(1, 4).t(QStringLiteral("170504"), 6).n(1, 4).recupero({{13, Op{1, '2'}}}, 1, 1, '2', '2').fine();
    r << ma(QStringLiteral("RIF"), QStringLiteral("00"));
    // Intermediation.
    {
        Linea l("DA");
        l.n(1, 4).t(QStringLiteral("170504"), 6);
        for (int i = 0; i < 7; ++i) l.f(i == 2);
        r << l.q(3, '2').n(1, 5).n(1, 5).fine();
        for (const char *tipo : {"UO", "UD"})
            r << Linea("DB").n(1, 4).t(QStringLiteral("170504"), 6).t(QLatin1String(tipo), 2).n(1, 5).t(s.cf, 16).t(s.nome, 60)
                     .n(58, 3).n(91, 3).t(s.via, 30).t(s.civico, 6).t(QString(), 20).q(1, '2').fine();
    }
    // Packaging.
    r << Linea("IA").q(3, '2').n(1, 5).n(1, 5).n(1, 5).n(1, 5).q(1, '1').fine();
    r << Linea("IB").t(QStringLiteral("150101"), 6).n(0, 1).t(QStringLiteral("RC"), 2).q(2, '2').fine();
    r << Linea("IB").t(QStringLiteral("150102"), 6).n(0, 1).t(QStringLiteral("PP"), 2).q(0, '0').fine();
    r << Linea("IC").t(QStringLiteral("150102"), 6).t(QStringLiteral("RT"), 2).n(1, 5).soggetto(s).n(1, 1).n(2, 1).fine();
    r << Linea("IC").t(QStringLiteral("150102"), 6).t(QStringLiteral("TE"), 2).n(1, 5).soggetto(te).n(0, 1).n(0, 1).fine();
    r << Linea("ID").t(QStringLiteral("150102"), 6).n(1, 5).soggetto(s, 1).operazioni(rOps).fine();
    r << Linea("ID").t(QStringLiteral("150102"), 6).n(1, 5).soggetto(s, 1).operazioni(dOps).fine();
    r << Linea("IE").t(QStringLiteral("150102"), 6).n(1, 5).smaltimento(false, 6, 1, {{3, Op{1, '1'}}}).fine();
    r << Linea("IE").t(QStringLiteral("150102"), 6).n(1, 5).smaltimento(true, 8, 1, {{9, Op{1, '1'}}}).fine();
    r << Linea("IF").t(QStringLiteral("150102"), 6).n(1, 5).recupero({{3, Op{1, '1'}}}, 1, 0, '2', '0').fine();
    r << ma(QStringLiteral("IMB"), QStringLiteral("00"));
    // RAEE: a TRA sheet and a CR sheet.
    for (const char *sez : {"TRA", "CRR"}) {
        const QString z = QLatin1String(sez);
        const bool tra = z == QLatin1String("TRA");
        Linea ra("RA");
        ra.t(z, 3).n(21, 2).f(true).n(1, 5).q(4, '2').n(1, 5).n(1, 5).f(!tra).n(1, 5);
        for (int i = 0; i < 5; ++i) ra.q(i, i ? '2' : '0');
        r << ra.fine();
        const QString testa = z + QStringLiteral(";21;");
        auto raee = [&](const char *tipo) {
            Linea l(tipo);
            l.b += testa.toLatin1();
            return l;
        };
        r << raee("RB").t(QStringLiteral("160213"), 6).t(tra ? QStringLiteral("PR") : QString(), 2).q(0, '0').fine();
        r << raee("RB").t(QStringLiteral("200121"), 6).t(tra ? QStringLiteral("DR") : QString(), 2).q(5, '2').fine();
        r << raee("RC").t(QStringLiteral("200121"), 6).t(QStringLiteral("RT"), 2).n(1, 5).soggetto(s).n(2, 1).n(1, 1).fine();
        r << raee("RC").t(QStringLiteral("200121"), 6).t(QStringLiteral("TE"), 2).n(1, 5).soggetto(te).n(0, 1).n(0, 1).fine();
        r << raee("RD").t(QStringLiteral("200121"), 6).n(1, 5).soggetto(estero).operazioni(rOps).fine();
        r << raee("RD").t(QStringLiteral("200121"), 6).n(1, 5).soggetto(estero).operazioni(dOps).fine();
        r << raee("RE").t(QStringLiteral("200121"), 6).n(1, 5).smaltimento(false, 7, 1, {{2, Op{1, '2'}}}).fine();
        r << raee("RE").t(QStringLiteral("200121"), 6).n(1, 5).smaltimento(true, 7, 1, {{4, Op{1, '2'}}}).fine();
        r << raee("RF").t(QStringLiteral("200121"), 6).n(1, 5).recupero({{4, Op{1, '2'}}}, 0, 2, '0', '2').fine();
        if (tra) r << ma(QStringLiteral("TRA"), QStringLiteral("21"));
    }
    // Vehicles.
    for (const char *sez : {"AUT", "ROT", "FRA"}) {
        const QString z = QLatin1String(sez);
        Linea vc("VC");
        vc.t(z, 3).q(1, '2').n(1, 5).n(1, 5).n(1, 5).n(1, 5).n(0, 1);
        for (int i = 0; i < 10; ++i) vc.q(i + 1, '2');
        r << vc.fine();
        auto vfu = [&](const char *tipo) {
            Linea l(tipo);
            l.b += (z + u';').toLatin1();
            return l;
        };
        r << vfu("VD").t(QStringLiteral("RT"), 2).t(QStringLiteral("160104"), 6).q(3, '2').fine();
        r << vfu("VE").t(QStringLiteral("160104"), 6).t(QStringLiteral("RT"), 2).n(1, 5).f(true).soggetto(s).n(1, 1).fine();
        r << vfu("VE").t(QStringLiteral("160104"), 6).t(QStringLiteral("TE"), 2).n(1, 5).f(false).soggetto(te).n(0, 1).fine();
        r << vfu("VF").t(QStringLiteral("160104"), 6).n(1, 5).soggetto(s).operazioni(rOps).fine();
        r << vfu("VF").t(QStringLiteral("160104"), 6).n(1, 5).soggetto(s).operazioni(dOps).fine();
        r << vfu("VG").t(QStringLiteral("160104"), 6).n(1, 5).smaltimento(false, 6, 1, {{11, Op{1, '2'}}}).fine();
        r << vfu("VG").t(QStringLiteral("160104"), 6).n(1, 5).smaltimento(true, 6, 1, {{14, Op{1, '2'}}}).fine();
        r << vfu("VH").t(QStringLiteral("160104"), 6).n(1, 5).recupero({{12, Op{1, '2'}}}, 1, 1, '2', '2').fine();
        r << ma(z, QStringLiteral("00"));
    }
    return r;
}

QString righePerDichiarazione()
{
    // SezRif 1, ModRif 4 BB + 1 BC + 1 MG, RecRif D10 D15 R13; SezInt 1, ModInt 2;
    // SezImb 1, RecImb 1, ModImb RT TE DR MG, RecModImb R1 R13 D13 D15 D3 D9 R3;
    // SezRaee 2, RecRaee 2 + 2 (a zero row outside both lists, a row), ModRaee 4 + 4,
    // RecModRaee 7 + 7; SezVfu 3, RecVfu 3, ModVfu 4 x 3, RecModVfu 7 x 3.
    return QStringLiteral("SezRif:1\nModRif:6\nRecRif:3\nSezInt:1\nModInt:2\nSezImb:1\nRecImb:1\nModImb:4\nRecModImb:7\n"
                          "SezRaee:2\nRecRaee:4\nModRaee:8\nRecModRaee:14\nSezVfu:3\nRecVfu:3\nModVfu:12\nRecModVfu:21");
}

QByteArray conOgniTipo(const QList<QByteArray> &file)
{
    if (file.isEmpty()) return {};
    QList<QByteArray> out{file[0]};
    auto aggiungi = [&](const QByteArray &aa) {
        usaChiave(aa.mid(2, 39));
        out << ogniTipo();
        usaChiave({});
    };
    QByteArray aaCorrente;
    for (int i = 1; i < file.size(); ++i) {
        if (file[i].startsWith("AA") && !aaCorrente.isEmpty()) aggiungi(aaCorrente);
        if (file[i].startsWith("AA")) aaCorrente = file[i];
        out << file[i];
    }
    if (!aaCorrente.isEmpty()) aggiungi(aaCorrente);
    return conTestata(out);
}

QByteArray conTestata(QList<QByteArray> file)
{
    if (file.isEmpty()) return {};
    QByteArray testata = file[0];
    for (int t = 0; t < esporta::NumeroTipi; ++t) {
        int n = 0;
        for (int i = 1; i < file.size(); ++i) n += file[i].left(2) == esporta::nomeTipo(t) ? 1 : 0;
        testata = it::conConteggio(testata, t, n, false);
    }
    file[0] = it::conTotale(testata, int(file.size()) - 1, true);
    return it::unisci(file);
}

QString destinazione(const QString &dir)
{
    QDir().mkpath(dir);
    const QString db = et::makeDb(dir, QStringLiteral("dest.db"));
    Connection cn;
    cn.open(db, false);
    cn.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES "
                           "(21, 1, '200121', 'a'), (21, 2, '200123', 'b'), (22, 1, '200135', 'c'), (22, 2, '200123', 'd'), "
                           "(21, 3, NULL, 'gruppo')"));
    return db;
}

importa::EsitoImportazione esito(const QString &db, const QList<QByteArray> &righe)
{
    importa::EsitoImportazione e;
    QList<QByteArray> tutte = base();
    for (const QByteArray &r : righe) {
        if (r.isEmpty()) {   // a line of the wrong length
            e.messaggio = QStringLiteral("riga di lunghezza errata");
            return e;
        }
        tutte << r;
    }
    Connection cn;
    if (!cn.open(db, false)) return e;
    importa::Lettore l;
    l.apriDati(conTestata(tutte));
    return importa::importaLettore(cn, l, 2025);
}

QString rifiutata(const QString &dir, const QList<QByteArray> &righe, int campo, int codice)
{
    const QString db = destinazione(dir);
    QFile f(db);
    const QByteArray prima = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    const importa::EsitoImportazione e = esito(db, righe);
    const int riga = int(base().size() + righe.size());
    QStringList guasti;
    if (e.stato != importa::StatoRun::FileRifiutato) guasti << QStringLiteral("stato %1").arg(int(e.stato));
    if (e.verifica.codice != codice) guasti << QStringLiteral("codice %1").arg(e.verifica.codice);
    if (e.verifica.riga != riga) guasti << QStringLiteral("riga %1 invece di %2").arg(e.verifica.riga).arg(riga);
    if (codice == importa::CampoNonAmmesso && e.verifica.difetto.numero != campo)
        guasti << QStringLiteral("campo %1 invece di %2").arg(e.verifica.difetto.numero).arg(campo);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != prima) guasti << QStringLiteral("banca dati cambiata");
    return guasti.isEmpty() ? QString() : guasti.join(QStringLiteral(", ")) + QStringLiteral(": ") + e.messaggio;
}

bool importa(const QString &db, const QList<QByteArray> &righe, QString *messaggio)
{
    const importa::EsitoImportazione e = esito(db, righe);
    if (messaggio) *messaggio = e.messaggio;
    if (e.stato != importa::StatoRun::Terminata) qWarning("import: %s", qPrintable(e.messaggio));
    return e.stato == importa::StatoRun::Terminata && e.importate >= 1;
}

namespace {
QString valori(sqlite3_stmt *st)
{
    QStringList v;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        v << (sqlite3_column_type(st, i) == SQLITE_NULL ? QStringLiteral("N")
                                                        : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    return v.join(u'|');
}
} // namespace

QString riga(Connection &cn, const QString &sql)
{
    sqlite3_stmt *st = cn.prepare(sql, {});
    if (!st) return QStringLiteral("errore: ") + cn.lastError().message;
    QString out = sqlite3_step(st) == SQLITE_ROW ? valori(st) : QStringLiteral("nessuna");
    sqlite3_finalize(st);
    return out;
}

QString righe(Connection &cn, const QString &sql)
{
    sqlite3_stmt *st = cn.prepare(sql, {});
    if (!st) return QStringLiteral("errore: ") + cn.lastError().message;
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW) out << valori(st);
    sqlite3_finalize(st);
    return out.join(u'\n');
}

qint64 conta(Connection &cn, const QString &sql) { return cn.scalar(sql).toLong(); }

} // namespace ir
