#include "famiglieTest.h"
#include "sheetTest.h"
#include "modImbTest.h"
#include "packagingInit.h"
#include "raeeInit.h"
#include "vehiclesInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "modImb.h"
#include "modRaee.h"
#include "modVfu.h"
#include "modCodice.h"
#include "modRT.h"
#include "modDR.h"
#include "modTE.h"
#include "mgWindow.h"
#include "modUOUD.h"
#include "moduleFrame.h"
#include "modMain.h"
#include "qubClass.h"
#include <QTreeWidget>
#include <QtTest>

namespace famiglietest {

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    return sheettest::startWith(folder, dbPath, sa1, [] {
        registraFinestreRifiuti();
        registraModuliRifiuti();
        registraFinestreVeicoli();
        registraFinestreRaee();
        registraFinestreImballaggi();
    });
}

QString avviaConSchede(const QString &cartella, Schede &schede, const std::function<void(const QString &)> &prima)
{
    moduleFrame::dimensioneSenzaDock = QSize(1000, 640);
    const QString db = modimbtest::makeDb(cartella);
    if (prima) prima(db);
    const int sa = modimbtest::addDeclaration(db);
    if (!start(cartella, db, sa)) return QString();
    schede.scrivi(db, sa);
    return db;
}

void Schede::scrivi(const QString &db, int sa)
{
    using sheettest::exec;
    const QList<QList<Value>> rifiuti = {{"170504", "terra e rocce"}, {"160104", "veicoli fuori uso"},
                                         {"160211", "apparecchiature fuori uso contenenti clorofluorocarburi"}};
    for (const auto &r : rifiuti) exec(db, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)", r);
    exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (4, 101, '160104', 'veicoli fuori uso')");
    exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (21, 101, '160211', 'apparecchiature')");
    auto chiave = [&db](const char *sql) { return int(sheettest::scalar(db, QString::fromLatin1(sql)).toLong()); };
    exec(db, "INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd, qtaRec, umiRec) VALUES (?, '170504', -1, 10000, 1, 0, 1)",
         {Value(sa)});
    rif = chiave("SELECT MAX(RifID) FROM SezRif");
    exec(db, "INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, '170504', -1, 50000, 1)", {Value(sa)});
    intId = chiave("SELECT MAX(IntID) FROM SezInt");
    exec(db, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", {Value(sa)});
    vfu = chiave("SELECT MAX(vfuID) FROM SezVfu");
    exec(db, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160104', 10000, 1)", {Value(vfu)});
    exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 21)", {Value(sa)});
    raee = chiave("SELECT MAX(srID) FROM SezRaee");
    exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, '160211', 1, 100000, 1)", {Value(raee)});
    imb = modimbtest::addSheet(db, sa);
    exec(db, "INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, '150101', 1, 0, 10000, 1)", {Value(imb)});
}

void Schede::pubblica(const QString &famiglia) const
{
    if (famiglia == QLatin1String("UO") || famiglia == QLatin1String("UD")) {
        qub->IntID = intId;
        formAttivo = famiglia == QLatin1String("UO") ? 11 : 12;
    } else if (!famiglia.contains(QLatin1Char('-'))) {
        qub->RifID = rif;
        qub->RifCodice = QStringLiteral("170504");
        qub->RifRecup = ::Currency();
    } else if (famiglia.endsWith(QLatin1String("VEIC"))) {
        idScheda = vfu;
        tipoScheda = 4;
    } else if (famiglia.endsWith(QLatin1String("RAEE"))) {
        idScheda = raee;
        tipoScheda = 21;
    } else {
        idScheda = imb;
        tipoScheda = 0;
    }
}

namespace {
template <class DR> modCodice *finestraCodice(const finestreCodice<DR> &f, const QString &tipo)
{
    if (tipo == QLatin1String("RT")) return f.nuovoRT(nullptr);
    if (tipo == QLatin1String("DR")) return f.nuovoDR(nullptr);
    if (tipo == QLatin1String("MG")) return f.nuovoMG(nullptr);
    return f.nuovoTE(nullptr);
}
} // namespace

moduleFrame *apriModulo(const QString &famiglia, const Schede &schede)
{
    schede.pubblica(famiglia);
    const QString tipo = famiglia.section(QLatin1Char('-'), 0, 0);
    const QString codici = famiglia.section(QLatin1Char('-'), 1);
    moduleFrame *w = nullptr;
    modCodice *c = nullptr;
    if (codici == QLatin1String("VEIC")) w = c = finestraCodice(moduliVeicoli::finestre, tipo);
    else if (codici == QLatin1String("RAEE")) w = c = finestraCodice(moduliRaee::finestre, tipo);
    else if (codici == QLatin1String("IMB")) w = c = finestraCodice(moduliImballaggi::finestre, tipo);
    else if (tipo == QLatin1String("RT")) w = new RT_SP(nullptr);
    else if (tipo == QLatin1String("DR")) w = new DR_SP(nullptr);
    else if (tipo == QLatin1String("TE")) w = new TE_SP(nullptr);
    else if (tipo == QLatin1String("MG")) w = new MG_SP(nullptr);
    else w = new UO_UD(nullptr);
    w->resize(1000, 640);
    w->show();
    if (c) c->avviaConCodici();
    else w->avvia();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w)) qWarning("window not active");
    return w;
}

int aggiungiModulo(const QString &db, moduleFrame *w, const QString &codFisc, const QString &ragSoc)
{
    const ModuleDescriptor &d = w->descrittore();
    QStringList colonne = d.colonnePadre;
    QList<Value> valori = d.valoriPadre();
    colonne << d.colonnaTipo << "codFisc" << "ragSoc" << "prvIstat" << "comIstat" << "via";
    valori << Value(d.tipoMod) << Value(codFisc) << Value(ragSoc) << Value(58) << Value(91) << Value("VIA ROMA");
    QStringList segni;
    for (int i = 0; i < colonne.size(); ++i) segni << "?";
    sheettest::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.tabella, colonne.join(','), segni.join(',')),
                    valori);
    const int id = int(sheettest::scalar(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.chiave, d.tabella)).toLong());
    w->ricarica();
    // A list above the body shows the module remembered or the last: this one, chosen.
    if (w->lv && w->idModulo() != id)
        if (QTreeWidgetItem *it = w->elementoDi(id)) w->mostraElemento(it);
    return id;
}

} // namespace famiglietest
