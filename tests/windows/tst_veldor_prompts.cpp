// SPDX-License-Identifier: GPL-3.0-or-later
// The "not saved" prompts of the main window with each answer: before
// another file is opened, on Exit, and when the window is closed otherwise.

#include "support/MainWindowFixture.h"

using namespace tarvik;
using namespace tarvik::test;

// Edits an open game, queues the answer to the coming prompt, and then leaves by the Exit button,
// by closing the window or by opening another file. The answer has to be queued first, because the
// prompt is asked and answered while that click or close() is still running. Afterwards the tests
// compare the messages shown, the bytes on disk and what the window still holds. Queue and message
// log belong to MessageBox and not to a window, so they outlive each test. The declaration here
// lets an answer be a column of a data table.
Q_DECLARE_METATYPE(tarvik::MsgResult)

class TestVeldorPrompts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
    // Qt Test calls this before each test function and each data row. The tests compare the full
    // list of shown messages without clearing it first, so a row must not start with messages or
    // answers left from the one before.
    void init()
    {
        tarvik::test::scriptDialogs();
    }
    void openAnotherWithUnsavedChanges_data();
    void openAnotherWithUnsavedChanges();
    void exitWithUnsavedChanges_data();
    void exitWithUnsavedChanges();
    void closeByTheWindowFrame_data();
    void closeByTheWindowFrame();
    void failedSaveKeepsTheEditorAndTheChanges_data();
    void failedSaveKeepsTheEditorAndTheChanges();
    void failedSaveBeforeOpenKeepsTheOpenFile();
    void noPromptWithoutAnOpenFile();
    void unitEditsAskBeforeLeaving_data();
    void unitEditsAskBeforeLeaving();
    void openAloneAsksNothing();
};

namespace {
// The two questions differ only in one mark: Q1, with a full stop, comes before another file is
// opened; Q2, with an exclamation mark, comes when the editor is left.
const QString Q1 = QStringLiteral("Current file not saved. Save now?");
const QString Q2 = QStringLiteral("Current file not saved! Save now?");
} // namespace

// "firstSaved" stands for two results at once: the new prestige is in the first file, and a backup
// of that file exists. Only Yes leads to them.
void TestVeldorPrompts::openAnotherWithUnsavedChanges_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<bool>("firstSaved");
    QTest::newRow("Yes saves the first file") << MsgResult::Yes << true;
    QTest::newRow("No drops the changes") << MsgResult::No << false;
    QTest::newRow("Cancel (Escape) opens nothing") << MsgResult::Cancel << false;
}

void TestVeldorPrompts::openAnotherWithUnsavedChanges()
{
    QFETCH(MsgResult, answer);
    QFETCH(bool, firstSaved);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString first = home.writeGame(QStringLiteral("FIRST.SAV"), standardGame(16));
    // Another scenario than the first file's, so that Scenario() can tell which of the two is open
    // at the end.
    const QString second = home.writeGame(QStringLiteral("SECOND.SAV"), standardGame(3));
    const QByteArray firstBefore = fileBytes(first);
    auto w = showWindow();
    openByButton(*w, first);
    typeInto(w->AllPrestEd, QStringLiteral("777"));

    MessageBox::queueAnswer(answer);
    openByButton(*w, second);
    // The count is checked before first() is called, which needs a list that is not empty.
    QCOMPARE(MessageBox::shown().size(), 1);
    const ShownMessage m = MessageBox::shown().first();
    QCOMPARE(m.text, Q1);
    QCOMPARE(m.caption, QStringLiteral("Tarvik Editor"));
    QCOMPARE(m.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(m.icon, MsgIcon::Question);

    // The Allied prestige is a 16-bit word 20257 bytes after the start of the unit table, here at
    // 34162 + 20257 = 54419. It is 1200 until a save writes the typed 777. The sum holds for
    // scenario 16; the table of another scenario can lie elsewhere.
    QCOMPARE(wordAt(fileBytes(first), 34162 + 20257), quint16(firstSaved ? 777 : 1200));
    if (answer == MsgResult::Cancel) {
        // Everything as it was: the first file open with its change.
        QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [FIRST.SAV] *"));
        QCOMPARE(w->AllPrestEd->Value(), 777.0L);
        QVERIFY(!w->form.FileSaved());
        QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/FIRST.VDB")));
        // The checks below expect the second file to be open, which is not so after Cancel.
        return;
    }
    QCOMPARE(QFile::exists(home.dir.path() + QStringLiteral("/FIRST.VDB")), firstSaved);
    // The backup holds the file as it was before the save, so it must equal the bytes read at the
    // start and not contain the 777.
    if (firstSaved) QCOMPARE(fileBytes(home.dir.path() + QStringLiteral("/FIRST.VDB")), firstBefore);
    // The second file is open now.
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [SECOND.SAV]"));
    QCOMPARE(w->form.Scenario(), 3);
    // The second game has 1200 of its own, so a 777 left in the field would show that the window
    // had not been filled again.
    QCOMPARE(w->AllPrestEd->Value(), 1200.0L);
    // Opened and not changed: nothing to save.
    QVERIFY(w->form.FileSaved());
}

// No is the row that tells the two results apart: the window closes, but the file keeps its old
// prestige.
void TestVeldorPrompts::exitWithUnsavedChanges_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes") << MsgResult::Yes << true << true;
    QTest::newRow("No") << MsgResult::No << true << false;
    QTest::newRow("Cancel") << MsgResult::Cancel << false << false;
}

