// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph pictures of the toolbar buttons: the bit pool, the shared lists
// and their freeing, the pictures made per face state.

#include "controls/W95speedGlyph.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace tarvik;

// Lets TFaceState be carried in a QVariant, which the "state" column of
// eachStateTakesItsPicture_data needs. The macro has to stand at global scope, hence the qualified
// name.
Q_DECLARE_METATYPE(tarvik::TFaceState)

namespace {

// kFace and kShadow differ from each other and from the colours of pictureColour(), so a single
// pixel tells whether it came from the bitmap or from the system colours.
const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);

SystemColors colors(const QColor& face = kFace)
{
    SystemColors c;
    c.BtnFace = face;
    c.BtnShadow = kShadow;
    c.BtnHighlight = Qt::white;
    c.WindowFrame = Qt::black;
    c.BtnText = Qt::black;
    return c;
}

// Picture k of the fixture is filled with this colour, except its bottom
// row, which is olive (the transparent colour).
QColor pictureColour(int k)
{
    // There is no range check: k must be 0 to 3, which limits glyphBitmap() to four pictures.
    static const QColor colours[] = {QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 0, 0),
                                     QColor(255, 255, 0)};
    return colours[k];
}

// Lays the pictures side by side, so glyphBitmap(2) is 32 x 16 and SetSource() counts two glyphs
// in it. The olive bottom row includes the lower left pixel, the one a TButtonGlyph takes its
// transparent colour from.
QImage glyphBitmap(int pictures, int size = 16)
{
    QImage img(size * pictures, size, QImage::Format_RGB32);
    for (int k = 0; k < pictures; ++k)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                img.setPixel(k * size + x, y,
                             (y == size - 1 ? clOlive : pictureColour(k)).rgb());
    return img;
}

} // namespace

