// The waste windows: the sheets RIF, INT and MAT, their docked list of sheets and waste
// tree, the modules RT, DR, TE, MG and RE of a RIF sheet and UO, UD of an INT sheet, and
// the list of an MG module's plants.
#include "invio.h"
#include "mainForm.h"
#include "mgWindow.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "slxButton.h"
#include <QApplication>
#include <QTreeWidget>
#include <QtTest>

namespace invio {

namespace {

// A window of class `classe` shown (docked below the sheet).
std::function<QString(Ambiente &)> mostrata(const char *classe, const QString &titolo = QString())
{
    return [classe, titolo](Ambiente &) {
        for (QWidget *w : QApplication::allWidgets())
            if (w->inherits(classe) && w->isVisible() &&
                (titolo.isEmpty() || (qobject_cast<moduleFrame *>(w) && static_cast<moduleFrame *>(w)->descrittore().titolo.startsWith(titolo))))
                return QString();
        return QStringLiteral("nessuna finestra %1 %2").arg(QLatin1String(classe), titolo);
    };
}

} // namespace

// The rows of a module window (every family's): its save, a new module, its delete, its close.
QList<Caso> righeModulo(const strade::Finestra &sf, bool nuovo)
{
    QList<Caso> casi{salva(QStringLiteral("Salva modulo"), sf)};
    if (nuovo)
        casi << Caso(QStringLiteral("Nuovo modulo"), QStringLiteral("mostra un modulo nuovo"),
                     [](Ambiente &a) {
                         auto *m = qobject_cast<moduleFrame *>(a.finestra.data());
                         return m && m->idModulo() != 0 ? QString() : QStringLiteral("nessun modulo mostrato");
                     },
                     [](Ambiente &a) {
                         auto *m = qobject_cast<moduleFrame *>(a.finestra.data());
                         if (!m || !m->isVisible()) return QStringLiteral("il modulo si è chiuso");
                         if (m->idModulo() != 0) return QStringLiteral("mostra ancora il modulo %1").arg(m->idModulo());
                         return nienteScritto(a);
                     });
    casi << Caso(QStringLiteral("Elimina modulo"), QStringLiteral("elimina il modulo dopo la conferma"),
                 [](Ambiente &a) {
                     auto *m = qobject_cast<moduleFrame *>(a.finestra.data());
                     if (!m || m->idModulo() == 0) return QStringLiteral("nessun modulo mostrato");
                     const ModuleDescriptor &d = m->descrittore();
                     return contaRighe(d.tabella, QStringLiteral("%1 = %2").arg(d.chiave).arg(m->idModulo()))(a);
                 },
                 righeCambiate(-1), {{QStringLiteral("sei sicuro?"), vbYes}});
    casi << chiudi(QStringLiteral("Chiudi"));
    return casi;
}

Banco rifiuti(const QString &cartella)
{
    const strade::Famiglia f = strade::rifiuti(cartella);
    Banco b = daFamiglia(f);

    struct Scheda {
        const char *nome, *tavola, *lista;
        QStringList moduli;
    };
    const Scheda schede[] = {
        {"RIF", "SezRif", "Apre lista delle schede RIF inserite",
         {QStringLiteral("Moduli RT"), QStringLiteral("Moduli RE"), QStringLiteral("Moduli TE"), QStringLiteral("Moduli DR"),
          QStringLiteral("Modulo MG")}},
        {"INT", "SezInt", "Apre lista delle schede INT inserite", {QStringLiteral("Moduli UO"), QStringLiteral("Moduli UD")}},
    };
    for (const Scheda &s : schede) {
        const strade::Finestra sf = f.finestra(QString::fromLatin1(s.nome));
        // The list of the sheets and the waste table beside the code are picture buttons,
        // which take no focus (their click and their key leave it in the code being typed):
        // no Enter reaches them.
        QList<Caso> casi;
        for (const QString &m : s.moduli) {
            const QString titolo = QStringLiteral("Modulo ") + m.section(QLatin1Char(' '), 1);
            casi << Caso(m, QStringLiteral("apre il modulo sotto la scheda"), {}, mostrata("moduleFrame", titolo));
        }
        casi << salva(QStringLiteral("Salva scheda"), sf) << nuovoRecord(QStringLiteral("Nuova scheda"), sf)
             << elimina(QStringLiteral("Elimina scheda"), QString::fromLatin1(s.tavola)) << chiudi(QStringLiteral("Chiudi"));
        b.finestre << Finestra(QString::fromLatin1(s.nome), sf.usa, casi);
    }

    const strade::Finestra mat = f.finestra(QStringLiteral("MAT"));
    b.finestre << Finestra(QStringLiteral("MAT"), mat.usa,
                           {salva(QStringLiteral("Salva"), mat),
                            Caso(QStringLiteral("Elimina"), QStringLiteral("cancella la scheda dopo la conferma"),
                                 contaRighe(QStringLiteral("SezAnag"), QStringLiteral("coalesce(msQta01, 0) <> 0")), righeCambiate(-1),
                                 {{QStringLiteral("sei sicuro?"), vbYes}}),
                            chiudi(QStringLiteral("Chiudi"))});

    for (const char *m : {"RT", "DR", "TE", "MG", "RE", "UO", "UD"}) {
        const strade::Finestra sf = f.finestra(QString::fromLatin1(m));
        b.finestre << Finestra(QString::fromLatin1(m), sf.usa, righeModulo(sf, true));
    }

    // The docked list of RIF sheets and the waste tree, from the buttons beside the code, and
    // a module's list of modules, from the button above its body: their buttons are the
    // mouse's and their keys' (Enter in a list picks).
    const strade::Uso rif = f.finestra(QStringLiteral("RIF")).usa;
    auto agganciata = [rif](const QString &pulsante, const char *classe) -> strade::Uso {
        return [rif, pulsante, classe](const std::function<void(QWidget *)> &dentro) {
            bool fatto = false;
            rif([&](QWidget *w) {
                slxButton *b = nullptr;
                for (slxButton *x : w->findChildren<slxButton *>())
                    if (x->isVisible() && x->Caption().isEmpty() && x->toolTip() == pulsante) b = x;
                if (!b) return;
                QTest::mouseClick(b, Qt::LeftButton);
                pompa();
                for (QWidget *x : QApplication::allWidgets())
                    if (x->inherits(classe) && x->isVisible() && !fatto) {
                        fatto = true;
                        dentro(x);
                    }
            });
            return fatto;
        };
    };
    b.finestre << Finestra(QStringLiteral("lista delle schede RIF"), agganciata(QStringLiteral("Apre lista delle schede RIF inserite"), "listRif"), {});
    b.finestre << Finestra(QStringLiteral("albero dei rifiuti"), agganciata(QStringLiteral("Apre tabella rifiuti"), "rifTree"), {});
    const strade::Uso rt = f.finestra(QStringLiteral("RT")).usa;
    b.finestre << Finestra(QStringLiteral("lista dei moduli"),
                           modaleDal(rt, [](QWidget *w) -> QWidget * { return w->findChild<slxButton *>(QStringLiteral("slbLista")); }, "listMod"),
                           {});

    // The MG module's list of plants, opened with the button beside the plant.
    const strade::Uso mg = f.finestra(QStringLiteral("MG")).usa;
    const strade::Uso lista = [mg](const std::function<void(QWidget *)> &dentro) {
        return mg([&](QWidget *w) {
            auto *m = static_cast<MG_SP *>(w);
            QWidget *b = m->findChild<slxButton *>(QStringLiteral("slbLista"));
            if (!b) return;
            QTest::mouseClick(b, Qt::LeftButton);
            pompa();
            if (m->panList->isVisible()) dentro(w);
        });
    };
    auto pannello = [](Ambiente &a) -> MG_SP * { return qobject_cast<MG_SP *>(a.finestra.data()); };
    b.finestre << Finestra(
        QStringLiteral("MG (elenco)"), lista,
        {Caso(QStringLiteral("Seleziona"), QStringLiteral("mostra il modulo scelto, l'elenco si chiude"),
              [pannello](Ambiente &a) {
                  MG_SP *m = pannello(a);
                  // The other plant of the list chosen with the arrow.
                  const int i = m->lvMG->indexOfTopLevelItem(m->lvMG->currentItem());
                  QTest::keyClick(m->lvMG, i + 1 < m->lvMG->topLevelItemCount() ? Qt::Key_Down : Qt::Key_Up);
                  QTreeWidgetItem *it = m->lvMG->currentItem();
                  a.nome = it ? it->text(0) : QString();
                  a.numero = m->idModulo();
                  return it ? QString() : QStringLiteral("nessun impianto nell'elenco");
              },
              [pannello](Ambiente &a) {
                  MG_SP *m = pannello(a);
                  if (!m || !m->isVisible()) return QStringLiteral("il modulo si è chiuso");
                  if (m->panList->isVisible()) return QStringLiteral("l'elenco resta aperto");
                  if (m->idModulo() == a.numero) return QStringLiteral("mostra ancora il modulo %1 (scelto %2)").arg(a.numero).arg(a.nome);
                  return QString();
              }),
         Caso(QStringLiteral("Chiudi [slb6]"), QStringLiteral("chiude l'elenco, il modulo resta"),
              [pannello](Ambiente &a) {
                  a.numero = pannello(a)->idModulo();
                  return QString();
              },
              [pannello](Ambiente &a) {
                  MG_SP *m = pannello(a);
                  if (!m || !m->isVisible()) return QStringLiteral("il modulo si è chiuso");
                  if (m->panList->isVisible()) return QStringLiteral("l'elenco resta aperto");
                  return m->idModulo() == a.numero ? QString() : QStringLiteral("mostra un altro modulo");
              })},
        {QStringLiteral("Salva modulo"), QStringLiteral("Nuovo modulo"), QStringLiteral("Elimina modulo"), QStringLiteral("Chiudi [slbChiudi]")});
    return b;
}

} // namespace invio
