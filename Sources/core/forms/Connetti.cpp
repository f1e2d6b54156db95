/*
 * Lets the user pick two database paths, index 0 for the current year and 1 for the previous one,
 * and hands them to the linking function. The two read-only path fields are the shared state: the
 * constructor fills them, sfogliaArchivio replaces one, and collegaArchivi reads both. Nothing is
 * linked while browsing, and the dialog accepts only when collegaArchivi returns true.
 */
#include "Connetti.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "linking.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QApplication>
#include <QFileInfo>

Connetti::Connetti(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Collega archivi"));
    formCorrente = 102;
    const int anno = qub ? qub->AnnoElaborazione() : 2026;

    auto *lay = new QVBoxLayout(this);
    sll0 = new QLabel(QStringLiteral("Indicare l'esatto percorso in cui sono situati gli archivi"), this);
    sll0->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; padding: 6px; font-weight: bold;"));
    lay->addWidget(sll0);

    sll.assign(3, nullptr);
    slt.assign(2, nullptr);
    slb.assign(5, nullptr);
    for (int i = 0; i < 5; ++i) {
        slb[size_t(i)] = new QPushButton(this);
        slb[size_t(i)]->setObjectName(QStringLiteral("slb%1").arg(i));
    }
    for (int f = 0; f < 2; ++f) {
        auto *box = new QGroupBox(f == 0 ? QStringLiteral("Database QUB %1 (questa procedura)").arg(anno)
                                         : QStringLiteral("Database QUB %1 (anno precedente)").arg(anno - 1), this);
        // The frames sit one place further on than the fields: f = 0 fills sll[1], f = 1 fills
        // sll[2], and sll[0] stays null.
        sll[size_t(f + 1)] = box;
        auto *h = new QHBoxLayout(box);
        slt[size_t(f)] = new QLineEdit(box);
        slt[size_t(f)]->setReadOnly(true);
        slt[size_t(f)]->setMinimumWidth(380);
        slt[size_t(f)]->setObjectName(QStringLiteral("slt%1").arg(f));
        h->addWidget(slt[size_t(f)], 1);
        if (f == 1) {
            slb[4]->setIcon(img16(7));
            slb[4]->setToolTip(QStringLiteral("Rimuovi collegamento"));
            h->addWidget(slb[4]);
        }
        QPushButton *b = slb[size_t(f)];
        b->setIcon(img32(1));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(QStringLiteral("Sfoglia"));
        h->addWidget(b);
        lay->addWidget(box);
    }
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    slb[2]->setText(QStringLiteral("Collega"));
    slb[3]->setText(QStringLiteral("Annulla"));
    slb[2]->setDefault(true);
    bottoni->addWidget(slb[2]);
    bottoni->addWidget(slb[3]);
    lay->addLayout(bottoni);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // With a database already recorded both linked paths are shown; otherwise only the current
    // year gets a proposed name, joined to Path() with no separator added, and the previous year
    // stays empty.
    if (db && !db->qubDbFilename.isEmpty()) {
        slt[0]->setText(db->qubDbFilename);
        slt[1]->setText(db->oldDbFilename);
    } else if (qub) {
        slt[0]->setText(qub->Path() + nomeArchivioProposto(*qub, 0));
    }
    // An override cursor already active is covered by an arrow while the dialog lives. The flag
    // makes the destructor pop the cursor stack only if this push was made.
    clessidraPrima_ = QApplication::overrideCursor() != nullptr;
    if (clessidraPrima_) QApplication::setOverrideCursor(Qt::ArrowCursor);

    connect(slb[0], &QPushButton::clicked, this, [this] { sfogliaArchivio(0); });
    connect(slb[1], &QPushButton::clicked, this, [this] { sfogliaArchivio(1); });
    connect(slb[4], &QPushButton::clicked, this, [this] {
        if (!slt[1]->text().isEmpty()) slt[1]->clear();
    });
    connect(slb[2], &QPushButton::clicked, this, [this] {
        if (collegaArchivi()) accept();
    });
    connect(slb[3], &QPushButton::clicked, this, &QDialog::reject);
}

Connetti::~Connetti()
{
    formCorrente = 100;
    if (clessidraPrima_) QApplication::restoreOverrideCursor();
}

void Connetti::sfogliaArchivio(int file)
{
    if (!qub) return;
    QLineEdit *campo = slt[size_t(file)];
    const QString attuale = campo->text();
    // A field without a slash, such as the empty one of an unlinked previous year, starts the
    // search from the proposed name.
    QString dir = attuale.contains(QLatin1Char('/')) ? attuale : qub->Path() + nomeArchivioProposto(*qub, file);
    const QString scelto = getOpenFileName(this, windowTitle(), dir, filtroArchivio(*qub, file));
    if (scelto.isEmpty()) return;
    // The file must exist and be writable.
    const QFileInfo fi(scelto);
    if (!fi.exists() || !fi.isWritable()) return;
    campo->setText(scelto);
}

bool Connetti::collegaArchivi()
{
    if (!qub || !db) return false;
    QString precedente = slt[1]->text();
    // The leading :: reaches the free function, which this method's own name would hide.
    // `precedente` goes back into the field even when linking fails.
    const EsitoCollegamento e = ::collegaArchivi(*qub, *db, slt[0]->text(), precedente);
    slt[1]->setText(precedente);
    if (!e.collegato) return false;
    if (e.correnteCambiato) {
        if (mainForm *m = mainForm::instance())
            m->setPanelText(2, sviluppo ? db->qubDbFilename + QStringLiteral("  << ") : QString());
    }
    // Status is separate from the return value: true closes the dialog, while Status says whether
    // the database was opened. The early returns leave it untouched.
    Status = e.dbAperto;
    return true;
}
