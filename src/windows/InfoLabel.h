// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the notice window.

#include <QLabel>

namespace tarvik {

// A label that wraps at word boundaries and breaks a word that is wider than
// the label (a long path) instead of cutting it off. Text() is the text as set.
class InfoLabel : public QLabel {
    Q_OBJECT
public:
    explicit InfoLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvik
