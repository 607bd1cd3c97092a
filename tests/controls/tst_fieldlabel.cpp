// SPDX-License-Identifier: GPL-3.0-or-later
// A label lined up with the field beside it: the label's text and the
// field's text stand on one baseline, read back from the screen. Label and
// field show the same digits in the same font, so their ink rows must match.

#include "controls/FieldLabel.h"
#include "controls/NumCtrl.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>

using namespace tarvik;

namespace {

// The first and last rows of ink in an area of a picture.
std::pair<int, int> inkRows(const QImage& image, const QRect& area)
{
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

QRect devicePixels(const QWidget* w, const QWidget* top, const QRect& r, qreal dpr)
{
    const QPoint tl = w->mapTo(top, r.topLeft());
    return QRect(qRound(tl.x() * dpr), qRound(tl.y() * dpr), int(r.width() * dpr), int(r.height() * dpr));
}

} // namespace

class TestFieldLabel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::scriptDialogs(); }
    void labelMeetsTheFieldsBaseline_data();
    void labelMeetsTheFieldsBaseline();
};

void TestFieldLabel::labelMeetsTheFieldsBaseline_data()
{
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("otherParent");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("fieldHeight");
    QTest::newRow("numeric field, as in the main window") << true << false << 12 << 20;
    QTest::newRow("numeric field in a group") << true << true << 12 << 20;
    QTest::newRow("numeric field, tall") << true << false << 12 << 30;
    QTest::newRow("plain edit") << false << false << 12 << 21;
    QTest::newRow("plain edit in a group") << false << true << 12 << 21;
}

void TestFieldLabel::labelMeetsTheFieldsBaseline()
{
    QFETCH(bool, numeric);
    QFETCH(bool, otherParent);
    QFETCH(int, pixelSize);
    QFETCH(int, fieldHeight);

    QWidget window;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    window.setFont(font);
    window.resize(240, 120);
    auto* group = new QFrame(&window);
    group->setGeometry(10, 17, 200, 90);

    QLineEdit* field = nullptr;
    if (numeric) {
        auto* num = new TNumEdit(group);
        num->setNumericType(ntGeneral);
        num->setDecimals(0);
        num->setMax(100);
        num->setValidate(true);
        num->setValue(30);
        field = num;
    } else {
        field = new QLineEdit(QStringLiteral("30"), group);
    }
    field->setGeometry(90, 21, 60, fieldHeight);
    QCOMPARE(field->text(), QStringLiteral("30"));

    auto* label = new QLabel(QStringLiteral("30"), otherParent ? &window : group);
    label->move(otherParent ? 20 : 10, 60); // well off the field's line
    label->adjustSize();
    AlignLabelWithField(label, field);
    QCOMPARE(label->x(), otherParent ? 20 : 10);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const auto labelInk = inkRows(shot, devicePixels(label, &window, label->rect(), dpr));
    const QRect inside = field->rect().adjusted(3, 2, -3, -2);
    const auto fieldInk = inkRows(shot, devicePixels(field, &window, inside, dpr));
    QVERIFY(labelInk.first >= 0 && fieldInk.first >= 0);
    // The baseline: digits rest on it. Places are whole points, so at a
    // fractional scale factor the two may still differ by a device pixel.
    const int slack = dpr == std::floor(dpr) ? 0 : 1;
    QVERIFY2(qAbs(labelInk.second - fieldInk.second) <= slack,
             qPrintable(QStringLiteral("%1 and %2").arg(labelInk.second).arg(fieldInk.second)));
    QVERIFY(qAbs(labelInk.first - fieldInk.first) <= slack);

    // The field being edited keeps its text where it was, so the label
    // stays lined up.
    if (numeric) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
        field->deselect();
        field->setCursorPosition(0);
        QApplication::processEvents();
        const QImage editing = window.grab().toImage();
        QRect digits = devicePixels(field, &window, inside, dpr);
        digits.setLeft(digits.left() + int(3 * dpr)); // clear of the text cursor
        const auto editingInk = inkRows(editing, digits);
        QCOMPARE(editingInk.second, fieldInk.second);
    }
}

QTEST_MAIN(TestFieldLabel)
#include "tst_fieldlabel.moc"
