// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli show: the scenario, both prestige values and every listed unit,
// as a table for people or as JSON for scripts.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/UnitJson.h"
#include "model/EquipmentIndex.h"
#include "model/UnitFields.h"
#include "model/Scenarios.h"

#include <QIODevice>

namespace tarvik::cli {

// The second value of each rule tells whether the option takes a value: json is a bare switch that
// ShowCommand tests with has(), while equipment carries a path that it reads with value().
QList<OptionRule> ShowOptions() { return {{QStringLiteral("json"), false}, {QStringLiteral("equipment"), true}}; }

namespace {

// Builds the whole document as text in j before any of it is written. Helpers from UnitJson write
// some members and the raw pieces here write the rest, so commas and line ends have to fit
// together across both.
void showJson(const Console& console, const EditDocument& doc, Equipment& equipment)
{
    JsonText j;
    // A starting size that spares regrowth: 1024 bytes plus 640 for each slot, so 100 slots
    // reserve 65024. It is no limit on the text.
    j.reserve(1024 + doc.Units().Count() * 640);
    WriteJsonHead(j, equipment.known() ? &equipment.path : nullptr, doc.FileName());
    // WriteJsonHead stops right after the format number, so this piece has to begin with the
    // comma.
    j.raw(",\n    \"prestige\": {\n        \"allied\": ");
    j.number(doc.Prestige(Side::Allied));
    j.raw(",\n        \"axis\": ");
    j.number(doc.Prestige(Side::Axis));
    j.raw("\n    },\n    \"scenario\": {\n        \"name\": ");
    j.string(ScenarioName(doc.Scenario()));
    j.raw(",\n        \"number\": ");
    j.number(doc.Scenario());
    j.raw("\n    },\n");
    const EquipmentIndex index(equipment.list);
    // Slots count from 1 and unlisted ones are skipped, so a position in this vector is not a slot
    // number; each pair therefore carries its own.
    std::vector<std::pair<int, TroupRecord>> units;
    for (int slot = 1; slot <= doc.Units().Count(); ++slot)
        if (const TroupRecord rec = doc.Unit(qint16(slot)); IsListed(rec)) units.emplace_back(slot, rec);
    // Without a known equipment file the index is passed as nullptr, and each class and transport
    // name then comes out as null beside its number.
    WriteUnitsJson(j, units, equipment.known() ? &index : nullptr);
    j.raw("\n}\n");
    // Straight to the output's device when there is one (the bytes are
    // UTF-8 already), else through the stream.
    // JSON keeps LF: the device's text mode (CRLF on Windows) is off for it.
    if (QIODevice* device = console.out.device()) {
        // Text still buffered in the stream must reach the device first, or the direct write below
        // would overtake it.
        console.out.flush();
        // The mode found here is put back after the write, so that later text on the same device
        // keeps its usual line ends.
        const bool textMode = device->isTextModeEnabled();
        device->setTextModeEnabled(false);
        device->write(j.data(), j.size());
        device->setTextModeEnabled(textMode);
    } else {
        console.out << QString::fromUtf8(j.data(), j.size());
    }
}

void showTable(const Console& console, const EditDocument& doc, Equipment& equipment)
{
    struct Column {
        QString title;
        bool right;
    };
    // The order must match the cells built for each row below, because widths and alignment are
    // looked up by position. A new column needs a cell at the same place in the row.
    const QList<Column> columns = {
        {QStringLiteral("Slot"), true},  {QStringLiteral("Side"), false},     {QStringLiteral("Name"), false},
        {QStringLiteral("State"), false}, {QStringLiteral("Class"), false},   {QStringLiteral("Transport"), false},
        {QStringLiteral("Str"), true},   {QStringLiteral("Exp"), true},       {QStringLiteral("Ent"), true},
        {QStringLiteral("Fuel"), true},  {QStringLiteral("Ammo"), true},      {QStringLiteral("X"), true},
        {QStringLiteral("Y"), true},     {QStringLiteral("Moved"), false},    {QStringLiteral("Mvt"), true},
    };
    QList<QStringList> rows;
    for (int slot = 1; slot <= doc.Units().Count(); ++slot) {
        const TroupRecord rec = doc.Unit(qint16(slot));
        if (!IsListed(rec)) continue;
        rows << QStringList{QString::number(slot),
                            SideName(slot),
                            PrintableName(rec.Name()),
                            IsAlive(rec) ? QStringLiteral("alive") : QStringLiteral("dead"),
                            PrintableName(equipment.describe(rec.UnitClass())),
                            PrintableName(equipment.describe(rec.Transport())),
                            QString::number(rec.Strength()),
                            QString::number(rec.Experience()),
                            QString::number(rec.Entrenchment()),
                            QString::number(rec.Fuel()),
                            QString::number(rec.Ammo()),
                            QString::number(rec.XCoord()),
                            QString::number(rec.YCoord()),
                            rec.Moved() ? QStringLiteral("yes") : QStringLiteral("no"),
                            QString::number(rec.Movement())};
    }

    QTextStream& out = console.out;
    out << "File:      " << doc.FileName() << '\n';
    out << "Scenario:  " << doc.Scenario() << ' ' << ScenarioName(doc.Scenario()) << '\n';
    out << "Prestige:  Allied " << doc.Prestige(Side::Allied) << ", Axis " << doc.Prestige(Side::Axis) << '\n';
    out << "Equipment: "
        << (equipment.known() ? equipment.path : QStringLiteral("none (numbers only; --equipment PATH adds names)"))
        << '\n';
    out << "Units:     " << rows.size() << " listed\n";
    // With no listed unit the output ends at the count, without a header line.
    if (rows.isEmpty()) return;

    // Each width starts at its title's length and grows to the longest cell: with strengths 8 and
    // 10, Str stays 3 wide and the 8 gets two blanks in front.
    QList<qsizetype> widths;
    for (const Column& c : columns) widths << c.title.size();
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) widths[i] = qMax(widths[i], row[i].size());
    auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i) text += QLatin1String("  ");
            // A left-aligned cell at the end of a line gets no padding, which would only add
            // trailing blanks.
            const bool last = i + 1 == cells.size();
            if (columns[i].right) text += cells[i].rightJustified(widths[i]);
            else text += last ? cells[i] : cells[i].leftJustified(widths[i]);
        }
        out << text << '\n';
    };
    out << '\n';
    QStringList titles;
    for (const Column& c : columns) titles << c.title;
    line(titles);
    for (const QStringList& row : rows) line(row);
}

} // namespace

void ShowCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("give one saved game: tarvik-cli show SAVE [--json]"));
    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Read, doc);
    Equipment equipment;
    // The false marks the equipment file as not required: both outputs can do with bare numbers.
    LoadEquipment(console, args.value(QStringLiteral("equipment")), false, equipment);
    if (args.has(QStringLiteral("json"))) showJson(console, doc, equipment);
    else showTable(console, doc, equipment);
}

} // namespace tarvik::cli
