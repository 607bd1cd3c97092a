// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of windows for a person to look at: kept in the folder named by
// TARVIK_SCREENSHOT_DIR, and not taken at all when it is unset.

#include <QDir>
#include <QImage>
#include <QString>

namespace tarvik::test {

inline QString screenshotDir() { return qEnvironmentVariable("TARVIK_SCREENSHOT_DIR"); }

// Saves the picture as name.png in the screenshot folder (when set). False
// only when it could not be saved there.
inline bool keepScreenshot(const QImage& picture, const QString& name)
{
    const QString dir = screenshotDir();
    if (dir.isEmpty()) return true;
    QDir().mkpath(dir);
    return picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace tarvik::test
