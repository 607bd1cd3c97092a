// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the backup store's index reader: any bytes as the index of a saved
// game's generations, then a listing and a keep. Whatever the index says,
// the listing offers only generations of sane numbers, newest first, whose
// files are there; a keep either succeeds and lists its bytes as the newest
// generation, numbered above everything listed before, or says why not.

#include "FuzzSupport.h"
#include "model/BackupGenerations.h"

#include <QDir>
#include <QFileInfo>

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString store = fuzz::scratchDir() + QStringLiteral("/store");
    static const QString save = fuzz::scratchDir() + QStringLiteral("/GAME01.SAV");
    BackupGenerations generations(store);
    const QString folder = generations.FolderOf(save);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // A generation file or two for the index to name.
    for (const char* name : {"000001.sav", "000002.sav", "000012.sav"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly)) f.write("old");
    }
    // "@PATH@" in the input stands for the saved game's path as the index
    // records it (hex of its bytes), "@TEXT@" for its text, so that seeds
    // can name this store's saved game.
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    input.replace("@PATH@", save.toUtf8().toHex()).replace("@TEXT@", save.toUtf8());
    fuzz::writeInput(QStringLiteral("index"), reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
    QFile::remove(folder + QStringLiteral("/index"));
    if (!QFile::rename(fuzz::scratchDir() + QStringLiteral("/index"), folder + QStringLiteral("/index"))) std::abort();

    const std::vector<Generation> before = generations.List(save);
    int previous = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const Generation& g = before[i];
        if (g.number < 1 || g.number > 100'000'000) fuzz::fail("a generation of a number the store never gives");
        if (i > 0 && g.number >= previous) fuzz::fail("generations not newest first");
        previous = g.number;
        if (!QFileInfo(g.file).isFile()) fuzz::fail("a generation listed whose file is not there");
    }
    const QByteArray bytes = QByteArray("kept ") + QByteArray::number(qulonglong(size));
    if (const Outcome kept = generations.Keep(save, bytes); kept.ok()) {
        const std::vector<Generation> after = generations.List(save);
        if (after.empty()) fuzz::fail("a kept generation is not listed");
        if (!before.empty() && after.front().number <= before.front().number)
            fuzz::fail("a new generation not numbered above the listed ones");
        if (generations.Read(after.front()) != std::optional<QByteArray>(bytes)) fuzz::fail("the kept bytes read back differ");
        if (after.size() > size_t(BackupGenerations::Capacity)) fuzz::fail("more generations than the store keeps");
    } else if (kept.kind() != Failure::Kind::WriteGeneration || kept.failure().reason().isEmpty()) {
        fuzz::fail("a keep that failed without saying why");
    }
    return 0;
}
