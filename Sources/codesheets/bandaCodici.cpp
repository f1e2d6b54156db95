#include "bandaCodici.h"
#include "strada.h"
#include "moduleFrame.h"
#include "slxForm.h"
#include "slxText.h"
#include "shellIcons.h"
#include "modMain.h"
#include "dbClass.h"
#include "errinfo.h"
#include "modFunz.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace {
QHash<QString, QString> &chiavi()
{
    static QHash<QString, QString> tab;
    return tab;
}
// The item chosen last by each window (its code and group).
QHash<QString, codicimod::Voce> &scelte()
{
    static QHash<QString, codicimod::Voce> tab;
    return tab;
}
QIcon immagine(int n) { return segnoElenco(n); }
constexpr int altezza = 30;
} // namespace

QString &bandaCodici::chiave(const QString &nome) { return chiavi()[nome]; }
void bandaCodici::dimenticaChiavi()
{
    chiavi().clear();
    scelte().clear();
}

QString bandaCodici::codiceDi(const QString &nome)
{
    const QString k = chiavi().value(nome);
    const auto it = scelte().constFind(nome);
    if (it != scelte().constEnd() && it->chiave() == k) return it->codice;
    return k.mid(1);
}

int bandaCodici::gruppoDi(const QString &nome)
{
    const QString k = chiavi().value(nome);
    const auto it = scelte().constFind(nome);
    if (it != scelte().constEnd() && it->chiave() == k) return it->gruppo;
    return 0;
}

bandaCodici::bandaCodici(moduleFrame *frame, const codicimod::Famiglia &famiglia, const QString &nome, int tipoMod, bool ricevuti,
                         QWidget *parent)
    : slxLabel(QString(), parent), frame_(frame), famiglia_(famiglia), nome_(nome), tipoMod_(tipoMod), ricevuti_(ricevuti)
{
    setObjectName(QStringLiteral("sll1"));
    setAppearance(3);
    setFixedHeight(altezza);
    lblCodice = new QLabel(QStringLiteral("Codice rifiuto"), this);
    cmbRif = new QComboBox(this);
    cmbRif->setObjectName(QStringLiteral("cmbRif"));
    cmbRif->setEditable(false);
    // The code names the modules shown, it is no field of theirs: a module opens with the
    // focus on its first field, past it.
    cmbRif->setProperty("qubChiave", true);
    // Choosing another code (or "Tutti i CER") is a move to other modules, as the navigator
    // is: the field being left is not checked on the way to the box (an untouched new
    // module says nothing), what was typed there stays, and the move's question asks
    // about it first, its Yes checking it.
    slxForm::setCausesValidation(cmbRif, false);
    cmbRif->installEventFilter(this);
    connect(cmbRif, &QComboBox::activated, this, [this](int i) { scelto(i); });
    if (!ricevuti_) {
        chkAll = new QCheckBox(QStringLiteral("Tutti i CER"), this);
        chkAll->setObjectName(QStringLiteral("chkAll"));
        slxForm::setCausesValidation(chkAll, false);
        connect(chkAll, &QCheckBox::clicked, this, [this] { clickTutti(); });
    }
    sltRif = new slxText(this);
    sltRif->setObjectName(QStringLiteral("sltRif"));
    sltRif->setLocked(true);

    connect(frame_, &moduleFrame::moduloSalvato, this, [this](int, bool nuovo) { dopoSalvataggio(nuovo); });
    connect(frame_, &moduleFrame::moduloEliminato, this, [this](int) { dopoEliminazione(); });
}

void bandaCodici::resizeEvent(QResizeEvent *e)
{
    slxLabel::resizeEvent(e);
    const int h = 22, y = (height() - h) / 2;
    int x = 8;
    lblCodice->setGeometry(x, y, 90, h);
    x += 94;
    // Items with their group ("150101 da sup. pubblica") need the wider combo.
    const int wc = ricevuti_ && !famiglia_.colonnaGruppo.isEmpty() ? 230 : 110;
    cmbRif->setGeometry(x, y, wc, h);
    x += wc + 8;
    if (chkAll) {
        chkAll->setGeometry(x, y, 100, h);
        x += 106;
    }
    sltRif->setGeometry(x, y, qMax(60, width() - x - 8), h);
}

bool bandaCodici::eventFilter(QObject *o, QEvent *e)
{
    if (o == cmbRif && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves on like Tab.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(cmbRif, &tab);
            return true;
        }
        // A code is chosen from the list only: typed characters are dropped.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) return true;
    }
    return slxLabel::eventFilter(o, e);
}

bool bandaCodici::vuota() const { return voci_.isEmpty(); }

bool bandaCodici::leggi()
{
    QList<codicimod::Voce> voci;
    if (db) {
        // The codes and their modules read as one; a list that could not be read is told,
        // never shown as a list without codes.
        const bool letti = ripetiSeInUso([&] {
            DbError errore;
            if (ricevuti_) {
                QList<codicimod::Codice> ricevuti, conModuli;
                if (!codicimod::leggiRicevuti(db->qubCnn, famiglia_, idScheda, ricevuti, &errore)
                    || !codicimod::leggiConModuli(db->qubCnn, famiglia_, idScheda, tipoMod_, conModuli, &errore))
                    return errore;
                voci = codicimod::unisciRicevuti(ricevuti, conModuli);
            } else {
                QList<codicimod::Codice> codici;
                QList<codicimod::ConModuli> moduli;
                if (!codicimod::leggiCodici(db->qubCnn, famiglia_, idScheda, famiglia_.codType(tipoScheda),
                                            chkAll && chkAll->isChecked(), codici, &errore)
                    || !codicimod::leggiModuli(db->qubCnn, famiglia_, idScheda, tipoMod_, moduli, &errore))
                    return errore;
                voci = codicimod::unisci(codici, moduli, famiglia_.regola);
            }
            return DbError();
        }, QString());
        if (!letti) return false;
    }
    lette_ = voci;
    return true;
}

