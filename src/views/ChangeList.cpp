// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ChangeList.h"

#include "model/EquipmentIndex.h"
#include "views/DisplayNames.h"

#include <QHeaderView>

namespace tarvik {

namespace {
// Fills a flat tree with one row per planned change. The constructor fixes the six columns and how
// they share the width; each call of Show then replaces the rows. A change with a field belongs to
// a unit, one without a field is a side's prestige. The document is read during Show only, so
// later edits need another call.
constexpr int NameColumn = 2;
} // namespace

ChangeList::ChangeList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ChangeList"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setHeaderLabels({tr("Side"), tr("Slot"), tr("Unit"), tr("Field"),
                     tr("Old"), tr("New")});
    // Each column as wide as its texts, the unit's name taking the room that
    // is left, so that the new value at the right edge stays in sight.
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(50);
    for (int col = 0; col < columnCount(); ++col)
        header()->setSectionResizeMode(col, col == NameColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

void ChangeList::Show(const EditDocument& doc, const std::vector<Change>& changes)
{
    clear();
    const EquipmentIndex equipment(doc.Equipment());
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(changes.size()));
    for (const Change& c : changes) {
        QStringList cells{SideName(c.side)};
        if (!c.field) {
            // Two empty cells stand in for slot and unit, so that the rest still falls into
            // columns 3 to 5.
            cells << QString() << QString() << tr("Prestige") << QString::number(c.before)
                  << QString::number(c.after);
        } else {
            // The values of these two fields are catalogue numbers and are looked up as names;
            // other fields show the number itself.
            const bool named = *c.field == FieldId::Class || *c.field == FieldId::Transport;
            cells << QString::number(c.slot) << doc.Unit(c.slot).Name() << FieldDisplayName(*c.field)
                  << (named ? equipment.Name(c.before) : QString::number(c.before))
                  << (named ? equipment.Name(c.after) : QString::number(c.after));
        }
        auto* item = new QTreeWidgetItem(cells);
        item->setData(0, Qt::UserRole, int(c.slot));
        for (int col : {1, 4, 5}) item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(NameColumn, cells[NameColumn]);
        items << item;
    }
    addTopLevelItems(items);
}

} // namespace tarvik
