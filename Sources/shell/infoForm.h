#pragma once
// The about box: name, processing year, version and release date. Closes on the release
// of a key pressed while it is up (not on the release of the key that chose its menu entry,
// which reaches it as it opens), or on a mouse-button release.
#include <QDialog>
#include <QList>
#include <vector>

class QLabel;

class infoForm : public QDialog {
    Q_OBJECT
public:
    explicit infoForm(QWidget *parent = nullptr);

    std::vector<QLabel *> labQub, Label1, Label2, Label3;
    QLabel *Image2 = nullptr, *Image3 = nullptr;

    // "Rev. " + major + "." + minor as two digits + "." + revision as two digits.
    static QString revisione(int major, int minor, int revision);
    // The program's version (major, minor, revision).
    static constexpr int versione[3] = {1, 0, 0};

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QList<int> premuti_;   // the keys pressed while the box is up, not yet released
};
