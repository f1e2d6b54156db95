#include "recordWindow.h"
#include "tastiComandi.h"
#include "hNav.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "corpoScorrevole.h"
#include "ordineTab.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "dbClass.h"

#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QWidget>

recordWindow::recordWindow(QWidget *window, hNav *nav) : QObject(window), window_(window), nav_(nav)
{
    form_ = new slxForm(window);
    form_->unload = [this] { onUnload(); };
    if (nav) connect(nav, &hNav::RequestMove, this, &recordWindow::onRequestMove);
}

recordWindow::~recordWindow() = default;

// ---------------------------------------------------------------- opening

bool recordWindow::apri(Connection &cn, const QString &sql, const Params &params, const QString &table,
                        const QString &keyColumn)
{
    table_ = table;
    key_ = keyColumn;
    rs.close();
    const bool ok = rs.openTable(cn, sql, params, table, keyColumn);
    if (nav_) nav_->setMax(ok ? rs.RecordCount() : 0);
    return ok;
}

bool recordWindow::leggi(Connection &cn, const QString &sql, const Params &params, const QString &table,
                         const QString &keyColumn)
{
    Recordset letto;
    if (!ripetiSeInUso([&] { return letto.openTable(cn, sql, params, table, keyColumn) ? DbError() : letto.lastError(); },
                       QString()))
        return false;
    table_ = table;
    key_ = keyColumn;
    rs = std::move(letto);
    if (nav_) nav_->setMax(rs.RecordCount());
    return true;
}

bool recordWindow::vaiA(const Value &id)
{
    if (!rs.isOpen() || rs.RecordCount() == 0 || id.isNull()) return false;
    const int was = rs.AbsolutePosition();
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        if (rs.field(key_).toLong() == id.toLong()) {
            if (nav_) nav_->setValue(rs.AbsolutePosition());
            return true;
        }
    }
    if (was > 0) rs.setAbsolutePosition(was);
    return false;
}

int recordWindow::carica(Connection &cn, const QString &sql, const Params &params, const QString &table,
                         const QString &keyColumn, const Value &id)
{
    if (!leggi(cn, sql, params, table, keyColumn)) return -1;
    const int n = rs.RecordCount();
    if (n == 0) {
        if (nav_) nav_->setValue(0);
        if (nuova) nuova();
        return 0;
    }
    if (!vaiA(id)) {
        rs.MoveLast();
        if (nav_) nav_->setValue(nav_->Max());
    }
    if (mostra) mostra();
    return n;
}

Value recordWindow::chiave() const
{
    if (!rs.isOpen() || rs.EOF_() || rs.BOF()) return Value();
    return rs.field(key_);
}

// ----------------------------------------------------------------- moving

bool recordWindow::askSave(bool *scartata)
{
    // The question of a move, when the window has one of its own (else the form's).
    const slxForm::Uscita u = form_->primaDiSpostare(movePrompt);
    if (scartata) *scartata = u == slxForm::Uscita::Scartata;
    return u != slxForm::Uscita::Resta;
}

void recordWindow::dopoLUltima()
{
    if (!nav_ || !rs.isOpen() || rs.RecordCount() == 0) return;
    const QString caption = nav_->Caption();
    rs.MoveLast();
    rs.MoveNext();
    nav_->setValue(nav_->Max() + 1);
    nav_->setCaption(caption);
}

bool recordWindow::sposta(int bottone)
{
    if (navigatorValida && !form_->validating() && !form_->validateActive()) return false;
    if (!askSave()) return false;
    if (!rs.isOpen() || rs.RecordCount() == 0) return false;
    // The move starts from the row the recordset is on now: a save in the question may
    // have added a row and placed the recordset on it.
    switch (bottone) {
    case 0: rs.MoveFirst(); break;
    case 1: rs.MovePrevious(); break;
    case 2: rs.MoveNext(); break;
    default: rs.MoveLast(); break;
    }
    if (rs.BOF()) rs.MoveFirst();
    if (rs.EOF_()) rs.MoveLast();
    if (nav_) nav_->setValue(rs.AbsolutePosition());
    if (mostra) mostra();
    if (dopoSpostamento) dopoSpostamento();
    return true;
}

