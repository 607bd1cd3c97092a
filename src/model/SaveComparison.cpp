// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SaveComparison.h"

#include "model/Scenarios.h"

#include <algorithm>
#include <limits>

namespace tarvik {

namespace {

const QString kArrow = QStringLiteral(" \u2192 ");

// Looks the number up by a linear search and takes the first match. Without a catalogue the bare
// number is shown. 0 reads as "none" only when the catalogue has no entry numbered 0.
QString equipmentText(const TEquipList* catalogue, int no)
{
    if (!catalogue) return QString::number(no);
    for (qint32 i = 0; i < catalogue->Count(); ++i)
        if (int(catalogue->NoAt(i)) == no) return QStringLiteral("%1 %2").arg(no).arg(catalogue->RecordAt(i).Name());
    return no == 0 ? QStringLiteral("none") : QStringLiteral("%1 (not in the catalogue)").arg(no);
}

QString hexText(int x, int y) { return QStringLiteral("%1,%2").arg(x).arg(y); }

int bytesDiffering(const TroupRecord& a, const TroupRecord& b)
{
    int n = 0;
    // The comparison counts as 1 where the bytes differ and as 0 where they agree.
    for (int i = 0; i < TroupRecord::Size; ++i) n += a.Byte(i) != b.Byte(i);
    return n;
}

// Compares one slot of the two games and appends what it finds to the caller's list. It keeps
// references to both records and to that list, so they must outlive it; CompareSaves makes one per
// slot and drops it after compare().
class UnitComparer {
public:
    UnitComparer(qint16 slot, const TroupRecord& a, const TroupRecord& b, const TEquipList* catalogue,
                 std::vector<Difference>& out)
        : slot_(slot), a_(a), b_(b), catalogue_(catalogue), out_(out)
    {
    }

    void compare()
    {
        const bool inFirst = IsListed(a_);
        const bool inSecond = IsListed(b_);
        // A slot listed in neither game gives no unit difference. If its bytes differ,
        // otherBytesDiffering still counts them, because it leaves out just the slots listed in
        // one of the games.
        if (!inFirst && !inSecond) return;
        // A unit present on one side has nothing to be compared with, so this one entry stands for
        // the whole slot and the fields are skipped. The name is passed because add would
        // otherwise take the second game's, which is wrong for a unit that is gone.
        if (!inFirst) return add(DiffKind::Appeared, std::nullopt, QStringLiteral("appears"), {}, {}, 0, 0, b_.Name());
        if (!inSecond) return add(DiffKind::Gone, std::nullopt, QStringLiteral("gone"), {}, {}, 0, 0, a_.Name());
        if (a_ == b_) return;

        // The size now tells later whether the name or a field added anything for this unit.
        const size_t before = out_.size();
        if (a_.NameBytes() != b_.NameBytes())
            add(DiffKind::Renamed, std::nullopt, QStringLiteral("name"), QLatin1Char('"') + a_.Name() + QLatin1Char('"'),
                QLatin1Char('"') + b_.Name() + QLatin1Char('"'), 0, 0);
        for (const UnitField& f : UnitFields()) field(f);
        // The records differ, yet no entry was added, so the difference lies in bytes that no
        // field shows. If a field did differ, differing hidden bytes get no entry of their own,
        // and otherBytesDiffering leaves them out too, since it skips the whole slot.
        if (out_.size() == before) {
            const int n = bytesDiffering(a_, b_);
            add(DiffKind::OtherUnitBytes, std::nullopt,
                n == 1 ? QStringLiteral("1 byte not shown differs") : QStringLiteral("%1 bytes not shown differ").arg(n),
                {}, {}, 0, n);
        }
    }

private:
    void add(DiffKind kind, std::optional<FieldId> field, const QString& what, const QString& oldText,
             const QString& newText, int oldValue, int newValue, const QString& name = QString())
    {
        Difference d;
        d.kind = kind;
        d.side = SideOfSlot(slot_);
        d.slot = slot_;
        // A null name, the default, means the second game's name.
        d.unitName = name.isNull() ? b_.Name() : name;
        d.field = field;
        d.what = what;
        d.oldText = oldText;
        d.newText = newText;
        d.oldValue = oldValue;
        d.newValue = newValue;
        out_.push_back(d);
    }

