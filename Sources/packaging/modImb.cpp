/*
 * Sets up the module windows of the packaging family. The delivery window extends the shared code
 * module with one checkbox that is tied to a single waste code and follows the module through
 * display, reset and save by way of the mbFlag column. The rest is configuration: one function
 * supplies the tables, rules and colours, four small functions derive a window descriptor each
 * from it, and a single constant bundles them all for registration with the sheet dock.
 */
#include "modImb.h"
#include "legameColonna.h"
#include "bandaCodici.h"
#include "sheetDock.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "modFunz.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QSignalBlocker>

const QString DR_IMB::codiceAlluminio = QStringLiteral("150104");

DR_IMB::DR_IMB(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent)
    : DR_CODICE(famiglia, d, dock, parent)
{
    Alluminio = new QCheckBox(QStringLiteral("Barrare se si tratta di Alluminio"), sllQuantita);
    Alluminio->setObjectName(QStringLiteral("Alluminio"));
    // The text to the left of the box.
    Alluminio->setLayoutDirection(Qt::RightToLeft);
    Alluminio->hide();
    Alluminio->installEventFilter(this);
    // QCheckBox emits clicked for the user's own action and not for setChecked, so filling the box
    // from code does not mark the module as changed.
    connect(Alluminio, &QCheckBox::clicked, this, [this] {
        if (!caricamento()) segnaModifica();
    });
    // This hook is the one place from which the box can become visible; the other paths in the
    // class only hide it.
    banda->dopoCaricamento = [this] { aggiornaAlluminio(); };
}

void DR_IMB::aggiornaAlluminio()
{
    // The code is asked for only when the band is not empty. With "150104" the box appears, with
    // "150101" it goes away. Hiding leaves the tick as it is, and scriviModulo still writes it.
    Alluminio->setVisible(!banda->vuota() && banda->codice() == codiceAlluminio);
}

bool DR_IMB::eventFilter(QObject *o, QEvent *e)
{
    // Enter on the box moves on like Tab.
    if (o == Alluminio && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            slxForm::sendTab(true);
            // Returning true consumes the key, so neither the box nor the base class handles it a
            // second time.
            return true;
        }
    }
    return DR_CODICE::eventFilter(o, e);
}

void DR_IMB::disponiPagina(const QSize &size)
{
    DR_CODICE::disponiPagina(size);
    if (Alluminio) Alluminio->setGeometry(440, 8, 300, 22);
}

void DR_IMB::abilitaLista(bool piena)
{
    DR_CODICE::abilitaLista(piena);
    // A filled list does not show the box again here, because that depends on the code in the band
    // and is left to aggiornaAlluminio.
    if (!piena) Alluminio->hide();
}

void DR_IMB::mostraModulo(bool conFocus)
{
    DR_CODICE::mostraModulo(conFocus);
    const QSignalBlocker b(Alluminio);
    // 1 ticked, 0 not; anything else held as read.
    legame::caricaScelta({Alluminio}, {Value(1)}, Value(0), rs().field(QStringLiteral("mbFlag")));
}

void DR_IMB::nuovoModulo(bool conFocus)
{
    {
        // The blocker lives only in this inner block, so signals work again when the base class
        // takes over. The codes 1 and 0 must match those in mostraModulo, since scriviModulo
        // writes both new and existing modules through the same call.
        const QSignalBlocker b(Alluminio);
        Alluminio->setChecked(false);
        legame::codiciScelta({Alluminio}, {Value(1)}, Value(0));
    }
    DR_CODICE::nuovoModulo(conFocus);
}

bool DR_IMB::scriviModulo(Recordset &r, bool nuovo)
{
    // If the base class refuses, the && stops there and mbFlag is not set.
    return DR_CODICE::scriviModulo(r, nuovo) && r.setField(QStringLiteral("mbFlag"), legame::valoreScelta({Alluminio}));
}