void recordWindow::onRequestMove(int &bottone, bool &cancel)
{
    sposta(bottone);
    // The navigator's position was set here from the recordset: it must not step again.
    cancel = true;
}

void recordWindow::fuocoSenzaControllo(QWidget *w)
{
    if (!w) return;
    // The control receiving the focus decides whether the one left is checked.
    const QVariant prima = w->property("causesValidation");
    slxForm::setCausesValidation(w, false);
    w->setFocus(Qt::OtherFocusReason);
    w->setProperty("causesValidation", prima);
}

// ----------------------------------------------------------------- saving

void recordWindow::mostraErrore(const DbError &e, Lavoro lavoro)
{
    setErrFromDb(e);
    showErr(lavoro);
}

bool recordWindow::scrivi(bool nuovo, const std::function<bool(Recordset &)> &imposta)
{
    if (!rs.isOpen()) {
        mostraErrore(erroreDatiNonLetti(), Lavoro::Salvataggio);
        return false;
    }
    if (nuovo) rs.AddNew();
    const DbError rifiutato{1, QStringLiteral("Valore non accettato dalla tabella %1.").arg(table_)};
    DbError e;
    if (imposta && !imposta(rs)) {
        e = rs.lastError().isError() ? rs.lastError() : rifiutato;
    } else {
        // The file in use by another program is asked about here: "Riprova" writes the
        // same pending row again, once; "Annulla" writes nothing.
        e = ripetiMentreInUso([this, &rifiutato] {
            if (rs.Update()) return DbError();
            return rs.lastError().isError() ? rs.lastError() : rifiutato;
        });
    }
    if (e.isError()) {
        // Nothing stays pending in the recordset: the values are still on screen, and
        // only the user's next save writes them.
        rs.CancelUpdate();
        if (!fileSicuri::fileInUso(e)) mostraErrore(e, Lavoro::Salvataggio);
        return false;
    }
    // The snapshot keeps what the window showed and wrote; a column it did not write
    // keeps the value read, so that a later save compares with what the user saw.
    return true;
}

void recordWindow::aggiunta()
{
    if (!nav_) return;
    nav_->setMax(nav_->Max() + 1);
    nav_->setValue(nav_->Max());
}

// ---------------------------------------------------------------- deleting

recordWindow::Eliminazione recordWindow::elimina()
{
    if (!rs.isOpen() || rs.EOF_() || rs.BOF()) return Eliminazione::Fallita;
    // One statement (the database cascades to the children): the file in use by another
    // program is asked about here, "Riprova" deleting the same row once the file is free,
    // "Annulla" leaving it in the table and on screen.
    if (!ripetiSeInUso([this] { return rs.Delete() ? DbError() : rs.lastError(); }, Lavoro::Eliminazione))
        return Eliminazione::Fallita;
    if (!nav_) {
        rs.MoveNext();
        if (rs.EOF_()) rs.MovePrevious();
        return rs.RecordCount() > 0 ? Eliminazione::RigaSeguente : Eliminazione::NessunaRiga;
    }
    nav_->setMax(nav_->Max() - 1);
    if (nav_->Max() <= 0) {
        nav_->setMax(0);
        nav_->setValue(0);
        return Eliminazione::NessunaRiga;
    }
    if (nav_->Max() < nav_->Value()) {
        // The last one went: the previous row, now the last.
        rs.MovePrevious();
        nav_->setValue(nav_->Max());
    } else {
        // The following row takes the same position.
        rs.MoveNext();
        nav_->refreshBarra();
    }
    return Eliminazione::RigaSeguente;
}

// ----------------------------------------------------------------- closing

bool recordWindow::chiudi()
{
    return form_->closeFromCode();
}

void recordWindow::onUnload()
{
    if (scaricato_) return;
    scaricato_ = true;
    rs.close();
    // The frame of the work area closes with the window (a close that started at the
    // frame is already under way: Qt does not start it twice).
    if (window_)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window_->parentWidget())) sub->close();
    if (scarica) scarica();
}

// ======================================================= sheets of the declaration

schedaDichiarazione::schedaDichiarazione(const Descrittore &d, int &idRicordato, QWidget *parent)
    : QWidget(parent), d_(d), idRicordato_(idRicordato)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(d_.titolo);
    setWindowIcon(imgMenu(d_.formId));
    formCorrente = d_.formId;
}

