// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/FailureBox.h"

#include "gui/MessageBox.h"

namespace tarvik {

void ShowFailure(const Failure& failure)
{
    // The equipment file's box has always carried the exclamation icon.
    const MsgIcon icon = failure.kind == Failure::Kind::ReadEquipment ? MsgIcon::Exclamation : MsgIcon::Warning;
    MessageBox::show(QString::fromLatin1(kAppCaption), failure.text, icon, MsgButtons::Ok);
}

} // namespace tarvik
