// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved games opened last, the latest first, as items of the File menu
// above Exit ("&1 SAVE01.SAV", with the full path as tooltip), kept in the
// settings.

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tarvik {

class TSettings;

class RecentFilesMenu {
public:
    Q_DECLARE_TR_FUNCTIONS(tarvik::RecentFilesMenu)
public:
    // The items go into `menu` above `before`, whose separator they show;
    // a click on one calls `chosen` with its index.
    RecentFilesMenu(TSettings& settings, QMenu* menu, QAction* before, QWidget* window,
                    std::function<void(int index)> chosen);
    RecentFilesMenu(const RecentFilesMenu&) = delete;
    RecentFilesMenu& operator=(const RecentFilesMenu&) = delete;

    QStringList Files() const;
    // A saved game that was opened goes to the top.
    void Remember(const QString& path);
    // The items, made anew from the settings.
    void Rebuild();
    // The path of item `index` when its file is still there; a file that
    // is gone is told and dropped from the list, and the path is empty.
    QString Take(int index);

private:
    TSettings& settings_;
    QMenu* menu_;
    QAction* before_;
    QWidget* window_;
    std::function<void(int)> chosen_;
    QList<QAction*> actions_;
};

} // namespace tarvik
