#include "modCodice.h"
#include "modTE.h"
#include "bandaCodici.h"
#include "recordWindow.h"
#include "sheetDock.h"
#include "hNav.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "modMain.h"
#include "modFunz.h"
#include "dbClass.h"
#include "errinfo.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <QTabBar>
#include "slxGrid.h"
#include <QRadioButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
constexpr int margine = 8;
constexpr int altezzaCampo = 22;
constexpr int gapPannelli = 2;
constexpr int colQuantita = 240;
} // namespace

// ------------------------------------------------------------------ base

ModuleDescriptor modCodice::base(const codicimod::Famiglia &f, const QString &nome, int tipoMod, bool conGruppo)
{
    ModuleDescriptor d;
    d.tipoScheda = f.tipoScheda;
    d.nome = nome;
    d.caption = QStringLiteral("Modulo ") + nome;
    d.tipoMod = tipoMod;
    d.tabella = f.tabellaModuli;
    d.chiave = f.chiaveModuli;
    d.colonnePadre = {f.colonnaScheda, QStringLiteral("rifCod")};
    if (conGruppo && !f.colonnaGruppo.isEmpty()) {
        d.colonnePadre << f.colonnaGruppo;
        d.valoriPadre = [nome] {
            return Params{Value(idScheda), Value(bandaCodici::codiceDi(nome)), Value(bandaCodici::gruppoDi(nome))};
        };
    } else {
        d.valoriPadre = [nome] { return Params{Value(idScheda), Value(bandaCodici::codiceDi(nome))}; };
    }
    d.ordine = f.chiaveModuli;
    if (!f.tabellaOperazioni.isEmpty()) {
        d.righe.tabella = f.tabellaOperazioni;
        d.righe.chiave = f.chiaveOperazioni;
        d.righe.colonnaModulo = f.chiaveModuli;
    }
    return d;
}

modCodice::modCodice(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, bool ricevuti,
                       QWidget *parent)
    : moduleFrame(d, dock, parent), famiglia_(famiglia)
{
    // Under the title: above the list (ListaSopra) or at the top of the body.
    banda = new bandaCodici(this, famiglia, d.nome, d.tipoMod, ricevuti, lv ? static_cast<QWidget *>(this) : corpo);
    banda->abilitaControlli = [this](bool piena) { abilitaLista(piena); };
    pagina = new QWidget(corpo);
    pagina->setObjectName(QStringLiteral("pagina"));
    applicaPalette();
}

void modCodice::coloraGriglie(griglieOperazioni *ops) const
{
    const codicimod::Famiglia &f = famiglia_;
    // The grids take colours as 0x00BBGGRR.
    const auto vb = [](const QString &testo) {
        const QColor c(testo);
        return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    };
    if (!f.grigliaSfondo.isEmpty()) {
        for (slxGrid *g : ops->griglie()) {
            g->setBackColor(vb(f.grigliaSfondo));
            g->setBackColorBkg(vb(f.grigliaSfondo));
            g->setForeColor(vb(f.grigliaTesto));
            g->setBackColorFixed(vb(f.grigliaFisso));
            g->setForeColorFixed(vb(f.grigliaTestoFisso));
        }
    }
    // The description cells on the grids' own background, in the family's text colour.
    if (!f.grigliaTestoDescrizione.isEmpty()) ops->coloraDescrizioni(vb(f.grigliaTestoDescrizione));
}

void modCodice::applicaPalette()
{
    const codicimod::Famiglia &f = famiglia_;
    if (f.coloreSfondo.isEmpty()) return;
    const QColor sfondo(f.coloreSfondo), bande(f.coloreBande.isEmpty() ? f.coloreSfondo : f.coloreBande);
    const QColor testo(f.coloreTesto.isEmpty() ? QStringLiteral("#000040") : f.coloreTesto);
    QPalette p = palette();
    p.setColor(QPalette::Window, sfondo);
    p.setColor(QPalette::Button, bande);
    // Only the enabled states take the family's text colour: a disabled button keeps
    // the greyed text that tells it apart.
    p.setColor(QPalette::Active, QPalette::ButtonText, testo);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, testo);
    setPalette(p);
    setAutoFillBackground(true);
    sllTitolo->setBackColor(bande);
    sllTitolo->setForeColor(testo);
    sllBottoni->setBackColor(bande);
    sllBottoni->setForeColor(testo);
    banda->setBackColor(sfondo);
    banda->setForeColor(testo);
}

