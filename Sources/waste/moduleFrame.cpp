#include "moduleFrame.h"
#include "sheetDock.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxModule.h"
#include "tbButton.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "modalClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "itformat.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include "corpoScorrevole.h"
#include "ordineTab.h"
#include "strada.h"
#include "tastiComandi.h"
#include <QTreeWidget>
#include <functional>

// ------------------------------------------------------------------ descriptor

bool ModuleDescriptor::privato(const Value &valore) const
{
    const qint32 v = nullToLng(valore);
    return testPrivati == TestPrivati::MenoUno ? v == -1 : v != 0;
}

QString ModuleDescriptor::sqlModuli() const
{
    QStringList condizioni;
    for (const QString &c : colonnePadre) condizioni << c + QStringLiteral(" = ?");
    condizioni << colonnaTipo + QStringLiteral(" = ?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3) ORDER BY %4")
        .arg(colonne, tabella, condizioni.join(QStringLiteral(" AND ")), ordine);
}

Params ModuleDescriptor::parametriModuli() const
{
    Params p = valoriPadre ? valoriPadre() : Params{};
    while (p.size() < colonnePadre.size()) p << Value(0);
    p << Value(tipoMod);
    return p;
}

// ------------------------------------------------------------------ the frame

const QString moduleFrame::testoNuovoElemento = QStringLiteral("[Nuovo]");
QSize moduleFrame::dimensioneSenzaDock(1024, 620);

namespace {
constexpr int margine = 8;
constexpr int altezzaTitolo = 26;
constexpr int altezzaBarra = 40;
constexpr int larghezzaBottone = 130;
constexpr int altezzaBottone = 28;

QHash<QString, int> &idRicordati()
{
    static QHash<QString, int> tab;
    return tab;
}

slxButton *bottone(QWidget *parent, const QString &testo, int immagine, const QString &nome)
{
    auto *b = new slxButton(testo, parent);
    b->setObjectName(nome);
    if (immagine > 0) b->setPicture(img16(immagine).pixmap(16, 16));
    return b;
}

// Enter on the list of the modules (the list's own key, not the form's move to the next
// field): `invio` runs and the key goes no further.
class InvioLista : public QObject {
public:
    InvioLista(QObject *lista, std::function<void()> invio) : QObject(lista), invio_(std::move(invio)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
            return false;
        invio_();
        return true;
    }

private:
    std::function<void()> invio_;
};
} // namespace

