// The waste windows swept: the sheets RIF, INT and MAT, the modules RT, DR, TE, MG and RE
// of a RIF sheet and UO, UD of an INT sheet, each docked below its sheet as the user
// opens it.
#include "prove.h"
#include "aperture.h"
#include <QRegularExpression>
#include <QtTest>
#include "sheetTest.h"
#include "mainForm.h"
#include "registryInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "moduleFrame.h"
#include "modMain.h"
#include "qubClass.h"

namespace strade {

namespace {

QWidget *caricata(const char *classe)
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (w->inherits(classe)) return w;
    return nullptr;
}

// A sheet: found open, or opened from its menu entry.
Uso scheda(const char *classe, const QString &voce)
{
    return dalMenu(voce, [classe] { return caricata(classe); });
}

// A module: found docked, or opened with its sheet's button (clicked).
Uso moduloDi(const char *classe, const QString &voce, const QString &bottone, const QString &titolo)
{
    return modulo(scheda(classe, voce), titolo, [bottone](QWidget *s) {
        if (QWidget *b = pulsante(s, bottone)) {
            QTest::mouseClick(b, Qt::LeftButton);
            pompa();
        }
    });
}

// MAT: the quantity and unit of each material, in the order of the rows (msQta01, msUmi01, ...).
Colonna colonnaMAT(const Controllo &c)
{
    static const QRegularExpression campo(QStringLiteral("^(slt|kgt)(\\d+)$"));
    if (const auto m = campo.match(c.chiave); m.hasMatch())
        return colonnaDi(QStringLiteral("%1%2").arg(m.captured(1) == QLatin1String("slt") ? QStringLiteral("msQta") : QStringLiteral("msUmi"))
                             .arg(m.captured(2).toInt() + 1, 2, 10, QLatin1Char('0')));
    return colonnaComune(c);
}

// RE: the activity ticked, its code in Privati (the boxes are exclusive).
Colonna colonnaRE(const Controllo &c)
{
    static const QHash<QString, QString> attivita = {
        {"attività di bonifica amianto", "4"}, {"manutenzioni", "2"}, {"assistenza sanitaria", "5"},
        {"cantieri temporanei e mobili (anche di bonifica)", "6"},
    };
    if (c.genere == Controllo::Casella && attivita.contains(c.chiave)) return casellaIn(QStringLiteral("Privati"), attivita.value(c.chiave));
    return colonnaComune(c);
}

} // namespace

// The body of an MG module (the waste sheet's and each family's): the quantities landfilled
// and held (qtaDep, qta191, qtaMod and umiMod, qtaSmalt and umiSmalt; the landfilled ones
// always in t), the landfill's class ticked (6 hazardous, 7 non-hazardous, 8 inert) on each
// of the two landfill tabs (discDep, disc191); the operation grids' rows.
Colonna colonnaMG(const Controllo &c)
{
    static const QHash<QString, QString> campi = {
        {"slt0", "qtaDep"}, {"slt1", "qta191"}, {"slt2", "qtaMod"}, {"kgt2", "umiMod"}, {"slt3", "qtaSmalt"}, {"kgt3", "umiSmalt"},
    };
    if ((c.genere == Controllo::Campo || c.genere == Controllo::Unita) && campi.contains(c.chiave)) return colonnaDi(campi.value(c.chiave));
    const QStringList classi = {QStringLiteral("rifiuti pericolosi"), QStringLiteral("rifiuti non pericolosi"), QStringLiteral("rifiuti inerti")};
    if (const int k = classi.indexOf(c.chiave); c.genere == Controllo::Casella && k >= 0)
        return casellaIn(c.ordine == 0 ? QStringLiteral("discDep") : QStringLiteral("disc191"), QString::number(6 + k));
    // The waste sheet's MG: the kind of plant, its code in Privati.
    if (c.genere == Controllo::Elenco && c.chiave == QLatin1String("Impianto"))
        return colonnaDi(QStringLiteral("Privati"), {{"Discarica (D1,D5,D12)", "21"},
                                                     {"Impianto di compostaggio (R3)", "22"},
                                                     {"Inceneritore (D10)", "23"},
                                                     {"Impianto di trattamento chimico-fisico, biologico e di miscelazione(D8,D9,D14)", "24"},
                                                     {"Impianto di coincenerimento (R1)", "25"}});
    return colonnaComune(c);
}

