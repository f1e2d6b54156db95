// The families of the waste and intermediation sheets (RIF RT, DR; INT UO, UD) and SA1's fiscal code with the register of firms.
//
// The counterpart block judged by a model that predicts what the user should see
// (modelloBlocco.h, modelloProva.h): sequences of events (codes typed and left every way, the
// register with a firm chosen or closed without one, the sides, "Privati", "Nuovo modulo"
// clicked and by Alt+N, the navigator, the list of modules, Alt+V, Esc, "Chiudi", the close
// box, the main window's close, a street, a name and a quantity typed, the file taken by
// another program and kept until a "Riprova") from four starting states (the stored module,
// the stored module changed, a new module started by a code, a new module with a name typed
// and no code), each event drawn among those that can act then. After every step and at
// every box the program is compared with the model: the boxes in their order and what the
// block shows at each, the module shown field by field, the buttons, the focus, the rows
// stored.
//
// The suite walks a fixed sample; the environment chooses another walk (modelloProva.h):
//   QUB_MODELLO_SEME=n QUB_MODELLO_LUNGHEZZA=5 [QUB_MODELLO_FAMIGLIA=DR] [QUB_MODELLO_QUANTE=100]
//   QUB_MODELLO_SEQUENZA="<the line a failure prints>"
#include <QtTest>
#include "modelloProva.h"

class tst_modello : public previsto::ProgrammaModello {
    Q_OBJECT
public:
    tst_modello() : ProgrammaModello({QStringLiteral("RT"), QStringLiteral("DR"), QStringLiteral("UO"), QStringLiteral("UD"), QStringLiteral("SA1")}) {}
};

QTEST_MAIN(tst_modello)
#include "tst_modello.moc"
