// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GroupNotifyEvent.h"

namespace tarvik {

// Registers the event type on the first call and returns it ever after.
QEvent::Type GroupNotifyEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace tarvik
