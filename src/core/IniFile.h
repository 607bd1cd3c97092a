// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A profile file of sections and keys ("[Main]" and below it key=value lines),
// read and written by the editor itself.
//
// Reading: a missing file, section or key gives the default. Section and key
// names match without regard to case; blanks around names and values do not
// count. Lines beginning with ";" or "#" are comments. When a section or key
// appears more than once, the first one counts.
//
// Writing one key rewrites only that key's line (or adds the key, and the
// section, and the file, when missing); every other line keeps its bytes and
// its line ending. The file is replaced whole: a temporary file beside it is
// written and renamed over it, so a crash leaves the old file or the new one.
// A write the system refuses throws AppError "Unable to write to <file>".

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace tarvik {

class IniFile {
public:
    explicit IniFile(const QString& fileName);
    // A profile held in memory, made of the given bytes: reads see them,
    // writes change them (bytes() gives the result) and never touch a file.
    static IniFile FromBytes(const QByteArray& bytes);

    // The bytes of a profile held in memory; empty for one on disk.
    QByteArray bytes() const { return memory_.value_or(QByteArray()); }

    QString fileName() const { return fileName_; }

    // The key's text, cut to its first 255 characters.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The key's text as a 32-bit integer: optional leading blanks, optional
    // sign, then decimal digits, or hexadecimal digits after "0x", "0X" or
    // "$". A value that is not such a number as a whole gives the default.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const;
    // An integer; any integer other than 0 is true. The default counts as 1 or 0.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    // Written in decimal.
    void WriteInteger(const QString& section, const QString& key, qint32 value);
    // Written as "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);

    // The integer forms that ReadInteger accepts; false when text is not one.
    static bool parseInteger(const QString& text, qint32& result);

private:
    [[noreturn]] void failWrite() const;
    struct Lines;
    QString fileName_;
    std::optional<QByteArray> memory_;
    std::shared_ptr<const Lines> lines_;
};

} // namespace tarvik
