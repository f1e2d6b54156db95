// SA1 typed by a user who presses Tab after every field, keys queued with the times they
// were pressed: a field that moves on by itself when it is full (the C.A.P., the ISTAT
// code, a date, a street of 30 characters), then the user's own Tab right after it, lands
// in the next field, not the one after; saved, both are read back from the database.
//
// SA1 and the register of firms by the keyboard alone: every command of their bars has its
// access key (Alt and the letter its caption underlines, or the one a button showing a
// picture alone names in its tool tip), a key held down acts once; a required field left
// empty holds the keyboard only on the way on through a declaration being typed (never on
// a new one nothing has been typed in, never back up the form); from an empty SA1 to a
// stored declaration, a second one started from the register and the first reopened from
// the list, every key where the keyboard sends it, no box but the ones expected.
#include <QtTest>
#include <QCheckBox>
#include <QTreeWidget>
#include "sa1Test.h"
#include "SezAnag.h"
#include "Anagrafiche.h"
#include "appMain.h"
#include "comboCom.h"
#include "hNav.h"
#include "mainForm.h"
#include "pickList.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace sa1test;
using battitura::alt;

namespace {
// The control of the window that has the focus (an entry field, a municipality box, a check
// box, a button, a list), by its object's name; "" when none.
QString fuoco()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (qobject_cast<slxText *>(w) || qobject_cast<comboCom *>(w) || qobject_cast<QCheckBox *>(w) ||
            qobject_cast<slxButton *>(w) || qobject_cast<QTreeWidget *>(w))
            return w->objectName();
    return QString();
}

// The texts of the boxes asked so far.
QStringList testi(const ScriptedMessages &m)
{
    QStringList t;
    for (const MsgRecord &r : m.boxes()) t << r.text;
    return t;
}

// Keys typed as a user types them, each stretch after a pause (the window the key before
// opened up and taking the keys).
void tasti(const QStringList &tratti)
{
    QList<battitura::Tratto> t;
    for (const QString &x : tratti) t << battitura::Tratto{x, 40, 40};
    battitura::accoda(t);
}

// What the access keys of SA1 do (tastoDelComando).
enum Effetto { NuovaDic, NuovaUL, AnnoPrecedente, Elimina, Riepilogo, Chiude, ListaDichiarazioni, Registro, Attivita, CopiaUL };
} // namespace

class TestTastiSA1 : public ProvaSA1 {
    Q_OBJECT

    // SA1 opened on a fresh database made in `dir` (`path`), on a declaration stored first
    // when `d` is given (its id in `id`, else 0), the main window active.
    static SezAnag *sa1Su(const QTemporaryDir &dir, QString &path, int &id, const Dichiarazione *d = nullptr)
    {
        path = makeDb(dir.path());
        id = d ? addDeclaration(path, *d) : 0;
        return avviaSA1(dir.path(), path, id);
    }

private slots:
    void campoPienoPoiTab_data()
    {
        QTest::addColumn<int>("campo");          // the field typed whole
        QTest::addColumn<QString>("completo");
        QTest::addColumn<QString>("poi");        // Tab, and what is typed in the next field
        QTest::addColumn<QString>("arrivo");     // the object name of the control the focus is on
        QTest::addColumn<QString>("colonna");    // the column of the field typed whole
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("colonnaDopo"); // the column of the next field
        QTest::addColumn<QString>("valoreDopo");
        QTest::newRow("C.A.P., then the prefix") << 6 << "25125" << "\t030" << "slt7" << "cap" << "25125" << "prefTel" << "030";
        QTest::newRow("ISTAT code, then Addetti") << 9 << "382120" << "\t12" << "slt10" << "attIstat" << "382120"
                                                  << "Addetti" << "12";
        QTest::newRow("street of 30, then the number") << 4 << "VIA DEI MILLE CENTOVENTICINQUE" << "\t12" << "slt5" << "via"
                                                       << "VIA DEI MILLE CENTOVENTICINQUE" << "civico" << "12";
        QTest::newRow("date, then the box after it") << 20 << "15012026" << "\t" << "chk1" << "saDataComp" << "15/01/2026"
                                                    << "" << "";
    }
    void campoPienoPoiTab()
    {
        QFETCH(int, campo);
        QFETCH(QString, completo);
        QFETCH(QString, poi);
        QFETCH(QString, arrivo);
        QFETCH(QString, colonna);
        QFETCH(QString, valore);
        QFETCH(QString, colonnaDopo);
        QFETCH(QString, valoreDopo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        exec(path, "INSERT OR IGNORE INTO Attivita (attCod, attDesc) VALUES ('382120', 'Trattamento e smaltimento di rifiuti pericolosi')");
        const int id = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        QCOMPARE(s->idMostrato(), id);
        slxText *t = s->slt[size_t(campo)];
        QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(4, t->Testo()->height() / 2));
        QVERIFY(t->Testo()->hasFocus());
        battitura::accoda({{completo, 0, 40}, {poi, 40, 40}});
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        QWidget *controllo = fuoco->objectName() == QLatin1String("Testo") ? fuoco->parentWidget() : fuoco;
        QCOMPARE(controllo->objectName(), arrivo);
        QVERIFY(msgs.boxes().isEmpty());
        premi(s->Salva);
        QVERIFY(msgs.boxes().isEmpty());
        const auto letto = [&](const QString &c) {
            const Value v = scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE saID = ?").arg(c), {Value(id)});
            return c.startsWith(QLatin1String("saData")) ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
        };
        QCOMPARE(letto(colonna), valore);
        if (!colonnaDopo.isEmpty()) QCOMPARE(letto(colonnaDopo), valoreDopo);
    }