moduleFrame::moduleFrame(const ModuleDescriptor &descrittore, sheetDock *dock, QWidget *parent)
    : QWidget(parent), d_(descrittore), dock_(dock)
{
    setObjectName(d_.nome.isEmpty() ? QStringLiteral("moduleFrame") : d_.nome + QStringLiteral("_SP"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(d_.caption);
    costruisci();

    rw_ = new recordWindow(this, nav);
    // The navigator does not check the field being left.
    rw_->navigatorValida = false;
    rw_->mostra = [this] { mostraCorrente(true); };
    rw_->scarica = [this] { onUnload(); };
    form()->setSaveButton(btnSalva);
    form()->save = [this] { return salvaModulo(); };
    // A close of several windows answered No here: the module as stored (a new one blank),
    // without taking the focus, before the next window (its sheet) asks; read as one reading
    // of the file, taken before anything moves ("Annulla" at the file in use: the module as it
    // stood, its changes with it, and the close goes no further).
    form()->ripristina = [this] {
        if (idModulo_ == 0 || !rw_->vaiA(Value(idModulo_))) {
            iniziaNuovo(false);
            return true;
        }
        const Strada strada;
        if (!strada) return false;
        mostraCorrente(false);
        return true;
    };
    // The navigator's moves ask with the frame's own question.
    if (nav) {
        disconnect(nav, &hNav::RequestMove, rw_, nullptr);
        connect(nav, &hNav::RequestMove, this, [this](int &b, bool &cancel) {
            richiestaSpostamento_ = true;
            sposta(b);
            cancel = true;
        });
        // A button of the navigator is a way out that reads the file: the form's first step
        // comes before it (a code typed over the module's own given back), so that "File in
        // uso" stands over the module's own code as the question does; what it changed is put
        // back when the road stops before the question.
        for (size_t i = 0; i < nav->tbn.size(); ++i) {
            tbButton *b = nav->tbn[i];
            disconnect(b, &tbButton::Click, nav, nullptr);
            connect(b, &tbButton::Click, this, [this, i] {
                slxForm::Giro giro(form());
                if (!primaDellaStrada()) return;
                richiestaSpostamento_ = false;
                nav->press(int(i));
                if (!richiestaSpostamento_) restaDopoStrada();
            });
        }
    }
}

moduleFrame::~moduleFrame() = default;

slxForm *moduleFrame::form() const { return rw_->form(); }
Recordset &moduleFrame::rs() { return rw_->rs; }

void moduleFrame::costruisci()
{
    sllTitolo = new slxLabel(d_.titolo, this);
    sllTitolo->setObjectName(QStringLiteral("sll0"));
    sllTitolo->setAppearance(1);
    sllTitolo->setMarginX(margine);
    QFont f = sllTitolo->font();
    f.setBold(true);
    sllTitolo->setFont(f);
    sllTitolo->setBackColor(QColor(0x1F, 0x4E, 0x79));
    sllTitolo->setForeColor(Qt::white);

    // The body scrolls when the room left to it is lower than its fields need (a small
    // screen): every field stays reachable, and the one that takes the focus is brought
    // into sight.
    scorrimento_ = new corpoScorrevole(this);
    scorrimento_->disponi = [this](const QSize &size) { disponiCorpo(size); };
    corpo = scorrimento_->corpo();

    if (d_.stile == StileLista::ListaSopra) {
        lv = new QTreeWidget(this);
        lv->setObjectName(QStringLiteral("lv"));
        // The list names the module shown: never where a box gives the keys back (a key there
        // would show another module).
        lv->setProperty("qubChiave", true);
        lv->setRootIsDecorated(false);
        lv->setUniformRowHeights(true);
        lv->setSelectionMode(QAbstractItemView::SingleSelection);
        lv->setAllColumnsShowFocus(true);
        lv->setHeaderLabels(d_.colonneLista);
        lv->header()->setStretchLastSection(false);
        lv->header()->setSectionsMovable(false);
        if (d_.colonnaNumero >= 0 && d_.colonnaNumero < d_.colonneLista.size()) {
            lv->header()->moveSection(lv->header()->visualIndex(d_.colonnaNumero), 0);
            lv->headerItem()->setTextAlignment(d_.colonnaNumero, Qt::AlignRight | Qt::AlignVCenter);
            lv->setColumnWidth(d_.colonnaNumero, 50);
        }
        slxForm::setCausesValidation(lv, false);
        // A Tab stop: the module shown is its current item, in the highlight colours while
        // the list has the focus; the arrows move through the modules and Enter shows the
        // one reached (asking first, as a click does), or, on the module shown, goes on to
        // its first field as Enter does in a field.
        selezioneSecondoFuoco(lv);
        lv->setProperty("qubNoEnterTab", true);
        lv->installEventFilter(new InvioLista(lv, [this] {
            if (QTreeWidgetItem *it = lv->currentItem(); it && mostraElemento(it)) form()->fuocoAlPrimoCampo(corpo);
        }));
        connect(lv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { mostraElemento(it); });
        connect(lv, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) { mostraElemento(it); });
    } else {
        btnLista = bottone(corpo, QString(), 23, QStringLiteral("slbLista"));
        btnLista->setToolTip(QStringLiteral("Apre lista dei moduli inseriti"));
        slxForm::setCausesValidation(btnLista, false);
        // Clicked, by the mouse or by its access key (tastiComandi), never reached with Tab.
        btnLista->setFocusPolicy(Qt::NoFocus);
        connect(btnLista, &slxButton::Click, this, [this] { apriLista(); });
        nav = new hNav(corpo);
        nav->setObjectName(QStringLiteral("nav"));
        nav->setText(d_.testoNav);
        slxForm::setCausesValidation(nav, false);
        for (tbButton *b : nav->tbn) b->setFocusPolicy(Qt::NoFocus);
    }

    sllBottoni = new slxLabel(QString(), this);
    sllBottoni->setObjectName(QStringLiteral("sllBottoni"));
    sllBottoni->setAppearance(3);
    btnSalva = bottone(sllBottoni, QStringLiteral("Salva modulo"), 6, QStringLiteral("slbSalva"));
    btnNuovo = bottone(sllBottoni, QStringLiteral("Nuovo modulo"), 15, QStringLiteral("slbNuovo"));
    btnElimina = bottone(sllBottoni, QStringLiteral("Elimina modulo"), 7, QStringLiteral("slbElimina"));
    btnElimina->setToolTip(QStringLiteral("Elimina modulo"));
    btnChiudi = bottone(sllBottoni, QStringLiteral("Chiudi"), 2, QStringLiteral("slbChiudi"));
    slxForm::setCausesValidation(btnElimina, false);
    slxForm::setCausesValidation(btnChiudi, false);
    // Tab runs through the fields and the two buttons that check them.
    btnElimina->setFocusPolicy(Qt::ClickFocus);
    btnChiudi->setFocusPolicy(Qt::ClickFocus);
    btnSalva->setEnabled(false);
    connect(btnSalva, &slxButton::Click, this, [this] {
        // The field being left is checked first (the button causes validation; a click
        // that did not move the focus checks it here).
        if (!form()->validating() && !form()->validateActive()) return;
        // What was typed and taken in may have left nothing to save (a code's road showing or
        // starting another module, which holds no change yet): the button went off with it.
        if (!modificato()) return;
        // Written or refused, the focus a box left on the button back where the user was.
        const bool scritto = salvaModulo();
        form()->dopoIlComando(scritto);
    });
    connect(btnNuovo, &slxButton::Click, this, [this] {
        if (!form()->validating() && !form()->validateActive()) return;
        comandoNuovo();
    });
    // A delete or a close not done (its question answered No, "Annulla" at the file in use):
    // the focus a box left on the button back in the grid's cell the user was typing. A delete
    // done shows another module, as a save written does the one saved: the keys go from the
    // button to the last field used, else the first field.
    connect(btnElimina, &slxButton::Click, this, [this] {
        const QPointer<moduleFrame> guardia(this);
        const int prima = idModulo_;
        eliminaModulo();
        if (guardia && isVisible()) form()->dopoIlComando(idModulo_ != prima);
    });
    connect(btnChiudi, &slxButton::Click, this, [this] {
        const QPointer<moduleFrame> guardia(this);
        if (!chiudi() && guardia && isVisible()) form()->dopoIlComando(false);
    });
}

// ------------------------------------------------------------------ layout

void moduleFrame::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

void moduleFrame::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
}

