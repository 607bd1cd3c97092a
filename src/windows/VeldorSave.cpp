// Saving the open saved game: the window's side of it. The file work is the
// edit document's; the window commits the fields, shows the notice, takes
// the prestige values and holds off every other input while it runs.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "gui/CommandGuard.h"
#include "gui/InputHold.h"
#include "gui/MessageBox.h"
#include "views/SavedGameCheck.h"
#include "windows/InfoForm.h"

#include <optional>

namespace tarvik {

void TVeldorForm::Save1Click()
{
    if (!HasOpenFile()) return;
    if (!finishFieldEdit()) return;
    SaveSavedGame();
}

TInfoForm* TVeldorForm::saveNotice()
{
    if (!notice_) notice_ = new TInfoForm(this);
    return notice_;
}

bool TVeldorForm::SaveSavedGame()
{
    // Saving needs an open saved game; without one there is nothing to write.
    if (!HasOpenFile() || saving_) return false;

    // What the fields hold is a step of its own, before the save.
    recordStep();
    if (!checks_->BeforeSave() || !reviewBeforeSave()) return false;
    // A unit chosen in the review became current: all is in the document.
    recordStep();

    // The window's part in the save. From the moment the file is open for
    // writing until the save has ended the window takes no input: no
    // command, selection or edit can run while the file is being written.
    // The notice shows meanwhile; the user's input to the window is held off
    // (the window is not disabled: that would repaint all of it twice), and
    // the commands wait for the end of the save as well. A backup that could
    // not be made is told, and the save goes on.
    struct WindowPart : SaveObserver {
        TVeldorForm* w = nullptr;
        bool locked = false;
        std::optional<InputHold> hold;
        void SaveStarted() override
        {
            locked = true;
            w->saving_ = true;
            hold.emplace(w);
            w->saveNotice()->ShowInfo(QStringLiteral("Wait..."),
                                      QStringLiteral("Saving file %1").arg(w->doc_.FileName()), ProgressDuration);
        }
        bool OverwriteChangedFile() override
        {
            return MessageBox::show(QString::fromLatin1(kAppCaption),
                                    QStringLiteral("The saved game was changed by another program since it was "
                                                   "opened. Save over it?"),
                                    MsgIcon::Warning, MsgButtons::YesNo, w) == MsgResult::Yes;
        }
        bool ContinueWithoutBackup(const Failure& failure) override
        {
            MessageBox::warn(failure.text);
            return MessageBox::ask(QStringLiteral("Save without a backup?"), MsgButtons::YesNo) == MsgResult::Yes;
        }
    } part;
    part.w = this;

    Outcome saved;
    std::optional<QString> failure;
    try {
        saved = doc_.Save(part);
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (part.locked) {
        if (notice_) notice_->hide();
        part.hold.reset();
        saving_ = false;
    }
    if (failure) {
        // The save ended by an error: it is shown, and the changes are kept.
        reportError(*failure);
        return false;
    }
    if (saved.failed()) {
        // The saved game could not be opened for writing. A refused backup
        // and a changed file have been asked about already; nothing was
        // written, and every edit stays.
        if (saved.kind() != Failure::Kind::WriteBackup && saved.kind() != Failure::Kind::ChangedOnDisk)
            showFailure(saved.failure());
        return false;
    }
    // The history has marked where the file stands now, and the document is
    // saved.
    updateCaption();
    return true;
}

} // namespace tarvik
