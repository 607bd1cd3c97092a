#include "core/FileLayer.h"

#include <QFile>

namespace tarvik {

namespace {

FileLayer& realLayer()
{
    static FileLayer real;
    return real;
}

FileLayer* installed = nullptr;

} // namespace

FileLayer::~FileLayer() = default;

bool FileLayer::open(QFile& file, QIODevice::OpenMode mode, QString& error)
{
    if (file.open(mode)) return true;
    error = file.errorString();
    return false;
}

qint64 FileLayer::read(QFile& file, char* data, qint64 n, QString& error)
{
    const qint64 got = file.read(data, n);
    if (got < 0) error = file.errorString();
    return got;
}

qint64 FileLayer::write(QFile& file, const char* data, qint64 n, QString& error)
{
    const qint64 put = file.write(data, n);
    if (put < 0) error = file.errorString();
    return put;
}

FileLayer& FileLayer::active() { return installed ? *installed : realLayer(); }

FileLayer* FileLayer::install(FileLayer* layer)
{
    FileLayer* previous = installed;
    installed = layer;
    return previous;
}

} // namespace tarvik
