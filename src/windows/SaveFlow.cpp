// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/SaveFlow.h"

#include "gui/CommandGuard.h"
#include "gui/InputHold.h"
#include "gui/MessageBox.h"
#include "model/EditDocument.h"
#include "windows/FailureBox.h"
#include "windows/InfoForm.h"

#include <optional>

namespace tarvik {

SaveFlow::SaveFlow(EditDocument& doc, QWidget* window) : doc_(doc), window_(window) {}

TInfoForm* SaveFlow::notice()
{
    if (!notice_) notice_ = new TInfoForm(window_);
    return notice_;
}

bool SaveFlow::Run()
{
    if (!doc_.HasFile() || saving_) return false;

    // From the moment the file is open for writing until the save has ended
    // the window takes no input. The notice shows meanwhile; the user's input
    // to the window is held off (the window is not disabled: that would
    // repaint all of it twice), and the commands wait for the end of the save
    // as well. A backup that could not be made is told, and the save goes on
    // when the user says so.
    struct WindowPart : SaveObserver {
        SaveFlow* flow = nullptr;
        bool locked = false;
        std::optional<InputHold> hold;
        void SaveStarted() override
        {
            locked = true;
            flow->saving_ = true;
            hold.emplace(flow->window_);
            flow->notice()->ShowInfo(SaveFlow::tr("Wait..."),
                                     SaveFlow::tr("Saving file %1").arg(flow->doc_.FileName()), flow->duration_);
        }
        bool OverwriteChangedFile() override
        {
            return MessageBox::show(QString::fromLatin1(kAppCaption),
                                    SaveFlow::tr("The saved game was changed by another program since it was "
                                                 "opened. Save over it?"),
                                    MsgIcon::Warning, MsgButtons::YesNo, flow->window_) == MsgResult::Yes;
        }
        bool ContinueWithoutBackup(const Failure& failure) override
        {
            MessageBox::warn(failure.text);
            return MessageBox::ask(SaveFlow::tr("Save without a backup?"), MsgButtons::YesNo) == MsgResult::Yes;
        }
        // Told once the save has ended: no box while the file work runs.
        std::optional<Failure> notKept;
        void GenerationNotKept(const Failure& failure) override { notKept = failure; }
    } part;
    part.flow = this;

    Outcome saved;
    std::optional<QString> failure;
    try {
        saved = doc_.Save(part);
    } catch (const std::bad_alloc&) {
        failure = tr("Out of memory");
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
            ShowFailure(saved.failure());
        return false;
    }
    // The file is saved; the state before it could not be kept to go back to.
    if (part.notKept) ShowFailure(*part.notKept);
    // The history has marked where the file stands now: the document is saved.
    return true;
}

} // namespace tarvik
