// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notice that speed buttons of one parent send each other to keep at
// most one button of a group down.

#include <QEvent>

namespace tarvik {

class TWin95SpeedButton;

// The group notification a button sends to every widget of its parent when
// it went down or its group settings changed. A receiver that sets Result
// to non-zero stops the sending.
class GroupNotifyEvent : public QEvent {
public:
    static QEvent::Type EventType();
    GroupNotifyEvent(int groupIndex, TWin95SpeedButton* sender)
        : QEvent(EventType()), GroupIndex(groupIndex), Sender(sender)
    {
    }
    int GroupIndex;
    TWin95SpeedButton* Sender;
    long Result = 0;
};

} // namespace tarvik