void modCodice::avviaConCodici()
{
    avvia();
    banda->riempi();
}

QWidget *modCodice::apriConCodici(modCodice *finestra)
{
    // Codes or modules that could not be read are never shown as none: no window.
    if (!moduleFrame::apriAgganciato(finestra)) return nullptr;
    // The module of the chosen code is on screen now: its first field has the focus, so
    // that a fiscal code typed at once lands there (the code box only chooses).
    finestra->fuocoAllApertura();
    return finestra;
}

bool modCodice::leggiAllApertura() { return banda->leggi() && moduleFrame::leggiAllApertura(); }

bool modCodice::completaApertura() { return banda->riempi(); }

void modCodice::disponiCorpo(const QSize &size)
{
    if (!banda) return;
    int y = 0;
    if (lv) {
        // The list moves down below the band.
        const int top = sllTitolo->height();
        banda->setGeometry(0, top, size.width(), banda->height());
        const int sotto = lv->geometry().bottom() + 1;
        const int yl = top + banda->height() + gapPannelli;
        lv->setGeometry(0, yl, size.width(), qMax(0, sotto - yl));
    } else {
        banda->setGeometry(0, 0, size.width(), banda->height());
        y = banda->height() + gapPannelli;
    }
    pagina->setGeometry(0, y, size.width(), qMax(0, size.height() - y));
    disponiPagina(pagina->size());
}

void modCodice::abilitaLista(bool piena)
{
    pagina->setEnabled(piena);
    if (!piena && avviata()) {
        // Nothing chosen: the module of the former code must not stay on screen.
        iniziaNuovo(false);
        btnNuovo->setEnabled(false);
    }
}

// ------------------------------------------------------------------ counterpart modules

modControparteCodice::modControparteCodice(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock,
                                             bool ricevuti, QWidget *parent)
    : moduloControparte(famiglia, d, dock, ricevuti, parent)
{
    creaControparte(this, pagina);
    sllQuantita = new slxLabel(QString(), pagina);
    sllQuantita->setObjectName(QStringLiteral("sll6"));
    sllQuantita->setAppearance(3);
    for (const CampoQuantita &q : moduleFrame::descrittore().quantita) qta.aggiungi(q, sllQuantita);
    cp->azzeraFamiglia = [this](bool) { qta.azzera(); };
    cp->latoApplicato = [this](counterpart::Lato, bool) { ridisponi(); };
}

void modControparteCodice::disponiPagina(const QSize &size)
{
    if (!cp) return;
    const int w = size.width();
    int y = disponiSoggetto(yControparte, w);
    const int hIt = cp->altezzaItalia();
    const int hEst = cp->altezzaEstero() + 4;
    const int hQta = altezzaCampo + 16;
    const bool estero = cp->lato() == counterpart::Lato::Estero;
    if (!corta()) {
        y = impilaSedi(y, w, hIt, hEst);
    } else if (estero) {
        // Short room: the two site panels share one place, the chosen side's shown.
        cp->pannelloItalia->hide();
        cp->pannelloEstero->setGeometry(0, y, w, hEst);
        cp->pannelloEstero->show();
        y += qMax(hIt, hEst) + gapPannelli;
    } else {
        cp->pannelloEstero->hide();
        cp->pannelloItalia->setGeometry(0, y, w, hIt);
        cp->pannelloItalia->show();
        y += qMax(hIt, hEst) + gapPannelli;
    }
    sllQuantita->setGeometry(0, y, w, hQta);
    cp->disponi();
    disponiNavigatore(w);
    for (campiQuantita::Campo &c : qta.campi) {
        c.etichetta->setGeometry(margine, 8, colQuantita - 8, altezzaCampo);
        c.slt->setGeometry(margine + colQuantita, 8, 120, altezzaCampo);
        if (c.kgt) c.kgt->setGeometry(margine + colQuantita + 124, 8, 56, altezzaCampo);
    }
}