bool moduleFrame::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QWidget::focusNextPrevChild(avanti);
}

void moduleFrame::disponi()
{
    const int w = width(), h = height();
    sllTitolo->setGeometry(0, 0, w, altezzaTitolo);
    sllBottoni->setGeometry(0, h - altezzaBarra, w, altezzaBarra);
    // "Chiudi" as far from the right edge as "Salva modulo" from the left; the other two
    // between them with equal gaps.
    const int gap = qMax(0, (w - 2 * margine - 4 * larghezzaBottone) / 3);
    const int y = (altezzaBarra - altezzaBottone) / 2;
    btnSalva->setGeometry(margine, y, larghezzaBottone, altezzaBottone);
    btnNuovo->setGeometry(margine + larghezzaBottone + gap, y, larghezzaBottone, altezzaBottone);
    btnElimina->setGeometry(margine + 2 * (larghezzaBottone + gap), y, larghezzaBottone, altezzaBottone);
    btnChiudi->setGeometry(w - larghezzaBottone - margine, y, larghezzaBottone, altezzaBottone);

    const int sotto = h - altezzaBarra;
    if (lv) {
        const int hc = corpoAMisura ? scorrimento_->altezzaPer(w) : (sotto - altezzaTitolo) / 2;
        const int topCorpo = qMax(altezzaTitolo, sotto - hc);
        scorrimento_->setGeometry(0, topCorpo, w, sotto - topCorpo);
        const int gapLista = 4;
        lv->setGeometry(0, altezzaTitolo + 2, w, qMax(0, topCorpo - gapLista - altezzaTitolo - 2));
    } else {
        scorrimento_->setGeometry(0, altezzaTitolo, w, qMax(0, sotto - altezzaTitolo));
    }
    ridisponi();
}

void moduleFrame::disponiCorpo(const QSize &) {}

void moduleFrame::ridisponi()
{
    if (scorrimento_) scorrimento_->ridisponi();
}

// ------------------------------------------------------------------ opening