schedaDichiarazione::~schedaDichiarazione() = default;

slxForm *schedaDichiarazione::form() const { return rw_->form(); }
bool schedaDichiarazione::modificata() const { return form()->modified(); }

slxLabel *schedaDichiarazione::etichetta(QWidget *parent, const QString &testo, int x, int y, int w, int h)
{
    auto *l = new slxLabel(testo, parent);
    l->setGeometry(x, y, w, h);
    l->setMarginX(0);
    l->setMarginY(0);
    l->setPosition(1);
    return l;
}

void schedaDichiarazione::costruisciIntestazione(int larghezza)
{
    intestazione = new slxLabel(d_.intestazione, this);
    intestazione->setObjectName(QStringLiteral("intestazione"));
    intestazione->setAppearance(3);
    intestazione->setPosition(1);
    intestazione->setMarginX(margine);
    QFont fb = intestazione->font();
    fb.setBold(true);
    fb.setPointSizeF(fb.pointSizeF() + 1);
    intestazione->setFont(fb);
    intestazione->setGeometry(0, 0, larghezza, altezzaIntestazione);
    nav = new hNav(intestazione);
    nav->setObjectName(QStringLiteral("nav"));
    nav->setText(d_.voceNavigatore);
    nav->setGeometry(larghezza - 310, 5, 300, 25);
    nav->setFont(font());   // the header's bold type would not leave room for "Nuova scheda ..."
    // Below the header the body, which scrolls when the work area is lower than it.
    corpo_ = new corpoScorrevole(this);
}

QWidget *schedaDichiarazione::corpo() const { return corpo_->corpo(); }

QSize schedaDichiarazione::sizeHint() const { return naturale_.isValid() ? naturale_ : QWidget::sizeHint(); }

bool schedaDichiarazione::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QWidget::focusNextPrevChild(avanti);
}

void schedaDichiarazione::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

void schedaDichiarazione::disponi()
{
    if (!corpo_ || slb.empty()) return;
    // The header on top, the buttons at the bottom right, both always in sight; the body
    // takes the room between them.
    const int w = width(), h = height();
    intestazione->setGeometry(0, 0, w, altezzaIntestazione);
    nav->move(w - 310, nav->y());
    const int yb = h - 30 - margine;
    corpo_->setGeometry(0, altezzaIntestazione, w, qMax(0, yb - altezzaIntestazione));
    for (int i = 0; i < int(slb.size()); ++i) slb[size_t(i)]->move(w - margine - (4 - i) * 110 + 10, yb);
}

void schedaDichiarazione::costruisciPulsanti(int larghezza, int y)
{
    const QString testi[4] = {QStringLiteral("Salva"), QStringLiteral("Nuova"), QStringLiteral("Elimina"),
                              QStringLiteral("Chiudi")};
    const int immagini[4] = {6, 15, 7, 2};
    slb.assign(4, nullptr);
    for (int i = 0; i < 4; ++i) {
        auto *b = new slxButton(testi[i], this);
        b->setObjectName(QStringLiteral("slb%1").arg(i));
        b->setPicture(img16(immagini[i]).pixmap(16, 16));
        b->setGeometry(larghezza - margine - (4 - i) * 110 + 10, y, 100, 30);
        connect(b, &slxButton::Click, this, [this, i] { comando(i); });
        // "Nuova", "Elimina" and "Chiudi" leave the sheet shown: what was typed is asked
        // about by their own question first (a value the field refuses included), so
        // that No always lets the user out; "Salva" checks the field being left.
        if (i > 0) slxForm::setCausesValidation(b, false);
        slb[size_t(i)] = b;
    }
    // As large as the fields need; lower where the work area is lower (the body scrolls).
    naturale_ = QSize(larghezza, altezzaIntestazione + y + 30 + margine);
    setMinimumSize(larghezza / 2, altezzaIntestazione + 30 + 2 * margine + 3 * altezzaCampo);
    resize(naturale_);
    disponi();
}

