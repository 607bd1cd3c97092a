// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/InfoLabel.h"

#include <QPainter>
#include <QTextLayout>

namespace tarvik {

InfoLabel::InfoLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void InfoLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The notice takes no input, so it never looks disabled, not even as the
    // child of a window that is disabled while it saves.
    painter.setPen(palette().color(QPalette::Active, foregroundRole()));
    painter.setFont(font());

    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // A carriage return (alone or before a line feed) starts a new line.
    QString text = this->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    const qreal width = contentsRect().width();
    qreal y = contentsRect().top();
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font(), this);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(contentsRect().left(), 0));
        if (paragraph.isEmpty())
            y += QFontMetricsF(font(), this).height();
    }
}

} // namespace tarvik
