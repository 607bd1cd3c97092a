// SPDX-License-Identifier: GPL-3.0-or-later
// The font and buttons every window shares: menus, message boxes and Qt's
// own file dialog take the windows' font, and the buttons of boxes carry no
// theme icon.

#include "gui/AppLook.h"
#include "gui/MessageBox.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace tarvik;

class TestAppLook : public QObject {
    Q_OBJECT

    static void compareFont(const QWidget& widget)
    {
        const QFontInfo shown(widget.font());
        const QFontInfo wanted(WindowFont());
        QCOMPARE(shown.family(), wanted.family());
        QCOMPARE(shown.pixelSize(), 12);
    }

private slots:
    void initTestCase() { ApplyApplicationLook(*qApp); }

    void oneFontEverywhere()
    {
        // The fonts Qt keeps for kinds of widget: on Windows the platform
        // theme gives menus and message boxes the system's dialog font.
        for (const char* kind : {"QMenu", "QMenuBar", "QMessageBox", "QLabel", "QPushButton", "QCheckBox"}) {
            const QFontInfo shown(QApplication::font(kind));
            QCOMPARE(shown.family(), QFontInfo(WindowFont()).family());
            QCOMPARE(shown.pixelSize(), 12);
        }
        QMenu menu;
        compareFont(menu);
        QMessageBox box(QMessageBox::Warning, "Tarvik Editor", "Save now?",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        compareFont(box);
        for (QAbstractButton* b : box.buttons()) compareFont(*b);
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        compareFont(dialog);
        // The family the windows ask for resolves to Arial or its metric twin.
        QVERIFY2(QFontInfo(WindowFont()).family().contains(QLatin1String("Arial"))
                     || QFontInfo(WindowFont()).family().contains(QLatin1String("Liberation Sans")),
                 qPrintable(QFontInfo(WindowFont()).family()));
    }

    void boxButtonsWithoutIcons()
    {
        QMessageBox box(QMessageBox::Question, "Tarvik Editor", "Save now?",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.buttons().size(), 3);
        for (QAbstractButton* b : box.buttons()) QVERIFY(b->icon().isNull());
        QVERIFY(!box.iconPixmap().isNull()); // the box's own question mark stays
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(test::keepScreenshot(box.grab().toImage(), QStringLiteral("message-box")));
    }
};

QTEST_MAIN(TestAppLook)
#include "tst_applook.moc"
