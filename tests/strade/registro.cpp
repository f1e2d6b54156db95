// The registry's windows swept: SA1, SA-AUT, SA-RIC, the register of firms and the
// registration; the export window for its Tab order alone.
#include "prove.h"
#include "aperture.h"
#include <QtTest>
#include <QComboBox>
#include <QDialog>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTreeWidget>
#include "sheetTest.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "registryInit.h"
#include "exportInit.h"
#include "SezAnag.h"
#include "SA_AUT18.h"
#include "SA_RIC.h"
#include "Anagrafiche.h"
#include "Registra.h"
#include "registration.h"
#include "qubClass.h"
#include "sqldb.h"
#include "expForm.h"
#include "expList.h"
#include "slxText.h"

namespace strade {

namespace {

template <typename T> T *aperta()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

// A window of the work area: found open, or opened from its menu entry.
template <typename T> Uso nelLavoro(const QString &voce)
{
    return dalMenu(voce, [] { return aperta<T>(); });
}

// A modal window: opened by `apri`, driven inside its run.
Uso modale(const std::function<void()> &apri, const std::function<QWidget *(QDialog *)> &prepara)
{
    return [apri, prepara](const std::function<void(QWidget *)> &dentro) {
        bool fatto = false;
        setModalRunner([&](QDialog *d) {
            QWidget *w = prepara(d);
            if (!w) return int(QDialog::Rejected);
            d->show();
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d)) qWarning("dialog not active");
            pompa();
            fatto = true;
            dentro(w);
            return int(QDialog::Rejected);
        });
        apri();
        pompa();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
        return fatto;
    };
}

// The fields a window writes by name: their object's name -> the column.
Colonna perNome(const Controllo &c, const QHash<QString, QString> &colonne)
{
    if (colonne.contains(c.chiave)) return colonnaDi(colonne.value(c.chiave));
    return colonnaComune(c);
}

// A list whose entry's place is the code stored (from `primo` on).
QHash<QString, QString> posizioni(const Controllo &c, int primo)
{
    QHash<QString, QString> codici;
    if (auto *b = qobject_cast<QComboBox *>(c.w.data()))
        for (int i = 0; i < b->count(); ++i) codici.insert(b->itemText(i), QString::number(i + primo));
    return codici;
}

// The register of firms, the firm 12345678903 chosen in its list; with `pannello` in the
// edit panel ("Modifica").
Uso registroDitte(bool pannello)
{
    const Uso usa = modale([] { modal->showDitte(Value()); }, [](QDialog *d) -> QWidget * { return qobject_cast<Anagrafiche *>(d); });
    return [usa, pannello](const std::function<void(QWidget *)> &dentro) {
        return usa([&dentro, pannello](QWidget *w) {
            auto *a = static_cast<Anagrafiche *>(w);
            for (int i = 0; i < a->lv->topLevelItemCount(); ++i)
                if (a->lv->topLevelItem(i)->text(0) == QLatin1String("12345678903")) {
                    QTreeWidgetItem *it = a->lv->topLevelItem(i);
                    a->lv->scrollToItem(it);
                    QTest::mouseClick(a->lv->viewport(), Qt::LeftButton, {}, a->lv->visualItemRect(it).center());
                }
            pompa();
            if (pannello) {
                QTest::mouseClick(a->tbb[1], Qt::LeftButton);
                pompa();
                if (!a->pannelloAperto()) return;
            }
            dentro(w);
        });
    };
}

Colonna colonnaSA1(const Controllo &c)
{
    static const QHash<QString, QString> campi = {
        {"slt1", "ragSoc"},      {"slt2", "REA"},         {"cmbCom0", "comIstat"},  {"slt4", "via"},
        {"slt5", "civico"},      {"slt6", "cap"},         {"slt7", "prefTel"},      {"slt8", "telefono"},
        {"slt9", "attIstat"},    {"slt10", "Addetti"},    {"slt11", "Mesi"},        {"cmbCom1", "slComIstat"},
        {"slt13", "slVia"},      {"slt14", "slCivico"},   {"slt15", "slCap"},       {"slt16", "slPrefTel"},
        {"slt17", "slTelefono"}, {"slt18", "saCognome"},  {"slt19", "saNome"},      {"slt20", "saDataComp"},
        {"slt21", "saDataPrec"}, {"Annulla e sostituisce la precedente del:", "saAnnulla"},
        // Unticked, the export's mark goes (ticked again only by an export).
        {"Esportata:", "ExpID"},
    };
    return perNome(c, campi);
}

