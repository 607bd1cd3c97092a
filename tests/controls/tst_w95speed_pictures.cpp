// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own pictures: the seven toolbar bitmaps, the two list markers
// and the icon, and how the toolbar buttons look with them.

#include "controls/W95speed.h"
#include "support/Screenshots.h"
#include "support/TestEnv.h"
#include "windows/Resources.h"

#include <QHBoxLayout>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

using namespace tarvik;

namespace {

// Checks the pictures twice: first as decoded images, then as real buttons paint them. The image
// tests turn pixels into sets of opaque colours and compare those with the constants here. The
// last test builds three rows of buttons, grabs the window and compares it pixel by pixel with the
// same glyph images. Olive is the key throughout: in a glyph it marks the background, and on a
// painted button it must have given way to the face colour.
const QRgb kOlive = qRgb(128, 128, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGray = qRgb(128, 128, 128);

// Forces alpha to full, so a pixel compares equal to qRgb() whatever the image format stores
// there. QRect's right() and bottom() are the last pixel inside, hence the inclusive loops:
// QRect(16, 0, 16, 16) covers x from 16 to 31. The rectangle must lie within the image.
QSet<QRgb> coloursIn(const QImage& img, const QRect& r)
{
    QSet<QRgb> set;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            set << (img.pixel(x, y) | 0xFF000000u);
    return set;
}

} // namespace

class TestW95speedPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::scriptDialogs();
        InitResources();
    }

    void toolbarBitmaps_data()
    {
        QTest::addColumn<QString>("name");
        // One row for each name, so a failure tells which bitmap is wrong.
        for (const QString& name : ToolbarGlyphNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void toolbarBitmaps()
    {
        QFETCH(QString, name);
        const QImage img = ToolbarGlyph(name);
        // Two 16 by 16 pictures side by side: the normal one on the left, the greyed one on the
        // right.
        QCOMPARE(img.size(), QSize(32, 16));
        QVERIFY(img.colorCount() > 0 && img.colorCount() <= 16); // 16 colours
        // Olive marks the pixels without glyph, as the lower-left pixel says.
        QCOMPARE(img.pixel(0, 15) | 0xFF000000u, kOlive);
        const QSet<QRgb> normal = coloursIn(img, QRect(0, 0, 16, 16));
        const QSet<QRgb> greyed = coloursIn(img, QRect(16, 0, 16, 16));
        // Olive and at least two more colours, so an empty picture fails.
        QVERIFY(normal.size() >= 3);
        QVERIFY(normal.contains(kOlive));
        QCOMPARE(greyed, (QSet<QRgb>{kOlive, kGray, kWhite}));
    }

    void toolbarBitmapsDiffer()
    {
        QSet<QByteArray> seen;
        for (const QString& name : ToolbarGlyphNames()) {
            // In RGB32 the bytes hold colours and not palette indexes, so two equal pictures with
            // differently ordered palettes still count as one. A row is 32 * 4 = 128 bytes without
            // padding that could differ.
            const QImage img = ToolbarGlyph(name).convertToFormat(QImage::Format_RGB32);
            seen << QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes()));
        }
        QCOMPARE(seen.size(), ToolbarGlyphNames().size());
        // An unknown name gives a null image, not a substitute picture.
        QVERIFY(ToolbarGlyph("nothing").isNull());
    }

    void markers()
    {
        const QImage alive = MarkerImage(false);
        const QImage dead = MarkerImage(true);
        QCOMPARE(alive.size(), QSize(13, 12));
        QCOMPARE(dead.size(), QSize(13, 12));
        QVERIFY(dead.colorCount() > 0 && dead.colorCount() <= 16);
        QCOMPARE(coloursIn(alive, alive.rect()), QSet<QRgb>{kWhite});
        // White in the top-left corner: the colour the list draws as clear.
        QCOMPARE(dead.pixel(0, 0) | 0xFF000000u, kWhite);
        QCOMPARE(coloursIn(dead, dead.rect()),
                 (QSet<QRgb>{kWhite, qRgb(255, 0, 0), qRgb(128, 0, 0), kGray}));
        // A diagonal cross: red on both diagonals near the middle.
        QCOMPARE(dead.pixel(3, 3) | 0xFF000000u, qRgb(255, 0, 0));
        // Column 9 mirrors column 3 about the middle column 6 of the 13, so this is the other arm
        // of the cross.
        QCOMPARE(dead.pixel(9, 3) | 0xFF000000u, qRgb(255, 0, 0));
    }

    void icon()
    {
        const QIcon icon = AppIcon();
        // The window system receives every size: only the small ones.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        QVERIFY(!icon.pixmap(32).toImage().isNull());
    }

    // A row of the seven buttons, enabled, disabled and pressed, at the
    // toolbar's size. With TARVIK_SCREENSHOT_DIR set, the picture is kept
    // there as w95speed-toolbar.png (and four times as large).
    void toolbarRowLooksRight()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        column->setSpacing(4);
        QList<QList<TWin95SpeedButton*>> rows;
        // Row 0 stays enabled, row 1 is disabled and row 2 is pressed further down.
        for (int r = 0; r < 3; ++r) {
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            QList<TWin95SpeedButton*> buttons;
            for (const QString& name : ToolbarGlyphNames()) {
                auto* b = new TWin95SpeedButton(&window);
                // A 16 pixel glyph centred in 25 pixels starts at (25 - 16) / 2 = 4 in whole
                // numbers, the offset checked below.
                b->setFixedSize(25, 25);
                b->setGlyph(ToolbarGlyph(name));
                b->setNumGlyphs(2);
                b->setEnabled(r != 1);
                row->addWidget(b);
                buttons << b;
            }
            row->addStretch();
            column->addLayout(row);
            rows << buttons;
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The buttons are held down while the window is grabbed; releasing them earlier would lose
        // the pressed look.
        for (auto* b : rows[2])
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
        const QImage shot = window.grab().toImage();
        QVERIFY(test::keepScreenshot(shot, "w95speed-toolbar"));
        QVERIFY(test::keepScreenshot(shot.scaled(shot.size() * 4), "w95speed-toolbar-x4"));
        for (auto* b : rows[2])
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 40));

        const QRgb face = window.palette().color(QPalette::Button).rgb() | 0xFF000000u;
        // Counts on seven glyph names, as each row holds one button for each name.
        for (int i = 0; i < 7; ++i) {
            // The buttons are children of the window, so their geometry is in the coordinates of
            // the grabbed picture, as long as one logical pixel is one image pixel.
            const QPoint up = rows[0][i]->geometry().topLeft();
            const QPoint off = rows[1][i]->geometry().topLeft();
            const QPoint down = rows[2][i]->geometry().topLeft();
            const QImage glyph = ToolbarGlyph(ToolbarGlyphNames()[i]).convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QRgb normal = glyph.pixel(x, y);
                    const QRgb greyed = glyph.pixel(16 + x, y);
                    // Centred at (4, 4), at (5, 5) when pressed; olive shows the face.
                    const QRgb wantUp = normal == kOlive ? face : normal;
                    QCOMPARE(shot.pixel(up + QPoint(4 + x, 4 + y)) | 0xFF000000u, wantUp);
                    QCOMPARE(shot.pixel(down + QPoint(5 + x, 5 + y)) | 0xFF000000u, wantUp);
                    // A disabled button takes its colours from the right half of the bitmap, 16
                    // pixels further on.
                    QCOMPARE(shot.pixel(off + QPoint(4 + x, 4 + y)) | 0xFF000000u,
                             greyed == kOlive ? face : greyed);
                }
        }
    }
};

QTEST_MAIN(TestW95speedPictures)
#include "tst_w95speed_pictures.moc"
