// tarvik-sample DIR: writes a made-up equipment catalogue (Panzequp.eqp) and a
// few made-up saved games into DIR, for trying the editor without the game.

#include "tools/SampleData.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: tarvik-sample DIR\n"
               "Writes a made-up Panzequp.eqp and saved games into DIR.\n";
        return 2;
    }
    const QString dir = args.at(1);
    const QStringList written = tarvik::sample::WriteSampleSet(dir);
    if (written.isEmpty()) {
        err << "tarvik-sample: cannot write into " << QDir::toNativeSeparators(dir) << "\n";
        return 1;
    }
    for (const QString& name : written)
        out << QDir::toNativeSeparators(QDir(dir).filePath(name)) << "\n";
    return 0;
}