// The tests climb from the bit pool to the glyph list that tracks its used slots with one, then to
// the shared cache with one list per picture size, and last to TButtonGlyph, which draws on the
// three. When several fail together, start with the topmost.
class TestW95speedGlyph : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::scriptDialogs(); }
    // Runs after each test function and data row, when the test's local glyphs are already
    // destroyed. A picture list or glyph left behind keeps the cache alive and fails here, so no
    // test can start with another's lists.
    void cleanup() { QVERIFY(SharedGlyphCache() == nullptr); }

    // ------------------------------------------------------------ TBitPool

    void bitPoolBlockGrowsOnlyAcrossWordBoundaries_data()
    {
        // Resizes from "from" to "to" bits. "bytes" is the new count rounded up to 16-bit words:
        // 17 bits need two words, 4 bytes.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("sameBlock");
        QTest::newRow("16 to 17 takes 4 bytes") << 16 << 17 << 4 << false;
        QTest::newRow("17 to 32 keeps its block") << 17 << 32 << 4 << true;
        QTest::newRow("1 to 16 keeps its block") << 1 << 16 << 2 << true;
        // 33 bits take three words and 17 take two, so the block is replaced. The address can be
        // relied on to differ only if the new block is allocated before the old one is freed;
        // resizing in place would fail this row.
        QTest::newRow("33 to 17 shrinks") << 33 << 17 << 4 << false;
        QTest::newRow("16 to 0 frees it") << 16 << 0 << 0 << false;
        QTest::newRow("negative counts as 0") << 16 << -5 << 0 << false;
    }
    void bitPoolBlockGrowsOnlyAcrossWordBoundaries()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, bytes);
        QFETCH(bool, sameBlock);
        TBitPool pool;
        pool.Resize(from);
        // Marks bits 0, 3, 6 and so on, a pattern that shows both lost bits and stray ones after
        // the resize.
        for (int i = 0; i < from; i += 3)
            pool.SetBit(i, true);
        const quint16* before = pool.Words();
        pool.Resize(to);
        // A negative size is expected to read back as 0, not as the number passed in.
        QCOMPARE(pool.BitCount(), std::max(to, 0));
        QCOMPARE(pool.BlockBytes(), bytes);
        QCOMPARE(pool.Words() == before, sameBlock);
        // No words means no block: the pointer is null exactly when the byte size is 0.
        QCOMPARE(pool.Words() == nullptr, bytes == 0);
        // Kept bits survive, new bits are 0.
        for (int i = 0; i < pool.BitCount(); ++i)
            QCOMPARE(pool.TestBit(i), i < from && i % 3 == 0);
    }

    void firstClearStopsAtBitCount_data()
    {
        QTest::addColumn<int>("bitCount");
        QTest::addColumn<QList<int>>("setBits");
        QTest::addColumn<int>("firstClear");
        QList<int> first20, first16, all40but33;
        for (int i = 0; i < 20; ++i)
            first20 << i;
        for (int i = 0; i < 16; ++i)
            first16 << i;
        for (int i = 0; i < 40; ++i)
            if (i != 33)
                all40but33 << i;
        // 20 bits occupy two words, leaving bits 20 to 31 clear but outside the count. A search
        // that looks at whole words would answer 20 instead of -1.
        QTest::newRow("all 20 set, word still has room") << 20 << first20 << -1;
        // The first word has no clear bit, so the search must go on to bit 0 of the second word,
        // which is 16 and still below the count of 17.
        QTest::newRow("full first word, 17 bits") << 17 << first16 << 16;
        QTest::newRow("full first word, 16 bits") << 16 << first16 << -1;
        QTest::newRow("lowest clear wins") << 20 << QList<int>{0, 1, 3, 4} << 2;
        // Bit 33 is bit 1 of the third word (2 * 16 + 1), so two full words are passed over first.
        QTest::newRow("third word") << 40 << all40but33 << 33;
        QTest::newRow("empty pool") << 0 << QList<int>{} << -1;
    }
    void firstClearStopsAtBitCount()
    {
        QFETCH(int, bitCount);
        QFETCH(QList<int>, setBits);
        QFETCH(int, firstClear);
        TBitPool pool;
        pool.Resize(bitCount);
        for (int bit : setBits)
            pool.SetBit(bit, true);
        QCOMPARE(pool.FirstClear(), firstClear);
    }

    // Reads and writes are bounded by the allocated block, not by BitCount(); FirstClear() is
    // bounded by the count.
    void bitsOutsideTheBlockAreIgnored()
    {
        TBitPool pool;
        pool.SetBit(0, true); // no block at all
        QVERIFY(!pool.TestBit(0));
        pool.Resize(20);
        pool.SetBit(31, true); // inside the block, above the count
        QVERIFY(pool.TestBit(31));
        // 20 bits give a block of 32, so 32 is the first index past its end and -1 lies before its
        // start. Both writes must be dropped without touching a neighbouring bit.
        pool.SetBit(32, true);
        pool.SetBit(-1, true);
        QVERIFY(!pool.TestBit(32));
        QVERIFY(!pool.TestBit(-1));
        // Bit 0 is still clear, so none of the out-of-range writes landed on it.
        QCOMPARE(pool.FirstClear(), 0);
    }

    // ------------------------------------------------------------ TGlyphList

    void glyphListReusesFreedSlotsLowestFirst()
    {
        TGlyphList list(16, 16);
        const QImage img = glyphBitmap(1);
        QCOMPARE(list.AddImage(img), 0);
        QCOMPARE(list.AddImage(img), 1);
        QCOMPARE(list.AddMaskedImage(img, clOlive), 2);
        QCOMPARE(list.LiveCount(), 3);
        // Slot 2 is freed before slot 0, yet 0 must be handed out first below: the lowest free
        // slot wins, not the one freed earliest.
        list.ReleaseSlot(2);
        list.ReleaseSlot(0);
        list.ReleaseSlot(0); // not in use any more: left alone
        list.ReleaseSlot(9);
        // Three slots less two real releases. Had the second release of slot 0 or the one of slot
        // 9 been counted, this would be lower.
        QCOMPARE(list.LiveCount(), 1);
        QCOMPARE(list.AddImage(img), 0);
        QCOMPARE(list.AddImage(img), 2);
        // Count() includes freed slots, LiveCount() does not. Refilling 0 and 2 therefore leaves
        // it at 3, and it grows only once no slot is free.
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.AddImage(img), 3);
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list.UsedSlots().BitCount(), 4);
        // Slot 2 first held the picture added with a mask. A mask left over from it would cut
        // holes in the new picture.
        QVERIFY(list.HasMask(2) == false); // the reused slot took the new picture's (no) mask
    }

    // ------------------------------------------------------------ the cache

    void glyphsOfOneSizeShareOneList()
    {
        auto a = std::make_unique<TButtonGlyph>();
        auto b = std::make_unique<TButtonGlyph>();
        auto c = std::make_unique<TButtonGlyph>();
        // a's bitmap is 32 x 16 and b's 16 x 16, but both are cut into 16 x 16 pictures. Lists are
        // shared by picture size, not by bitmap size.
        a->SetSource(glyphBitmap(2));
        b->SetSource(glyphBitmap(1));
        c->SetSource(glyphBitmap(1, 24));
        // Pictures are made on demand: a glyph joins a list when a state is first asked for, not
        // when its bitmap is set.
        a->ImageForState(fcUp, colors());
        b->ImageForState(fcUp, colors());
        c->ImageForState(fcUp, colors());
        QVERIFY(a->ImageList() != nullptr);
        QCOMPARE(a->ImageList(), b->ImageList());
        QVERIFY(c->ImageList() != a->ImageList());
        QCOMPARE(c->ImageList()->Width(), 24);
        QCOMPARE(SharedGlyphCache()->ListCount(), 2);
        QCOMPARE(a->ImageList()->LiveCount(), 2);
        // Both up pictures look the same, yet each glyph has its own slot, so one can release its
        // picture without taking the other's.
        QVERIFY(a->StateImage(fcUp) != b->StateImage(fcUp));
    }

    void remadePicturesReuseSlotsWithoutGrowth()
    {
        TButtonGlyph a, b;
        a.SetSource(glyphBitmap(2));
        b.SetSource(glyphBitmap(2));
        // The calls alternate, so a's slots lie between b's: a gets 0, 2 and 4, b gets 1, 3 and 5.
        // Dropping a's pictures then leaves gaps in the list, not a free tail.
        for (TFaceState s : {fcUp, fcDisabled, fcLatched}) {
            a.ImageForState(s, colors());
            b.ImageForState(s, colors());
        }
        TGlyphList* list = a.ImageList();
        QCOMPARE(list->Count(), 6);
        // The raw pointer in list stays valid only because b still has pictures there; without
        // them the list would be deleted with a's last picture.
        a.DropImages(); // b still holds pictures: the list stays
        QCOMPARE(SharedGlyphCache()->ListCount(), 1);
        QCOMPARE(list->LiveCount(), 3);
        for (TFaceState s : {fcUp, fcDisabled, fcLatched})
            a.ImageForState(s, colors());
        QCOMPARE(a.ImageList(), list);
        // The three new pictures went into the gaps, so the list still has six slots.
        QCOMPARE(list->Count(), 6);
        QCOMPARE(list->LiveCount(), 6);
    }

    void listAndCacheGoWithTheirLastUser()
    {
        auto a = std::make_unique<TButtonGlyph>();
        auto b = std::make_unique<TButtonGlyph>();
        // Constructing a glyph is enough to make the cache, before there is any list in it.
        QVERIFY(SharedGlyphCache() != nullptr);
        QVERIFY(SharedGlyphCache()->IsEmpty());
        a->SetSource(glyphBitmap(1));
        b->SetSource(glyphBitmap(1, 24));
        a->ImageForState(fcUp, colors());
        b->ImageForState(fcUp, colors());
        QCOMPARE(SharedGlyphCache()->ListCount(), 2);
        a->SetSource(glyphBitmap(2)); // drops a's pictures: its list goes
        QVERIFY(a->ImageList() == nullptr);
        QCOMPARE(SharedGlyphCache()->ListCount(), 1);
        a.reset(); // the cache still holds b's list
        QVERIFY(SharedGlyphCache() != nullptr);
        // Dropping the last pictures deletes the list but not the cache. The cache goes when a
        // glyph is destroyed while no list is left, as b.reset() shows.
        b->DropImages();
        QVERIFY(SharedGlyphCache()->IsEmpty());
        QVERIFY(SharedGlyphCache() != nullptr);
        b.reset();
        QVERIFY(SharedGlyphCache() == nullptr);

        // A glyph outliving the cache makes it again when it first paints.
        auto c = std::make_unique<TButtonGlyph>();
        { TButtonGlyph passing; }
        // c is still alive, but the passing glyph was destroyed with no list in the cache, so the
        // cache went with it. Living glyphs do not keep it by themselves, and code must not hold
        // on to the pointer.
        QVERIFY(SharedGlyphCache() == nullptr);
        c->SetSource(glyphBitmap(1));
        c->ImageForState(fcUp, colors());
        QVERIFY(SharedGlyphCache() != nullptr);
        QCOMPARE(SharedGlyphCache()->ListCount(), 1);
    }

    // ------------------------------------------------------------ TButtonGlyph

    void bitmapSizeSetsTheGlyphCount_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("count");
        // A width that is a whole multiple of the height sets the count to width / height, up to
        // 4. 80 / 16 is 5, too many, and gives 1. 20 is no multiple of 16, so the earlier count
        // stays.
        QTest::newRow("32 x 16") << QSize(32, 16) << 2;
        QTest::newRow("16 x 16") << QSize(16, 16) << 1;
        QTest::newRow("48 x 16") << QSize(48, 16) << 3;
        QTest::newRow("64 x 16") << QSize(64, 16) << 4;
        QTest::newRow("80 x 16 is one") << QSize(80, 16) << 1;
        QTest::newRow("20 x 16 leaves it") << QSize(20, 16) << 3;
        // A null image: its height of 0 must not be divided by.
        QTest::newRow("no height leaves it") << QSize(0, 0) << 3;
    }
    void bitmapSizeSetsTheGlyphCount()
    {
        QFETCH(QSize, size);
        QFETCH(int, count);
        TButtonGlyph g;
        // Starts from 3 so that the rows that leave the count alone can be told from those that
        // set it to 1.
        g.SetGlyphCount(3);
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        g.SetSource(img);
        QCOMPARE(g.GlyphCount(), count);
        // Counts below 1 are ignored, so the value taken from the bitmap stands.
        g.SetGlyphCount(0);
        g.SetGlyphCount(-2);
        QCOMPARE(g.GlyphCount(), count);
    }

    void eachStateTakesItsPicture_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<TFaceState>("state");
        QTest::addColumn<int>("picture");   // which picture of the bitmap is shown
        QTest::addColumn<bool>("masked");
        QTest::addColumn<bool>("sameAsUp"); // shares the up state's slot
        // The bitmap holds up, disabled, down and latched in that order. A state whose picture is
        // missing falls back to picture 0; down then shares the up slot, while latched needs a
        // slot of its own because it is stored with a mask.
        QTest::newRow("2: up") << 2 << fcUp << 0 << false << true;
        QTest::newRow("2: down shows up") << 2 << fcDown << 0 << false << true;
        QTest::newRow("2: disabled") << 2 << fcDisabled << 1 << false << false;
        QTest::newRow("2: latched") << 2 << fcLatched << 0 << true << false;
        QTest::newRow("3: down") << 3 << fcDown << 2 << false << false;
        QTest::newRow("3: latched shows up") << 3 << fcLatched << 0 << true << false;
        QTest::newRow("4: latched") << 4 << fcLatched << 3 << true << false;
        QTest::newRow("1: down shows up") << 1 << fcDown << 0 << false << true;
    }
    void eachStateTakesItsPicture()
    {
        QFETCH(int, pictures);
        QFETCH(TFaceState, state);
        QFETCH(int, picture);
        QFETCH(bool, masked);
        QFETCH(bool, sameAsUp);
        TButtonGlyph g;
        g.SetSource(glyphBitmap(pictures));
        // The up picture is made first so that its slot is there to compare with, whatever state
        // the row asks for.
        const int up = g.ImageForState(fcUp, colors());
        const int slot = g.ImageForState(state, colors());
        QCOMPARE(slot == up, sameAsUp);
        QCOMPARE(g.ImageForState(state, colors()), slot); // cached
        const TGlyphList* list = g.ImageList();
        QCOMPARE(list->HasMask(slot), masked);
        const QImage shown = list->Picture(slot);
        QCOMPARE(shown.size(), QSize(16, 16));
        QCOMPARE(QColor(shown.pixel(5, 5)), pictureColour(picture));
        // The transparent bottom row: the face colour, or kept and masked.
        const QImage drawn = list->DrawnPicture(slot);
        if (masked) {
            // Row 15 is the transparent one and row 14 the last filled one, so the pair pins the
            // edge of the mask.
            QCOMPARE(qAlpha(drawn.pixel(5, 15)), 0);
            QCOMPARE(qAlpha(drawn.pixel(5, 14)), 255);
        } else {
            // Without a mask, transparent pixels are already replaced by the face colour in the
            // stored picture. It is therefore tied to the colours it was made with.
            QCOMPARE(QColor(shown.pixel(5, 15)), kFace);
        }
    }

    void disabledSinglePictureIsEngraved_data()
    {
        QTest::addColumn<bool>("monochrome");
        QTest::newRow("colour bitmap") << false;
        QTest::newRow("monochrome bitmap") << true;
    }
    // With no disabled picture in the bitmap, one is made from picture 0: dark pixels turn to the
    // shadow colour, with a highlight copy one pixel right and down, and the rest becomes the face
    // colour.
    void disabledSinglePictureIsEngraved()
    {
        QFETCH(bool, monochrome);
        // 5 x 5: black pixels at (1,1) and (2,1) and at (4,4) in the corner;
        // every other pixel is light (white or yellow).
        QImage src(5, 5, QImage::Format_RGB32);
        src.fill(Qt::white);
        // Yellow is light but not the transparent colour. It must still come out as face colour,
        // so lightness decides here and not transparency alone.
        if (!monochrome)
            src.setPixel(3, 3, qRgb(255, 255, 0));
        src.setPixel(1, 1, qRgb(0, 0, 0));
        src.setPixel(2, 1, qRgb(0, 0, 0));
        src.setPixel(4, 4, qRgb(0, 0, 0));
        // Converted only after the pixels are set, because setPixel() on a Format_Mono image takes
        // a colour index instead of an RGB value.
        if (monochrome)
            src = src.convertToFormat(QImage::Format_Mono);
        TButtonGlyph g;
        g.SetSource(src);
        QCOMPARE(g.TransparentColor(), clWhite);
        const int slot = g.ImageForState(fcDisabled, colors());
        const QImage pic = g.ImageList()->Picture(slot);
        const QRgb F = kFace.rgb(), S = kShadow.rgb(), W = qRgb(255, 255, 255);
        // Black at (1,1) and (2,1) gives S there and W at (2,2) and (3,2). The highlight of the
        // corner pixel (4,4) would fall on (5,5), outside the picture, and is cut off.
        const QRgb expected[5][5] = {
            {F, F, F, F, F},
            {F, S, S, F, F},
            {F, F, W, W, F},
            {F, F, F, F, F},
            {F, F, F, F, S},
        };
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                QVERIFY2(pic.pixel(x, y) == expected[y][x],
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        QVERIFY(!g.ImageList()->HasMask(slot));
    }

    void transparentColourIsTheLowerLeftPixel()
    {
        QImage img = glyphBitmap(2);
        // Recolours only the lower left pixel. Olive remains in the rest of the row, where it must
        // now be drawn as an ordinary colour.
        img.setPixel(0, 15, qRgb(255, 0, 255));
        TButtonGlyph g;
        g.SetSource(img);
        QCOMPARE(g.TransparentColor(), QColor(255, 0, 255));
        const int slot = g.ImageForState(fcUp, colors());
        QCOMPARE(QColor(g.ImageList()->Picture(slot).pixel(0, 15)), kFace);
        QCOMPARE(QColor(g.ImageList()->Picture(slot).pixel(1, 15)), clOlive); // not transparent now
    }

    void editedBitmapDropsPicturesAndNotifies()
    {
        TButtonGlyph g;
        g.SetSource(glyphBitmap(2));
        g.ImageForState(fcUp, colors());
        // Set up after SetSource(), so that only signals from the edit are counted.
        QSignalSpy changed(&g, &TButtonGlyph::OnChange);
        g.EditSource([](QImage& img) {
            img.fill(qRgb(0, 0, 255));
            img.setPixel(0, 15, qRgb(0, 255, 255));
        });
        QCOMPARE(changed.count(), 1);
        // StateImage() just looks up the slot, with -1 for no picture made yet; ImageForState() is
        // the call that makes one.
        QCOMPARE(g.StateImage(fcUp), -1);
        QVERIFY(g.ImageList() == nullptr);
        QCOMPARE(g.TransparentColor(), QColor(0, 255, 255));
        // Another face colour than before: the picture must be built anew from the edited bitmap
        // and these colours.
        const int slot = g.ImageForState(fcUp, colors(QColor(10, 20, 30)));
        QCOMPARE(QColor(g.ImageList()->Picture(slot).pixel(0, 15)), QColor(10, 20, 30));
        QCOMPARE(QColor(g.ImageList()->Picture(slot).pixel(3, 3)), QColor(0, 0, 255));
    }

    void placesGlyphAndCaption_data()
    {
        // Layouts 0 to 3 are glyph left, right, top and bottom. A margin of -1 centres the
        // contents; otherwise it is the distance from the side the layout names.
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("glyph");
        // Client 22 x 22 at (1, 1), glyph 16 x 16.
        QTest::newRow("no caption: centred") << 0 << -1 << 4 << "" << QPoint(4, 4);
        QTest::newRow("no caption, spacing computed") << 0 << -1 << -1 << "" << QPoint(4, 4);
        QTest::newRow("margin 0 left") << 0 << 0 << 4 << "" << QPoint(1, 4);
        // The client covers 1 to 22, so the right layout puts the glyph at 1 + 22 - 16 - 2 = 5.
        // Centring, used across the axis too, gives 1 + (22 - 16) / 2 = 4.
        QTest::newRow("margin 2 right") << 1 << 2 << 4 << "" << QPoint(5, 4);
        QTest::newRow("margin 2 top") << 2 << 2 << 4 << "" << QPoint(4, 3);
        QTest::newRow("margin 2 bottom") << 3 << 2 << 4 << "" << QPoint(4, 5);
    }
    void placesGlyphAndCaption()
    {
        QFETCH(int, layout);
        QFETCH(int, margin);
        QFETCH(int, spacing);
        QFETCH(QString, caption);
        QFETCH(QPoint, glyph);
        TButtonGlyph g;
        g.SetSource(glyphBitmap(2));
        const ContentsPlace place = g.PlaceContents(QRect(1, 1, 22, 22), caption, QFont(),
                                                    TButtonLayout(layout), margin, spacing);
        QCOMPARE(place.GlyphPos, glyph);
        // An empty caption takes no room, so the spacing must not shift the glyph either.
        QCOMPARE(place.CaptionRect.size(), QSize(0, 0));
    }

    void captionSitsBesideTheGlyph_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("glyph left") << int(blGlyphLeft);
        QTest::newRow("glyph right") << int(blGlyphRight);
        QTest::newRow("glyph top") << int(blGlyphTop);
        QTest::newRow("glyph bottom") << int(blGlyphBottom);
    }
    // Text size depends on the font of the machine, so the test checks how the two rectangles
    // relate and not fixed positions.
    void captionSitsBesideTheGlyph()
    {
        QFETCH(int, layout);
        TButtonGlyph g;
        g.SetSource(glyphBitmap(1));
        const QRect client(0, 0, 120, 80);
        const ContentsPlace place =
            g.PlaceContents(client, "&Open", QFont(), TButtonLayout(layout), -1, 4);
        const QRect glyph(place.GlyphPos, QSize(16, 16));
        const QRect text = place.CaptionRect;
        QVERIFY(!text.isEmpty());
        QVERIFY(client.contains(glyph) && client.contains(text));
        // Spacing 4 between them, the pair centred along the layout's axis.
        switch (layout) {
        case blGlyphLeft:
            // QRect::right() is the last pixel inside the rectangle, hence the + 1. A glyph
            // covering 30 to 45 puts the text at 50, with pixels 46 to 49 free.
            QCOMPARE(text.left(), glyph.right() + 1 + 4);
            // The free space at the two ends may differ by one pixel when the total is odd.
            QVERIFY(qAbs(glyph.left() - (client.right() - text.right())) <= 1);
            break;
        case blGlyphRight:
            QCOMPARE(glyph.left(), text.right() + 1 + 4);
            QVERIFY(qAbs(text.left() - (client.right() - glyph.right())) <= 1);
            break;
        case blGlyphTop:
            QCOMPARE(text.top(), glyph.bottom() + 1 + 4);
            break;
        case blGlyphBottom:
            QCOMPARE(glyph.top(), text.bottom() + 1 + 4);
            break;
        }
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this .cpp and not in a header.
QTEST_MAIN(TestW95speedGlyph)
#include "tst_w95speed_glyph.moc"