moduleFrame *moduleFrame::apriAgganciato(moduleFrame *w)
{
    if (!w) return nullptr;
    // What the window shows is read before it shows: what could not be read (told in place,
    // the reads of its construction too) opens no window, and the sheet stays as it was.
    ++w->apertura_;
    if (w->fallita_ || (db && !w->leggiAllApertura())) {
        delete w;
        return nullptr;
    }
    w->moduliLetti_ = true;
    if (mainForm *m = mainForm::instance()) {
        QMdiSubWindow *sub = m->mostraFiglio(w);
        // A fixed frame: no minimise and maximise buttons.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->show();
    } else {
        w->show();
    }
    w->avvia();
    if (!w->fallita_ && !w->completaApertura()) w->fallita_ = true;
    --w->apertura_;
    if (w->fallita_) {
        // A later read failed (the rows of the module shown, the codes): closed now, asking
        // nothing (nothing was typed in it), before anything else can reach it.
        w->azzeraModifica();
        w->chiudi();
        return nullptr;
    }
    return w;
}

bool moduleFrame::leggiAllApertura() { return leggiModuli(); }
bool moduleFrame::completaApertura() { return true; }

void moduleFrame::avvia()
{
    if (avviata_) return;
    avviata_ = true;
    avviaModuli();
    // Opened without apriAgganciato (the tests): a read that failed closes it now.
    if (--apertura_ == 0 && fallita_) chiudiDopoLettura();
}

void moduleFrame::avviaModuli()
{
    // Every command by its access key (the family's controls all built), the letters of
    // the one table of the module and sheet windows.
    tastiComandi::assegna(this);
    // Placement below the sheet (the dock knows where); without a sheet the window keeps
    // the size given to it.
    QSize interno;
    if (dock_) {
        interno = dock_->colloca(this);
        if (!qobject_cast<QMdiSubWindow *>(parentWidget())) resize(interno);
    } else {
        if (!testAttribute(Qt::WA_Resized)) resize(dimensioneSenzaDock);
        interno = size();
    }
    altezzaTwips_ = twips::pixelsToTwips(height());
    corta_ = d_.altezzaCortaTwips > 0 && altezzaTwips_ < d_.altezzaCortaTwips;
    disponi();

    if (!db || fallita_) return;
    if (!moduliLetti_ && !leggiModuli()) {
        // Modules that could not be read are never shown as none: the window closes again.
        letturaFallita();
        return;
    }
    moduliLetti_ = false;
    if (lv) {
        caricaLista();
    } else if (rs().RecordCount() == 0) {
        nav->setValue(0);
        iniziaNuovo(false);
    } else {
        rs().MoveLast();
        nav->setValue(nav->Max());
        mostraCorrente(false);
    }
    // Docked below its sheet, the window takes the keyboard: what is typed goes into its
    // first field, never nowhere.
    if (dock_) fuocoAllApertura();
}

void moduleFrame::fuocoAllApertura()
{
    // The first field of the body, unless the window's own code has placed the focus in
    // one of its fields already (a code box or a list that only chooses is no field).
    if (QWidget *ora = QApplication::focusWidget(); ora && isAncestorOf(ora) && form()->campoDiImmissione(ora)) return;
    if (form()->fuocoAlPrimoCampo(corpo)) return;
    // Nothing to type in (a code module of a sheet without the codes it needs): the keyboard
    // on "Chiudi", so that Enter or Esc leaves the window, never on nothing.
    if (btnChiudi && btnChiudi->isEnabled() && btnChiudi->isVisible()) recordWindow::fuocoSenzaControllo(btnChiudi);
}

void moduleFrame::letturaFallita()
{
    azzeraModifica();
    fallita_ = true;
    // While it opens, the close is left to the one opening it: a later read's box (its event
    // loop) would run a close posted now, and delete the window under its own opening.
    if (apertura_ == 0) chiudiDopoLettura();
}

void moduleFrame::chiudiDopoLettura()
{
    QMetaObject::invokeMethod(this, [this] {
        azzeraModifica();
        chiudi();
    }, Qt::QueuedConnection);
}

bool moduleFrame::leggiModuli()
{
    return rw_->leggi(db->qubCnn, d_.sqlModuli(), d_.parametriModuli(), d_.tabella, d_.chiave);
}

bool moduleFrame::ricarica()
{
    if (!db) return false;
    // Modules that could not be read: those shown before stay.
    if (!leggiModuli()) return false;
    aggiuntiSessione_.clear();
    chiaveCorrente_.clear();
    if (lv) {
        caricaLista();
        return true;
    }
    if (rs().RecordCount() == 0) {
        nav->setValue(0);
        iniziaNuovo(false);
        return true;
    }
    rs().MoveLast();
    nav->setValue(nav->Max());
    mostraCorrente(false);
    return true;
}

// ------------------------------------------------------------------ state

bool moduleFrame::modificato() const { return form()->modified(); }

