// The sweep of SA1, SA-RIC, the register of firms, the registration: each control changed
// by keyboard, each road out, the question answered "Sì" (the change stored in its column)
// and the window's own "Salva". Then what the walk finds in each window of the family and
// its Tab order. And the road after a refusal. (prove.h; the other shares of the family in
// the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_registro_si : public strade::ProvaRifiuto {
    Q_OBJECT
public:
    tst_registro_si()
        : ProvaRifiuto({strade::registro,
                        {strade::Risposta::Si},
                        {"SA1", "SA-RIC", "ditte", "registrazione"},
                        {"SA1", "SA-AUT"}})
    {
    }
};

QTEST_MAIN(tst_registro_si)
#include "tst_registro_si.moc"