// ------------------------------------------------------------------ RT

ModuleDescriptor RT_CODICE::descrittore(const codicimod::Famiglia &f, const QString &nome, bool conGruppo)
{
    ModuleDescriptor d = base(f, nome, 1, conGruppo);
    d.titoloLista = QStringLiteral("Lista dei moduli ") + nome;
    // Only DR keeps operation rows in the descriptor (MG's body has its own tables).
    d.righe = RigheOperazioni();
    // The private persons' module first, then the others in their order of creation.
    d.ordine = QStringLiteral("Privati, ") + f.chiaveModuli;
    d.controparte.lati = LatoPrivati | LatoItalia | LatoEstero;
    d.controparte.etichettaLati = QStringLiteral("Origine del rifiuto:");
    d.controparte.titoloSoggetto = QStringLiteral("Impresa o Ente che ha conferito il rifiuto");
    d.controparte.titoloItalia = QStringLiteral("Sede unità locale di provenienza del rifiuto (se di provenienza nazionale):");
    d.controparte.titoloEstero = QStringLiteral("Nel caso in cui il rifiuto sia di provenienza non nazionale indicare:");
    d.privati = TipoPrivati::PerCodice;
    d.valorePrivati = -1;
    d.regolaEstero = RegolaEstero::TipoTrattamento;
    d.colonnaTrattamento = QStringLiteral("discDep");
    // A foreign origin names its Reg. (CE) code as well as the treatment type.
    d.controparte.regCEConTrattamento = true;
    d.quantita = {{QStringLiteral("qtaMod"), QStringLiteral("umiMod"), QStringLiteral("Quantità ricevuta nell'anno:"), true, false}};
    d.altezzaCortaTwips = 7215;
    return d;
}

RT_CODICE::RT_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent)
    : modControparteCodice(famiglia, d, dock, true, parent)
{
    // After the block's own handling of the click, when it changed the side (Space on
    // "Privati" already chosen changes nothing).
    if (cp->optPrivati)
        connect(cp->optPrivati, &QRadioButton::clicked, this, [this] {
            if (cp->latoCambiato()) sceltaPrivati();
        });
    // "Privati" shows the private module of the code (or starts it): the block asks about the
    // module shown first, as a way out.
    if (!d.soggetti) return;
    // The subjects stand in their own strip; the private side is chosen there.
    sllSoggetto = new slxLabel(QStringLiteral("Soggetto che ha conferito il rifiuto:"), pagina);
    sllSoggetto->setObjectName(QStringLiteral("sll2"));
    sllSoggetto->setAppearance(3);
    const QString testi[3] = {QStringLiteral("Impresa o ente"), QStringLiteral("Privati"), QStringLiteral("Distributori")};
    for (int i = 0; i < 3; ++i) {
        optSoggetto[i] = new QRadioButton(testi[i], sllSoggetto);
        optSoggetto[i]->setObjectName(QStringLiteral("opt%1").arg(i));
        cp->opzioneAlClic(optSoggetto[i]);
        connect(optSoggetto[i], &QRadioButton::clicked, this, [this, i] { sceltaSoggetto(i); });
    }
    optSoggetto[0]->setChecked(true);
    if (cp->optPrivati) cp->optPrivati->hide();
    yControparte = altezzaCampo + 8 + gapPannelli;
}

void RT_CODICE::mostraSoggetto(int indice)
{
    soggetto_ = indice;
    if (!optSoggetto[0]) return;
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker b(optSoggetto[i]);
        optSoggetto[i]->setChecked(i == indice);
    }
}

