// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against what loses a player's work: a saved game written
// by another program since it was opened, a click on the entry that Max all
// left highlighted, a value above a field's range, names planted where the
// save makes its new files.

#include "support/MainWindowFixture.h"

#include "support/FailingFileLayer.h"

using namespace tarvik;
using namespace tarvik::test;

class TestVeldorSafeSave : public QObject {
    Q_OBJECT
private slots:
    void changedByAnotherProgram_data();
    void changedByAnotherProgram();
    void clickOnTheEntryMaxAllHighlighted();
    void storedValueAboveTheRangeIsKeptButNotTyped();
    void fullDisk_data();
    void fullDisk();
    void folderThatTakesNoNewFile_data();
    void folderThatTakesNoNewFile();
    void plantedLinksAreNeverWrittenThrough();
    void savedGameBehindALinkIsReplacedInPlace();
};

namespace {
const QString Changed =
    QStringLiteral("The saved game was changed by another program since it was opened. Save over it?");
constexpr qint64 U16 = 34162; // unit table of scenario 16
}

void TestVeldorSafeSave::changedByAnotherProgram_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::newRow("Yes saves over it") << MsgResult::Yes;
    QTest::newRow("No (Escape) writes nothing") << MsgResult::No;
}

void TestVeldorSafeSave::changedByAnotherProgram()
{
    QFETCH(MsgResult, answer);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("shared.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("21"));

    // The game writes the file meanwhile: same size, one byte of another
    // unit and one byte outside the unit table changed.
    QByteArray theirs = fileBytes(path);
    theirs[U16 + 49 * 1 + 35] = char(99); // slot 2's fuel
    theirs[5] = char(theirs[5] ^ 0x5A);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(theirs);
    }

    MessageBox::queueAnswer(answer);
    click(w->SaveBtn);
    QCOMPARE(shownTexts(), QStringList{Changed});
    const ShownMessage m = MessageBox::shown().first();
    QCOMPARE(m.caption, QStringLiteral("Tarvik Editor"));
    QCOMPARE(m.icon, MsgIcon::Warning);
    QCOMPARE(m.buttons, MsgButtons::YesNo);

    const QByteArray now = fileBytes(path);
    if (answer == MsgResult::No) {
        QCOMPARE(now, theirs);
        QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/shared.VDB")));
        QVERIFY(!w->form.FileSaved());
        QCOMPARE(w->StrEd->Value(), 21.0L);
        QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [shared.sav] *"));
        return;
    }
    // Saved over it: every unit as the editor shows it, the other
    // program's bytes outside the units and prestige kept.
    QCOMPARE(slotIn(now, U16, 1).Strength(), quint8(21));
    QCOMPARE(quint8(now[U16 + 49 + 35]), quint8(30));
    QCOMPARE(now[5], theirs[5]);
    QCOMPARE(fileBytes(home.dir.path() + QStringLiteral("/shared.VDB")), theirs);
    QVERIFY(w->form.FileSaved());
    // The next save compares with what it wrote itself: no question.
    MessageBox::clearShown();
    typeInto(w->StrEd, QStringLiteral("22"));
    click(w->SaveBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(slotIn(fileBytes(path), U16, 1).Strength(), quint8(22));
}

// After Max all the list highlights its last entry while the fields show
// the unit before; a click on that entry makes it current.
void TestVeldorSafeSave::clickOnTheEntryMaxAllHighlighted()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("max.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    click(w->MaxAllBtn);
    const int last = w->AlliedLB->count() - 1;
    QCOMPARE(w->AlliedLB->currentRow(), last);
    QCOMPARE(w->form.CurSlot(), qint16(1));
    const qint16 lastSlot = qint16(w->AlliedLB->item(last)->data(SlotRole).toInt());
    clickEntry(w->AlliedLB, lastSlot);
    QCOMPARE(w->form.CurSlot(), lastSlot);
    QCOMPARE(w->CName->text(), w->AlliedLB->item(last)->text());
    // A click on the current unit's own entry commits it and takes a new
    // undo copy.
    typeInto(w->StrEd, QStringLiteral("4"));
    clickEntry(w->AlliedLB, lastSlot);
    QCOMPARE(w->form.Document().Unit(lastSlot).Strength(), quint8(4));
    QCOMPARE(w->form.UndoUnit().Strength(), quint8(4));
    // Enter on it does the same.
    typeInto(w->StrEd, QStringLiteral("5"));
    w->AlliedLB->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w->AlliedLB, Qt::Key_Return);
    QCOMPARE(w->form.Document().Unit(lastSlot).Strength(), quint8(5));
}

// "Over Max" (slot 8) holds strength 40 and entrenchment 12: shown as they
// are, written back unchanged, but a typed value must lie within the
// field's own range.
void TestVeldorSafeSave::storedValueAboveTheRangeIsKeptButNotTyped()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("over.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    clickEntry(w->AxisLB, 8);
    QCOMPARE(w->StrEd->Value(), 40.0L);
    QCOMPARE(w->EntrEd->Value(), 12.0L);
    // Tabbing through the fields warns of nothing.
    for (QWidget* f : {static_cast<QWidget*>(w->StrEd), static_cast<QWidget*>(w->ExpEd),
                       static_cast<QWidget*>(w->EntrEd), static_cast<QWidget*>(w->FuelEd)}) {
        f->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    w->AllPrestEd->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QVERIFY(MessageBox::shown().isEmpty());
    // 35 typed is refused with the field's own range.
    typeInto(w->StrEd, QStringLiteral("35"));
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Value must be between 0 and 30")});
    QCOMPARE(w->StrEd->Value(), 40.0L);
    MessageBox::clearShown();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(MessageBox::shown().isEmpty());
    click(w->SaveBtn);
    const TroupRecord saved = slotIn(fileBytes(path), U16, 8);
    QCOMPARE(saved.Strength(), quint8(40));
    QCOMPARE(saved.Entrenchment(), quint8(12));
}

// A disk that is full: the backup cannot be made, and a save without it
// cannot write its new file either; the saved game stays as it was and
// every edit stays in the editor.
void TestVeldorSafeSave::fullDisk_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::newRow("Yes") << MsgResult::Yes;
    QTest::newRow("No (Escape)") << MsgResult::No;
}

