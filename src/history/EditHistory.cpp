// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/EditHistory.h"

#include "model/UnitFields.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace tarvik {

DocumentState DocumentState::Of(const EditDocument& doc)
{
    DocumentState s;
    const TTroupList& units = doc.Units();
    s.units.reserve(size_t(units.Count()));
    for (qint32 i = 0; i < units.Count(); ++i) s.units.push_back(units.At(i).rec);
    s.allied = doc.Prestige(Side::Allied);
    s.axis = doc.Prestige(Side::Axis);
    return s;
}

// One step: the records of the slots it changed and both prestige values,
// before and after.
class HistoryStep : public QUndoCommand {
public:
    HistoryStep(EditHistory& history, const QString& text, std::vector<SlotChange> changes,
                const quint16 prestigeBefore[2], const quint16 prestigeAfter[2], qint16 focus)
        : QUndoCommand(text), history_(history), changes(std::move(changes)), focus(focus)
    {
        for (int i = 0; i < 2; ++i) {
            before[i] = prestigeBefore[i];
            after[i] = prestigeAfter[i];
        }
    }
    void undo() override { history_.apply(*this, false); }
    void redo() override
    {
        // The change itself has happened already when the step is pushed.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        history_.apply(*this, true);
    }

    EditHistory& history_;
    std::vector<SlotChange> changes;
    quint16 before[2] = {};
    quint16 after[2] = {};
    qint16 focus = 0;
    bool pushed_ = true;
};

EditHistory::EditHistory(EditDocument& doc, QObject* parent) : QObject(parent), doc_(doc)
{
    stack_ = new QUndoStack(this);
    connect(stack_, &QUndoStack::cleanChanged, this, [this] { followCleanState(); });
    // A new file (or none) starts a history of its own: nothing in it, and
    // so nothing unsaved.
    connect(&doc_, &EditDocument::documentReset, this, [this] {
        stack_->clear();
        Rebase();
        followCleanState();
    });
    // What a save wrote is the saved point.
    connect(&doc_, &EditDocument::savedToFile, this, [this] {
        stack_->setClean();
        followCleanState();
    });
    takeState();
}

EditHistory::~EditHistory()
{
    // Emptying the stack tells of a clean state, which must reach nobody now.
    stack_->blockSignals(true);
}

void EditHistory::followCleanState()
{
    if (doc_.HasFile()) doc_.SetSaved(stack_->isClean());
}

void EditHistory::Rebase()
{
    if (doc_.Revision() != recordedRevision_) takeState();
}

void EditHistory::takeState()
{
    recorded_ = DocumentState::Of(doc_);
    recordedRevision_ = doc_.Revision();
}

void EditHistory::AddCommitter(QObject* owner, std::function<bool()> commit)
{
    committers_.push_back({owner, std::move(commit)});
}

bool EditHistory::CommitViews()
{
    if (committing_) return true;
    committing_ = true;
    bool accepted = true;
    // A copy: a committer may register another one.
    const std::vector<Committer> committers = committers_;
    for (const Committer& c : committers)
        if (c.owner && c.commit && !c.commit()) accepted = false;
    committing_ = false;
    std::erase_if(committers_, [](const Committer& c) { return !c.owner; });
    Record();
    return accepted;
}

bool EditHistory::Edit(const QString& text, const std::function<void(EditDocument&)>& edit)
{
    if (!CommitViews()) return false;
    edit(doc_);
    return Record(text);
}

