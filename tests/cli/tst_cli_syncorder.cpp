// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a real save's system calls, recorded with strace around
// tarvik-cli: a file written under a fresh name is pushed to the disk before
// it takes its real name (the saved game, its backup, a kept generation), and
// the saved game's folder is pushed to the disk after the last of those names
// was given, so that a crash at any moment leaves whole files behind. The
// generation's name is on the disk (its folder pushed) before the saved game
// takes its new content; so is the backup's, unless that generation holds
// the backup's very bytes, when the one push of the folder after the replace
// covers the backup's name too. A file with another hard link is written in
// place, pushed to the disk after its last write, with no push of its folder
// after it: the backup's folder is pushed before.
//
// strace is an ordinary Debian package (scripts/install-deps); where it cannot
// trace (no ptrace allowed) the test is skipped.

#include "support/ProgramRun.h"
#include "tst_cli_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>

#include <unistd.h>

using namespace clitest;
using tarvik::test::Finish;

namespace {

// One traced call, its file names made absolute.
struct Call {
    enum Kind { Sync, Write, Rename, Link, Create, Other } kind = Other;
    QString path;   // Sync, Write, Create: the file the descriptor names
    QString from;   // Rename, Link: the name the file had
    QString to;     // Rename, Link: the name it takes
};

// "5</tmp/x/.a.tmp>" -> "/tmp/x/.a.tmp"; "AT_FDCWD</tmp/x>" -> "/tmp/x".
QString annotated(const QString& arg)
{
    const int lt = arg.indexOf(QLatin1Char('<'));
    const int gt = arg.lastIndexOf(QLatin1Char('>'));
    if (lt < 0 || gt < lt) return QString();
    return arg.mid(lt + 1, gt - lt - 1);
}

QString unquoted(const QString& arg)
{
    QString s = arg.trimmed();
    if (s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) s = s.mid(1, s.size() - 2);
    return s;
}

QString joined(const QString& dir, const QString& name)
{
    return QFileInfo(name).isAbsolute() ? QDir::cleanPath(name) : QDir::cleanPath(dir + QLatin1Char('/') + name);
}

// The arguments of one call line, split at the commas outside quotes and
// angle brackets.
QStringList splitArgs(const QString& args)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    int angle = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QChar c = args.at(i);
        if (c == QLatin1Char('\\') && quoted && i + 1 < args.size()) {
            cur += c;
            cur += args.at(++i);
            continue;
        }
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('<')) ++angle;
        if (!quoted && c == QLatin1Char('>')) --angle;
        if (!quoted && angle == 0 && c == QLatin1Char(',')) {
            out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

// The calls of a trace written by `strace -f -y`, in order, successful ones
// only. `cwd` is the folder the program ran in.
QList<Call> parseTrace(const QByteArray& trace, const QString& cwd)
{
    static const QRegularExpression line(
        QStringLiteral(R"(^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)(<[^>]*>)?)"));
    QList<Call> calls;
    std::map<QString, QString> fdPaths; // "pid:fd" -> path, for /proc/self/fd/N
    for (const QByteArray& raw : trace.split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch() || m.captured(3).toLongLong() < 0) continue;
        const QString pid = QString::fromUtf8(raw).section(QLatin1Char(' '), 0, 0);
        const QString name = m.captured(1);
        const QStringList a = splitArgs(m.captured(2));
        Call c;
        if (name == QLatin1String("openat") || name == QLatin1String("open")) {
            fdPaths[pid + QLatin1Char(':') + m.captured(3)] = annotated(m.captured(4));
            if (!m.captured(2).contains(QLatin1String("O_CREAT"))) continue;
            // A new name given by creating the file.
            c.kind = Call::Create;
            c.path = annotated(m.captured(4));
            calls << c;
            continue;
        }
        if ((name == QLatin1String("fsync") || name == QLatin1String("fdatasync")) && !a.isEmpty()) {
            c.kind = Call::Sync;
            c.path = annotated(a.at(0));
        } else if ((name == QLatin1String("write") || name == QLatin1String("pwrite64")
                    || name == QLatin1String("writev")) && !a.isEmpty()) {
            c.kind = Call::Write;
            c.path = annotated(a.at(0));
        } else if (name == QLatin1String("rename") && a.size() >= 2) {
            c.kind = Call::Rename;
            c.from = joined(cwd, unquoted(a.at(0)));
            c.to = joined(cwd, unquoted(a.at(1)));
        } else if ((name == QLatin1String("renameat") || name == QLatin1String("renameat2")) && a.size() >= 4) {
            c.kind = Call::Rename;
            c.from = joined(annotated(a.at(0)), unquoted(a.at(1)));
            c.to = joined(annotated(a.at(2)), unquoted(a.at(3)));
        } else if (name == QLatin1String("linkat") && a.size() >= 4) {
            c.kind = Call::Link;
            const QString source = unquoted(a.at(1));
            static const QRegularExpression procFd(QStringLiteral(R"(^/proc/self/fd/(\d+)$)"));
            const QRegularExpressionMatch fd = procFd.match(source);
            if (fd.hasMatch())
                c.from = fdPaths[pid + QLatin1Char(':') + fd.captured(1)];
            else if (source.isEmpty())
                c.from = annotated(a.at(0)); // AT_EMPTY_PATH: the descriptor itself
            else
                c.from = joined(annotated(a.at(0)), source);
            c.to = joined(annotated(a.at(2)), unquoted(a.at(3)));
        } else {
            continue;
        }
        calls << c;
    }
    return calls;
}