void TestVeldorSafeSave::fullDisk()
{
    QFETCH(MsgResult, answer);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("full.sav"), standardGame());
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("19"));
    {
        tarvik::test::FailingFileLayer disk;
        disk.failWritesAfter = 1000;
        MessageBox::queueAnswers({MsgResult::Ok, answer});
        click(w->SaveBtn);
    }
    QStringList expected{QStringLiteral("Error writing Backup-file."), QStringLiteral("Save without a backup?")};
    QCOMPARE(shownTexts().mid(0, 2), expected);
    if (answer == MsgResult::Yes) {
        QCOMPARE(MessageBox::shown().size(), 3);
        QCOMPARE(MessageBox::shown().last().icon, MsgIcon::Error);
        QVERIFY(MessageBox::shown().last().text.contains(QStringLiteral("No space left on device")));
    } else {
        QCOMPARE(MessageBox::shown().size(), 2);
    }
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/full.VDB")));
    QVERIFY(!w->form.FileSaved());
    QCOMPARE(w->StrEd->Value(), 19.0L);
    QVERIFY(w->form.isEnabled());
}

// A folder that takes no new file while the saved game itself may be
// written (read-only folder, writable file): no backup can be made; saved
// without one, the file is written in place as the game's own files always
// were.
void TestVeldorSafeSave::folderThatTakesNoNewFile_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::newRow("Yes writes in place") << MsgResult::Yes;
    QTest::newRow("No (Escape) writes nothing") << MsgResult::No;
}

void TestVeldorSafeSave::folderThatTakesNoNewFile()
{
    QFETCH(MsgResult, answer);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("rofolder.sav"), standardGame());
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("23"));
    {
        tarvik::test::FailingFileLayer folder;
        folder.noNewFiles = true;
        MessageBox::queueAnswers({MsgResult::Ok, answer});
        click(w->SaveBtn);
    }
    QStringList texts = shownTexts();
    // The layer takes new files from the backup store as well: once saved,
    // the window tells that the state before could not be kept either.
    if (answer == MsgResult::Yes) {
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts.takeLast().startsWith(QStringLiteral("The earlier state of ")), qPrintable(shownTexts().last()));
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("Error writing Backup-file."), QStringLiteral("Save without a backup?")}));
    QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/rofolder.VDB")));
    const QByteArray now = fileBytes(path);
    if (answer == MsgResult::No) {
        QCOMPARE(now, before);
        QVERIFY(!w->form.FileSaved());
        return;
    }
    QCOMPARE(now.size(), before.size());
    QCOMPARE(slotIn(now, U16, 1).Strength(), quint8(23));
    QVERIFY(w->form.FileSaved());
}

// Names planted beside the saved game, links to a file outside its folder
// among them, are never opened: the victim stays as it was.
void TestVeldorSafeSave::plantedLinksAreNeverWrittenThrough()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("plant.sav"), standardGame());
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    const QString dir = home.dir.path();
    for (const QString& name : {QStringLiteral("plant.VDB.tmp"), QStringLiteral(".plant.sav.tmp"),
                                QStringLiteral("plant.sav.tmp"), QStringLiteral(".plant.VDB.tmp")})
        QVERIFY(QFile::link(victim, dir + QLatin1Char('/') + name));
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("17"));
    click(w->SaveBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(fileBytes(victim), QByteArray("precious"));
    QCOMPARE(slotIn(fileBytes(path), U16, 1).Strength(), quint8(17));
    QVERIFY(QFileInfo(dir + QStringLiteral("/plant.VDB")).isFile());
    QVERIFY(!QFileInfo(dir + QStringLiteral("/plant.VDB")).isSymLink());
    // No temporary file stays behind.
    const QStringList left = QDir(dir).entryList({QStringLiteral(".plant.sav.*.tmp"), QStringLiteral(".plant.VDB.*.tmp")},
                                                 QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
}

// A saved game reached through a symbolic link: the file it points to is
// replaced, the link stays, the permission bits are kept.
void TestVeldorSafeSave::savedGameBehindALinkIsReplacedInPlace()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shell shortcut on Windows, which the file system does not follow");
#endif
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    QVERIFY(QDir(home.dir.path()).mkdir(QStringLiteral("real")));
    const QString real = home.writeGame(QStringLiteral("real/game.sav"), standardGame());
    const QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(real, perms));
    const QFileDevice::Permissions before = QFile::permissions(real);
    const QString link = home.dir.path() + QStringLiteral("/link.sav");
    QVERIFY(QFile::link(real, link));
    auto w = showWindow();
    openByButton(*w, link);
    typeInto(w->StrEd, QStringLiteral("13"));
    click(w->SaveBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(slotIn(fileBytes(real), U16, 1).Strength(), quint8(13));
    QCOMPARE(QFile::permissions(real), before);
}

QTEST_MAIN(TestVeldorSafeSave)
#include "tst_veldor_safesave.moc"
