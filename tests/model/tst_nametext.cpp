// SPDX-License-Identifier: GPL-3.0-or-later
// Names read as text of the Windows code page 1252 and written back byte for
// byte: the signs and letters of 0x80 to 0x9F, the five bytes without a
// character visible and told apart, every byte back as it was, and a unit
// found by the text its list shows.

#include "model/NameText.h"
#include "model/TroupList.h"

#include <QSet>
#include <QTest>

using namespace tarvik;

class TestNameText : public QObject {
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("Iron Wolves 2") << QStringLiteral("Iron Wolves 2");
        QTest::newRow("Latin-1") << QByteArray("\xC9lite \xFC\xDF") << QStringLiteral("\u00C9lite \u00FC\u00DF");
        QTest::newRow("euro") << QByteArray("A\x80") << QStringLiteral("A\u20AC");
        QTest::newRow("S caron, oe, Y diaeresis") << QByteArray("\x8A\x9C\x9F") << QStringLiteral("\u0160\u0153\u0178");
        QTest::newRow("quotes, dashes, ellipsis")
            << QByteArray("\x91\x92\x93\x94\x96\x97\x85") << QStringLiteral("\u2018\u2019\u201C\u201D\u2013\u2014\u2026");
        QTest::newRow("the five free bytes") << QByteArray("\x81\x8D\x8F\x90\x9D")
                                             << QStringLiteral("\uFFFD81\uFFFD8D\uFFFD8F\uFFFD90\uFFFD9D");
        QTest::newRow("a free byte before hex digits") << QByteArray("\x81" "41") << QStringLiteral("\uFFFD8141");
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeName(bytes), text);
        QByteArray back;
        QVERIFY(EncodeName(text, back));
        QCOMPARE(back, bytes);
    }

    // Every byte reads as a text of its own, visible, and back as itself.
    void everyByteRoundTrips()
    {
        QSet<QString> seen;
        for (int b = 1; b < 256; ++b) {
            const QByteArray bytes(1, char(b));
            const QString text = DecodeName(bytes);
            QVERIFY2(!seen.contains(text), qPrintable(QString::number(b, 16)));
            seen.insert(text);
            if (b >= 0x80 && b < 0xA0)
                for (const QChar c : text) QVERIFY2(c.unicode() < 0x80 || c.unicode() >= 0xA0, qPrintable(QString::number(b, 16)));
            QByteArray back;
            QVERIFY(EncodeName(text, back));
            QCOMPARE(back, bytes);
        }
    }

    void textWithoutBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a letter outside the code page") << QStringLiteral("Tank \u0416");
        QTest::newRow("a C1 control") << QStringLiteral("A\u0080");
        QTest::newRow("U+FFFD before a defined byte's digits") << QStringLiteral("\uFFFD80");
        QTest::newRow("U+FFFD alone") << QStringLiteral("\uFFFD");
    }
    void textWithoutBytes()
    {
        QFETCH(QString, text);
        QByteArray bytes;
        QVERIFY(!EncodeName(text, bytes));
        QVERIFY(EncodeNameLossy(text).contains('?'));
    }

    // The list shows Name(); the unit is found again by that text.
    void unitFoundByItsText()
    {
        TTroupList list;
        for (int slot = 1; slot <= 3; ++slot) {
            TroupRecord rec;
            rec.SetNameBytes(slot == 2 ? QByteArray("Caf\x80 \x8A\x81") : QByteArray("Unit ") + QByteArray::number(slot));
            list.Add(rec, qint16(slot));
        }
        qint32 index = 0;
        QVERIFY(list.FindByName(QStringLiteral("Caf\u20AC \u0160\uFFFD81"), index));
        QCOMPARE(index, 2);
        QCOMPARE(list.At(1).rec.Name(), QStringLiteral("Caf\u20AC \u0160\uFFFD81"));
        QVERIFY(!list.FindByName(QStringLiteral("Caf\u0080 \u008A\u0081")));
        QVERIFY(list.FindByName(QStringLiteral("Unit 3")));
        QVERIFY(!list.FindByName(QStringLiteral("Unit 3 but longer than twenty-one")));
    }
};

QTEST_GUILESS_MAIN(TestNameText)
#include "tst_nametext.moc"
