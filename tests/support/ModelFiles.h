#pragma once
// Small helpers of the model tests: whole-file reads and writes, and a sink
// that records what a saved-game reader hands on.

#include "model/SavedGame.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace tarvik::test {

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

struct RecordedUnits {
    QList<ListedUnit> units;
    ListedUnitSink sink()
    {
        return [this](const ListedUnit& u) { units.append(u); };
    }
};

} // namespace tarvik::test
