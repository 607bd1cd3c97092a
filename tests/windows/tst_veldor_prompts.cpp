// The "not saved" prompts of the main window with each answer: before
// another file is opened, on Exit, and when the window is closed otherwise.

#include "tst_veldor_fixture.h"

using namespace veldortest;

Q_DECLARE_METATYPE(tarvik::MsgResult)

class TestVeldorPrompts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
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
    void unitEditsAfterASaveAskNothing();
};

namespace {
const QString Q1 = QStringLiteral("Current file not saved. Save now?");
const QString Q2 = QStringLiteral("Current file not saved! Save now?");
} // namespace

void TestVeldorPrompts::openAnotherWithUnsavedChanges_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<bool>("firstSaved");
    QTest::newRow("Yes saves the first file") << MsgResult::Yes << true;
    QTest::newRow("No drops the changes") << MsgResult::No << false;
}

void TestVeldorPrompts::openAnotherWithUnsavedChanges()
{
    QFETCH(MsgResult, answer);
    QFETCH(bool, firstSaved);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString first = home.writeGame(QStringLiteral("FIRST.SAV"), standardGame(16));
    const QString second = home.writeGame(QStringLiteral("SECOND.SAV"), standardGame(3));
    const QByteArray firstBefore = fileBytes(first);
    auto w = showWindow();
    openByButton(*w, first);
    typeInto(w->AllPrestEd, QStringLiteral("777"));

    MessageBox::queueAnswer(answer);
    openByButton(*w, second);
    QCOMPARE(MessageBox::shown().size(), 1);
    const ShownMessage m = MessageBox::shown().first();
    QCOMPARE(m.text, Q1);
    QCOMPARE(m.caption, QStringLiteral("Tarvik Editor"));
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    QCOMPARE(m.icon, MsgIcon::Question);

    QCOMPARE(wordAt(fileBytes(first), 34162 + 20257), quint16(firstSaved ? 777 : 1200));
    QCOMPARE(QFile::exists(home.dir.path() + QStringLiteral("/FIRST.VDB")), firstSaved);
    if (firstSaved) QCOMPARE(fileBytes(home.dir.path() + QStringLiteral("/FIRST.VDB")), firstBefore);
    // The second file is open now.
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarvik Editor  [SECOND.SAV]"));
    QCOMPARE(w->Scenario(), 3);
    QCOMPARE(w->AllPrestEd->Value(), 1200.0L);
    QVERIFY(!w->FileSaved());
}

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
    QCOMPARE(!w->isVisible(), closed);
    QCOMPARE(wordAt(fileBytes(path), 34162 + 20259), quint16(written ? 4444 : 900));
    if (!closed) {
        // Cancel keeps the window and its changes.
        QCOMPARE(w->AxPrestEd->Value(), 4444.0L);
        QVERIFY(!w->FileSaved());
    }
}

void TestVeldorPrompts::closeByTheWindowFrame_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes") << MsgResult::Yes << true;
    QTest::newRow("No") << MsgResult::No << false;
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
    QVERIFY(w->close());
    QCOMPARE(shownTexts(), QStringList{Q2});
    QCOMPARE(MessageBox::shown().first().buttons, MsgButtons::YesNo);
    QCOMPARE(wordAt(fileBytes(path), 34162 + 20257), quint16(written ? 31 : 1200));
}

// "Yes" that leads to a save which cannot be made: nothing is lost, the
// editor stays.
void TestVeldorPrompts::failedSaveKeepsTheEditorAndTheChanges_data()
{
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
    QVERIFY(QDir().mkdir(path));

    MessageBox::queueAnswer(MsgResult::Yes);
    if (byExitCommand)
        click(w->CloseBtn);
    else
        QVERIFY(!w->close());
    QCOMPARE(shownTexts(), (QStringList{Q2, QStringLiteral("Error writing file.")}));
    QVERIFY(w->isVisible());
    QVERIFY(!w->FileSaved());
    QCOMPARE(w->AllPrestEd->Value(), 99.0L);
    // Asked again on the next try.
    MessageBox::clearShown();
    MessageBox::queueAnswer(MsgResult::No);
    QVERIFY(w->close());
    QCOMPARE(shownTexts(), QStringList{Q2});
}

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
    QCOMPARE(w->FileName(), path);
    QCOMPARE(w->windowTitle(), QStringLiteral("Tarvik Editor  [keep.sav]"));
    QCOMPARE(w->AllPrestEd->Value(), 55.0L);
    QCOMPARE(w->AlliedLB->count(), 5);
    QVERIFY(!w->FileSaved());
}

// Before any saved game is open there is no file to save; prestige typed
// then does not make the editor ask.
void TestVeldorPrompts::noPromptWithoutAnOpenFile()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    typeInto(w->AllPrestEd, QStringLiteral("12"));
    click(w->CloseBtn);
    QVERIFY(!w->isVisible());
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestVeldorPrompts::unitEditsAfterASaveAskNothing()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("quiet.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    click(w->SaveBtn);
    QVERIFY(w->FileSaved());
    typeInto(w->StrEd, QStringLiteral("3"));
    click(w->MaxBtn);
    QVERIFY(w->FileSaved());
    // A prestige change brings the question back.
    typeInto(w->AxPrestEd, QStringLiteral("1"));
    QVERIFY(!w->FileSaved());
    MessageBox::queueAnswer(MsgResult::Cancel);
    click(w->CloseBtn);
    QCOMPARE(shownTexts(), QStringList{Q2});
    MessageBox::clearShown();
    typeInto(w->AxPrestEd, QStringLiteral("900"));
    click(w->SaveBtn);
    click(w->CloseBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(!w->isVisible());
}

QTEST_MAIN(TestVeldorPrompts)
#include "tst_veldor_prompts.moc"
