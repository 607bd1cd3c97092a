// SPDX-License-Identifier: GPL-3.0-or-later
// The digest of Sha256 is QCryptographicHash's for every length around the
// block and padding edges and for a saved game's size, whichever code path
// the processor takes: backup notes written by either must be found by the
// other.

#include "core/Sha256.h"

#include <QCryptographicHash>
#include <QTest>

#include <random>

using namespace tarvik;

class TestSha256 : public QObject {
    Q_OBJECT
private slots:
    void knownDigests()
    {
        QCOMPARE(Sha256("").toHex(), QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
        QCOMPARE(Sha256("abc").toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq").toHex(),
                 QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"));
    }

    void sameAsQt()
    {
        std::mt19937 random(29);
        QList<qsizetype> sizes;
        for (qsizetype n = 0; n <= 260; ++n) sizes << n;
        sizes << 1000 << 4096 << 62162 << 62163 << 65536 + 55 << 65536 + 56;
        for (const qsizetype n : sizes) {
            QByteArray bytes(n, Qt::Uninitialized);
            for (char& c : bytes) c = char(random());
            QCOMPARE(Sha256(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        }
        // A view into the middle of a buffer (no alignment to rely on).
        const QByteArray big(70001, 'x');
        const QByteArrayView part = QByteArrayView(big).sliced(3, 70001 - 7);
        QCOMPARE(Sha256(part), QCryptographicHash::hash(part, QCryptographicHash::Sha256));
    }
};

QTEST_GUILESS_MAIN(TestSha256)
#include "tst_sha256.moc"
