#pragma once
// A code typed over the one of the record shown, in a field that names the record (the
// counterpart's fiscal code of a module window, SA1's fiscal code), given back while a road
// that leaves the record asks (a way out, a code's own road, the register opened): the
// record's own code shown in the field, beside its own firm, what "Sì" saves it under; the
// code typed kept as the user left it (its text, caret and selection) and put back, not
// taken, when the road stays ("Annulla", the file in use). One mechanism for the module
// windows and SA1.
#include <QPointer>
#include <functional>
#include <optional>
#include "slxForm.h"

class slxText;

class codiceRestituito {
public:
    // The code typed in `campo` given back: kept as the user left it (`lasciato`, read before
    // the field's check took it in; else as the field shows it now), then the record's own
    // code written there by the window's own way (`mostraProprio`).
    void restituisci(slxText *campo, const std::function<void()> &mostraProprio);
    void restituisci(slxText *campo, const slxForm::Lasciato &lasciato, const std::function<void()> &mostraProprio);
    // Whether a code given back waits for the end of the road.
    bool restituito() const { return lasciato_.has_value(); }
    // The road stayed: the code typed back in its field as the user left it, not taken, its
    // caret where it was (a field that shows it as it stood gets its caret back with the
    // focus); `scrivi`, when given, writes it the window's own way. Nothing was given back:
    // nothing. Either way nothing waits any more.
    void rimetti(const std::function<void(slxText *, const slxForm::Lasciato &)> &scrivi = {});
    // The road went, or the record changed: nothing to give back.
    void dimentica() { lasciato_.reset(); }

private:
    QPointer<slxText> campo_;
    std::optional<slxForm::Lasciato> lasciato_;
};
