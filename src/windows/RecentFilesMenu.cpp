// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RecentFilesMenu.h"

#include "core/PathParts.h"
#include "gui/MessageBox.h"
#include "settings/Settings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace tarvik {

RecentFilesMenu::RecentFilesMenu(TSettings& settings, QMenu* menu, QAction* before, QWidget* window,
                                 std::function<void(int)> chosen)
    : settings_(settings), menu_(menu), before_(before), window_(window), chosen_(std::move(chosen))
{
}

QStringList RecentFilesMenu::Files() const
{
    return settings_.RecentFiles();
}

void RecentFilesMenu::Remember(const QString& path)
{
    // Named as the system spells paths (QFileInfo gives "/" on Windows too);
    // an entry that differs only in its separators is the same file.
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QStringList paths = settings_.RecentFiles();
    paths.removeIf([&full](const QString& p) { return QDir::toNativeSeparators(p) == full; });
    paths.prepend(full);
    // A settings file that cannot be written only leaves the list as it was:
    // the Open it follows has succeeded and goes on unhindered.
    (void)settings_.SetRecentFiles(paths);
    Rebuild();
}

void RecentFilesMenu::Rebuild()
{
    qDeleteAll(actions_);
    actions_.clear();
    const QStringList paths = settings_.RecentFiles();
    for (int i = 0; i < paths.size(); ++i) {
        auto* a = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(FileNamePart(paths[i]).replace(u'&', QStringLiteral("&&"))),
            window_);
        a->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        a->setToolTip(paths[i]);
        a->setData(paths[i]);
        QObject::connect(a, &QAction::triggered, window_, [this, i] { chosen_(i); });
        menu_->insertAction(before_, a);
        actions_ << a;
    }
    before_->setVisible(!paths.isEmpty());
}

QString RecentFilesMenu::Take(int index)
{
    if (index < 0 || index >= actions_.size()) return {};
    const QString path = actions_[index]->data().toString();
    if (QFileInfo(path).isFile()) return path;
    QStringList paths = settings_.RecentFiles();
    paths.removeAll(path);
    (void)settings_.SetRecentFiles(paths);
    Rebuild();
    MessageBox::warn(tr("The file %1 no longer exists.").arg(path), window_);
    return {};
}

} // namespace tarvik
