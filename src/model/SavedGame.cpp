// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SavedGame.h"

#include "core/GameFile.h"
#include "core/WholeFile.h"
#include "model/Scenarios.h"

#include <QDir>

#include <cstring>

namespace tarvik {

// The first byte alone decides: a space, an ASCII digit or an ASCII letter makes the slot listed.
// A record that starts with 0 or with a byte from 0x80 up is not.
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

// Low byte first: 0x2C, 0x01 gives 0x012C, 300. There is no range check here, so the caller must
// know that `at` + 1 lies inside the bytes.
quint16 wordAt(QByteArrayView bytes, qint64 at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}
} // namespace

// Makes all its checks before it touches `list` or `info`, so a refused file leaves both
// unchanged. Records are appended, and the list is not cleared first.
Outcome ParseSavedGame(QByteArrayView bytes, TTroupList& list, SavedGameInfo& info,
                                      const ListedUnitSink& sink)
{
    const qint64 size = bytes.size();
    // A size equal to the offset is still too short, because the scenario byte itself lies at that
    // offset.
    if (size <= savlayout::ScenarioOffset) return refusal(QStringLiteral("The file is too short to be a saved game."));
    // Without quint8 a byte from 0x80 up could turn negative where char is signed.
    const int scenario = quint8(bytes[savlayout::ScenarioOffset]);
    if (!IsKnownScenario(scenario)) return refusal(QStringLiteral("Unknown scenario number %1.").arg(scenario));
    const qint64 U = UnitTableOffset(scenario);
    // Must come before the reads below, which do not check their offsets.
    if (size < U + savlayout::MinSizeAfterU)
        return refusal(QStringLiteral("The file is too short for a saved game of scenario %1.").arg(scenario));
    if (size > MaxSavedGameSize(scenario)) return refusal(QString::fromLatin1(kTooLargeText));

    info.Scenario = scenario;
    info.AlliedPrestige = wordAt(bytes, U + savlayout::PrestigeOffset);
    info.AxisPrestige = wordAt(bytes, U + savlayout::PrestigeOffset + 2);
    TroupRecord rec;
    // All slots go into the list so that positions match slot numbers; the sink hears only of the
    // listed ones.
    for (int k = 1; k <= savlayout::SlotCount; ++k) {
        std::memcpy(rec.Data(), bytes.data() + savlayout::SlotOffset(U, k), TroupRecord::Size);
        list.Add(rec, qint16(k));
        if (sink && IsListed(rec)) sink(ListedUnit{rec.Name(), qint16(k), SideOfSlot(k), IsAlive(rec)});
    }
    return {};
}

// Gives -1 for a scenario without a unit table.
qint64 MaxSavedGameSize(int scenario)
{
    const qint64 U = UnitTableOffset(scenario);
    return U < 0 ? -1 : U + savlayout::MinSizeAfterU + savlayout::Slack;
}

// The bound for reading a file whose scenario is not known yet. ParseSavedGame applies the
// scenario's own limit afterwards.
qint64 MaxSavedGameSizeOfAny()
{
    qint64 most = 0;
    for (int s = 1; s <= ScenarioCount; ++s) most = qMax(most, MaxSavedGameSize(s));
    return most;
}

// `why` may be null. It is filled only when the read fails and is empty after a success.
std::optional<QByteArray> ReadWholeFile(GameFile& file, QString* why)
{
    if (why) why->clear();
    BoundedRead read = ReadOpenFile(file, MaxSavedGameSizeOfAny());
    if (read.ok()) return std::move(read.bytes);
    if (why)
        *why = QString::fromLatin1(read.problem == BoundedRead::Problem::TooLarge ? kTooLargeText : kChangedWhileReadText);
    return std::nullopt;
}

std::optional<QByteArray> ReadWholeFile(const QString& path, QString* why)
{
    if (why) why->clear();
    GameFile file;
    // `why` stays empty here, which tells a file that did not open from one that was refused while
    // being read.
    if (file.openExisting(path, GameFile::Access::ReadOnly).failed()) return std::nullopt;
    return ReadWholeFile(file, why);
}

Failure OpenRefusal(const Failure& openFailure, const QString& path)
{
    // The second line names the system's reason and the file, as the other
    // refusals say why.
    QString reason = openFailure.text;
    if (reason == QLatin1String("No such file or directory")) reason = QStringLiteral("No such file");
    return refusal(reason + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

// Opens the file itself instead of using the overload that takes a path, because that one drops
// the system's reason, which OpenRefusal puts into the message.
Outcome ReadSavedGame(const QString& path, TTroupList& list, SavedGameInfo& info,
                                     const ListedUnitSink& sink, QByteArray* bytesRead)
{
    GameFile file;
    if (const Outcome opened = file.openExisting(path, GameFile::Access::ReadOnly); opened.failed())
        return OpenRefusal(opened.failure(), path);
    QString why;
    const std::optional<QByteArray> bytes = ReadWholeFile(file, &why);
    if (!bytes) return refusal(why);
    // Everything was read: only now is anything handed on.
    Outcome parsed = ParseSavedGame(*bytes, list, info, sink);
    // `bytesRead` is set only after a successful parse; on failure it keeps its old content.
    if (parsed.ok() && bytesRead) *bytesRead = *bytes;
    return parsed;
}

} // namespace tarvik
