// The sheets with code grids and their modules: the vehicle sheets AUT, ROT and FRA, the
// RAEE sheets TRA and CR, the packaging sheet IMB, and the modules RT, DR, TE and MG of
// each family.
#include "invio.h"
#include "moduleFrame.h"
#include <QApplication>

namespace invio {

namespace {

Banco famiglie(const QString &cartella, bool schede, bool moduli)
{
    const strade::Famiglia f = strade::famiglie(cartella);
    Banco b = daFamiglia(f);

    struct Scheda {
        const char *nome, *tavola, *sigla;
    };
    const Scheda elenco[] = {{"AUT", "SezVfu", "VEIC"}, {"ROT", "SezVfu", "VEIC"}, {"FRA", "SezVfu", "VEIC"},
                             {"TRA", "SezRaee", "RAEE"}, {"CR", "SezRaee", "RAEE"}, {"IMB", "SezImb", "IMB"}};
    for (const Scheda &s : elenco) {
        if (!schede) break;
        const strade::Finestra sf = f.finestra(QString::fromLatin1(s.nome));
        QList<Caso> casi;
        for (const char *m : {"RT", "DR", "TE", "MG"}) {
            const QString sigla = QStringLiteral("%1-%2").arg(QLatin1String(m), QLatin1String(s.sigla));
            casi << Caso(QStringLiteral("Moduli ") + sigla, QStringLiteral("apre il modulo sotto la scheda"), {},
                         [sigla](Ambiente &) {
                             for (QWidget *w : QApplication::allWidgets())
                                 if (auto *m = qobject_cast<moduleFrame *>(w);
                                     m && m->isVisible() && m->descrittore().titolo.startsWith(QStringLiteral("Modulo %1 ").arg(sigla)))
                                     return QString();
                             return QStringLiteral("nessun modulo %1").arg(sigla);
                         });
        }
        casi << salva(QStringLiteral("Salva scheda"), sf) << elimina(QStringLiteral("Elimina scheda"), QString::fromLatin1(s.tavola))
             << chiudi(QStringLiteral("Chiudi"));
        b.finestre << Finestra(QString::fromLatin1(s.nome), sf.usa, casi);
    }
    for (const char *famiglia : {"VEIC", "RAEE", "IMB"})
        for (const char *m : {"RT", "DR", "TE", "MG"}) {
            if (!moduli) break;
            const QString nome = QStringLiteral("%1-%2").arg(QLatin1String(m), QLatin1String(famiglia));
            const strade::Finestra sf = f.finestra(nome);
            // An MG module of a code is the one of its code: no new one.
            b.finestre << Finestra(nome, sf.usa, righeModulo(sf, qstrcmp(m, "MG") != 0));
        }
    return b;
}

} // namespace

Banco schedeFamiglie(const QString &cartella) { return famiglie(cartella, true, false); }
Banco moduliFamiglie(const QString &cartella) { return famiglie(cartella, false, true); }

} // namespace invio
