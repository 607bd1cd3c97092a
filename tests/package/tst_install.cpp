// SPDX-License-Identifier: GPL-3.0-or-later
// What `cmake --install` puts under a prefix, as a package or a user's
// `make install` gets it: the file list, the programs running from there, the
// desktop entry, MIME type and metainfo passing the desktop's own validators,
// and the man pages.

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Installs the built project into a temporary prefix once, in initTestCase(), and then inspects
// what landed there. The tests share that prefix and, apart from the installation itself, only
// read from it, so they can run in any order after it. runTool() starts the installed programs as
// well as the desktop's validators and hands back exit code and output; fileBytes() reads files
// whose exact text matters. Some checks compare with the source tree, so the environment has to
// name both the source and the build folder.
const char* const kMetainfo = "share/metainfo/io.github.tarvik_editor.tarvik_editor.metainfo.xml";

// What a program left behind. The code stays -1 when it was not found, did not start, ran too long
// or crashed, so comparing with 0 covers all of these.
struct Result {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end, for at most a minute. A name with a slash is used as a path, which is
// how the installed programs are started; a bare name is looked up in PATH.
Result runTool(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    Result r;
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        // The message goes where callers look for the program's own errors, so a missing validator
        // fails the test with a reason instead of an empty text.
        r.err = program.toUtf8() + " is not installed (scripts/install-deps installs it)";
        return r;
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(path, args);
    // On a timeout the result still has code -1 and no output; the process is killed when p goes
    // out of scope.
    if (!p.waitForFinished(60000)) return r;
    // After a crash exitCode() means nothing, so it is only used for a normal exit.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// An unreadable or missing file gives an empty array, which then fails the first check that looks
// for some text in it.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir prefix_;

    QString installed(const QString& relative) const { return prefix_.filePath(relative); }

private slots:
    // Qt Test runs this before the other tests and skips them if it fails. The cmake command is
    // compiled in, while the build folder comes from the environment; --install only copies, so
    // the project must have been built before.
    void initTestCase()
    {
        QVERIFY(prefix_.isValid());
        const Result r = runTool(QStringLiteral(TARVIK_CMAKE_COMMAND),
                                 {QStringLiteral("--install"), qEnvironmentVariable("TARVIK_BINARY_DIR"),
                                  QStringLiteral("--prefix"), prefix_.path()});
        QVERIFY2(r.code == 0, r.err.constData());
    }

    // Compares the complete list, so a file installed by accident fails as surely as a missing
    // one. Whoever adds an installed file has to add it here: ten names are written out, six icons
    // and six translated man pages are generated.
    void fileList()
    {
        QStringList files;
        QDirIterator it(prefix_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QDir(prefix_.path()).relativeFilePath(it.next());
        // The directory iterator promises no order, hence both lists are sorted before they are
        // compared.
        files.sort();
        QStringList expected = {
            "bin/tarvik-cli",
            "bin/tarvik-editor",
            "bin/tarvik-sample",
            "share/applications/tarvik-editor.desktop",
            "share/bash-completion/completions/tarvik-cli",
            "share/man/man1/tarvik-cli.1.gz",
            "share/man/man1/tarvik-editor.1.gz",
            "share/man/man1/tarvik-sample.1.gz",
            QLatin1String(kMetainfo),
            "share/mime/packages/tarvik-editor.xml",
        };
        for (int s : {16, 32, 48, 64, 128, 256})
            expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/tarvik-editor.png").arg(s);
        for (const char* lang : {"de", "fr"})
            for (const char* page : {"tarvik-cli", "tarvik-editor", "tarvik-sample"})
                expected << QStringLiteral("share/man/%1/man1/%2.1.gz").arg(QLatin1String(lang), QLatin1String(page));
        expected.sort();
        QCOMPARE(files, expected);
    }

    void icons()
    {
        for (int s : {16, 32, 48, 64, 128, 256}) {
            // A missing or damaged picture loads as a null image of size 0 by 0, so the comparison
            // below catches that as well as a wrong size.
            const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/tarvik-editor.png").arg(s)));
            QCOMPARE(icon.size(), QSize(s, s));
        }
    }

    void programsRun_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("start");
        QTest::newRow("tarvik-cli --help") << "bin/tarvik-cli" << QStringList{"--help"} << "Usage: tarvik-cli";
        QTest::newRow("tarvik-sample --help") << "bin/tarvik-sample" << QStringList{"--help"} << "Usage: tarvik-sample";
        // The line end belongs to the expected start: without it a longer version that merely
        // begins with the same digits would pass.
        QTest::newRow("tarvik-sample --version") << "bin/tarvik-sample" << QStringList{"--version"}
                                                 << "tarvik-sample " TARVIK_VERSION "\n";
    }
    void programsRun()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, start);
        QVERIFY(QFileInfo(installed(program)).isExecutable());
        const Result r = runTool(installed(program), args);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(start.toUtf8()), r.out.constData());
    }

    void desktopEntry()
    {
        const QString path = installed(QStringLiteral("share/applications/tarvik-editor.desktop"));
        QSettings entry(path, QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value("Type").toString(), QStringLiteral("Application"));
        QCOMPARE(entry.value("Name").toString(), QStringLiteral("Tarvik Editor"));
        // The file manager hands over the file that was opened with the editor.
        QCOMPARE(entry.value("Exec").toString(), QStringLiteral("tarvik-editor %f"));
        // TryExec names the program alone: a desktop that looks for
        // "tarvik-editor %f" finds nothing and hides the entry.
        QCOMPARE(entry.value("TryExec").toString(), QStringLiteral("tarvik-editor"));
        QCOMPARE(entry.value("Icon").toString(), QStringLiteral("tarvik-editor"));
        // These two are checked in the raw text. MimeType must be the whole line, with a single
        // type closed by its semicolon; Categories only has to begin with Game.
        const QByteArray text = fileBytes(path);
        QVERIFY(text.contains("\nMimeType=application/x-tarvik-savegame;\n"));
        QVERIFY(text.contains("\nCategories=Game;"));

        const Result r = runTool(QStringLiteral("desktop-file-validate"), {path});
        // The validator has to be silent as well as successful, so warnings and hints that leave
        // the exit code at 0 fail too.
        QVERIFY2(r.code == 0 && r.out.isEmpty() && r.err.isEmpty(), (r.out + r.err).constData());
    }

    void metainfo()
    {
        const QString path = installed(QLatin1String(kMetainfo));
        const QByteArray text = fileBytes(path);
        QVERIFY(text.contains("<id>io.github.tarvik_editor.tarvik_editor</id>"));
        QVERIFY(text.contains("<launchable type=\"desktop-id\">tarvik-editor.desktop</launchable>"));
        QVERIFY(text.contains("<project_license>GPL-3.0-or-later</project_license>"));
        // CMake's configure_file marks its variables with '@', so a placeholder left unfilled
        // would show here.
        QVERIFY(!text.contains('@'));

        // The release is the one debian/changelog names first, with its date.
        const QByteArray changelog = fileBytes(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/debian/changelog"));
        QVERIFY2(changelog.startsWith("tarvik-editor (" TARVIK_VERSION ") "),
                 "debian/changelog does not begin with this version: add an entry for it");
        // An entry of a Debian changelog ends in a line of the form " -- name <address>  date".
        // The first such line belongs to the newest entry.
        const int trailer = changelog.indexOf("\n -- ");
        QVERIFY(trailer > 0);
        // The date stands between the two blanks after the address and the line end. Skipping 5
        // passes over the marker with its line break; searching the end from trailer + 1 avoids
        // finding that same line break again. With the trailer at 100, the blanks at 130 and the
        // line end at 163, the date starts at 132 and has 163 - 130 - 2 = 31 characters.
        const QByteArray stamp = changelog.mid(changelog.indexOf("  ", trailer + 5) + 2,
                                               changelog.indexOf('\n', trailer + 1) - changelog.indexOf("  ", trailer + 5) - 2);
        const QDateTime released = QDateTime::fromString(QString::fromLatin1(stamp), Qt::RFC2822Date);
        QVERIFY2(released.isValid(), stamp.constData());
        // The day is taken in UTC: an entry stamped 00:30 +0200 belongs to the day before.
        const QByteArray release = "<release version=\"" TARVIK_VERSION "\" date=\"" +
                                   released.toUTC().date().toString(Qt::ISODate).toLatin1() + "\">";
        QVERIFY2(text.contains(release), release.constData());
        // The first release listed must be this one. The blank in the search text keeps it from
        // stopping at the enclosing <releases> element.
        QVERIFY(text.indexOf("<release ") == text.indexOf(release));

        // Each screenshot has the size of its picture in resources/screenshots.
        static const QRegularExpression image(
            QStringLiteral("<image type=\"source\" width=\"(\\d+)\" height=\"(\\d+)\">https://[^<]*/([^/<]+\\.png)</image>"));
        int shots = 0;
        for (auto m = image.globalMatch(QString::fromUtf8(text)); m.hasNext(); ++shots) {
            const QRegularExpressionMatch one = m.next();
            // The third capture is the bare file name after the last slash of the address, which
            // is looked up among the pictures in the source tree.
            const QImage picture(qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/resources/screenshots/") + one.captured(3));
            QVERIFY2(!picture.isNull(), qPrintable(one.captured(3)));
            QCOMPARE(picture.size(), QSize(one.captured(1).toInt(), one.captured(2).toInt()));
        }
        // Without this a changed layout of the image elements would match nothing, and the loop
        // would pass without comparing a single picture.
        QVERIFY(shots > 0);

        // Pedantic, and off the network: the pictures' address is the
        // project's site, which the check cannot reach from here.
        const Result r = runTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--pedantic"),
                                                                  QStringLiteral("--no-net"), QStringLiteral("--explain"), path});
        QVERIFY2(r.code == 0, (r.out + r.err).constData());
        // Errors fail the run; warnings, infos and pedantic hints are not wanted either.
        QVERIFY2(r.out.trimmed().endsWith("Validation was successful.") && !r.out.contains(": "), r.out.constData());
    }

    void mimeType()
    {
        // The database update-mime-database builds from our package alone:
        // *.sav at weight 10, below the default 50 of every other type that
        // claims the extension, so those keep their files.
        QTemporaryDir data;
        const QDir mime(data.filePath(QStringLiteral("mime")));
        // update-mime-database reads its sources from a packages folder below the directory it is
        // given, so this has to exist before the copy.
        QVERIFY(QDir().mkpath(mime.filePath(QStringLiteral("packages"))));
        QVERIFY(QFile::copy(installed(QStringLiteral("share/mime/packages/tarvik-editor.xml")),
                            mime.filePath(QStringLiteral("packages/tarvik-editor.xml"))));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Puts the temporary folder on the data search path. The tool remarks on a database
        // outside that path, and the check below wants an empty error stream.
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        const Result r = runTool(QStringLiteral("update-mime-database"), {mime.path()}, env);
        QVERIFY2(r.code == 0 && r.err.isEmpty(), r.err.constData());
        const QByteArray globs = fileBytes(mime.filePath(QStringLiteral("globs2")));
        // Lines in globs2 read weight:type:pattern. Looking for both line breaks makes sure that
        // weight 10 is not the tail of a larger number such as 110.
        QVERIFY2(globs.contains("\n10:application/x-tarvik-savegame:*.sav\n"), globs.constData());
        QVERIFY(QFileInfo::exists(mime.filePath(QStringLiteral("application/x-tarvik-savegame.xml"))));
    }

    // Each row has the page's path without its ending, its title line and a phrase proving that
    // the right text in the right language was installed. The phrases are matched against roff
    // source, so bold type appears as \fB and \fR.
    void manPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("mentions");
        QTest::newRow("tarvik-editor") << "man1/tarvik-editor" << QByteArray(".TH \"tarvik-editor\" \"1\"")
                                       << QByteArray("tarvik-editor/backups/");
        QTest::newRow("tarvik-cli") << "man1/tarvik-cli" << QByteArray(".TH \"tarvik-cli\" \"1\"")
                                    << QByteArray("\\fB--no-backup\\fR");
        QTest::newRow("tarvik-sample") << "man1/tarvik-sample" << QByteArray(".TH \"tarvik-sample\" \"1\"")
                                       << QByteArray("made-up equipment catalogue");
        // The German and French pages, in UTF-8.
        QTest::newRow("de tarvik-editor") << "de/man1/tarvik-editor" << QByteArray(".TH \"tarvik-editor\" \"1\"")
                                          << QByteArray("Editor f\xc3\xbcr die Spielst\xc3\xa4nde von Tarvik");
        QTest::newRow("de tarvik-cli") << "de/man1/tarvik-cli" << QByteArray(".TH \"tarvik-cli\" \"1\"")
                                       << QByteArray("Kommandozeile ansehen und \xc3\xa4ndern");
        QTest::newRow("de tarvik-sample") << "de/man1/tarvik-sample" << QByteArray(".TH \"tarvik-sample\" \"1\"")
                                          << QByteArray("erfundene Spieldateien");
        // The literals are split after \xa9 because a hex escape takes in all hex digits that
        // follow, and the d or e of the next letters would count as one.
        QTest::newRow("fr tarvik-editor") << "fr/man1/tarvik-editor" << QByteArray(".TH \"tarvik-editor\" \"1\"")
                                          << QByteArray("\xc3\xa9""diteur des parties sauvegard\xc3\xa9""es de Tarvik");
        QTest::newRow("fr tarvik-cli") << "fr/man1/tarvik-cli" << QByteArray(".TH \"tarvik-cli\" \"1\"")
                                       << QByteArray("en ligne de commande");
        QTest::newRow("fr tarvik-sample") << "fr/man1/tarvik-sample" << QByteArray(".TH \"tarvik-sample\" \"1\"")
                                          << QByteArray("fichiers de jeu invent\xc3\xa9s");
    }
    void manPages()
    {
        QFETCH(QString, page);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, mentions);
        const QString path = installed(QStringLiteral("share/man/%1.1.gz").arg(page));
        const QByteArray gz = fileBytes(path);
        // gzip -9n: no name and no time stamp in the header, as Debian wants.
        QVERIFY(gz.size() > 10);
        // The first two bytes mark a gzip file, the third says deflate.
        QCOMPARE(gz.left(3), QByteArray("\x1f\x8b\x08", 3));
        // Byte 3 holds the flags, where zero means that no file name is stored, and bytes 4 to 7
        // the time stamp. With all five at zero, the same page packs to the same header whenever
        // it is built.
        QCOMPARE(gz.mid(3, 5), QByteArray(5, '\0'));
        // Unpacks to standard output, so the installed file stays as it is for the other tests.
        const Result r = runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(title), r.out.left(400).constData());
        QVERIFY(r.out.contains(mentions));
        // The synopsis under its heading in the page's language.
        const QByteArray synopsis = page.startsWith(QLatin1String("de/")) ? QByteArray(".SH \xc3\x9c""BERSICHT")
                                                                          : QByteArray(".SH SYNOPSIS");
        QVERIFY(r.out.contains(synopsis));
    }
};

// QImage works without a GUI application object, so the pictures can be checked on a machine with
// no display.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
