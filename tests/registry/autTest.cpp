#include "domande.h"
#include "autTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "SA_AUT18.h"
#include "SA_RIC.h"
#include "SaAutInit.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "tbButton.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QtTest>

namespace auttest {

QString makeDb(const QString &dir)
{
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, ?, ?, ?)"),
         {Value("01234567897"), Value("ACME SRL"), Value(58), Value(91)});
    return path;
}

void exec(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
}

qint64 insert(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
    return c.lastInsertRowId();
}

Value scalar(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, true)) qFatal("cannot open %s", qPrintable(path));
    return c.scalar(sql, params);
}

int addDeclaration(const QString &path, const QString &via)
{
    return int(insert(path,
                      QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, prvIstat, comIstat, via, civico) "
                                     "VALUES (2025, ?, 'ROSSI SPA', 58, 91, ?, '12')"),
                      {Value(cfRossi), Value(via)}));
}

namespace {
qint64 addRow(const QString &path, const QString &table, int saID, const QMap<QString, Value> &colonne)
{
    QStringList nomi{QStringLiteral("saID")};
    QStringList segni{QStringLiteral("?")};
    QList<Value> valori{Value(saID)};
    for (auto it = colonne.begin(); it != colonne.end(); ++it) {
        nomi << it.key();
        segni << QStringLiteral("?");
        valori << it.value();
    }
    return insert(path, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, nomi.join(','), segni.join(',')), valori);
}
} // namespace

qint64 addAut(const QString &path, int saID, const QMap<QString, Value> &colonne)
{
    return addRow(path, QStringLiteral("SaAut"), saID, colonne);
}

qint64 addRic(const QString &path, int saID, const QMap<QString, Value> &colonne)
{
    return addRow(path, QStringLiteral("SezRic"), saID, colonne);
}

QMap<QString, Value> autCompleta(const QString &estremi)
{
    return {{QStringLiteral("suEstremi"), Value(estremi)},
            {QStringLiteral("suDataRil"), Value(QDate(2025, 2, 1))},
            {QStringLiteral("suDataScad"), Value(QDate(2030, 1, 31))},
            {QStringLiteral("suEnte"), Value(1)},
            {QStringLiteral("suTipo"), Value(2)},
            {QStringLiteral("suRecupero"), Value("1000000000000")},
            {QStringLiteral("suSmaltimento"), Value("000000000000000")}};
}

void writeIni(const QString &folder, const QString &cur, int sa1)
{
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), cur);
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2024"), QString());
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("RifID"), QStringLiteral("0"));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("IntID"), QStringLiteral("0"));
}

bool start(const QString &folder)
{
    registraFinestreAutRic();
    return Main({}, folder) == -1 && qub && db && db->qubDbOpened();
}

void dichiarazioneCorrente(int saID)
{
    qub->Sa1ID = saID;
    if (mainForm *m = mainForm::instance()) m->abilitaMenu();
}

namespace {
template <typename W>
W *aperta()
{
    // A window that closed is gone once its deletion has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mainForm *m = mainForm::instance();
    if (!m) return nullptr;
    for (QWidget *w : m->formCaricati())
        if (auto *s = qobject_cast<W *>(w)) return s;
    return nullptr;
}

template <typename W>
W *daMenu(int indice)
{
    mainForm *m = mainForm::instance();
    if (!m) return nullptr;
    QAction *a = m->voce(QStringLiteral("sms"), indice);
    if (!a || !a->isEnabled()) return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    return aperta<W>();
}
} // namespace

SA_AUT18 *apriAut() { return daMenu<SA_AUT18>(1); }
SA_RIC *apriRic() { return daMenu<SA_RIC>(2); }
SA_AUT18 *aut() { return aperta<SA_AUT18>(); }
SA_RIC *ric() { return aperta<SA_RIC>(); }

bool attiva()
{
    mainForm *m = mainForm::instance();
    if (!m) return false;
    m->activateWindow();
    return QTest::qWaitForWindowActive(m);
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    domande::chiudiProgramma(mainForm::instance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    chiusuraForms = 0;
    sviluppo = false;
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    SA_AUT18::azzeraIdRicordato();
    SA_RIC::azzeraIdRicordato();
}

void premi(slxButton *b)
{
    if (b && b->isEnabled()) emit b->Click();
}

void premi(tbButton *b)
{
    if (b && b->isEnabled()) emit b->Click();
}

void cambia(slxText *t, const Value &v)
{
    t->setValue(v);
    // What the exit check of the field does when the value changed.
    for (QWidget *w = t->parentWidget(); w; w = w->parentWidget()) {
        if (auto *a = qobject_cast<SA_AUT18 *>(w)) { a->form()->setModified(true); return; }
        if (auto *r = qobject_cast<SA_RIC *>(w)) { r->form()->setModified(true); return; }
    }
}

QStringList righe(const QString &testo)
{
    return testo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

} // namespace auttest
