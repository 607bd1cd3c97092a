#include "model/SavedGame.h"

#include "core/GameFile.h"
#include "model/Scenarios.h"

#include <cstring>

namespace tarvik {

bool IsListed(const TroupRecord& rec)
{
    const quint8 c = rec.Byte(0);
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

namespace {
Failure refusal(const QString& why)
{
    return Failure{Failure::Kind::ReadFile, QString::fromLatin1(kReadError) + QLatin1Char('\n') + why};
}

quint16 wordAt(QByteArrayView bytes, qint64 at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}
} // namespace

Outcome ParseSavedGame(QByteArrayView bytes, TTroupList& list, SavedGameInfo& info,
                                      const ListedUnitSink& sink)
{
    const qint64 size = bytes.size();
    if (size <= savlayout::ScenarioOffset) return refusal(QStringLiteral("The file is too short to be a saved game."));
    const int scenario = quint8(bytes[savlayout::ScenarioOffset]);
    if (!IsKnownScenario(scenario)) return refusal(QStringLiteral("Unknown scenario number %1.").arg(scenario));
    const qint64 U = UnitTableOffset(scenario);
    if (size < U + savlayout::MinSizeAfterU)
        return refusal(QStringLiteral("The file is too short for a saved game of scenario %1.").arg(scenario));

    info.Scenario = scenario;
    info.AlliedPrestige = wordAt(bytes, U + savlayout::PrestigeOffset);
    info.AxisPrestige = wordAt(bytes, U + savlayout::PrestigeOffset + 2);
    TroupRecord rec;
    for (int k = 1; k <= savlayout::SlotCount; ++k) {
        std::memcpy(rec.Data(), bytes.data() + savlayout::SlotOffset(U, k), TroupRecord::Size);
        list.Add(rec, qint16(k));
        if (sink && IsListed(rec)) sink(ListedUnit{rec.Name(), qint16(k), SideOfSlot(k), IsAlive(rec)});
    }
    return {};
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    GameFile file;
    if (file.openExisting(path, GameFile::Access::ReadOnly).failed()) return std::nullopt;
    // Read up to the end the system reports (a read of nothing), so that the
    // bytes are the whole file even when its size changed after it was taken.
    QByteArray bytes(qsizetype(qMax<qint64>(file.size(), 0)) + 1, Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
        const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
        if (got <= 0) break;
        have += got;
    }
    bytes.resize(qsizetype(have));
    file.close();
    return bytes;
}

Outcome ReadSavedGame(const QString& path, TTroupList& list, SavedGameInfo& info,
                                     const ListedUnitSink& sink, QByteArray* bytesRead)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return Failure{Failure::Kind::ReadFile, QString::fromLatin1(kReadError)};
    // Everything was read: only now is anything handed on.
    Outcome parsed = ParseSavedGame(*bytes, list, info, sink);
    if (parsed.ok() && bytesRead) *bytesRead = *bytes;
    return parsed;
}

} // namespace tarvik