void RT_CODICE::sceltaSoggetto(int indice)
{
    if (!optSoggetto[0] || indice < 0 || indice > 2) return;
    const int prima = soggetto_;
    if (indice == prima) {
        mostraSoggetto(indice);
        return;
    }
    if (caricamento()) {
        mostraSoggetto(indice);
        return;
    }
    const QPointer<QWidget> fuoco = QApplication::focusWidget();
    if (indice == 1) {
        // The private module of the code: the block's choice of "Privati", a way out (the file,
        // then the question where the user changed something); while it asks, the strip shows
        // the subject before, and Cancel keeps it.
        mostraSoggetto(prima);
        {
            const QSignalBlocker b(cp->optPrivati);
            if (!cp->scegliLato(counterpart::Lato::Privati, true, optSoggetto[prima])) return;
        }
        mostraSoggetto(1);
        sceltaPrivati();
        counterpart::fuocoAllOpzione(fuoco);
        return;
    }
    mostraSoggetto(indice);
    if (cp->lato() == counterpart::Lato::Privati) {
        // Back from the private layout: "Italia", as a click on it.
        if (cp->optItalia) {
            cp->optItalia->setEnabled(true);
            if (cp->optEstero) cp->optEstero->setEnabled(true);
            cp->optItalia->click();
        }
        if (idModulo() != 0) segnaModifica();
    } else if (idModulo() != 0) {
        segnaModifica();
    }
    counterpart::fuocoAllOpzione(fuoco);
}

void RT_CODICE::disponiPagina(const QSize &size)
{
    if (sllSoggetto) {
        sllSoggetto->setGeometry(0, 0, size.width(), altezzaCampo + 8);
        int x = 300;
        for (QRadioButton *r : optSoggetto) {
            r->setGeometry(x, 4, 170, altezzaCampo);
            x += 180;
        }
    }
    modControparteCodice::disponiPagina(size);
}

bool RT_CODICE::scriviModulo(Recordset &r, bool nuovo)
{
    if (!modControparteCodice::scriviModulo(r, nuovo)) return false;
    if (!sllSoggetto || cp->lato() == counterpart::Lato::Privati) return true;
    return r.setFieldSeDiverso(QStringLiteral("Privati"), Value(soggetto_ == 2 ? moduleFrame::descrittore().valoreDistributori : 0));
}

void RT_CODICE::bloccaLati()
{
    // A private module stays private: the other origins are closed while it is shown
    // (with the subject strip also on a new one: the subject decides).
    const bool privato = cp->lato() == counterpart::Lato::Privati && (idModulo() != 0 || sllSoggetto);
    if (cp->optItalia) cp->optItalia->setEnabled(!privato);
    if (cp->optEstero) cp->optEstero->setEnabled(!privato);
}

void RT_CODICE::mostraModulo(bool conFocus)
{
    if (sllSoggetto) {
        const qint32 p = nullToLng(rs().field(QStringLiteral("Privati")));
        mostraSoggetto(p == -1 ? 1 : p == moduleFrame::descrittore().valoreDistributori ? 2 : 0);
    }
    modControparteCodice::mostraModulo(conFocus && soggetto_ != 2);
    // A distributor's module, like the private one, takes the focus on its quantity.
    if (conFocus && soggetto_ == 2) recordWindow::fuocoSenzaControllo(qta.campi.front().slt);
    bloccaLati();
}

void RT_CODICE::nuovoModulo(bool conFocus)
{
    // A new module: a firm or body, "Italia" (a typed code keeps the subject: that way
    // does not come here; "Privati" sets its own subject afterwards).
    modControparteCodice::nuovoModulo(conFocus);
    mostraSoggetto(0);
    bloccaLati();
}

void RT_CODICE::sceltaPrivati()
{
    // Cancel at the module's question left the side as it was.
    if (caricamento() || !db || cp->lato() != counterpart::Lato::Privati) return;
    const ModuleDescriptor &d = moduleFrame::descrittore();
    QStringList condizioni;
    for (const QString &c : d.colonnePadre) condizioni << c + QStringLiteral(" = ?");
    condizioni << d.colonnaTipo + QStringLiteral(" = ?");
    condizioni << (d.testPrivati == TestPrivati::MenoUno ? QStringLiteral("Privati = -1") : QStringLiteral("Privati <> 0"));
    // The private module of the code looked up: one that could not be read (told) is never
    // taken for none, and the module shows again as it is stored (the question before the
    // side's change has kept or dropped its changes).
    Value id;
    if (!ripetiSeInUso([&] {
            id = db->qubCnn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                                       .arg(d.chiave, d.tabella, condizioni.join(QStringLiteral(" AND "))),
                                   d.parametriModuli());
            return db->qubCnn.lastError();
        }, QString())) {
        if (form()->ripristina) (void)form()->ripristina();
        return;
    }
    azzeraModifica();
    if (!id.isNull()) {
        if (int(nullToLng(id)) == idModulo()) return;
        // Ordered by Privati, the private module is the first one.
        vaiAPosizione(1, false);
        return;
    }
    // A new private module: the focus stays where the click left it.
    iniziaNuovo(false);
    setCaricamento(true);
    cp->scegliLato(counterpart::Lato::Privati, false);
    mostraSoggetto(1);
    bloccaLati();
    setCaricamento(false);
    // An empty private module is no change yet: "Salva modulo" comes on with the first
    // quantity typed, so a road out asks nothing it could not save.
}

