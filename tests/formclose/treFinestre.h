#pragma once
// Three windows that hold a change when a road would close them (tst_modifichenonsalvate,
// tst_unaChiusura): SA1 (the street), SA-AUT (the reference) and the RT module docked below
// the waste sheet (the name), over a fixture holding one row of each; the program started
// on it, the window opened as the user opens it, the value typed, the column read back.
// Each test program includes it once.
#include <QtTest>
#include <QDialog>
#include "sheetTest.h"
#include "aperto.h"
#include "mainForm.h"
#include "appMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "registryInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "exportInit.h"
#include "SA_AUT18.h"
#include "SezAnag.h"
#include "SezRif.h"
#include "modRT.h"
#include "moduleFrame.h"
#include "counterpart.h"
#include "slxText.h"
#include "slxButton.h"

using namespace sheettest;

namespace {
// Keys into an entry field as the keyboard sends them; the focus stays in the field,
// as when the user goes to the menu right after typing. Empty: the text deleted.
void tasti(slxText *t, const QString &testo)
{
    vai(t);
    QWidget *box = t->Testo();
    t->SelectAll();
    if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else
        for (QChar c : testo) QTest::keyClick(box, c.toLatin1(), Qt::NoModifier);
    QCoreApplication::processEvents();
}
} // namespace

class TreFinestre : public QObject {
protected:
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0;
    int giro_ = 0;
    QStringList dialoghi_;   // the tools opened, by their titles

    // A fresh fixture in a folder of its own (a declaration with its legal seat, so that
    // SA1 can be saved as it is; an SA-AUT sheet; a waste sheet of 170504 with an RT
    // module of BETA SRL), the program started on it with the registry, waste and export
    // windows, its main window shown and active.
    bool avvia()
    {
        const QString cartella = dir_.path() + QStringLiteral("/") + QString::number(++giro_);
        QDir().mkpath(cartella);
        db_ = makeBaseDb(cartella);
        sa1_ = addDeclaration(db_);
        exec(db_, QStringLiteral("UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', "
                                 "slCap = '00118' WHERE saID = ?"),
             {Value(sa1_)});
        exec(db_, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('170504', 'terra e rocce')"));
        exec(db_, QStringLiteral("INSERT INTO SaAut (saID, suEstremi, suDataRil, suDataScad, suEnte, suTipo, suRecupero, "
                                 "suSmaltimento) VALUES (?, 'AUT 1', ?, ?, 1, 2, '1000000000000', '000000000000000')"),
             {Value(sa1_), Value(QDate(2025, 2, 1)), Value(QDate(2030, 1, 31))});
        exec(db_, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd, qtaRec, umiRec) "
                                 "VALUES (?, '170504', -1, 10000, 1, 0, 1)"),
             {Value(sa1_)});
        const int rif = scalar(db_, QStringLiteral("SELECT MAX(rifID) FROM SezRif")).toLong();
        exec(db_, QStringLiteral("INSERT INTO ModRif (rifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, qtaMod) "
                                 "VALUES (?, 1, 0, '12345678903', 'BETA SRL', 58, 91, 'VIA ROMA', ?)"),
             {Value(rif), Value(::Currency::fromInt(100))});
        return startMostrato(cartella, db_, sa1_, [] {
                registraFinestreRegistry();
                registraFinestreRifiuti();
                registraModuliRifiuti();
                registraFinestreEsportazione();
            }, &dialoghi_);
    }

    // The window that takes the change, opened from the menu ("SA1", "SA-AUT", or the RT
    // module docked below the waste sheet with the sheet's button): the field typed into
    // (SA1's street, SA-AUT's reference, RT's name), the window in `finestra` when asked.
    slxText *apri(const QString &nome, QWidget **finestra = nullptr)
    {
        QWidget *w = nullptr;
        slxText *campo = nullptr;
        if (nome == QLatin1String("SA1")) {
            apriVoce(QStringLiteral("sms0"));
            auto *s = aperto<SezAnag>();
            w = s;
            campo = s ? s->slt[4] : nullptr;
        } else if (nome == QLatin1String("SA-AUT")) {
            apriVoce(QStringLiteral("sms1"));
            auto *a = aperto<SA_AUT18>();
            w = a;
            campo = a ? a->slt[0] : nullptr;
        } else {
            apriVoce(QStringLiteral("smRIF"));
            if (SezRif *s = aperto<SezRif>()) {
                QTest::mouseClick(s->slb[3], Qt::LeftButton);
                QCoreApplication::processEvents();
                RT_SP *rt = aperto<RT_SP>();
                w = rt;
                campo = rt ? rt->cp->sltNome : nullptr;
            }
        }
        if (finestra) *finestra = w;
        return campo;
    }
    // What the window's field stores: SA1's street, SA-AUT's reference, RT's name.
    QString salvato(const QString &nome)
    {
        if (nome == QLatin1String("SA1")) return scalar(db_, QStringLiteral("SELECT via FROM SezAnag")).toString();
        return nome == QLatin1String("SA-AUT") ? scalar(db_, QStringLiteral("SELECT suEstremi FROM SaAut")).toString()
                                               : scalar(db_, QStringLiteral("SELECT ragSoc FROM ModRif")).toString();
    }

    // Before each case: Italian formats, nothing remembered of the cases before.
    void prepara()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
        dialoghi_.clear();
        moduleFrame::dimenticaIdRicordati();
        SA_AUT18::azzeraIdRicordato();
    }
    // After each case: whatever a case left changed is dropped (No to every question),
    // the program closed.
    void riordina()
    {
        ScriptedMessages no;
        for (int i = 0; i < 6; ++i) no.answer(vbNo);
        tearDown();
        SA_AUT18::azzeraIdRicordato();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    }
};
