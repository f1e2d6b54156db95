/*
 * Opens a fresh fixture database and publishes it in the globals only once opening has succeeded.
 */
#include "ospite.h"
#include "dbClass.h"
#include "fixture.h"
#include "modMain.h"
#include "qubClass.h"

// Defaulted here because unique_ptr needs the complete dbClass and qubClass to delete them.
DbDeiControlli::DbDeiControlli() = default;
DbDeiControlli::~DbDeiControlli() = default;

bool DbDeiControlli::apri()
{
    if (!dir_.isValid()) return false;
    const QString path = fixture::makeDb(dir_.path());
    q_ = std::make_unique<qubClass>(dir_.path());
    q_->setWriteOnRelease(false);
    d_ = std::make_unique<dbClass>(*q_);
    d_->qubDbFilename = path;
    if (!d_->openQubDb()) return false;
    ::db = d_.get();
    ::qub = q_.get();
    return true;
}

// Clears just the globals; `d_` and `q_` stay alive.
void DbDeiControlli::chiudi()
{
    ::db = nullptr;
    ::qub = nullptr;
}
