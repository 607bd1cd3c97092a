// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Errors.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tarvik::AppError;
using tarvik::IniFile;

// Pins down how IniFile finds, converts and writes values, both in a file and in memory. Reads
// give the caller's default when a value is absent or does not convert; a write that cannot be
// done throws AppError. The write tests compare whole files byte for byte, so a change to an
// unrelated line fails them. One table of write cases serves the file test and the memory test,
// which holds the two to the same results. The temporary directory is emptied before each test,
// because some tests also check which files are left in it.
class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString& name = QStringLiteral("test.ini")) const { return dir.filePath(name); }

    // Stops the whole run if the fixture cannot be written, since the checks after it would mean
    // nothing. The file is closed on return, before an IniFile reads it.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini"))
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write fixture");
        return f.fileName();
    }
    // The marker text tells an absent file from an empty one.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // A file in the usual form with a comment, a blank line, two sections,
    // mixed spellings of names and blanks around "=".
    static QByteArray sample()
    {
        // Several tests build their expected bytes by replacing text in this sample, so "Str=12",
        // "exp = 120" and their line endings have to stay as they are and occur once. Str also
        // stands in [Other] with another value, which shows when the wrong section is used.
        return "; written by hand\r\n"
               "[Main]\r\n"
               "PanzEquip=C:\\GAME\\DATA\\PANZEQUP.EQP\r\n"
               "exp = 120\r\n"
               "Str=12\r\n"
               "\r\n"
               "; other program\r\n"
               "[Other]\r\n"
               "Str=99\r\n";
    }

