// SPDX-License-Identifier: GPL-3.0-or-later
// The main window when things go wrong or get in the way: files that cannot
// be written, backups that cannot be made, I/O errors, saved games and
// equipment files that cannot be read, input during a save, and dropping a
// saved game onto the window.

#include "support/MainWindowFixture.h"

#include "support/FailingFileLayer.h"
#include "windows/InfoForm.h"

#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>

using namespace tarvik;
using namespace tarvik::test;

namespace {
// The notice of a save on screen.
bool noticeShown(const TVeldorForm& w)
{
    const QList<TInfoForm*> notices = w.findChildren<TInfoForm*>();
    return std::any_of(notices.begin(), notices.end(), [](const TInfoForm* n) { return n->isVisible(); });
}
} // namespace

class TestVeldorFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
    void init()
    {
        tarvik::test::scriptDialogs();
    }

    void fileThatCannotBeWrittenGetsNoBackup();
    void backupThatCannotBeCreatedStillSaves_data();
    void backupThatCannotBeCreatedStillSaves();
    void goodOpenAfterARefusedOneEnablesClassEditing();
    void ioErrorWhileWritingKeepsTheChanges();
    void savedGameNamedLikeABackup_data();
    void savedGameNamedLikeABackup();
    void failedLoadLeavesNothingToActOn_data();
    void failedLoadLeavesNothingToActOn();
    void classButtonsAfterACancelledOpen_data();
    void classButtonsAfterACancelledOpen();
    void windowTakesNoInputDuringASave();
    void refusedTypedNumberStopsTheSave();
    void recentListThatCannotBeWrittenIsSilent();
    void droppedSavedGameOpens_data();
    void droppedSavedGameOpens();
};

void TestVeldorFailures::fileThatCannotBeWrittenGetsNoBackup()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("ro.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("8"));
    // The saved game can no longer be opened for writing.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    click(w->SaveBtn);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Error writing file.")});
    QCOMPARE(MessageBox::shown().first().caption, QStringLiteral("Tarvik Editor"));
    QCOMPARE(MessageBox::shown().first().icon, MsgIcon::Warning);
    QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/ro.VDB")));
    QVERIFY(!w->form.FileSaved());
    QVERIFY(!w->form.findChild<TInfoForm*>());
    QVERIFY(w->form.isEnabled());
}

void TestVeldorFailures::backupThatCannotBeCreatedStillSaves_data()
{
    QTest::addColumn<MsgResult>("answer");
    QTest::newRow("Yes saves without a backup") << MsgResult::Yes;
    QTest::newRow("No (Escape) writes nothing") << MsgResult::No;
}

void TestVeldorFailures::backupThatCannotBeCreatedStillSaves()
{
    QFETCH(MsgResult, answer);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("nob.sav"), standardGame());
    // A folder where the backup should go.
    QVERIFY(QDir().mkdir(home.dir.path() + QStringLiteral("/nob.VDB")));
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("808"));
    MessageBox::queueAnswers({MsgResult::Ok, answer});
    click(w->SaveBtn);
    QCOMPARE(shownTexts(), (QStringList{QStringLiteral("Error writing Backup-file."),
                                        QStringLiteral("Save without a backup?")}));
    QCOMPARE(MessageBox::shown().last().buttons, MsgButtons::YesNo);
    const bool saved = answer == MsgResult::Yes;
    QCOMPARE(wordAt(fileBytes(path), 34162 + 20257), quint16(saved ? 808 : 1200));
    QCOMPARE(w->form.FileSaved(), saved);
    QCOMPARE(w->AllPrestEd->Value(), 808.0L);
}

void TestVeldorFailures::ioErrorWhileWritingKeepsTheChanges()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("io.sav"), standardGame());
    const qint64 size = fileBytes(path).size();
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("1"));
    // The copy and the prestige words go through; the unit table fails.
    auto faults = std::make_unique<tarvik::test::FailingFileLayer>();
    faults->failWritesAfter = size + 4 + 490;
    click(w->SaveBtn);
    faults.reset();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MsgIcon::Error);
    QVERIFY(!w->form.FileSaved());
    QVERIFY(w->form.isEnabled());
    QVERIFY(!w->form.IsSaving());
    QVERIFY(!noticeShown(w->form));
    // The changes are still there and a second try writes them.
    MessageBox::clearShown();
    click(w->SaveBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(w->form.FileSaved());
    QCOMPARE(wordAt(fileBytes(path), 34162 + 20257), quint16(1));
}

// A saved game whose own name ends in ".VDB" is never its own backup.
void TestVeldorFailures::savedGameNamedLikeABackup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("backup");
    QTest::newRow("upper") << "GAME.VDB" << "GAME.VDB.VDB";
    QTest::newRow("lower") << "game.vdb" << "game.vdb.VDB";
    QTest::newRow("usual") << "GAME.SAV" << "GAME.VDB";
}

