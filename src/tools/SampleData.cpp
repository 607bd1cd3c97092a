// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SampleData.h"

#include "model/SavedGame.h"
#include "model/Scenarios.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace tarvik::sample {

// Builds equipment files and saved games in memory and writes them to disk. EquipFileBuilder
// collects records and joins them when its bytes are asked for, while SavedGameBuilder holds the
// complete image from its constructor on and overwrites parts of it in place. The filler comes
// from a hash of offset and seed, so the same calls give the same bytes on every run. Sample units
// refer to equipment by its number in SampleCatalogue, so the order of that table and the numbers
// used for the units must change together. WriteSampleSet runs the whole chain and reports a
// failed write as an empty list.
quint8 PatternByte(qint64 offset, quint32 seed)
{
    // A small integer hash: neighbouring offsets give unrelated values.
    quint32 x = quint32(offset) * 2654435761u + seed * 40503u + quint32(offset >> 32);
    // The low byte of a product depends on the low byte of its factors alone, so without the
    // shifts the result would repeat every 256 offsets. Each shift brings higher bits down into
    // the byte that is returned.
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return quint8(x);
}

namespace {
// Replaces the file at path and gives false when it cannot be opened or not all bytes reach it. A
// failure after opening leaves a truncated or partial file behind.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // QFile buffers what it is given, so a full disk may show only at the flush; without it the
    // function could report success too early. A failed write gives -1, which never equals a size.
    return f.write(bytes) == bytes.size() && f.flush();
}

// Offsets of an entry the editor does not interpret.
constexpr int EquipFreeBytes[] = {29, 30, 34, 35, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
// Offsets of a unit record the editor does not interpret.
constexpr int UnitFreeBytes[] = {25, 26, 33, 34, 38, 45, 46, 47, 48};
} // namespace

// Sets the name, the type and the fourteen values, then patterns the offsets in EquipFreeBytes.
// The values lie in three runs, 21 to 28, 31 to 33 and 36 to 38, and the free offsets fill the
// gaps from 29 to 49.
EquipRecord MakeEquip(const QString& name, quint16 unitType, const EquipValues& v, quint32 seed)
{
    EquipRecord r;
    r.SetName(name);
    r.SetUnitType(unitType);
    const quint8 values[] = {v.SA, v.HA, v.AA, v.NA, v.GD, v.AD, v.CD, v.TT};
    // The order of the array is the order in the record: SA goes to byte 21, HA to 22, and so on
    // to TT at 28.
    for (int i = 0; i < 8; ++i) r.SetByte(21 + i, values[i]);
    r.SetByte(31, v.INT);
    r.SetByte(32, v.RNG);
    r.SetByte(33, v.SPT);
    r.SetByte(36, v.MVT);
    r.SetByte(37, v.FUEL);
    r.SetByte(38, v.AMM);
    // The length of the name shifts the pattern: a name of 12 characters takes byte 29 from offset
    // 29 + 600 = 629. Two names of equal length get the same filler unless their seeds differ.
    for (int off : EquipFreeBytes) r.SetByte(off, PatternByte(off + 50 * qint64(name.size()), seed));
    return r;
}

EquipFileBuilder& EquipFileBuilder::Add(const EquipRecord& rec)
{
    entries_.append(rec);
    return *this;
}

EquipFileBuilder& EquipFileBuilder::Add(const QString& name, quint16 unitType, const EquipValues& values)
{
    // The seed is the number the new entry will have, so entries alike in name still differ in
    // their filler. The two called "Thorn AT Gun" are entries 7 and 8 and get the seeds 7 and 8.
    return Add(MakeEquip(name, unitType, values, quint32(entries_.size() + 1)));
}

EquipFileBuilder& EquipFileBuilder::SetTail(const QByteArray& tail)
{
    tail_ = tail;
    return *this;
}

QByteArray EquipFileBuilder::Bytes() const
{
    QByteArray out;
    // The seed is fixed, so every catalogue gets the same header whatever its entries are.
    for (int i = 0; i < HeaderSize; ++i) out.append(char(PatternByte(i, 3)));
    for (const EquipRecord& r : entries_) out.append(r.ToBytes());
    out.append(tail_);
    return out;
}

bool EquipFileBuilder::WriteTo(const QString& path) const { return writeFile(path, Bytes()); }

