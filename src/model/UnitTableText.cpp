// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitTableText.h"

#include "core/NearestWord.h"
#include "model/SavedGame.h"

#include <map>

namespace tarvik {

namespace {

// Turns units into delimited text and such text back into a plan of changes. On the way out,
// UnitRows builds the cells and WriteDelimited joins and quotes them. On the way in, ReadDelimited
// splits the text into rows with their line numbers; RowReader then matches the header, finds the
// unit of each row and applies the cells to a copy of its record. The document itself is only
// read, and the first problem ends the work as a failed Outcome.
Outcome refuse(const QString& text) { return Outcome(Failure::Kind::InvalidValue, text); }

std::optional<int> digits(const QString& text)
{
    // Nine digits at most keep the number within int: 999999999 fits, while ten digits might not.
    // An empty text has to be refused here, as it would pass the loop below and read as 0.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toInt();
}

QString quoted(const QString& cell, QChar separator)
{
    if (!cell.contains(separator) && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r'))
        return cell;
    QString q = cell;
    // Inner quotes are doubled before the outer pair is added, else the outer ones would be
    // doubled too: a"b becomes "a""b".
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QStringList columnHeaders()
{
    QStringList names;
    for (const UnitColumnInfo& c : FileColumns()) names << QLatin1String(c.header);
    return names;
}

// Reads the rows of a header line and its data into a plan.
class RowReader {
public:
    // `selected` is null for a file, where rows must name their slot. The document and the vector
    // are held by reference and pointer, so both have to outlive the reader. A reader serves one
    // Read: columns_ is filled there and never cleared, so a second header would meet the columns
    // of the first as duplicates.
    RowReader(const EditDocument& doc, const std::vector<qint16>* selected)
        : doc_(doc), equipment_(doc.Equipment()), selected_(selected)
    {
    }

    Outcome Read(const std::vector<TextRow>& rows, UnitPlan& plan)
    {
        if (rows.empty()) return refuse(QStringLiteral("there is no header line"));
        if (Outcome o = header(rows.front()); o.failed()) return o;
        const bool bySlot = has(UnitColumn::Slot);
        if (!bySlot && !selected_) return refuse(QStringLiteral("the header has no Slot column: rows are matched by slot"));
        // The header is known to be there, so the subtraction cannot wrap. Fewer rows than
        // selected units are accepted: 2 rows on 5 units concern the first 2 only.
        const size_t dataRows = rows.size() - 1;
        if (!bySlot && dataRows > selected_->size())
            return refuse(QStringLiteral("%1 rows to paste, but %2 rows are selected").arg(dataRows).arg(selected_->size()));

        UnitPlan result;
        std::map<int, int> seen; // slot -> line
        for (size_t r = 1; r < rows.size(); ++r) {
            const TextRow& row = rows[r];
            // Each row must have as many cells as the header, since cell() and unit() index the
            // cells by column position without a range check.
            if (size_t(row.cells.size()) != columns_.size())
                return refuse(QStringLiteral("line %1 has %2 cells, the header %3")
                                  .arg(row.line)
                                  .arg(row.cells.size())
                                  .arg(columns_.size()));
            qint16 slot = 0;
            if (bySlot) {
                const QString text = cell(row, UnitColumn::Slot).trimmed();
                const std::optional<int> number = digits(text);
                const QString at = QStringLiteral("line %1, Slot: ").arg(row.line);
                if (!number) return refuse(at + QStringLiteral("'%1' is not a slot number").arg(text));
                // The range is checked as an int, before the number is narrowed to qint16: 70000
                // would otherwise wrap to 4464 and could hit another unit.
                if (*number < 1 || *number > doc_.Units().Count())
                    return refuse(at + QStringLiteral("there is no slot %1 (slots are 1 to %2)").arg(*number).arg(doc_.Units().Count()));
                if (!IsListed(doc_.Unit(qint16(*number))))
                    return refuse(at + QStringLiteral("slot %1 holds no listed unit").arg(*number));
                if (const auto it = seen.find(*number); it != seen.end())
                    return refuse(at + QStringLiteral("slot %1 is also on line %2").arg(*number).arg(it->second));
                seen[*number] = row.line;
                slot = qint16(*number);
                if (has(UnitColumn::Side)) {
                    const QString side = cell(row, UnitColumn::Side).trimmed();
                    if (side.compare(SideText(slot), Qt::CaseInsensitive) != 0)
                        return refuse(QStringLiteral("line %1, Side: '%2' is not the side of slot %3 (%4)")
                                          .arg(row.line)
                                          .arg(side)
                                          .arg(slot)
                                          .arg(SideText(slot)));
                }
            } else {
                // Row 0 is the header, so row 1 goes to the first selected unit. The count check
                // above keeps the index in range.
                slot = (*selected_)[r - 1];
            }
            const TroupRecord before = doc_.Unit(slot);
            TroupRecord after = before;
            if (Outcome o = unit(row, after); o.failed()) return o;
            result.Add(slot, before, after);
        }
        // A refusal returns before this point and leaves the caller's plan untouched.
        plan = std::move(result);
        return {};
    }

private:
    const EditDocument& doc_;
    EquipmentIndex equipment_;
    const std::vector<qint16>* selected_;
    std::vector<const UnitColumnInfo*> columns_;

    // Resolves the header names to column entries in the order of the text, so that position i in
    // columns_ is also the cell index i of every data row. Spaces around a name are ignored.
    Outcome header(const TextRow& row)
    {
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            const QString name = row.cells[i].trimmed();
            // A header that ends in a separator lands here: 'Slot,Class,' has an unnamed column 3.
            if (name.isEmpty()) return refuse(QStringLiteral("column %1 of the header has no name").arg(i + 1));
            const UnitColumnInfo* c = FindColumn(name);
            if (!c) {
                const QString nearest = NearestWord(name, columnHeaders());
                return refuse(QStringLiteral("unknown column '%1' in the header").arg(name) +
                              (nearest.isEmpty() ? QStringLiteral(" (columns: %1)").arg(columnHeaders().join(QStringLiteral(", ")))
                                                 : QStringLiteral(", did you mean %1?").arg(nearest)));
            }
            for (const UnitColumnInfo* seen : columns_)
                if (seen == c) return refuse(QStringLiteral("column '%1' is twice in the header").arg(QLatin1String(c->header)));
            columns_.push_back(c);
        }
        return {};
    }

    bool has(UnitColumn column) const { return index(column) >= 0; }
    qsizetype index(UnitColumn column) const
    {
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i]->column == column) return qsizetype(i);
        return -1;
    }
    // Call only for a column that has() confirms: index() gives -1 otherwise, which is no valid
    // cell.
    QString cell(const TextRow& row, UnitColumn column) const { return row.cells[index(column)]; }

