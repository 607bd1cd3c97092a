#include "core/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvik {

bool WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails here: a buffered
    // QSaveFile flushes in commit() without noticing and puts a short file
    // in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tarvik
