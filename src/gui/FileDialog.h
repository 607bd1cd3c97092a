// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that asks the user for a file to open. Tests script the paths
// it returns; an empty path stands for Cancel.

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvik {

class FileDialog {
public:
    // filter in the editor's own form "Description (*.ext)|*.ext" or "*.ext|*.ext":
    // pairs of description and pattern separated by "|". Returns the chosen
    // file's full path, or an empty text when the user cancelled.
    static QString getOpenFileName(QWidget* parent, const QString& caption,
                                   const QString& initialDir, const QString& filter,
                                   const QString& defaultSuffix = QString());

    // Asks for the name of a file to write, the same way; an existing file
    // is confirmed by the dialog before it is given.
    static QString getSaveFileName(QWidget* parent, const QString& caption,
                                   const QString& initialPath, const QString& filter,
                                   const QString& defaultSuffix = QString());

    // Turns "Desc (*.a)|*.a|Other|*.b" into Qt's "Desc (*.a);;Other (*.b)".
    static QString toQtFilter(const QString& filter);

    // --- test support ---
    static void setScripted(bool on);
    static void queuePath(const QString& path);
    struct Request {
        QString caption, initialDir, filter;
    };
    static const QList<Request>& requests();
    static void clearRequests();
};

} // namespace tarvik
