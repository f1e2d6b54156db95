// The sheets with code grids and their modules swept: the vehicle sheets AUT, ROT and FRA,
// the RAEE sheets TRA and CR, the packaging sheet IMB, and the modules RT, DR, TE and MG
// of each family (from AUT, TRA and IMB), each docked below its sheet as the user opens it.
#include "prove.h"
#include "aperture.h"
#include <QtTest>
#include <QTabBar>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "sheetTest.h"
#include "mainForm.h"
#include "msgservice.h"
#include "moduleFrame.h"
#include "moduleDescriptor.h"
#include "bandaCodici.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "vehiclesInit.h"
#include "raeeInit.h"
#include "packagingInit.h"
#include "vfuScheda.h"
#include "raeeScheda.h"
#include "sezImb.h"

namespace strade {

namespace {

QWidget *caricata(const QString &titolo)
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (w->windowTitle().startsWith(titolo)) return w;
    return nullptr;
}

// A sheet: found open, or opened from its menu entry.
Uso scheda(const QString &titolo, const QString &voce)
{
    return dalMenu(voce, [titolo] { return caricata(titolo); });
}

// A module: found docked, or opened with its sheet's button (clicked on the panel that
// shows it: the tabs clicked until it shows).
Uso moduloDi(const QString &foglio, const QString &voce, const QString &sigla)
{
    return modulo(scheda(foglio, voce), QStringLiteral("Modulo ") + sigla + QLatin1Char(' '), [sigla](QWidget *s) {
        const QString testo = QStringLiteral("Moduli ") + sigla;
        QWidget *b = pulsante(s, testo);
        for (QTabBar *t : s->findChildren<QTabBar *>())
            for (int i = 0; i < t->count() && !b; ++i)
                if (t->isVisible()) {
                    QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
                    pompa();
                    b = pulsante(s, testo);
                }
        if (b) {
            QTest::mouseClick(b, Qt::LeftButton);
            pompa();
        }
    });
}

struct Voce {
    const char *nome;     // the row's name
    const char *foglio;   // the sheet's title
    const char *voce;     // its menu entry
    const char *sigla;    // a module's ("RT-VEIC"); "" for the sheet
    bool navigatore;      // the record shown can be changed (navigator, list, category); an MG
                          // module of a code is the one of its code
};
const Voce voci[] = {
    {"AUT", "Scheda AUT", "smAUT", "", false},
    {"ROT", "Scheda ROT", "smROT", "", false},
    {"FRA", "Scheda FRA", "smFRA", "", false},
    {"TRA", "Scheda TRA", "smTRA", "", true},
    {"CR", "Scheda CR", "smCR", "", true},
    {"IMB", "Scheda IMB", "sms10", "", false},
    {"RT-VEIC", "Scheda AUT", "smAUT", "RT-VEIC", true},
    {"DR-VEIC", "Scheda AUT", "smAUT", "DR-VEIC", true},
    {"TE-VEIC", "Scheda AUT", "smAUT", "TE-VEIC", true},
    {"MG-VEIC", "Scheda AUT", "smAUT", "MG-VEIC", false},
    {"RT-RAEE", "Scheda TRA", "smTRA", "RT-RAEE", true},
    {"DR-RAEE", "Scheda TRA", "smTRA", "DR-RAEE", true},
    {"TE-RAEE", "Scheda TRA", "smTRA", "TE-RAEE", true},
    {"MG-RAEE", "Scheda TRA", "smTRA", "MG-RAEE", false},
    {"RT-IMB", "Scheda IMB", "sms10", "RT-IMB", true},
    {"DR-IMB", "Scheda IMB", "sms10", "DR-IMB", true},
    {"TE-IMB", "Scheda IMB", "sms10", "TE-IMB", true},
    {"MG-IMB", "Scheda IMB", "sms10", "MG-IMB", false},
};

const Voce *voceDi(const QString &nome)
{
    for (const Voce &v : voci)
        if (nome == QLatin1String(v.nome)) return &v;
    return nullptr;
}

Finestra finestraDi(const QString &nome)
{
    Finestra f;
    f.nome = nome;
    const Voce *v = voceDi(nome);
    if (!v) return f;
    if (*v->sigla) f.usa = moduloDi(QString::fromLatin1(v->foglio), QString::fromLatin1(v->voce), QString::fromLatin1(v->sigla));
    else f.usa = scheda(QString::fromLatin1(v->foglio), QString::fromLatin1(v->voce));
    // A sheet's record, as the sheet keeps it (a module's: its record window's).
    if (!*v->sigla)
        f.record = [](QWidget *w) {
            if (auto *x = qobject_cast<vfuScheda *>(w)) return Record{QStringLiteral("SezVfu"), QStringLiteral("vfuID"), QString::number(x->schedaID())};
            if (auto *x = qobject_cast<raeeScheda *>(w)) return Record{QStringLiteral("SezRaee"), QStringLiteral("srID"), QString::number(x->schedaID())};
            if (auto *x = qobject_cast<sezImb *>(w)) return Record{QStringLiteral("SezImb"), QStringLiteral("siID"), QString::number(x->siID())};
            return Record();
        };
    // The counterpart's side ("Italia", "Estero", "Privati") and the subject that handed
    // the waste over: a change there clears the module or starts another, asked about by
    // the side's own question. The counterpart's fiscal code names the module: another
    // code starts another one. "Tutti i CER" chooses the codes listed, no value.
    if (QString::fromLatin1(v->sigla).startsWith(QLatin1String("MG"))) f.rifiuti = rifiutiMG();
    f.colonna = [mg = QString::fromLatin1(v->sigla).startsWith(QLatin1String("MG"))](const Controllo &c) {
        if (mg) return colonnaMG(c);
        // The RAEE sheets: the estimate's box (srStima), and CR's treatment on site ("Si"
        // -1, "No" 0 in srUL).
        if (c.genere == Controllo::Casella && c.chiave.startsWith(QLatin1String("la suddivisione in categorie"))) return colonnaDi(QStringLiteral("srStima"));
        if (c.genere == Controllo::Opzione && c.chiave == QLatin1String("Si/No")) return colonnaDi(QStringLiteral("srUL"), {{"Si", "-1"}, {"No", "0"}});
        return colonnaComune(c);
    };
    f.escludi = [](const Controllo &c) {
        if (c.genere == Controllo::Opzione && (c.chiave.split(QLatin1Char('/')).contains(QLatin1String("Italia")) ||
                                               c.chiave.startsWith(QLatin1String("Impresa o ente"))))
            return QStringLiteral("lato");
        if (c.genere == Controllo::Campo && c.chiave == QLatin1String("CodFisc")) return QStringLiteral("codice della controparte");
        if (c.genere == Controllo::Casella && c.chiave == QLatin1String("Tutti i CER")) return QStringLiteral("filtro");
        return QString();
    };
    return f;
}

void registra()
{
    registraFinestreRifiuti();
    registraModuliRifiuti();
    registraFinestreVeicoli();
    registraFinestreRaee();
    registraFinestreImballaggi();
}

bool preparaBase(Programma &p)
{
    moduleFrame::dimensioneSenzaDock = QSize(1000, 640);
    const QString cartella = p.cartella + QStringLiteral("/base");
    p.base = modimbtest::makeDb(cartella);
    p.db = p.cartella + QStringLiteral("/Qub2026.db");
    const QString db = p.base;
    using sheettest::exec;
    p.sa1 = modimbtest::addDeclaration(db);
    const int sa1 = p.sa1;
    famiglietest::Schede schede;
    schede.scrivi(db, sa1);
    // The other sheets: ROT and FRA of 160104 (lists 5 and 6), CR receiving 160211 (list 22).
    for (int lista : {5, 6, 22})
        exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, 101, ?, 'rifiuto')",
             {Value(lista), Value(lista == 22 ? "160211" : "160104")});
    for (int tipo : {2, 3}) {
        exec(db, "INSERT INTO SezVfu (saID, vfuTipo, qtaTerzi, umiTerzi) VALUES (?, ?, 10000, 1)", {Value(sa1), Value(tipo)});
        exec(db, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES ((SELECT MAX(vfuID) FROM SezVfu), 1, '160104', 10000, 1)");
    }
    // Two categories of each RAEE sheet (21 and 22): the category list moves between them.
    exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 22)", {Value(sa1)});
    exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES ((SELECT MAX(srID) FROM SezRaee), '160211', 1, 100000, 1)");
    for (int categoria : {21, 22}) {
        exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE, srUL) VALUES (?, 2, ?, -1)", {Value(sa1), Value(categoria)});
        exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES ((SELECT MAX(srID) FROM SezRaee), '160211', 1, 100000, 1)");
    }
    // Two modules of each kind, written through each window's descriptor: the program
    // started once on the base database.
    if (!sheettest::startWith(cartella, p.base, sa1, registra)) return false;
    mainForm *m = mainForm::instance();
    m->resize(1280, 900);
    m->show();
    bool ok = true;
    for (const Voce &v : voci) {
        if (!*v.sigla) continue;
        moduleFrame *w = nullptr;
        finestraDi(QString::fromLatin1(v.nome)).usa([&w](QWidget *x) { w = qobject_cast<moduleFrame *>(x); });
        if (!w) {
            qWarning("%s: the module does not open", v.nome);
            ok = false;
            break;
        }
        const ModuleDescriptor &d = w->descrittore();
        // MG: one module per code, without counterpart.
        const QStringList codici = d.tipoMod == 4 ? QStringList{QStringLiteral("12345678903")}
                                                  : QStringList{QStringLiteral("12345678903"), QStringLiteral("00743110157")};
        for (const QString &cf : codici) {
            const int id = famiglietest::aggiungiModulo(p.base, w, cf, QStringLiteral("CONTROPARTE SRL"));
            exec(p.base, QStringLiteral("UPDATE %1 SET qtaMod = 30000, umiMod = 1, civico = '1', cap = '00118' WHERE %2 = ?").arg(d.tabella, d.chiave),
                 {Value(id)});
            if (d.tipoMod == 4) {
                // Landfill quantities with their class (inerti, the last box), and an
                // operation row on each grid.
                exec(p.base, QStringLiteral("UPDATE %1 SET codFisc = NULL, ragSoc = NULL, prvIstat = 0, comIstat = 0, via = NULL, "
                                            "civico = NULL, cap = NULL, qtaDep = 10000, umiDep = 2, discDep = 8, qta191 = 10000, "
                                            "umi191 = 2, disc191 = 8 WHERE %2 = ?").arg(d.tabella, d.chiave),
                     {Value(id)});
                const QString righe = QStringLiteral("Rec") + d.tabella;
                // The same operation on two grids: another quantity, so
                // that each grid's row is told from the other's whatever the sweep types
                // (it takes one off a quantity, and puts it back).
                for (const auto &[pos, op] : {qMakePair(1, "R13"), qMakePair(2, "D15"), qMakePair(3, "D15")})
                    exec(p.base, QStringLiteral("INSERT INTO %1 (%2, Posizione, Codice, qta, umi) VALUES (?, ?, ?, ?, 1)").arg(righe, d.chiave),
                         {Value(id), Value(pos), Value(QString::fromLatin1(op)), Value(pos == 3 ? 50000 : 20000)});
            } else if (d.tipoMod == 2) {
                // An operation row on each grid of the destination.
                const QString righe = QStringLiteral("Rec") + d.tabella;
                for (const auto &[pos, op] : {qMakePair(1, "R13"), qMakePair(2, "D15")})
                    exec(p.base, QStringLiteral("INSERT INTO %1 (%2, Posizione, Codice, qta, umi) VALUES (?, ?, ?, 20000, 1)").arg(righe, d.chiave),
                         {Value(id), Value(pos), Value(QString::fromLatin1(op))});
            }
        }
        // The module's "Chiudi": nothing changed in the window; its sheet stays open for
        // the next module.
        ScriptedMessages no;
        for (int i = 0; i < 4; ++i) no.answer(vbNo);
        QString perche;
        prendi(w, Strada::Chiudi, QString(), &perche);
    }
    fineCaso();
    return ok;
}

} // namespace

Famiglia famiglie(const QString &cartella)
{
    Famiglia f;
    f.programma.cartella = cartella;
    f.programma.registra = registra;
    f.programma.dimentica = [] {
        moduleFrame::dimenticaIdRicordati();
        bandaCodici::dimenticaChiavi();
    };
    f.prepara = preparaBase;
    f.finestra = finestraDi;
    for (const Voce &v : voci) {
        QList<Strada> strade = stradeDeiRecord();
        if (!v.navigatore) strade.removeAll(Strada::Navigatore);
        if (!v.navigatore || !*v.sigla) strade.removeAll(Strada::Nuovo);
        f.voci << Famiglia::Voce{QString::fromLatin1(v.nome), 3, strade};
    }
    return f;
}

} // namespace strade
