// SPDX-License-Identifier: GPL-3.0-or-later
// What tarvik-cli does when things go wrong: a backup that cannot be made,
// a full disk, another program writing the file, the one line and exit
// code of every bad input with the file left as it was, and names of files
// and of equipment that are not plain.

#include "support/ProgramRun.h"
#include "cli/Cli.h"
#include "core/FileLayer.h"
#include "core/OpenFolder.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "core/GameFile.h"
#include "gui/MessageBox.h"
#include "support/FailingFileLayer.h"
#include "support/TestEnv.h"
#include "tst_cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvik;
using namespace clitest;

// Drives tarvik-cli into failures and checks three things together: the message, the exit code and
// the bytes left on disk. Trouble that can be set up for real, such as permissions, links and odd
// names, is made in the test folder and met through run(), runSh() or started processes. A full
// disk and a write at an exact moment are played by a replaced file layer around an in-process
// RunCli, and that layer is taken away again before the files are read back. The expected content
// is nearly always original_, or original_ with a few bytes changed by applied().
class TestCliErrors : public QObject, protected CliRun {
    Q_OBJECT

private slots:
    // Qt Test finds these two functions by name among the slots of the test class, so they only
    // pass the call on to the shared base.
    void initTestCase() { initCase(); }
    void init() { initTest(); }