    void field(const UnitField& f)
    {
        if (f.id == FieldId::Y) return; // with X, as one move
        // X stands for both coordinates, so a unit that changes just its y is reported here as
        // well. This relies on the field table holding X, since Y is skipped above.
        if (f.id == FieldId::X) {
            if (a_.XCoord() == b_.XCoord() && a_.YCoord() == b_.YCoord()) return;
            add(DiffKind::Position, std::nullopt, QStringLiteral("moved"), hexText(a_.XCoord(), a_.YCoord()),
                hexText(b_.XCoord(), b_.YCoord()), a_.XCoord(), b_.XCoord());
            // add carries one pair of numbers, which holds x; y is put into the entry it has just
            // appended.
            out_.back().oldY = a_.YCoord();
            out_.back().newY = b_.YCoord();
            return;
        }
        const int a = FieldValue(a_, f.id);
        const int b = FieldValue(b_, f.id);
        if (a == b) return;
        const QString oldText = QString::number(a);
        const QString newText = QString::number(b);
        switch (f.id) {
        // Equal values have returned already, so at most one side is 0: 10 to 0 is a kill, 0 to 5
        // a revival, and 10 to 7 leaves the switch and becomes a plain Value.
        case FieldId::Strength:
            if (b == 0) return add(DiffKind::Killed, f.id, QStringLiteral("killed"), oldText, newText, a, b);
            if (a == 0) return add(DiffKind::Revived, f.id, QStringLiteral("revived"), oldText, newText, a, b);
            break;
        case FieldId::Moved:
            return add(DiffKind::MovedFlag, f.id, QStringLiteral("moved flag"), a ? QStringLiteral("yes") : QStringLiteral("no"),
                       b ? QStringLiteral("yes") : QStringLiteral("no"), a, b);
        case FieldId::Class:
            return add(DiffKind::Class, f.id, QStringLiteral("class"), equipmentText(catalogue_, a),
                       equipmentText(catalogue_, b), a, b);
        case FieldId::Transport:
            return add(DiffKind::Transport, f.id, QStringLiteral("transport"), equipmentText(catalogue_, a),
                       equipmentText(catalogue_, b), a, b);
        default: break;
        }
        // Reached by fields without a case of their own and by a strength that stays above or
        // below zero on both sides.
        add(DiffKind::Value, f.id, QLatin1String(f.name), oldText, newText, a, b);
    }

