#pragma once
// "Informazioni sulle esportazioni effettuate": the log of export runs (expTab), newest
// first, form 12 of the work area. "Elimina" removes the selected log row (after the
// question and only when its DELETE succeeded); the declarations keep their ExpID.
#include <QWidget>

class QTreeWidget;
class QPushButton;

class expList : public QWidget {
    Q_OBJECT
public:
    explicit expList(QWidget *parent = nullptr);
    static expList *apri();

    // Fills the list from the log; false when the database did not give it (told).
    bool carica();
    void elimina();
    void chiudi();   // "Chiudi" and Esc

    QTreeWidget *lv = nullptr;
    QPushButton *slb[2] = {};

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void dimensionaColonne();
};
