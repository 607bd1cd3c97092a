// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonKeys.h"

#include "cli/CliGame.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarvik::cli {

namespace {

// A walk over JSON text that reads only what it needs: each object's keys.
// Nesting is followed on a stack of its own, so deep input cannot exhaust
// the program's stack. The text has passed Qt's reader, so it is valid
// UTF-8; a key without escapes is compared as its bytes, one with escapes
// as the UTF-8 of what it reads (a lone surrogate as its three bytes), so
// two keys are one exactly when their UTF-16 texts are.
class Scanner {
public:
    explicit Scanner(QByteArrayView text) : s_(text) {}

    std::optional<QString> run()
    {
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
                    if (!passString()) return std::nullopt;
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
    struct Level {
        bool object = false;
        qsizetype index = 0;  // arrays: the element's number
        qsizetype keyAt = 0;  // objects: where the member's key begins
        // The keys so far; past a few, also in a hash.
        std::vector<std::string_view> keys;
        std::unique_ptr<std::unordered_set<std::string_view>> many;

        // False when `key` was there already.
        bool insert(std::string_view key)
        {
            if (many) return many->insert(key).second;
            for (const std::string_view k : keys)
                if (k == key) return false;
            keys.push_back(key);
            if (keys.size() > 16) many = std::make_unique<std::unordered_set<std::string_view>>(keys.begin(), keys.end());
            return true;
        }
    };

    QByteArrayView s_;
    qsizetype at_ = 0;
    std::optional<QString> found_;
    // The read forms of keys with escapes; a deque keeps them in place.
    std::deque<std::string> decoded_;

    static bool isDelimiter(char c)
    {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    void skipSpace()
    {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
    }

    // Where the innermost level's member lies, as "units[3].fuel": each
    // level below it is open at its present key or element, so the path is
    // made only for the message.
    QString pathOf(const std::vector<Level>& stack) const
    {
        QString path;
        for (size_t i = 0; i < stack.size(); ++i) {
            const Level& l = stack[i];
            if (l.object) {
                const QString key = PrintableName(keyText(l.keyAt));
                path = path.isEmpty() ? key : path + QLatin1Char('.') + key;
            } else if (i + 1 < stack.size()) {
                path += QStringLiteral("[%1]").arg(l.index);
            }
        }
        return path;
    }

    bool readKey(std::vector<Level>& stack)
    {
        skipSpace();
        const qsizetype keyAt = at_;
        std::string_view key;
        if (!readString(key)) return false;
        skipSpace();
        if (at_ >= s_.size() || s_[at_] != ':') return false;
        ++at_;
        Level& l = stack.back();
        l.keyAt = keyAt;
        if (!l.insert(key)) found_ = pathOf(stack);
        return true;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The four hex digits at `at`, or -1.
    int hex4(qsizetype at) const
    {
        if (at + 4 > s_.size()) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(s_[at + i]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        return v;
    }

    static void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    // A string at `at_` (its opening quote) passed over.
    bool passString()
    {
        if (at_ >= s_.size() || s_[at_] != '"') return false;
        for (qsizetype i = at_ + 1; i < s_.size(); ++i) {
            if (s_[i] == '\\') {
                ++i;
            } else if (s_[i] == '"') {
                at_ = i + 1;
                return true;
            }
        }
        return false;
    }

    // A key at `at_` (its opening quote) in the form keys are compared in.
    bool readString(std::string_view& out)
    {
        if (at_ >= s_.size() || s_[at_] != '"') return false;
        const qsizetype begin = at_ + 1;
        // Most keys hold no escape: their bytes are the text.
        for (qsizetype end = begin; end < s_.size(); ++end) {
            if (s_[end] == '\\') break;
            if (s_[end] == '"') {
                out = std::string_view(s_.data() + begin, size_t(end - begin));
                at_ = end + 1;
                return true;
            }
        }
        std::string text;
        qsizetype i = begin;
        while (i < s_.size()) {
            const char c = s_[i++];
            if (c == '"') {
                at_ = i;
                out = decoded_.emplace_back(std::move(text));
                return true;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (i >= s_.size()) return false;
            const char e = s_[i++];
            switch (e) {
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                const int v = hex4(i);
                if (v < 0) return false;
                i += 4;
                // A high surrogate and the low one after it are one character.
                if (v >= 0xD800 && v < 0xDC00 && i + 6 <= s_.size() && s_[i] == '\\' && s_[i + 1] == 'u') {
                    const int low = hex4(i + 2);
                    if (low >= 0xDC00 && low < 0xE000) {
                        appendUtf8(text, 0x10000 + ((char32_t(v) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                        i += 6;
                        break;
                    }
                }
                appendUtf8(text, char32_t(v));
                break;
            }
            default: text += e; break;
            }
        }
        return false;
    }

    // The key at `at` (its opening quote) as text, for a message.
    QString keyText(qsizetype at) const
    {
        ++at;
        QByteArray raw;
        QString text;
        const auto flush = [&] {
            text += QString::fromUtf8(raw);
            raw.clear();
        };
        while (at < s_.size()) {
            const char c = s_[at++];
            if (c == '"') break;
            if (c != '\\') {
                raw += c;
                continue;
            }
            if (at >= s_.size()) break;
            const char e = s_[at++];
            switch (e) {
            case 'b': raw += '\b'; break;
            case 'f': raw += '\f'; break;
            case 'n': raw += '\n'; break;
            case 'r': raw += '\r'; break;
            case 't': raw += '\t'; break;
            case 'u': {
                const int v = hex4(at);
                if (v < 0) break;
                at += 4;
                flush();
                text += QChar(char16_t(v));
                break;
            }
            default: raw += e; break;
            }
        }
        flush();
        return text;
    }
};

} // namespace

std::optional<QString> DuplicateKey(QByteArrayView json)
{
    return Scanner(json).run();
}

} // namespace tarvik::cli
