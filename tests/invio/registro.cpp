// The registry's windows: SA1, SA-AUT, SA-RIC, the register of firms with its edit panel,
// the registration, the summary sheet, SA-RIC's list of codes; a pick list.
#include "invio.h"
#include "Anagrafiche.h"
#include "SA2.h"
#include "SA_RIC.h"
#include "SezAnag.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "printInit.h"
#include "registryInit.h"
#include "tbButton.h"
#include <QTreeWidget>
#include <QtTest>

namespace invio {

namespace {

// The register of firms, the firm 12345678903 in its edit panel ("Modifica").
strade::Uso ditte(bool pannello)
{
    const strade::Uso usa = modale([] { modal->showDitte(Value()); }, "Anagrafiche");
    return [usa, pannello](const std::function<void(QWidget *)> &dentro) {
        return usa([&](QWidget *w) {
            auto *a = static_cast<Anagrafiche *>(w);
            if (pannello) {
                for (int i = 0; i < a->lv->topLevelItemCount(); ++i)
                    if (a->lv->topLevelItem(i)->text(0) == QLatin1String("12345678903")) a->lv->setCurrentItem(a->lv->topLevelItem(i));
                QTest::mouseClick(a->tbb[1], Qt::LeftButton);
                pompa();
                if (!a->pannelloAperto()) return;
            }
            dentro(w);
        });
    };
}

} // namespace

Banco registro(const QString &cartella)
{
    const strade::Famiglia f = strade::registro(cartella);
    Banco b = daFamiglia(f);
    b.programma.registra = [] {
        registraFinestreRegistry();
        registraFinestreStampa();
    };

    const strade::Finestra sa1 = f.finestra(QStringLiteral("SA1"));
    b.finestre << Finestra{QStringLiteral("SA1"), sa1.usa, {salva(QStringLiteral("Salva"), sa1)}};

    for (const auto &[nome, tavola] : {qMakePair(QStringLiteral("SA-AUT"), QStringLiteral("SaAut")),
                                       qMakePair(QStringLiteral("SA-RIC"), QStringLiteral("SezRic"))}) {
        const strade::Finestra s = f.finestra(nome);
        b.finestre << Finestra{nome, s.usa,
                               {salva(QStringLiteral("Salva"), s), nuovoRecord(QStringLiteral("Nuova"), s),
                                elimina(QStringLiteral("Elimina"), tavola), chiudi(QStringLiteral("Chiudi"))}};
    }

    // The register of firms: its list is worked by the mouse and by the keys of the list
    // (Enter picks); its edit panel has its buttons.
    b.finestre << Finestra{QStringLiteral("elenco delle ditte"), ditte(false), {}};
    const strade::Finestra anag = f.finestra(QStringLiteral("ditte"));
    b.finestre << Finestra{QStringLiteral("ditta in modifica"), ditte(true),
                           {salva(QStringLiteral("Salva"), anag),
                            {QStringLiteral("Chiudi"), QStringLiteral("chiude il pannello, l'elenco resta"), {},
                             [](Ambiente &a) -> QString {
                                 auto *w = qobject_cast<Anagrafiche *>(a.finestra.data());
                                 if (!w || !w->isVisible()) return QStringLiteral("l'elenco si è chiuso");
                                 return w->pannelloAperto() ? QStringLiteral("il pannello resta aperto") : QString();
                             }}}};

    const strade::Finestra reg = f.finestra(QStringLiteral("registrazione"));
    const strade::Uso registrazione = modale([] { mainForm::instance()->voce(QStringLiteral("smu20"))->trigger(); }, "Registra");
    b.finestre << Finestra{QStringLiteral("registrazione"), registrazione,
                           {salva(QStringLiteral("Registra"), reg), chiudi(QStringLiteral("Chiudi"))}};

    // The summary sheet, from SA1's "Riepilogo" (a button of its toolbar, worked by the mouse).
    const strade::Uso riepilogo = modaleDal(sa1.usa, [](QWidget *w) { return static_cast<SezAnag *>(w)->tbb[4]; }, "SA2");
    b.finestre << Finestra{QStringLiteral("riepilogo"), riepilogo,
                           {{QStringLiteral("Stampa scheda"), QStringLiteral("stampa la scheda e la apre"), {}, fileAperto(QStringLiteral(".pdf"))},
                            chiudi(QStringLiteral("Chiudi scheda"))}};

    // SA-RIC's codes of the fractions, from the button beside the fraction.
    const strade::Uso aiuto =
        modaleDal(f.finestra(QStringLiteral("SA-RIC")).usa, [](QWidget *w) { return static_cast<SA_RIC *>(w)->tbb; }, "SA_RIC_HELP");
    b.finestre << Finestra{QStringLiteral("codici delle frazioni"), aiuto, {chiudi(QStringLiteral("Chiudi"))}};

    // The list of activity codes, from the button beside SA1's activity: a pick list, its
    // buttons the mouse's (Enter in its list picks).
    const strade::Uso attivita = modaleDal(sa1.usa, [](QWidget *w) { return static_cast<SezAnag *>(w)->tbb[8]; }, "listAtt");
    b.finestre << Finestra{QStringLiteral("lista delle attività"), attivita, {}};
    return b;
}

} // namespace invio
