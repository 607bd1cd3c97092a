// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison of the open saved game with another one in the editor:
// File ▸ "Compare With..." (Ctrl+Shift+D) asks for a saved game and shows
// what differs from the open game as it is now (unsaved changes included) to
// the chosen one; Restore Backup's "Differences" shows what a backup would
// change in the file on disk. A double click selects the unit in the main
// window.

#include <QByteArray>
#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace tarvik {

struct SaveComparison;
class ViewHost;

class SaveCompare : public QObject {
    Q_OBJECT
public:
    // Adds its command to the host's File menu.
    explicit SaveCompare(ViewHost& host, QObject* parent = nullptr);

    QAction* CompareAction() const { return action_; }

    // File ▸ Compare With...
    void Run();
    // What putting back `backup` (named `backupName`) would change in the
    // open game's file, whose bytes on disk are `present`; shown over
    // `parent`.
    void ShowBackupDifferences(const QByteArray& present, const QString& backupName, const QByteArray& backup,
                               QWidget* parent);

private:
    void show(const SaveComparison& comparison, const QString& firstName, const QString& secondName, QWidget* parent);

    ViewHost& host_;
    QAction* action_ = nullptr;
};

} // namespace tarvik