    // The first SA1 of a database without declarations, a new user's first window (a new
    // declaration): the date of the declaration annulled takes no entry until "Annulla e
    // sostituisce la precedente del:" is ticked. Typed whole with Tab after every field, the
    // Tab after the box passes over the date to "Salva", a date typed on lands nowhere, and
    // Enter saves no annulment date. Ticked, the box lets the date in: stored with it.
    void primaSA1DataAnnullata()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        QCOMPARE(s->idMostrato(), 0);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
        QVERIFY(!s->chk[1]->isChecked());
        QVERIFY(!s->slt[21]->isEnabled());
        slxText *cf = s->slt[0];
        QTest::mouseClick(cf->Testo(), Qt::LeftButton, {}, QPoint(4, cf->Testo()->height() / 2));
        battitura::accoda({{QStringLiteral("%1\tROSSI SPA\t123\tMILANO\tVIA ROMA\t12\t\t02\t1234567\t381100\t5\t12\t")
                                .arg(QLatin1String(cfRossi)),
                            0, 40},
                           {QStringLiteral("MILANO\tCORSO ITALIA\t3\t\t02\t7654321\tVERDI\tANNA\t\t"), 40, 40}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->chk[1]));
        battitura::accoda({{QStringLiteral("\t01012026"), 40, 40}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->Salva));
        QVERIFY(s->slt[21]->Text().isEmpty());
        battitura::accoda({{QStringLiteral("\r"), 40, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const auto letto = [&](const char *c) {
            return scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE codFisc = ?").arg(QLatin1String(c)), {Value(cfRossi)});
        };
        QCOMPARE(letto("saAnnulla").toLong(), 0);
        QVERIFY(letto("saDataPrec").isNull());
        QCOMPARE(letto("saCognome").toString(), QStringLiteral("VERDI"));
        // The box clicked: the date after it takes the entry.
        QTest::mouseClick(s->chk[1], Qt::LeftButton, {}, QPoint(s->chk[1]->width() - 8, s->chk[1]->height() / 2));
        QVERIFY(s->chk[1]->isChecked());
        QVERIFY(s->slt[21]->isEnabled());
        battitura::accoda({{QStringLiteral("\t01012026\t\r"), 40, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(letto("saAnnulla").toLong(), -1);
        QCOMPARE(letto("saDataPrec").toDate(), QDate(2026, 1, 1));
    }

    // From an empty SA1 to a stored declaration, a second one started from the register of
    // firms (its firm corrected there first) and the first reopened from the list of
    // declarations: the keyboard alone, the real lists, no box.
    void soloTastiera()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        addDitta(path, cfBeta, "BETA SRL", 15, 146, "VIA DANTE", "4", "20121", "02", "555111");
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        registraListeRegistry();
        setModalRunner({});
        QCOMPARE(s->idMostrato(), 0);
        QCOMPARE(fuoco(), QStringLiteral("slt0"));
        // Tab from the empty fiscal code goes on to the name, and Shift+Tab back: an empty
        // SA1 holds nobody.
        tasti({QStringLiteral("\t")});
        QCOMPARE(fuoco(), QStringLiteral("slt1"));
        tasti({QStringLiteral("\x4")});
        QCOMPARE(fuoco(), QStringLiteral("slt0"));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        // The first declaration, typed; Shift+Tab out of the empty municipality of the
        // registered office goes back up to the months.
        tasti({QStringLiteral("%1\tROSSI SPA\t123\tMILANO\tVIA ROMA\t12\t\t02\t1234567\t381100\t5\t12\t").arg(QLatin1String(cfRossi))});
        QCOMPARE(fuoco(), QStringLiteral("cmbCom1"));
        tasti({QStringLiteral("\x4")});
        QCOMPARE(fuoco(), QStringLiteral("slt11"));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        tasti({QStringLiteral("\tMILANO\tCORSO ITALIA\t3\t\t02\t7654321\tVERDI\tANNA\t\t\t")});
        QCOMPARE(fuoco(), QStringLiteral("Salva"));
        tasti({QStringLiteral("\r")});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        const int primo = int(scalar(path, "SELECT saID FROM SezAnag WHERE codFisc = ?", {Value(cfRossi)}).toLong());
        QVERIFY(primo > 0);
        QCOMPARE(s->idMostrato(), primo);
        QCOMPARE(scalar(path, "SELECT slVia FROM SezAnag WHERE saID = ?", {Value(primo)}).toString(), QStringLiteral("CORSO ITALIA"));
        QCOMPARE(scalar(path, "SELECT saNome FROM SezAnag WHERE saID = ?", {Value(primo)}).toString(), QStringLiteral("ANNA"));

        // A second one: "Nuova dic.", then the register ("Anagrafiche"): the firm's telephone
        // corrected ("Modifica", Tab to it, Tab to "Salva", Enter), the register left with
        // Esc, opened again and the firm chosen ("Seleziona").
        tasti({alt('n')});
        QCOMPARE(s->idMostrato(), 0);
        QCOMPARE(s->nav->Caption(), QStringLiteral("Nuova dichiarazione"));
        QCOMPARE(fuoco(), QStringLiteral("slt0"));
        tasti({alt('a'), alt('m'), QStringLiteral("\t\t\t\t\t\t5559999\t\r"), QStringLiteral("\x1b")});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        QCOMPARE(scalar(path, "SELECT telefono FROM Ditte WHERE codFisc = ?", {Value(cfBeta)}).toString(), QStringLiteral("5559999"));
        QCOMPARE(s->slt[0]->Text(), QString());
        tasti({alt('a'), alt('i')});
        QCOMPARE(s->slt[0]->Text(), QLatin1String(cfBeta));
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("BETA SRL"));
        QCOMPARE(s->slt[8]->Text(), QStringLiteral("5559999"));
        QCOMPARE(fuoco(), QStringLiteral("slt1"));
        // Its activity from the list of activities (the first of the list), then the rest.
        tasti({alt('t'), QStringLiteral("\r")});
        QCOMPARE(fuoco(), QStringLiteral("slt9"));
        const QString attivita = scalar(path, "SELECT MIN(attCod) FROM Attivita").toString();
        QCOMPARE(s->slt[9]->value().toString(), attivita);
        tasti({QStringLiteral("\t5\t\t\t\t\t\t\t\tBIANCHI\tLUCA\t\t\t")});
        QCOMPARE(fuoco(), QStringLiteral("Salva"));
        tasti({QStringLiteral("\r")});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        const int secondo = int(scalar(path, "SELECT saID FROM SezAnag WHERE codFisc = ?", {Value(cfBeta)}).toLong());
        QVERIFY(secondo > primo);
        QCOMPARE(s->idMostrato(), secondo);
        QCOMPARE(scalar(path, "SELECT attIstat FROM SezAnag WHERE saID = ?", {Value(secondo)}).toString(), attivita);
        QCOMPARE(scalar(path, "SELECT saCognome FROM SezAnag WHERE saID = ?", {Value(secondo)}).toString(), QStringLiteral("BIANCHI"));
        QCOMPARE(scalar(path, "SELECT telefono FROM SezAnag WHERE saID = ?", {Value(secondo)}).toString(), QStringLiteral("5559999"));

        // The first reopened: the list of declarations, open on the one shown (BETA SRL, the
        // first by name), Down to ROSSI SPA, Enter.
        tasti({alt('d'), QStringLiteral("\x2\r")});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        QCOMPARE(s->idMostrato(), primo);
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("ROSSI SPA"));
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 2);
    }

    // Each command of SA1 by its access key, as its click: the key of the caption, or the one
    // a button showing a picture alone names in its tool tip. The focus stays in the field.
    void tastoDelComando_data()
    {
        QTest::addColumn<QString>("tasto");
        QTest::addColumn<bool>("nuova");    // on a new declaration, else on the stored one
        QTest::addColumn<int>("effetto");
        QTest::newRow("Nuova dic.") << alt('n') << false << int(NuovaDic);
        QTest::newRow("Nuova U.L.") << alt('l') << false << int(NuovaUL);
        QTest::newRow("SA1 anno prec.") << alt('1') << false << int(AnnoPrecedente);
        QTest::newRow("Elimina U.L.") << alt('e') << false << int(Elimina);
        QTest::newRow("Riepilogo") << alt('r') << false << int(Riepilogo);
        QTest::newRow("Chiudi") << alt('c') << false << int(Chiude);
        QTest::newRow("lista delle dichiarazioni") << alt('d') << true << int(ListaDichiarazioni);
        QTest::newRow("lista delle anagrafiche") << alt('a') << true << int(Registro);
        QTest::newRow("lista delle attività") << alt('t') << false << int(Attivita);
        QTest::newRow("Copia informazioni Unità locale") << alt('i') << true << int(CopiaUL);
    }
    void tastoDelComando()
    {
        QFETCH(QString, tasto);
        QFETCH(bool, nuova);
        QFETCH(int, effetto);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString path, vecchio;
        dueAnni(dir.path(), path, vecchio);
        const int id = nuova ? 0 : addDeclaration(path);
        writeIni(dir.path(), path, vecchio, id);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QVERIFY(attiva());
        QCOMPARE(s->idMostrato(), id);
        // The lists counted, closed without a choice (the firm and the activity chosen are
        // the ones shown: nothing changes).
        rispondiDichiarazioni([](QVariant &, QString &, bool &) {});
        rispondiDitte(QString());
        rispondiAttivita(QString());
        QStringList finestre;
        setModalRunner([&finestre](QDialog *d) {
            finestre << QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        if (effetto == CopiaUL) {
            s->cmbCom[0]->letValue(58, 91);
            scrivi(s->slt[4], Value("VIA NUOVA"));
            // The link shows its key: drawn without it, its letter no longer underlined, it
            // looks otherwise (a link underlined whole looks the same both ways).
            const QImage conTasto = s->labCopy->grab().toImage();
            const QString caption = s->labCopy->Caption();
            s->labCopy->setCaption(QString(caption).remove(QLatin1Char('&')));
            const QImage senzaTasto = s->labCopy->grab().toImage();
            s->labCopy->setCaption(caption);
            QVERIFY2(conTasto != senzaTasto, "the link's key is not seen");
        }
        // The focus in the name, as the user left it.
        QTest::mouseClick(s->slt[1]->Testo(), Qt::LeftButton, {}, QPoint(4, s->slt[1]->Testo()->height() / 2));
        QCOMPARE(fuoco(), QStringLiteral("slt1"));
        tasti({tasto});
        switch (Effetto(effetto)) {
        case NuovaDic:
            QCOMPARE(s->idMostrato(), 0);
            QCOMPARE(s->nav->Caption(), QStringLiteral("Nuova dichiarazione"));
            break;
        case NuovaUL:
            QCOMPARE(s->idMostrato(), 0);
            QCOMPARE(s->nav->Caption(), QStringLiteral("Nuova unità locale"));
            break;
        case AnnoPrecedente:
        case ListaDichiarazioni:
            QCOMPARE(aperture(QStringLiteral("Dichiarazioni")), 1);
            break;
        case Elimina:
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.lastText().startsWith(QStringLiteral("Elimino dichiarazione corrente")), qPrintable(msgs.lastText()));
            QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 1);   // answered No
            break;
        case Riepilogo:
            QCOMPARE(finestre, QStringList{QStringLiteral("SA2")});
            break;
        case Chiude:
            QTRY_VERIFY(!mainForm::instance()->formCaricati().contains(s));
            return;
        case Registro:
            QCOMPARE(aperture(QStringLiteral("Ditte")), 1);
            QCOMPARE(fuoco(), QStringLiteral("slt1"));
            break;
        case Attivita:
            QCOMPARE(aperture(QStringLiteral("AttEco")), 1);
            QCOMPARE(fuoco(), QStringLiteral("slt9"));
            break;
        case CopiaUL:
            QCOMPARE(s->cmbCom[1]->istatComune(), 91);
            QCOMPARE(s->slt[13]->Text(), QStringLiteral("VIA NUOVA"));
            break;
        }
        if (effetto != Elimina) QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
    }

    // A required field left empty holds the keyboard on the way on through a declaration
    // being typed, and only there: Tab or Shift+Tab on a new declaration nothing has been
    // typed in, and Shift+Tab back up the form, ask nothing and move on.
    void richiestoVuoto_data()
    {
        QTest::addColumn<bool>("salvata");       // a stored declaration, else a new one
        QTest::addColumn<QString>("prima");      // typed first in the name ("" nothing)
        QTest::addColumn<int>("campo");          // the field left (-1 the registered office's municipality)
        QTest::addColumn<QString>("tasti");      // what empties it and leaves it
        QTest::addColumn<QString>("messaggio");  // the box, "" none
        QTest::addColumn<QString>("arrivo");     // the control with the focus then
        QTest::newRow("nuova vuota, Tab dal codice fiscale") << false << "" << 0 << "\t" << "" << "slt1";
        QTest::newRow("nuova vuota, Shift+Tab dal comune della sede legale") << false << "" << -1 << "\x4" << "" << "slt11";
        QTest::newRow("nuova vuota, Tab dal comune della sede legale") << false << "" << -1 << "\t" << "" << "slt13";
        QTest::newRow("nuova vuota, Tab dall'indirizzo") << false << "" << 4 << "\t" << "" << "slt5";
        QTest::newRow("nuova in corso, Shift+Tab dal comune della sede legale") << false << "GAMMA SRL" << -1 << "\x4" << ""
                                                                               << "slt11";
        QTest::newRow("nuova in corso, Shift+Tab dall'indirizzo") << false << "GAMMA SRL" << 4 << "\x4" << "" << "cmbCom0";
        QTest::newRow("nuova in corso, Tab dal comune della sede legale")
            << false << "GAMMA SRL" << -1 << "\t" << "Attenzione, comune sede legale richiesto." << "cmbCom1";
        QTest::newRow("nuova in corso, Tab dall'indirizzo")
            << false << "GAMMA SRL" << 4 << "\t" << "Attenzione, campo indirizzo dell'unità locale richiesto." << "slt4";
        QTest::newRow("salvata, codice fiscale cancellato, Tab")
            << true << "" << 0 << "\b\t" << "Attenzione, Codice fiscale richiesto." << "slt0";
        QTest::newRow("salvata, indirizzo cancellato, Shift+Tab") << true << "" << 4 << "\b\x4" << "" << "cmbCom0";
        QTest::newRow("salvata, indirizzo cancellato, Tab")
            << true << "" << 4 << "\b\t" << "Attenzione, campo indirizzo dell'unità locale richiesto." << "slt4";
    }
    void richiestoVuoto()
    {
        QFETCH(bool, salvata);
        QFETCH(QString, prima);
        QFETCH(int, campo);
        QFETCH(QString, tasti);
        QFETCH(QString, messaggio);
        QFETCH(QString, arrivo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString path;
        int id = 0;
        const Dichiarazione d;
        SezAnag *s = sa1Su(dir, path, id, salvata ? &d : nullptr);
        QVERIFY(s);
        QCOMPARE(s->idMostrato(), id);
        if (!prima.isEmpty()) {
            QTest::mouseClick(s->slt[1]->Testo(), Qt::LeftButton, {}, QPoint(4, s->slt[1]->Testo()->height() / 2));
            battitura::accoda({{prima, 0, 40}});
        }
        // The field clicked, what it holds selected (the keys replace it).
        QWidget *w = campo < 0 ? static_cast<QWidget *>(s->cmbCom[1]->comboBox()) : s->slt[size_t(campo)]->Testo();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        QCOMPARE(fuoco(), campo < 0 ? QStringLiteral("cmbCom1") : QStringLiteral("slt%1").arg(campo));
        if (campo >= 0) s->slt[size_t(campo)]->SelectAll();
        battitura::accoda({{tasti, 0, 40}});
        QCOMPARE(testi(msgs), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        QCOMPARE(fuoco(), arrivo);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), salvata ? 1 : 0);
    }

    // A new declaration typed without its fiscal code (left empty on the way, as nothing had
    // been typed yet) is refused at "Salva" with the code's own message, the focus on it:
    // nothing stored; the code typed then and Enter store it.
    void salvataSenzaCodiceFiscale()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString path;
        int id = 0;
        SezAnag *s = sa1Su(dir, path, id);
        QVERIFY(s);
        QCOMPARE(fuoco(), QStringLiteral("slt0"));
        battitura::accoda({{QStringLiteral("\tROSSI SPA\t123\tMILANO\tVIA ROMA\t12\t\t02\t1234567\t381100\t5\t12\t"), 0, 40},
                           {QStringLiteral("MILANO\tCORSO ITALIA\t3\t\t02\t7654321\tVERDI\tANNA\t\t\t"), 40, 40}});
        QCOMPARE(fuoco(), QStringLiteral("Salva"));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        msgs.answer(vbOK);
        battitura::accoda({{QStringLiteral("\r"), 40, 40}});
        QCOMPARE(testi(msgs), QStringList{QStringLiteral("Attenzione, Codice fiscale richiesto.")});
        QCOMPARE(fuoco(), QStringLiteral("slt0"));
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
        QVERIFY(s->Salva->isEnabled());
    }

