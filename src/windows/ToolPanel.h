// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sunken panel along the top of the main window that holds the toolbar
// buttons and the scenario's name. A screen reader reads it as a toolbar.

#include <QFrame>

namespace tarvik {

class ToolPanel : public QFrame {
    Q_OBJECT
public:
    explicit ToolPanel(QWidget* parent = nullptr);
};

} // namespace tarvik
