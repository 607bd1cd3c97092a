// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/OpenFlow.h"

#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "model/EditDocument.h"
#include "settings/Settings.h"
#include "windows/FailureBox.h"
#include "windows/RecentFilesMenu.h"

#include <QDir>

namespace tarvik {

namespace {
const char* const OpenDlgFilter = "Tarvik Saved Game (*.sav)|*.sav";
const char* const OpenDlgDefaultExt = "sav";
} // namespace

OpenFlow::OpenFlow(EditDocument& doc, TSettings& settings, RecentFilesMenu& recent, QWidget* window, Screen& screen)
    : doc_(doc), settings_(settings), recent_(recent), window_(window), screen_(screen)
{
}

void OpenFlow::OpenFromDialog()
{
    const QString path =
        FileDialog::getOpenFileName(window_, tr("Open"), settings_.OpenDialogDir(),
                                    QString::fromLatin1(OpenDlgFilter), QString::fromLatin1(OpenDlgDefaultExt));
    if (path.isEmpty()) {
        // The class buttons are switched at the end of every Open, a
        // cancelled one included; after a refused file they stay off.
        screen_.OpenEnded(lastRefused_);
        return;
    }
    Open(path, true);
}

void OpenFlow::Open(const QString& given, bool askToSave)
{
    // The file is named as the system spells paths: Qt's file dialog hands
    // Windows paths over with "/", and the settings file (SaveDir, the
    // recent files), the save notice and the messages would show them so.
    const QString path = QDir::toNativeSeparators(given);
    if (askToSave && doc_.HasFile() && !doc_.IsSaved()) {
        const MsgResult answer =
            MessageBox::ask(tr("Current file not saved. Save now?"), MsgButtons::YesNoCancel, window_);
        // Cancel leaves everything as it was; a save that fails keeps the
        // open file and its changes.
        if (answer == MsgResult::Cancel) return;
        if (answer == MsgResult::Yes && !screen_.SaveOpenFile()) return;
    }

    // Whatever happens below, the end of the Open is told: the class buttons
    // follow it.
    struct EndOfOpen {
        Screen& screen;
        bool& lastRefused;
        bool opened = false;
        ~EndOfOpen()
        {
            lastRefused = !opened;
            screen.OpenEnded(!opened);
        }
    } endOfOpen{screen_, lastRefused_};

    settings_.RememberSaveDir(path);

    if (doc_.HasFile()) {
        doc_.Clear();
        screen_.ClearUnits();
    }

    Outcome opened;
    try {
        opened = doc_.Open(path, [this](const ListedUnit& u) { screen_.AddListed(u); });
    } catch (...) {
        // An I/O error while reading: the error box follows; no file is open.
        screen_.ShowNoFile();
        throw;
    }
    if (opened.failed()) {
        ShowFailure(opened.failure());
        screen_.ShowNoFile();
        return;
    }
    endOfOpen.opened = true;
    screen_.ShowOpened();
    recent_.Remember(doc_.FileName());
}

} // namespace tarvik
