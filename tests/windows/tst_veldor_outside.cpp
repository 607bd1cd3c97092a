// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a player meets it from outside: the saved game
// replaced by the game itself while the editor holds it open, and the
// other ways in which the file on disk stops being the one that was read.

#include "support/MainWindowFixture.h"

using namespace tarvik;
using namespace tarvik::test;

class TestVeldorOutside : public QObject {
    Q_OBJECT
private slots:
    void fileNowOfAnotherScenario();
};

namespace {
constexpr qint64 U16 = 34162; // unit table of scenario 16
}

// The game saved a battle of another scenario under the name the editor
// holds open. Its unit table lies elsewhere: the save is refused before
// anything is asked or written, and the edits stay in the window.
void TestVeldorOutside::fileNowOfAnotherScenario()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    const QString path = home.writeGame(QStringLiteral("slot1.sav"), standardGame(16));
    auto w = showWindow();
    openByButton(*w, path);
    typeInto(w->StrEd, QStringLiteral("21"));

    // Scenario 39 ("Berlin"), a longer file whose bytes at this game's unit
    // table are that game's own.
    const QByteArray theirs = standardGame(39).Bytes();
    QVERIFY(test::writeBytes(path, theirs));
    MessageBox::clearShown();
    click(w->SaveBtn);

    QCOMPARE(shownTexts(),
             QStringList{QStringLiteral("Error writing file.\nThe file is now a saved game of scenario 39, not of "
                                        "scenario 16; open it again to edit it.")});
    QCOMPARE(MessageBox::shown().first().icon, MsgIcon::Warning);
    QCOMPARE(fileBytes(path), theirs);
    QVERIFY(!QFile::exists(home.dir.path() + QStringLiteral("/slot1.VDB")));
    QVERIFY(!w->form.FileSaved());
    QCOMPARE(w->StrEd->Value(), 21.0L);
    QCOMPARE(w->form.windowTitle(), QStringLiteral("Tarvik Editor  [slot1.sav] *"));

    // The same game put back: the save goes through, the edit in place.
    QVERIFY(test::writeBytes(path, standardGame(16).Bytes()));
    MessageBox::clearShown();
    click(w->SaveBtn);
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(slotIn(fileBytes(path), U16, 1).Strength(), quint8(21));
    QVERIFY(w->form.FileSaved());
}

QTEST_MAIN(TestVeldorOutside)
#include "tst_veldor_outside.moc"
