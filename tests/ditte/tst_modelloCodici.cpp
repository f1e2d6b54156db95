// The RT and DR modules of the vehicle, RAEE and packaging sheets.
//
// The counterpart block judged by a model that predicts what the user should see
// (modelloBlocco.h, modelloProva.h): sequences of events (codes typed and left every way, one
// with a wrong check digit, the register with a firm chosen or closed without one, the sides,
// "Privati" and the module of private persons after it, "Nuovo modulo" clicked and by Alt+N,
// "Elimina modulo", the navigator's buttons that are on, the list of modules, Alt+V, Esc,
// "Chiudi", the close box, the main window's close, a name, street, civic number, postcode,
// municipality, country, treatment type and quantity typed, each field typed and left or typed
// and not left, a key typed where the caret stands, the file taken by another program and
// kept until a "Riprova") from four starting states (the stored module, the stored module
// changed, a new module started by a code, a new module with a name typed and no code), each
// event drawn among those that can act then. After every step and at every box the program is
// compared with the model: the boxes in their order and what the block shows at each, the
// module shown field by field, the buttons and the navigator's, the focus with the text, caret
// and selection of the field that has it, the rows stored.
//
// The suite walks a fixed sample, in parts; the environment chooses another walk
// (modelloProva.h):
//   QUB_MODELLO_SEME=n QUB_MODELLO_LUNGHEZZA=5 [QUB_MODELLO_FAMIGLIA=DR] [QUB_MODELLO_QUANTE=100]
//   QUB_MODELLO_SEQUENZA="<the line a failure prints>"
//   QUB_MODELLO_GUASTI=1 (the sequences the program is known to fail, function guastiNoti)
#include <QtTest>
#include "modelloProva.h"

class tst_modelloCodici : public previsto::ProgrammaModello {
    Q_OBJECT
public:
    tst_modelloCodici() : ProgrammaModello({QStringLiteral("RT-VEIC"), QStringLiteral("DR-VEIC"), QStringLiteral("RT-RAEE"), QStringLiteral("DR-RAEE"), QStringLiteral("RT-IMB"), QStringLiteral("DR-IMB")}) {}
};

QTEST_MAIN(tst_modelloCodici)
#include "tst_modelloCodici.moc"
