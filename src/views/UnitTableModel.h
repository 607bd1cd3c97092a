// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The units table's model: one row per listed unit of both sides (Allied in
// slot order, then Axis), the columns of the table. It reads the document
// and follows its notices; an edit of a cell goes to the editor that the
// window gives it (one history step), never into the document directly.

#include "model/EditDocument.h"
#include "model/EquipmentIndex.h"
#include "model/UnitColumns.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

namespace tarvik {

class UnitTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        SortRole = Qt::UserRole + 1, // a number for numeric columns, else the text in lower case
        SlotRole,                     // the row's slot
    };
    // Sets one value of one unit; false when it was refused (and said so).
    using Editor = std::function<bool(qint16 slot, FieldId field, int value)>;

    explicit UnitTableModel(EditDocument& doc, QObject* parent = nullptr);

    void SetEditor(Editor editor) { editor_ = std::move(editor); }
    EditDocument& Document() const { return doc_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Text typed into a cell, or a check state of Moved: checked against the
    // field's limits ("Value must be between 0 and 30") and handed to the
    // editor.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const UnitColumnInfo& Column(int column) const { return TableColumns()[size_t(column)]; }
    qint16 SlotAt(int row) const;
    int RowOf(qint16 slot) const;
    const std::vector<qint16>& Slots() const { return rows_; }
    const EquipmentIndex& Equipment() const { return *equipment_; }

    // Reads every row again (another file, another catalogue).
    void Reload();

signals:
    // A typed value was refused: the message to show.
    void valueRefused(const QString& message);

private:
    void unitChanged(qint16 slot);

    EditDocument& doc_;
    std::unique_ptr<EquipmentIndex> equipment_;
    std::vector<qint16> rows_;
    std::vector<int> rowOfSlot_; // by slot; -1 for slots without a row
    Editor editor_;
};

} // namespace tarvik
