// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's wiring to the shared history: its "Undo <step>" and
// "Redo <step>" items follow the steps (enabled when there is one to take),
// the window's values are committed before any step is taken, undone or
// redone, the undo and redo keys in a numeric field reach the history, and
// View ▸ History shows the history panel.

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

namespace tarvik {

class EditHistory;
class HistoryPanel;
class TNumEdit;

class HistoryWiring : public QObject {
    Q_OBJECT
public:
    // `commit` puts the window's values into the document; false when a
    // field refused its typed value.
    HistoryWiring(EditHistory& history, QAction* undo, QAction* redo, QWidget* window,
                  std::function<bool()> commit);
    ~HistoryWiring() override;

    // The undo and redo keys in `field` go to the window's Undo and Redo.
    void WatchField(TNumEdit* field);
    // The history panel, made on first use.
    void ShowPanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditHistory& history_;
    QWidget* window_;
    QPointer<HistoryPanel> panel_;
};

} // namespace tarvik