void TestVeldorFailures::savedGameNamedLikeABackup()
{
    QFETCH(QString, name);
    QFETCH(QString, backup);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(name, standardGame());
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->AllPrestEd, QStringLiteral("2"));
    click(w->SaveBtn);
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(shownTexts().join('|')));
    const QByteArray after = fileBytes(path);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(wordAt(after, 34162 + 20257), quint16(2));
    QCOMPARE(fileBytes(home.dir.path() + QLatin1Char('/') + backup), before);
}

void TestVeldorFailures::failedLoadLeavesNothingToActOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("unknown scenario") << "scenario";
    QTest::newRow("too short") << "short";
    QTest::newRow("missing") << "missing";
    QTest::newRow("read error") << "ioerror";
}

// After a saved game fails to load, nothing of the earlier file is shown or
// can be acted on.
void TestVeldorFailures::failedLoadLeavesNothingToActOn()
{
    QFETCH(QString, kind);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString good = home.writeGame(QStringLiteral("good.sav"), standardGame());
    QString bad = home.dir.path() + QStringLiteral("/bad.sav");
    QByteArray bytes = standardGame().Bytes();
    if (kind == "scenario") bytes[211] = char(0);
    if (kind == "short") bytes.truncate(34162 + 20000);
    if (kind != "missing") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto w = showWindow();
    openByButton(*w, good);
    click(w->SaveBtn);
    const QByteArray goodBytes = fileBytes(good);
    QVERIFY(w->ChTypBtn->isEnabled());

    MessageBox::clearShown();
    auto faults = std::make_unique<tarvik::test::FailingFileLayer>();
    if (kind == "ioerror") faults->failReadsAfter = 300;
    openByButton(*w, bad);
    faults.reset();
    QCOMPARE(MessageBox::shown().size(), 1);
    if (kind != "ioerror") QVERIFY(MessageBox::shown().first().text.startsWith(QStringLiteral("Error reading file.")));
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor"));
    QCOMPARE(w->SzLabel->text(), QStringLiteral("Scenario:"));
    QCOMPARE(w->AlliedLB->count(), 0);
    QCOMPARE(w->AxisLB->count(), 0);
    QVERIFY(w->CName->text().isEmpty());
    QVERIFY(w->UnTypEd->text().isEmpty());
    QCOMPARE(w->StrEd->Value(), 0.0L);
    QCOMPARE(w->ExpEd->Value(), 0.0L);
    QCOMPARE(w->AllPrestEd->Value(), 0.0L);
    for (QWidget* c : std::initializer_list<QWidget*>{w->SaveBtn, w->MaxBtn, w->MaxAllBtn, w->KillBtn, w->UndoBtn})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    for (QAction* a : {w->Save1, w->MaxUnit1, w->MaxAll1, w->KillUnit1, w->Undo1}) QVERIFY(!a->isEnabled());
    // No file, no class to change; a good file brings them back.
    QVERIFY(!w->ChTypBtn->isEnabled());
    // No key reaches the earlier file.
    MessageBox::clearShown();
    QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileBytes(good), goodBytes);
    QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/bad.VDB")));
    // And leaving asks nothing.
    click(w->CloseBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(!w->form.isVisible());
}

