// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks of the open saved game in the editor: Edit ▸ "Check Saved
// Game..." (Ctrl+K) shows the findings; a double click selects the unit in
// the main window; "Fix" mends the selected findings as one step of the
// shared history. With "Check before every save" ticked, the same checks run
// before each save and a save with findings waits for the player's Save or
// Cancel. The catalogue is the document's equipment list; when it is empty
// (the equipment file could not be read) only the ranges are checked.

#include <QObject>

class QAction;

namespace tarvik {

class CheckDialog;
class ViewHost;

class SavedGameCheck : public QObject {
    Q_OBJECT
public:
    // Adds its command to the host's Edit menu.
    explicit SavedGameCheck(ViewHost& host, QObject* parent = nullptr);

    QAction* CheckAction() const { return action_; }

    // Edit ▸ Check Saved Game...
    void Run();
    // Before a save: true to go on with it (the setting is off, nothing was
    // found, or the player chose Save), false when the player cancelled.
    bool BeforeSave();

private:
    void refresh(CheckDialog& dialog);
    void fix(CheckDialog& dialog);
    void wire(CheckDialog& dialog);
    void remember(const CheckDialog& dialog);

    ViewHost& host_;
    QAction* action_ = nullptr;
};

} // namespace tarvik
