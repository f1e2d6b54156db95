/*
 * Holds a field's typed state while the window shows another code there, then writes it back at
 * most once.
 */
#include "codiceRestituito.h"
#include "slxText.h"

void codiceRestituito::restituisci(slxText *campo, const std::function<void()> &mostraProprio)
{
    restituisci(campo, slxForm::comeLasciato(campo), mostraProprio);
}

void codiceRestituito::restituisci(slxText *campo, const slxForm::Lasciato &lasciato, const std::function<void()> &mostraProprio)
{
    campo_ = campo;
    lasciato_ = lasciato;
    // Runs after the state is stored, so restituito() is already true while the callback
    // overwrites the field.
    if (mostraProprio) mostraProprio();
}

void codiceRestituito::rimetti(const std::function<void(slxText *, const slxForm::Lasciato &)> &scrivi)
{
    // Emptied before writing, so a nested call finds nothing waiting; if the field was destroyed,
    // the state is dropped.
    const std::optional<slxForm::Lasciato> l = std::exchange(lasciato_, std::nullopt);
    if (!l || !campo_) return;
    if (scrivi) scrivi(campo_, *l);
    else slxForm::rimettiComeLasciato(campo_, *l);
}
