#pragma once
// The look the editor's own small dialogs share with the main window.

#include <QFont>
#include <QWidget>

namespace tarvik {

// Arial at 12 pixels, as the main window.
inline void ApplyDialogLook(QWidget* dialog)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    dialog->setFont(font);
}

} // namespace tarvik
