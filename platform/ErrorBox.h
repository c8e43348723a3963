#pragma once

#include "Dialogs.h"

#include <QString>

#include <exception>
#include <utility>

namespace platform {

// The error box's text: the exception's message, with a full stop added when
// it ends in a character that sorts after '.' (a letter or a digit, say).
QString errorBoxText(const QString &message);

// Runs one event handler. Whatever it throws is shown in the standard error
// box and goes no further, so no exception ever reaches Qt's event loop and
// the window carries on with whatever the handler had already done.
template <typename Handler>
void runGuarded(Dialogs &dialogs, QWidget *parent, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &failure) {
        dialogs.error(parent, errorBoxText(QString::fromLocal8Bit(failure.what())));
    } catch (...) {
        dialogs.error(parent, errorBoxText(QStringLiteral("Unexpected error")));
    }
}

} // namespace platform