Colonna colonnaSAAUT(const Controllo &c)
{
    static const QHash<QString, QString> caselle = {
        {"Barrare la casella se trattasi di rinnovo mediante autocertificazione", "suRinnovo"},
        {"VFU Veicoli Fuori Uso", "suVFU"},
        {"RAEE Rifiuti apparecchiature elettriche ed elettroniche", "suRAEE"},
    };
    if (c.genere == Controllo::Elenco && c.chiave == QLatin1String("cmb0")) return colonnaDi(QStringLiteral("suEnte"), posizioni(c, 0));
    if (c.genere == Controllo::Elenco && c.chiave == QLatin1String("cmb1")) return colonnaDi(QStringLiteral("suTipo"), posizioni(c, 0));
    if (c.genere != Controllo::Casella) return colonnaComune(c);
    if (caselle.contains(c.chiave)) return colonnaDi(caselle.value(c.chiave));
    if (c.chiave.startsWith(QStringLiteral("L'autorizzazione contiene attività di recupero"))) return colonnaDi(QStringLiteral("suEoW"));
    if (c.chiave.contains(QLatin1String("COINCENERIMENTO"))) return colonnaDi(QStringLiteral("Coincenerimento"));
    if (c.chiave.contains(QLatin1String("INCENERIMENTO"))) return colonnaDi(QStringLiteral("Incenerimento"));
    // The operations authorised: one mark each of a text of marks, in the boxes' order.
    static const QRegularExpression operazione(QStringLiteral("^chk([rd])(\\d+)$"));
    if (const auto m = operazione.match(c.chiave); m.hasMatch())
        return segnoIn(m.captured(1) == QLatin1String("r") ? QStringLiteral("suRecupero") : QStringLiteral("suSmaltimento"),
                       m.captured(2).toInt());
    // The landfill's residual capacity, a row of three classes each: the class ticked
    // (6 hazardous, 7 non-hazardous, 8 inert) in the row's column.
    const QStringList classi = {QStringLiteral("Rifiuti pericolosi"), QStringLiteral("Rifiuti non pericolosi"), QStringLiteral("Inerti")};
    if (const int k = classi.indexOf(c.chiave); k >= 0)
        return casellaIn(QStringLiteral("crClass%1").arg(c.ordine + 1), QString::number(6 + k));
    return Colonna();
}

Colonna colonnaSARIC(const Controllo &c)
{
    // The fraction: the entry's place from 1. The operations' boxes name their columns.
    if (c.genere == Controllo::Elenco && c.chiave == QLatin1String("cmbFraz")) return colonnaDi(QStringLiteral("scFraz"), posizioni(c, 1));
    return colonnaComune(c);
}

Colonna colonnaRegistrazione(const Controllo &c)
{
    static const QHash<QString, QString> campi = {
        {"slt0", "codFisc"}, {"slt1", "ragSoc"},  {"cmbCom", "comIstat"},  {"slt3", "via"},   {"slt4", "civico"},
        {"slt5", "cap"},     {"slt6", "prefTel"}, {"slt7", "telefono"},    {"slt8", "email"},
    };
    return perNome(c, campi);
}

Finestra finestraDi(const QString &nome)
{
    Finestra f;
    f.nome = nome;
    f.colonna = colonnaComune;
    if (nome == QLatin1String("SA1")) {
        f.usa = nelLavoro<SezAnag>(QStringLiteral("sms0"));
        f.colonna = colonnaSA1;
        f.voce = QStringLiteral("SA-&AUT - Autorizzazioni");
        // The activity code: the other one of the list.
        f.valore = [](const Controllo &, const QString &attuale) {
            if (attuale == QLatin1String("381100")) return QStringLiteral("382100");
            if (attuale == QLatin1String("382100")) return QStringLiteral("381100");
            return QString();
        };
        // Its save asks before storing a number of employees or a date it doubts.
        f.conferme = {QStringLiteral("verificare numero addetti"), QStringLiteral("verificare la data della dichiarazione")};
        // "Annulla e sostituisce" ticked alone: the date of the declaration it annuls, which
        // takes an entry only once the box is ticked, is still empty; the save refuses it.
        f.rifiuti = {{QStringLiteral("^casella Annulla e sostituisce la precedente del: "),
                      QStringLiteral("una dichiarazione che ne annulla un'altra vuole la data di quella"),
                      QStringLiteral("data precedente dichiarazione da annullare richiesta")}};
    } else if (nome == QLatin1String("SA-AUT")) {
        f.usa = nelLavoro<SA_AUT18>(QStringLiteral("sms1"));
        f.colonna = colonnaSAAUT;
        // Its save asks before storing capacities or dates it doubts.
        f.conferme = {QStringLiteral("Procedo con il salvataggio?")};
    } else if (nome == QLatin1String("SA-RIC")) {
        f.usa = nelLavoro<SA_RIC>(QStringLiteral("sms2"));
        f.colonna = colonnaSARIC;
        f.voce = QStringLiteral("SA-&AUT - Autorizzazioni");
    } else if (nome == QLatin1String("ditte")) {
        // The firm of the edit panel: its fiscal code, shown there.
        f.record = [](QWidget *w) {
            auto *a = qobject_cast<Anagrafiche *>(w);
            return Record{QStringLiteral("Ditte"), QStringLiteral("codFisc"), a && !a->slt.empty() ? a->slt[0]->Text() : QString()};
        };
        // The firm 12345678903 in the edit panel ("Modifica").
        f.usa = registroDitte(true);
    } else if (nome == QLatin1String("elenco ditte")) {
        // The register's list, the firm 12345678903 chosen: its "Elimina".
        f.usa = registroDitte(false);
    } else if (nome == QLatin1String("esportazioni")) {
        // The list of the exports, from its menu entry.
        f.usa = nelLavoro<expList>(QStringLiteral("sme0"));
    } else if (nome == QLatin1String("registrazione")) {
        f.usa = modale([] { mainForm::instance()->voce(QStringLiteral("smu20"))->trigger(); },
                       [](QDialog *d) -> QWidget * { return qobject_cast<Registra *>(d); });
        f.colonna = colonnaRegistrazione;
        // The registered user: the one row of its table.
        f.record = [](QWidget *) { return Record{QStringLiteral("Setup"), QString(), QString()}; };
        // A registration the file refused is told in the window's own words, titled with the
        // program's caption.
        f.boxNonSalvato = [](const DbError &e) {
            return QStringList{qub ? qub->Caption() : QString(), msgErroreScritturaUtente(e)};
        };
    } else if (nome == QLatin1String("esportazione")) {
        // "Multipla", then a province's abbreviation typed: its name comes beside it.
        const Uso usa = modale([] { mainForm::instance()->voce(QStringLiteral("sme2"))->trigger(); },
                               [](QDialog *d) -> QWidget * { return qobject_cast<expForm *>(d); });
        f.usa = [usa](const std::function<void(QWidget *)> &dentro) {
            return usa([&dentro](QWidget *w) {
                auto *e = static_cast<expForm *>(w);
                QTest::mouseClick(e->optExp[1], Qt::LeftButton, {}, QPoint(8, e->optExp[1]->height() / 2));
                pompa();
                QTest::mouseClick(e->slt[1]->Testo(), Qt::LeftButton);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RM"));
                pompa();
                dentro(w);
            });
        };
    }
    return f;
}

