// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/RadioGroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QProxyStyle>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>

namespace tarvik {

namespace {

// Radio buttons with a narrow gap between the indicator and the text, so
// that two columns of unit types fit into the group.
class CompactRadioStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override
    {
        // Only this one distance changes; all other metrics come from the base style. ItemWidth
        // asks the button's style for the same metric, so the measured widths include the narrow
        // gap.
        if (metric == PM_RadioButtonLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

// At least one column is kept whatever the caller passes, because arrangeButtons divides by
// columns_.
RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), columns_(qMax(1, columns))
{
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    // Building the proxy from the style's name gives it a base style of its own; handing it the
    // application's style object would make the proxy take that over. setStyle does not take
    // ownership, so the group becomes the parent of the one style that its buttons share.
    auto* style = new CompactRadioStyle(QApplication::style()->name());
    style->setParent(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        button->setStyle(style);
        // The id of a button is its position in items; ItemIndex, SetItemIndex, ItemText and the
        // layout all rely on that.
        group_->addButton(button, i);
    }
    // Moving the choice toggles two buttons, one off and one on. Passing on only the second gives
    // one Click for each change, also when SetItemIndex makes it; clearing the choice gives none.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
    arrangeButtons();
}

// The result is -1 while no item is checked.
int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index)
{
    // An index without a button, such as -1, clears the choice instead.
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for that one step.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

int RadioGroup::ItemCount() const { return int(group_->buttons().size()); }

QString RadioGroup::ItemText(int index) const
{
    QAbstractButton* button = group_->button(index);
    return button ? button->text() : QString();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

int RadioGroup::ItemWidth(int index) const
{
    QAbstractButton* button = group_->button(index);
    if (!button)
        return 0;
    const QStyle* style = button->style();
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
        + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button)
        + button->fontMetrics().horizontalAdvance(button->text()) + 2;
}

// The items fill the columns one after the other, top to bottom, and share
// the height below the caption evenly. Each column is as wide as its widest
// item; the width left over is shared out between the columns.
void RadioGroup::arrangeButtons()
{
    const int count = ItemCount();
    if (count == 0)
        return;
    // Rounded up, so that no item falls beyond the last column: 7 items in 2 columns give 4 and 3.
    const int perColumn = (count + columns_ - 1) / columns_;
    const int captionHeight = fontMetrics().height();
    const int left = 4;
    const int right = 2;
    const int available = height() - captionHeight - 6;
    const int rowHeight = qMax(1, available / perColumn);
    // Half of the pixels that the rows cannot share goes above them: 83 pixels for 4 rows make
    // rows of 20, and 1 of the 3 left over moves the top down.
    const int top = captionHeight + 2 + (available % perColumn) / 2;

    QList<int> widths(columns_, 0);
    for (int i = 0; i < count; ++i)
        widths[i / perColumn] = qMax(widths[i / perColumn], ItemWidth(i));
    int natural = 0;
    for (int w : widths)
        natural += w;
    const int room = width() - left - right;
    // When the texts need more than there is, their widths are ignored and the columns become
    // equal.
    if (natural > room) {
        widths.fill(room / columns_);
    } else {
        const int extra = room - natural;
        // The first columns take the odd pixels, so the widths add up to room exactly: 7 extra
        // pixels over 2 columns become 4 and 3.
        for (int c = 0; c < columns_; ++c)
            widths[c] += extra / columns_ + (c < extra % columns_ ? 1 : 0);
    }
    QList<int> x(columns_, left);
    for (int c = 1; c < columns_; ++c)
        x[c] = x[c - 1] + widths[c - 1];
    for (int i = 0; i < count; ++i) {
        // With 4 items per column, item 5 lands in column 1, row 1, both counted from 0.
        const int c = i / perColumn;
        group_->button(i)->setGeometry(x[c], top + (i % perColumn) * rowHeight, widths[c], rowHeight);
    }
}

} // namespace tarvik
