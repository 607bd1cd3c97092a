// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IniFile.h"

#include "core/Errors.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <algorithm>

namespace tarvik {

namespace {

enum class Kind { Blank, Comment, Section, Key, Other };

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimBlanks(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.sliced(b, e - b);
}

// Texts in the file are UTF-8; a file written by other tools in an 8-bit
// code page is read as Latin-1 rather than turned into replacement marks.
QString decode(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

struct Parsed {
    Kind kind = Kind::Blank;
    QString name;      // section or key name
    QByteArray value;  // a key's value, blanks removed
};

// One line of the file as it was read: its text, the bytes that ended it
// ("\r\n", "\n", "\r", or nothing for a last line without an ending) and
// what the text is, worked out once when the file is read.
struct Line {
    QByteArray text;
    QByteArray ending;
    Parsed parsed;
};

Parsed classify(QByteArrayView text)
{
    Parsed p;
    // A text editor may have put the UTF-8 mark before the first line.
    const QByteArrayView t = trimBlanks(text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text);
    if (t.isEmpty()) return p;
    if (t.startsWith(';') || t.startsWith('#')) {
        p.kind = Kind::Comment;
    } else if (t.startsWith('[')) {
        p.kind = Kind::Section;
        qsizetype close = t.indexOf(']');
        if (close < 0) close = t.size();
        p.name = decode(trimBlanks(t.sliced(1, close - 1)));
    } else if (const qsizetype eq = t.indexOf('='); eq > 0) {
        p.kind = Kind::Key;
        p.name = decode(trimBlanks(t.first(eq)));
        p.value = trimBlanks(t.sliced(eq + 1)).toByteArray();
    } else {
        p.kind = Kind::Other;
    }
    return p;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    lines.reserve(data.count('\n') + data.count('\r') + 1);
    while (start < n) {
        qsizetype i = start;
        while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
        Line line{data.mid(start, i - start), {}, {}};
        line.parsed = classify(line.text);
        if (i < n) {
            const qsizetype endLen = (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
            line.ending = data.mid(i, endLen);
            i += endLen;
        }
        lines.append(line);
        start = i;
    }
    return lines;
}

// Index of the section's header line, or -1.
qsizetype findSection(const QList<Line>& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Parsed& p = lines[i].parsed;
        if (p.kind == Kind::Section && sameName(p.name, section)) return i;
    }
    return -1;
}

// One past the section's last line: the next header, or the end of the file.
qsizetype sectionEnd(const QList<Line>& lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && lines[i].parsed.kind != Kind::Section) ++i;
    return i;
}

qsizetype findKey(const QList<Line>& lines, qsizetype header, const QString& key)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Parsed& p = lines[i].parsed;
        if (p.kind == Kind::Key && sameName(p.name, key)) return i;
    }
    return -1;
}

bool readFile(const QString& fileName, QByteArray& data)
{
    const QFileInfo info(fileName);
    if (!info.isFile()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    data = file.readAll();
    return true;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

// The lines of a profile held in memory, split once for all its reads.
struct IniFile::Lines {
    QList<Line> list;
};

IniFile IniFile::FromBytes(const QByteArray& bytes)
{
    IniFile ini{QString()};
    ini.memory_ = bytes;
    ini.lines_ = std::make_shared<const Lines>(Lines{splitLines(bytes)});
    return ini;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    QList<Line> read;
    if (!lines_) {
        QByteArray data;
        if (!readFile(fileName_, data)) return defaultValue;
        read = splitLines(data);
    }
    const QList<Line>& lines = lines_ ? lines_->list : read;
    const qsizetype header = findSection(lines, section);
    if (header < 0) return defaultValue;
    const qsizetype at = findKey(lines, header, key);
    if (at < 0) return defaultValue;
    // Kept whole: a path longer than 255 characters is a path all the same.
    return decode(lines[at].parsed.value);
}

bool IniFile::parseInteger(const QString& text, qint32& result)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    // Decimal numbers must fit the signed range; hexadecimal ones may use all
    // 32 bits, as in $FFFFFFFF for -1.
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0 || d >= base) return false;
        magnitude = magnitude * base + d;
        if (magnitude > limit) return false;
    }
    const quint32 bits = static_cast<quint32>(magnitude);
    result = static_cast<qint32>(negative ? 0u - bits : bits);
    return true;
}

qint32 IniFile::ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const
{
    // A text that cannot occur as an integer, so that a missing key gives the default.
    const QString text = ReadString(section, key, QString());
    qint32 value = 0;
    return parseInteger(text, value) ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::failWrite() const
{
    throw AppError(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(fileName_)));
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A line break inside a value would split it into lines of their own
    // and change the meaning of the file.
    for (const QString* s : {&section, &key, &value})
        if (s->contains(u'\n') || s->contains(u'\r')) failWrite();

    QList<Line> lines;
    if (lines_) {
        lines = lines_->list;
    } else if (const QFileInfo info(fileName_); info.exists() || info.isSymLink()) {
        // A file that is there but cannot be read must not be replaced by
        // one that holds only the key being written.
        QByteArray data;
        if (!readFile(fileName_, data)) failWrite();
        lines = splitLines(data);
    }

    QByteArray eol = "\r\n";
    for (const Line& l : lines) {
        if (!l.ending.isEmpty()) {
            eol = l.ending;
            break;
        }
    }
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray valueBytes = value.toUtf8();

    // Inserts a new line before index at, ending the line before it first
    // when that one was the file's unended last line.
    auto insertLine = [&](qsizetype at, const QByteArray& text) {
        if (at > 0 && lines[at - 1].ending.isEmpty()) lines[at - 1].ending = eol;
        lines.insert(at, Line{text, eol, classify(text)});
    };

    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        insertLine(lines.size(), "[" + section.toUtf8() + "]");
        insertLine(lines.size(), keyBytes + "=" + valueBytes);
    } else if (const qsizetype at = findKey(lines, header, key); at >= 0) {
        // Keep the key as it was spelled and the blanks around "=".
        const QByteArray& text = lines[at].text;
        qsizetype cut = text.indexOf('=') + 1;
        while (cut < text.size() && isBlank(text[cut])) ++cut;
        lines[at].text = text.left(cut) + valueBytes;
        lines[at].parsed = classify(lines[at].text);
    } else {
        // After the section's last line that is not blank or a comment, so
        // that comments heading the next section stay with it.
        const qsizetype end = sectionEnd(lines, header);
        qsizetype after = header;
        for (qsizetype i = header + 1; i < end; ++i) {
            const Kind k = lines[i].parsed.kind;
            if (k != Kind::Blank && k != Kind::Comment) after = i;
        }
        insertLine(after + 1, keyBytes + "=" + valueBytes);
    }

    QByteArray out;
    for (const Line& l : lines) out += l.text + l.ending;

    if (memory_) {
        memory_ = out;
        lines_ = std::make_shared<const Lines>(Lines{lines});
    } else if (WriteWholeFile(fileName_, out).failed()) {
        failWrite();
    }
}

void IniFile::WriteInteger(const QString& section, const QString& key, qint32 value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tarvik
