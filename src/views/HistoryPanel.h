// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history panel (View ▸ History): every step of the shared history, the
// open file's state at the top; a click on a step goes back (or forward) to
// the state after it; Escape puts it away. The views commit their typing first, so that what is
// typed is a step of its own before the history moves.

#include <QWidget>

class QUndoView;

namespace tarvik {

class EditHistory;

class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPanel(EditHistory& history, QWidget* parent = nullptr);

    QUndoView* View() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void widenToFit();

    EditHistory& history_;
    QUndoView* view_ = nullptr;
};

} // namespace tarvik
