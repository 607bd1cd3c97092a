// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a view of the open saved game gets from the main window that hosts
// it: the document, its shared history, the edit session (the current unit)
// and a place for its commands in the window's menus. The main window
// implements it; a view needs nothing else of the window.
//
// - Read the document through Document(); follow its notices
//   (EditDocument::unitChanged, prestigeChanged, documentReset,
//   savedStateChanged).
// - Change it through History().Edit(text, edit): one step of the shared
//   history, whatever the edit changed (one unit, many, prestige).
// - Follow the current unit by Session().currentChanged(); ask for another
//   by Session().RequestCurrent(slot).
// - Put an action into a menu of the window by AddMenuAction().

#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace tarvik {

class EditDocument;
class EditHistory;
class EditSession;
class TSettings;

class ViewHost {
public:
    virtual ~ViewHost() = default;

    virtual EditDocument& Document() = 0;
    virtual EditHistory& SharedHistory() = 0;
    virtual EditSession& Session() = 0;
    virtual const TSettings& Settings() const = 0;
    // The window, as the parent of a view's windows and dialogs.
    virtual QWidget* HostWindow() = 0;

    // The menus of the main window a view may add to.
    enum class Menu {
        File, // "&File" (objectName File1): added above "&Preferences..."
        Edit, // "&Edit" (objectName Edit1): added at its end
        View, // "&View" (objectName View1): added at its end
    };
    // Adds `action` to a menu of the window; the window does not take it
    // over (give it a parent that lives as long as the window).
    virtual void AddMenuAction(Menu menu, QAction* action) = 0;
};

} // namespace tarvik
