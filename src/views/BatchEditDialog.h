// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Batch Edit": a filter with its live count, settings FIELD=VALUE (e.g.
// "exp=300 fuel=cap"), "Preview" to list the changes as Review Changes does,
// "Apply" to make them one step of the history. As "Set Value" the same on
// the selected rows of the units table, without a filter.

#include "model/BatchEdit.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {

class ChangeList;

class BatchEditDialog : public QDialog {
    Q_OBJECT
public:
    // Applies the plan as one step named `text`; false when nothing was done.
    using Applier = std::function<bool(const UnitPlan& plan, const QString& text)>;

    // Batch Edit over every listed unit that passes the filter; with
    // `selection`, Set Value over those units.
    BatchEditDialog(const EditDocument& doc, Applier apply,
                    std::optional<std::vector<qint16>> selection = std::nullopt, QWidget* parent = nullptr);

    QLineEdit* WhereEd = nullptr;
    QLabel* CountLbl = nullptr;
    QLineEdit* SetEd = nullptr;
    QLabel* MessageLbl = nullptr;
    ChangeList* Changes = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ApplyBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // The units the dialog works on now.
    std::vector<qint16> Units() const;
    // The plan of the dialog's texts; the refusal is shown in MessageLbl.
    bool Plan(UnitPlan& plan);

private:
    void updateCount();
    void preview();
    void apply();

    const EditDocument& doc_;
    Applier apply_;
    std::optional<std::vector<qint16>> selection_;
    UnitFilter filter_;
    bool filterValid_ = true;
};

} // namespace tarvik