namespace moduliImballaggi {

const codicimod::Famiglia &famiglia()
{
    // Built once, on the first call; every later call returns the same object, so references to it
    // stay valid.
    static const codicimod::Famiglia f = [] {
        codicimod::Famiglia x;
        x.tipoScheda = QStringLiteral("IMB");
        x.tabellaSchede = QStringLiteral("SezImb");
        x.tabellaModuli = QStringLiteral("ModImb");
        x.chiaveModuli = QStringLiteral("mbID");
        x.colonnaScheda = QStringLiteral("siID");
        x.tabellaRighe = QStringLiteral("RecImb");
        x.tabellaOperazioni = QStringLiteral("RecModImb");
        x.chiaveOperazioni = QStringLiteral("rmiID");
        x.codTypeCatalogo = 31;
        x.catalogoConRifiuti = true;
        x.regola = codicimod::Regola::Presenza;
        x.regolaPrimo = codicimod::RegolaPrimo::Presenza;
        x.condizioneRicevuti = QStringLiteral("Posizione < 3");
        // The column serves two windows: it holds the sheet's group for RT-IMB and the aluminium
        // tick for DR-IMB.
        x.colonnaGruppo = QStringLiteral("mbFlag");
        x.coloreSfondo = QStringLiteral("#FFFFC0");
        x.coloreBande = QStringLiteral("#F0E68C");
        x.coloreTesto = QStringLiteral("#804000");
        x.grigliaSfondo = QStringLiteral("#FFFFC0");
        x.grigliaTesto = QStringLiteral("#202020");
        x.grigliaFisso = QStringLiteral("#F0E68C");
        x.grigliaTestoFisso = QStringLiteral("#804000");
        x.grigliaTestoDescrizione = QStringLiteral("#202020");
        return x;
    }();
    return f;
}

namespace {

ModuleDescriptor rt()
{
    ModuleDescriptor d = RT_CODICE::descrittore(famiglia(), QStringLiteral("RT-IMB"), true);
    d.codiceFiglio = 41;
    d.titolo = QStringLiteral("Modulo RT-IMB - Rifiuti da imballaggi ricevuti da terzi");
    d.helpId = 0;
    // Always a firm or body: no private side, no Privati column; in order of entry.
    d.ordine = famiglia().chiaveModuli;
    d.privati = TipoPrivati::Nessuno;
    d.controparte.lati = LatoItalia | LatoEstero;
    d.controparte.etichettaLati = QStringLiteral("Origine del rifiuto:");
    return d;
}

ModuleDescriptor dr()
{
    ModuleDescriptor d = DR_CODICE::descrittore(famiglia(), QStringLiteral("DR-IMB"));
    d.codiceFiglio = 42;
    d.titolo = QStringLiteral("Modulo DR-IMB - Rifiuti da imballaggi conferiti a terzi");
    d.helpId = 55;
    return d;
}

ModuleDescriptor te()
{
    ModuleDescriptor d = TE_CODICE::descrittore(famiglia(), QStringLiteral("TE-IMB"));
    d.codiceFiglio = 43;
    d.titolo = QStringLiteral("Modulo TE-IMB - Rifiuti di imballaggio trasportati da terzi");
    d.helpId = 57;
    return d;
}

ModuleDescriptor mg()
{
    ModuleDescriptor d = MG_CODICE::descrittore(famiglia(), QStringLiteral("MG-IMB"));
    // The window leaves formAttivo as the sheet set it (44).
    d.codiceFiglio = 0;
    d.titolo = QStringLiteral("Modulo MG-IMB - Modulo Gestione Rifiuti di Imballagio");
    d.helpId = 59;
    return d;
}

} // namespace

// A const at namespace scope is normally private to its source; the extern declaration in the
// header is what makes this one visible elsewhere.
const finestreCodice<DR_IMB> finestre{famiglia, rt, dr, te, mg};

} // namespace moduliImballaggi

void registraModuliImballaggi()
{
    using namespace moduliImballaggi;
    // The starting code must stay in step with sezImb::apriModulo, which computes the same numbers
    // as 38 + indice.
    registraModuliCodice(finestre, 41);
}