// The whole record is patterned first and the setters then overwrite the parts they own. The other
// way round, the pattern would destroy the values just stored.
TroupRecord MakeUnit(const UnitValues& s, quint32 seed)
{
    TroupRecord r;
    for (int i = 0; i < TroupRecord::Size; ++i) r.SetByte(i, PatternByte(i, seed));
    r.SetNameBytes(s.name);
    r.SetUnitClass(s.unitClass);
    r.SetTransport(s.transport);
    r.SetXCoord(s.x);
    r.SetYCoord(s.y);
    r.SetStrength(s.strength);
    r.SetFuel(s.fuel);
    r.SetAmmo(s.ammo);
    r.SetEntrenchment(s.entrenchment);
    r.SetExperience(s.experience);
    r.SetMovement(s.movement);
    r.SetMoved(s.moved);
    return r;
}

// Slot k takes its pattern from offset 49k on, so slot 1 starts at 49 and slot 2 at 98, and empty
// slots do not look alike. The name is cleared after the fill, which would otherwise leave random
// bytes there and make the slot look used.
TroupRecord EmptySlot(int slot, quint32 seed)
{
    TroupRecord r;
    for (int i = 0; i < TroupRecord::Size; ++i) r.SetByte(i, PatternByte(qint64(slot) * 49 + i, seed));
    r.SetNameBytes(QByteArray());
    return r;
}

// Looks up where the unit table of the scenario starts and lays out the complete image: pattern
// everywhere, then the scenario number, the empty slots and a starting prestige. An unknown
// scenario throws before any memory is sized from its negative offset.
SavedGameBuilder::SavedGameBuilder(int scenario, qint64 tail, quint32 seed)
    : scenario_(scenario), U_(tarvik::UnitTableOffset(scenario))
{
    if (U_ < 0) throw std::invalid_argument("SavedGameBuilder: unknown scenario");
    const qint64 size = U_ + savlayout::MinSizeAfterU + tail;
    bytes_.resize(size);
    for (qint64 i = 0; i < size; ++i) bytes_[i] = char(PatternByte(i, seed));
    bytes_[savlayout::ScenarioOffset] = char(scenario);
    // SetUnit replaces bytes inside the image, so the image must have its full size by now.
    // Emptying the slots here means that a caller names just the units it wants.
    for (int k = 1; k <= savlayout::SlotCount; ++k) SetUnit(k, EmptySlot(k, seed));
    SetPrestige(1200, 900);
}

qint64 SavedGameBuilder::SlotOffset(int slot) const { return savlayout::SlotOffset(U_, slot); }

// Slots count from 1. A number outside 1 to SlotCount throws before a byte is changed, because its
// offset would lie outside the unit table.
SavedGameBuilder& SavedGameBuilder::SetUnit(int slot, const TroupRecord& rec)
{
    if (slot < 1 || slot > savlayout::SlotCount) throw std::out_of_range("SavedGameBuilder: slot");
    bytes_.replace(SlotOffset(slot), TroupRecord::Size, rec.ToBytes());
    return *this;
}

SavedGameBuilder& SavedGameBuilder::SetUnit(int slot, const UnitValues& unit)
{
    // The seed depends on the slot, so the same values put into two slots still differ in the
    // bytes that carry the pattern.
    return SetUnit(slot, MakeUnit(unit, quint32(slot) * 7919u));
}

// Stores both numbers low byte first, the allied one before the axis one. An allied prestige of
// 437 (0x01B5) becomes the bytes B5 01, an axis prestige of 661 (0x0295) the bytes 95 02.
SavedGameBuilder& SavedGameBuilder::SetPrestige(quint16 allied, quint16 axis)
{
    const qint64 at = U_ + savlayout::PrestigeOffset;
    bytes_[at] = char(allied & 0xFF);
    bytes_[at + 1] = char(allied >> 8);
    bytes_[at + 2] = char(axis & 0xFF);
    bytes_[at + 3] = char(axis >> 8);
    return *this;
}

// Decodes the record from the image itself, so it shows what a written file would hold. The slot
// must lie in 1 to SlotCount.
TroupRecord SavedGameBuilder::Unit(int slot) const
{
    return TroupRecord::FromBytes(bytes_.mid(SlotOffset(slot), TroupRecord::Size));
}

bool SavedGameBuilder::WriteTo(const QString& path) const { return writeFile(path, bytes_); }

// --- the sample set ---

