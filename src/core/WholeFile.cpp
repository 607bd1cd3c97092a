// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WholeFile.h"

#include "core/Errors.h"
#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik {

// Writes or reads a file's content as a whole. WriteWholeFile makes the folder first, then leaves
// the writing to ReplaceFileContent and turns both its returned failure and a thrown IoError into
// a WriteFile outcome. ReadOpenFile starts at the beginning of an open file and returns either all
// the bytes or the problem that ruled them out.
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

BoundedRead ReadOpenFile(GameFile& file, qint64 maxBytes)
{
    BoundedRead result;
    const qint64 before = file.stat().size;
    file.seek(0);
    // Room for the size the system reports and one byte more, so that the
    // end is seen; never more than the limit allows.
    qint64 room = qBound<qint64>(1, before + 1, maxBytes + 1);
    QByteArray bytes(qsizetype(room), Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) break;
            // Doubling stops at one byte over the limit, enough to prove the excess: with a limit
            // of 10, an eleventh byte means TooLarge.
            bytes.resize(qsizetype(qMin<qint64>(qMax<qint64>(have * 2, 4096), maxBytes + 1)));
        }
        const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
        if (got <= 0) break;
        have += got;
    }
    if (have > maxBytes) {
        result.problem = BoundedRead::Problem::TooLarge;
        return result;
    }
    // A read that stopped short lands here too: 90 bytes had of 100 reported gives Changed, not
    // partial content.
    if (have != before || file.stat().size != before) {
        result.problem = BoundedRead::Problem::Changed;
        return result;
    }
    bytes.resize(qsizetype(have));
    result.bytes = std::move(bytes);
    return result;
}

} // namespace tarvik
