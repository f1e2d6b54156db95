// The tools: the verification window, the export wizard (both steps), the log of exports,
// the import window and its notice, the import of last year's firms, the database linking,
// the print dialogs, the about box, the home page and a pick list.
#include "invio.h"
#include "Connetti.h"
#include "Importa.h"
#include "Logo.h"
#include "Verifica.h"
#include "appMain.h"
#include "expForm.h"
#include "expList.h"
#include "expRun.h"
#include "expTest.h"
#include "exportInit.h"
#include "importAnag.h"
#include "importInit.h"
#include "inifile.h"
#include "mainForm.h"
#include "msgservice.h"
#include "prnDich.h"
#include "printInit.h"
#include "registryInit.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxText.h"
#include "tracciato.h"
#include "verificationInit.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace invio {

namespace {

// The files the bench makes beside its base database.
struct File {
    // Every path is worked out from this folder on each call: with cartella "/tmp/x",
    // importabile() is "/tmp/x/base/Altra.000". The struct holds nothing else, so the lambdas of
    // strumenti() can keep a copy of it.
    QString cartella;
    QString importabile() const { return cartella + QStringLiteral("/base/Altra.000"); }
    QString rimaneggiato() const { return cartella + QStringLiteral("/base/Ritoccata.000"); }
    QString annoPrima() const { return cartella + QStringLiteral("/base/Qub2025.db"); }
};

// A declaration the verification passes: ROSSI SRL in Rome with a RIF sheet and its DR module.
qint64 dichiarazioneCorretta(et::Db &d, const char *codFisc, const char *ragSoc)
{
    // The three inserts go from parent to child, since each row needs the id of the one before:
    // the sheet carries the declaration's id in saID, the module the sheet's in RifID. The
    // quantities produced, consigned and taken by the module are all q(10), so they agree; change
    // one and the others must follow.
    const qint64 id = d.dichiarazione(codFisc, ragSoc);
    const qint64 rif = d.insert(QStringLiteral("SezRif"), {{"saID", id}, {"rifCod", "170504"}, {"sfSolidoNP", -1},
                                                           {"qtaProd", et::q(10)}, {"qtaCons", et::q(10)}});
    d.insert(QStringLiteral("ModRif"), {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"codFisc", "01234567897"},
                                        {"ragSoc", "VERDI SRL"}, {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA APPIA"}});
    return id;
}

// Makes all that the cases below read, and gives false at the first step that is seen to fail. The
// rows inserted here are the ones the cases look for by name or fiscal code, so a value changed
// here must be changed there too.
bool prepara(strade::Programma &p, const File &file)
{
    const QString base = p.cartella + QStringLiteral("/base");
    // The rows are written to the base database; p.db only gets its path here, and is the one that
    // the cases work on later.
    p.base = et::makeDb(base, QStringLiteral("Base.db"));
    p.db = p.cartella + QStringLiteral("/Qub2026.db");
    if (p.base.isEmpty()) return false;
    {
        // The block ends the Db object before the next database is made.
        et::Db d(p.base);
        // The id is kept because the row of the log, inserted next, refers to the declaration
        // through expSaID.
        p.sa1 = int(dichiarazioneCorretta(d, "01234567897", "ROSSI SRL"));
        // An export made before, in the log.
        d.insert(QStringLiteral("expTab"), {{"expData", "2026-02-01"}, {"expSaID", p.sa1}, {"expProv", 58}, {"expDic", 1}});
    }
    // A declaration file of another firm, to import; and the same with its header's check
    // value changed by hand.
    QDir().mkpath(p.cartella + QStringLiteral("/altra"));
    // The second firm gets a database of its own: in the base one, the import case would not start
    // without BIANCHI SRL's declaration.
    const QString altra = et::makeDb(p.cartella + QStringLiteral("/altra"));
    {
        et::Db d(altra);
        dichiarazioneCorretta(d, "12345678903", "BIANCHI SRL");
        // The file to import is written by the program's own export, so it follows the format that
        // the import reads. The ids are asked of the database instead of using the value that
        // dichiarazioneCorretta returns.
        esporta::RichiestaEsportazione rq;
        rq.file = file.importabile();
        rq.ids = esporta::dichiarazioniDaEsportare(d.cn, false);
        const esporta::EsitoEsportazione e = esporta::esegui(d.cn, rq, {}, {});
        // The caller learns only true or false, so the reason for a failed export goes to the
        // test's output here.
        if (e.stato != esporta::Stato::Completata) {
            qWarning("export: %s", qPrintable(e.messaggio));
            return false;
        }
    }
    // Both files are opened without the Text flag, so the line ends are copied byte for byte and
    // the check digit is the only difference between the two.
    QFile f(file.importabile());
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray testo = f.readAll();
    // The position of the check value counts from 1: the first -1 turns it into an index, and
    // adding CifreControllo - 1 moves to its last digit. A value of 5 digits at position 11 would
    // give 11 - 1 + 5 - 1 = 14, the index of character 15, the last of 11 to 15.
    const int k = tracciato::posizioneValoreControllo() - 1 + tracciato::CifreControllo - 1;
    // Writing a fixed digit could leave the file as it was: a '1' becomes '2' and anything else
    // becomes '1', so the byte differs in every case and is still a digit.
    testo[k] = testo[k] == '1' ? '2' : '1';
    QFile g(file.rimaneggiato());
    // write() gives the number of bytes taken, or -1 on an error; comparing it with the size
    // catches a short write as well.
    if (!g.open(QIODevice::WriteOnly) || g.write(testo) != testo.size()) return false;
    // Last year's database, with a firm this year's has not.
    const QString prec = et::makeDb(base, QStringLiteral("Qub2025.db"));
    {
        et::Db d(prec);
        // The case "Importa" of last year's firms counts the rows with this same fiscal code.
        d.insert(QStringLiteral("Ditte"), {{"codFisc", "00743110157"}, {"ragSoc", "GIALLI SPA"}, {"prvIstat", 58}, {"comIstat", 91}});
    }
    return !prec.isEmpty();
}

// A window of class `classe` opened by the menu entry `voce` as a modal window.
strade::Uso dallaVoce(const QString &voce, const char *classe)
{
    // The entry is looked up when the window is used, so the table can be built before there is a
    // main window. `voce` is copied into the lambda, which outlives this call; `classe` is passed
    // on as a bare pointer, so give it a string literal.
    return modale([voce] { mainForm::instance()->voce(voce)->trigger(); }, classe);
}

// The verification window run to its end ("Chiudi"), as the export's "Procedi" runs it.
int corsaVerifica(QDialog *d)
{
    // Stands in for the dialog's own modal loop when handed to inoltraA or conDialogo: what it
    // returns is the dialog's answer. A dialog of another class is turned down without being
    // shown.
    auto *v = qobject_cast<Verifica *>(d);
    if (!v) return int(QDialog::Rejected);
    v->show();
    // The second button's caption turning to "Chiudi" is the sign that the run has ended. The wait
    // handles events, so the run goes on meanwhile, and it stops as soon as the caption changes;
    // after 20 seconds it gives a warning and the answer is still Accepted.
    if (!QTest::qWaitFor([v] { return v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 20000)) qWarning("verification not ended");
    v->hide();
    return int(QDialog::Accepted);
}

// A pick list: Enter on its list picks the entry it opens on.
int sceltaNellElenco(QDialog *d)
{
    // The dialog is shown without exec(), so this function keeps control and can type into it. It
    // must be active first: until one of the program's windows is, QApplication::focusWidget() is
    // null.
    d->show();
    d->activateWindow();
    (void)QTest::qWaitForWindowActive(d);
    pompa();
    QWidget *f = QApplication::focusWidget();
    // A focus left in the window behind would send Enter to the wrong place, so the widget must
    // lie inside the dialog. The list is not looked up by name: any pick list works that opens
    // with the focus on its list.
    if (!f || !d->isAncestorOf(f)) return int(QDialog::Rejected);
    QTest::keyClick(f, Qt::Key_Return);
    pompa();
    // The result is the one the dialog set when Enter closed it; a dialog that ignored the key
    // still has 0, which is Rejected.
    return d->result();
}

// The window's text field shows `testo`.
QString mostra(slxText *t, const QString &testo)
{
    // As in the other checks, an empty string means that all is well, and any other text is the
    // reason of the failure.
    return t->Text() == testo ? QString() : QStringLiteral("mostra \"%1\", non \"%2\"").arg(t->Text(), testo);
}

// Gives null if the window is gone or is not the wizard.
expForm *procedura(Ambiente &a) { return qobject_cast<expForm *>(a.finestra.data()); }

// The wizard with the declaration chosen from its list ("Lista" clicked, Enter in the list).
QString sceltaDichiarazione(Ambiente &a)
{
    // Serves both as the preparation of the case "Procedi" and as the first half of secondoPasso,
    // hence the result as a text.
    expForm *e = procedura(a);
    // The handler must be in place before the click, because the list opens and is answered while
    // the click is being handled. The empty one set afterwards keeps it from answering later
    // dialogs.
    inoltraA(sceltaNellElenco);
    QTest::mouseClick(e->slb[2], Qt::LeftButton);
    pompa();
    inoltraA({});
    return e->dichiarazioneScelta ? QString() : QStringLiteral("nessuna dichiarazione scelta dalla lista");
}

// The wizard at its second step: a declaration chosen, "Procedi" clicked, the verification
// run to its end.
strade::Uso secondoPasso(const strade::Uso &usa)
{
    // Wraps `usa`: `dentro` gets the same wizard window, already at its second step. If no
    // declaration is chosen or the step does not change, `dentro` is not called at all.
    return [usa](const std::function<void(QWidget *)> &dentro) {
        return usa([&](QWidget *w) {
            // sceltaDichiarazione reads only the window from the environment, so a local one with
            // that field set is enough.
            Ambiente a;
            a.finestra = w;
            if (!sceltaDichiarazione(a).isEmpty()) return;
            auto *e = static_cast<expForm *>(w);
            // The handler of the list has been taken away by now; this click opens the
            // verification instead, which needs its own.
            inoltraA(corsaVerifica);
            QTest::mouseClick(e->slb[0], Qt::LeftButton);
            pompa();
            inoltraA({});
            if (e->passo[1]->isVisible()) dentro(w);
        });
    };
}

// The verification window after a run.
strade::Uso dopoLaCorsa(const strade::Uso &usa)
{
    // Here the run is started with the first button, whereas corsaVerifica only shows the window
    // and waits. `dentro` is called only if the run ends within 20 seconds.
    return [usa](const std::function<void(QWidget *)> &dentro) {
        return usa([&](QWidget *w) {
            auto *v = static_cast<Verifica *>(w);
            QTest::mouseClick(v->slb[0], Qt::LeftButton);
            if (QTest::qWaitFor([v] { return v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 20000)) dentro(w);
        });
    };
}

// The program started again with the previous year's database `prec` linked, then `usa`.
strade::Uso conAnnoPrecedente(const QString &prec, const strade::Uso &usa)
{
    return [prec, usa](const std::function<void(QWidget *)> &dentro) {
        const strade::Programma &p = programmaInCorso();
        // The order matters: the running program is ended, then the path is written to its ini
        // file, then the program is started, so that the new start finds the link. If the start
        // fails, `usa` is not run and the result is false.
        strade::fineCaso();
        iniWrite(p.cartella + QStringLiteral("/qub2026.ini"), QStringLiteral("PATH"), QStringLiteral("Qub2024"), prec);
        return strade::avvia(p) && usa(dentro);
    };
}

} // namespace

// Only builds the table; the windows are opened later, when the bench calls the uses. For this
// reason the stored lambdas capture by value: a reference to a local of this function would
// dangle. There is no strade family to start from here, so the folder, the registrations and the
// preparation are set by hand.
Banco strumenti(const QString &cartella)
{
    Banco b;
    b.programma.cartella = cartella;
    b.programma.registra = [] {
        registraFinestreRegistry();
        registraFinestreVerifica();
        registraFinestreEsportazione();
        registraFinestreImportazione();
        registraFinestreStampa();
        Verifica::setRitardoAvvio(1);
    };
    const File file{cartella};
    b.prepara = [file](strade::Programma &p) { return prepara(p, file); };

    // ---- the verification
    const strade::Uso verifica = dallaVoce(QStringLiteral("smu0"), "Verifica");
    auto diVerifica = [](Ambiente &a) { return qobject_cast<Verifica *>(a.finestra.data()); };
    b.finestre << Finestra(QStringLiteral("verifica"), verifica,
                           {Caso(QStringLiteral("Verifica"), QStringLiteral("verifica le dichiarazioni"), {},
                                 [diVerifica](Ambiente &a) {
                                     // The click returns while the run is still going, so the
                                     // check waits for "Chiudi" before it reads the count. A run
                                     // that ends with no declaration counted is a failure too.
                                     Verifica *v = diVerifica(a);
                                     if (!v || !v->isVisible()) return QStringLiteral("la finestra si è chiusa");
                                     if (!QTest::qWaitFor([v] { return v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 20000))
                                         return QStringLiteral("la verifica non finisce");
                                     return v->slt[1]->value().toLong() > 0 ? QString() : QStringLiteral("nessuna dichiarazione elaborata");
                                 }),
                            chiudi(QStringLiteral("Annulla"))});
    // A run that finds errors: SA1 of the current declaration without its activity code.
    const strade::Uso conErrori = [verifica](const std::function<void(QWidget *)> &dentro) {
        // Done at each use and before the window opens, so the run reads the changed rows. There
        // is no WHERE: every row of SezAnag in the working database loses its code.
        sheettest::exec(programmaInCorso().db, QStringLiteral("UPDATE SezAnag SET attIstat = NULL"));
        return dopoLaCorsa(verifica)(dentro);
    };
    b.finestre << Finestra(QStringLiteral("verifica (errori trovati)"), conErrori,
                           {Caso(QStringLiteral("Visualizza errori"), QStringLiteral("apre il rapporto"), {}, fileAperto(QStringLiteral("Err.txt"))),
                            chiudi(QStringLiteral("Chiudi"))});

    // ---- the export wizard
    const strade::Uso esporta = dallaVoce(QStringLiteral("sme2"), "expForm");
    b.finestre << Finestra(
        QStringLiteral("esportazione, passo 1"), esporta,
        {Caso(QStringLiteral("Lista"), QStringLiteral("apre la lista delle dichiarazioni, la scelta si vede"), {},
              [](Ambiente &a) {
                  // The names of the dialogs opened are checked first, so that a list that never
                  // opened is told apart from a choice that was not shown. ROSSI SRL is the
                  // declaration that prepara() puts in the base database.
                  if (!a.dialoghi.contains(QLatin1String("listDic"))) return QStringLiteral("nessuna lista (%1)").arg(a.dialoghi.join(QLatin1Char(',')));
                  return mostra(procedura(a)->slt[0], QStringLiteral("ROSSI SRL"));
              })
             .conDialogo([](QDialog *d, Ambiente &) { return sceltaNellElenco(d); }),
         Caso(QStringLiteral("Procedi"), QStringLiteral("verifica la dichiarazione scelta e passa al passo 2"), sceltaDichiarazione,
              [](Ambiente &a) {
                  // The checks follow the order of events: the verification opened, the step
                  // changed, the label counts one declaration. The last holds only as long as the
                  // rows of dichiarazioneCorretta pass the verification.
                  expForm *e = procedura(a);
                  if (!a.dialoghi.contains(QLatin1String("Verifica"))) return QStringLiteral("nessuna verifica (%1)").arg(a.dialoghi.join(QLatin1Char(',')));
                  if (!e->passo[1]->isVisible()) return QStringLiteral("resta al passo 1");
                  return e->labDic[0]->text() == QLatin1String("Una dichiarazione esportabile")
                             ? QString()
                             : QStringLiteral("il passo 2 dice \"%1\"").arg(e->labDic[0]->text());
              })
             .conDialogo([](QDialog *d, Ambiente &) { return corsaVerifica(d); }),
         chiudi(QStringLiteral("Chiudi"))});
    b.finestre << Finestra(
        QStringLiteral("esportazione, passo 2"), secondoPasso(esporta),
        {Caso(QStringLiteral("Torna a selezione"), QStringLiteral("torna al passo 1, il fuoco su \"Procedi\""), {},
              [](Ambiente &a) {
                  expForm *e = procedura(a);
                  // Both panels are looked at: showing the first without hiding the second would
                  // not be a return to step 1.
                  if (!e->passo[0]->isVisible() || e->passo[1]->isVisible()) return QStringLiteral("resta al passo 2");
                  return QApplication::focusWidget() == e->slb[0] ? QString() : QStringLiteral("il fuoco non è su \"Procedi\"");
              }),
         Caso(QStringLiteral("Estrai"), QStringLiteral("chiede il file e vi esporta la dichiarazione"),
              [nome = cartella + QStringLiteral("/Esportata.000")](Ambiente &) {
                  // A file left by an earlier run would satisfy the check that the export wrote
                  // one. The result of remove() is ignored, since usually there is nothing to
                  // delete.
                  QFile::remove(nome);
                  return QString();
              },
              [](Ambiente &a) {
                  expForm *e = procedura(a);
                  // dialogoFile() gives back a check, called at once on the same environment; only
                  // whether it passed is used. The file and the wizard's own outcome come after
                  // it, since neither means much if no name was asked for.
                  if (!dialogoFile(MsgRecord::SaveFile)(a).isEmpty()) return QStringLiteral("nessuna finestra di salvataggio");
                  if (!QFileInfo::exists(e->nomeFile)) return QStringLiteral("nessun file %1").arg(e->nomeFile);
                  return e->ultimoEsito.stato == esporta::Stato::Completata ? QString() : QStringLiteral("esportazione: %1").arg(e->labStatus->text());
              })
             .conFile(cartella + QStringLiteral("/Esportata.000")),
         chiudi(QStringLiteral("Chiudi"))});

    // ---- the log of exports (a window of the work area)
    b.finestre << Finestra(QStringLiteral("esportazioni effettuate"), dalMenu(QStringLiteral("sme0"), "expList"),
                           {elimina(QStringLiteral("Elimina"), QStringLiteral("expTab")), chiudi(QStringLiteral("Chiudi"))});

    // ---- the import
    const strade::Uso importa = dallaVoce(QStringLiteral("smI0"), "Importa");
    // "Avvia importazione" is off until a file is chosen and checked: its row is below.
    b.finestre << Finestra(QStringLiteral("importazione"), importa,
                           {Caso(QStringLiteral("Sfoglia"), QStringLiteral("chiede il file da importare"), {}, dialogoFile(MsgRecord::OpenFile))
                                .conFile(QString()),
                            chiudi(QStringLiteral("Chiudi"))},
                           {QStringLiteral("Avvia importazione")});
    // A file chosen and checked: "Avvia importazione" on.
    const strade::Uso scelto = [importa, nome = file.importabile()](const std::function<void(QWidget *)> &dentro) {
        // The name is queued before the click, because the file dialog asked for by the click
        // takes its answer from there. The button being enabled shows that the file passed the
        // check; otherwise `dentro` is not called.
        return importa([&](QWidget *w) {
            auto *i = static_cast<Importa *>(w);
            MsgService::pushFileName(nome);
            QTest::mouseClick(i->slb[0], Qt::LeftButton);
            pompa();
            if (i->slb[1]->isEnabled()) dentro(w);
        });
    };
    b.finestre << Finestra(QStringLiteral("importazione, file verificato"), scelto,
                           {Caso(QStringLiteral("Avvia importazione"), QStringLiteral("importa la dichiarazione"),
                                 contaRighe(QStringLiteral("SezAnag"), QStringLiteral("codFisc = '12345678903'"), false), righeCambiate(1)),
                            Caso(QStringLiteral("Sfoglia"), QStringLiteral("chiede un altro file"), {}, dialogoFile(MsgRecord::OpenFile))
                                .conFile(QString()),
                            chiudi(QStringLiteral("Chiudi"))});
    // A file whose check value was changed by hand: the notice after the check.
    const strade::Uso avviso = [importa, nome = file.rimaneggiato()](const std::function<void(QWidget *)> &dentro) {
        // Two windows are nested here: the import window, and the notice opened by a click inside
        // it. `fatto` carries out the result of the inner one, as the import window opening does
        // not tell whether the notice appeared.
        bool fatto = false;
        importa([&](QWidget *w) {
            auto *i = static_cast<Importa *>(w);
            fatto = modale(
                [i, nome] {
                    MsgService::pushFileName(nome);
                    QTest::mouseClick(i->slb[0], Qt::LeftButton);
                },
                "ImportAlert")(dentro);
        });
        return fatto;
    };
    b.finestre << Finestra(QStringLiteral("avviso dell'importazione"), avviso, {chiudi(QStringLiteral("Chiudi"))});

    // ---- last year's firms: the previous year's database linked first
    const strade::Uso anagrafiche = conAnnoPrecedente(file.annoPrima(), dallaVoce(QStringLiteral("smI10"), "importAnag"));
    b.finestre << Finestra(QStringLiteral("anagrafiche dell'anno precedente"), anagrafiche,
                           {Caso(QStringLiteral("Importa"), QStringLiteral("copia le ditte dell'anno precedente"),
                                 contaRighe(QStringLiteral("Ditte"), QStringLiteral("codFisc = '00743110157'"), false), righeCambiate(1)),
                            chiudi(QStringLiteral("Annulla"))});

    // ---- the database linking, the previous year's database linked
    const strade::Uso collega = conAnnoPrecedente(file.annoPrima(), dallaVoce(QStringLiteral("smu21"), "Connetti"));
    auto diConnetti = [](Ambiente &a) { return qobject_cast<Connetti *>(a.finestra.data()); };
    // The third case needs a linked archive to remove, which is why this use starts the program
    // again with last year's database. The two "Sfoglia" buttons share a caption, so the name in
    // brackets tells them apart.
    b.finestre << Finestra(
        QStringLiteral("collega archivi"), collega,
        {Caso(QStringLiteral("Sfoglia [slb0]"), QStringLiteral("chiede l'archivio dell'anno"), {}, dialogoFile(MsgRecord::OpenFile)).conFile(QString()),
         Caso(QStringLiteral("Sfoglia [slb1]"), QStringLiteral("chiede l'archivio dell'anno precedente"), {}, dialogoFile(MsgRecord::OpenFile))
             .conFile(QString()),
         Caso(QStringLiteral("Rimuovi collegamento"), QStringLiteral("toglie l'archivio dell'anno precedente"),
              [diConnetti](Ambiente &a) { return diConnetti(a)->slt[1]->Text().isEmpty() ? QStringLiteral("nessun archivio collegato") : QString(); },
              [diConnetti](Ambiente &a) {
                  Connetti *c = diConnetti(a);
                  return c->slt[1]->Text().isEmpty() ? QString() : QStringLiteral("mostra ancora %1").arg(c->slt[1]->Text());
              }),
         Caso(QStringLiteral("Collega"), QStringLiteral("collega gli archivi e chiude"), {}, chiusa),
         chiudi(QStringLiteral("Annulla"))});

    // ---- the print dialogs
    auto diStampa = [](Ambiente &a) { return qobject_cast<prnDich *>(a.finestra.data()); };
    // This and the next count over the same boxes, those visible and enabled, so equal numbers
    // mean that all are ticked. With 8 boxes, one of them disabled, ticking the other 7 gives 7
    // and 7; the disabled one cannot spoil the comparison.
    auto spunte = [](prnDich *p) {
        int n = 0;
        for (QCheckBox *c : p->findChildren<QCheckBox *>())
            if (c->isVisible() && c->isEnabled() && c->isChecked()) ++n;
        return n;
    };
    auto caselle = [](prnDich *p) {
        int n = 0;
        for (QCheckBox *c : p->findChildren<QCheckBox *>())
            if (c->isVisible() && c->isEnabled()) ++n;
        return n;
    };
    b.finestre << Finestra(
        QStringLiteral("stampa della dichiarazione"), dallaVoce(QStringLiteral("smp0"), "prnDich"),
        {Caso(QStringLiteral("Seleziona dichiarazione"), QStringLiteral("apre la lista delle dichiarazioni"), {}, apertoDialogo(QStringLiteral("listDic"))),
         Caso(QStringLiteral("Seleziona tutte"), QStringLiteral("spunta tutte le sezioni"),
              [diStampa, spunte, caselle](Ambiente &a) {
                  prnDich *p = diStampa(a);
                  // If every box were already ticked, the check would pass without the button
                  // doing anything, so the first ticked one is cleared. With none ticked there is
                  // nothing to clear, and with no boxes at all 0 < 0 is false and the case is
                  // reported.
                  for (QCheckBox *c : p->findChildren<QCheckBox *>())
                      if (c->isVisible() && c->isEnabled() && c->isChecked()) {
                          // Without a position QTest clicks the centre of the widget, which in a
                          // box wider than its label can fall outside the part that reacts; 6
                          // pixels from the left edge is on the square itself.
                          QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
                          break;
                      }
                  return spunte(p) < caselle(p) ? QString() : QStringLiteral("nessuna sezione da spuntare");
              },
              [diStampa, spunte, caselle](Ambiente &a) {
                  prnDich *p = diStampa(a);
                  return spunte(p) == caselle(p) ? QString() : QStringLiteral("%1 sezioni su %2").arg(spunte(p)).arg(caselle(p));
              }),
         Caso(QStringLiteral("Deseleziona tutte"), QStringLiteral("toglie tutte le spunte"),
              [diStampa, spunte](Ambiente &a) { return spunte(diStampa(a)) > 0 ? QString() : QStringLiteral("nessuna sezione spuntata"); },
              [diStampa, spunte](Ambiente &a) {
                  // The preparation asked for at least one tick, so a count of 0 here is the work
                  // of the button.
                  const int n = spunte(diStampa(a));
                  return n == 0 ? QString() : QStringLiteral("%1 sezioni spuntate").arg(n);
              }),
         Caso(QStringLiteral("Stampa"), QStringLiteral("stampa la dichiarazione e la apre"), {}, fileAperto(QStringLiteral(".pdf"))),
         chiudi(QStringLiteral("Chiudi"))});
    b.finestre << Finestra(QStringLiteral("stampa dell'elenco"), dallaVoce(QStringLiteral("smp10"), "prnList"),
                           {Caso(QStringLiteral("Stampa"), QStringLiteral("stampa l'elenco e lo apre"), {}, fileAperto(QStringLiteral(".pdf"))),
                            chiudi(QStringLiteral("Chiudi"))});

    // ---- windows without a button that takes the focus: the about box (any key closes
    // it), the home page, a pick list (its buttons are the mouse's; Enter in its list picks)
    b.finestre << Finestra(QStringLiteral("informazioni"), dallaVoce(QStringLiteral("smh3"), "infoForm"), {});
    // The home page belongs to the main window, so nothing is opened: the use hands over the page
    // if it is visible and gives false if not.
    b.finestre << Finestra(QStringLiteral("pagina iniziale"),
                           [](const std::function<void(QWidget *)> &dentro) {
                               Logo *l = mainForm::instance() ? mainForm::instance()->logo() : nullptr;
                               if (!l || !l->isVisible()) return false;
                               dentro(l);
                               return true;
                           },
                           {});
    // The list is opened from the wizard's first step with slb[2], the same button that
    // sceltaDichiarazione clicks.
    b.finestre << Finestra(QStringLiteral("lista delle dichiarazioni"),
                           modaleDal(esporta, [](QWidget *w) -> QWidget * { return static_cast<expForm *>(w)->slb[2]; }, "listDic"), {});
    return b;
}

} // namespace invio