    // The values of one row into `rec`.
    Outcome unit(const TextRow& row, TroupRecord& rec)
    {
        // Cells are applied from left to right, and the present value is read from `rec`, so a
        // later cell sees what an earlier one stored.
        for (size_t i = 0; i < columns_.size(); ++i) {
            const UnitColumnInfo& c = *columns_[i];
            if (!c.editable || !c.field) continue;
            // A name is read only where its number is not there.
            if (c.column == UnitColumn::Class && has(UnitColumn::ClassNo)) continue;
            if (c.column == UnitColumn::Transport && has(UnitColumn::TransportNo)) continue;
            const QString text = row.cells[qsizetype(i)];
            const QString at = QStringLiteral("line %1, %2: ").arg(row.line).arg(QLatin1String(c.header));
            const int now = FieldValue(rec, *c.field);
            int value = now;
            if (c.column == UnitColumn::Class || c.column == UnitColumn::Transport) {
                // The present name is accepted before any lookup. Thus a unit whose name is shared
                // by entries 12 and 40 reads back unchanged instead of being refused as ambiguous.
                // The comparison is exact, with no trimming.
                if (text == equipment_.Name(now)) continue;
                // An empty cell names nothing, even where the catalogue holds an
                // entry without a name: taking that entry would change the unit
                // for a cell that was only left blank.
                if (text.isEmpty())
                    return refuse(at + QStringLiteral("the cell is empty; give the name of an entry of the equipment file"));
                const std::vector<int> numbers = equipment_.NumbersNamed(text);
                if (numbers.empty()) {
                    const QString nearest = NearestWord(text, equipment_.Names());
                    return refuse(at + QStringLiteral("no entry of the equipment file is named '%1'").arg(text) +
                                  (nearest.isEmpty() ? QString() : QStringLiteral(", did you mean %1?").arg(nearest)));
                }
                if (numbers.size() > 1)
                    return refuse(at + QStringLiteral("'%1' names entries %2 and %3 of the equipment file; give %4 No.")
                                           .arg(text)
                                           .arg(numbers[0])
                                           .arg(numbers[1])
                                           .arg(QLatin1String(c.header)));
                value = numbers.front();
            } else if (c.column == UnitColumn::Moved) {
                const std::optional<bool> moved = ParseYesNo(text);
                if (!moved) return refuse(at + QStringLiteral("'%1' is not yes or no").arg(text));
                value = *moved ? 1 : 0;
            } else {
                const QString t = text.trimmed();
                const std::optional<int> number = digits(t);
                if (!number) return refuse(at + QStringLiteral("'%1' is not a number").arg(text));
                value = *number;
                if (value == now) continue;
                if (c.column == UnitColumn::ClassNo || c.column == UnitColumn::TransportNo) {
                    if (!WithinLimits(*c.field, value) || !equipment_.Find(value))
                        return refuse(at + QStringLiteral("the equipment file has no entry %1").arg(value));
                } else if (!WithinLimits(*c.field, value)) {
                    return refuse(at + RangeMessage(*c.field) + QStringLiteral(" ('%1')").arg(t));
                }
            }
            StoreField(rec, *c.field, value, equipment_);
        }
        return {};
    }
};

} // namespace

