// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's view of our saved games: the package's MIME XML installed
// into a data folder of its own together with the system's own MIME
// packages (among them the SPSS type that claims *.sav as well), as the
// package's install gives /usr/share/mime; update-mime-database run on it,
// and then the readers a desktop uses asked about saved games and about
// files that only look a little like them: xdg-mime (File::MimeInfo, which
// reads as far into a file as a rule asks), gio (GLib, which sniffs the
// first 4096 bytes) and Qt's own QMimeDatabase (16384 bytes, the editor's
// Open dialog).

#include "model/Scenarios.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSave = QStringLiteral("application/x-tarvik-savegame");
const QString kSpss = QStringLiteral("application/x-spss-sav");

struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Offsets of a saved game: the scenario byte, and the prestige words behind
// the unit table (the last byte of the file lies at U + 20260).
constexpr int kScenarioOffset = 211;
constexpr qint64 kEndAfterTable = 20261;

QByteArray gameBytes(int scenarioByte, qint64 size)
{
    QByteArray b(size, '\0');
    if (size > kScenarioOffset) b[kScenarioOffset] = char(scenarioByte);
    return b;
}

QByteArray spssBytes(const char* magic, int scenarioByte, qint64 size)
{
    QByteArray b = gameBytes(scenarioByte, size);
    b.replace(0, 4, magic);
    return b;
}

} // namespace

