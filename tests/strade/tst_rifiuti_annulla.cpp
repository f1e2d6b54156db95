// The sweep of the sheets RIF, INT, MAT and the modules RT, DR, TE, MG, RE, UO, UD: each
// control changed by keyboard, each road out, the question answered "Annulla" (the window
// kept as left: the change, the focus, the caret; then "Salva" stores it). (prove.h; the
// other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_annulla : public strade::ProvaStrade {
    Q_OBJECT
public:
    tst_rifiuti_annulla() : ProvaStrade({strade::rifiuti, {strade::Risposta::Annulla}}) {}
};

QTEST_MAIN(tst_rifiuti_annulla)
#include "tst_rifiuti_annulla.moc"