void schedaDichiarazione::avvia()
{
    // Every control built: the access keys of the bar and of the sheet's picture buttons.
    tastiComandi::assegna(this);
    rw_ = new recordWindow(this, nav);
    // The navigator does not run the exit check of the field being left: a text typed
    // and not yet committed is a change of the sheet, asked about before the move (Yes
    // checks it, then saves).
    rw_->navigatorValida = false;
    slxForm::setCausesValidation(nav, false);
    rw_->mostra = [this] { mostra(); };
    rw_->nuova = [this] { nuova(); };
    rw_->dopoSpostamento = [this] { fuocoScheda(); };
    rw_->scarica = [] { showLogo(); };
    form()->setSaveButton(slb[0]);
    form()->save = [this] { return salvaScheda(); };
    // A close of several windows answered No here: the sheet as stored (a new one blank),
    // before the next window asks.
    form()->ripristina = [this] {
        if (idRicordato_ > 0 && rw_->vaiA(Value(idRicordato_))) mostra();
        else nuova();
        return true;
    };
}

bool schedaDichiarazione::mostraECarica()
{
    if (mainForm *m = mainForm::instance()) m->mostraFiglio(this);
    else show();
    corpoScorrevole::adattaAllArea(this, corpo_);
    centraForm(this);
    if (!db || !qub) {
        nuova();
        return true;
    }
    if (rw_->carica(db->qubCnn, QStringLiteral("SELECT * FROM %1 WHERE (saID = ?) ORDER BY %2").arg(d_.tabella, d_.ordine),
                    {Value(qub->Sa1ID)}, d_.tabella, d_.chiave, idRicordato_ > 0 ? Value(idRicordato_) : Value())
        >= 0)
        return true;
    // Sheets that could not be read are never shown as a new one; nothing typed in it.
    form()->setModified(false);
    rw_->chiudi();
    return false;
}

void schedaDichiarazione::mostra()
{
    caricamento_ = true;
    idRicordato_ = int(rw_->chiave().toLong());
    mostraScheda();
    form()->setModified(false);
    abilitaPulsanti(true);
    caricamento_ = false;
}

void schedaDichiarazione::nuova()
{
    caricamento_ = true;
    idRicordato_ = 0;
    nav->setCaption(d_.msgNuova);
    nuovaScheda();
    // The new sheet comes after the stored ones: the navigator's first and previous
    // buttons lead back to them (asking about what was typed).
    rw_->dopoLUltima();
    form()->setModified(false);
    abilitaPulsanti(false);
    caricamento_ = false;
}

void schedaDichiarazione::abilitaPulsanti(bool schedaSalvata)
{
    slb[1]->setEnabled(schedaSalvata);
    slb[2]->setEnabled(schedaSalvata);
}

bool schedaDichiarazione::scrivi(const std::function<bool(Recordset &)> &imposta)
{
    const bool nuovo = idRicordato_ == 0;
    const bool scritto = rw_->scrivi(nuovo, [&](Recordset &rs) {
        bool ok = !nuovo || rs.setField(QStringLiteral("saID"), Value(qub ? qub->Sa1ID : 0));
        return imposta(rs) && ok;
    });
    // A write that failed was reported by the record window: the sheet stays changed.
    if (!scritto) return false;
    if (nuovo) {
        idRicordato_ = int(rw_->chiave().toLong());
        rw_->aggiunta();
    }
    form()->setModified(false);
    abilitaPulsanti(true);
    return true;
}

void schedaDichiarazione::segnaModifica()
{
    if (caricamento_) return;
    if (!form()->modified()) form()->setModified(true);
}

void schedaDichiarazione::eliminaScheda()
{
    if (!confermaElimina(d_.cosaElimina)) return;
    switch (rw_->elimina()) {
    case recordWindow::Eliminazione::Fallita: return;
    case recordWindow::Eliminazione::NessunaRiga: nuova(); break;
    case recordWindow::Eliminazione::RigaSeguente: mostra(); break;
    }
    fuocoScheda();
}

void schedaDichiarazione::comando(int index)
{
    switch (index) {
    case 0:
        // What is typed is taken in first, wherever it stands: the field being left, and
        // an entry left for a control that does not check it (on a panel not shown too).
        if (!form()->validating() && !form()->validateActive()) return;
        salvaScheda();
        break;
    case 1:
        if (rw_->askSave()) {
            nuova();
            fuocoScheda();
        }
        break;
    case 2: eliminaScheda(); break;
    case 3: rw_->chiudi(); break;
    default: break;
    }
}
