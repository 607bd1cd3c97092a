// SPDX-License-Identifier: GPL-3.0-or-later
// The shared history over a document, without any window: a chain of edits
// of different kinds undone and redone, the texts of the steps, the saved
// state following the history, the notices of the document, and a view's
// values committed before a step.

#include "history/EditHistory.h"
#include "model/EditDocument.h"
#include "model/MaxValues.h"
#include "model/UnitFields.h"
#include "support/ModelFiles.h"
#include "tools/SampleData.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace tarvik;
using sample::EquipFileBuilder;
using sample::EquipValues;
using sample::SavedGameBuilder;

namespace {

sample::UnitValues unitOf(const char* name, quint16 cls, int strength)
{
    sample::UnitValues u;
    u.name = QByteArray(name);
    u.unitClass = cls;
    u.transport = 3;
    u.strength = strength;
    u.fuel = 30;
    u.ammo = 5;
    u.experience = 120;
    u.movement = 4;
    return u;
}

// Records the notices of a document as a view would follow them.
struct NoticeLog {
    explicit NoticeLog(EditDocument& doc)
    {
        QObject::connect(&doc, &EditDocument::unitChanged, &doc, [this](qint16 slot) { units << slot; });
        QObject::connect(&doc, &EditDocument::prestigeChanged, &doc, [this](Side side) { prestige << side; });
        QObject::connect(&doc, &EditDocument::documentReset, &doc, [this] { ++resets; });
        QObject::connect(&doc, &EditDocument::savedStateChanged, &doc, [this](bool s) { saved << s; });
    }
    QList<qint16> units;
    QList<Side> prestige;
    QList<bool> saved;
    int resets = 0;
};

struct State {
    QList<TroupRecord> units;
    quint16 allied = 0, axis = 0;
    bool operator==(const State&) const = default;
};

State stateOf(const EditDocument& doc)
{
    State s;
    for (qint16 k = 1; k <= 413; ++k) s.units << doc.Unit(k);
    s.allied = doc.Prestige(Side::Allied);
    s.axis = doc.Prestige(Side::Axis);
    return s;
}

} // namespace

class TestEditHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString gamePath;
    std::unique_ptr<EditDocument> doc;
    std::unique_ptr<EditHistory> history;

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        EquipFileBuilder cat;
        cat.Add(QStringLiteral("Rifles"), 0, EquipValues{.MVT = 3});
        cat.Add(QStringLiteral("Tiger"), 1, EquipValues{.MVT = 4});
        cat.Add(QStringLiteral("Truck"), 15, EquipValues{.MVT = 6});
        cat.Add(QStringLiteral("Panther"), 1, EquipValues{.MVT = 5});
        SavedGameBuilder game(3);
        game.SetUnit(1, unitOf("1st Marsh Rifles", 1, 10));
        game.SetUnit(3, unitOf("Blue Hussars", 1, 8));
        game.SetUnit(2, unitOf("Iron Wolves", 2, 9));
        game.SetUnit(4, unitOf("Grey Pack", 2, 0));
        game.SetPrestige(1200, 900);
        const QString catPath = test::writeFixture(*dir, QStringLiteral("Panzequp.eqp"), cat.Bytes());
        gamePath = test::writeFixture(*dir, QStringLiteral("game.sav"), game.Bytes());
        doc = std::make_unique<EditDocument>();
        history = std::make_unique<EditHistory>(*doc);
        QVERIFY(doc->LoadEquipment(catPath).ok());
        QVERIFY(doc->Open(gamePath, {}).ok());
    }
    void cleanup()
    {
        history.reset();
        doc.reset();
    }

    // An opened file stands at the history's clean start: saved, no step.
    void openIsTheSavedStart()
    {
        QVERIFY(doc->IsSaved());
        QCOMPARE(history->Stack()->count(), 0);
        QVERIFY(!history->Record());
    }

    // Edits of different kinds, each one step with its text; undone to the
    // file as read and redone to the end, state by state.
    void chainUndoneAndRedone()
    {
        QList<State> states{stateOf(*doc)};
        QStringList texts;
        auto step = [&](const QString& text, const std::function<void(EditDocument&)>& edit) {
            QVERIFY(history->Edit(text, edit));
            states << stateOf(*doc);
            texts << history->Stack()->undoText();
        };
        step({}, [](EditDocument& d) { QVERIFY(d.SetField(1, FieldId::Strength, 15).ok()); });
        step({}, [](EditDocument& d) { QVERIFY(d.SetField(2, FieldId::Class, 4).ok()); });
        step({}, [](EditDocument& d) { d.SetPrestige(Side::Axis, 950); });
        MaxValues max;
        max.Relative = false;
        max.Str = 12;
        max.Exp = 300;
        max.Fuel = 50;
        max.Ammo = 6;
        max.Ent = 2;
        step(QStringLiteral("Max all: 2 Axis units"), [&](EditDocument& d) { d.MaxAll({2, 4}, max); });
        step({}, [](EditDocument& d) { QVERIFY(d.SetField(1, FieldId::Moved, 1).ok()); });
        step({}, [](EditDocument& d) {
            QVERIFY(d.SetField(1, FieldId::Fuel, 7).ok());
            QVERIFY(d.SetField(3, FieldId::Fuel, 7).ok());
        });
        QCOMPARE(texts, (QStringList{
                            QStringLiteral("Strength of 1st Marsh Rifles: 10 → 15"),
                            QStringLiteral("Class of Iron Wolves: Tiger → Panther"),
                            QStringLiteral("Axis prestige: 900 → 950"),
                            QStringLiteral("Max all: 2 Axis units"),
                            QStringLiteral("Moved of 1st Marsh Rifles: no → yes"),
                            QStringLiteral("Changes of 2 units"),
                        }));
        QCOMPARE(history->Stack()->count(), 6);
        // The class brought its movement, and the step holds both.
        QCOMPARE(states[2].units[1].Movement(), quint8(5));
        QCOMPARE(states[4].units[3].Strength(), quint8(12));

        for (int i = states.size() - 2; i >= 0; --i) {
            history->Undo();
            QVERIFY2(stateOf(*doc) == states[i], qPrintable(QStringLiteral("undone to %1").arg(i)));
        }
        QVERIFY(!history->Stack()->canUndo());
        for (int i = 1; i < states.size(); ++i) {
            history->Redo();
            QVERIFY2(stateOf(*doc) == states[i], qPrintable(QStringLiteral("redone to %1").arg(i)));
        }
        QVERIFY(!history->Stack()->canRedo());
        // Any step at once, as the history panel goes there.
        history->Stack()->setIndex(1);
        QVERIFY(stateOf(*doc) == states[1]);
    }

    // An edit that changes nothing is no step.
    void editWithoutChangeIsNoStep()
    {
        QVERIFY(!history->Edit(QStringLiteral("nothing"), [](EditDocument& d) { d.SetPrestige(Side::Allied, 1200); }));
        QCOMPARE(history->Stack()->count(), 0);
    }

    // The saved state follows the history: unsaved after a step, saved
    // after a save, unsaved after undo, saved again back at the saved point.
    void savedStateFollowsTheCleanState()
    {
        NoticeLog log(*doc);
        QVERIFY(history->Edit({}, [](EditDocument& d) { QVERIFY(d.SetField(1, FieldId::Strength, 15).ok()); }));
        QVERIFY(!doc->IsSaved());
        QVERIFY(history->Edit({}, [](EditDocument& d) { QVERIFY(d.SetField(3, FieldId::Strength, 3).ok()); }));
        struct Yes : SaveObserver {
            bool OverwriteChangedFile() override { return true; }
            bool ContinueWithoutBackup(const Failure&) override { return true; }
        } yes;
        QVERIFY(doc->Save(yes).ok());
        QVERIFY(doc->IsSaved());
        QVERIFY(history->Stack()->isClean());
        history->Undo();
        QVERIFY(!doc->IsSaved());
        history->Undo();
        QVERIFY(!doc->IsSaved());
        history->Redo();
        history->Redo();
        QVERIFY(doc->IsSaved());
        QCOMPARE(log.saved, (QList<bool>{false, true, false, true}));
        // A step from the saved point, then back: saved; a new step after
        // an undo drops the saved point from the history: never saved again.
        history->Undo();
        QVERIFY(history->Edit({}, [](EditDocument& d) { d.SetPrestige(Side::Allied, 1); }));
        history->Undo();
        QVERIFY(!doc->IsSaved());
    }

    // Every changed slot and prestige value is told once; an undo tells
    // of the same slots; a new file tells of a reset and empties the history.
    void noticesPerChange()
    {
        NoticeLog log(*doc);
        MaxValues max;
        max.Relative = false;
        max.Str = 14;
        QVERIFY(history->Edit({}, [&](EditDocument& d) {
            d.MaxAll({1, 3}, max);
            d.SetPrestige(Side::Allied, 3);
        }));
        QCOMPARE(log.units, (QList<qint16>{1, 3}));
        QCOMPARE(log.prestige, QList<Side>{Side::Allied});
        log.units.clear();
        log.prestige.clear();
        history->Undo();
        QCOMPARE(log.units, (QList<qint16>{1, 3}));
        QCOMPARE(log.prestige, QList<Side>{Side::Allied});
        QVERIFY(doc->Open(gamePath, {}).ok());
        QCOMPARE(log.resets, 1);
        QCOMPARE(history->Stack()->count(), 0);
        QVERIFY(doc->IsSaved());
    }

    // A view's values not yet in the document are committed first, as a
    // step of their own; a view that refuses stops the edit.
    void viewsCommitBeforeAStep()
    {
        QObject view;
        bool refuse = false;
        int pending = 25;
        history->AddCommitter(&view, [&] {
            if (refuse) return false;
            if (pending) doc->SetUnit(3, [&] {
                TroupRecord r = doc->Unit(3);
                r.SetStrength(std::exchange(pending, 0));
                return r;
            }());
            return true;
        });
        QVERIFY(history->Edit({}, [](EditDocument& d) { d.SetPrestige(Side::Axis, 1); }));
        QCOMPARE(history->Stack()->count(), 2);
        QCOMPARE(history->Stack()->text(0), QStringLiteral("Strength of Blue Hussars: 8 → 25"));
        QCOMPARE(history->Stack()->text(1), QStringLiteral("Axis prestige: 900 → 1"));
        refuse = true;
        QVERIFY(!history->Edit({}, [](EditDocument& d) { d.SetPrestige(Side::Axis, 2); }));
        QCOMPARE(doc->Prestige(Side::Axis), quint16(1));
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"