void moduleFrame::segnaModifica()
{
    if (caricamento_) return;
    // Every change is counted, also while "Salva modulo" is on already: a mark the form
    // made for a cell left open is withdrawn only when nothing was changed since.
    form()->setModified(true);
}

void moduleFrame::azzeraModifica()
{
    form()->setModified(false);
}

void moduleFrame::impostaBottoni()
{
    const bool salvato = idModulo_ != 0;
    btnElimina->setEnabled(salvato);
    btnNuovo->setEnabled(salvato || d_.nuovoSempreAbilitato);
}

void moduleFrame::mostraCorrente(bool conFocus)
{
    caricamento_ = true;
    idModulo_ = int(nullToLng(rw_->chiave()));
    mostraModulo(conFocus);
    azzeraModifica();
    impostaBottoni();
    caricamento_ = false;
    if (lv) ricordaId(d_.nome, idModulo_);
    emit moduloMostrato(idModulo_);
}

void moduleFrame::iniziaNuovo(bool conFocus)
{
    caricamento_ = true;
    idModulo_ = 0;
    if (nav) nav->setCaption(d_.captionNuovo);
    nuovoModulo(conFocus);
    // The new module comes after the stored ones: the navigator's first and previous
    // buttons lead back to them (asking about what was typed).
    if (nav) rw_->dopoLUltima();
    azzeraModifica();
    impostaBottoni();
    caricamento_ = false;
    if (lv) ricordaId(d_.nome, 0);
    emit moduloMostrato(0);
}

void moduleFrame::statoNuovo()
{
    idModulo_ = 0;
    if (nav) nav->setCaption(d_.captionNuovo);
    impostaBottoni();
    if (lv) ricordaId(d_.nome, 0);
}

// ------------------------------------------------------------------ questions

bool moduleFrame::askSave()
{
    // The form commits a cell being typed before the question; Cancel gives the focus
    // back where the user stood (the cell's editor with its text, as any other control).
    const auto esito = form()->primaDiSpostare();
    if (esito == slxForm::Uscita::Resta) return false;
    // No: the changes are dropped now, so nothing asks about them again.
    if (esito != slxForm::Uscita::Salvata) azzeraModifica();
    return true;
}

bool moduleFrame::chiudi()
{
    return rw_->chiudi();
}

void moduleFrame::onUnload()
{
    if (lv) ricordaId(d_.nome, idModulo_);
    if (dock_) dock_->figlioChiuso(true);
    else formAttivo = 0;
}

// ------------------------------------------------------------------ paging

bool moduleFrame::sposta(int bottone)
{
    if (!nav || nav->Max() <= 0) return false;
    return rw_->sposta(bottone);
}

bool moduleFrame::primaDellaStrada()
{
    slxForm *f = form();
    return !f->primaDellaDomanda || f->primaDellaDomanda() != slxForm::Prima::Resta;
}

void moduleFrame::restaDopoStrada()
{
    if (form()->restaDopo) form()->restaDopo(true);
}

bool moduleFrame::vaiAPosizione(int posizione, bool chiedi)
{
    if (posizione < 1 || posizione > rs().RecordCount()) return false;
    if (chiedi && !primaDellaStrada()) return false;
    const Strada strada;
    if (!strada) {
        if (chiedi) restaDopoStrada();
        return false;
    }
    if (chiedi && !askSave()) return false;
    rs().setAbsolutePosition(posizione);
    if (nav) nav->setValue(posizione);
    if (lv) {
        chiaveCorrente_.clear();
        if (QTreeWidgetItem *it = elementoDi(int(nullToLng(rw_->chiave())))) {
            azzeraModifica();
            return mostraElemento(it);
        }
    }
    mostraCorrente(true);
    return true;
}

void moduleFrame::apriLista()
{
    if (!modal) return;
    // A way out: the list (or "Lista non disponibile.") stands over the module as its
    // question would, a code typed over its own given back first, put back when nothing is
    // chosen.
    slxForm::Giro giro(form());
    if (!primaDellaStrada()) return;
    // The list and the module chosen there, one road.
    const Strada strada;
    if (!strada || !modal->showModuli(d_.titoloLista, rs(), Value(d_.listaLayoutRT))) {
        restaDopoStrada();
        return;
    }
    // The list first, the question after the choice.
    const int scelta = int(nullToLng(modal->Key));
    const auto segno = Recordset::Bookmark(modal->cursorBookMark);
    if (!askSave()) return;
    if (!rs().setBookmark(segno)) return;
    nav->setValue(scelta);
    mostraCorrente(true);
}