void RT_CODICE::dopoSalvataggio(bool nuovo)
{
    modControparteCodice::dopoSalvataggio(nuovo);
    if (nuovo && cp->lato() == counterpart::Lato::Privati) {
        // The private module takes its place at the head of the code's modules.
        ricarica();
        vaiAPosizione(1, false);
    }
    bloccaLati();
}

// ------------------------------------------------------------------ DR

ModuleDescriptor DR_CODICE::descrittore(const codicimod::Famiglia &f, const QString &nome)
{
    ModuleDescriptor d = base(f, nome, 2);
    d.titoloLista = QStringLiteral("Lista dei moduli ") + nome;
    d.controparte.lati = LatoItalia | LatoEstero;
    d.controparte.etichettaLati = QStringLiteral("Destinazione del rifiuto:");
    d.controparte.titoloSoggetto = QStringLiteral("Soggetto destinatario del rifiuto");
    d.controparte.titoloItalia = QStringLiteral("Sede impianto di destinazione (se di provenienza nazionale):");
    d.controparte.titoloEstero = QStringLiteral("Nel caso in cui il rifiuto sia di destinazione non nazionale indicare:");
    d.quantita = {{QStringLiteral("qtaMod"), QStringLiteral("umiMod"), QStringLiteral("Quantità conferita nell'anno:"), true, false}};
    d.altezzaCortaTwips = 7710;
    // The operation rows of the family (base), lists 11 and 12.
    d.righe.liste = {11, 12};
    d.righe.celleDopoPrimoSalvataggio = true;
    return d;
}

const QString DR_CODICE::testoTab[3] = {QStringLiteral("Destinazione del rifiuto"), QStringLiteral("Operazioni di recupero"),
                                      QStringLiteral("Operazioni di smaltimento")};

DR_CODICE::DR_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent)
    : modControparteCodice(famiglia, d, dock, false, parent)
{
    costruisciPagine();
    coloraGriglie(ops);
    // Leaving a page by its tab leaves the field or the cell being typed there: the
    // operation grids are pages 1 and 2, the rest of the page area page 0.
    form()->seguiSchede(ts, [this](const QWidget *w) {
        for (int i = 0; i < ops->griglie().size(); ++i)
            if (ops->griglie().at(i)->isAncestorOf(w) || ops->griglie().at(i) == w) return i + 1;
        return pagina->isAncestorOf(w) ? 0 : -1;
    });
}

void DR_CODICE::costruisciPagine()
{
    ts = new QTabBar(pagina);
    ts->setObjectName(QStringLiteral("ts"));
    ts->setExpanding(false);
    ts->setDrawBase(true);
    for (const QString &t : testoTab) ts->addTab(t);
    yControparte = ts->sizeHint().height() + gapPannelli;

    // The recovery and disposal operations of the descriptor's lists (11 and 12).
    const RigheOperazioni &r = moduleFrame::descrittore().righe;
    ops = new griglieOperazioni(this);
    griglieOperazioni::Aspetto aspetto;
    aspetto.larghezzaDescrizione = 3000;
    aspetto.larghezzaQuantita = 2100;
    aspetto.larghezzaUnita = 1200;
    const QString titoli[2] = {testoTab[1], testoTab[2]};
    for (int i = 0; i < 2 && i < r.liste.size(); ++i) {
        slxGrid *g = ops->aggiungi(pagina, titoli[i], r.liste.at(i), i + 1, aspetto);
        g->setObjectName(QStringLiteral("slg%1").arg(i));
        g->hide();
    }
    if (r.celleDopoPrimoSalvataggio)
        ops->modificaNegata = [this] { return idModulo() == 0; };
    connect(ops, &griglieOperazioni::modificato, this, [this] { segnaModifica(); });
    // Codes that could not be read were told there: the window closes again.
    if (db && !ops->caricaCodici(db->qubCnn)) letturaFallita();
    ops->setHelpContext(moduleFrame::descrittore().helpId);
    connect(ts, &QTabBar::currentChanged, this, [this](int i) { mostraPagina(i); });
}

