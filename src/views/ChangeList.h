// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of planned changes, as Review Changes shows changes: one row
// each with side, slot, unit, field, old and new value.

#include "model/EditDocument.h"

#include <QTreeWidget>

#include <vector>

namespace tarvik {

class ChangeList : public QTreeWidget {
    Q_OBJECT
public:
    explicit ChangeList(QWidget* parent = nullptr);
    // The rows of `changes`, the names of classes and transports from the
    // document's catalogue.
    void Show(const EditDocument& doc, const std::vector<Change>& changes);
};

} // namespace tarvik
