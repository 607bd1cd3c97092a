// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FailingFileLayer.h"

#include <QFile>

#include <memory>

namespace tarvik::test {

// Simulates disk faults: each override checks the public fault fields first and otherwise hands
// the call to FileLayer. The byte counts run across files, so a limit can fall in the middle of a
// later file. The destructor reinstalls previous_ unconditionally, so nested layers must go in
// reverse order of creation.
FailingFileLayer::FailingFileLayer() : previous_(FileLayer::install(this)) {}

FailingFileLayer::~FailingFileLayer() { FileLayer::install(previous_); }

bool FailingFileLayer::open(QFile& file, QIODevice::OpenMode mode, QString& error, const OpenAt& at)
{
    if (vanished) {
        error = QStringLiteral("No such file or directory");
        return false;
    }
    // Only opens that carry NewOnly fail here; existing files still open.
    if (noNewFiles && (mode & QIODevice::NewOnly)) {
        error = QStringLiteral("Permission denied");
        return false;
    }
    if (readOnly && (mode & QIODevice::WriteOnly)) {
        error = QStringLiteral("Permission denied");
        return false;
    }
    return FileLayer::open(file, mode, error, at);
}

qint64 FailingFileLayer::read(QFile& file, char* data, qint64 n, QString& error)
{
    // A failing device hands out what it has before the failing byte, and
    // the next read fails.
    if (failReadsAfter >= 0 && bytesRead >= failReadsAfter) {
        error = QStringLiteral("Input/output error");
        return -1;
    }
    // Ends a read exactly at the limit: with 100, reads of 64 give 64, then 36, then -1.
    if (failReadsAfter >= 0) n = qMin(n, failReadsAfter - bytesRead);
    const qint64 got = FileLayer::read(file, data, n, error);
    if (got > 0) bytesRead += got;
    return got;
}

qint64 FailingFileLayer::write(QFile& file, const char* data, qint64 n, QString& error)
{
    // Refuses the whole block: at limit 100 with 90 written, 20 bytes fail and 10 still pass.
    if (failWritesAfter >= 0 && bytesWritten + n > failWritesAfter) {
        error = QStringLiteral("No space left on device");
        return -1;
    }
    qint64 allowed = n;
    // The same numbers here write 10 of the 20, then 0 with error untouched.
    if (shortWritesAfter >= 0) allowed = qBound<qint64>(0, shortWritesAfter - bytesWritten, n);
    if (allowed == 0) return 0;
    const qint64 put = FileLayer::write(file, data, allowed, error);
    if (put > 0) bytesWritten += put;
    return put;
}

} // namespace tarvik::test

namespace tarvik::test {

namespace {
std::unique_ptr<FailingFileLayer>& current()
{
    static std::unique_ptr<FailingFileLayer> layer;
    return layer;
}
} // namespace

FailingFileLayer& faults()
{
    if (!current()) current() = std::make_unique<FailingFileLayer>();
    return *current();
}

// References from an earlier faults() dangle after this; the next call starts with zero counts.
void clearFaults() { current().reset(); }

} // namespace tarvik::test
