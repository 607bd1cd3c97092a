// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion of tarvik-cli, sourced into a plain bash (no
// bash-completion package) and asked as bash asks it: COMP_WORDS split the
// way bash splits a line ('=' is a word of its own), COMP_CWORD the last word.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// $1 the completion file, $2 the line up to the cursor.
const char* const kHarness = R"(
source "$1" || exit 3
COMP_LINE=$2
COMP_POINT=${#2}
COMP_WORDS=()
word=
for ((k = 0; k < ${#2}; k++)); do
    c=${2:k:1}
    if [[ $c == [[:blank:]] ]]; then
        [[ -n $word ]] && COMP_WORDS+=("$word")
        word=
    elif [[ $c == "=" ]]; then
        [[ -n $word ]] && COMP_WORDS+=("$word")
        COMP_WORDS+=("=")
        word=
    else
        word+=$c
    fi
done
if [[ -n $word ]]; then
    COMP_WORDS+=("$word")
elif [[ ${2: -1} == [[:blank:]] ]]; then
    COMP_WORDS+=("")
fi
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
complete -p tarvik-cli >/dev/null || exit 4
_tarvik_cli
for r in "${COMPREPLY[@]}"; do printf '%s\n' "$r"; done
)";

} // namespace

// Asks the completion script for its replies to a command line and compares them with a fixed
// list. initTestCase() finds bash and the script and fills a temporary folder with files to choose
// from. For each row completes() starts a new bash in that folder, where the harness splits the
// line into words, calls the completion function and prints one reply per line. Because each row
// has its own shell, no state passes from one to the next.
class TestCompletion : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString bash_;
    QString script_;

private slots:
    void initTestCase()
    {
        bash_ = QStandardPaths::findExecutable(QStringLiteral("bash"));
        QVERIFY(!bash_.isEmpty());
        // The script is taken from the source tree, so TARVIK_SOURCE_DIR has to be set in the
        // environment of the test.
        script_ = qEnvironmentVariable("TARVIK_SOURCE_DIR") + QStringLiteral("/resources/completion/tarvik-cli.bash");
        QVERIFY(QFile::exists(script_));
        // Saved games, an edits file, other files and a folder to choose from.
        for (const char* name : {"a.sav", "B.SAV", "my game.sav", "edits.json", "notes.txt", "army.csv"}) {
            // Opening for writing is enough to create the file; it stays empty, since the
            // completion is tested on names alone.
            QFile f(dir_.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("games")));
    }

    void completes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        // Expected lists are written in the order of QStringList::sort, which goes by character
        // code: capitals before small letters, and '-' before both. The capital extension shows
        // that .SAV counts as a saved game too.
        const QStringList saves = {"B.SAV", "a.sav", "games", "my game.sav"};
        QTest::newRow("commands") << "tarvik-cli " << QStringList{"apply", "batch", "check", "diff", "export", "help", "import", "max", "prestige", "restore", "set", "show"};
        QTest::newRow("command begun") << "tarvik-cli s" << QStringList{"set", "show"};
        QTest::newRow("program options") << "tarvik-cli --" << QStringList{"--help", "--version"};
        QTest::newRow("help COMMAND") << "tarvik-cli help re" << QStringList{"restore"};
        QTest::newRow("SAVE: saved games and folders") << "tarvik-cli show " << saves;
        QTest::newRow("SAVE with a blank in its name") << "tarvik-cli set my" << QStringList{"my game.sav"};
        // The option's value must not be counted as the SAVE argument, or the slot would be
        // completed here instead of the file.
        QTest::newRow("SAVE after an option and its value") << "tarvik-cli max --side axis " << saves;
        QTest::newRow("show options") << "tarvik-cli show a.sav --" << QStringList{"--equipment", "--help", "--json"};
        QTest::newRow("set options") << "tarvik-cli set a.sav 5 --"
                                     << QStringList{"--dry-run", "--equipment", "--help", "--json", "--no-backup"};
        QTest::newRow("restore options") << "tarvik-cli restore a.sav --"
                                         << QStringList{"--dry-run", "--generation", "--help", "--json", "--list", "--undo"};
        // A lone '-' fills the place of the edits file, so what follows is completed as an option.
        QTest::newRow("apply options") << "tarvik-cli apply a.sav - --"
                                       << QStringList{"--dry-run", "--equipment", "--help", "--json", "--no-backup"};
        QTest::newRow("prestige options") << "tarvik-cli prestige a.sav --a" << QStringList{"--allied", "--axis"};
        QTest::newRow("max options") << "tarvik-cli max a.sav --s" << QStringList{"--side", "--slot", "--str"};
        // An empty list means the completion must stay silent: the slot is a number the user has
        // to know, and file names would be wrong here.
        QTest::newRow("no choice for SLOT") << "tarvik-cli set a.sav " << QStringList{};
        QTest::newRow("fields after the slot")
            << "tarvik-cli set a.sav 5 "
            << QStringList{"ammo=", "ammunition=", "class=", "ent=", "entrenchment=", "exp=", "experience=",
                           "fuel=", "moved=", "str=", "strength=", "transport=", "x=", "y="};
        // An earlier str=3 arrives as the three words str, = and 3. They must not upset the search
        // for the slot, and the field may be offered again.
        QTest::newRow("field begun") << "tarvik-cli set a.sav 5 str=3 st" << QStringList{"str=", "strength="};
        // Here the last word is the '=' itself, as no empty word is added after it. The replies
        // are the bare values, without moved= in front.
        QTest::newRow("moved values") << "tarvik-cli set a.sav 5 moved="
                                      << QStringList{"0", "1", "false", "no", "true", "yes"};
        QTest::newRow("moved value begun") << "tarvik-cli set a.sav 5 moved=t" << QStringList{"true"};
        QTest::newRow("no choice for a number") << "tarvik-cli set a.sav 5 fuel=" << QStringList{};
        QTest::newRow("--moved values") << "tarvik-cli max a.sav --slot 5 --moved "
                                        << QStringList{"0", "1", "false", "no", "true", "yes"};
        QTest::newRow("--side values") << "tarvik-cli max a.sav --side " << QStringList{"allied", "axis"};
        // Split into --side, = and al, so the option has to be found two words before the one
        // being completed.
        QTest::newRow("--side=value") << "tarvik-cli max a.sav --side=al" << QStringList{"allied"};
        QTest::newRow("--equipment: any file")
            << "tarvik-cli show a.sav --equipment "
            << QStringList{"B.SAV", "a.sav", "army.csv", "edits.json", "games", "my game.sav", "notes.txt"};
        QTest::newRow("apply: JSON files and -") << "tarvik-cli apply a.sav " << QStringList{"-", "edits.json", "games"};
        QTest::newRow("apply: JSON file begun") << "tarvik-cli apply a.sav ed" << QStringList{"edits.json"};
        QTest::newRow("check options") << "tarvik-cli check a.sav --" << QStringList{"--equipment", "--help", "--json"};
        QTest::newRow("diff: B is a saved game") << "tarvik-cli diff a.sav " << saves;
        QTest::newRow("nothing after diff's B") << "tarvik-cli diff a.sav B.SAV " << QStringList{};
        QTest::newRow("nothing after apply's file") << "tarvik-cli apply a.sav - " << QStringList{};
        QTest::newRow("import: CSV files and -") << "tarvik-cli import a.sav " << QStringList{"-", "army.csv", "games"};
        QTest::newRow("export options") << "tarvik-cli export a.sav --"
                                        << QStringList{"--csv", "--equipment", "--help", "--json", "--output"};
        QTest::newRow("export -o: any file") << "tarvik-cli export a.sav -o ar" << QStringList{"army.csv"};
        // The filter after --where contains an '=' as well; dead=no has to be passed over as the
        // option's value before fu is completed as a field.
        QTest::newRow("batch: fields after the filter")
            << "tarvik-cli batch a.sav --where dead=no fu" << QStringList{"fuel="};
    }
    void completes()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QProcess p;
        // File names are completed relative to the current folder, so bash has to run among the
        // files made in initTestCase().
        p.setWorkingDirectory(dir_.path());
        // The two options keep the startup files of whoever runs the test out of the shell. The
        // word after the harness text becomes $0, which makes script_ $1 and the line $2.
        p.start(bash_, {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"),
                        QLatin1String(kHarness), QStringLiteral("bash"), script_, line});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray err = p.readAllStandardError();
        // Exit code 3 means the script could not be sourced, 4 that it registered no completion
        // for tarvik-cli. Text on the error stream fails the row even when the replies would be
        // right.
        QVERIFY2(p.exitCode() == 0 && err.isEmpty(), err.constData());
        // Splitting at line ends only keeps "my game.sav" in one piece.
        QStringList replies = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The order of the replies is not part of the test, but a reply given twice would still
        // show.
        replies.sort();
        QCOMPARE(replies, expected);
    }
};

QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