    qint16 slot_;
    const TroupRecord& a_;
    const TroupRecord& b_;
    const TEquipList* catalogue_;
    std::vector<Difference>& out_;
};

// Bytes of the file that lie outside every slot listed in either game and
// outside the prestige words, counted where they differ; a difference in
// length counts each byte one file lacks.
int otherBytesDiffering(const SaveSnapshot& a, const SaveSnapshot& b)
{
    // The first game's offset serves for both files, so the two must be of the same scenario;
    // CompareSaves checks that before the call.
    const qint64 U = UnitTableOffset(a.scenario);
    if (U < 0) return 0;
    const qint64 common = std::min(a.bytes.size(), b.bytes.size());
    std::vector<bool> shown(size_t(common), false);
    auto mark = [&](qint64 from, qint64 length) {
        // The bound at `common` keeps the marks inside the vector when a file ends before the
        // marked range does.
        for (qint64 i = from; i < from + length && i < common; ++i) shown[size_t(i)] = true;
    };
    for (int k = 1; k <= savlayout::SlotCount && size_t(k) <= std::min(a.units.size(), b.units.size()); ++k)
        if (IsListed(a.units[size_t(k - 1)]) || IsListed(b.units[size_t(k - 1)]))
            mark(savlayout::SlotOffset(U, k), TroupRecord::Size);
    // The two prestige words of two bytes, which CompareSaves reports on its own.
    mark(U + savlayout::PrestigeOffset, 4);
    // Files of 1000 and 997 bytes start the count at 3; the loop then adds the unmarked
    // differences among the first 997.
    qint64 n = std::max(a.bytes.size(), b.bytes.size()) - common;
    for (qint64 i = 0; i < common; ++i)
        if (!shown[size_t(i)] && a.bytes[i] != b.bytes[i]) ++n;
    return int(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

} // namespace

// Builds the result in a local snapshot and moves it out at the end, so a refused file leaves
// `snapshot` as it was.
Outcome SnapshotFromBytes(const QString& path, const QByteArray& bytes, SaveSnapshot& snapshot)
{
    TTroupList units;
    SavedGameInfo info;
    if (Outcome parsed = ParseSavedGame(bytes, units, info, {}); parsed.failed()) return parsed;
    SaveSnapshot s;
    s.path = path;
    s.scenario = info.Scenario;
    s.alliedPrestige = info.AlliedPrestige;
    s.axisPrestige = info.AxisPrestige;
    s.units.reserve(size_t(units.Count()));
    // ParseSavedGame adds all slots in order, listed or not, which puts slot k at index k - 1 as
    // CompareSaves expects.
    for (qint32 i = 0; i < units.Count(); ++i) s.units.push_back(units.At(i).rec);
    s.bytes = bytes;
    snapshot = std::move(s);
    return {};
}

Outcome ReadSnapshot(const QString& path, SaveSnapshot& snapshot)
{
    // No reason is asked for, so a file that is too large gives the same text as one that cannot
    // be opened.
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) return Failure{Failure::Kind::ReadFile, QString::fromLatin1(kReadError)};
    return SnapshotFromBytes(path, *bytes, snapshot);
}

SaveSnapshot SnapshotOf(const EditDocument& doc)
{
    SaveSnapshot s;
    s.path = doc.FileName();
    s.scenario = doc.Scenario();
    s.alliedPrestige = doc.Prestige(Side::Allied);
    s.axisPrestige = doc.Prestige(Side::Axis);
    s.units.reserve(size_t(doc.Units().Count()));
    for (qint32 i = 0; i < doc.Units().Count(); ++i) s.units.push_back(doc.Units().At(i).rec);
    // These bytes may be older than the units above. That does no harm in slots listed in either
    // game, because otherBytesDiffering skips them and the units are compared from their records.
    s.bytes = doc.BytesRead();
    return s;
}

// Gives for example "killed: strength 10 → 0" or "moved: hex 12,7 → hex 13,7".
QString Difference::Text() const
{
    switch (kind) {
    case DiffKind::Killed:
    case DiffKind::Revived: return what + QStringLiteral(": strength ") + oldText + kArrow + newText;
    case DiffKind::Position: return what + QStringLiteral(": hex ") + oldText + kArrow + QStringLiteral("hex ") + newText;
    default: break;
    }
    // Units that appear or are gone and the byte counts carry no texts, so `what` says it all.
    if (oldText.isEmpty() && newText.isEmpty()) return what;
    return what + QStringLiteral(": ") + oldText + kArrow + newText;
}

QString SaveComparison::ScenarioWarning() const
{
    if (SameScenario()) return QString();
    auto name = [](int s) { return QStringLiteral("%1 %2").arg(s).arg(ScenarioName(s)); };
    return QStringLiteral("The saved games are of different scenarios (%1, %2); their units are compared by slot.")
        .arg(name(firstScenario), name(secondScenario));
}

// The order of the steps here is the order of the result, which is not sorted afterwards. The
// inputs are left unchanged.
SaveComparison CompareSaves(const SaveSnapshot& first, const SaveSnapshot& second, const TEquipList* catalogue)
{
    SaveComparison result;
    result.firstScenario = first.scenario;
    result.secondScenario = second.scenario;
    for (const Side side : {Side::Allied, Side::Axis}) {
        const int a = first.prestige(side);
        const int b = second.prestige(side);
        if (a == b) continue;
        // The slot keeps its default of 0, which marks an entry that belongs to no unit.
        Difference d;
        d.kind = DiffKind::Prestige;
        d.side = side;
        d.what = QStringLiteral("prestige");
        d.oldText = QString::number(a);
        d.newText = QString::number(b);
        d.oldValue = a;
        d.newValue = b;
        result.differences.push_back(d);
    }
    // Slots that only the longer list has are not compared.
    const size_t n = std::min(first.units.size(), second.units.size());
    for (size_t i = 0; i < n; ++i)
        UnitComparer(qint16(i + 1), first.units[i], second.units[i], catalogue, result.differences).compare();
    // The place of the unit table depends on the scenario, so bytes at equal offsets can be
    // matched only within one. A snapshot without file bytes is passed over, as its whole length
    // would count as a difference.
    if (result.SameScenario() && !first.bytes.isEmpty() && !second.bytes.isEmpty()) {
        if (const int other = otherBytesDiffering(first, second)) {
            Difference d;
            d.kind = DiffKind::OtherFileBytes;
            d.what = other == 1 ? QStringLiteral("1 byte outside the units and prestige differs")
                                : QStringLiteral("%1 bytes outside the units and prestige differ").arg(other);
            d.newValue = other;
            result.differences.push_back(d);
        }
    }
    return result;
}

} // namespace tarvik
