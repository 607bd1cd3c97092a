// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The units table as text: the tab-separated text of copy and paste, and CSV
// files (RFC 4180, UTF-8, a header line) for export and import. Reading
// either gives a plan of changes, all or nothing: the first bad cell refuses
// the whole text with its line and column.
//
// Columns are found by their header; Side, Name, Movement and Dead follow
// the unit and are not read (Side is checked against the slot). A class or
// transport is taken by its number when the "Class No."/"Transport No."
// column is there, else by its name, which must name one entry only; an
// empty cell is refused unless the unit's entry has no name either. A
// value equal to the unit's present one is left alone, not checked and not
// stored again, so that a file's own export reads back without a change,
// even where the saved game holds a value above its field's limits.

#include "core/Errors.h"
#include "model/EditDocument.h"
#include "model/UnitColumns.h"
#include "model/UnitPlan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarvik {

// One line of delimited text, and the line of the text where it starts
// (from 1); a quoted cell may hold line breaks.
struct TextRow {
    int line = 1;
    QStringList cells;
};

// Cells separated by `separator`, quoted with " where they hold it, a quote
// or a line break (quotes doubled inside); rows end with `lineEnd`.
QString WriteDelimited(const std::vector<QStringList>& rows, QChar separator, const QString& lineEnd);
// The rows of delimited text; lines ending in CR LF, LF or CR; empty lines
// skipped. Refused for a quote that is never closed or text after a
// closing quote.
Outcome ReadDelimited(const QString& text, QChar separator, std::vector<TextRow>& rows);

// The units of `unitSlots` in `columns`, with a header line.
std::vector<QStringList> UnitRows(const EditDocument& doc, const std::vector<qint16>& unitSlots,
                                  const std::vector<UnitColumnInfo>& columns);
// What Copy puts on the clipboard: the table's columns, tab-separated.
QString CopyText(const EditDocument& doc, const std::vector<qint16>& unitSlots);
// The CSV file of every listed unit: the file's columns, UTF-8, CR LF.
QByteArray ExportCsv(const EditDocument& doc);

// The plan of pasted tab-separated text: rows go to the units of their
// Slot when that column is there, else to `selected` in order.
Outcome PlanPaste(const EditDocument& doc, const QString& text, const std::vector<qint16>& selected, UnitPlan& plan);
// The plan of a CSV file (UTF-8, a byte order mark allowed), matched by slot.
Outcome PlanImport(const EditDocument& doc, const QByteArray& csv, UnitPlan& plan);

} // namespace tarvik