// A refused file leaves class editing off only until a good file is open;
// only a failed equipment file keeps it off.
void TestVeldorFailures::goodOpenAfterARefusedOneEnablesClassEditing()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString bad = home.writeGame(QStringLiteral("bad.sav"), standardGame());
    QByteArray bytes = fileBytes(bad);
    bytes[211] = char(0); // no such scenario
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString good = home.writeGame(QStringLiteral("good.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, bad);
    QVERIFY(!w->ChTypBtn->isEnabled());
    // A cancelled Open in between does not bring them back.
    FileDialog::queuePath(QString());
    click(w->OpenBtn);
    QVERIFY(!w->ChTypBtn->isEnabled());
    QVERIFY(!w->ChTransBtn->isEnabled());
    openByButton(*w, good);
    QVERIFY(w->ChTypBtn->isEnabled());
    QVERIFY(w->ChTransBtn->isEnabled());
}

void TestVeldorFailures::classButtonsAfterACancelledOpen_data()
{
    QTest::addColumn<bool>("equipmentReadable");
    QTest::newRow("equipment read") << true;
    QTest::newRow("equipment missing") << false;
}

void TestVeldorFailures::classButtonsAfterACancelledOpen()
{
    QFETCH(bool, equipmentReadable);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    if (!equipmentReadable) QVERIFY(QFile::remove(home.equipPath));
    auto w = showWindow();
    QCOMPARE(w->form.LoadFailed(), !equipmentReadable);
    QCOMPARE(shownTexts(), equipmentReadable ? QStringList{}
                                             : QStringList{QStringLiteral("Error reading File panzequp.eqp.")});
    QVERIFY(!w->ChTypBtn->isEnabled());
    FileDialog::queuePath(QString());
    click(w->OpenBtn);
    QCOMPARE(w->ChTypBtn->isEnabled(), equipmentReadable);
    QCOMPARE(w->ChTransBtn->isEnabled(), equipmentReadable);
    QVERIFY(!w->SaveBtn->isEnabled());
}

// While the notice of a save is up, the window takes no input: no command,
// selection or edit runs.
void TestVeldorFailures::windowTakesNoInputDuringASave()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("busy.sav"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    TVeldorForm::ProgressDuration = 400;
    // The focus in a field, where typed keys would land.
    w->StrEd->setFocus();
    const QString typed = w->StrEd->text();
    bool checked = false;
    QTimer::singleShot(100, &w->form, [&] {
        checked = true;
        QVERIFY(w->form.IsSaving());
        auto* notice = w->form.findChild<TInfoForm*>();
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        // Keys typed into the field, through the window system or straight
        // to the field, change nothing.
        QTest::keyClick(w->form.windowHandle(), Qt::Key_5);
        QTest::keyClicks(w->StrEd, QStringLiteral("7"));
        QCOMPARE(w->StrEd->text(), typed);
        QCOMPARE(notice->Label1->text(), QStringLiteral("Wait..."));
        QCOMPARE(notice->FileLabel->text(), QStringLiteral("Saving file ") + path);
        // The user tries a command, a selection and a key.
        click(w->KillBtn);
        clickEntry(w->AxisLB, 2);
        QTest::keyClick(&w->form, Qt::Key_S, Qt::ControlModifier);
        w->Close1->trigger();
        w->MaxAll1->trigger();
        QVERIFY(w->form.close() == false);
    });
    click(w->SaveBtn);
    TVeldorForm::ProgressDuration = 20;
    QVERIFY(checked);
    QVERIFY(w->form.isEnabled());
    QVERIFY(!noticeShown(w->form));
    QVERIFY(w->form.isVisible());
    QCOMPARE(w->form.CurSlot(), qint16(1));
    QVERIFY(w->KillBtn->isEnabled());
    QVERIFY(w->UndoBtn->isEnabled());
    QCOMPARE(w->StrEd->Value(), 9.0L);
    QVERIFY(w->form.FileSaved());
    QVERIFY(MessageBox::shown().isEmpty());
    // The window takes input again, and the next save shows the same notice.
    QVERIFY(w->form.isActiveWindow());
    typeInto(w->StrEd, QStringLiteral("8"));
    QVERIFY(!w->form.FileSaved());
    TInfoForm* notice = w->form.findChild<TInfoForm*>();
    click(w->SaveBtn);
    QVERIFY(w->form.FileSaved());
    QCOMPARE(w->form.findChildren<TInfoForm*>(), QList<TInfoForm*>{notice});
    QVERIFY(!noticeShown(w->form));
}

// A number typed beyond its field's limit and not yet left: Save first hands
// it to the field, which refuses it; nothing is written.
void TestVeldorFailures::refusedTypedNumberStopsTheSave()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("refuse.sav"), standardGame());
    const QByteArray before = fileBytes(path);
    auto w = showWindow();
    openByButton(*w, path);
    w->StrEd->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(w->StrEd, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->StrEd, QStringLiteral("40"));
    click(w->SaveBtn);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Value must be between 0 and 30")});
    // The refused number changed nothing.
    QVERIFY(w->form.FileSaved());
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/refuse.VDB")));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->StrEd));
    QCOMPARE(w->StrEd->Value(), 9.0L);
}

void TestVeldorFailures::droppedSavedGameOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("sav") << "DROP.SAV" << true;
    QTest::newRow("other") << "notes.txt" << false;
}

void TestVeldorFailures::droppedSavedGameOpens()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(name, standardGame());
    auto w = showWindow();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(250, 200);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w->form, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (!accepted) return;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w->form, &drop);
    QCOMPARE(w->form.FileName(), path);
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [DROP.SAV]"));
    QCOMPARE(w->CName->text(), QStringLiteral("Rangers"));
    // The directory is remembered as after Open.
    QCOMPARE(w->form.Settings().SaveDir, home.dir.path() + QLatin1Char('/'));
}

QTEST_MAIN(TestVeldorFailures)
// The recent list is a convenience: with a settings file that takes no new
// content, opening a file of the folder already remembered works and says
// nothing, and the settings file keeps its bytes.
void TestVeldorFailures::recentListThatCannotBeWrittenIsSilent()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString first = home.writeGame(QStringLiteral("first.sav"), standardGame());
    const QString second = home.writeGame(QStringLiteral("second.sav"), standardGame(3));
    auto w = showWindow();
    openByButton(*w, first);
    QCOMPARE(w->form.RecentFiles(), QStringList{first});
    const QByteArray settingsBefore = fileBytes(SettingsFilePath());

    MessageBox::clearShown();
    {
        auto faults = std::make_unique<tarvik::test::FailingFileLayer>();
        faults->noNewFiles = true; // no file can be written whole any more
        openByButton(*w, second);
    }
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(shownTexts().join(QLatin1Char('|'))));
    QCOMPARE(w->form.Scenario(), 3);
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [second.sav]"));
    QCOMPARE(fileBytes(SettingsFilePath()), settingsBefore);
    QCOMPARE(w->form.RecentFiles(), QStringList{first});
}

#include "tst_veldor_failures.moc"