bool preparaBase(Programma &p)
{
    p.base = sheettest::makeBaseDb(p.cartella + QStringLiteral("/base"));
    p.db = p.cartella + QStringLiteral("/Qub2026.db");
    const QString db = p.base;
    using sheettest::exec;
    // Two local units of ROSSI SPA (SA1's navigator), the second current.
    sheettest::addDeclaration(db);
    p.sa1 = sheettest::addDeclaration(db);
    exec(db, "UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', slCap = '00118', "
              "prefTel = '06', telefono = '1234567'");
    // Two SA-AUT and two SA-RIC sheets of the current declaration; among their operations
    // one inside each series of boxes, which the sweep leaves as it is (a sheet keeps one
    // operation whatever the boxes it unticks).
    for (const char *e : {"AUT 1", "AUT 2"})
        exec(db, "INSERT INTO SaAut (saID, suEstremi, suDataRil, suDataScad, suEnte, suTipo, suRecupero, suSmaltimento) "
                  "VALUES (?, ?, '2025-02-01', '2030-01-31', 1, 2, '1000100000001', '100010000000001')",
             {Value(p.sa1), Value(QString::fromLatin1(e))});
    for (int i = 0; i < 2; ++i)
        exec(db, "INSERT INTO SezRic (saID, scFraz, scR3, scR9, scR13, scRuQta01) VALUES (?, 1, -1, -1, -1, 10000)", {Value(p.sa1)});
    // The current declaration exported: "Esportata" ticked.
    exec(db, "INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES ('2026-02-01', ?, 58, 1)", {Value(p.sa1)});
    exec(db, "UPDATE SezAnag SET ExpID = (SELECT MAX(expID) FROM expTab)");
    // A firm of the register, with a complete address.
    exec(db, "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
              "VALUES ('12345678903', 'BETA SRL', 58, 91, 'VIA ROMA', '54', '00118', '06', '7654321')");
    return true;
}

} // namespace

Famiglia registro(const QString &cartella)
{
    Famiglia f;
    f.programma.cartella = cartella;
    f.programma.registra = [] {
        registraFinestreRegistry();
        registraFinestreEsportazione();
    };
    // The sheet SA-AUT and SA-RIC showed last in the run, forgotten as at the program's start.
    f.programma.dimentica = [] {
        SA_AUT18::azzeraIdRicordato();
        SA_RIC::azzeraIdRicordato();
    };
    f.prepara = preparaBase;
    f.finestra = finestraDi;
    const QList<Strada> lavoro = stradeDeiRecord();
    f.voci = {
        {QStringLiteral("SA1"), 20, lavoro},
        {QStringLiteral("SA-AUT"), 8, lavoro},
        {QStringLiteral("SA-RIC"), 4, lavoro},
        {QStringLiteral("ditte"), 6, {Strada::Chiudi, Strada::Esc, Strada::Chiusura, Strada::Pannello, Strada::Salva, Strada::TastoSalva}},
        {QStringLiteral("registrazione"), 6, {Strada::Chiudi, Strada::Esc, Strada::Chiusura, Strada::Salva}},
        {QStringLiteral("esportazione"), 0, {}},
    };
    return f;
}

} // namespace strade
