/*
 * Adds a closing full stop to error texts that end after '.'.
 */
#include "ErrorBox.h"

namespace platform {

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace platform