bool EditHistory::Record(const QString& text)
{
    if (applying_) return false;
    // Nothing was changed since the state was taken: no step, no compare.
    if (doc_.Revision() == recordedRevision_) return false;
    const TTroupList& units = doc_.Units();
    if (size_t(units.Count()) != recorded_.units.size()) {
        takeState();
        return false;
    }
    // The document is compared with the recorded state where it stands;
    // only the records that differ are copied.
    std::vector<SlotChange> changes;
    for (size_t i = 0; i < recorded_.units.size(); ++i) {
        const TroupRecord& now = units.At(qint32(i)).rec;
        if (!(now == recorded_.units[i])) changes.push_back({qint16(i + 1), recorded_.units[i], now});
    }
    const quint16 before[2] = {recorded_.allied, recorded_.axis};
    const quint16 after[2] = {doc_.Prestige(Side::Allied), doc_.Prestige(Side::Axis)};
    // Whatever the outcome, recorded_ is the document's state from here on.
    recordedRevision_ = doc_.Revision();
    if (changes.empty() && after[0] == before[0] && after[1] == before[1]) return false;
    const qint16 focus = changes.empty() ? qint16(0) : changes.front().slot;
    const QString name = text.isEmpty() ? Describe(doc_, changes, before, after) : text;
    for (const SlotChange& c : changes) recorded_.units[size_t(c.slot - 1)] = c.after;
    recorded_.allied = after[0];
    recorded_.axis = after[1];
    stack_->push(new HistoryStep(*this, name, std::move(changes), before, after, focus));
    return true;
}

void EditHistory::Undo()
{
    if (CommitViews() && stack_->canUndo()) stack_->undo();
}

void EditHistory::Redo()
{
    if (CommitViews() && stack_->canRedo()) stack_->redo();
}

void EditHistory::apply(const HistoryStep& step, bool forward)
{
    // No step is taken while the records of one are put back.
    applying_ = true;
    for (const SlotChange& c : step.changes) doc_.SetUnit(c.slot, forward ? c.after : c.before);
    doc_.SetPrestige(Side::Allied, forward ? step.after[0] : step.before[0]);
    doc_.SetPrestige(Side::Axis, forward ? step.after[1] : step.before[1]);
    Rebase();
    emit stepApplied(step.focus);
    // The views may have shown a unit in a form of their own; that is the
    // state the history stands at.
    Rebase();
    applying_ = false;
}

// --- Step texts -------------------------------------------------------------------

namespace {
QString fieldTitle(FieldId id)
{
    QString name = QString::fromLatin1(FieldOf(id).name);
    if (id == FieldId::X || id == FieldId::Y) return name.toUpper() + QStringLiteral("-coordinate");
    name[0] = name[0].toUpper();
    return name;
}

QString valueText(const EditDocument& doc, FieldId id, int value)
{
    if (id == FieldId::Class || id == FieldId::Transport) return doc.EquipmentName(value);
    if (id == FieldId::Moved) return value ? QStringLiteral("yes") : QStringLiteral("no");
    return QString::number(value);
}

QString sideName(Side side)
{
    return side == Side::Allied ? QStringLiteral("Allied") : QStringLiteral("Axis");
}
} // namespace

QString EditHistory::Describe(const EditDocument& doc, const std::vector<SlotChange>& changes,
                              const quint16 before[2], const quint16 after[2])
{
    const bool allied = before[0] != after[0];
    const bool axis = before[1] != after[1];
    if (changes.empty()) {
        if (allied && axis) return QStringLiteral("Prestige of both sides");
        const int i = allied ? 0 : 1;
        return QStringLiteral("%1 prestige: %2 → %3")
            .arg(sideName(allied ? Side::Allied : Side::Axis))
            .arg(before[i])
            .arg(after[i]);
    }
    if (changes.size() == 1 && !allied && !axis) {
        const SlotChange& c = changes.front();
        std::vector<FieldId> fields;
        for (const UnitField& f : UnitFields())
            if (FieldValue(c.before, f.id) != FieldValue(c.after, f.id)) fields.push_back(f.id);
        // A new class brings its movement: the class names the step.
        const bool classChanged = std::find(fields.begin(), fields.end(), FieldId::Class) != fields.end();
        if (classChanged) std::erase(fields, FieldId::Movement);
        const QString unit = c.after.Name();
        if (fields.size() == 1) {
            const FieldId id = fields.front();
            return QStringLiteral("%1 of %2: %3 → %4")
                .arg(fieldTitle(id), unit, valueText(doc, id, FieldValue(c.before, id)),
                     valueText(doc, id, FieldValue(c.after, id)));
        }
        return QStringLiteral("Changes of %1").arg(unit);
    }
    return QStringLiteral("Changes of %1 units").arg(changes.size());
}

} // namespace tarvik