EquipFileBuilder SampleCatalogue()
{
    // Two invented entries for each of the 18 unit types, in type order.
    struct Row {
        const char* name;
        quint16 type;
        EquipValues v;
    };
    //                                   SA  HA  AA  NA  GD  AD  CD  TT INT RNG SPT MVT FUEL AMM
    const Row rows[] = {
        {"Marsh Rifles",        0,  { 4,  1,  0,  0,  5,  3,  6,  0,  2,  0,  1,  3,   0, 10}},
        {"Hill Fusiliers",      0,  { 6,  2,  0,  1,  6,  4,  7,  0,  2,  0,  1,  3,   0, 12}},
        {"Bramble Mk I",        1,  { 7,  5,  0,  1,  6,  4,  1,  1,  2,  0,  1,  6,  50,  8}},
        {"Bramble Mk II",       1,  { 9,  8,  0,  2,  9,  6,  2,  1,  2,  0,  1,  6,  55,  9}},
        {"Heron Scout Car",     2,  { 5,  2,  0,  0,  3,  2,  1,  1,  5,  0,  1,  8,  60,  6}},
        {"Kestrel Scout",       2,  { 6,  3,  0,  0,  4,  3,  1,  1,  6,  0,  1,  9,  60,  7}},
        {"Thorn AT Gun",        3,  { 2,  9,  0,  0,  4,  2,  3,  0,  2,  0,  1,  2,   0,  8}},
        {"Thorn AT Gun",        3,  { 3, 11,  0,  0,  5,  3,  3,  1,  2,  0,  1,  4,  40,  8}},
        {"Anvil Howitzer",      4,  { 9,  5,  0,  4,  3,  5,  2,  0,  2,  3,  1,  1,   0,  6}},
        {"Long Anvil",          4,  {11,  6,  0,  5,  3,  6,  2,  0,  2,  4,  1,  1,   0,  5}},
        {"Hail Flak",           5,  { 3,  2,  9,  0,  4,  6,  2,  0,  2,  0,  1,  1,   0,  9}},
        {"Hail Flak Carriage",  5,  { 4,  3, 10,  0,  5,  7,  2,  1,  2,  0,  1,  5,  40,  9}},
        {"Sentinel Battery",    6,  { 2,  1, 12,  0,  6, 10,  3,  0,  2,  2,  1,  0,   0, 10}},
        {"Skyward Array",       6,  { 3,  2, 14,  0,  7, 12,  3,  0,  2,  3,  1,  0,   0, 12}},
        {"Stone Redoubt",       7,  { 8,  8,  2,  3, 15, 10, 15,  1,  0,  1,  1,  0,   0, 12}},
        {"Iron Redoubt",        7,  {10, 10,  3,  4, 18, 12, 18,  1,  0,  1,  1,  0,   0, 14}},
        {"Swallow F1",          8,  { 2,  1, 10,  1,  8,  9,  0,  2,  4,  1,  1, 10,  45, 14}},
        {"Swallow F2",          8,  { 3,  2, 12,  2,  9, 11,  0,  2,  5,  1,  1, 11,  50, 14}},
        {"Hammerwing",          9,  {10,  8,  3,  4,  3,  5,  0,  2,  3,  1,  1,  8,  40, 10}},
        {"Hammerwing Late",     9,  {12, 10,  4,  5,  4,  6,  0,  2,  3,  1,  1,  8,  40, 10}},
        {"Cloudbreaker",       10,  {13,  6,  0,  9,  2,  6,  0,  2,  3,  1,  1,  9,  60, 12}},
        {"Cloudbreaker Heavy", 10,  {15,  7,  0, 11,  3,  7,  0,  2,  3,  1,  1,  9,  70, 12}},
        {"Grey Eel",           11,  { 0,  0,  0, 14,  0,  0,  4,  3,  2,  1,  1,  4,  80, 10}},
        {"Grey Eel Long Range",11,  { 0,  0,  0, 15,  0,  0,  4,  3,  2,  1,  1,  4, 120, 12}},
        {"Lancer Class",       12,  { 4,  4,  6, 10,  0,  0, 10,  3,  3,  1,  1,  8,  90, 12}},
        {"Sabre Class",        12,  { 5,  5,  7, 11,  0,  0, 11,  3,  3,  1,  1,  8,  90, 12}},
        {"Bastion Class",      13,  {16, 16,  8, 20,  0,  0, 22,  3,  4,  4,  1,  6, 150, 18}},
        {"Citadel Class",      13,  {18, 18,  9, 22,  0,  0, 25,  3,  4,  5,  1,  6, 160, 18}},
        {"Harbourmaster",      14,  { 0,  0,  8,  4,  0,  0, 12,  3,  3,  0,  1,  7, 150, 10}},
        {"Tidewatch",          14,  { 0,  0,  9,  5,  0,  0, 13,  3,  3,  0,  1,  7, 160, 10}},
        {"Mule Truck",         15,  { 0,  0,  0,  0,  1,  1,  0,  0,  0,  0,  0,  6,  40,  0}},
        {"Halftrack Ox",       15,  { 0,  0,  0,  0,  2,  1,  0,  1,  0,  0,  0,  7,  45,  0}},
        {"Goose Glider",       16,  { 0,  0,  0,  0,  1,  1,  0,  2,  0,  0,  0, 12,  30,  0}},
        {"Pelican Lifter",     16,  { 0,  0,  0,  0,  1,  2,  0,  2,  0,  0,  0, 14,  60,  0}},
        {"Barge",              17,  { 0,  0,  0,  0,  1,  1,  2,  3,  0,  0,  0,  5, 100,  0}},
        {"Coastal Ferry",      17,  { 0,  0,  1,  1,  1,  1,  3,  3,  0,  0,  0,  6, 120,  0}},
    };
    // The rows become entries 1 to 36 in this order, and classOf computes its numbers from it. A
    // new row belongs in neither the middle nor the front; the two special entries follow as 37
    // and 38.
    EquipFileBuilder b;
    for (const Row& r : rows) b.Add(QString::fromLatin1(r.name), r.type, r.v);
    // An entry outside every unit type: the byte at 19 is not 0.
    b.Add(MakeEquip(QStringLiteral("Prototype X"), 0x0102, EquipValues{1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 1, 2, 2, 2}));
    // A name of exactly 19 characters, ended by the type's high byte.
    b.Add(QStringLiteral("Nineteen Char Gun A"), 3, EquipValues{2, 7, 0, 0, 3, 2, 2, 0, 1, 0, 1, 2, 0, 7});
    return b;
}

