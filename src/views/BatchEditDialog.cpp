// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/BatchEditDialog.h"

#include "model/UnitColumns.h"
#include "views/ChangeList.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik {

// Sets fields of many units at once, in one of two modes fixed at construction: with a selection
// the units are given, without one they come from a filter typed by the user. Typing in the filter
// runs updateCount, which keeps the parsed filter for later use. Preview and Apply both go through
// Plan, which turns the typed settings into a UnitPlan and reports errors in the message label.
// The dialog does not change the document itself; it hands the plan to the callback it was given.
BatchEditDialog::BatchEditDialog(const EditDocument& doc, Applier apply, std::optional<std::vector<qint16>> selection,
                                 QWidget* parent)
    : QDialog(parent), doc_(doc), apply_(std::move(apply)), selection_(std::move(selection))
{
    // The member is asked because the parameter has already been moved from.
    const bool batch = !selection_;
    setObjectName(batch ? QStringLiteral("BatchEditDialog") : QStringLiteral("SetValueDialog"));
    setWindowTitle(batch ? tr("Batch Edit") : tr("Set Value"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    WhereEd = new QLineEdit(this);
    WhereEd->setObjectName(QStringLiteral("WhereEd"));
    WhereEd->setPlaceholderText(QStringLiteral("side=axis type=Tank fuel<20"));
    CountLbl = new QLabel(this);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    if (batch) {
        form->addRow(tr("&Units:"), WhereEd);
        form->addRow(QString(), CountLbl);
        // Each change of the text parses the filter again, so the count and the stored filter
        // always belong to the text shown.
        connect(WhereEd, &QLineEdit::textChanged, this, &BatchEditDialog::updateCount);
    } else {
        // The field exists in both modes but is in no layout here; as a child of the dialog it
        // would otherwise appear in the top left corner.
        WhereEd->hide();
        form->addRow(tr("Units:"), CountLbl);
    }

    SetEd = new QLineEdit(this);
    SetEd->setObjectName(QStringLiteral("SetEd"));
    SetEd->setPlaceholderText(QStringLiteral("exp=300 fuel=cap"));
    form->addRow(tr("&Set:"), SetEd);
    // The field names and the words max and cap are the filter language's
    // own and stay as they are typed.
    auto* hint = new QLabel(tr("Fields: %1\nValues: a number, +N or -N, max, or cap (fuel and ammo)")
                                .arg(QStringLiteral("str exp ent fuel ammo x y moved class transport")),
                            this);
    form->addRow(QString(), hint);

    MessageLbl = new QLabel(this);
    MessageLbl->setObjectName(QStringLiteral("MessageLbl"));
    MessageLbl->setWordWrap(true);
    layout->addWidget(MessageLbl);

    Changes = new ChangeList(this);
    Changes->setAccessibleName(tr("Planned changes"));
    layout->addWidget(Changes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    PreviewBtn = new QPushButton(tr("&Preview"), this);
    PreviewBtn->setObjectName(QStringLiteral("PreviewBtn"));
    ApplyBtn = new QPushButton(tr("Apply"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    // Enter in one of the text fields therefore applies the settings without a preview.
    ApplyBtn->setDefault(true);
    CloseBtn = new QPushButton(tr("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    for (QPushButton* b : {PreviewBtn, ApplyBtn, CloseBtn}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(PreviewBtn, &QPushButton::clicked, this, &BatchEditDialog::preview);
    connect(ApplyBtn, &QPushButton::clicked, this, &BatchEditDialog::apply);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    // textChanged does not fire for the text the field starts with, so the first count and the
    // first parsed filter come from this call.
    updateCount();
    resize(560, 380);
}

// The selection wins over the filter, and a filter that does not parse gives no units rather than
// those of the last good one. The filter is matched against the document anew at each call.
std::vector<qint16> BatchEditDialog::Units() const
{
    if (selection_) return *selection_;
    if (!filterValid_) return {};
    return MatchingSlots(doc_, filter_);
}

void BatchEditDialog::updateCount()
{
    if (selection_) {
        CountLbl->setText(selection_->size() == 1 ? tr("1 unit selected")
                                                  : tr("%1 units selected").arg(selection_->size()));
        return;
    }
    // Parsing goes into a local variable, so a text with an error leaves filter_ as it was;
    // filterValid_ is what keeps that older filter from being used.
    UnitFilter filter;
    if (const std::optional<FilterError> error = UnitFilter::Parse(WhereEd->text(), filter)) {
        filterValid_ = false;
        CountLbl->setText(error->message);
        return;
    }
    filterValid_ = true;
    filter_ = std::move(filter);
    CountLbl->setText(tr("%1 of %2 units").arg(MatchingSlots(doc_, filter_).size()).arg(ListedSlots(doc_).size()));
}

// Fills plan from the two text fields and writes the outcome into the message label. False means
// an error in the filter, the settings or the planning; a plan without changes still gives true,
// so callers must test IsEmpty themselves.
bool BatchEditDialog::Plan(UnitPlan& plan)
{
    if (!filterValid_) {
        // While the filter is invalid, the count label holds the parser's message, put there by
        // updateCount.
        MessageLbl->setText(CountLbl->text());
        return false;
    }
    std::vector<BatchSetting> settings;
    // Empty parts are skipped, so extra spaces between settings do no harm: "exp=300  fuel=cap"
    // gives two parts. Planning runs only when all of them parse.
    Outcome o = ParseBatchSettings(SetEd->text().split(u' ', Qt::SkipEmptyParts), settings);
    if (o.ok()) o = PlanBatch(doc_, Units(), settings, plan);
    if (o.failed()) {
        MessageLbl->setText(o.text());
        return false;
    }
    // Values and units are counted separately: two fields changed on each of three units make 6
    // values of 3 units.
    const size_t values = plan.Changes().size();
    QString text = plan.IsEmpty()          ? tr("No changes.")
                   : values == 1           ? tr("1 value of 1 unit changes.")
                   : plan.units.size() == 1 ? tr("%1 values of 1 unit change.").arg(values)
                                            : tr("%1 values of %2 units change.").arg(values).arg(plan.units.size());
    // A step that would move a value stored outside its range the wrong
    // way leaves it; the user hears of it rather than of nothing.
    if (!plan.held.empty())
        text += QLatin1Char(' ') + (plan.held.size() == 1 ? tr("One value outside its range stays as it is.")
                                                          : tr("%1 values outside their ranges stay as they are.")
                                                                .arg(plan.held.size()));
    MessageLbl->setText(text);
    return true;
}

void BatchEditDialog::preview()
{
    UnitPlan plan;
    // When planning fails, an empty list is shown, so the changes of an earlier preview do not
    // stand beside the new error.
    Changes->Show(doc_, Plan(plan) ? plan.Changes() : std::vector<Change>{});
}

// Plans again instead of reusing the preview, because the text may have been edited since. An
// error or an empty plan leaves the dialog open with the message from Plan.
void BatchEditDialog::apply()
{
    UnitPlan plan;
    if (!Plan(plan)) return;
    if (plan.IsEmpty()) return;
    // The text describes the step for the callback, for example "Batch Edit: exp=300 fuel=cap (3
    // units)". simplified() trims the typed settings and reduces runs of spaces to one.
    const QString text = (selection_ ? tr("Set Value: ") : tr("Batch Edit: ")) +
                         SetEd->text().simplified() +
                         (plan.units.size() == 1 ? tr(" (1 unit)")
                                                 : tr(" (%1 units)").arg(plan.units.size()));
    // The dialog closes only when the callback returns true; otherwise it stays open with what the
    // user typed.
    if (apply_(plan, text)) accept();
}

} // namespace tarvik