// strace marks a file without a name (O_TMPFILE, or one removed meanwhile)
// by " (deleted)" after the path; the name itself stays the same.
QString withoutDeleted(QString path)
{
    if (path.endsWith(QLatin1String(" (deleted)"))) path.chop(10);
    return path;
}

} // namespace

class TestCliSyncOrder : public QObject {
    Q_OBJECT
    QString cli_;
    QString strace_;

    // Runs tarvik-cli under strace in `dir`; the trace, or nothing when
    // strace could not trace it.
    std::optional<QByteArray> traced(const QTemporaryDir& dir, const QStringList& args, int& exitCode)
    {
        const QString tracePath = dir.filePath(QStringLiteral("trace.txt"));
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(strace_, QStringList{QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                                     QStringLiteral("-o"), tracePath,
                                     QStringLiteral("-e"),
                                     QStringLiteral("trace=open,openat,write,pwrite64,writev,fsync,fdatasync,"
                                                    "rename,renameat,renameat2,linkat"),
                                     cli_}
                         + args);
        const tarvik::test::ProgramResult r = Finish(p);
        exitCode = r.code;
        QFile f(tracePath);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray trace = f.readAll();
        if (trace.isEmpty() || r.err.contains(QLatin1String("ptrace"))) return std::nullopt;
        return trace;
    }

private slots:
    void initTestCase()
    {
        cli_ = qEnvironmentVariable("TARVIK_BINARY_DIR") + QStringLiteral("/tarvik-cli");
        QVERIFY(QFileInfo::exists(cli_));
        strace_ = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace_.isEmpty()) QSKIP("strace is not installed (scripts/install-deps installs it)");
    }

    void saveSyncsEachFileBeforeItsNameAndTheFolderAfter_data()
    {
        QTest::addColumn<QStringList>("args"); // after the saved game's path
        // Untraced saves before: none; two (the store holds generations of
        // it already); two, and then the file put back by hand to the bytes
        // of its newest generation (the store holds the bytes kept already).
        QTest::addColumn<QString>("history");
        QTest::addColumn<bool>("storeUsable"); // false: the store's folder cannot be made
        // The name opened: a file of its own ("plain"), a link to a file in
        // another folder ("symlink"), or one of two hard links to the file
        // ("hard link": the file is written in place).
        QTest::addColumn<QString>("name");
        const QStringList set{QStringLiteral("1"), QStringLiteral("str=5")};
        const QString none = QStringLiteral("none"), two = QStringLiteral("two saves"),
                      putBack = QStringLiteral("put back");
        const QString plain = QStringLiteral("plain"), symlink = QStringLiteral("symlink"),
                      hardLink = QStringLiteral("hard link");
        QTest::newRow("set") << set << none << true << plain;
        QTest::newRow("prestige") << QStringList{QStringLiteral("--allied"), QStringLiteral("1500")} << none << true
                                  << plain;
        QTest::newRow("set, a later save") << set << two << true << plain;
        QTest::newRow("set, these bytes kept already") << set << putBack << true << plain;
        QTest::newRow("set, the store unusable") << set << none << false << plain;
        QTest::newRow("set through a link") << set << none << true << symlink;
        QTest::newRow("set through a link, the store unusable") << set << none << false << symlink;
        QTest::newRow("set of a file with two hard links") << set << none << true << hardLink;
    }
    void saveSyncsEachFileBeforeItsNameAndTheFolderAfter()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, history);
        QFETCH(bool, storeUsable);
        QFETCH(QString, name);
        const bool linked = name == QLatin1String("symlink");
        const bool inPlace = name == QLatin1String("hard link");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        // The name the save is given, and the file it writes.
        const QString game = folder + QStringLiteral("/GAME01.SAV");
        QString gameFile = game;
        if (linked) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("real")));
            gameFile = folder + QStringLiteral("/real/GAME01.SAV");
        }
        QVERIFY(fixtureGame().WriteTo(gameFile));
        if (linked) QVERIFY(QFile::link(gameFile, game));
        if (inPlace)
            QCOMPARE(::link(QFile::encodeName(game).constData(), QFile::encodeName(folder + QStringLiteral("/OTHER.SAV")).constData()), 0);
        const QString gameFolder = QFileInfo(gameFile).absolutePath();
        // The backup lies beside the name opened.
        const QString backup = folder + QStringLiteral("/GAME01.VDB");
        const QString store = folder + QStringLiteral("/data");
        if (!storeUsable) QVERIFY(writeFile(store, "not a folder"));
        if (history != QLatin1String("none")) {
            // Two saves untraced: the store has its owner, index and
            // generations when the traced one comes.
            QByteArray afterFirst;
            for (const char* fuel : {"fuel=3", "fuel=4"}) {
                QProcess p;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("XDG_DATA_HOME"), store);
                env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
                p.setProcessEnvironment(env);
                p.start(cli_, QStringList{QStringLiteral("set"), game, QStringLiteral("1"), QString::fromLatin1(fuel)});
                QCOMPARE(Finish(p).code, 0);
                if (afterFirst.isEmpty()) afterFirst = readFile(gameFile);
            }
            // The second save kept the file as the first had written it.
            if (history == QLatin1String("put back")) QVERIFY(writeFile(gameFile, afterFirst));
        }
        const bool keptAlready = history == QLatin1String("put back");
        const QByteArray before = readFile(gameFile);

        const QString command = args.contains(QStringLiteral("--allied")) ? QStringLiteral("prestige")
                                                                            : QStringLiteral("set");
        int code = -1;
        const std::optional<QByteArray> trace = traced(dir, QStringList{command, game} + args, code);
        if (!trace) QSKIP("strace cannot trace here");
        QCOMPARE(code, 0);
        QCOMPARE(readFile(backup), before);
        QVERIFY(readFile(gameFile) != before);
        if (linked) QVERIFY(QFileInfo(game).isSymLink());
        if (inPlace) QCOMPARE(readFile(folder + QStringLiteral("/OTHER.SAV")), readFile(gameFile));

        const QList<Call> calls = parseTrace(*trace, folder);

        int lastNameInGameFolder = -1;
        int savedGameAt = -1, backupAt = -1, generationAt = -1;
        QString generationFile;
        static const QRegularExpression generationName(QStringLiteral(R"(^\d{6}\.sav$)"));
        for (int i = 0; i < calls.size(); ++i) {
            const Call& c = calls.at(i);
            if (c.kind != Call::Rename && c.kind != Call::Link) continue;
            const QString target = c.to;
            // The store's index can be made again from the kept files; every
            // other file must be whole on the disk before it has its name.
            if (QFileInfo(target).fileName().startsWith(QLatin1String("index"))) continue;
            const QString source = withoutDeleted(c.from);
            QVERIFY2(!source.isEmpty(), qPrintable(QStringLiteral("unknown source of ") + target));
            int lastWrite = -1, lastSync = -1;
            for (int j = 0; j < i; ++j) {
                const Call& e = calls.at(j);
                if (withoutDeleted(e.path) != source) continue;
                if (e.kind == Call::Write) lastWrite = j;
                if (e.kind == Call::Sync) lastSync = j;
            }
            QVERIFY2(lastSync >= 0 && lastSync > lastWrite,
                     qPrintable(QStringLiteral("%1 takes the name %2 before it is pushed to the disk")
                                    .arg(source, target)));
            if (QFileInfo(target).absolutePath() == gameFolder) lastNameInGameFolder = i;
            if (target == gameFile) savedGameAt = i;
            if (target == backup) backupAt = i;
            if (target.startsWith(store + QLatin1Char('/')) && generationName.match(QFileInfo(target).fileName()).hasMatch()) {
                generationAt = i;
                generationFile = target;
            }
        }
        if (inPlace) {
            // Written in place, so that both names keep seeing the saved
            // game: its first write stands for the replace, and its bytes
            // are pushed to the disk after the last.
            QVERIFY2(savedGameAt < 0, "a file with another hard link was replaced by a new file");
            int lastWrite = -1, lastSync = -1;
            for (int j = 0; j < calls.size(); ++j) {
                if (withoutDeleted(calls.at(j).path) != gameFile) continue;
                if (calls.at(j).kind == Call::Write) {
                    if (savedGameAt < 0) savedGameAt = j;
                    lastWrite = j;
                }
                if (calls.at(j).kind == Call::Sync) lastSync = j;
            }
            QVERIFY2(lastWrite >= 0 && lastSync > lastWrite, "the saved game written in place is not pushed to the disk");
        }
        QVERIFY(savedGameAt >= 0);
        QVERIFY(backupAt >= 0 && backupAt < savedGameAt);
        const auto folderSyncedBetween = [&calls](const QString& f, int from, int to) {
            for (int j = from + 1; j < to && j < calls.size(); ++j)
                if (calls.at(j).kind == Call::Sync && calls.at(j).path == f) return true;
            return false;
        };
        // Whether the backup's bytes are on the disk under a generation's
        // name before the saved game is replaced: its file pushed before
        // its name (above), its folder after, before the replace.
        bool generationHoldsBackup = false;
        if (storeUsable) {
            if (keptAlready) {
                // No new generation: the newest one holds these bytes, and
                // its name is made sure of before the replace.
                QVERIFY2(generationAt < 0, "the bytes kept already were kept once more");
                const QFileInfoList folders =
                    QDir(store + QStringLiteral("/tarvik-editor/backups")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
                QCOMPARE(folders.size(), 1);
                const QStringList kept = QDir(folders.at(0).filePath()).entryList({QStringLiteral("??????.sav")},
                                                                                  QDir::Files, QDir::Name);
                QVERIFY(!kept.isEmpty());
                generationFile = folders.at(0).filePath() + QLatin1Char('/') + kept.last();
            } else {
                QVERIFY2(generationAt >= 0 && generationAt < savedGameAt, "no generation was kept before the save");
            }
            QCOMPARE(readFile(generationFile), before);
            QVERIFY2(folderSyncedBetween(QFileInfo(generationFile).absolutePath(), generationAt, savedGameAt),
                     "the generation's folder is not pushed to the disk before the saved game is replaced");
            generationHoldsBackup = true;
            // So is every other name the store gives (its owner file, the
            // backup's note), the index alone excepted.
            for (int i = 0; i < savedGameAt; ++i) {
                const Call& c = calls.at(i);
                const QString named = c.kind == Call::Create ? c.path : c.kind == Call::Rename ? c.to : QString();
                const QString base = QFileInfo(named).fileName();
                if (!named.startsWith(store + QLatin1Char('/')) || base.startsWith(QLatin1Char('.')) ||
                    base == QLatin1String("index"))
                    continue;
                QVERIFY2(folderSyncedBetween(QFileInfo(named).absolutePath(), i, savedGameAt),
                         qPrintable(named + QStringLiteral(" is not on the disk before the saved game is replaced")));
            }
        } else {
            QVERIFY2(generationAt < 0, "a generation was kept in a store that cannot be made");
            QCOMPARE(readFile(store), QByteArray("not a folder"));
        }
        // The backup's name is on the disk before the saved game takes its
        // new content, unless a generation holds the same bytes by then:
        // then a push of its folder after the replace covers it (none
        // follows a write in place).
        if (generationHoldsBackup && !inPlace)
            QVERIFY2(folderSyncedBetween(folder, backupAt, int(calls.size())),
                     "the backup's folder is never pushed to the disk after the backup took its name");
        else
            QVERIFY2(folderSyncedBetween(folder, backupAt, savedGameAt),
                     "the backup's folder is not pushed to the disk before the saved game changes (no generation holds "
                     "its bytes, or no push of its folder follows)");
        QVERIFY2(folderSyncedBetween(gameFolder, lastNameInGameFolder, int(calls.size())),
                 "the saved game's folder is not pushed to the disk after the last file took its name there");
    }
};

QTEST_GUILESS_MAIN(TestCliSyncOrder)
#include "tst_cli_syncorder.moc"
