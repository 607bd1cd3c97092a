// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes tarvik-cli apply on bytes: any bytes as the edits on standard input,
// applied (as a dry run) to a sample saved game. Whatever the bytes, the
// command ends with an exit code and writes nothing; the duplicate-key check
// agrees with Qt's reader: JSON that Qt writes itself has every key once.

#include "FuzzSupport.h"
#include "cli/Cli.h"
#include "cli/JsonKeys.h"
#include "tools/SampleData.h"

#include <QBuffer>
#include <QHash>
#include <QJsonDocument>
#include <QTextStream>

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray game = sample::SampleGame(16).Bytes();
    static const QString path = fuzz::writeInput(QStringLiteral("APPLY.SAV"),
                                                 reinterpret_cast<const uint8_t*>(game.constData()), size_t(game.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    (void)cli::DuplicateKey(bytes);
    if (error.error == QJsonParseError::NoError && cli::DuplicateKey(doc.toJson(QJsonDocument::Compact)))
        fuzz::fail("a key given twice in what Qt wrote itself");

    // Edits that are no JSON object are refused before anything is applied:
    // one in sixteen of them goes the whole way, so that the time goes to
    // edits that reach the document's rules.
    if (!(error.error == QJsonParseError::NoError && doc.isObject()) && (qHash(bytes) & 15) != 0) return 0;

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = cli::RunCli({QStringLiteral("apply"), QStringLiteral("--dry-run"), QStringLiteral("--json"), path,
                                  QStringLiteral("-")},
                                 outStream, errStream, cli::CliInput{&in});
    if (code < 0 || code > 10) fuzz::fail("an exit code out of range");
    // A dry run never writes.
    if ((data[0] & 0x3F) == 0 && fuzz::readAll(path) != game) fuzz::fail("a dry run changed the saved game");
    return 0;
}
