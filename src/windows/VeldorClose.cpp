// Leaving the editor: the Exit command and the closing of the window by any
// other means, each asking first when something is unsaved.

#include "windows/Veldor.h"

#include "gui/CommandGuard.h"
#include "gui/MessageBox.h"

#include <QCloseEvent>

namespace tarvik {

namespace {
const char* const NotSavedQuestion = "Current file not saved! Save now?";
} // namespace

bool TVeldorForm::askSaveBeforeLeaving(bool& leave)
{
    leave = true;
    // Before any saved game is open (or after one failed to load) there is no
    // file to save: the editor closes without asking.
    if (doc_.IsSaved() || !HasOpenFile() || changesDropped_) return true;
    // Yes, No and Cancel everywhere: Escape is Cancel, which leaves
    // everything as it was.
    const MsgResult answer = MessageBox::ask(QString::fromLatin1(NotSavedQuestion), MsgButtons::YesNoCancel, this);
    if (answer == MsgResult::Cancel) {
        leave = false;
        return true;
    }
    if (answer == MsgResult::Yes) {
        // A save that failed keeps the editor open, so no change is lost.
        if (!SaveSavedGame()) leave = false;
        return true;
    }
    // No: the changes are dropped; closing asks no more.
    changesDropped_ = true;
    return true;
}

void TVeldorForm::Close1Click()
{
    if (!finishFieldEdit()) return;
    bool leave = true;
    askSaveBeforeLeaving(leave);
    if (!leave) return;
    close();
}

void TVeldorForm::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    // No closing while a save is under way; the save ends first.
    if (saving_) {
        event->ignore();
        return;
    }
    bool leave = true;
    runCommand([this, &leave] {
        finishFieldEdit();
        askSaveBeforeLeaving(leave);
    });
    if (!leave) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

} // namespace tarvik
