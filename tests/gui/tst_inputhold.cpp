// SPDX-License-Identifier: GPL-3.0-or-later
// While an input hold lives, the user's input to its window goes nowhere,
// however it is sent; another window takes its input, and the held window
// takes input again once the hold has ended, still active and not disabled.

#include "gui/InputHold.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

using namespace tarvik;

namespace {
struct Window {
    QWidget widget;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;
    explicit Window(const QString& title)
    {
        widget.setWindowTitle(title);
        auto* column = new QVBoxLayout(&widget);
        edit = new QLineEdit(&widget);
        button = new QPushButton(QStringLiteral("Press"), &widget);
        column->addWidget(edit);
        column->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }
};

// What the user does to a window; afterwards the window's line edit or its
// button tell whether it arrived.
using Gesture = std::function<void(Window&)>;
} // namespace

Q_DECLARE_METATYPE(Gesture)

class TestInputHold : public QObject {
    Q_OBJECT
private slots:
    void holdsOffTheWindowAlone_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::newRow("keys through the window system") << Gesture([](Window& w) {
            w.edit->setFocus();
            QTest::keyClick(w.widget.windowHandle(), Qt::Key_X);
        });
        QTest::newRow("keys straight to the field")
            << Gesture([](Window& w) { QTest::keyClicks(w.edit, QStringLiteral("x")); });
        QTest::newRow("mouse click on the button")
            << Gesture([](Window& w) { QTest::mouseClick(w.button, Qt::LeftButton); });
        QTest::newRow("Space on the focused button") << Gesture([](Window& w) {
            w.button->setFocus();
            QTest::keyClick(w.button, Qt::Key_Space);
        });
    }

    void holdsOffTheWindowAlone()
    {
        QFETCH(Gesture, gesture);
        auto arrived = [](const Window& w) { return !w.edit->text().isEmpty() || w.clicks > 0; };
        Window held(QStringLiteral("held")), other(QStringLiteral("other"));
        held.widget.move(0, 0);
        other.widget.move(300, 0);
        held.widget.show();
        other.widget.show();
        held.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&held.widget));
        {
            const InputHold hold(&held.widget);
            gesture(held);
            QVERIFY(!arrived(held));
            QVERIFY(held.widget.isEnabled());
            QVERIFY(held.widget.isActiveWindow());

            other.widget.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other.widget));
            gesture(other);
            QVERIFY(arrived(other));
            held.widget.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&held.widget));
        }
        gesture(held);
        QVERIFY(arrived(held));
    }

    // The windows beside it that it owns (a view of the same file) are held
    // with it; a dialog it owns (a box asking during the hold) is not.
    void holdsItsOwnWindowsButNotItsDialogs()
    {
        Window held(QStringLiteral("held"));
        Window view(QStringLiteral("view"));
        view.widget.setParent(&held.widget, Qt::Window);
        QDialog dialog(&held.widget);
        auto* answer = new QLineEdit(&dialog);
        held.widget.show();
        view.widget.move(300, 0);
        view.widget.show();
        dialog.move(0, 300);
        dialog.show();
        view.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view.widget));
        {
            const InputHold hold(&held.widget);
            QTest::mouseClick(view.button, Qt::LeftButton);
            view.edit->setFocus();
            QTest::keyClick(view.widget.windowHandle(), Qt::Key_X);
            QCOMPARE(view.clicks, 0);
            QVERIFY(view.edit->text().isEmpty());

            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClicks(answer, QStringLiteral("yes"));
            QCOMPARE(answer->text(), QStringLiteral("yes"));
        }
        QTest::mouseClick(view.button, Qt::LeftButton);
        QCOMPARE(view.clicks, 1);
    }
};

QTEST_MAIN(TestInputHold)
#include "tst_inputhold.moc"
