// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit type filter of the chooser: radio buttons in a group box.

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QButtonGroup;

namespace tarvik {

// A group box of exclusive radio buttons laid out in columns, filled column by
// column, with one index for the checked item (-1: none).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemCount() const;
    QString ItemText(int index) const;
    // The width an item needs to show its indicator and its whole text.
    int ItemWidth(int index) const;

signals:
    // The checked item changed, by the user or by SetItemIndex.
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeButtons();

    QButtonGroup* group_ = nullptr;
    int columns_ = 1;
};

} // namespace tarvik
