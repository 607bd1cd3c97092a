// SPDX-License-Identifier: GPL-3.0-or-later
// The flat toolbar button: its painted faces, the mouse, groups, property
// clamping, the accelerator and colour changes.

#include "controls/W95speed.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <memory>

using namespace tarvik;

// Tests the flat button by what it paints and by what it reports. Every test gets a fresh host
// window with a palette of easily told colours; buttons are its children, are driven by simulated
// mouse and keyboard events, and are judged by grabbed pixels, FaceState and the click signals.
// The buttons share a latch pattern and a glyph cache that exist only while buttons live, so
// cleanup destroys the host first and then requires the live count to be zero and both shared
// objects to be gone.
Q_DECLARE_METATYPE(tarvik::TFaceState)

namespace {

// The colours all differ, so one pixel tells which part of the drawing reached it. The magenta of
// the parent shows where the button paints nothing at all.
const QRgb F = qRgb(192, 192, 192); // face
const QRgb H = qRgb(255, 255, 255); // highlight
const QRgb S = qRgb(128, 128, 128); // shadow
const QRgb K = qRgb(0, 0, 0);       // window frame
const QRgb M = qRgb(255, 0, 255);   // the parent's background
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Red = qRgb(255, 0, 0);

QPalette testPalette(QRgb face = F)
{
    QPalette p;
    p.setColor(QPalette::Button, QColor(face));
    p.setColor(QPalette::Light, QColor(H));
    p.setColor(QPalette::Dark, QColor(S));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Window, QColor(M));
    return p;
}

// Pictures side by side, picture k in one colour each, with an olive
// (transparent) bottom row.
QImage glyphBitmap(int pictures)
{
    // Picture k fills columns 16k to 16k + 15, and each has its own colour, so the colour seen on
    // a button tells which picture was chosen. Four colours allow for at most four pictures.
    const QRgb colours[] = {Blue, Green, Red, qRgb(255, 255, 0)};
    QImage img(16 * pictures, 16, QImage::Format_RGB32);
    for (int k = 0; k < pictures; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                img.setPixel(16 * k + x, y, y == 15 ? clOlive.rgb() : colours[k]);
    return img;
}

// A single blue picture with one black pixel at (2, 2).
QImage singleWithBlackPixel()
{
    QImage img = glyphBitmap(1);
    img.setPixel(2, 2, K);
    return img;
}

// A position counted from the button's top left corner and the exact colour expected there.
struct Pixel {
    QPoint at;
    QRgb colour;
};

} // namespace

// Test data columns travel as QVariant, which needs the list type to be declared to the meta-type
// system, as TFaceState is above.
Q_DECLARE_METATYPE(QList<Pixel>)

class TestW95speedButton : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> host;

    // The host owns the button and deletes it in cleanup. It is already visible when tests add
    // buttons, and a child added to a visible parent stays hidden until it is shown.
    TWin95SpeedButton* addButton(const QPoint& at = QPoint(10, 10))
    {
        auto* b = new TWin95SpeedButton(host.get());
        b->move(at);
        b->show();
        return b;
    }
    // What the user sees of a button: the window's pixels under it.
    QImage seen(TWin95SpeedButton* b) { return host->grab(b->geometry()).toImage(); }