    // An access key held down acts once: "Elimina U.L." held asks its question once, whatever
    // the keyboard repeats after the answer.
    void tastoTenutoUnaVolta()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString path;
        int id = 0;
        const Dichiarazione d;
        SezAnag *s = sa1Su(dir, path, id, &d);
        QVERIFY(s);
        QCOMPARE(fuoco(), QStringLiteral("slt0"));
        const quint32 premuto = battitura::orologio() + 1000;
        battitura::tieni({Qt::Key_E, Qt::AltModifier}, QStringLiteral("e"), premuto, 6);
        battitura::orologio() = premuto + 2000;
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.lastText().startsWith(QStringLiteral("Elimino dichiarazione corrente")), qPrintable(msgs.lastText()));
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 1);
    }

    // A stored declaration that annuls an earlier one: its date changed in the last field of
    // the form (full, it moves on by itself) is taken in as the focus leaves it, the focus
    // lands on "Salva", which the change has turned on, and Enter stores it.
    void dataAnnullataSalvata()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        Dichiarazione d;
        d.annulla = true;
        const int id = addDeclaration(path, d);
        exec(path, "UPDATE SezAnag SET saDataPrec = '2025-01-10' WHERE saID = ?", {Value(id)});
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        QVERIFY(s->slt[21]->isEnabled());
        QVERIFY(!s->Salva->isEnabled());
        slxText *t = s->slt[21];
        QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(4, t->Testo()->height() / 2));
        t->SelectAll();
        battitura::accoda({{QStringLiteral("01022025"), 0, 40}});
        QCOMPARE(fuoco(), QStringLiteral("Salva"));
        battitura::accoda({{QStringLiteral("\r"), 40, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(testi(msgs).join('\n')));
        QCOMPARE(scalar(path, "SELECT saDataPrec FROM SezAnag WHERE saID = ?", {Value(id)}).toDate(), QDate(2025, 2, 1));
    }
};

QTEST_MAIN(TestTastiSA1)
#include "tst_tastiSA1.moc"
