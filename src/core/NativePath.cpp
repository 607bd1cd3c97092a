// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NativePath.h"

#include <QFile>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik {

#ifndef Q_OS_WIN

namespace {
// The base itself is never written for a byte: only bytes from 0x80 up are escaped, so the units
// in use run from U+DC80 to U+DCFF, and NativeFromPath tests for exactly that range.
constexpr char16_t kEscapeBase = 0xDC00; // byte b >= 0x80 stands as U+DC00 + b

// The length of the valid UTF-8 sequence at `at` and its code point, or 0.
int validSequence(QByteArrayView s, qsizetype at, char32_t& cp)
{
    // The cast matters where plain char is signed: 0xE2 would otherwise be negative and fail the
    // comparisons below. The caller must pass an `at` inside `s`, since the lead byte is read
    // unchecked.
    const auto b = [&](qsizetype i) { return quint8(s[i]); };
    const quint8 c = b(at);
    int n = 0;
    char32_t min = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // The lead byte gives the length, the top bits of the code point and the smallest value that
    // needs this length. C0 AF, for instance, yields 0x2F, which is below 0x80 and so is refused
    // further down.
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
    else return 0;
    // This must precede the loop, which reads up to n - 1 bytes past the lead byte; a sequence cut
    // off by the end of the name counts as invalid.
    if (at + n > s.size()) return 0;
    for (int i = 1; i < n; ++i) {
        if ((b(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        cp = (cp << 6) | (b(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
} // namespace

QString PathFromNative(QByteArrayView bytes)
{
    // Most paths are ASCII alone, each byte its own character.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), bytes.size());
    QString out;
    // This is enough for the whole result: one to three bytes become one UTF-16 unit, four become
    // two, and an escaped byte becomes one.
    out.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t cp = 0;
        const int n = validSequence(bytes, at, cp);
        if (n == 0) {
            // Only one byte is consumed after a failure, so decoding resumes at the very next one:
            // E2 82 41 becomes U+DCE2, U+DC82 and "A".
            out.append(QChar(char16_t(kEscapeBase + quint8(bytes[at]))));
            ++at;
            continue;
        }
        if (cp >= 0x10000) {
            // For U+1F600, v is 0xF600, which gives the pair D83D DE00.
            const char32_t v = cp - 0x10000;
            out.append(QChar(char16_t(0xD800 + (v >> 10))));
            out.append(QChar(char16_t(0xDC00 + (v & 0x3FF))));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        at += n;
    }
    return out;
}

QByteArray NativeFromPath(const QString& path)
{
    // Most paths are ASCII alone, each character its own byte.
    if (std::all_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x80; })) return path.toLatin1();
    QByteArray out;
    out.reserve(path.size());
    const auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        // A pair is consumed whole, so its low half never reaches the escape test below. U+1F480
        // is D83D DC80 and must become F0 9F 92 80, not end in a lone raw byte.
        if (QChar::isHighSurrogate(u) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
            put(QChar::surrogateToUcs4(u, path[i + 1].unicode()));
            ++i;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            out.append(char(u - kEscapeBase)); // a byte that was not UTF-8
        } else if (QChar::isSurrogate(u)) {
            // What arrives here is a high surrogate without its partner or a low one outside the
            // escape range. Neither has a byte form, so U+FFFD takes its place and the original
            // unit cannot be recovered.
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

NativeStat NativeStatOf(const struct ::stat& st)
{
    NativeStat s;
    s.ok = true;
    s.isLink = S_ISLNK(st.st_mode);
    s.isFile = S_ISREG(st.st_mode);
    s.isDir = S_ISDIR(st.st_mode);
    s.mode = unsigned(st.st_mode);
    s.size = qint64(st.st_size);
    s.links = qint64(st.st_nlink);
    s.modified = qint64(st.st_mtime);
    s.owner = unsigned(st.st_uid);
    s.group = unsigned(st.st_gid);
    return s;
}

NativeStat StatPath(const QString& path)
{
    const QByteArray name = NativeFromPath(path);
    struct stat st {};
    // This has to be settled before stat() follows the link and overwrites `st`.
    const bool isLink = ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    if (::stat(name.constData(), &st) != 0) {
        NativeStat s;
        s.error = errno;
        // A link whose target is gone ends here: `ok` is false, yet `isLink` is still true, so a
        // caller can tell it from a name that does not exist.
        s.isLink = isLink;
        return s;
    }
    NativeStat s = NativeStatOf(st);
    // NativeStatOf saw the mode of the target, which is never a link, so the answer from lstat
    // replaces its value.
    s.isLink = isLink;
    return s;
}

Outcome RemovePath(const QString& path)
{
    // unlink() acts on the name itself: a symbolic link is removed while its target stays.
    if (::unlink(NativeFromPath(path).constData()) == 0) return {};
    return Outcome(Failure::Kind::OpenFile, QString::fromLocal8Bit(std::strerror(errno)));
}

#else

// Names are UTF-16 on Windows; as bytes they are UTF-8, which keeps every
// name (the ANSI code page would not).
QString PathFromNative(QByteArrayView bytes) { return QString::fromUtf8(bytes); }
QByteArray NativeFromPath(const QString& path) { return path.toUtf8(); }

NativeStat StatPath(const QString& path)
{
    NativeStat s;
    const QFileInfo info(path);
    s.ok = info.exists();
    // QFileInfo gives no error code, so every failure is reported as ENOENT. Mode, owner, group
    // and link count keep their defaults in this branch.
    s.error = s.ok ? 0 : ENOENT;
    s.isFile = info.isFile();
    s.isDir = info.isDir();
    s.isLink = info.isSymLink();
    s.size = info.size();
    s.modified = info.lastModified().toSecsSinceEpoch();
    return s;
}

Outcome RemovePath(const QString& path)
{
    QFile file(path);
    if (file.remove()) return {};
    return Outcome(Failure::Kind::OpenFile, file.errorString());
}

#endif

} // namespace tarvik