QString WriteDelimited(const std::vector<QStringList>& rows, QChar separator, const QString& lineEnd)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i) text += separator;
            text += quoted(row[i], separator);
        }
        text += lineEnd;
    }
    return text;
}

// Walks the text once with `i`: each turn of the outer loop reads a row, each turn of the inner
// one a cell and the separator or line end after it. `line` counts line breaks, those inside
// quoted cells included, so that messages point at the place in the text. `rows` is replaced only
// on success.
Outcome ReadDelimited(const QString& text, QChar separator, std::vector<TextRow>& rows)
{
    std::vector<TextRow> result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        TextRow row;
        row.line = line;
        bool rowEnded = false;
        while (!rowEnded) {
            QString cell;
            // A quote opens a quoted cell only as its first character; in ab"c it is plain text.
            if (i < n && text[i] == u'"') {
                const int openLine = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text[i] == u'"') {
                        // Two quotes in a row inside the cell stand for one, so "a""b" reads as
                        // a"b.
                        if (i + 1 < n && text[i + 1] == u'"') {
                            cell += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // CR LF counts once, at its LF; a CR without LF counts by itself. The
                    // characters go into the cell unchanged.
                    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= n || text[i + 1] != u'\n'))) ++line;
                    cell += text[i++];
                }
                if (!closed) return refuse(QStringLiteral("line %1: a quote that is never closed").arg(openLine));
                if (i < n && text[i] != separator && text[i] != u'\r' && text[i] != u'\n')
                    return refuse(QStringLiteral("line %1: text after the closing quote of a cell").arg(line));
            } else {
                while (i < n && text[i] != separator && text[i] != u'\r' && text[i] != u'\n') cell += text[i++];
            }
            row.cells << cell;
            if (i >= n) {
                rowEnded = true;
            } else if (text[i] == separator) {
                // The row stays open after a separator, so a text ending in 'a,' still gets its
                // second, empty cell.
                ++i;
            } else {
                // CR LF, LF or CR
                if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
                ++i;
                ++line;
                rowEnded = true;
            }
        }
        // A line holding only separators has several empty cells and is kept. A skipped line still
        // counts in `line`.
        const bool empty = row.cells.size() == 1 && row.cells.front().isEmpty();
        if (!empty) result.push_back(row);
    }
    rows = std::move(result);
    return {};
}

// Header and rows walk the same `columns`, so cell i stands under header i, as RowReader expects
// when the text is read back.
std::vector<QStringList> UnitRows(const EditDocument& doc, const std::vector<qint16>& unitSlots,
                                  const std::vector<UnitColumnInfo>& columns)
{
    const EquipmentIndex equipment(doc.Equipment());
    std::vector<QStringList> rows;
    rows.reserve(unitSlots.size() + 1);
    QStringList header;
    for (const UnitColumnInfo& c : columns) header << QLatin1String(c.header);
    rows.push_back(header);
    for (const qint16 slot : unitSlots) {
        const TroupRecord rec = doc.Unit(slot);
        QStringList row;
        for (const UnitColumnInfo& c : columns) row << CellText(c.column, rec, slot, equipment);
        rows.push_back(row);
    }
    return rows;
}

QString CopyText(const EditDocument& doc, const std::vector<qint16>& unitSlots)
{
    return WriteDelimited(UnitRows(doc, unitSlots, TableColumns()), u'\t', QStringLiteral("\n"));
}

QByteArray ExportCsv(const EditDocument& doc)
{
    return WriteDelimited(UnitRows(doc, ListedSlots(doc), FileColumns()), u',', QStringLiteral("\r\n")).toUtf8();
}

Outcome PlanPaste(const EditDocument& doc, const QString& text, const std::vector<qint16>& selected, UnitPlan& plan)
{
    std::vector<TextRow> rows;
    if (Outcome o = ReadDelimited(text, u'\t', rows); o.failed()) return o;
    return RowReader(doc, &selected).Read(rows, plan);
}

Outcome PlanImport(const EditDocument& doc, const QByteArray& csv, UnitPlan& plan)
{
    QByteArray bytes = csv;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    std::vector<TextRow> rows;
    if (Outcome o = ReadDelimited(QString::fromUtf8(bytes), u',', rows); o.failed()) return o;
    // With no selection to fall back on, a file without a Slot column is refused rather than
    // matched by row order.
    return RowReader(doc, nullptr).Read(rows, plan);
}

} // namespace tarvik