class TestMime : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QProcessEnvironment env_;

    QString path(const QString& name) const { return dir_.filePath(QStringLiteral("files/") + name); }

    Result run(const QString& program, const QStringList& args) const
    {
        Result r;
        const QString exe = QStandardPaths::findExecutable(program);
        if (exe.isEmpty()) {
            r.err = program + QStringLiteral(" is not installed (scripts/install-deps installs it)");
            return r;
        }
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(exe, args);
        if (!p.waitForFinished(60000)) return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return r;
    }

    QString xdgMime(const QString& file) const
    {
        const Result r = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file});
        return r.code == 0 ? r.out : QStringLiteral("(xdg-mime failed: %1)").arg(r.err);
    }

    // gio info on several files at once: the content type of each, in order.
    QStringList gio(const QStringList& files) const
    {
        const Result r = run(QStringLiteral("gio"),
                             QStringList{QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type")} + files);
        QStringList types;
        for (const QString& line : r.out.split(u'\n')) {
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1String("standard::content-type: "))) types << t.mid(24);
        }
        if (r.code != 0 || types.size() != files.size()) return {QStringLiteral("(gio failed: %1)").arg(r.err)};
        return types;
    }

    // File::MimeInfo's mimetype on several files at once, as xdg-mime asks it.
    QStringList mimetype(const QStringList& files) const
    {
        const Result r = run(QStringLiteral("mimetype"), QStringList{QStringLiteral("-b")} + files);
        const QStringList types = r.out.split(u'\n');
        if (r.code != 0 || types.size() != files.size()) return {QStringLiteral("(mimetype failed: %1)").arg(r.err)};
        return types;
    }

    static QString qtType(const QString& file) { return QMimeDatabase().mimeTypeForFile(file).name(); }

    bool write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString data = dir_.filePath(QStringLiteral("data"));
        const QString packages = data + QStringLiteral("/mime/packages");
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("files"))));
        QVERIFY(QFile::copy(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/resources/tarvik-editor-mime.xml"),
                            packages + QStringLiteral("/tarvik-editor.xml")));
        const QDir system(QStringLiteral("/usr/share/mime/packages"));
        const QStringList others = system.entryList({QStringLiteral("*.xml")}, QDir::Files);
        QVERIFY2(others.contains(QStringLiteral("freedesktop.org.xml")), "no system MIME packages (shared-mime-info)");
        for (const QString& xml : others)
            if (xml != QLatin1String("tarvik-editor.xml")) QVERIFY(QFile::copy(system.filePath(xml), packages + u'/' + xml));

        // That folder alone; no desktop named, so that xdg-mime asks
        // File::MimeInfo (its generic way).
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env_.insert(QStringLiteral("XDG_DATA_DIRS"), data);
        env_.insert(QStringLiteral("HOME"), dir_.path());
        for (const char* var : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                "XDG_SESSION_DESKTOP", "MATE_DESKTOP_SESSION_ID"})
            env_.remove(QLatin1String(var));
        const Result update = run(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
        QVERIFY2(update.code == 0 && update.err.isEmpty(), qPrintable(update.err));
        QVERIFY2(QFile::exists(data + QStringLiteral("/mime/application/x-tarvik-savegame.xml")),
                 "update-mime-database made no entry of our type");

        // The same folder for Qt in this process, before its first look.
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", data.toLocal8Bit());
        QVERIFY(QMimeDatabase().mimeTypeForName(kSave).isValid());
        QVERIFY(QMimeDatabase().mimeTypeForName(kSpss).isValid());

        // The saved games of tarvik-sample.
        QProcess sample;
        sample.start(qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-sample"),
                     {dir_.filePath(QStringLiteral("files"))});
        QVERIFY(sample.waitForFinished(30000));
        QCOMPARE(sample.exitCode(), 0);
        // An upper-case name, as the game's own folders have them.
        QVERIFY(QFile::copy(path(QStringLiteral("save16.sav")), path(QStringLiteral("SAVE16.SAV"))));
        // A saved game under a name of no type at all.
        QVERIFY(QFile::copy(path(QStringLiteral("save16.sav")), path(QStringLiteral("save16.backup"))));
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty: a file made above
        QTest::addColumn<bool>("isSave");

        QTest::newRow("sample scenario 1") << "save01.sav" << QByteArray() << true;
        QTest::newRow("sample scenario 16") << "save16.sav" << QByteArray() << true;
        QTest::newRow("sample scenario 39") << "save39.sav" << QByteArray() << true;
        QTest::newRow("sample, upper-case name") << "SAVE16.SAV" << QByteArray() << true;
        QTest::newRow("sample, no known name") << "save16.backup" << QByteArray() << true;
        // Data files: their byte 211 and their size would fit a saved game.
        QTest::newRow("SPSS $FL2, fits scenario 16") << "data.sav" << spssBytes("$FL2", 16, 60000) << false;
        QTest::newRow("SPSS $FL3, fits scenario 39") << "data3.sav" << spssBytes("$FL3", 39, 70000) << false;
        QTest::newRow("SPSS $FL2, small") << "small.sav" << spssBytes("$FL2", 1, 3000) << false;
        QTest::newRow("scenario byte 0") << "zero.sav" << gameBytes(0, 70000) << false;
        QTest::newRow("scenario byte 40") << "forty.sav" << gameBytes(40, 70000) << false;
        QTest::newRow("scenario byte 255") << "high.sav" << gameBytes(255, 70000) << false;
        QTest::newRow("short of 4096 bytes") << "tiny.sav" << gameBytes(16, 4000) << false;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isSave);
        if (!bytes.isEmpty()) QVERIFY(write(name, bytes));
        const QString file = path(name);
        QVERIFY(QFile::exists(file));

        const QString byXdg = xdgMime(file);
        const QString byGio = gio({file}).value(0);
        const QString byQt = qtType(file);
        if (isSave) {
            QCOMPARE(byXdg, kSave);
            QCOMPARE(byGio, kSave);
            QCOMPARE(byQt, kSave);
        } else {
            QVERIFY2(byXdg != kSave, qPrintable(byXdg));
            QVERIFY2(byGio != kSave, qPrintable(byGio));
            QVERIFY2(byQt != kSave, qPrintable(byQt));
            // What claims *.sav beside us keeps its files.
            if (name.endsWith(QLatin1String(".sav"))) {
                QCOMPARE(byXdg, kSpss);
                QCOMPARE(byGio, kSpss);
                QCOMPARE(byQt, kSpss);
            }
        }
    }

    // Every scenario's rule against the table the editor reads by: a file
    // that just reaches the end of the prestige words is a saved game, one
    // byte less is not (for the readers that look that far; gio and Qt stop
    // at their buffer and go by the scenario byte).
    void everyScenarioEndsWhereTheTableSays()
    {
        QStringList whole, short1;
        for (int s = 1; s <= tarvik::ScenarioCount; ++s) {
            const qint64 end = tarvik::UnitTableOffset(s) + kEndAfterTable;
            const QString w = QStringLiteral("whole%1.sav").arg(s);
            const QString c = QStringLiteral("short%1.sav").arg(s);
            QVERIFY(write(w, gameBytes(s, end)));
            QVERIFY(write(c, gameBytes(s, end - 1)));
            whole << path(w);
            short1 << path(c);
        }
        const QStringList wholeTypes = mimetype(whole);
        const QStringList shortTypes = mimetype(short1);
        const QStringList wholeGio = gio(whole);
        for (int s = 1; s <= tarvik::ScenarioCount; ++s) {
            const QByteArray row = QByteArray("scenario ") + QByteArray::number(s);
            QVERIFY2(wholeTypes.value(s - 1) == kSave, (row + ", whole: " + wholeTypes.value(s - 1).toUtf8()).constData());
            QVERIFY2(shortTypes.value(s - 1) == kSpss, (row + ", one byte short: " + shortTypes.value(s - 1).toUtf8()).constData());
            QVERIFY2(wholeGio.value(s - 1) == kSave, (row + ", gio: " + wholeGio.value(s - 1).toUtf8()).constData());
            QCOMPARE(qtType(whole.at(s - 1)), kSave);
        }
    }
};

QTEST_GUILESS_MAIN(TestMime)
#include "tst_mime.moc"