QList<Finestra::Rifiuto> rifiutiMG()
{
    // The class ticked taken away again (the sweep's second change at "Salva") leaves a
    // landfilled quantity without its class: the window's rule refuses it with its message.
    return {{QStringLiteral("^casella rifiuti (pericolosi|non pericolosi|inerti)( #2)? "),
             QStringLiteral("una quantità in discarica vuole la classificazione della discarica"),
             QStringLiteral("senza indicare la relativa classificazione")}};
}

namespace {

Finestra finestraDi(const QString &nome)
{
    Finestra f;
    f.nome = nome;
    f.colonna = colonnaComune;
    if (nome == QLatin1String("MAT")) {
        f.colonna = colonnaMAT;
        // MAT is kept in the row of the current declaration.
        f.record = [](QWidget *) { return Record{QStringLiteral("SezAnag"), QStringLiteral("saID"), QString::number(qub ? qub->Sa1ID : 0)}; };
    }
    else if (nome == QLatin1String("RE")) f.colonna = colonnaRE;
    else if (nome == QLatin1String("MG")) {
        f.colonna = colonnaMG;
        f.rifiuti = rifiutiMG();
    }
    // The side of a counterpart ("Italia", "Estero"): a change of side clears the module
    // or starts another, asked about by the side's own question. The counterpart's fiscal
    // code names the module: another code starts the module of another counterpart (it
    // needs its quantity), as the search by code does.
    f.escludi = [](const Controllo &c) {
        if (c.genere == Controllo::Opzione && c.chiave.split(QLatin1Char('/')).contains(QLatin1String("Italia")))
            return QStringLiteral("lato");
        if (c.genere == Controllo::Campo && c.chiave == QLatin1String("CodFisc")) return QStringLiteral("codice della controparte");
        return QString();
    };
    const QString rif = QStringLiteral("smRIF"), inter = QStringLiteral("smINT");
    if (nome == QLatin1String("RIF")) f.usa = scheda("SezRif", rif);
    else if (nome == QLatin1String("INT")) f.usa = scheda("SezInt", inter);
    else if (nome == QLatin1String("MAT")) f.usa = scheda("SA_MAT", QStringLiteral("smMat"));
    else if (nome == QLatin1String("MG")) f.usa = moduloDi("SezRif", rif, QStringLiteral("Modulo MG"), QStringLiteral("Modulo MG "));
    else if (nome == QLatin1String("UO") || nome == QLatin1String("UD"))
        f.usa = moduloDi("SezInt", inter, QStringLiteral("Moduli ") + nome, QStringLiteral("Modulo ") + nome + QLatin1Char(' '));
    else f.usa = moduloDi("SezRif", rif, QStringLiteral("Moduli ") + nome, QStringLiteral("Modulo ") + nome + QLatin1Char(' '));
    return f;
}

bool preparaBase(Programma &p)
{
    p.base = sheettest::makeBaseDb(p.cartella + QStringLiteral("/base"));
    p.db = p.cartella + QStringLiteral("/Qub2026.db");
    const QString db = p.base;
    sheettest::addOperazioni(db);
    using sheettest::exec;
    p.sa1 = sheettest::addDeclaration(db);
    const int sa1 = p.sa1;
    exec(db, "UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', slCap = '00118'");
    for (const char *c : {"170504", "170904"})
        exec(db, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, 'rifiuto di prova')", {Value(QString::fromLatin1(c))});
    // Two RIF sheets; the second, shown on opening, has two modules of each kind. Two
    // physical states each, late in the order of their boxes: a box unticked by the sweep
    // always leaves one.
    exec(db, "INSERT INTO SezRif (saID, rifCod, sfLiquido, sfAltro, qtaProd, umiProd) VALUES (?, '170504', -1, -1, 10000, 1)", {Value(sa1)});
    exec(db, "INSERT INTO SezRif (saID, rifCod, sfLiquido, sfAltro, qtaProd, umiProd, qtaTerzi, qtaFuori, qtaTras, qtaCons, "
              "qtaGiacRec, qtaGiacSmalt, qtaRec, qtaSmalt) VALUES (?, '170904', -1, -1, 50000, 1, 10000, 10000, 10000, 10000, "
              "10000, 10000, 10000, 10000)",
         {Value(sa1)});
    const int rif = int(sheettest::scalar(db, "SELECT MAX(RifID) FROM SezRif").toLong());
    const char *codici[] = {"12345678903", "00743110157"};
    for (int tipo : {1, 2, 3})
        for (const char *cf : codici)
            exec(db, "INSERT INTO ModRif (RifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, "
                      "qtaMod, umiMod) VALUES (?, ?, 0, ?, 'CONTROPARTE SRL', 58, 91, 'VIA ROMA', '1', '00118', 30000, 1)",
                 {Value(rif), Value(tipo), Value(QString::fromLatin1(cf))});
    for (int att : {1, 2})
        exec(db, "INSERT INTO ModRif (RifID, tipoMod, Privati, prvIstat, comIstat, qtaMod, umiMod) VALUES (?, 5, ?, ?, ?, 20000, 1)",
             {Value(rif), Value(att), Value(att == 1 ? 58 : 71), Value(att == 1 ? 91 : 24)});
    for (int impianto : {21, 23}) {
        // Landfill quantities with their class (inerti, the last box).
        exec(db, "INSERT INTO ModRif (RifID, tipoMod, Privati, qtaMod, umiMod, qtaSmalt, umiSmalt, qtaDep, umiDep, discDep, "
                  "qta191, umi191, disc191) VALUES (?, 4, ?, 40000, 1, 20000, 1, 10000, 2, 8, 10000, 2, 8)",
             {Value(rif), Value(impianto)});
        const int mg = int(sheettest::scalar(db, "SELECT MAX(mrID) FROM ModRif").toLong());
        exec(db, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 1, 'R13', 20000, 1)", {Value(mg)});
        exec(db, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 2, 'D15', 20000, 1)", {Value(mg)});
        // The same operation on two grids: another quantity, so
        // that each grid's row is told from the other's whatever the sweep types (it
        // takes one off a quantity, and puts it back).
        exec(db, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 3, 'D15', 50000, 1)", {Value(mg)});
    }
    // Two INT sheets; the second with two UO and two UD modules.
    for (int i = 0; i < 2; ++i)
        exec(db, "INSERT INTO SezInt (saID, rifCod, sfLiquido, sfAltro, intQta, intUmi) VALUES (?, ?, -1, -1, 50000, 1)",
             {Value(sa1), Value(i ? "170904" : "170504")});
    const int intId = int(sheettest::scalar(db, "SELECT MAX(IntID) FROM SezInt").toLong());
    for (int tipo : {1, 2})
        for (const char *cf : codici)
            exec(db, "INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, nazID, qtaMod, "
                      "umiMod) VALUES (?, ?, ?, 'UNITA SRL', 58, 91, 'VIA ROMA', '1', '00118', 0, 20000, 1)",
                 {Value(intId), Value(tipo), Value(QString::fromLatin1(cf))});
    exec(db, "UPDATE SezAnag SET msQta01 = 10000, msUmi01 = 1 WHERE saID = ?", {Value(sa1)});
    return true;
}

} // namespace

Famiglia rifiuti(const QString &cartella)
{
    Famiglia f;
    f.programma.cartella = cartella;
    f.programma.registra = [] {
        registraFinestreRegistry();
        registraFinestreRifiuti();
        registraModuliRifiuti();
    };
    f.programma.dimentica = [] { moduleFrame::dimenticaIdRicordati(); };
    f.prepara = preparaBase;
    f.finestra = finestraDi;
    const QList<Strada> scheda = stradeDeiRecord();
    QList<Strada> unica = scheda;   // one sheet per declaration: nothing to move to
    unica.removeAll(Strada::Navigatore);
    unica.removeAll(Strada::Nuovo);
    const struct { const char *n; int almeno; bool sola; } righe[] = {{"RIF", 20, false}, {"INT", 4, false}, {"MAT", 4, true},
                                                                      {"RT", 7, false},  {"DR", 7, false},  {"TE", 1, false},
                                                                      {"MG", 8, false},  {"RE", 3, false},  {"UO", 6, false},
                                                                      {"UD", 6, false}};
    for (const auto &r : righe) f.voci << Famiglia::Voce{QString::fromLatin1(r.n), r.almeno, r.sola ? unica : scheda};
    return f;
}

} // namespace strade
