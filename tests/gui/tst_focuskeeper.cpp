// SPDX-License-Identifier: GPL-3.0-or-later
// Without a window manager nobody hands the focus back to the main window
// when a modal box or dialog closes; the editor does it itself.

#include "gui/FocusKeeper.h"
#include "gui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarvik;

class TestFocusKeeper : public QObject {
    Q_OBJECT
    QMainWindow* main = nullptr;
    QLineEdit* first = nullptr;

    static void closeModalSoon()
    {
        QTimer::singleShot(150, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X server");
        MessageBox::setScripted(false);
        InstallFocusKeeper();
        main = new QMainWindow;
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        first = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(new QLineEdit);
        main->setCentralWidget(central);
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        first->setFocus();
    }
    void cleanupTestCase() { delete main; }

    void messageBoxGivesTheFocusBack()
    {
        closeModalSoon();
        MessageBox::show("Error", "Value must be between 0 and 8", MsgIcon::Exclamation, MsgButtons::Ok);
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QTRY_COMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    }

    void modalDialogGivesTheFocusBack()
    {
        QDialog dialog(main);
        closeModalSoon();
        dialog.exec();
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QTRY_COMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    }

    // A dialog that is gone as soon as it has closed (made for one use):
    // the focus still comes back.
    void dialogGoneAtOnceGivesTheFocusBack()
    {
        {
            QDialog dialog(main);
            closeModalSoon();
            dialog.exec();
        }
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QTRY_COMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    }
};

QTEST_MAIN(TestFocusKeeper)
#include "tst_focuskeeper.moc"
