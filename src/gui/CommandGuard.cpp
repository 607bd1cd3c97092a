// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/CommandGuard.h"

#include "gui/MessageBox.h"

#include <QCoreApplication>
#include <new>

namespace tarvik {

// Turns exceptions that leave a command into an error box and a false result; both forms of
// reportError end in the one call to MessageBox::show.
void reportError(const QString& text)
{
    MessageBox::show(QString::fromLatin1(kAppCaption), text, MsgIcon::Error, MsgButtons::Ok);
}

void reportError(const std::exception& error)
{
    reportError(QString::fromUtf8(error.what()));
}

bool runCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        // Caught ahead of its base std::exception, so that the user sees a translated text instead
        // of what().
        reportError(QCoreApplication::translate("tarvik::CommandGuard", "Out of memory"));
    } catch (const std::exception& e) {
        reportError(e);
    }
    return false;
}

} // namespace tarvik