void TestVeldorPrompts::exitWithUnsavedChanges()
{
    QFETCH(MsgResult, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("exit.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AxPrestEd, QStringLiteral("4444"));

    MessageBox::queueAnswer(answer);
    click(w->CloseBtn);
    // One prompt only: after Yes or No the closing asks nothing more.
    QCOMPARE(shownTexts(), QStringList{Q2});
    QCOMPARE(MessageBox::shown().first().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(!w->form.isVisible(), closed);
    // The Axis prestige follows directly after the Allied word, two bytes further on: 34162 +
    // 20259 = 54421. It is 900 in the standard game.
    QCOMPARE(wordAt(fileBytes(path), 34162 + 20259), quint16(written ? 4444 : 900));
    if (!closed) {
        // Cancel keeps the window and its changes.
        QCOMPARE(w->AxPrestEd->Value(), 4444.0L);
        QVERIFY(!w->form.FileSaved());
    }
}

void TestVeldorPrompts::closeByTheWindowFrame_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes") << MsgResult::Yes << true;
    QTest::newRow("No") << MsgResult::No << false;
    QTest::newRow("Cancel (Escape)") << MsgResult::Cancel << false;
}

void TestVeldorPrompts::closeByTheWindowFrame()
{
    QFETCH(MsgResult, answer);
    QFETCH(bool, written);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("frame.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("31"));
    MessageBox::queueAnswer(answer);
    // close() returns false when the window refuses to close, which only Cancel may bring about.
    // Unlike a click on Exit, it takes the way of the close button in the window's frame.
    QCOMPARE(w->form.close(), answer != MsgResult::Cancel);
    QCOMPARE(shownTexts(), QStringList{Q2});
    QCOMPARE(MessageBox::shown().first().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(wordAt(fileBytes(path), 34162 + 20257), quint16(written ? 31 : 1200));
    if (answer == MsgResult::Cancel) {
        QVERIFY(w->form.isVisible());
        QCOMPARE(w->AllPrestEd->Value(), 31.0L);
    }
}

// "Yes" that leads to a save which cannot be made: nothing is lost, the
// editor stays.
void TestVeldorPrompts::failedSaveKeepsTheEditorAndTheChanges_data()
{
    // Both ways of leaving have to survive a failed save, so the test runs once through the Exit
    // button and once through close().
    QTest::addColumn<bool>("byExitCommand");
    QTest::newRow("Exit") << true;
    QTest::newRow("window frame") << false;
}

void TestVeldorPrompts::failedSaveKeepsTheEditorAndTheChanges()
{
    QFETCH(bool, byExitCommand);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("gone.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("99"));
    // The file cannot be opened for writing any more.
    QVERIFY(QFile::remove(path));
    // With a directory under the file's name, opening it for writing fails on each platform and
    // whatever rights the user has. Removing the file alone would not be enough, since writing
    // could then create it anew.
    QVERIFY(QDir().mkdir(path));

    MessageBox::queueAnswer(MsgResult::Yes);
    if (byExitCommand)
        click(w->CloseBtn);
    else
        QVERIFY(!w->form.close());
    // The order counts: first the question, then the error of the save that Yes started. No second
    // question may follow the error.
    QCOMPARE(shownTexts(), (QStringList{Q2, QStringLiteral("Error writing file.")}));
    QVERIFY(w->form.isVisible());
    QVERIFY(!w->form.FileSaved());
    QCOMPARE(w->AllPrestEd->Value(), 99.0L);
    // Asked again on the next try.
    MessageBox::clearShown();
    // No gives up the changes, so this time no save is tried and the window closes although the
    // path still cannot be written.
    MessageBox::queueAnswer(MsgResult::No);
    QVERIFY(w->form.close());
    QCOMPARE(shownTexts(), QStringList{Q2});
}

// The same failure on the way to another file: the opening must be given up as well, since loading
// the second game would replace the only copy of the changes.
void TestVeldorPrompts::failedSaveBeforeOpenKeepsTheOpenFile()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("keep.sav"), standardGame());
    const QString other = home.writeGame(QStringLiteral("other.sav"), standardGame(3));
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("55"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    MessageBox::queueAnswer(MsgResult::Yes);
    openByButton(*w, other);
    QCOMPARE(shownTexts(), (QStringList{Q1, QStringLiteral("Error writing file.")}));
    QCOMPARE(w->form.FileName(), path);
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [keep.sav] *"));
    QCOMPARE(w->AllPrestEd->Value(), 55.0L);
    // The list still has the five Allied units of the first game; it was neither emptied nor
    // filled from the other file.
    QCOMPARE(w->AlliedLB->count(), 5);
    QVERIFY(!w->form.FileSaved());
}

// Before any saved game is open there is no file to save; prestige typed
// then does not make the editor ask.
void TestVeldorPrompts::noPromptWithoutAnOpenFile()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    typeInto(w->AllPrestEd, QStringLiteral("12"));
    // No answer is queued here because no question may come; the empty message list below confirms
    // it.
    click(w->CloseBtn);
    QVERIFY(!w->form.isVisible());
    QVERIFY(MessageBox::shown().isEmpty());
}

// Any change of a unit makes the file unsaved, so the prompt comes when
// something would be lost; a file only looked at asks nothing.
void TestVeldorPrompts::unitEditsAskBeforeLeaving_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("leave");
    // Five edits with three ways of leaving give 15 rows, each with a name such as "Kill then
    // frame". The names are also the keys that the test compares, so a new one needs its branch
    // there.
    const QStringList edits{"typed strength", "moved box", "Kill", "Max unit", "Max all"};
    for (const QString& e : edits)
        for (const QString& l : {QStringLiteral("Exit"), QStringLiteral("frame"), QStringLiteral("Open")})
            QTest::newRow(qPrintable(e + " then " + l)) << e << l;
}

void TestVeldorPrompts::unitEditsAskBeforeLeaving()
{
    QFETCH(QString, edit);
    QFETCH(QString, leave);
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(QStringLiteral("units.sav"), standardGame());
    const QString other = home.writeGame(QStringLiteral("other.sav"), standardGame(3));
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [units.sav]"));
    if (edit == "typed strength") typeInto(w->StrEd, QStringLiteral("3"));
    if (edit == "moved box") click(w->MovCB);
    if (edit == "Kill") click(w->KillBtn);
    if (edit == "Max unit") click(w->MaxBtn);
    if (edit == "Max all") click(w->MaxAllBtn);
    // This also catches an edit name that matches no branch above: nothing would have been
    // changed, and the file would still count as saved.
    QVERIFY(!w->form.FileSaved());
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [units.sav] *"));

    // Escape answers Cancel: the window stays, nothing is opened or written.
    MessageBox::queueAnswer(MsgResult::Cancel);
    if (leave == "Exit") click(w->CloseBtn);
    if (leave == "frame") QVERIFY(!w->form.close());
    if (leave == "Open") openByButton(*w, other);
    // Exactly one message, whichever way was taken. A name in "leave" that matches no branch would
    // give none and fail here.
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().buttons, MsgButtons::YesNoCancel);
    QVERIFY(w->form.isVisible());
    QCOMPARE(w->form.FileName(), path);
    QVERIFY(!w->form.FileSaved());
    // The whole file is compared and not just the edited field, so a write anywhere in it would be
    // noticed.
    QCOMPARE(fileBytes(path), before);
}

void TestVeldorPrompts::openAloneAsksNothing()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("look.sav"), standardGame());
    const QString other = home.writeGame(QStringLiteral("other.sav"), standardGame(3));
    auto w = showWindow();
    openByButton(*w, path);
    // Looking at units changes nothing.
    clickEntry(w->AxisLB, 2);
    clickEntry(w->AlliedLB, 3);
    // Selecting a unit fills the edit fields from the game. Filling them must not count as typing,
    // or merely looking at units would make the file unsaved.
    QVERIFY(w->form.FileSaved());
    openByButton(*w, other);
    QCOMPARE(w->form.FileName(), other);
    click(w->CloseBtn);
    QVERIFY(!w->form.isVisible());
    // The list is not cleared in between, so this covers both the opening of the second file and
    // the Exit.
    QVERIFY(MessageBox::shown().isEmpty());
}

QTEST_MAIN(TestVeldorPrompts)
#include "tst_veldor_prompts.moc"
