// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FieldLabel.h"

#include "controls/NumCtrl.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace tarvik {

namespace {

// The top of a line of text of `lineHeight` in `box`, aligned as the
// vertical part of `alignment` says.
qreal lineTop(const QRectF& box, Qt::Alignment alignment, qreal lineHeight)
{
    switch (alignment & Qt::AlignVertical_Mask) {
    case Qt::AlignTop: return box.top();
    case Qt::AlignBottom: return box.bottom() - lineHeight;
    default: return box.top() + (box.height() - lineHeight) / 2;
    }
}

// A plain edit's contents as the style lays them out.
class EditGeometry : public QLineEdit {
public:
    static QRect contents(const QLineEdit& edit)
    {
        QStyleOptionFrame option;
        static_cast<const EditGeometry&>(edit).initStyleOption(&option);
        return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    }
};

} // namespace

qreal FieldBaseline(const QLineEdit& field)
{
    const QFontMetrics metrics(field.font());
    const qreal ascent = QFontMetricsF(field.font()).ascent();
    if (auto* own = qobject_cast<const TCustomStrEdit*>(&field))
        return own->TextTop() + ascent;
    // The platform edit: its contents less the text margins, the line
    // centred (or at the top or bottom, one pixel in), as it paints it.
    const QRect r = EditGeometry::contents(field).marginsRemoved(field.textMargins());
    constexpr int verticalMargin = 1;
    int top = 0;
    switch (field.alignment() & Qt::AlignVertical_Mask) {
    case Qt::AlignTop: top = r.y() + verticalMargin; break;
    case Qt::AlignBottom: top = r.y() + r.height() - metrics.height() - verticalMargin; break;
    default: top = r.y() + (r.height() - metrics.height() + 1) / 2; break;
    }
    return top + ascent;
}

qreal LabelBaseline(const QLabel& label)
{
    const QFontMetricsF metrics(label.font());
    const int margin = label.margin();
    const QRectF box = QRectF(label.contentsRect()).adjusted(margin, margin, -margin, -margin);
    const qreal top = lineTop(box, label.alignment(), metrics.height());
    return top + metrics.ascent();
}

int LabelTopForField(const QLabel& label, const QLineEdit& field)
{
    const qreal fieldBaseline = field.y() + FieldBaseline(field);
    // In the label's parent, when the two sit in different containers of
    // one window.
    qreal baselineInParent = fieldBaseline;
    QWidget* labelParent = label.parentWidget();
    QWidget* fieldParent = field.parentWidget();
    if (labelParent && fieldParent && labelParent != fieldParent && labelParent->window() == fieldParent->window()) {
        QWidget* window = labelParent->window();
        const int shift = fieldParent->mapTo(window, QPoint(0, 0)).y() - labelParent->mapTo(window, QPoint(0, 0)).y();
        baselineInParent = fieldBaseline + shift;
    }
    return int(std::lround(baselineInParent - LabelBaseline(label)));
}

void AlignLabelWithField(QLabel* label, const QLineEdit* field)
{
    if (!label || !field) return;
    label->move(label->x(), LabelTopForField(*label, *field));
}

} // namespace tarvik
