// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the settings-file parser with any bytes as VELDOR.INI, held in
// memory: the profile file class (reading text, integer and boolean keys,
// the integer forms, and writing one key into the file as it is) and the
// editor's reading of its settings. Writing a key must give that key the new
// value and leave every other key of the section as it was.

#include "FuzzSupport.h"
#include "core/Errors.h"
#include "core/IniFile.h"
#include "settings/Settings.h"

using namespace tarvik;

namespace {

const QString Section = QStringLiteral("Main");
const QStringList Keys = {QStringLiteral("PanzEquip"), QStringLiteral("SaveDir"),
                          QStringLiteral("Exp"),       QStringLiteral("Str"),
                          QStringLiteral("Fuel"),      QStringLiteral("Ammo"),
                          QStringLiteral("Ent"),       QStringLiteral("Moved"),
                          QStringLiteral("Relative")};

QStringList readKeys(const IniFile& ini)
{
    QStringList values;
    for (const QString& k : Keys) values << ini.ReadString(Section, k, QStringLiteral("<none>"));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFile ini = IniFile::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    // The editor's own reading, and the same keys through the profile file.
    TSettings settings;
    bool loadFailed = true;
    const bool named = settings.ReadSettings(ini, loadFailed);
    const QStringList before = readKeys(ini);
    if (named != (ini.ReadString(Section, Keys[0], QStringLiteral("ERROR")) != QStringLiteral("ERROR")))
        fuzz::fail("ReadSettings disagrees on PanzEquip");
    if (settings.MaxValues.Str != qint16(quint16(ini.ReadInteger(Section, QStringLiteral("Str"), 10) & 0xFFFF)))
        fuzz::fail("Str is not the low 16 bits of the integer");

    // Whatever the file held, its text parsed as an integer must agree with
    // the decimal it is written back as.
    qint32 v = 0;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(qMin<size_t>(size, 64)));
    if (IniFile::parseInteger(text, v)) {
        qint32 again = 0;
        if (!IniFile::parseInteger(QString::number(v), again) || again != v)
            fuzz::fail("an accepted integer does not survive being written");
    }

    // Write one key (picked by the input) and read everything again.
    const int pick = size ? data[0] % Keys.size() : 0;
    const QString value = QStringLiteral("v%1 x").arg(size);
    try {
        ini.WriteString(Section, Keys[pick], value);
    } catch (const AppError&) {
        fuzz::fail("writing a key into a plain file was refused");
    }
    const QStringList after = readKeys(ini);
    for (int i = 0; i < Keys.size(); ++i) {
        if (i == pick) {
            if (after[i] != value) fuzz::fail("the written key does not read back");
        } else if (after[i] != before[i]) {
            fuzz::fail("writing one key changed another");
        }
    }
    return 0;
}
