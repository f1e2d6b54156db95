/*
 * Builds the rows of each sweep and checks what the sweeps report. Each subject has a pair of
 * functions: one fills a QTest table from the windows of a Famiglia, the other fetches a row, gets
 * the window from the family by name and fails with the faults joined in one message. The test
 * classes only forward to these pairs, passing their family and their share. All the rows of a
 * program use one family, prepared once in initTestCase, with init and cleanup run around each
 * row.
 */
#include "prove.h"
#include "msgservice.h"
#include <QDir>
#include <algorithm>
#include <QtTest>

namespace strade {

bool tutte(const QString &cartella, QList<Famiglia> *famiglie)
{
    *famiglie = {registro(cartella + QStringLiteral("/registro")), rifiuti(cartella + QStringLiteral("/rifiuti")),
                 strade::famiglie(cartella + QStringLiteral("/famiglie"))};
    // By reference, because preparing a family writes the paths and ids of its database into its
    // own `programma`; a copy would lose them. The first failure ends the loop, so after a false
    // return the later families are in the list but not prepared.
    for (Famiglia &f : *famiglie)
        if (!prepara(f)) return false;
    return true;
}

// The pointer is into the caller's list: it holds only as long as that list is neither changed nor
// destroyed.
Famiglia *famigliaDi(QList<Famiglia> &famiglie, const QString &finestra)
{
    for (Famiglia &f : famiglie)
        for (const Famiglia::Voce &v : f.voci)
            if (v.finestra == finestra) return &f;
    return nullptr;
}

bool prepara(Famiglia &f)
{
    QDir().mkpath(f.programma.cartella + QStringLiteral("/base"));
    // An unset function is tested first, since calling an empty std::function throws.
    if (!f.prepara || !f.prepara(f.programma)) {
        qWarning("the base database was not made");
        return false;
    }
    return true;
}

void righeCensimento(const Famiglia &f)
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("almeno");
    for (const Famiglia::Voce &v : f.voci)
        if (v.almeno > 0) QTest::newRow(qPrintable(v.finestra)) << v.finestra << v.almeno;
}

void censimento(const Famiglia &f)
{
    QFETCH(QString, finestra);
    QFETCH(int, almeno);
    const Finestra w = f.finestra(finestra);
    QList<Controllo> cs;
    QStringList stoppers;
    ScriptedMessages sm;
    // The callback only collects. The checks come after it, because a failing QVERIFY inside the
    // lambda would return from the lambda alone and let the test go on.
    QVERIFY(w.usa([&](QWidget *x) {
        cs = censisci(x, w.escludi, w.colonna);
        stoppers = tappi(x);
    }));
    QStringList nomi, senza;
    for (const Controllo &c : cs) {
        nomi << c.descrizione();
        // Each control's column: the one it is bound to, or the one the family names.
        if (c.scrittura.nome.isEmpty()) senza << c.descrizione();
    }
    // Logged before the checks, so that the full list is there whichever of them fails.
    qInfo("%s", qPrintable(nomi.join(QStringLiteral("\n"))));
    QVERIFY2(cs.size() >= almeno, qPrintable(nomi.join(QStringLiteral("; "))));
    QVERIFY2(senza.isEmpty(), qPrintable(QStringLiteral("without a column: ") + senza.join(QStringLiteral("; "))));
    // Every control that takes the focus is one the user sees: no focus stopper.
    QVERIFY2(stoppers.isEmpty(), qPrintable(QStringLiteral("focus stoppers taking the focus: ") + stoppers.join(QStringLiteral("; "))));
}

void righeStrade(const Famiglia &f, const QList<Risposta> &risposte, const QStringList &finestre)
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("strada");
    QTest::addColumn<int>("risposta");
    // A window named that the family has not: a row that fails, not a share left empty.
    for (const QString &n : finestre)
        if (std::none_of(f.voci.cbegin(), f.voci.cend(), [&](const Famiglia::Voce &v) { return v.finestra == n; }))
            QTest::newRow(qPrintable(n + QStringLiteral(" (nessuna finestra così)"))) << n << -1 << -1;
    for (const Famiglia::Voce &v : f.voci) {
        if (!finestre.isEmpty() && !finestre.contains(v.finestra)) continue;
        for (Strada s : v.strade)
            for (Risposta r : risposte) {
                const bool senzaDomanda = s == Strada::Salva || s == Strada::TastoSalva;
                // A road that asks nothing would repeat the same row for each answer, so it is
                // kept for "Si" alone. With two answers, one of them "Si", "ditte" has 4 x 2 + 2 =
                // 10 rows; a share without "Si" has no save rows at all.
                if (senzaDomanda && r != Risposta::Si) continue;
                const QString riga = senzaDomanda ? QStringLiteral("%1 %2").arg(v.finestra, nome(s))
                                                  : QStringLiteral("%1 %2 %3").arg(v.finestra, nome(s), nome(r));
                QTest::newRow(qPrintable(riga)) << v.finestra << int(s) << int(r);
            }
    }
}

