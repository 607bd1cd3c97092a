#include "model/SavedGame.h"

#include "model/Scenarios.h"
#include "core/GameFile.h"
#include "gui/MessageBox.h"

#include <vector>

namespace tarvik {

bool IsListed(const TroupRecord& rec)
{
    const quint8 c = rec.Byte(0);
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

namespace {
const QString ReadError = QStringLiteral("Error reading file.");

bool refuse(const QString& why)
{
    MessageBox::warn(ReadError + QLatin1Char('\n') + why);
    return false;
}

quint16 readWord(GameFile& file)
{
    uchar b[2] = {0, 0};
    if (file.read(b, 2) != 2) throw IoError(QStringLiteral("I/O error reading %1: unexpected end of file").arg(file.path()));
    return quint16(b[0] | (b[1] << 8));
}
} // namespace

bool ReadSavedGame(const QString& path, TTroupList& list, SavedGameInfo& info,
                   const ListedUnitSink& sink)
{
    GameFile file;
    // Opened for reading and writing, as a save will need: a file that cannot
    // be written is not offered for editing.
    if (!file.openExisting(path, GameFile::Access::ReadWrite)) {
        MessageBox::warn(ReadError);
        return false;
    }
    const qint64 size = file.size();
    if (size <= savlayout::ScenarioOffset)
        return refuse(QStringLiteral("The file is too short to be a saved game."));

    file.seek(savlayout::ScenarioOffset);
    uchar scenarioByte = 0;
    if (file.read(&scenarioByte, 1) != 1)
        throw IoError(QStringLiteral("I/O error reading %1: unexpected end of file").arg(path));
    const int scenario = scenarioByte;
    if (!IsKnownScenario(scenario))
        return refuse(QStringLiteral("Unknown scenario number %1.").arg(scenario));

    const qint64 U = UnitTableOffset(scenario);
    if (size < U + savlayout::MinSizeAfterU)
        return refuse(QStringLiteral("The file is too short for a saved game of scenario %1.").arg(scenario));

    // The prestige words are read first although they lie behind the units.
    file.seek(U + savlayout::PrestigeOffset);
    const quint16 allied = readWord(file);
    const quint16 axis = readWord(file);

    file.seek(U);
    std::vector<TroupRecord> records(savlayout::SlotCount);
    for (TroupRecord& rec : records) {
        if (file.read(rec.Data(), TroupRecord::Size) != TroupRecord::Size)
            throw IoError(QStringLiteral("I/O error reading %1: unexpected end of file").arg(path));
    }
    file.close();

    // Everything was read: only now is anything handed on.
    info.Scenario = scenario;
    info.AlliedPrestige = allied;
    info.AxisPrestige = axis;
    for (int k = 1; k <= savlayout::SlotCount; ++k) {
        const TroupRecord& rec = records[size_t(k - 1)];
        list.Add(rec, qint16(k));
        if (sink && IsListed(rec))
            sink(ListedUnit{rec.Name(), qint16(k), SideOfSlot(k), IsAlive(rec)});
    }
    return true;
}

} // namespace tarvik
