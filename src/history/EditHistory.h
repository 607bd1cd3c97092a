// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one undo history of the open saved game, shared by every view of it.
// Each step holds the records of the unit slots it changed and both
// prestige values, before and after, with a text that names it
// ("Strength of 1st Marsh Rifles: 10 → 15"). Steps are taken from the
// document's states: the history keeps the state after the last step, and a
// new step is whatever differs from it now.
//
// A view that holds values not yet in the document (the main window's
// fields) registers a committer: before any step is taken, undone or redone
// it is asked to put them into the document, so that they become a step of
// their own first.
//
// The saved state of the document follows the history's clean state: a save
// marks the history clean, an undo back to that point marks the document
// saved again. Opening a file (or closing it) empties the history.

#include "model/EditDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QUndoStack;

namespace tarvik {

// A state of the document: every unit record, both prestige values.
struct DocumentState {
    std::vector<TroupRecord> units;
    quint16 allied = 0;
    quint16 axis = 0;

    static DocumentState Of(const EditDocument& doc);
};

// What one step changed in one slot.
struct SlotChange {
    qint16 slot = 0;
    TroupRecord before;
    TroupRecord after;
};

class EditHistory : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(EditDocument& doc, QObject* parent = nullptr);
    ~EditHistory() override;

    EditDocument& Document() const { return doc_; }
    // The steps, for Undo and Redo actions and a panel that lists them.
    QUndoStack* Stack() const { return stack_; }

    // One edit of the document as one step named `text`: the views commit
    // what they hold first (a step of its own), then `edit` changes the
    // document, and whatever it changed is the step. An empty text names
    // the step after what changed. False when a view refused to commit its
    // typing (nothing was done) or the edit changed nothing.
    bool Edit(const QString& text, const std::function<void(EditDocument&)>& edit);
    // Whatever changed in the document since the last step, as a step named
    // `text` (or after what changed). For a view that writes into the
    // document itself. False when nothing changed.
    bool Record(const QString& text = {});
    // The document as it is now is the state after the last step, without a
    // step (a view wrote a form of a record that is no change to the user).
    void Rebase();

    // A view that holds values not yet in the document: `commit` puts them
    // in and gives false when they were refused, or when the document must
    // not change now (a save is under way). It is called before each step,
    // undo and redo, as long as `owner` lives.
    void AddCommitter(QObject* owner, std::function<bool()> commit);
    // Every committer in turn; false when one refused. What they committed
    // is recorded as a step.
    bool CommitViews();

    // The last step taken back, or the next one done again, after the views
    // committed their values (nothing moves when one refused).
    void Undo();
    void Redo();

    // The text of a step that changed `changes` and prestige (before,
    // after), for the document `doc` (for the names of classes).
    static QString Describe(const EditDocument& doc, const std::vector<SlotChange>& changes,
                            const quint16 prestigeBefore[2], const quint16 prestigeAfter[2]);

signals:
    // A step was undone or redone; `slot` is the unit it concerns most (the
    // first unit it changed, the current unit when it was taken), 0 for
    // prestige alone.
    void stepApplied(qint16 slot);

private:
    friend class HistoryStep;
    void apply(const class HistoryStep& step, bool forward);
    void followCleanState();
    void takeState();

    EditDocument& doc_;
    QUndoStack* stack_ = nullptr;
    DocumentState recorded_;
    // The document's revision when recorded_ was taken from it: while the
    // document has the same revision, nothing differs from recorded_.
    quint64 recordedRevision_ = 0;
    struct Committer {
        QPointer<QObject> owner;
        std::function<bool()> commit;
    };
    std::vector<Committer> committers_;
    bool applying_ = false;
    bool committing_ = false;
};

} // namespace tarvik