    // A backup that cannot be made stops the save, unless --no-backup says
    // to go on without it.
    void backupFails_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("noBackup");
        // Both causes are run with and without the flag, four rows in all. The same trouble must
        // stop the save in one case and only cause a warning in the other.
        for (const bool noBackup : {false, true}) {
            const char* flag = noBackup ? ", --no-backup" : "";
            QTest::newRow(qPrintable(QStringLiteral("the backup's name is a folder%1").arg(QLatin1String(flag)))) << "folder" << noBackup;
            QTest::newRow(qPrintable(QStringLiteral("a read-only folder%1").arg(QLatin1String(flag)))) << "read-only folder" << noBackup;
        }
    }
    // Makes the backup impossible while the saved game itself stays writable, so that what happens
    // depends on --no-backup alone. Without the flag the run ends in 1 and the file is untouched;
    // with it the run ends in 0, warns and saves.
    void backupFails()
    {
        QFETCH(QString, why);
        QFETCH(bool, noBackup);
        // A folder of its own, so that taking away its write permission does not hinder the other
        // files of the test.
        const QString folder = path(QStringLiteral("locked"));
        QDir().mkpath(folder);
        const QString save = folder + QStringLiteral("/GAME01.SAV");
        // An earlier row may have left the save here; it is removed so that each row starts with a
        // newly made file.
        QFile::remove(save);
        QVERIFY(writeFile(save, original_));
        // Others may write the save as well, because under root the command runs as another user.
        // The folder must be the only obstacle.
        QFile::setPermissions(save, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        const QString backup = BackupName(save);
        // A folder standing where the backup file should go makes it impossible to write that
        // file, whoever runs the test.
        if (why == "folder") QVERIFY(QDir().mkpath(backup));
        const bool readOnly = why == "read-only folder";
        if (readOnly) {
            // Permissions do not hold root back, so under root the command has to run as another
            // user, which takes setpriv. Without it the row would prove nothing and is skipped.
            if (geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("root may write into any folder, and setpriv is missing");
            // Read and enter, but not write: no new file can be created in the folder, while the
            // save already in it can still be opened for writing.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        }
        QStringList args{"set", save, "1", "str=20"};
        if (noBackup) args << "--no-backup";
        const Result r = run(args, readOnly);
        // The permissions are given back before the first comparison. A failing comparison leaves
        // the function at once, and a folder still locked could not be cleaned up.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Removes the folder that stood in the backup's place. A plain file of that name would not
        // be touched, so the check at the end can still find one.
        QDir(backup).removeRecursively();

        const QString told = backup + QStringLiteral(": Error writing Backup-file.");
        if (noBackup) {
            const QString warning = QStringLiteral("tarvik-cli set: warning: %1 Saved without a backup (--no-backup).\n").arg(told);
            // Run as another user, the store in the test's data folder is
            // not that user's to write either: that is told as well.
            if (readOnly && geteuid() == 0)
                QVERIFY2(r.err.startsWith(warning) && r.err.contains(QLatin1String("could not be kept in")),
                         qPrintable(r.err));
            else
                QCOMPARE(r.err, warning);
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.endsWith(QStringLiteral("Saved %1: 1 byte changed.\n").arg(save)), qPrintable(r.out));
            // A change is given as slot, byte within the unit and new value. Strength 20 for slot
            // 1 is the one byte 31 set to 20, which agrees with the "1 byte changed" of the
            // report.
            QCOMPARE(readFile(save), applied(original_, {{1, 31, 20}}));
        } else {
            // The refusal tells the way round it, and the untouched bytes prove that the backup is
            // tried before the save is written.
            QCOMPARE(r.err, QStringLiteral("tarvik-cli set: %1 Nothing written (--no-backup saves without a backup).\n").arg(told));
            QCOMPARE(r.code, 1);
            QVERIFY(!r.out.contains(QStringLiteral("Saved")));
            QCOMPARE(readFile(save), original_);
        }
        // Holds for both outcomes: neither a refused save nor one made without a backup leaves a
        // file under the backup's name.
        QVERIFY(!QFileInfo(backup).isFile());
    }

    void backupOnAFullDisk()
    {
        // In-process, with the file layer failing like a full disk while the
        // backup is written.
        auto faults = std::make_unique<test::FailingFileLayer>();
        // Far less than the size of the saved game, so the backup breaks off partway and not at
        // its start.
        faults->failWritesAfter = 1000;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int code = cli::RunCli({"set", save_, "1", "str=20"}, outStream, errStream);
        // The faults must end before the checks, or reading the files back could meet them too.
        faults.reset();
        QCOMPARE(err, QStringLiteral("tarvik-cli set: %1: Error writing Backup-file. Nothing written (--no-backup saves "
                                     "without a backup).\n").arg(BackupName(save_)));
        QCOMPARE(code, 1);
        QCOMPARE(readFile(save_), original_);
        // The 1000 bytes that did get written must not stay behind: a part of a backup under the
        // real name could later be restored as if it were whole.
        QVERIFY(!QFile::exists(BackupName(save_)));
    }

    void fileChangedByAnotherProgram()
    {
        // Another program writes the saved game after tarvik-cli read it and
        // before it saves: its change stays, and nothing is written.
        const QByteArray theirs = applied(original_, {{2, 35, 77}});
        // The file layer plays the other program: it writes the file just
        // before the save opens it for writing (tarvik-cli opens it so once
        // when it reads, to see that it may write it, and once to save).
        struct OtherProgram : FileLayer {
            QString path;
            QByteArray bytes;
            int opensForWriting = 0;
            // The layer puts itself in place on construction and remembers the one it replaced,
            // which the destructor puts back. It must therefore not outlive the block it is used
            // in.
            FileLayer* previous = FileLayer::install(this);
            ~OtherProgram() override { FileLayer::install(previous); }
            bool open(QFile& file, QIODevice::OpenMode mode, QString& error, const OpenAt& at) override
            {
                // The save may be opened by its full path or by its bare name within an open
                // folder, so both forms count. The mode test also takes in opening for reading and
                // writing. The counter moves only when the file and mode match, and the write
                // happens at exactly the second such opening, not at later ones.
                if ((file.fileName() == path || (at.folder >= 0 && at.name == NameOfPath(path))) && (mode & QIODevice::WriteOnly) &&
                    ++opensForWriting == 2)
                    writeFile(path, bytes);
                // The opening itself then goes on as usual, so the command gets a file that exists
                // and can be written but no longer holds what it read.
                return FileLayer::open(file, mode, error, at);
            }
        };
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        int code = 0;
        {
            // The block ends the replaced layer before the files are checked.
            OtherProgram other;
            other.path = save_;
            other.bytes = theirs;
            code = cli::RunCli({"set", save_, "1", "str=20"}, outStream, errStream);
            // Guards the test itself. Should the command open the file for writing more or fewer
            // times, the foreign write would fall at another moment and the checks below would no
            // longer test this case.
            QCOMPARE(other.opensForWriting, 2);
        }
        QCOMPARE(err, QStringLiteral("tarvik-cli set: %1: another program changed the file since it was read; nothing "
                                     "written (run the command again)\n").arg(save_));
        QCOMPARE(code, 1);
        QVERIFY(!out.contains(QStringLiteral("Saved")));
        QCOMPARE(readFile(save_), theirs);
        // The refusal leaves no backup either, so an older state cannot be mistaken for one saved
        // by this run.
        QVERIFY(!QFile::exists(BackupName(save_)));
    }

    void concurrentSetsNeverLoseAnEdit()
    {
        // Two tarvik-cli set on one file at once: both edits end up in it, or
        // one run is refused with exit 1 and the other's edit is there;
        // never both "Saved" with one edit gone.
        const int rounds = qEnvironmentVariable("TARVIK_DRILLS") == QLatin1String("long") ? 200 : 20;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        const ByteChanges first{{1, 31, 20}, {1, 32, 1}};
        const ByteChanges second{{2, 31, 21}, {2, 32, 1}};
        for (int round = 0; round < rounds; ++round) {
            // Each round starts again from the same bytes, or the edits of the last round would
            // hide a lost one.
            QVERIFY(writeFile(save_, original_));
            QProcess a, b;
            a.setProcessEnvironment(env);
            b.setProcessEnvironment(env);
            // Both are started before either is waited for, as otherwise they would run one after
            // the other and never meet.
            a.start(cli_, {"set", save_, "1", "str=20"});
            b.start(cli_, {"set", save_, "2", "str=21"});
            QVERIFY(a.waitForFinished(30000) && b.waitForFinished(30000));
            const QByteArray now = readFile(save_);
            const QString refusal = QStringLiteral("another program changed the file since it was read");
            if (a.exitCode() == 0 && b.exitCode() == 0) {
                // The two edits touch different slots, so the result is the same whichever run
                // came first and one expected content is enough.
                QCOMPARE(now, applied(applied(original_, first), second));
            } else {
                // If the first run did not end in 1, the second is taken as the refused one. The
                // other must then have ended in 0, so two refusals, or any other code, fail here.
                // With the first refused, the file must hold the second edit alone.
                const bool aRefused = a.exitCode() == 1;
                QProcess& refused = aRefused ? a : b;
                QCOMPARE((aRefused ? b : a).exitCode(), 0);
                QVERIFY(QString::fromUtf8(refused.readAllStandardError()).contains(refusal));
                QCOMPARE(now, applied(original_, aRefused ? second : first));
            }
        }
    }

    void ioErrorInTheMiddleOfASave()
    {
        // In-process, with the file layer failing like a full disk once the
        // backup is made and a few units are written.
        auto faults = std::make_unique<test::FailingFileLayer>();
        // The limit counts all bytes written in the run. The first original_.size() are used up by
        // the backup, which is thus complete; the new content then breaks off 4 bytes and ten unit
        // records in.
        faults->failWritesAfter = original_.size() + 4 + 10 * TroupRecord::Size;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // Slot 413 is the last one, far behind the point where the writing breaks off, so its edit
        // cannot have been written when the error comes.
        const int code = cli::RunCli({"set", save_, "413", "str=1"}, outStream, errStream);
        faults.reset();
        QCOMPARE(code, 1);
        // The new content is written beside the saved game, which is told to
        // be as it was.
        QCOMPARE(err, QStringLiteral("tarvik-cli set: I/O error writing %1: No space left on device; %1 is unchanged\n")
                          .arg(save_));
        QVERIFY(!out.contains(QStringLiteral("Saved")));
        // The backup was finished before the trouble began, and it stays as a full copy.
        QCOMPARE(readFile(BackupName(save_)), original_);
        // The new content never reached the saved game.
        QCOMPARE(readFile(save_), original_);
        QVERIFY(MessageBox::isScripted());
    }

    // --- bad input ----------------------------------------------------------

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");   // what GAME01.SAV holds: "good", "short", ...
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        // The ending shared by the errors of set that come from the command line. Errors about a
        // file do not carry it.
        const QString setHelp = QStringLiteral(" (see tarvik-cli set --help)");
        // Rows with code 2 are mistakes in the command line; code 1 is trouble with a file. The
        // ranges are tried just outside their ends: slots run from 1 to 413, so 414 and 0 are the
        // nearest wrong ones.
        QTest::newRow("slot above 413") << QStringList{"set", "GAME01.SAV", "414", "str=1"} << "good" << 2
                                        << "there is no slot 414: slots are numbered 1 to 413" + setHelp;
        QTest::newRow("slot 0") << QStringList{"set", "GAME01.SAV", "0", "str=1"} << "good" << 2
                                << "there is no slot 0: slots are numbered 1 to 413" + setHelp;
        QTest::newRow("slot not a number") << QStringList{"set", "GAME01.SAV", "one", "str=1"} << "good" << 2
                                           << "a slot is a number from 1 to 413, not \"one\"" + setHelp;
        // A slot number within the range is still refused when the slot lists no unit; the next
        // row does the same for a hidden slot, by way of max.
        QTest::newRow("empty slot") << QStringList{"set", "GAME01.SAV", "7", "str=1"} << "good" << 2
                                    << "slot 7 holds no listed unit (an empty or hidden slot)" + setHelp;
        QTest::newRow("hidden slot") << QStringList{"max", "GAME01.SAV", "--slot", "9"} << "good" << 2
                                     << "slot 9 holds no listed unit (an empty or hidden slot) (see tarvik-cli max --help)";
        QTest::newRow("strength 31") << QStringList{"set", "GAME01.SAV", "1", "strength=31"} << "good" << 2
                                     << "strength must be a whole number from 0 to 30, not \"31\"" + setHelp;
        // A field may be given by a short name, but the message uses the full one: exp=600 is
        // reported as experience.
        QTest::newRow("experience 600") << QStringList{"set", "GAME01.SAV", "1", "exp=600"} << "good" << 2
                                        << "experience must be a whole number from 0 to 599, not \"600\"" + setHelp;
        QTest::newRow("entrenchment 9") << QStringList{"set", "GAME01.SAV", "1", "ent=9"} << "good" << 2
                                        << "entrenchment must be a whole number from 0 to 8, not \"9\"" + setHelp;
        QTest::newRow("x 256") << QStringList{"set", "GAME01.SAV", "1", "x=256"} << "good" << 2
                               << "x must be a whole number from 0 to 255, not \"256\"" + setHelp;
        QTest::newRow("negative fuel") << QStringList{"set", "GAME01.SAV", "1", "fuel=-1"} << "good" << 2
                                       << "fuel must be a whole number from 0 to 255, not \"-1\"" + setHelp;
        QTest::newRow("moved 2") << QStringList{"set", "GAME01.SAV", "1", "moved=2"} << "good" << 2
                                 << "moved is 0 or 1, no or yes, false or true, not \"2\"" + setHelp;
        // str=5 is valid and comes first, yet must not be written: the fields are all checked
        // before the file is changed.
        QTest::newRow("a good field before a bad one") << QStringList{"set", "GAME01.SAV", "1", "str=5", "ammo=x"} << "good" << 2
                                                       << "ammunition must be a whole number from 0 to 255, not \"x\"" + setHelp;
        QTest::newRow("unknown field") << QStringList{"set", "GAME01.SAV", "1", "morale=3"} << "good" << 2
                                       << "unknown field \"morale\" (fields: strength, experience, entrenchment, fuel, ammunition, x, y, moved, class, transport)" + setHelp;
        // str and strength are the same field, so the repetition is found although the two words
        // differ.
        QTest::newRow("field twice") << QStringList{"set", "GAME01.SAV", "1", "str=3", "strength=4"} << "good" << 2
                                     << "strength is given twice" + setHelp;
        // The catalogue has four entries, so 5 is the first number beyond it. %EQUIP% stands for
        // the path of the equipment file, which is known only once the test runs.
        QTest::newRow("class not in the catalogue") << QStringList{"set", "GAME01.SAV", "1", "class=5"} << "good" << 2
                                                    << "class 5: %EQUIP% has no entry 5 (it has 4)" + setHelp;
        QTest::newRow("class without equipment file") << QStringList{"set", "GAME01.SAV", "1", "class=1"} << "no settings" << 2
                                                      << "class and transport are equipment numbers: give the equipment file with --equipment PATH (the editor's settings name none)" + setHelp;
        // One more than the largest prestige: 65535 is accepted, 65536 must be refused and not
        // wrap round to 0.
        QTest::newRow("prestige 65536") << QStringList{"prestige", "GAME01.SAV", "--allied", "65536"} << "good" << 2
                                        << "--allied must be a whole number from 0 to 65535, not \"65536\" (see tarvik-cli prestige --help)";
        QTest::newRow("max override out of range") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--str", "31"} << "good" << 2
                                                   << "--str must be a whole number from 0 to 30, not \"31\" (see tarvik-cli max --help)";
        QTest::newRow("max slot and side") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--side", "axis"} << "good" << 2
                                           << "give either --slot N or --side allied|axis (see tarvik-cli max --help)";
        QTest::newRow("unknown option") << QStringList{"set", "GAME01.SAV", "1", "str=3", "--force"} << "good" << 2
                                        << "unknown option \"--force\"" + setHelp;
        // Without a known command the message starts with "tarvik-cli:" alone. A word close to a
        // command gets a suggestion, as with "sett" below, and one that is not gets the list of
        // commands.
        QTest::newRow("unknown command") << QStringList{"edit", "GAME01.SAV"} << "good" << 2
                                         << "unknown command \"edit\" (commands: show, set, prestige, max, apply, restore, check, diff, export, import, batch, help)";
        QTest::newRow("mistyped command") << QStringList{"sett", "GAME01.SAV", "1", "str=3"} << "good" << 2
                                          << "unknown command \"sett\" (did you mean set?)";
        // Here help is the command and the mistyped word its argument, so the message starts with
        // "tarvik-cli help:".
        QTest::newRow("mistyped command after help") << QStringList{"help", "shwo"} << "good" << 2
                                                     << "unknown command \"shwo\" (did you mean show?)";
        QTest::newRow("mistyped option") << QStringList{"set", "GAME01.SAV", "1", "str=3", "--dryrun"} << "good" << 2
                                         << "unknown option \"--dryrun\" (did you mean --dry-run?)" + setHelp;
        QTest::newRow("mistyped program option") << QStringList{"--versoin"} << "good" << 2
                                                 << "unknown option \"--versoin\" (did you mean --version?)";
        QTest::newRow("mistyped field") << QStringList{"set", "GAME01.SAV", "1", "strenght=3"} << "good" << 2
                                        << "unknown field \"strenght\" (did you mean strength?)" + setHelp;
        // The suggestion may be a short name as well: "amo" leads to ammo and not to ammunition.
        QTest::newRow("mistyped short field") << QStringList{"set", "GAME01.SAV", "1", "amo=3"} << "good" << 2
                                              << "unknown field \"amo\" (did you mean ammo?)" + setHelp;
        QTest::newRow("mistyped side") << QStringList{"max", "GAME01.SAV", "--side", "alied"} << "good" << 2
                                       << "--side is allied or axis, not \"alied\" (did you mean allied?) (see tarvik-cli max --help)";
        QTest::newRow("max --moved maybe") << QStringList{"max", "GAME01.SAV", "--slot", "1", "--moved", "maybe"} << "good" << 2
                                           << "--moved is 0 or 1, no or yes, false or true, not \"maybe\" (see tarvik-cli max --help)";
        // From here on the command line is in order and the file is at fault, hence code 1.
        QTest::newRow("a symbolic-link loop") << QStringList{"set", "LOOP.SAV", "1", "str=3"} << "good" << 1
                                              << "LOOP.SAV: too many levels of symbolic links";
        QTest::newRow("a link to nothing") << QStringList{"show", "DANGLING.SAV"} << "good" << 1
                                           << "DANGLING.SAV: no such file";
        QTest::newRow("missing file") << QStringList{"set", "NONE.SAV", "1", "str=3"} << "good" << 1
                                      << "NONE.SAV: no such file";
        QTest::newRow("a folder") << QStringList{"show", "."} << "good" << 1 << ".: not a saved game (not a file)";
        QTest::newRow("not a saved game") << QStringList{"set", "GAME01.SAV", "1", "str=3"} << "tiny" << 1
                                          << "GAME01.SAV: Error reading file. The file is too short to be a saved game.";
        QTest::newRow("unknown scenario") << QStringList{"prestige", "GAME01.SAV", "--axis", "1"} << "scenario 40" << 1
                                          << "GAME01.SAV: Error reading file. Unknown scenario number 40.";
        // The length needed depends on the scenario, so the message names it; the tiny file above
        // fails before a scenario is known.
        QTest::newRow("file too short") << QStringList{"max", "GAME01.SAV", "--side", "allied"} << "short" << 1
                                        << "GAME01.SAV: Error reading file. The file is too short for a saved game of scenario 16.";
        QTest::newRow("read-only file") << QStringList{"set", "GAME01.SAV", "1", "str=3"} << "read-only" << 1
                                        << "GAME01.SAV: the file is read-only (Permission denied); nothing written";
        QTest::newRow("restore into a read-only file") << QStringList{"restore", "GAME01.SAV"} << "read-only" << 1
                                                       << "GAME01.SAV: the file is read-only (Permission denied); nothing restored";
        QTest::newRow("restore without backup") << QStringList{"restore", "GAME01.SAV"} << "good" << 1
                                                << "GAME01.VDB: no such file; there is no backup to restore (a save makes it)";
        QTest::newRow("undo without restore") << QStringList{"restore", "GAME01.SAV", "--undo"} << "good" << 1
                                              << "GAME01.SAV.undo: no such file; there is no restore to undo";
        // The backup is checked before it replaces anything, so a broken one leaves the saved game
        // as it was.
        QTest::newRow("restore a broken backup") << QStringList{"restore", "GAME01.SAV"} << "short backup" << 1
                                                 << "GAME01.VDB: Error reading file. The file is too short for a saved game of scenario 16. Nothing restored.";
    }
    // Prepares the file as the row asks, runs the command once and then checks four things: the
    // code, an empty output stream, the one error line and a folder without changes.
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(int, code);
        QFETCH(QString, message);

        QByteArray bytes = original_;
        if (file == "tiny") bytes = bytes.left(200);
        // One byte less than the least size the scenario allows, so the limit itself is tested.
        if (file == "short") bytes = bytes.left(int(unitTable() + savlayout::MinSizeAfterU - 1));
        if (file == "scenario 40") bytes[savlayout::ScenarioOffset] = char(40);
        QVERIFY(writeFile(save_, bytes));
        if (file == "no settings") removeSettings();
        if (file == "short backup") QVERIFY(writeFile(BackupName(save_), original_.left(30000)));
        // The links of the row before are still there, and a link cannot be made over an existing
        // name.
        QFile::remove(path("LOOP.SAV"));
        QFile::remove(path("LOOP2.SAV"));
        QFile::remove(path("DANGLING.SAV"));
        // The two links point to each other, so following either never reaches a file. The third
        // points to a name that is never created.
        QVERIFY(QFile::link(path("LOOP2.SAV"), path("LOOP.SAV")));
        QVERIFY(QFile::link(path("LOOP.SAV"), path("LOOP2.SAV")));
        QVERIFY(QFile::link(path("NOWHERE.SAV"), path("DANGLING.SAV")));
        const bool readOnly = file == "read-only";
        if (readOnly) {
            if (geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("root may write any file, and setpriv is missing");
            // No one may write the file now, its owner included; root is the exception, and for it
            // the command runs as another user.
            QFile::setPermissions(save_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        // Taken after all preparation and just before the run, so that a difference afterwards can
        // only come from the command.
        const QStringList listing = QDir(dir_.path()).entryList(QDir::Files);

        const Result r = run(args, readOnly);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, QString());
        // Every error names its command, when there is one.
        const QString command = QStringList{"show", "set", "prestige", "max", "apply", "restore", "help"}.contains(args[0])
                                    ? QLatin1Char(' ') + args[0]
                                    : QString();
        QCOMPARE(r.err, QStringLiteral("tarvik-cli%1: ").arg(command) + QString(message).replace(QStringLiteral("%EQUIP%"), equip_) + u'\n');
        // Compared with the prepared bytes and not with original_, since a broken file must be
        // left as it was too.
        QCOMPARE(readFile(save_), bytes);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), listing); // no backup, nothing else
    }

    // --- names of files and of equipment ---------------------------------------

    void setReportKeepsEquipmentNamesOffTheTerminal()
    {
        const QString evil = path(QStringLiteral("evil.eqp"));
        EquipFileBuilder b = catalogue();
        // The name holds an escape character that would start a colour sequence on a terminal, and
        // a bell at its end.
        b.Add(QStringLiteral("Red\x1b[31mTank\x07"), 1, withMvt(4)); // 5
        QVERIFY(b.WriteTo(evil));
        // A dry run prints the same kind of report without saving, so the report can be tested and
        // the saved game stays as it is.
        const Result r = run({"set", save_, "1", "class=5", "--equipment", evil, "--dry-run"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        // Each control character is printed as a question mark, and the "[31m" left over is then
        // plain text. Movement goes from 3 to 4 because a new class brings its own value along.
        QVERIFY2(r.out.contains(QStringLiteral("class 1 Grenadier -> 5 Red?[31mTank?, movement 3 -> 4")), qPrintable(r.out));
        QVERIFY(!r.out.contains(QChar(0x1b)));
    }

    void fileNames_data()
    {
        // The two columns spell the same bytes twice: byte e4 of the first is octal 344 in the
        // second, as the shell's printf expects it.
        QTest::addColumn<QByteArray>("name");   // as the system holds it
        QTest::addColumn<QString>("printf");    // the same for sh's printf
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::newRow("UTF-8 beyond ASCII, in the folder and the name")
            << QByteArray("Spielst\xc3\xa4nde/S\xc3\xa4ve 1.SAV") << "Spielst\\303\\244nde/S\\303\\244ve 1.SAV" << 0 << QString();
        // Bytes that are not UTF-8 (Latin-1 "ä") name their file all the same.
        QTest::newRow("a name that is not UTF-8")
            << QByteArray("Latin/Sp\xe4t.SAV") << "Latin/Sp\\344t.SAV" << 0 << QString();
        // The byte ff occurs nowhere in UTF-8, so this folder cannot be taken for a badly cut
        // valid name.
        QTest::newRow("a folder that is not UTF-8")
            << QByteArray("Sp\xe4t\xff/GAME.SAV") << "Sp\\344t\\377/GAME.SAV" << 0 << QString();
    }
    // Makes the file and reads it back with system calls on raw bytes, since a QString cannot
    // carry names that are not UTF-8 unchanged.
    void fileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, printf);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QByteArray full = QFile::encodeName(dir_.path()) + '/' + name;
        // The folder by its bytes too: Qt's own calls would change them.
        const QByteArray folder = full.left(full.lastIndexOf('/'));
        // Two rows may need the same folder or an earlier run may have left it, so one that exists
        // already is accepted.
        QVERIFY(::mkdir(folder.constData(), 0755) == 0 || errno == EEXIST);
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, original_.constData(), size_t(original_.size())), ssize_t(original_.size()));
        ::close(fd);

        // The shell builds the file name from the octal codes, so the program receives the exact
        // bytes without their passing through a QString argument. $1 is the program to run.
        const Result r = runSh(QStringLiteral("exec \"$1\" set \"$(printf '%1')\" 1 str=20").arg(printf));
        // A file that cannot be opened gives empty bytes, which then fail the comparison with the
        // expected content.
        auto bytesOf = [](const QByteArray& file) {
            QByteArray bytes;
            const int in = ::open(file.constData(), O_RDONLY);
            char buffer[65536];
            for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
            if (in >= 0) ::close(in);
            return bytes;
        };
        if (message.isEmpty()) {
            QCOMPARE(r.err, QString());
            QCOMPARE(r.code, 0);
            QCOMPARE(bytesOf(full), applied(original_, {{1, 31, 20}}));
            // The backup takes the place of the four characters ".SAV" with ".VDB", and the bytes
            // before them must come through unchanged, whatever their encoding.
            QCOMPARE(bytesOf(full.left(full.size() - 4) + ".VDB"), original_);
        } else {
            QCOMPARE(r.err, message);
            QCOMPARE(r.code, code);
            QCOMPARE(r.out, QString());
            QCOMPARE(bytesOf(full), original_);
        }
        // QTemporaryDir cannot remove a name that is not UTF-8 either.
        ::unlink(full.constData());
        ::unlink((full.left(full.size() - 4) + ".VDB").constData());
        ::rmdir(folder.constData());
    }
};

QTEST_MAIN(TestCliErrors)
#include "tst_cli_errors.moc"