QList<int> SampleScenarios() { return {1, 3, 16, 33, 39}; }

namespace {
// Equipment numbers in SampleCatalogue: two per type, type t at 2t+1, 2t+2.
quint16 classOf(int type, int variant) { return quint16(2 * type + 1 + variant); }
// Both follow from classOf with variant 0: type 15 gives 2 * 15 + 1 = 31, type 16 gives 33. They
// must be changed when rows are moved.
constexpr quint16 TruckNo = 31;   // "Mule Truck"
constexpr quint16 GliderNo = 33;  // "Goose Glider"

// Derives the values the caller does not give from type and variant, so that units differ without
// long argument lists. Type 1, variant 1 gives class 4 ("Bramble Mk II"), fuel 23, ammo 5,
// entrenchment 1 and the position 6, 6. The type must be 0 to 17 and the variant 0 or 1.
UnitValues unit(const char* name, int type, int variant, int strength, int experience,
              quint16 transport = 0, bool moved = false)
{
    UnitValues s;
    s.name = QByteArray(name);
    s.unitClass = classOf(type, variant);
    s.transport = transport;
    s.strength = strength;
    s.experience = experience;
    s.moved = moved;
    s.fuel = 20 + 3 * type;
    s.ammo = 4 + type % 7;
    s.entrenchment = type % 5;
    s.x = quint16(3 + 2 * type + variant);
    s.y = quint16(5 + type);
    // The catalogue is built at the first call and kept, since this function runs once for each
    // sample unit. Movement is read from the unit's own entry, so the two files agree.
    static const EquipFileBuilder catalogue = SampleCatalogue();
    s.movement = catalogue.Entry(s.unitClass).MVT();
    return s;
}
} // namespace