oprows::Tabella DR_CODICE::tabellaRighe() const
{
    const RigheOperazioni &r = moduleFrame::descrittore().righe;
    oprows::Tabella t;
    t.tabella = r.tabella;
    t.chiave = r.chiave;
    t.colonnaModulo = r.colonnaModulo;
    return t;
}

void DR_CODICE::mostraPagina(int indice)
{
    if (indice < 0 || indice > 2 || indice == pagina_) return;
    pagina_ = indice;
    // The focus is the form's (seguiSchede): a tab clicked gives the page's grid its first
    // quantity; the strip's arrow keys keep it on the strip, so that the Tab after them
    // enters the grid there, as it enters the MG body's.
    ridisponi();
}

void DR_CODICE::mostraPrimoTab()
{
    if (pagina_ == 0) return;
    if (ts->currentIndex() != 0) ts->setCurrentIndex(0);
    else mostraPagina(0);
}

void DR_CODICE::disponiPagina(const QSize &size)
{
    if (!ts) return;
    ts->setGeometry(0, 0, size.width(), ts->sizeHint().height());
    modControparteCodice::disponiPagina(size);
    const bool destinazione = pagina_ == 0;
    if (!destinazione) {
        cp->pannelloSoggetto->hide();
        cp->pannelloItalia->hide();
        cp->pannelloEstero->hide();
        sllQuantita->hide();
    } else {
        cp->pannelloSoggetto->show();
        sllQuantita->show();
    }
    // The grids take the page area down to 4 pixels above the button bar.
    for (int i = 0; i < ops->griglie().size(); ++i) {
        slxGrid *g = ops->griglie().at(i);
        g->setGeometry(0, yControparte, size.width(), qMax(0, size.height() - yControparte - 4));
        g->setVisible(pagina_ == i + 1);
        if (pagina_ == i + 1) g->expandCol(1);
    }
}

void DR_CODICE::mostraModulo(bool conFocus)
{
    mostraPrimoTab();
    modControparteCodice::mostraModulo(conFocus);
    if (!db) return;
    DbError e;
    ops->caricamento = true;
    // Rows that could not be read were told there: the module is not shown without them.
    if (!ops->mostra(db->qubCnn, tabellaRighe(), idModulo(), &e)) letturaFallita();
    ops->caricamento = false;
}

void DR_CODICE::nuovoModulo(bool conFocus)
{
    mostraPrimoTab();
    ops->azzera();
    modControparteCodice::nuovoModulo(conFocus);
}

bool DR_CODICE::scriviCollegati(int id, bool nuovo)
{
    if (!modControparteCodice::scriviCollegati(id, nuovo)) return false;
    DbError e;
    if (!oprows::scrivi(db->qubCnn, tabellaRighe(), id, oprows::daSalvare(ops->valori(), ops->nonMostrate()), &e)) {
        setErrFromDb(e);
        return false;
    }
    return true;
}

void DR_CODICE::dopoSalvataggio(bool nuovo)
{
    modControparteCodice::dopoSalvataggio(nuovo);
    // The focus stays in the operations grid shown.
    if (pagina_ > 0) ops->griglie().at(pagina_ - 1)->setFocus();
}

// ------------------------------------------------------------------ TE

