#include "infoForm.h"
#include "shellIcons.h"
#include "modMain.h"
#include "qubClass.h"
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCoreApplication>

infoForm::infoForm(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    const int anno = qub ? qub->AnnoElaborazione() : 2026;
    setWindowTitle(QStringLiteral("Informazioni su QUB  %1").arg(anno));
    setFixedSize(480, 330);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    QFont titolo(QStringLiteral("Times New Roman"));
    titolo.setPointSize(24);
    titolo.setBold(true);
    const QColor colori[3] = {QColor(128, 0, 0), QColor(192, 192, 192), QColor(128, 128, 128)};
    const QPoint offset[3] = {QPoint(0, 0), QPoint(1, 2), QPoint(2, 3)};
    labQub.resize(3);
    for (int i = 2; i >= 0; --i) {
        auto *l = new QLabel(QStringLiteral("QUB %1").arg(anno), this);
        l->setFont(titolo);
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colori[i].name()));
        l->setGeometry(QRect(QPoint(20, 16) + offset[i], QSize(240, 48)));
        labQub[size_t(i)] = l;
    }
    labQub[0]->raise();

    auto label = [this](const QString &t, int x, int y, int w, int h, Qt::Alignment a, double pt, bool bold = false) {
        auto *l = new QLabel(t, this);
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(pt);
        f.setBold(bold);
        l->setFont(f);
        l->setAlignment(a | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("color: #00005a; background: transparent;"));
        l->setGeometry(x, y, w, h);
        return l;
    };
    Label1.push_back(label(QStringLiteral("Software per la compilazione del"), 20, 80, 440, 24, Qt::AlignHCenter, 11));
    Label1.push_back(label(QStringLiteral("Modello Unico di Dichiarazione ambientale"), 20, 106, 440, 24, Qt::AlignHCenter, 11, true));
    Label1.push_back(label(QStringLiteral("(Legge 70/94)"), 20, 132, 440, 20, Qt::AlignRight, 9));
    // The program's own version (set by main from the build), else the built-in one.
    int v[3] = {versione[0], versione[1], versione[2]};
    const QStringList parti = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    if (parti.size() == 3) {
        bool ok[3];
        const int letti[3] = {parti[0].toInt(&ok[0]), parti[1].toInt(&ok[1]), parti[2].toInt(&ok[2])};
        if (ok[0] && ok[1] && ok[2])
            for (int i = 0; i < 3; ++i) v[i] = letti[i];
    }
    Label3.push_back(label(revisione(v[0], v[1], v[2]), 20, 170, 220, 20, Qt::AlignLeft, 9, true));
    Label3.push_back(label(qub ? qub->DataRilascio() : QStringLiteral("27/02/2026"), 240, 170, 220, 20, Qt::AlignRight, 9, true));
    Label2.push_back(label(QStringLiteral("Distribuito alle Camere di Commercio italiane"), 20, 220, 440, 20, Qt::AlignHCenter, 8.25));
    Label2.push_back(label(QStringLiteral("Realizzato dal gruppo di sviluppo QUB"), 20, 200, 440, 20, Qt::AlignHCenter, 8.25));
    Image2 = new QLabel(this);
    Image2->setPixmap(bannerQub(300, 40));
    Image2->setGeometry(20, 270, 300, 40);
    Image3 = new QLabel(this);
    Image3->setPixmap(imgMenu(1).pixmap(32, 32));
    Image3->setGeometry(420, 274, 32, 32);

    for (QLabel *l : labQub) l->installEventFilter(this);
    for (auto *v : {&Label1, &Label2, &Label3})
        for (QLabel *l : *v) l->installEventFilter(this);
}

QString infoForm::revisione(int major, int minor, int revision)
{
    return QStringLiteral("Rev. %1.%2.%3").arg(major).arg(minor, 2, 10, QLatin1Char('0')).arg(revision, 2, 10, QLatin1Char('0'));
}

void infoForm::keyPressEvent(QKeyEvent *e)
{
    // A key held since before the box opened never comes here (its repeats are nobody's,
    // tastoTenuto.h); one held here repeats its own press.
    if (!premuti_.contains(e->key())) premuti_.append(e->key());
}

void infoForm::keyReleaseEvent(QKeyEvent *e)
{
    // Only a key pressed while the box is up closes it: the release of the Enter (or of
    // the letter) that chose "Informazioni su..." reaches the box just opened, which the
    // user has not seen yet.
    if (e->isAutoRepeat() || !premuti_.removeOne(e->key())) return;
    accept();
}

void infoForm::mouseReleaseEvent(QMouseEvent *e)
{
    // The two pictures at the bottom do not close the box.
    const QPoint p = e->position().toPoint();
    if (Image2->geometry().contains(p) || Image3->geometry().contains(p)) return;
    accept();
}

bool infoForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