// Places the same units in every scenario; the files differ in scenario number, length, filler and
// prestige. Between them the units cover cases a reader of saved games must tell apart, such as
// strength 0, equal names and names left out of lists.
SavedGameBuilder SampleGame(int scenario)
{
    // Length and filler both depend on the scenario: scenario 1 gets a tail of 272 bytes and the
    // seed 101, scenario 3 a tail of 304 and the seed 303.
    SavedGameBuilder b(scenario, 256 + 16 * scenario, quint32(scenario) * 101u);
    // Allied side: odd slots.
    b.SetUnit(1, unit("1st Marsh Rifles", 0, 0, 10, 120, TruckNo));
    b.SetUnit(3, unit("Brightwater Armour", 1, 1, 12, 250, 0, true));
    b.SetUnit(5, unit("Heron Patrol", 2, 0, 0, 40));          // dead
    b.SetUnit(7, unit("Iron Wolves", 4, 0, 8, 305));          // shares a name with 12
    b.SetUnit(9, unit("North Watch Flak", 5, 1, 9, 0));
    b.SetUnit(11, unit("Swallow Wing", 8, 0, 11, 410));
    b.SetUnit(13, unit(" Lantern Squadron", 9, 1, 7, 99));    // starts with a space
    b.SetUnit(15, unit("-Reserve Pool", 0, 1, 10, 0));        // unlisted
    b.SetUnit(17, unit("Grey Eel Flotilla", 11, 0, 6, 180));
    b.SetUnit(19, unit("9th Harbour Guard", 7, 0, 15, 599));
    b.SetUnit(21, unit("Sabre Escort", 12, 1, 0, 220));       // dead
    // The last argument is a catalogue number like the class itself, here entry 33, "Goose
    // Glider".
    b.SetUnit(41, unit("Goose Landing Grp", 0, 0, 10, 150, GliderNo));
    b.SetUnit(413, unit("Last Stand Company", 0, 1, 5, 75));
    // Axis side: even slots.
    b.SetUnit(2, unit("Ashgrove Grenadiers", 0, 1, 10, 200, TruckNo));
    b.SetUnit(4, unit("Kettle Panzers", 1, 0, 14, 330, 0, true));
    b.SetUnit(6, unit("Raven Recon", 2, 1, 0, 60));           // dead
    b.SetUnit(8, unit("Hollow Guns", 4, 1, 9, 145));
    b.SetUnit(10, unit("Cinder AT Section", 3, 0, 8, 10));
    b.SetUnit(12, unit("Iron Wolves", 1, 1, 11, 270));        // same name as 7
    b.SetUnit(14, unit("Stormcrow Staffel", 8, 1, 10, 480));
    b.SetUnit(16, unit("(Depot)", 15, 0, 10, 0));             // unlisted
    b.SetUnit(18, unit("Cloud Bomber Grp", 10, 0, 0, 330));   // dead
    b.SetUnit(20, unit("Bastion Squadron", 13, 0, 18, 505));
    b.SetUnit(22, unit("heron patrol", 2, 0, 6, 30));         // differs from 5 only in case
    // The unit is built first and its name changed before SetUnit, which copies the values into
    // the image; a later change would not reach the file.
    UnitValues hidden = unit("Hidden Battery", 6, 0, 10, 0);
    hidden.name[0] = char(0xC4);                              // a first byte above 127: unlisted
    b.SetUnit(24, hidden);
    b.SetUnit(412, unit("Rearguard Pioneers", 0, 0, 4, 35));
    // Scenario 16 gives the axis side 65535, the largest value two bytes hold. The others stay
    // small: scenario 39 has 1843 and 1079.
    b.SetPrestige(quint16(400 + 37 * scenario), scenario == 16 ? 65535 : quint16(650 + 11 * scenario));
    return b;
}

// Makes the folder when needed, then writes the catalogue and the saved games, and stops at the
// first failure. Files written up to then stay on disk although the returned list is empty.
QStringList WriteSampleSet(const QString& dir)
{
    QDir d(dir);
    // mkpath also makes missing parent folders; a caller that does not want this must check the
    // parent first.
    if (!d.exists() && !QDir().mkpath(dir)) return {};
    QStringList written;
    if (!SampleCatalogue().WriteTo(d.filePath(QStringLiteral("Panzequp.eqp")))) return {};
    written << QStringLiteral("Panzequp.eqp");
    for (int s : SampleScenarios()) {
        // The number is padded to two digits with zeros, so scenario 3 gives save03.sav and
        // scenario 16 save16.sav.
        const QString name = QStringLiteral("save%1.sav").arg(s, 2, 10, QLatin1Char('0'));
        if (!SampleGame(s).WriteTo(d.filePath(name))) return {};
        written << name;
    }
    return written;
}

} // namespace tarvik::sample
