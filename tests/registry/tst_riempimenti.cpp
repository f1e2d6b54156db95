// What SA1 fills in by itself while the focus stands in a municipality box is what it
// stores: the local unit's address copied into the registered office with the focus in
// its "Comune", and the firm of the register filled in as the user clicks that box, keep
// their postcode when the focus leaves the box. A municipality left from its list shows
// with its own province and C.A.P. at once, and is the place stored: the first of the list
// after Esc, the one chosen with the pointer. Typed as a user does, Tab after every field,
// keys queued with their times; every value read back from its column.
#include <QtTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>
#include "sa1Test.h"
#include "SezAnag.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "comboCom.h"
#include "msgservice.h"
#include "puntatore.h"
#include "../controls/battitura.h"

using namespace sa1test;

namespace {
// A click with the pointer at the left of an entry field's text.
void clic(slxText *t)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(4, t->Testo()->height() / 2));
}
void clic(comboCom *c)
{
    QLineEdit *e = c->comboBox()->lineEdit();
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
}
// The real time since the keys last handed to the program began to go. The program
// measures the moment a list or a box appears from the last key it received, in real time:
// on a busy machine a list may appear a second or more after the key that opened it.
QElapsedTimer &dalleUltimeBattute()
{
    static QElapsedTimer t;
    return t;
}
// Keys queued with their times (battitura::accoda), the real time of their going noted.
void accoda(const QList<battitura::Tratto> &tratti)
{
    dalleUltimeBattute().start();
    battitura::accoda(tratti);
}
// One key pressed a moment after what the last keys made appear has been seen: its time
// counts the real time passed since they went, however long the program took to show it.
quint32 tempoDopoLaPausa()
{
    quint32 &t = battitura::orologio();
    const qint64 trascorso = dalleUltimeBattute().isValid() ? dalleUltimeBattute().elapsed() : 0;
    t = std::max<quint32>(t, quint32(QTest::lastMouseTimestamp)) + quint32(trascorso) + 800;
    dalleUltimeBattute().start();
    return t;
}
void tasto(int key, Qt::KeyboardModifiers mods = {}, const QString &testo = {})
{
    battitura::consegna(tastiera::Stroke{key, mods}, testo, tempoDopoLaPausa());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
// Esc pressed (as tasto) while the window system gives the keys to `finestra`, a window of
// the program with a list open over it (a window system that leaves the keyboard with the
// window below a list, or one whose list has not yet taken it): offered as a shortcut, then
// pressed and released there, as the window system delivers a key.
void escAllaFinestra(QWindow *finestra)
{
    const quint32 t = tempoDopoLaPausa();
    QPointer<QWindow> w(finestra);
    const QString esc(QChar(27));
    if (!qt_sendShortcutOverrideEvent(w, t, Qt::Key_Escape, Qt::NoModifier, esc) && w) {
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, esc);
        premuto.setTimestamp(t);
        QApplication::sendEvent(w, &premuto);
    }
    if (w) {
        QKeyEvent rilasciato(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, esc);
        rilasciato.setTimestamp(t + 10);
        QApplication::sendEvent(w, &rilasciato);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
// The control the focus is on (an entry field or a box, not its inner part).
QWidget *fuoco()
{
    QWidget *f = QApplication::focusWidget();
    while (f && !qobject_cast<slxText *>(f) && !qobject_cast<comboCom *>(f)) f = f->parentWidget();
    return f;
}
Value colonna(const QString &path, const QString &c, const QString &codFisc)
{
    return scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE codFisc = ?").arg(c), {Value(codFisc)});
}
// The places whose names begin "SAN GIORGIO", with their provinces.
void sanGiorgio(const QString &path)
{
    exec(path, "INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (63, 'NAPOLI', 'NA', 63), "
               "(37, 'BOLOGNA', 'BO', 37), (1, 'TORINO', 'TO', 1)");
    exec(path, "INSERT INTO Comuni (prvIstat, comIstat, comDesc, comCap, comCCIAA) VALUES "
               "(63, 67, 'SAN GIORGIO A CREMANO', '80046', 63), (37, 52, 'SAN GIORGIO DI PIANO', '40016', 37), "
               "(1, 241, 'SAN GIORGIO CANAVESE', '10090', 1)");
}
// BRESCIA, and MILAZZO beside MILANO: "MILA" begins two names.
void bresciaEMilazzo(const QString &path)
{
    exec(path, "INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (17, 'BRESCIA', 'BS', 17), "
               "(83, 'MESSINA', 'ME', 83)");
    exec(path, "INSERT INTO Comuni (prvIstat, comIstat, comDesc, comCap, comCCIAA) VALUES "
               "(17, 29, 'BRESCIA', '25121', 17), (83, 49, 'MILAZZO', '98057', 83)");
}
// A new declaration, its local unit typed whole in BRESCIA (its C.A.P. 25121 left as the
// place gave it), up to the employees (the months stay 12).
bool nuovaABrescia(SezAnag *s)
{
    clic(s->slt[0]);
    accoda({{QStringLiteral("%1\tROSSI SPA\t123\tBRESCIA\tVIA ROMA\t12\t\t030\t1234567\t381100\t5")
                 .arg(QLatin1String(cfRossi)),
             0, 40}});
    return fuoco() == s->slt[10] && s->slt[3]->Text() == QLatin1String("BS") && s->slt[6]->Text() == QLatin1String("25121");
}
// The local unit's field `campo` (-1 its "Comune") clicked, its text selected with Ctrl+A
// and `testo` typed over it, no Tab.
void ridigita(SezAnag *s, int campo, const QString &testo)
{
    if (campo < 0) clic(s->cmbCom[0]);
    else clic(s->slt[size_t(campo)]);
    tasto(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    accoda({{testo, 0, 40}});
}
QWidget *campoDellUnita(SezAnag *s, int campo)
{
    return campo < 0 ? static_cast<QWidget *>(s->cmbCom[0]) : s->slt[size_t(campo)];
}
// In a fresh database in `dir` (`path`), SA1 started on a new declaration typed in BRESCIA
// (nuovaABrescia), then the local unit's field `campo` typed again, the focus still there:
// SA1, or nullptr (the step that failed told).
SezAnag *bresciaRidigitata(const QString &dir, QString &path, int campo, const QString &testo)
{
    path = makeDb(dir);
    bresciaEMilazzo(path);
    SezAnag *s = avviaSA1(dir, path);
    if (!s || !nuovaABrescia(s)) {
        qWarning("the new declaration was not typed");
        return nullptr;
    }
    ridigita(s, campo, testo);
    if (fuoco() != campoDellUnita(s, campo)) {
        qWarning("the field typed again has not the focus");
        return nullptr;
    }
    return s;
}
void copia(SezAnag *s)
{
    QTest::mouseClick(s->labCopy, Qt::LeftButton, {}, QPoint(10, s->labCopy->height() / 2));
    QCoreApplication::processEvents();
}
// The legal representative typed, then "Salva".
void firmaESalva(SezAnag *s)
{
    clic(s->slt[18]);
    accoda({{QStringLiteral("VERDI\tANNA\t"), 0, 40}});
    QTest::mouseClick(s->Salva, Qt::LeftButton);
    QCoreApplication::processEvents();
}
} // namespace

class TestRiempimenti : public ProvaSA1 {
    Q_OBJECT

private slots:
    // A new declaration typed whole leaves the focus in the registered office's "Comune";
    // "Copia informazioni Unità locale" copies the local unit's place and C.A.P. 20135 (not
    // the municipality's own 20121); Tab on, the legal representative, "Salva": 20135 stored.
    void copiaConIlFuocoNelComune()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        clic(s->slt[0]);
        accoda({{QStringLiteral("%1\tROSSI SPA\t123\tMILANO\tVIA ROMA\t12\t20135\t02\t1234567\t381100\t5\t12\t")
                                .arg(QLatin1String(cfRossi)),
                            0, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->cmbCom[1]));
        QCOMPARE(s->slt[6]->Text(), QStringLiteral("20135"));
        QTest::mouseClick(s->labCopy, Qt::LeftButton, {}, QPoint(10, s->labCopy->height() / 2));
        QCoreApplication::processEvents();
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->cmbCom[1]));
        QCOMPARE(s->cmbCom[1]->Text(), QStringLiteral("MILANO"));
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        // The box, the copied fields, then the legal representative.
        accoda({{QStringLiteral("\t\t\t\t\t\tVERDI\tANNA\t"), 0, 40}});
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        QCOMPARE(s->slt[12]->Text(), QStringLiteral("MI"));
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const QString cf = QString::fromLatin1(cfRossi);
        QCOMPARE(colonna(path, "cap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "slCap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "slPrvIstat", cf).toLong(), 15);
        QCOMPARE(colonna(path, "slComIstat", cf).toLong(), 146);
        QCOMPARE(colonna(path, "saCognome", cf).toString(), QStringLiteral("VERDI"));
    }

    // The fiscal code of a firm of the register typed, then a click on the registered
    // office's "Comune": the firm's data fill the declaration as the focus arrives there,
    // its C.A.P. 20135 with them; leaving the box keeps it.
    void dittaDelRegistroConIlFuocoNelComune()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        addDitta(path, cfBeta, "BETA SNC", 15, 146, "VIA DANTE", "4", "20135", "02", "555111");
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        clic(s->slt[0]);
        accoda({{QLatin1String(cfBeta), 0, 40}});
        clic(s->cmbCom[1]);
        QCoreApplication::processEvents();
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->cmbCom[1]));
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("BETA SNC"));
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        accoda({{QStringLiteral("\t"), 0, 40}});
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        clic(s->slt[9]);
        accoda({{QStringLiteral("381100\t5\t"), 0, 40}});
        clic(s->slt[18]);
        accoda({{QStringLiteral("VERDI\tANNA\t"), 0, 40}});
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const QString cf = QString::fromLatin1(cfBeta);
        QCOMPARE(colonna(path, "slCap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "cap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "slComIstat", cf).toLong(), 146);
    }

    // A new declaration typed whole in BRESCIA; back in a field of the local unit, its
    // text selected with Ctrl+A, another value typed and no Tab, a click on "Copia
    // informazioni Unità locale": the registered office takes the local unit as the user
    // sees it, the field being typed included (a municipality with its province and C.A.P.,
    // taken in by the box's own rules first), and "Salva" stores both the same. (A C.A.P.
    // typed whole moves on by itself: it is no longer being typed.)
    void copiaDelCampoInCorso_data()
    {
        QTest::addColumn<int>("campo");               // -1 "Comune"
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("attesi");      // "colonna=valore" read back
        QTest::newRow("Comune") << -1 << "MILANO"
                                << QStringList{"prvIstat=15", "comIstat=146", "cap=20121", "slPrvIstat=15", "slComIstat=146",
                                               "slCap=20121", "via=VIA ROMA", "slVia=VIA ROMA"};
        QTest::newRow("Indirizzo") << 4 << "VIA VERDI"
                                   << QStringList{"via=VIA VERDI", "slVia=VIA VERDI", "comIstat=29", "slComIstat=29", "slCap=25121"};
        QTest::newRow("Numero civico") << 5 << "7B" << QStringList{"civico=7B", "slCivico=7B", "slVia=VIA ROMA"};
        QTest::newRow("Prefisso") << 7 << "0302" << QStringList{"prefTel=0302", "slPrefTel=0302", "slTelefono=1234567"};
        QTest::newRow("Telefono") << 8 << "7654321" << QStringList{"telefono=7654321", "slTelefono=7654321", "slPrefTel=030"};
    }
    void copiaDelCampoInCorso()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QStringList, attesi);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString path;
        SezAnag *s = bresciaRidigitata(dir.path(), path, campo, testo);
        QVERIFY(s);
        QWidget *inCorso = campoDellUnita(s, campo);
        copia(s);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        // The user still where he was typing; both blocks show the same address.
        QCOMPARE(fuoco(), inCorso);
        QCOMPARE(s->cmbCom[1]->Text(), s->cmbCom[0]->Text());
        QCOMPARE(s->cmbCom[1]->Value(), s->cmbCom[0]->Value());
        for (int i = 0; i < 6; ++i) QCOMPARE(s->slt[size_t(12 + i)]->Text(), s->slt[size_t(3 + i)]->Text());
        if (campo < 0) {
            QCOMPARE(s->cmbCom[1]->Text(), QStringLiteral("MILANO"));
            QCOMPARE(s->slt[12]->Text(), QStringLiteral("MI"));
            QCOMPARE(s->slt[15]->Text(), QStringLiteral("20121"));
        } else {
            QCOMPARE(s->slt[size_t(campo + 9)]->Text(), testo);
        }
        // Tab on leaves it so.
        tasto(Qt::Key_Tab);
        for (int i = 0; i < 6; ++i) QCOMPARE(s->slt[size_t(12 + i)]->Text(), s->slt[size_t(3 + i)]->Text());
        firmaESalva(s);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const QString cf = QString::fromLatin1(cfRossi);
        for (const QString &a : attesi) {
            const QString c = a.section(QLatin1Char('='), 0, 0);
            QCOMPARE(c + QLatin1Char('=') + colonna(path, c, cf).toString(), a);
        }
    }

    // What is being typed in the local unit and its check refuses: the refusal is told as
    // leaving the field would tell it, nothing is copied, the user stays in the field with
    // what he typed. Put right (a place chosen from the list of the names the text begins,
    // or typed again), the next click copies it, and "Salva" stores it in both blocks.
    void copiaRifiutata_data()
    {
        QTest::addColumn<int>("campo");               // -1 "Comune"
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("mostrato");        // what the field shows then
        QTest::addColumn<QString>("giusto");          // typed again; "" a place chosen from the list
        QTest::addColumn<QString>("colonna");         // of the local unit; "sl" + the same for the office
        QTest::addColumn<QString>("valore");
        QTest::newRow("Comune not found") << -1 << "MILANOX" << "Attenzione, Comune non trovato!" << "MILANOX" << "MILANO" << "cap"
                                          << "20121";
        // The box shows the first of the list that opens.
        QTest::newRow("Comune, several names") << -1 << "MILA" << comboCom::msgPiuComuni << "MILANO" << "" << "cap" << "20121";
        QTest::newRow("C.A.P. of four digits") << 6 << "2512" << "Attenzione, C.A.P. digitato formalmente errato." << "2512"
                                               << "25124" << "cap" << "25124";
    }
    void copiaRifiutata()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        QFETCH(QString, mostrato);
        QFETCH(QString, giusto);
        QFETCH(QString, colonna);
        QFETCH(QString, valore);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString path;
        SezAnag *s = bresciaRidigitata(dir.path(), path, campo, testo);
        QVERIFY(s);
        QWidget *inCorso = campoDellUnita(s, campo);
        copia(s);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, messaggio);
        QCOMPARE(fuoco(), inCorso);
        QCOMPARE(campo < 0 ? s->cmbCom[0]->Text() : s->slt[size_t(campo)]->Text(), mostrato);
        // Nothing copied.
        QCOMPARE(s->cmbCom[1]->Value(), 0);
        QCOMPARE(s->cmbCom[1]->Text(), QString());
        for (int i = 12; i <= 17; ++i) QCOMPARE(s->slt[size_t(i)]->Text(), QString());
        if (giusto.isEmpty()) {
            // The list of the names opens once the reason has been read: MILANO chosen.
            QAbstractItemView *lista = s->cmbCom[0]->comboBox()->view();
            QTRY_VERIFY(lista->isVisible());
            QCOMPARE(s->cmbCom[0]->ListCount(), 2);
            puntatore::scegli(lista, 0);
            QTRY_VERIFY(!lista->isVisible());
            QTRY_COMPARE(s->slt[3]->Text(), QStringLiteral("MI"));
        } else {
            ridigita(s, campo, giusto);
        }
        copia(s);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(s->cmbCom[1]->Value(), s->cmbCom[0]->Value());
        for (int i = 0; i < 6; ++i) QCOMPARE(s->slt[size_t(12 + i)]->Text(), s->slt[size_t(3 + i)]->Text());
        firmaESalva(s);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(!s->Salva->isEnabled());
        const QString cf = QString::fromLatin1(cfRossi);
        const QString sede = QStringLiteral("sl") + colonna.left(1).toUpper() + colonna.mid(1);
        QCOMPARE(::colonna(path, colonna, cf).toString(), valore);
        QCOMPARE(::colonna(path, sede, cf).toString(), valore);
        QCOMPARE(::colonna(path, "slComIstat", cf).toLong(), campo < 0 ? 146 : 29);
    }

    // "San Giorgio", Tab: the list of the places so named opens on the first. Esc closes it,
    // the first stays chosen and shows at once with its province and C.A.P.; Tab on and
    // "Salva" store it. A place chosen from the list with the pointer shows so at once too.
    // The Esc closes the list alone also when the window system gives it to SA1's window
    // below the list: SA1 stays, nothing asked.
    void comuneLasciatoDallElenco_data()
    {
        QTest::addColumn<int>("scelta");   // -1 Esc, -2 Esc given to SA1's window, else the row chosen with the pointer
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<int>("prv");
        QTest::addColumn<int>("com");
        QTest::newRow("Esc") << -1 << "SAN GIORGIO A CREMANO" << "NA" << "80046" << 63 << 67;
        QTest::newRow("Esc given to SA1's window") << -2 << "SAN GIORGIO A CREMANO" << "NA" << "80046" << 63 << 67;
        QTest::newRow("chosen with the pointer") << 2 << "SAN GIORGIO DI PIANO" << "BO" << "40016" << 37 << 52;
    }
    void comuneLasciatoDallElenco()
    {
        QFETCH(int, scelta);
        QFETCH(QString, nome);
        QFETCH(QString, sigla);
        QFETCH(QString, cap);
        QFETCH(int, prv);
        QFETCH(int, com);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        sanGiorgio(path);
        const int id = addDeclaration(path);   // registered office in Milan, 20121
        // SA1 held by a guard: a road out would take it away.
        const QPointer<SezAnag> s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        const QPointer<comboCom> c = s->cmbCom[1];
        // From the months, Tab into the box (its text selected), the name, Tab.
        clic(s->slt[11]);
        accoda({{QStringLiteral("\t"), 0, 40}});
        QCOMPARE(fuoco(), static_cast<QWidget *>(c));
        accoda({{QStringLiteral("San Giorgio\t"), 0, 40}});
        QAbstractItemView *lista = c->comboBox()->view();
        QTRY_VERIFY(lista->isVisible());
        QCOMPARE(c->ListCount(), 3);
        QCOMPARE(s->slt[12]->Text(), QStringLiteral("MI"));
        // The list seen, and taking the keys where its window takes them (offscreen, it is made
        // the active window a moment after it shows).
        QTRY_VERIFY(QGuiApplication::focusWindow() == lista->window()->windowHandle());
        if (scelta == -1) tasto(Qt::Key_Escape);
        else if (scelta == -2) escAllaFinestra(s->window()->windowHandle());
        else puntatore::scegli(lista, scelta);
        QTRY_VERIFY(!lista->isVisible());
        // The place the list left is taken in once the choice has reached the box: its
        // province comes with it.
        QTRY_VERIFY(!s || s->slt[12]->Text() == sigla);
        QVERIFY2(s, qPrintable(msgs.lastText()));
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        // One place: the box, its province and its C.A.P., and the focus still in the box (its
        // window active again once the list has gone).
        QCOMPARE(c->Text(), nome);
        QCOMPARE(s->slt[12]->Text(), sigla);
        QCOMPARE(s->slt[15]->Text(), cap);
        QTRY_COMPARE(fuoco(), static_cast<QWidget *>(c));
        QVERIFY(s->Salva->isEnabled());
        tasto(Qt::Key_Tab);
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->slt[13]));
        QCOMPARE(s->slt[15]->Text(), cap);
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const auto letto = [&](const char *c) {
            return scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE saID = ?").arg(QLatin1String(c)), {Value(id)});
        };
        QCOMPARE(letto("slPrvIstat").toLong(), qint64(prv));
        QCOMPARE(letto("slComIstat").toLong(), qint64(com));
        QCOMPARE(letto("slCap").toString(), cap);
    }
};

QTEST_MAIN(TestRiempimenti)
#include "tst_riempimenti.moc"
