// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a saved game, the main window's side of it: the open dialog, the
// question about unsaved changes, the settings' save folder, the document's
// Open and, on its outcome, the screen of the window (its lists, fields and
// commands), which the window itself shows through OpenFlow::Screen.

#include <QCoreApplication>
#include <QString>

#include <functional>

class QWidget;

namespace tarvik {

class EditDocument;
class RecentFilesMenu;
class TSettings;
struct ListedUnit;

class OpenFlow {
public:
    Q_DECLARE_TR_FUNCTIONS(tarvik::OpenFlow)
public:
    // What the window shows of an Open.
    class Screen {
    public:
        virtual ~Screen() = default;
        // The entries of the file that was open go.
        virtual void ClearUnits() = 0;
        // A listed unit of the file being read.
        virtual void AddListed(const ListedUnit& unit) = 0;
        // The file could not be read: nothing of an earlier file is shown
        // or can be acted on.
        virtual void ShowNoFile() = 0;
        // The file was read: its first unit, prestige, commands, caption.
        virtual void ShowOpened() = 0;
        // The end of every Open, a cancelled one included; `refused` when a
        // file could not be read, and for a cancelled Open that follows one
        // (only a good file ends what a refused one began).
        virtual void OpenEnded(bool refused) = 0;
        // Saves the open saved game; true when it was written.
        virtual bool SaveOpenFile() = 0;
    };

    OpenFlow(EditDocument& doc, TSettings& settings, RecentFilesMenu& recent, QWidget* window, Screen& screen);
    OpenFlow(const OpenFlow&) = delete;
    OpenFlow& operator=(const OpenFlow&) = delete;

    // The open dialog, then Open of the chosen file.
    void OpenFromDialog();
    // Opens `path`; `askToSave` asks first when the open file holds unsaved
    // changes (Cancel, or a save that failed, keeps it open).
    void Open(const QString& path, bool askToSave);

private:
    EditDocument& doc_;
    TSettings& settings_;
    RecentFilesMenu& recent_;
    QWidget* window_;
    Screen& screen_;
    bool lastRefused_ = false; // the last Open that read a file refused it
};

} // namespace tarvik