private slots:
    // Qt Test calls this before each test and each data row. Removing the directory takes the
    // directory itself too, so it has to be made again.
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    void missingFileSectionOrKeyGiveDefaults()
    {
        const IniFile none(path("missing.ini"));
        // The defaults come back unchanged, here even for a file that does not exist.
        QCOMPARE(none.ReadString("Main", "PanzEquip", "ERROR"), QString("ERROR"));
        QCOMPARE(none.ReadInteger("Main", "Str", 10), 10);
        QCOMPARE(none.ReadBool("Main", "Relative", true), true);
        QVERIFY(!QFile::exists(path("missing.ini"))); // reading creates nothing

        const IniFile ini(write(sample()));
        QCOMPARE(ini.ReadString("Nowhere", "Str", "d"), QString("d"));
        QCOMPARE(ini.ReadString("Main", "Fuel", "d"), QString("d"));
        // A key of another section does not count.
        QCOMPARE(ini.ReadString("Other", "PanzEquip", "d"), QString("d"));
    }

    void readsNamesWithoutRegardToCase()
    {
        const IniFile ini(write(sample()));
        QCOMPARE(ini.ReadString("MAIN", "panzequip", ""), QString("C:\\GAME\\DATA\\PANZEQUP.EQP"));
        // The line reads "exp = 120": the case of the name and the blanks around the sign do not
        // matter.
        QCOMPARE(ini.ReadInteger("main", "EXP", 0), 120);
        QCOMPARE(ini.ReadInteger("Main", "Str", 0), 12);
        QCOMPARE(ini.ReadInteger("other", "str", 0), 99);
    }

    void firstSectionAndKeyCount()
    {
        // Two sections match the name Main, and only the first is searched. Str gives 1, not the
        // later 2 or 3, and Fuel, which stands in the second one, gives the default 0. Sections of
        // the same name are not merged.
        const IniFile ini(write("[Main]\nStr=1\nStr=2\n[main]\nStr=3\nFuel=4\n"));
        QCOMPARE(ini.ReadInteger("Main", "Str", 0), 1);
        QCOMPARE(ini.ReadInteger("Main", "Fuel", 0), 0);
    }

    // A path of more than 255 characters (Linux allows 4096) comes back
    // whole, so a long equipment path is still found.
    void longTextIsKeptWhole()
    {
        const QByteArray longText(300, 'x');
        const IniFile ini(write("[Main]\r\nSaveDir=" + longText + "\r\n"));
        QCOMPARE(ini.ReadString("Main", "SaveDir", ""), QString(300, u'x'));
    }

    // The whole text has to be a number: leading blanks, one sign, then decimal digits or hex
    // digits after 0x or $. Other text gives the default, never the part that could be read, so
    // "12abc" gives 10 and not 12.
    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        // Has to match the default passed in readInteger(). No valid row expects 10, so a fallback
        // cannot pass for a value that was read.
        const int d = 10; // the default
        QTest::newRow("decimal") << QByteArray("30") << 30;
        QTest::newRow("hex 0x") << QByteArray("0x1E") << 30;
        QTest::newRow("hex 0X lower digits") << QByteArray("0X1e") << 30;
        // 1 * 16 + 14 = 30.
        QTest::newRow("hex dollar") << QByteArray("$1E") << 30;
        // The sign comes before the prefix, and hex 10 is 16.
        QTest::newRow("negative hex") << QByteArray("-$10") << -16;
        QTest::newRow("leading blanks and sign") << QByteArray("   -12") << -12;
        QTest::newRow("plus sign") << QByteArray("+7") << 7;
        // Cut to 16 bits this would become 0.
        QTest::newRow("above 16 bits kept whole") << QByteArray("65536") << 65536;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        // Built by subtraction because 2147483648 on its own does not fit an int.
        QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
        // Hex digits may fill all 32 bits and are then taken as a signed pattern, so eight F give
        // -1. The decimal 2147483648 in the next row has no such reading and is refused.
        QTest::newRow("all 32 bits in hex") << QByteArray("$FFFFFFFF") << -1;
        QTest::newRow("too large") << QByteArray("2147483648") << d;
        // Nine hex digits need 33 bits.
        QTest::newRow("too many hex digits") << QByteArray("0x100000000") << d;
        QTest::newRow("letters") << QByteArray("abc") << d;
        QTest::newRow("trailing letters") << QByteArray("12abc") << d;
        QTest::newRow("blank inside") << QByteArray("1 2") << d;
        QTest::newRow("empty") << QByteArray("") << d;
        QTest::newRow("sign only") << QByteArray("-") << d;
        QTest::newRow("prefix only") << QByteArray("0x") << d;
        QTest::newRow("dollar only") << QByteArray("$") << d;
        // Without a prefix the E is neither a hex digit nor an exponent.
        QTest::newRow("hex digit in decimal") << QByteArray("1E") << d;
        QTest::newRow("fraction") << QByteArray("1.5") << d;
    }
    void readInteger()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        const IniFile ini(write("[Main]\r\nStr=" + text + "\r\n"));
        QCOMPARE(ini.ReadInteger("Main", "Str", 10), expected);
    }

    // A truth value is stored as an integer: zero is false, other integers are true, and text that
    // is no integer gives the default.
    void readBool_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        // In the rows with a number the default is the opposite of the expected value, so falling
        // back to it would fail.
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("2 is true") << QByteArray("2") << false << true;
        QTest::newRow("-1 is true") << QByteArray("-1") << false << true;
        QTest::newRow("0x0 is false") << QByteArray("0x0") << true << false;
        // The same text with both defaults shows that it is the default that comes back.
        QTest::newRow("yes gives default true") << QByteArray("yes") << true << true;
        QTest::newRow("yes gives default false") << QByteArray("yes") << false << false;
        QTest::newRow("true is not an integer") << QByteArray("true") << false << false;
    }
    void readBool()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        const IniFile ini(write("[Main]\r\nRelative=" + text + "\r\n"));
        QCOMPARE(ini.ReadBool("Main", "Relative", defaultValue), expected);
    }

    // Writing one key changes that key's line alone; every other byte stays,
    // line endings included.
    void writeKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        const QByteArray s = sample();
        QByteArray replaced = s;
        // QByteArray replaces all matches, but "Str=99" in [Other] does not match and stays.
        replaced.replace("Str=12\r\n", "Str=30\r\n");
        QTest::newRow("replace value") << s << "Main" << "Str" << "30" << replaced;

        QByteArray spelled = s;
        // Asked for as MAIN and Exp, yet the line keeps its own spelling and the blanks around the
        // sign; only the value is exchanged.
        spelled.replace("exp = 120\r\n", "exp = 599\r\n");
        QTest::newRow("other spelling kept") << s << "MAIN" << "Exp" << "599" << spelled;

        QByteArray added = s;
        // The new line goes straight after Str, ahead of the blank line and the comment that lead
        // to [Other]. Placed at the very end of the section it would look like part of the next
        // one.
        added.replace("Str=12\r\n", "Str=12\r\nFuel=255\r\n");
        QTest::newRow("new key after the section's last key") << s << "Main" << "Fuel" << "255" << added;

        QTest::newRow("new section at the end")
            << s << "Extra" << "Ent" << "8" << s + "[Extra]\r\nEnt=8\r\n";

        // The last line is ended first, or the result would be "Str=1Fuel=2". Both new endings are
        // a bare line feed, as in the rest of this file.
        QTest::newRow("file without a last line ending")
            << QByteArray("[Main]\nStr=1") << "Main" << "Fuel" << "2" << QByteArray("[Main]\nStr=1\nFuel=2\n");

        // The key stays with nothing after the sign, and reading it gives the empty text, not the
        // default.
        QTest::newRow("empty value written")
            << QByteArray("[Main]\r\nSaveDir=NotUsed\r\n") << "Main" << "SaveDir" << ""
            << QByteArray("[Main]\r\nSaveDir=\r\n");

        // With no line ending to copy, carriage return and line feed are used.
        QTest::newRow("empty file") << QByteArray() << "Main" << "Exp" << "5"
                                    << QByteArray("[Main]\r\nExp=5\r\n");

        // The three mark bytes stand before the bracket. They must not hide the section, or a
        // second [Main] would be added at the end.
        QTest::newRow("UTF-8 mark before the first section stays")
            << QByteArray("\xEF\xBB\xBF[Main]\r\nExp=1\r\n") << "Main" << "Exp" << "2"
            << QByteArray("\xEF\xBB\xBF[Main]\r\nExp=2\r\n");

        // The byte FC is not valid UTF-8 here. Decoding the whole file and encoding it again as
        // UTF-8 would change it, so other lines have to be carried over as bytes.
        QTest::newRow("8-bit text of other lines stays")
            << QByteArray("[Main]\r\nName=M\xfcller\r\nExp=1\r\n") << "Main" << "Exp" << "2"
            << QByteArray("[Main]\r\nName=M\xfcller\r\nExp=2\r\n");
    }
    void writeKeepsOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        IniFile ini(write(before));
        ini.WriteString(section, key, value);
        QCOMPARE(contents(ini.fileName()), after);
        // The same object sees its own write. The default differs from all values in the table,
        // the empty one included.
        QCOMPARE(ini.ReadString(section, key, "<default>"), value);
        // Nothing is left beside the file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});
    }

    // A profile held in memory reads and writes as the same bytes in a file
    // would, touches no file, and reads what it wrote, also when written to
    // again.
    void writeInMemory_data() { writeKeepsOtherLines_data(); }
    void writeInMemory()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        IniFile ini = IniFile::FromBytes(before);
        // Compared before the write, for keys that exist and keys that do not. This also creates
        // test.ini, one of the two files expected at the end.
        QCOMPARE(ini.ReadString(section, key, "<default>"), IniFile(write(before)).ReadString(section, key, "<default>"));
        ini.WriteString(section, key, value);
        QCOMPARE(ini.bytes(), after);
        QCOMPARE(ini.ReadString(section, key, "<default>"), value);
        // A file with the expected bytes serves as the yardstick for the other keys.
        const IniFile onDisk(write(after, "after.ini"));
        // Keys that a row does not contain must give the default from both, and the 8-bit name
        // must decode alike.
        for (const char* other : {"Exp", "Str", "Fuel", "Name", "Ent"})
            QCOMPARE(ini.ReadString(section, other, "<default>"), onDisk.ReadString(section, other, "<default>"));

        // One profile has been written to before, the other starts from the same bytes afresh. The
        // longer value moves the bytes behind it, so positions kept from before the first write
        // would make the results differ.
        IniFile again = IniFile::FromBytes(after);
        ini.WriteString(section, key, value + "x");
        again.WriteString(section, key, value + "x");
        QCOMPARE(ini.bytes(), again.bytes());
        QCOMPARE(ini.ReadString(section, key, "<default>"), value + "x");
        QCOMPARE(IniFile::FromBytes(QByteArray()).ReadString("Main", "Exp", "<none>"), QString("<none>"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"after.ini", "test.ini"}));
    }

    void writeCreatesFileAndFolder()
    {
        // Neither folder exists yet; the write has to make both.
        IniFile ini(dir.filePath("new/folder/VELDOR.INI"));
        // Each new key goes after the last one, so the order of the calls is the order of the
        // lines. Truth values are written as 1 and 0.
        ini.WriteInteger("Main", "Exp", -5);
        ini.WriteBool("Main", "Moved", true);
        ini.WriteBool("Main", "Relative", false);
        QCOMPARE(contents(ini.fileName()), QByteArray("[Main]\r\nExp=-5\r\nMoved=1\r\nRelative=0\r\n"));
    }

    void writeRefused_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("value");
        // Folder of the file is a regular file: nothing can be made there.
        QTest::newRow("folder is a file") << "blocker/VELDOR.INI" << "1";
        // The file's name is taken by a folder.
        QTest::newRow("file is a folder") << "taken" << "1";
        // A line break would add lines of its own to the file.
        QTest::newRow("line break in value") << "test.ini" << "1\r\n[Evil]";
    }
    void writeRefused()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, value);
        write("not a folder", "blocker");
        // The inner folder gives the check at the end something to find: the taken name must keep
        // its contents.
        QDir(dir.path()).mkpath("taken/inside");
        // Made for all rows. It is the target in the last row and a bystander in the others, and
        // must stay unchanged either way.
        const QString before = write(sample());

        // Stands outside the try block: opening a profile on an impossible path must not throw,
        // only writing to it.
        IniFile ini(path(fileName));
        try {
            ini.WriteString("Main", "Str", value);
            QFAIL("no error raised");
        } catch (const AppError& e) {
            // All three causes give the same message, with the path in the system's own
            // separators.
            QCOMPARE(e.message(), "Unable to write to " + QDir::toNativeSeparators(path(fileName)));
        }
        // The value with a line break is refused before the file is touched.
        QCOMPARE(contents(before), sample());
        QCOMPARE(contents(path("blocker")), QByteArray("not a folder"));
        QVERIFY(QFileInfo(path("taken/inside")).isDir());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