// ------------------------------------------------------------------ list above

QTreeWidgetItem *moduleFrame::elementoNuovo() const
{
    if (!lv || lv->topLevelItemCount() == 0) return nullptr;
    return lv->topLevelItem(lv->topLevelItemCount() - 1);
}

QTreeWidgetItem *moduleFrame::elementoDi(int id) const
{
    if (!lv) return nullptr;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) return lv->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *moduleFrame::elementoCorrente() const
{
    if (!lv || chiaveCorrente_.isEmpty()) return nullptr;
    return elementoDi(chiaveCorrente_.mid(1).toInt());
}

QStringList moduleFrame::testiElemento(const Recordset &) { return {}; }
QString moduleFrame::etichettaElemento(const Recordset &) { return QString(); }
bool moduleFrame::elencabile(const Recordset &) { return true; }

void moduleFrame::caricaLista()
{
    lv->clear();
    const int ricordato = idRicordato(d_.nome);
    QTreeWidgetItem *notato = nullptr;
    for (rs().MoveFirst(); !rs().EOF_(); rs().MoveNext()) {
        if (!elencabile(rs())) continue;
        auto *it = new QTreeWidgetItem(lv);
        const int id = int(nullToLng(rs().field(d_.chiave)));
        it->setData(0, Qt::UserRole, id);
        it->setData(0, Qt::UserRole + 1, etichettaElemento(rs()));
        const QStringList testi = testiElemento(rs());
        for (int c = 0; c < testi.size() && c < lv->columnCount(); ++c) it->setText(c, testi.at(c));
        if (id == ricordato && ricordato != 0) notato = it;
    }
    aggiungiNuovoElemento();
    numera();
    adattaColonna(lv, d_.colonnaAdattata, 0, true);
    chiaveCorrente_.clear();
    mostraElemento(notato ? notato : elementoNuovo());
}

void moduleFrame::aggiungiNuovoElemento()
{
    auto *it = new QTreeWidgetItem(lv);
    it->setData(0, Qt::UserRole, 0);
    for (int c = 0; c < lv->columnCount(); ++c) it->setText(c, QStringLiteral(" "));
    it->setText(0, testoNuovoElemento);
    if (d_.colonnaNumero >= 0) it->setText(d_.colonnaNumero, QStringLiteral("*"));
}