ModuleDescriptor TE_CODICE::descrittore(const codicimod::Famiglia &f, const QString &nome)
{
    ModuleDescriptor d = base(f, nome, 3);
    d.righe = RigheOperazioni();
    d.ordine = QStringLiteral("ragSoc");
    TE_SP::trasportatori(d);
    // A register pick goes on to the quantity.
    d.controparte.carrierFuocoQuantita = true;
    d.quantita = {{QStringLiteral("qtaMod"), QStringLiteral("umiMod"), QStringLiteral("Quantità trasportata:"), true, false}};
    return d;
}

TE_CODICE::TE_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent)
    : moduloControparte(famiglia, d, dock, false, parent)
{
    creaControparte(this, pagina);
    for (const CampoQuantita &q : moduleFrame::descrittore().quantita) qta.aggiungi(q, cp->pannelloSoggetto);
    cp->campoQuantita = qta.campi.front().slt;
    corpoAMisura = true;
    lv->setColumnWidth(0, 170);
    lv->setColumnWidth(2, 50);
    cp->azzeraFamiglia = [this](bool) { qta.azzera(); };
    // A code shows its first carrier by name (the new-carrier row when it has none).
    banda->dopoCaricamento = [this] {
        if (lv->topLevelItemCount() > 0) mostraElemento(lv->topLevelItem(0));
    };
}

void TE_CODICE::disponiPagina(const QSize &size)
{
    if (!cp) return;
    const int h = cp->altezzaSoggetto() + altezzaCampo + 10;
    cp->pannelloSoggetto->setGeometry(0, 0, size.width(), h);
    cp->disponi();
    const int y = cp->altezzaSoggetto() - 2;
    for (campiQuantita::Campo &c : qta.campi) {
        c.etichetta->setGeometry(margine, y, 170, altezzaCampo);
        c.slt->setGeometry(margine + 172, y, 120, altezzaCampo);
        if (c.kgt) c.kgt->setGeometry(margine + 296, y, 56, altezzaCampo);
    }
}

// ------------------------------------------------------------------ MG

ModuleDescriptor MG_CODICE::descrittore(const codicimod::Famiglia &f, const QString &nome)
{
    ModuleDescriptor d = base(f, nome, 4);
    d.testoElimina = QStringLiteral("modulo ") + nome;
    // The MG body keeps the operation rows itself (tabelle).
    d.righe = RigheOperazioni();
    d.controparte.presente = false;
    return d;
}

mgTabelle MG_CODICE::tabelle(const codicimod::Famiglia &f)
{
    mgTabelle t;
    t.tabellaModulo = f.tabellaModuli;
    t.chiaveModulo = f.chiaveModuli;
    t.colonneGenitore = {f.colonnaScheda, QStringLiteral("rifCod")};
    t.tipoModulo = 4;
    t.righe.tabella = f.tabellaOperazioni;
    t.righe.chiave = f.chiaveOperazioni;
    t.righe.colonnaModulo = f.chiaveModuli;
    return t;
}

MG_CODICE::MG_CODICE(const codicimod::Famiglia &famiglia, const ModuleDescriptor &d, sheetDock *dock, QWidget *parent)
    : moduloMG(famiglia, d, dock, false, parent)
{
    // The window sets its own child code (MG-VEIC 24, MG-RAEE 34; MG-IMB none: the
    // sheet's 44 stays).
    if (d.codiceFiglio > 0) formAttivo = d.codiceFiglio;
    // One module per code: neither navigator nor list, nor "Nuovo modulo".
    nav->hide();
    btnLista->hide();
    btnNuovo->hide();
    auto *corpoMG = new mgBody(tabelle(famiglia), pagina);
    // The family's colours before the code lists fill the grids.
    coloraGriglie(corpoMG->ops);
    usaCorpoMG(this, corpoMG);
}

void MG_CODICE::disponiCorpo(const QSize &size)
{
    modCodice::disponiCorpo(size);
    // Without "Nuovo modulo" the bar holds three buttons: "Elimina modulo" in the middle.
    btnElimina->move((sllBottoni->width() - btnElimina->width()) / 2, btnElimina->y());
}

void MG_CODICE::disponiPagina(const QSize &size)
{
    if (body) body->setGeometry(0, 0, size.width(), size.height());
}