void strada(const Famiglia &f)
{
    QFETCH(QString, finestra);
    QFETCH(int, strada);
    QFETCH(int, risposta);
    // Catches the -1 row of righeStrade before the number is cast to a Strada.
    QVERIFY2(strada >= 0, qPrintable(QStringLiteral("the family has no window \"%1\"").arg(finestra)));
    QStringList visti;
    const QStringList guasti = spazza(f.finestra(finestra), Strada(strada), Risposta(risposta), f.programma, &visti);
    // A sweep that reached no control has no faults either, and would pass without this check.
    QVERIFY2(!visti.isEmpty(), "nothing swept");
    for (const QString &g : guasti) qInfo("%s", qPrintable(g));
    // The faults are put in last: arg() would take a "%1" inside their text for a place to fill.
    QVERIFY2(guasti.isEmpty(), qPrintable(QStringLiteral("%1 of %2 controls: %3")
                                               .arg(guasti.size())
                                               .arg(visti.size())
                                               .arg(guasti.join(QStringLiteral("; ")))));
}

void righeRifiuto(const Famiglia &f, const QStringList &finestre)
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("strada");
    for (const Famiglia::Voce &v : f.voci) {
        // Here an empty list gives no rows, where in righeStrade it means every window.
        if (!finestre.contains(v.finestra)) continue;
        // The roads that leave the window; a move's button may check the field before it
        // asks (the window's choice), and the refusal then holds the move by itself.
        for (Strada s : v.strade)
            if (s != Strada::Salva && s != Strada::TastoSalva && s != Strada::Pannello && s != Strada::Navigatore && s != Strada::Nuovo)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(v.finestra, nome(s)))) << v.finestra << int(s);
    }
}

void rifiuto(const Famiglia &f)
{
    QFETCH(QString, finestra);
    QFETCH(int, strada);
    QString campo;
    const QStringList guasti = dopoRifiuto(f.finestra(finestra), Strada(strada), f.programma, &campo);
    // Without a field but with faults, the row goes on to the next check, which tells them.
    QVERIFY2(!campo.isEmpty() || !guasti.isEmpty(), "no date field in the window");
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("; "))));
}

void righeRifiutoDalTasto(const Famiglia &f)
{
    QTest::addColumn<QString>("finestra");
    for (const Famiglia::Voce &v : f.voci)
        if (v.strade.contains(Strada::TastoSalva)) QTest::newRow(qPrintable(v.finestra)) << v.finestra;
}

void rifiutoDalTasto(const Famiglia &f)
{
    QFETCH(QString, finestra);
    QString campo;
    const QStringList guasti = strade::rifiutoDalTasto(f.finestra(finestra), f.programma, &campo);
    // Checked before the skip, so that a fault met without a field fails the row and is not hidden
    // by the skip.
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("; "))));
    if (campo.isEmpty()) QSKIP("no date nor postcode among the window's fields");
    qInfo("%s", qPrintable(campo));
}

void righeOrdineTab(const Famiglia &f)
{
    QTest::addColumn<QString>("finestra");
    // `tab` is true unless a family says otherwise, so a window with no census and no roads, such
    // as "esportazione", still has its row here.
    for (const Famiglia::Voce &v : f.voci)
        if (v.tab) QTest::newRow(qPrintable(v.finestra)) << v.finestra;
}

void ordineTab(const Famiglia &f)
{
    QFETCH(QString, finestra);
    const Finestra w = f.finestra(finestra);
    QStringList bloccate, fermate;
    ScriptedMessages sm;
    QVERIFY(w.usa([&](QWidget *x) { bloccate = fermateBloccate(x, &fermate); }));
    QVERIFY2(!fermate.isEmpty(), "no stop at all");
    QVERIFY2(bloccate.isEmpty(), qPrintable(bloccate.join(QStringLiteral("; ")) + QStringLiteral("\n   the stops: ") +
                                            fermate.join(QStringLiteral(" | "))));
}

// `f_` is built from the path of `dir_`, so `dir_` must stay declared before it in the class:
// members are initialised in the order of declaration, not of this list.
Prova::Prova(const Quota &quota) : quota_(quota), f_(quota.famiglia(dir_.path())) {}

void Prova::initTestCase()
{
    // A failure here or in the preparation makes QTest skip all the rows of the class.
    QVERIFY(dir_.isValid());
    QVERIFY(prepara(f_));
}

void Prova::init() { QVERIFY(nuovoCaso(f_.programma)); }

void Prova::cleanup() { fineCaso(); }

void ProvaStrade::strade_data() { righeStrade(f_, quota_.risposte, quota_.finestre); }
void ProvaStrade::strade() { strada(f_); }

void ConCensimento::censimento_data() { righeCensimento(f_); }
// The namespace is named because the member of the same name hides the free function.
void ConCensimento::censimento() { strade::censimento(f_); }
void ConCensimento::ordineTab_data() { righeOrdineTab(f_); }
void ConCensimento::ordineTab() { strade::ordineTab(f_); }
void ConCensimento::rifiutoDalTasto_data() { righeRifiutoDalTasto(f_); }
void ConCensimento::rifiutoDalTasto() { strade::rifiutoDalTasto(f_); }

void ProvaCensimento::strade_data() { righeStrade(f_, quota_.risposte, quota_.finestre); }
void ProvaCensimento::strade() { strada(f_); }

void ProvaRifiuto::rifiuto_data() { righeRifiuto(f_, quota_.rifiuto); }
void ProvaRifiuto::rifiuto() { strade::rifiuto(f_); }
void ProvaRifiuto::strade_data() { righeStrade(f_, quota_.risposte, quota_.finestre); }
void ProvaRifiuto::strade() { strada(f_); }

} // namespace strade
