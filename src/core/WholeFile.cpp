#include "core/WholeFile.h"

#include "core/Errors.h"
#include "core/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik {

Outcome WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Outcome(Failure::Kind::WriteFile, QStringLiteral("Cannot make the folder %1").arg(folder));
    try {
        if (const Outcome replaced = ReplaceFileContent(path, bytes); replaced.failed())
            return Outcome(Failure::Kind::WriteFile, replaced.text());
        return {};
    } catch (const IoError& e) {
        return Outcome(Failure::Kind::WriteFile, e.message());
    }
}

} // namespace tarvik
