// Every printout over a season of the widest values the program holds: every text
// column as long as the database allows, in the widest letter ("W"), every quantity at
// 9.999.999,999 with the wider unit ("Kg"), the longest names of the reference tables,
// every code of every list at every position, pages of modules and carriers. On every
// page of every printout each word lies inside the page (and on a declaration's pages
// inside its boxes, a firm's longest name included), no word lies over another, and no
// quantity loses a digit.
#include <QtTest>
#include <QRegularExpression>
#include "printTest.h"
#include "PrintMod.h"
#include "printSections.h"
#include "stampaElenco.h"
#include "stampaRiepilogo.h"
#include "riepilogo.h"
#include "dbClass.h"
#include "modMain.h"
#include "modFunz.h"
#include "fixture.h"
#include "msgservice.h"
#include "testPaths.h"

using namespace printtest;

namespace {

constexpr double larghezzaPagina = 595.2 * 2.54 / 72;   // cm
constexpr double altezzaPagina = 842 * 2.54 / 72;
// The right edge of the boxes of every page of a declaration (1.5 cm from the left, 18 cm
// wide): a word begun inside them ends inside them.
constexpr double bordoRiquadri = 19.5;

const QString quantitaMassima = QStringLiteral("9.999.999,999");
Value qtaMassima() { return Value(::Currency::fromRaw(99999999990LL)); }

// The declared length of a VARCHAR(n) column; 0 for any other type.
int lunghezzaDichiarata(const QString &tipo)
{
    static const QRegularExpression re(QStringLiteral("^VARCHAR\\((\\d+)\\)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tipo);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A place with the longest names the reference tables hold.
struct Luogo {
    Value prv, com, naz;
};
Luogo luogoPiuLungo()
{
    Luogo l;
    Recordset rs;
    rs.open(db->qubCnn, QStringLiteral("SELECT prvIstat, comIstat FROM Comuni ORDER BY length(comDesc) DESC, prvIstat LIMIT 1"));
    l.prv = rs.field(0);
    l.com = rs.field(1);
    // The province of the longest name, renamed after the longest name of any province
    // (its abbreviation stays).
    db->qubCnn.exec(QStringLiteral("UPDATE Province SET prvDesc = (SELECT prvDesc FROM Province ORDER BY length(prvDesc) DESC "
                                   "LIMIT 1) WHERE prvIstat = ?"),
                    {l.prv});
    rs.open(db->qubCnn, QStringLiteral("SELECT nazID FROM Nazioni WHERE nazID <> 0 ORDER BY length(nazDesc) DESC LIMIT 1"));
    l.naz = rs.field(0);
    return l;
}

// A row of `tabella` with the columns given and every other column at its widest: a text
// as long as its declared length in "W" (an operation grid's text all ticked), a
// quantity at its largest, a unit "Kg", a box ticked, a date; the place the longest one;
// the whole numbers the windows let be typed at their most digits. The key and the
// columns that give a row its kind or its place in a sheet are only those given.
qint64 rigaLarga(const QString &tabella, Colonne colonne, const Luogo &luogo)
{
    static const QMap<QString, Value> interi = {
        {QStringLiteral("rea"), Value(999999999)},   {QStringLiteral("addetti"), Value(99999)},
        {QStringLiteral("mesi"), Value(12)},         {QStringLiteral("incqta"), Value(999999999)},
        {QStringLiteral("incrifp"), Value(999999999)}, {QStringLiteral("incrifnp"), Value(999999999)},
        {QStringLiteral("conqta"), Value(999999999)}, {QStringLiteral("conrifp"), Value(999999999)},
        {QStringLiteral("conrifnp"), Value(999999999)}, {QStringLiteral("crqta1"), Value(999999999)},
        {QStringLiteral("crqta2"), Value(999999999)}, {QStringLiteral("crqta3"), Value(999999999)},
        {QStringLiteral("crclass1"), Value(6)},      {QStringLiteral("crclass2"), Value(7)},
        {QStringLiteral("crclass3"), Value(8)},      {QStringLiteral("suente"), Value(9)},
        {QStringLiteral("sutipo"), Value(9)},
    };
    QSet<QString> dati;
    for (const auto &c : colonne) dati << c.first.toLower();
    Recordset info;
    info.open(db->qubCnn, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), {Value(tabella)});
    for (; !info.EOF_(); info.MoveNext()) {
        const QString nome = info.field(0).toString();
        const QString basso = nome.toLower();
        const QString tipo = info.field(1).toString().toUpper();
        if (info.field(2).toLong() != 0 || dati.contains(basso)) continue;
        Value v;
        if (basso == QLatin1String("surecupero")) v = QString(13, QLatin1Char('1'));
        else if (basso == QLatin1String("susmaltimento")) v = QString(15, QLatin1Char('1'));
        else if (basso == QLatin1String("attistat")) v = QStringLiteral("999999");
        else if (basso == QLatin1String("prvistat") || basso == QLatin1String("slprvistat")) v = luogo.prv;
        else if (basso == QLatin1String("comistat") || basso == QLatin1String("slcomistat")) v = luogo.com;
        else if (basso == QLatin1String("nazid")) v = luogo.naz;
        else if (interi.contains(basso)) v = interi.value(basso);
        else if (basso.startsWith(QLatin1String("umi")) || basso.startsWith(QLatin1String("msumi"))
                 || basso.startsWith(QLatin1String("scruumi")) || basso.startsWith(QLatin1String("scriumi"))
                 || basso == QLatin1String("srumi") || basso == QLatin1String("intumi"))
            v = Value(1);
        else if (const int n = lunghezzaDichiarata(tipo); n > 0) v = QString(n, QLatin1Char('W'));
        else if (tipo.startsWith(QLatin1String("CURRENCY"))) v = qtaMassima();
        else if (tipo.startsWith(QLatin1String("YESNO"))) v = Value(-1);
        else if (tipo.startsWith(QLatin1String("DATETIME"))) v = QDate(2025, 12, 28);
        else continue;   // a whole number that gives the row its kind: as the table's default
        colonne << qMakePair(nome, v);
    }
    return riga(tabella, colonne);
}

// The codes of list `codType` (its rows with a code), in list order.
QStringList codiciLista(int codType)
{
    QStringList l;
    Recordset rs;
    rs.open(db->qubCnn, QStringLiteral("SELECT codAlfa FROM Codici WHERE codType = ? AND codAlfa IS NOT NULL ORDER BY codNumb"),
            {Value(codType)});
    for (; !rs.EOF_(); rs.MoveNext()) l << rs.field(0).toString();
    return l;
}

// A sheet of a code grid: a row for every code of its list at every position, and under
// the first code a module of each kind, the operation modules with a row for every
// operation code of each block.
void righeEModuli(const QString &righe, const QString &moduli, const QString &operazioni, const char *chiaveScheda,
                  const char *chiaveModulo, qint64 idScheda, const QStringList &codici, int posizioni, int tipiModulo,
                  const Luogo &luogo)
{
    const QString scheda = QString::fromLatin1(chiaveScheda);
    for (int p = 1; p <= posizioni; ++p)
        for (const QString &c : codici)
            rigaLarga(righe, {{scheda, idScheda}, {QStringLiteral("rifCod"), c}, {QStringLiteral("Posizione"), p}}, luogo);
    const QString codice = codici.isEmpty() ? QStringLiteral("160104") : codici.first();
    for (int tipo = 1; tipo <= tipiModulo; ++tipo) {
        const int quanti = tipo == 3 ? 10 : 1;   // carriers: more than a page holds
        for (int k = 0; k < quanti; ++k) {
            const qint64 m = rigaLarga(moduli, {{scheda, idScheda}, {QStringLiteral("rifCod"), codice},
                                                {QStringLiteral("tipoMod"), tipo}},
                                       luogo);
            if (tipo != 2 && tipo != 4) continue;
            for (int pos = 1; pos <= 3; ++pos)
                for (int n = 1; n <= 15; ++n)
                    rigaLarga(operazioni, {{QString::fromLatin1(chiaveModulo), m}, {QStringLiteral("Posizione"), pos},
                                           {QStringLiteral("Codice"), QStringLiteral("%1%2").arg(pos == 1 ? 'R' : 'D').arg(n)}},
                              luogo);
        }
    }
}

// The widest season: one declaration holding every sheet and module, and enough other
// declarations of the same widths for two pages of the list of declarations.
int stagioneLarga(Sessione &s)
{
    // The shipped reference tables and code lists, not the fixture's small ones.
    s.data->qubCnn.close();
    QFile::remove(s.dbPath);
    if (!QFile::copy(fixture::shippedDb(), s.dbPath)) return 0;
    QFile::setPermissions(s.dbPath, QFile::ReadOwner | QFile::WriteOwner);
    if (!s.data->qubCnn.open(s.dbPath, false)) return 0;
    const Luogo l = luogoPiuLungo();
    int id = 0;
    for (int i = 0; i < 17; ++i) {
        const qint64 d = rigaLarga(QStringLiteral("SezAnag"), {{QStringLiteral("saAnno"), 2025}, {QStringLiteral("ExpID"), i % 2}}, l);
        if (i == 0) id = int(d);
    }
    const Value sa(id);
    for (int i = 0; i < 3; ++i) rigaLarga(QStringLiteral("SaAut"), {{QStringLiteral("saID"), sa}}, l);
    for (int f = 1; f <= 11; ++f) rigaLarga(QStringLiteral("SezRic"), {{QStringLiteral("saID"), sa}, {QStringLiteral("scFraz"), f}}, l);

    // RIF: two sheets, every module kind, the private RT too, ten carriers, an MG with
    // every operation, a module of each place side.
    for (const char *cod : {"150101", "170904"}) {
        const qint64 rif = rigaLarga(QStringLiteral("SezRif"), {{QStringLiteral("saID"), sa}, {QStringLiteral("rifCod"), QString::fromLatin1(cod)}}, l);
        for (int tipo = 1; tipo <= 5; ++tipo) {
            const int quanti = tipo == 3 ? 11 : 1;
            for (int k = 0; k < quanti; ++k) {
                const qint64 m = rigaLarga(QStringLiteral("ModRif"), {{QStringLiteral("RifID"), rif}, {QStringLiteral("tipoMod"), tipo},
                                                                      {QStringLiteral("Privati"), tipo == 5 ? 6 : 0}},
                                           l);
                if (tipo == 4)
                    for (int pos = 1; pos <= 3; ++pos)
                        for (int n = 1; n <= 15; ++n)
                            rigaLarga(QStringLiteral("RecRif"), {{QStringLiteral("mrID"), m}, {QStringLiteral("Posizione"), pos},
                                                                 {QStringLiteral("Codice"), QStringLiteral("%1%2").arg(pos == 1 ? 'R' : 'D').arg(n)}},
                                      l);
            }
        }
        rigaLarga(QStringLiteral("ModRif"), {{QStringLiteral("RifID"), rif}, {QStringLiteral("tipoMod"), 1}, {QStringLiteral("Privati"), -1}}, l);
    }
    // INT with more units of origin and destination than a page holds.
    const qint64 in = rigaLarga(QStringLiteral("SezInt"), {{QStringLiteral("saID"), sa}, {QStringLiteral("rifCod"), QStringLiteral("150101")}}, l);
    for (int tipo = 1; tipo <= 2; ++tipo)
        for (int k = 0; k < 5; ++k) rigaLarga(QStringLiteral("ModInt"), {{QStringLiteral("IntID"), in}, {QStringLiteral("tipoMod"), tipo}}, l);

    // Vehicles, packaging, RAEE.
    const int listeVfu[] = {4, 5, 6};
    for (int t = 1; t <= 3; ++t) {
        const qint64 v = rigaLarga(QStringLiteral("SezVfu"), {{QStringLiteral("saID"), sa}, {QStringLiteral("vfuTipo"), t}}, l);
        righeEModuli(QStringLiteral("RecVfu"), QStringLiteral("ModVfu"), QStringLiteral("RecModVfu"), "vfuID", "mvID", v,
                     codiciLista(listeVfu[t - 1]), 3, 4, l);
    }
    const qint64 imb = rigaLarga(QStringLiteral("SezImb"), {{QStringLiteral("saID"), sa}}, l);
    righeEModuli(QStringLiteral("RecImb"), QStringLiteral("ModImb"), QStringLiteral("RecModImb"), "siID", "mbID", imb,
                 codiciLista(31), 4, 4, l);
    for (const auto &[tipo, categorie, lista] : {std::tuple{1, 2, 21}, std::tuple{2, 1, 22}})
        for (int c = 1; c <= categorie; ++c) {
            const qint64 r = rigaLarga(QStringLiteral("SezRaee"), {{QStringLiteral("saID"), sa}, {QStringLiteral("srTipo"), tipo},
                                                                   {QStringLiteral("srRAEE"), c}},
                                       l);
            righeEModuli(QStringLiteral("RecRaee"), QStringLiteral("ModRaee"), QStringLiteral("RecModRaee"), "srID", "msrID", r,
                         codiciLista(lista), 3, 4, l);
        }
    return id;
}

bool sovrapposte(const Parola &a, const Parola &b)
{
    const double x = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double y = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    const double h = std::min(a.y1 - a.y0, b.y1 - b.y0);
    return x > 0.03 && y > 0.4 * h;
}

QString descrivi(const Parola &p)
{
    return QStringLiteral("\"%1\" (%2..%3, %4..%5)")
        .arg(p.testo)
        .arg(p.x0, 0, 'f', 2)
        .arg(p.x1, 0, 'f', 2)
        .arg(p.y0, 0, 'f', 2)
        .arg(p.y1, 0, 'f', 2);
}

// What is wrong on the pages of a printout, one line each; empty when nothing. `riquadri`:
// pages in the boxes of a declaration.
QStringList difetti(const QString &pdf, bool riquadri)
{
    QStringList out;
    const int n = pagine(pdf);
    for (int pg = 1; pg <= n; ++pg) {
        const QList<Parola> w = parole(pdf, pg);
        for (int i = 0; i < w.size(); ++i) {
            const Parola &a = w[i];
            if (a.x0 < -0.001 || a.x1 > larghezzaPagina + 0.001 || a.y0 < -0.001 || a.y1 > altezzaPagina + 0.001)
                out << QStringLiteral("pagina %1: fuori dalla pagina %2").arg(pg).arg(descrivi(a));
            else if (riquadri && a.x0 < bordoRiquadri && a.x1 > bordoRiquadri + 0.001)
                out << QStringLiteral("pagina %1: oltre il bordo destro dei riquadri %2").arg(pg).arg(descrivi(a));
            // A quantity printed whole, never its last digits alone (MAT writes it without
            // grouping).
            auto coda = [&a](const QString &intera) { return a.testo != intera && intera.endsWith(a.testo); };
            if (a.testo.endsWith(QLatin1String(",999")) && (coda(quantitaMassima) || coda(QStringLiteral("9999999,999"))))
                out << QStringLiteral("pagina %1: quantità tagliata %2").arg(pg).arg(descrivi(a));
            for (int j = i + 1; j < w.size(); ++j)
                if (sovrapposte(a, w[j]))
                    out << QStringLiteral("pagina %1: %2 sopra %3").arg(pg).arg(descrivi(a), descrivi(w[j]));
        }
    }
    return out;
}

} // namespace

class TestLarghezze : public QObject {
    Q_OBJECT
    Sessione *s_ = nullptr;
    int id_ = 0;

private slots:
    void initTestCase()
    {
        s_ = new Sessione;
        id_ = stagioneLarga(*s_);
        QVERIFY(id_ > 0);
    }
    void cleanupTestCase() { delete s_; }

    void ogniStampa_data()
    {
        QTest::addColumn<QString>("stampa");
        for (const SezioneStampa &sez : sezioniStampa()) QTest::newRow(sez.nome) << QString::fromLatin1(sez.nome);
        QTest::newRow("riepilogo") << QStringLiteral("riepilogo");
        QTest::newRow("elenco") << QStringLiteral("elenco");
    }
    void ogniStampa()
    {
        QFETCH(QString, stampa);
        static int n = 0;
        const QString pdf = s_->percorso(QStringLiteral("larga%1.pdf").arg(++n));
        ScriptedMessages msgs;
        int fogli = 0;
        EsitoStampa e = EsitoStampa::Rifiutata;
        if (stampa == QLatin1String("riepilogo")) {
            RiepilogoStampa r;
            r.saID = id_;
            r.codiceFiscale = QString(16, QLatin1Char('W'));
            r.ragioneSociale = QString(60, QLatin1Char('W'));
            r.comune = nullToStr(db->qubCnn.scalar(QStringLiteral("SELECT comDesc FROM Comuni ORDER BY length(comDesc) DESC LIMIT 1")));
            r.sigla = QStringLiteral("WW");
            r.via = QString(30, QLatin1Char('W'));
            r.civico = QString(6, QLatin1Char('W'));
            r.cap = QStringLiteral("99999");
            for (const rigaRiepilogo &x : riepilogoDichiarazione(id_)) r.righe.push_back({testoRiga(x), QStringLiteral("99.999")});
            e = stampaRiepilogo(r, PrintOutput::file(pdf), &fogli);
        } else if (stampa == QLatin1String("elenco")) {
            e = stampaElenco(0, PrintOutput::file(pdf), &fogli);
        } else {
            const SezioneStampa *sez = sezionePerNome(stampa);
            QVERIFY(sez);
            QString selezione(12, QLatin1Char('0'));
            selezione[sez->posizione - 1] = QLatin1Char('1');
            e = stampaDichiarazione(id_, QString(16, QLatin1Char('W')), selezione, {}, PrintOutput::file(pdf), &fogli);
        }
        QVERIFY2(e == EsitoStampa::Stampata, qPrintable(msgs.lastText()));
        QVERIFY(fogli > 0);
        QString dettaglio;
        QVERIFY2(qpdfCheck(pdf, &dettaglio), qPrintable(dettaglio));
        QCOMPARE(pagine(pdf), fogli);
        const bool dichiarazione = stampa != QLatin1String("riepilogo") && stampa != QLatin1String("elenco");
        const QStringList d = difetti(pdf, dichiarazione);
        QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("%1 difetti:\n").arg(d.size()) + d.mid(0, 40).join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLarghezze)
#include "tst_larghezze.moc"