private slots:
    void initTestCase() { test::scriptDialogs(); }

    // Waits until the window is exposed, so that tests do not send events to or grab a window that
    // is not on the screen yet.
    void init()
    {
        host = std::make_unique<QWidget>();
        host->setPalette(testPalette());
        host->setAutoFillBackground(true);
        host->resize(200, 100);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void cleanup()
    {
        // The reset deletes the host's buttons, and the checks after it depend on that order. A
        // button left alive by a test fails here, even if the test itself passed.
        host.reset();
        QCOMPARE(LiveButtonCount(), 0);
        QVERIFY(LatchPattern() == nullptr);
        QVERIFY(SharedGlyphCache() == nullptr);
    }

    void constructedAsAToolbarButton()
    {
        TWin95SpeedButton* b = addButton();
        QCOMPARE(b->size(), QSize(25, 25));
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b->Spacing(), 4);
        QCOMPARE(b->Margin(), -1);
        QCOMPARE(b->Layout(), blGlyphLeft);
        QCOMPARE(b->NumGlyphs(), 1);
        QCOMPARE(b->FaceState(), fcUp);
        QCOMPARE(LiveButtonCount(), 1);
        b->setToolTip("Open");
        // The help event is sent directly instead of resting the mouse on the button, which avoids
        // the tool tip delay; the text is then polled until it appears.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b, &help);
        QTRY_COMPARE(QToolTip::text(), QString("Open"));
        QToolTip::hideText();
    }

    // The face covers columns and rows 0 to 23 of the 25, so pixel 24 shows the parent. The
    // 16-pixel picture starts at 4,4 and ends at 19,19, where its olive bottom row lets the face
    // through: 19,18 is blue and 19,19 is grey.
    void paintsItsFaces_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<TFaceState>("face");
        QTest::addColumn<QList<Pixel>>("pixels");
        QTest::newRow("raised, glyph centred") << "up" << fcUp << QList<Pixel>{
            {{0, 0}, F}, {{1, 1}, H}, {{22, 1}, K}, {{1, 22}, K}, {{22, 22}, K},
            {{2, 2}, F}, {{21, 2}, S}, {{21, 21}, S}, {{23, 23}, F}, {{24, 24}, M},
            {{24, 3}, M}, {{4, 4}, Blue}, {{19, 18}, Blue}, {{19, 19}, F},
            {{3, 4}, F}, {{20, 18}, F}, {{4, 3}, F}};
        // The bevel colours trade sides and the picture moves one pixel right and down: its corner
        // goes from 4,4 to 5,5 and its transparent row from 19 to 20. With two pictures the
        // pressed face still uses the first.
        QTest::newRow("pressed, shifted by one") << "pressed" << fcDown << QList<Pixel>{
            {{0, 0}, F}, {{1, 1}, K}, {{22, 1}, H}, {{22, 22}, H}, {{2, 2}, S},
            {{21, 21}, F}, {{4, 4}, F}, {{5, 5}, Blue}, {{20, 19}, Blue}, {{20, 20}, F},
            {{24, 24}, M}};
        // With three pictures the third, red one serves the pressed face, at the same shifted
        // place.
        QTest::newRow("pressed, three pictures") << "pressed3" << fcDown << QList<Pixel>{
            {{5, 5}, Red}, {{20, 19}, Red}};
        // The checkered face is white where x + y is even and grey where it is odd: 3,3 is white
        // and 4,3 is grey. It shows through the transparent row as well, at 4,19 and 5,19. The
        // picture itself is not shifted, unlike in the pressed face.
        QTest::newRow("latched, checkered") << "latched" << fcLatched << QList<Pixel>{
            {{1, 1}, K}, {{2, 2}, S}, {{22, 22}, H}, {{22, 2}, H}, {{3, 3}, H},
            {{4, 3}, F}, {{21, 21}, H}, {{20, 21}, F}, {{4, 4}, Blue}, {{19, 18}, Blue},
            {{4, 19}, F}, {{5, 19}, H}};
        QTest::newRow("disabled, two pictures") << "disabled2" << fcDisabled << QList<Pixel>{
            {{1, 1}, H}, {{22, 22}, K}, {{4, 4}, Green}, {{19, 18}, Green}, {{19, 19}, F}};
        // With no second picture the disabled one is made from the first. The black pixel at 2,2
        // of the picture lands at 6,6 in the shadow colour, with a highlight copy one pixel right
        // and down at 7,7. The blue around it turns into plain face.
        QTest::newRow("disabled, one picture engraved") << "disabled1" << fcDisabled << QList<Pixel>{
            {{1, 1}, H}, {{4, 4}, F}, {{6, 6}, S}, {{7, 7}, H}, {{8, 8}, F}, {{19, 18}, F}};
    }
    void paintsItsFaces()
    {
        QFETCH(QString, setup);
        QFETCH(TFaceState, face);
        QFETCH(QList<Pixel>, pixels);
        TWin95SpeedButton* b = addButton();
        if (setup == "disabled1")
            b->setGlyph(singleWithBlackPixel());
        else
            b->setGlyph(glyphBitmap(setup == "pressed3" ? 3 : 2));
        // The button is held down while the picture is taken and let go after the checks.
        if (setup.startsWith("pressed"))
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        // The group index comes first, because a button with index 0 does not accept setDown.
        if (setup == "latched") {
            b->setGroupIndex(1);
            b->setDown(true);
        }
        if (setup.startsWith("disabled"))
            b->setEnabled(false);
        // The grab comes before the FaceState check because it makes the button paint.
        // mouseJourneys does the same before it asks for the disabled face.
        const QImage img = seen(b);
        QCOMPARE(b->FaceState(), face);
        for (const Pixel& p : pixels)
            QVERIFY2(img.pixel(p.at) == p.colour,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                    .arg(p.at.x()).arg(p.at.y())
                                    .arg(img.pixel(p.at), 0, 16).arg(p.colour, 0, 16)));
        if (setup.startsWith("pressed"))
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
    }

    // A journey is a list of steps with positions in button coordinates, and faces holds one
    // letter for each step. The button is 25 pixels wide, so 24 is still inside and 25 is outside.
    // A release clicks only if it happens inside after a left press; going out and coming back in
    // between does no harm. The right button neither presses nor ends a press.
    void mouseJourneys_data()
    {
        QTest::addColumn<QString>("journey");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("faces"); // face after each step: u(p), d(own)
        QTest::addColumn<int>("clicks");
        QTest::newRow("click") << "press 10 10, release 10 10" << true << "d u" << 1;
        QTest::newRow("drag off") << "press 10 10, move 40 10, release 40 10" << true << "d u u" << 0;
        QTest::newRow("drag off and back")
            << "press 10 10, move 40 10, move 12 12, release 12 12" << true << "d u d u" << 1;
        QTest::newRow("just past the right edge")
            << "press 10 10, move 25 10, release 25 10" << true << "d u u" << 0;
        QTest::newRow("last pixel is inside")
            << "press 10 10, move 24 24, release 24 24" << true << "d d u" << 1;
        QTest::newRow("above the top") << "press 10 10, move 10 -1, release 10 -1" << true << "d u u" << 0;
        QTest::newRow("right button") << "rpress 10 10, rrelease 10 10" << true << "u u" << 0;
        QTest::newRow("right button during a press")
            << "press 10 10, rpress 10 10, rrelease 10 10, release 10 10" << true << "d d d u" << 1;
        QTest::newRow("disabled") << "press 10 10, release 10 10" << false << "x x" << 0;
    }
    void mouseJourneys()
    {
        QFETCH(QString, journey);
        QFETCH(bool, enabled);
        QFETCH(QString, faces);
        QFETCH(int, clicks);
        TWin95SpeedButton* b = addButton();
        b->setGlyph(glyphBitmap(2));
        b->setEnabled(enabled);
        QList<TFaceState> facesAtClick;
        // The face is recorded inside the handler, since after the release it could no longer be
        // told whether it went up before or after the click was sent.
        connect(b, &TWin95SpeedButton::OnClick, b, [&] { facesAtClick << b->FaceState(); });
        const QStringList steps = journey.split(", ");
        const QStringList expectedFaces = faces.split(' ');
        // Guards the loop, which uses one index for both lists.
        QCOMPARE(steps.size(), expectedFaces.size());
        for (int i = 0; i < steps.size(); ++i) {
            const QStringList w = steps[i].split(' ');
            const QPoint at(w[1].toInt(), w[2].toInt());
            if (w[0] == "press")
                QTest::mousePress(b, Qt::LeftButton, {}, at);
            else if (w[0] == "rpress")
                QTest::mousePress(b, Qt::RightButton, {}, at);
            else if (w[0] == "move")
                QTest::mouseMove(b, at);
            else if (w[0] == "release")
                QTest::mouseRelease(b, Qt::LeftButton, {}, at);
            else
                QTest::mouseRelease(b, Qt::RightButton, {}, at);
            const TFaceState want = expectedFaces[i] == "d"   ? fcDown
                                    : expectedFaces[i] == "u" ? fcUp
                                                              : fcDisabled;
            // The letter x stands for a step whose face is not compared. A disabled button has to
            // show instead that it never starts to track the mouse.
            if (enabled)
                QCOMPARE(b->FaceState(), want);
            else
                QVERIFY(!b->Tracking());
        }
        QCOMPARE(facesAtClick.size(), clicks);
        for (TFaceState f : facesAtClick)
            QCOMPARE(f, fcUp); // the face is drawn up again before the click
        QVERIFY(!b->Tracking());
        // No painting has been forced since the button was disabled, so it is grabbed before the
        // face is read; the same is done after it is enabled again.
        if (!enabled) {
            seen(b);
            QCOMPARE(b->FaceState(), fcDisabled);
            b->setEnabled(true);
            seen(b);
            QCOMPARE(b->FaceState(), fcUp);
        }
    }

    // The clicks column lists button indices in the order they are clicked, and down holds the
    // final state of the three. In "two groups" the clicks 0, 2, 1 latch button 0, then button 2
    // in its own group, then button 1, which releases button 0: up, down, down.
    void groupsOfThree_data()
    {
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<bool>("allowAllUp");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<bool>>("down");
        QTest::newRow("one goes down") << QList<int>{1, 1, 1} << false << QList<int>{1}
                                       << QList<bool>{false, true, false};
        QTest::newRow("clicked again it stays") << QList<int>{1, 1, 1} << false << QList<int>{1, 1}
                                                << QList<bool>{false, true, false};
        QTest::newRow("another releases it") << QList<int>{1, 1, 1} << false << QList<int>{1, 0}
                                             << QList<bool>{true, false, false};
        QTest::newRow("all up allowed") << QList<int>{1, 1, 1} << true << QList<int>{1, 1}
                                        << QList<bool>{false, false, false};
        QTest::newRow("all up allowed, switching") << QList<int>{1, 1, 1} << true << QList<int>{1, 2}
                                                   << QList<bool>{false, false, true};
        // Buttons with the same negative index do not release one another, so 0 and 1 both end
        // down. A second click does not raise such a button either, as the next row shows.
        QTest::newRow("negative index: independent") << QList<int>{-1, -1, -1} << false
                                                     << QList<int>{0, 1}
                                                     << QList<bool>{true, true, false};
        QTest::newRow("negative index: stays down") << QList<int>{-1, -1, -1} << false
                                                    << QList<int>{0, 0}
                                                    << QList<bool>{true, false, false};
        QTest::newRow("two groups") << QList<int>{1, 1, 2} << false << QList<int>{0, 2, 1}
                                    << QList<bool>{false, true, true};
        QTest::newRow("push buttons") << QList<int>{0, 0, 0} << false << QList<int>{0, 1}
                                      << QList<bool>{false, false, false};
    }
    void groupsOfThree()
    {
        QFETCH(QList<int>, groups);
        QFETCH(bool, allowAllUp);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<bool>, down);
        QList<TWin95SpeedButton*> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons << addButton(QPoint(10 + 30 * i, 10));
            buttons[i]->setGlyph(glyphBitmap(2));
            buttons[i]->setGroupIndex(groups[i]);
        }
        // Set on one button after the indices are assigned, so the rows with all up allowed also
        // depend on the group passing the setting on: button 1 is the one clicked up again.
        buttons[0]->setAllowAllUp(allowAllUp);
        int clicked = 0;
        for (auto* b : buttons)
            connect(b, &TWin95SpeedButton::OnClick, b, [&] { ++clicked; });
        for (int i : clicks)
            QTest::mouseClick(buttons[i], Qt::LeftButton, {}, QPoint(12, 12));
        // OnClick is sent for each click, even for one that leaves a latched button as it was.
        QCOMPARE(clicked, clicks.size());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->Down(), down[i]);
            QCOMPARE(buttons[i]->FaceState(), down[i] ? fcLatched : fcUp);
        }
    }

    // A group is made of buttons with the same positive index and the same parent. The button
    // elsewhere has index 3 too but another parent, so it neither takes over AllowAllUp nor goes
    // up when b goes down.
    void groupSharesAllowAllUpAndDown()
    {
        auto* a = addButton();
        auto* b = addButton();
        auto* c = addButton();
        auto* loner = addButton(); // same index, but negative
        // Declared on the stack with the host as parent: it is destroyed at the end of the test,
        // takes its button with it and leaves the host's list of children before the host is
        // deleted.
        QWidget otherParent(host.get());
        auto* elsewhere = new TWin95SpeedButton(&otherParent);
        for (auto* x : {a, b, c, elsewhere})
            x->setGroupIndex(3);
        loner->setGroupIndex(-3);
        b->setAllowAllUp(true);
        QVERIFY(a->AllowAllUp() && c->AllowAllUp());
        QVERIFY(!elsewhere->AllowAllUp() && !loner->AllowAllUp());
        a->setDown(true);
        elsewhere->setDown(true);
        b->setDown(true);
        QVERIFY(!a->Down() && b->Down() && elsewhere->Down());
        b->setDown(false); // allowed now
        QVERIFY(!b->Down());

        // A push button, with its default index of 0, has no latched state, so setDown(true)
        // leaves it up.
        auto* push = addButton();
        push->setDown(true);
        QVERIFY(!push->Down());
        QCOMPARE(push->FaceState(), fcUp);
    }

    // Two clicks arrive in both rows. The push button treats the second press as an ordinary one
    // and sends no OnDblClick. The grouped button is already down at the second press, sends
    // OnDblClick once besides its two clicks, and stays down because all up is not allowed.
    void doubleClick_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("dblClicks");
        QTest::addColumn<bool>("down");
        QTest::newRow("push button") << 0 << 2 << 0 << false;
        QTest::newRow("toggle that went down") << 1 << 2 << 1 << true;
    }
    void doubleClick()
    {
        QFETCH(int, group);
        QFETCH(int, clicks);
        QFETCH(int, dblClicks);
        QFETCH(bool, down);
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        TWin95SpeedButton* b = addButton();
        b->setGroupIndex(group);
        QSignalSpy clicked(b, &TWin95SpeedButton::OnClick);
        QSignalSpy dbl(b, &TWin95SpeedButton::OnDblClick);
        // The events go to the host's window rather than to the button, so the position is in host
        // coordinates: a button of 25 pixels at 10,10 has its centre at 22,22.
        QTest::mouseDClick(host->windowHandle(), Qt::LeftButton, {}, b->geometry().center());
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(dbl.count(), dblClicks);
        QCOMPARE(b->Down(), down);
    }

    // NumGlyphs is brought into 1..4, so 7 becomes 4 and -3 becomes 1, but 0 is ignored and leaves
    // the 2 that came with the bitmap. Margin takes -1 and above; -5 is ignored and the earlier 2
    // remains.
    void numGlyphsAndMarginAreClamped_data()
    {
        QTest::addColumn<int>("numGlyphs");
        QTest::addColumn<int>("numGlyphsAfter");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("marginAfter");
        QTest::newRow("above four") << 7 << 4 << -5 << 2;
        QTest::newRow("negative") << -3 << 1 << -1 << -1;
        QTest::newRow("zero is ignored") << 0 << 2 << 0 << 0;
        QTest::newRow("in range") << 3 << 3 << 6 << 6;
    }
    void numGlyphsAndMarginAreClamped()
    {
        QFETCH(int, numGlyphs);
        QFETCH(int, numGlyphsAfter);
        QFETCH(int, margin);
        QFETCH(int, marginAfter);
        TWin95SpeedButton* b = addButton();
        // The glyph goes first because assigning it sets the number of pictures itself: a bitmap
        // of 32 by 16 gives 2. A margin of 2 is then set so that an ignored assignment can be told
        // from one that falls back to -1.
        b->setGlyph(glyphBitmap(2));
        b->setMargin(2);
        b->setNumGlyphs(numGlyphs);
        b->setMargin(margin);
        QCOMPARE(b->NumGlyphs(), numGlyphsAfter);
        QCOMPARE(b->Margin(), marginAfter);
        seen(b); // paints with whatever came out
    }

    // The letter after a single & is the accelerator, in either case and anywhere in the caption.
    // An & with nothing after it marks no letter, and a doubled one stands for the character
    // itself, so the D in "R&&D" does not click.
    void accelerator_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("upper case") << "&Open" << "O" << true << true;
        QTest::newRow("lower case") << "&Open" << "o" << true << true;
        QTest::newRow("other letter") << "&Open" << "p" << true << false;
        QTest::newRow("disabled") << "&Open" << "o" << false << false;
        QTest::newRow("inside the caption") << "Max &all" << "A" << true << true;
        QTest::newRow("& at the end") << "Open&" << "O" << true << false;
        QTest::newRow("no &") << "Open" << "O" << true << false;
        QTest::newRow("&& is a plain &") << "R&&D" << "D" << true << false;
    }
    void accelerator()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QFETCH(bool, clicks);
        TWin95SpeedButton* b = addButton();
        b->setCaption(caption);
        b->setEnabled(enabled);
        QSignalSpy clicked(b, &TWin95SpeedButton::OnClick);
        // The return value tells whether the button took the character, and it has to agree with
        // the number of clicks sent.
        QCOMPARE(b->DialogChar(typed[0]), clicks);
        QCOMPARE(clicked.count(), clicks ? 1 : 0);
    }

    void altKeyClicksTheButton()
    {
        TWin95SpeedButton* b = addButton();
        b->resize(80, 25);
        b->setCaption("&Open");
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        QSignalSpy clicked(b, &TWin95SpeedButton::OnClick);
        // The key goes to the host, because the button takes no focus and has to be found by its
        // caption. The count then stays at 1 through the other two attempts, with the button
        // disabled and with a caption that has no &.
        QTest::keyClick(host.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
        b->setEnabled(false);
        QTest::keyClick(host.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
        b->setEnabled(true);
        b->setCaption("Open");
        QTest::keyClick(host.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
    }

    void caption_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled, engraved") << false;
    }
    void caption()
    {
        QFETCH(bool, enabled);
        TWin95SpeedButton* b = addButton();
        b->resize(90, 25);
        // Without smoothing the glyphs of any font are drawn in the text
        // colours alone, so this holds for whichever font draws "Open".
        QFont unsmoothed = b->font();
        unsmoothed.setStyleStrategy(QFont::NoAntialias);
        b->setFont(unsmoothed);
        b->setCaption("Open");
        b->setEnabled(enabled);
        const QImage img = seen(b);
        QSet<QRgb> colours;
        // The area searched stays inside the bevel, whose own white, grey and black would
        // otherwise be counted as text colours. On a button 25 high the lower shadow line is at
        // row 21, so the rows stop at 20.
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 86; ++x)
                colours << img.pixel(x, y);
        // Enabled text is black; disabled text is grey over white.
        QCOMPARE(colours.contains(K), enabled);
        QCOMPARE(colours.contains(H), !enabled);
        if (!enabled)
            QVERIFY(colours.contains(S));
    }

    // StateImage gives -1 for a face whose picture has not been made. Painting makes it, a new
    // palette throws it away, and the next painting makes it again in the new colours. Pixel 10,19
    // lies in the transparent row of the glyph and 4,3 on a grey cell of the checkered face, so
    // both must follow the face colour.
    void paletteChangeRemakesThePictures()
    {
        TWin95SpeedButton* b = addButton();
        auto* latched = addButton(QPoint(50, 10));
        b->setGlyph(glyphBitmap(2));
        latched->setGlyph(glyphBitmap(2));
        latched->setGroupIndex(1);
        latched->setDown(true);
        QCOMPARE(seen(b).pixel(10, 19), F);
        QCOMPARE(seen(latched).pixel(4, 3), F);
        QVERIFY(b->ButtonGlyph().StateImage(fcUp) != -1);

        const QRgb newFace = qRgb(200, 220, 180);
        host->setPalette(testPalette(newFace));
        // This has to be asked before the next grab, which would make the picture again and hide
        // whether it was dropped.
        QCOMPARE(b->ButtonGlyph().StateImage(fcUp), -1);
        const QImage after = seen(b);
        QCOMPARE(after.pixel(10, 19), newFace); // the glyph's transparent row
        QCOMPARE(after.pixel(3, 4), newFace);
        QCOMPARE(seen(latched).pixel(4, 3), newFace); // the checkered face too
        // The white cells of the pattern come from the highlight colour, which is the same in both
        // palettes.
        QCOMPARE(seen(latched).pixel(3, 3), H);
    }

    void applicationPaletteChangeRemakesThePictures()
    {
        const QPalette saved = QApplication::palette();
        {
            // The inner block destroys this button before the saved palette is put back. Having no
            // parent it takes its colours from the application, not from the host.
            TWin95SpeedButton plain; // a window of its own, with the application's colours
            plain.setGlyph(glyphBitmap(2));
            plain.grab();
            QVERIFY(plain.ButtonGlyph().StateImage(fcUp) != -1);
            QApplication::setPalette(testPalette(qRgb(10, 90, 10)));
            // Polled, since the palette change may reach the button only through the event loop.
            QTRY_COMPARE(plain.ButtonGlyph().StateImage(fcUp), -1);
            QCOMPARE(plain.grab().toImage().pixel(10, 19), qRgb(10, 90, 10));
        }
        QApplication::setPalette(saved);
    }

    // The pattern is made when a latched face is first painted and belongs to all the buttons
    // together. It outlives a, the button that needed it, as long as b exists, and goes with the
    // last one.
    void latchPatternLivesWithTheButtons()
    {
        // The host is removed so that the count starts from zero and the two buttons made here are
        // the only ones alive.
        host.reset();
        QCOMPARE(LiveButtonCount(), 0);
        auto a = std::make_unique<TWin95SpeedButton>();
        auto b = std::make_unique<TWin95SpeedButton>();
        QCOMPARE(LiveButtonCount(), 2);
        QVERIFY(LatchPattern() == nullptr);
        // Painting a raised face must not create the pattern; the same call after setDown does.
        a->grab();
        QVERIFY(LatchPattern() == nullptr); // made on first need only
        a->setGroupIndex(1);
        a->setDown(true);
        a->grab();
        QVERIFY(LatchPattern() != nullptr);
        QCOMPARE(LatchPattern()->size(), QSize(8, 8));
        a.reset();
        QVERIFY(LatchPattern() != nullptr);
        b.reset();
        QCOMPARE(LiveButtonCount(), 0);
        QVERIFY(LatchPattern() == nullptr);
        init(); // cleanup expects a host
    }
};

QTEST_MAIN(TestW95speedButton)
#include "tst_w95speed_button.moc"
