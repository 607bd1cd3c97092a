#include "core/WholeFile.h"

#include "core/Errors.h"
#include "core/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik {

bool WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    try {
        return ReplaceFileContent(path, bytes) == ReplaceResult::Replaced;
    } catch (const IoError&) {
        return false;
    }
}

} // namespace tarvik
