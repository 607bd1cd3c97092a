// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonKeys.h"

#include "cli/CliGame.h"

#include <QSet>

#include <vector>

namespace tarvik::cli {

namespace {

// A walk over JSON text that reads only what it needs: each object's keys.
// Nesting is followed on a stack of its own, so deep input cannot exhaust
// the program's stack.
class Scanner {
public:
    explicit Scanner(QByteArrayView text) : s_(text) {}

    std::optional<QString> run()
    {
        struct Level {
            bool object = false;
            qsizetype index = 0; // arrays: the element's number
            QString key;         // objects: the member's key
            QSet<QString> keys;
        };
        std::vector<Level> stack;
        // Each step: a value is expected, or the end of a container.
        bool expectValue = true;
        while (true) {
            skipSpace();
            if (at_ >= s_.size()) return std::nullopt;
            if (expectValue) {
                const char c = s_[at_];
                if (c == '{' || c == '[') {
                    ++at_;
                    const bool object = c == '{';
                    stack.emplace_back().object = object;
                    skipSpace();
                    if (at_ < s_.size() && (s_[at_] == '}' || s_[at_] == ']')) {
                        expectValue = false;
                        continue;
                    }
                    if (object && !readKey(stack)) return std::nullopt;
                    if (found_) return found_;
                    continue;
                }
                if (c == '"') {
                    if (!readString(nullptr)) return std::nullopt;
                } else {
                    // A number or a literal: up to the next delimiter.
                    while (at_ < s_.size() && !isDelimiter(s_[at_])) ++at_;
                }
                expectValue = false;
                if (stack.empty()) return std::nullopt;
                continue;
            }
            if (stack.empty()) return std::nullopt;
            const char c = s_[at_++];
            Level& l = stack.back();
            if (c == ',') {
                if (l.object) {
                    if (!readKey(stack)) return std::nullopt;
                    if (found_) return found_;
                } else {
                    ++l.index;
                }
                expectValue = true;
            } else if (c == '}' || c == ']') {
                stack.pop_back();
                if (stack.empty()) return std::nullopt;
            } else {
                return std::nullopt;
            }
        }
    }

private:
    QByteArrayView s_;
    qsizetype at_ = 0;
    std::optional<QString> found_;

    static bool isDelimiter(char c)
    {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    void skipSpace()
    {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
    }

    // Where the innermost level's member `key` lies, as "units[3].fuel":
    // each level below it is open at its present key or element, so the
    // path is made only for the message.
    template <typename Stack>
    static QString pathOf(const Stack& stack, const QString& key)
    {
        QString path;
        for (size_t i = 0; i + 1 < stack.size(); ++i) {
            const auto& l = stack[i];
            if (l.object) path = path.isEmpty() ? PrintableName(l.key) : path + QLatin1Char('.') + PrintableName(l.key);
            else path += QStringLiteral("[%1]").arg(l.index);
        }
        return path.isEmpty() ? PrintableName(key) : path + QLatin1Char('.') + PrintableName(key);
    }

    template <typename Stack>
    bool readKey(Stack& stack)
    {
        skipSpace();
        QString key;
        if (!readString(&key)) return false;
        skipSpace();
        if (at_ >= s_.size() || s_[at_] != ':') return false;
        ++at_;
        auto& l = stack.back();
        l.key = key;
        if (l.keys.contains(key)) {
            found_ = pathOf(stack, key);
            return true;
        }
        l.keys.insert(key);
        return true;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // A string at `at_` (its opening quote), read with its escapes into
    // `out`, or only passed over when `out` is null.
    bool readString(QString* out)
    {
        if (at_ >= s_.size() || s_[at_] != '"') return false;
        ++at_;
        // Most strings hold no escape: their bytes are the text.
        for (qsizetype end = at_; end < s_.size(); ++end) {
            if (s_[end] == '\\') break;
            if (s_[end] == '"') {
                if (out) *out = QString::fromUtf8(s_.sliced(at_, end - at_));
                at_ = end + 1;
                return true;
            }
        }
        QByteArray raw;
        QString text;
        const auto flush = [&] {
            text += QString::fromUtf8(raw);
            raw.clear();
        };
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') {
                flush();
                if (out) *out = text;
                return true;
            }
            if (c != '\\') {
                raw += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            switch (e) {
            case 'b': raw += '\b'; break;
            case 'f': raw += '\f'; break;
            case 'n': raw += '\n'; break;
            case 'r': raw += '\r'; break;
            case 't': raw += '\t'; break;
            case 'u': {
                if (at_ + 4 > s_.size()) return false;
                int v = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(s_[at_ + i]);
                    if (h < 0) return false;
                    v = v * 16 + h;
                }
                at_ += 4;
                flush();
                text += QChar(char16_t(v));
                break;
            }
            default: raw += e; break;
            }
        }
        return false;
    }
};

} // namespace

std::optional<QString> DuplicateKey(QByteArrayView json)
{
    return Scanner(json).run();
}

} // namespace tarvik::cli