void moduleFrame::numera()
{
    if (!lv || d_.colonnaNumero < 0) return;
    for (int i = 0; i + 1 < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lv->topLevelItem(i);
        it->setText(d_.colonnaNumero, itfmt::format(double(i + 1), QStringLiteral("#,###")));
        it->setTextAlignment(d_.colonnaNumero, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (QTreeWidgetItem *n = elementoNuovo()) n->setTextAlignment(d_.colonnaNumero, Qt::AlignRight | Qt::AlignVCenter);
}

bool moduleFrame::mostraElemento(QTreeWidgetItem *item, bool chiedi)
{
    if (!lv || !item) return false;
    const int id = item->data(0, Qt::UserRole).toInt();
    const QString chiave = QStringLiteral("K") + QString::number(id);
    auto riseleziona = [this](QTreeWidgetItem *it) {
        if (!it) return;
        const QSignalBlocker b(lv);
        lv->setCurrentItem(it);
        lv->scrollToItem(it);
    };
    if (chiave == chiaveCorrente_) {
        riseleziona(item);
        return true;
    }
    // A way out: its boxes, the file in use first, stand over the module as its question
    // would (a code typed over its own given back first, put back when the road stops).
    const bool uscita = chiedi && !chiaveCorrente_.isEmpty();
    // A road stopped: the module shown keeps its mark in the list, and the focus a click on
    // the list took goes back where the user was.
    auto resta = [this, &riseleziona] {
        riseleziona(elementoCorrente() ? elementoCorrente() : elementoNuovo());
        if (lv->hasFocus()) form()->fuocoAlCampoLasciato();
        return false;
    };
    if (uscita && !primaDellaStrada()) return resta();
    // The module is read as one reading of the file, taken before anything moves:
    // "Annulla" at the file in use keeps the module shown, and its mark in the list.
    const Strada strada;
    if (!strada) {
        if (uscita) restaDopoStrada();
        return resta();
    }
    if (uscita && !askSave()) {
        riseleziona(elementoCorrente() ? elementoCorrente() : elementoNuovo());
        return false;
    }
    if (id != 0) {
        if (!rw_->vaiA(Value(id))) return false;
        chiaveCorrente_ = chiave;
        mostraCorrente(true);
    } else {
        chiaveCorrente_ = chiave;
        iniziaNuovo(true);
    }
    riseleziona(item);
    return true;
}

void moduleFrame::selezionaNuovoSenzaSvuotare()
{
    QTreeWidgetItem *n = elementoNuovo();
    if (!n) return;
    chiaveCorrente_ = QStringLiteral("K0");
    statoNuovo();
    const QSignalBlocker b(lv);
    lv->setCurrentItem(n);
    lv->scrollToItem(n);
}

void moduleFrame::aggiornaElemento()
{
    if (!lv || idModulo_ == 0) return;
    QTreeWidgetItem *it = elementoDi(idModulo_);
    if (!it) return;
    const QStringList testi = testiElemento(rs());
    for (int c = 0; c < testi.size() && c < lv->columnCount(); ++c)
        if (c != d_.colonnaNumero) it->setText(c, testi.at(c));
    it->setData(0, Qt::UserRole + 1, etichettaElemento(rs()));
}

// ------------------------------------------------------------------ remembered ids

int moduleFrame::idRicordato(const QString &nome) { return idRicordati().value(nome, 0); }
void moduleFrame::ricordaId(const QString &nome, int id) { idRicordati().insert(nome, id); }
void moduleFrame::dimenticaIdRicordati() { idRicordati().clear(); }

// ------------------------------------------------------------------ saving

bool moduleFrame::scriviCollegati(int, bool) { return true; }
void moduleFrame::dopoSalvataggio(bool) {}
void moduleFrame::salvataggioAnnullato(bool) {}
void moduleFrame::dopoEliminazione(int) {}

void moduleFrame::mostraErrore(const QString &testo)
{
    if (!testo.isEmpty()) Err().Raise(1, testo, QStringLiteral("Qub2026"));
    showErr(QString());
}

QString moduleFrame::sqlSessione() const
{
    // The modules added since the window opened stay at the end, in the order they were
    // added, as they stood in the list.
    QString sql = d_.sqlModuli();
    if (aggiuntiSessione_.isEmpty()) return sql;
    QStringList segni;
    for (int i = 0; i < aggiuntiSessione_.size(); ++i) segni << QStringLiteral("?");
    const int p = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
    const QString primo = QStringLiteral("CASE WHEN %1 IN (%2) THEN %1 ELSE 0 END, ")
                              .arg(d_.chiave, segni.join(QLatin1Char(',')));
    sql.insert(p + 10, primo);
    return sql;
}

bool moduleFrame::ripristinaDopoErrore(const Value &chiavePrima, int navMax, int navValue, const QString &navCaption)
{
    // The row added inside the rolled-back transaction does not exist: the modules are
    // read again, in the order the window showed them.
    Params p = d_.parametriModuli();
    for (int id : aggiuntiSessione_) p << Value(id);
    const bool ok = rw_->apri(db->qubCnn, sqlSessione(), p, d_.tabella, d_.chiave);
    if (!chiavePrima.isNull()) rw_->vaiA(chiavePrima);
    if (nav) {
        nav->setMax(navMax);
        if (navValue > 0) nav->setValue(navValue);
        else nav->setValue(0);
        if (!navCaption.isEmpty()) nav->setCaption(navCaption);
    }
    return ok;
}

bool moduleFrame::salvaModulo()
{
    if (!controllaModulo()) {
        form()->fuocoAltrove();
        return false;
    }
    if (!db) return false;
    const bool nuovo = idModulo_ == 0;
    const Value chiavePrima = rw_->chiave();
    const int navMax = nav ? nav->Max() : 0;
    const int navValue = nav ? nav->Value() : 0;
    const QString navCaption = nav && nuovo ? nav->Caption() : QString();

    int id = 0;
    bool scritto = false;
    Err().Clear();
    {
        // Another program writing the file is asked about at the start, one reading it at
        // the COMMIT, where the save stands, the work of the transaction kept meanwhile:
        // "Riprova" goes on from there, "Annulla" writes nothing.
        Transaction tr(db->qubCnn, false);
        if (!ripetiSeInUso([&tr] { return tr.begin() ? DbError() : tr.connection().lastError(); }, Lavoro::Salvataggio))
            return false;
        const Params padre = d_.valoriPadre ? d_.valoriPadre() : Params{};
        scritto = rw_->scrivi(nuovo, [&](Recordset &r) {
            if (nuovo) {
                for (int i = 0; i < d_.colonnePadre.size(); ++i)
                    if (!r.setField(d_.colonnePadre.at(i), i < padre.size() ? padre.at(i) : Value(0))) return false;
                if (!r.setField(d_.colonnaTipo, Value(d_.tipoMod))) return false;
            }
            return scriviModulo(r, nuovo);
        });
        if (scritto) {
            id = int(nullToLng(rw_->chiave()));
            if (!scriviCollegati(id, nuovo)) {
                scritto = false;
                if (Err().Number == 0) setErrFromDb(db->qubCnn.lastError());
                if (Err().Number == 0) Err().Raise(1, QStringLiteral("I dati collegati al modulo non sono stati salvati."), QString());
                showErr(Lavoro::Salvataggio);
            } else if (!ripetiSeInUso([&tr] { return tr.commit() ? DbError() : tr.connection().lastError(); }, Lavoro::Salvataggio)) {
                scritto = false;
            }
            if (!scritto) {
                // The transaction is rolled back as it goes out of scope; the rows shown
                // are then put back as they were.
            }
        }
        // The recordset's own error box has been shown by scrivi when it failed.
    }
    if (!scritto) {
        if (id != 0) salvataggioAnnullato(nuovo);
        if (nuovo && id != 0) {
            ripristinaDopoErrore(chiavePrima, navMax, navValue, navCaption);
        } else if (!nuovo) {
            // The stored values come back into the snapshot.
            rs().Resync();
        }
        return false;
    }

    if (nuovo) {
        idModulo_ = id;
        aggiuntiSessione_ << id;
        if (nav) rw_->aggiunta();
        if (lv) {
            // "[Nuovo]" becomes the module's item; a new "[Nuovo]" follows.
            QTreeWidgetItem *it = elementoNuovo();
            if (it) {
                it->setData(0, Qt::UserRole, id);
                const QStringList testi = testiElemento(rs());
                for (int c = 0; c < lv->columnCount(); ++c)
                    it->setText(c, c < testi.size() ? testi.at(c) : QStringLiteral(" "));
                it->setData(0, Qt::UserRole + 1, etichettaElemento(rs()));
            }
            chiaveCorrente_ = QStringLiteral("K") + QString::number(id);
            aggiungiNuovoElemento();
            numera();
            adattaColonna(lv, d_.colonnaAdattata, 0, true);
            ricordaId(d_.nome, id);
        }
    } else {
        aggiornaElemento();
    }
    azzeraModifica();
    impostaBottoni();
    dopoSalvataggio(nuovo);
    emit moduloSalvato(idModulo_, nuovo);
    return true;
}

// ------------------------------------------------------------------ new and delete

void moduleFrame::comandoNuovo()
{
    if (lv) {
        // Nothing while "[Nuovo]" is shown.
        if (idModulo_ == 0 && chiaveCorrente_ == QStringLiteral("K0")) return;
        mostraElemento(elementoNuovo());
        return;
    }
    if (!askSave()) return;
    iniziaNuovo(true);
}

void moduleFrame::eliminaModulo()
{
    if (idModulo_ == 0 || !btnElimina->isEnabled()) return;
    if (!confermaElimina(d_.testoElimina)) return;
    const int id = idModulo_;
    if (lv) {
        QTreeWidgetItem *it = elementoDi(id);
        const int indice = it ? lv->indexOfTopLevelItem(it) : -1;
        if (!rw_->vaiA(Value(id))) return;
        if (rw_->elimina() == recordWindow::Eliminazione::Fallita) return;
        // The pending changes of the deleted module go with it, unasked.
        azzeraModifica();
        aggiuntiSessione_.removeAll(id);
        delete it;
        numera();
        adattaColonna(lv, d_.colonnaAdattata, 0, false);
        chiaveCorrente_.clear();
        idModulo_ = 0;
        dopoEliminazione(id);
        emit moduloEliminato(id);
        QTreeWidgetItem *prossimo = indice >= 0 && indice < lv->topLevelItemCount() ? lv->topLevelItem(indice) : elementoNuovo();
        mostraElemento(prossimo);
        return;
    }
    const auto esito = rw_->elimina();
    if (esito == recordWindow::Eliminazione::Fallita) return;
    azzeraModifica();
    aggiuntiSessione_.removeAll(id);
    idModulo_ = 0;
    dopoEliminazione(id);
    emit moduloEliminato(id);
    if (esito == recordWindow::Eliminazione::NessunaRiga) iniziaNuovo(true);
    else mostraCorrente(true);
}
