// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's gestures on real widgets, as every window test makes them: a
// click in the middle of a control, typing into a field, a click on the
// entry of a side list.

#include "windows/SideList.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>

namespace tarvik::test {

inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// Types a text into a field as the user does: the focus arrives by Tab (the
// whole text selected), the text replaces it, Tab leaves the field.
inline void typeInto(QWidget* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
}

// The row of a slot's entry in a side list, -1 when it has none.
inline int rowOfSlot(QListWidget* list, int slot)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(SlotRole).toInt() == slot) return i;
    return -1;
}

// A mouse click on the entry of a slot.
inline void clickEntry(QListWidget* list, int slot)
{
    const int row = rowOfSlot(list, slot);
    QVERIFY2(row >= 0, "no entry for the slot");
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

inline QStringList entryTexts(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

inline bool entryDead(QListWidget* list, int slot)
{
    const int row = rowOfSlot(list, slot);
    return row >= 0 && list->item(row)->data(DeadRole).toBool();
}

} // namespace tarvik::test
