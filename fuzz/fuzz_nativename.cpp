// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes native file names: any bytes as a name. The bytes survive the way
// into a QString and back; any QString's bytes do so too once made; and a
// file of such a name can be made, found, read and replaced by that name
// through a folder held open, with the store keeping it apart from a name
// that differs in one byte.

#include "FuzzSupport.h"
#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "model/BackupGenerations.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = PathFromNative(bytes);
    if (NativeFromPath(path) != bytes) fuzz::fail("a name's bytes changed on the way through a QString");

    // The same bytes read as UTF-16: whatever text a caller has, its bytes
    // are stable from the first conversion on.
    const QString text(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const QByteArray once = NativeFromPath(text);
    if (NativeFromPath(PathFromNative(once)) != once) fuzz::fail("a text's bytes are not stable");

    static const BackupGenerations store(fuzz::scratchDir() + QStringLiteral("/store"));
    if (store.FolderOf(QStringLiteral("/g/") + path) == store.FolderOf(QStringLiteral("/g/") + PathFromNative(bytes + 'x')))
        fuzz::fail("two names share one store folder");

    // A name the system takes: no "/", no NUL, not "." or "..", not too long.
    if (bytes.isEmpty() || bytes.size() > 200 || bytes.contains('/') || bytes.contains('\0') || bytes == "." || bytes == "..")
        return 0;
    static const OpenFolder folder = OpenFolder::Open(fuzz::scratchDir());
    try {
        if (ReplaceInFolder(folder, path, QByteArray("one")).failed()) fuzz::fail("no file of the name");
        if (ReplaceInFolder(folder, path, QByteArray("two")).failed()) fuzz::fail("not replaced");
    } catch (const IoError&) {
        fuzz::fail("I/O error on a file of the name");
    }
    GameFile file;
    if (file.openExistingIn(folder, path, GameFile::Access::ReadOnly).failed()) fuzz::fail("the file is not found by its name");
    char got[8] = {};
    if (file.read(got, 8) != 3 || QByteArray(got, 3) != "two") fuzz::fail("the file does not hold what was written");
    file.close();
    if (!StatPath(folder.pathOf(path)).isFile) fuzz::fail("the file is not found by its path");
    if (!folder.remove(path)) fuzz::fail("the file cannot be removed by its name");
    return 0;
}
