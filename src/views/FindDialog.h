// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Find Unit": a text field and the units of both sides whose name contains
// the text (case ignored), Allied first, each side in slot order, one line
// each with side, slot, name, strength and class. The first line is
// highlighted as the text changes; Down and Up move the highlight while the
// text field keeps the focus; Enter or a double click closes the dialog
// with that unit chosen.

#include <QDialog>
#include <QString>

#include <vector>

class QLineEdit;
class QListWidget;

namespace tarvik {

struct FindEntry {
    QString side;
    qint16 slot = 0;
    QString name;
    int strength = 0;
    QString className;
};

class FindDialog : public QDialog {
    Q_OBJECT
public:
    // `units` in the order the list shows them: Allied first, by slot.
    explicit FindDialog(std::vector<FindEntry> units, QWidget* parent = nullptr);

    // The slot of the unit chosen, 0 when none.
    qint16 ChosenSlot() const { return chosen_; }

    QLineEdit* FindText = nullptr;
    QListWidget* Found = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void choose();

    std::vector<FindEntry> units_;
    qint16 chosen_ = 0;
};

} // namespace tarvik