bool bandaCodici::riempi()
{
    if (!lette_ && !leggi()) return false;
    voci_ = *lette_;
    lette_.reset();
    const QString ricordata = chiaveRifiuto();
    {
        const QSignalBlocker b(cmbRif);
        cmbRif->clear();
        for (const auto &v : voci_) cmbRif->addItem(immagine(v.immagine), v.testo(), v.chiave());
    }
    const bool piena = !voci_.isEmpty();
    if (piena) {
        chiave(nome_).clear();
        const int i = codicimod::daSelezionare(voci_, ricordata);
        {
            const QSignalBlocker b(cmbRif);
            cmbRif->setCurrentIndex(i);
        }
        daRiempimento_ = true;
        const bool mostrato = scelto(i);
        daRiempimento_ = false;
        if (!mostrato) return false;
    } else {
        sltRif->setValue(Value(codicimod::testoNessunRifiuto));
    }
    cmbRif->setEnabled(piena);
    if (abilitaControlli) abilitaControlli(piena);
    return true;
}

bool bandaCodici::scelto(int indice)
{
    if (indice < 0 || indice >= voci_.size()) return false;
    const codicimod::Voce v = voci_.at(indice);
    QString &k = chiave(nome_);
    if (v.chiave() == k) return true;
    const auto rimetti = [this, &k] {
        const QSignalBlocker b(cmbRif);
        const int prima = cmbRif->findData(k);
        if (prima >= 0) cmbRif->setCurrentIndex(prima);
        return false;
    };
    // The list chose another entry: until the module shown is left (its question
    // answered), the box shows the code the question is about.
    rimetti();
    // The code's modules are read as one reading of the file taken before anything
    // changes: "Annulla" at the file in use keeps the code shown.
    const Strada strada;
    if (!strada) return rimetti();
    // The changes of the module shown, which its question's No drops for the move.
    const bool modificato = frame_->modificato();
    if (!daRiempimento_ && !k.isEmpty() && !frame_->askSave()) return rimetti();
    const QString kPrima = k;
    const codicimod::Voce sceltaPrima = scelte().value(nome_);
    const QString descrizionePrima = sltRif->Text();
    k = v.chiave();
    scelte()[nome_] = v;
    if (!frame_->ricarica()) {
        // The modules of the code could not be read (told; the file taken by another
        // program while the question was up): the move is undone, the code and the module
        // shown before stay, with what was typed in it still to be saved.
        k = kPrima;
        scelte()[nome_] = sceltaPrima;
        sltRif->setValue(strToNull(descrizionePrima));
        if (modificato) frame_->segnaModifica();
        return rimetti();
    }
    if (cmbRif->currentIndex() != indice) {
        const QSignalBlocker b(cmbRif);
        cmbRif->setCurrentIndex(indice);
    }
    sltRif->setValue(Value(v.descrizione));
    if (dopoCaricamento) dopoCaricamento();
    return true;
}

void bandaCodici::clickTutti()
{
    if (!frame_->askSave()) {
        // The box goes back to what it was; the list and the module stay.
        const QSignalBlocker b(chkAll);
        chkAll->setChecked(!chkAll->isChecked());
        return;
    }
    const Strada strada;
    if (!strada || !riempi()) {
        // Not read: the box goes back to what it was.
        const QSignalBlocker b(chkAll);
        chkAll->setChecked(!chkAll->isChecked());
    }
}

int bandaCodici::immagineCorrente() const
{
    const int i = cmbRif->findData(chiaveRifiuto());
    return i >= 0 && i < voci_.size() ? voci_.at(i).immagine : codicimod::immagineNessuna;
}

void bandaCodici::impostaImmagine(int n)
{
    const int i = cmbRif->findData(chiaveRifiuto());
    if (i < 0 || i >= voci_.size()) return;
    voci_[i].immagine = n;
    cmbRif->setItemIcon(i, immagine(n));
}

void bandaCodici::dopoSalvataggio(bool nuovo)
{
    if (!nuovo || !db || immagineCorrente() != codicimod::immagineNessuna) return;
    // The first module of the code: RT marks a received code, the others look at the sheet.
    if (ricevuti_) {
        impostaImmagine(codicimod::immaginePresente);
        return;
    }
    impostaImmagine(codicimod::immaginePrimoModulo(db->qubCnn, famiglia_, idScheda, codice()));
}

void bandaCodici::dopoEliminazione()
{
    if (!db) return;
    const int i = cmbRif->findData(chiaveRifiuto());
    if (i < 0 || i >= voci_.size()) return;
    if (codicimod::contaModuli(db->qubCnn, famiglia_, idScheda, tipoMod_, voci_.at(i)) == 0)
        impostaImmagine(codicimod::immagineNessuna);
}
