// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ImageList.h"

#include <QPainter>
#include <QTest>

using tarvik::ImageList;

namespace {

// Checks the image list by drawing its slots on a small canvas and reading back single pixels.
// picture() supplies the source, drawn() renders one slot, and the tests compare the result with
// three colours that differ from one another, so each pixel tells whether it came from the canvas,
// the picture or its key column.
const QRgb kBackground = qRgb(255, 0, 255);
const QRgb kPicture = qRgb(0, 0, 200);
const QRgb kKey = qRgb(0, 128, 0);

// A 4 × 3 picture: blue, with the key colour in its left column.
QImage picture()
{
    // This format has no alpha, so transparency in a drawn slot can only come from the list's
    // mask.
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(kPicture);
    for (int y = 0; y < 3; ++y)
        img.setPixel(0, y, kKey);
    return img;
}

// Draws slot `index` at (1, 1) on a 6 × 5 magenta canvas.
QImage drawn(const ImageList& list, int index)
{
    // The canvas is two pixels larger each way than a slot. Drawn at (1, 1), a slot covers x 1 to
    // 4 and y 1 to 3 and leaves a one-pixel border that shows any overdraw.
    QImage canvas(6, 5, QImage::Format_RGB32);
    canvas.fill(kBackground);
    QPainter p(&canvas);
    list.Draw(p, index, QPoint(1, 1));
    // Painting has to be finished before the canvas is handed out and compared.
    p.end();
    return canvas;
}

} // namespace

class TestImageList : public QObject {
    Q_OBJECT

private slots:
    void growsByEmptySlotsThatDrawNothing()
    {
        ImageList list(4, 3);
        QCOMPARE(list.Count(), 0);
        // AddEmptySlot returns the index of the new slot, so the first is 0 and the second 1.
        QCOMPARE(list.AddEmptySlot(), 0);
        QCOMPARE(list.AddEmptySlot(), 1);
        QCOMPARE(list.Count(), 2);
        QVERIFY(list.Picture(1).isNull());
        QImage blank(6, 5, QImage::Format_RGB32);
        blank.fill(kBackground);
        QCOMPARE(drawn(list, 1), blank);
        QCOMPARE(drawn(list, 7), blank); // a slot that does not exist
    }

    void drawsMaskedPixelsTransparently_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRgb>("keyPixel");   // where the key column lands
        QTest::addColumn<QRgb>("otherPixel"); // a plain picture pixel
        // Without a mask the key column is drawn like any other pixel.
        QTest::newRow("no mask") << "none" << kKey << kPicture;
        QTest::newRow("given mask") << "mask" << kBackground << kPicture;
        QTest::newRow("mask from colour") << "colour" << kBackground << kPicture;
        QTest::newRow("colour found with alpha ignored") << "colour-alpha" << kBackground << kPicture;
    }
    void drawsMaskedPixelsTransparently()
    {
        QFETCH(QString, kind);
        QFETCH(QRgb, keyPixel);
        QFETCH(QRgb, otherPixel);
        ImageList list(4, 3);
        const int slot = list.AddEmptySlot();
        if (kind == "none") {
            QVERIFY(list.Replace(slot, picture()));
        } else if (kind == "mask") {
            QImage mask(4, 3, QImage::Format_RGB32);
            // In a mask black keeps the picture and white lets the background through, so only the
            // white left column becomes transparent.
            mask.fill(Qt::black);
            for (int y = 0; y < 3; ++y)
                mask.setPixel(0, y, qRgb(255, 255, 255));
            QVERIFY(list.Replace(slot, picture(), mask));
        } else if (kind == "colour") {
            QVERIFY(list.ReplaceMasked(slot, picture(), QColor(kKey)));
        } else {
            QColor key(kKey);
            // The key has the picture's red, green and blue but another alpha; matching on all
            // four would find no pixel and leave the column opaque.
            key.setAlpha(10);
            QVERIFY(list.ReplaceMasked(slot, picture(), key));
        }
        QCOMPARE(list.HasMask(slot), kind != "none");
        const QImage out = drawn(list, slot);
        for (int y = 1; y <= 3; ++y) {
            // Canvas column 1 is the picture's column 0, the key; columns 2 and 4 are its columns
            // 1 and 3, the last.
            QCOMPARE(out.pixel(1, y), keyPixel);
            QCOMPARE(out.pixel(2, y), otherPixel);
            QCOMPARE(out.pixel(4, y), otherPixel);
        }
        // Nothing outside the slot's own size is touched.
        QCOMPARE(out.pixel(5, 1), kBackground);
        QCOMPARE(out.pixel(1, 4), kBackground);
        QCOMPARE(out.pixel(0, 0), kBackground);
    }

    void replacingFitsThePictureToTheSlotSize()
    {
        ImageList list(4, 3);
        const int slot = list.AddEmptySlot();
        QImage big(10, 10, QImage::Format_RGB32);
        big.fill(kPicture);
        QVERIFY(list.Replace(slot, big));
        QCOMPARE(list.Picture(slot).size(), QSize(4, 3));
        QImage small(2, 2, QImage::Format_RGB32);
        small.fill(kPicture);
        QVERIFY(list.Replace(slot, small));
        QCOMPARE(list.Picture(slot).pixel(1, 1), kPicture);
        // The 2 × 2 picture is neither stretched nor centred: it stays at the top left, and the
        // rest of the slot is black.
        QCOMPARE(list.Picture(slot).pixel(3, 2), qRgb(0, 0, 0));
        // A replace of the slot's mask goes with the picture: no mask now.
        QVERIFY(!list.HasMask(slot));
    }

    void refusesSlotsThatDoNotExist()
    {
        ImageList list(4, 3);
        QVERIFY(!list.Replace(0, picture()));
        QVERIFY(!list.ReplaceMasked(-1, picture(), QColor(kKey)));
        list.AddEmptySlot();
        // With one slot the only valid index is 0. An index equal to Count() is refused and does
        // not append a slot.
        QVERIFY(!list.Replace(1, picture()));
        QCOMPARE(list.Count(), 1);
    }
};

QTEST_MAIN(TestImageList)
#include "tst_imagelist.moc"
