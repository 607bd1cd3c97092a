// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlainJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace tarvik::cli::plainjson {

namespace {
// Levels of nesting, more than any edits have; deeper text is left to Qt's
// reader, which sets its own limit.
constexpr int kMaxDepth = 64;

// Shares the bytes without copying them. Keys are printable ASCII, so the byte order of these
// views serves both the sort in parseValue and the lookup in constFind.
std::string_view view(QByteArrayView v) { return std::string_view(v.data(), size_t(v.size())); }
} // namespace

// --- values --------------------------------------------------------------------

bool Value::isNull() const { return node_ >= 0 && doc_->nodes_[size_t(node_)].kind == Document::Kind::Null; }
// The node_ test comes first in each of these: an undefined Value has node_ -1 and a null doc_,
// which must not be followed.
bool Value::isBool() const { return node_ >= 0 && doc_->nodes_[size_t(node_)].kind == Document::Kind::Bool; }
bool Value::isDouble() const { return node_ >= 0 && doc_->nodes_[size_t(node_)].kind == Document::Kind::Number; }
bool Value::isString() const { return node_ >= 0 && doc_->nodes_[size_t(node_)].kind == Document::Kind::String; }
bool Value::isObject() const { return node_ >= 0 && doc_->nodes_[size_t(node_)].kind == Document::Kind::Object; }
bool Value::isArray() const { return node_ >= 0 && doc_->nodes_[size_t(node_)].kind == Document::Kind::Array; }
bool Value::toBool() const { return isBool() && doc_->nodes_[size_t(node_)].flag; }
double Value::toDouble() const { return isDouble() ? doc_->nodes_[size_t(node_)].number : 0.0; }

QString Value::toString() const
{
    if (!isString()) return QString();
    const Document::Node& n = doc_->nodes_[size_t(node_)];
    // With no escapes in the text, the slice between the quotes already is the string, and Latin-1
    // reads ASCII unchanged.
    return QString::fromLatin1(doc_->text_.sliced(n.at, n.len));
}

Object Value::toObject() const
{
    // A count of 0 makes begin() equal end(), so a walk or lookup ends before it touches doc_,
    // which is null for an undefined Value.
    if (!isObject()) return Object(doc_, 0, 0);
    const Document::Node& n = doc_->nodes_[size_t(node_)];
    return Object(doc_, n.first, n.count);
}

Array Value::toArray() const
{
    if (!isArray()) return Array(doc_, 0, 0);
    const Document::Node& n = doc_->nodes_[size_t(node_)];
    return Array(doc_, n.first, n.count);
}

QJsonValue Value::toQt() const
{
    if (isUndefined()) return QJsonValue(QJsonValue::Undefined);
    const Document::Node& n = doc_->nodes_[size_t(node_)];
    switch (n.kind) {
    case Document::Kind::Null: return QJsonValue();
    case Document::Kind::Bool: return QJsonValue(n.flag);
    case Document::Kind::String: return QJsonValue(toString());
    default: break;
    }
    // Numbers and containers as Qt reads their text (a number keeps the
    // digits it was written with where Qt keeps them).
    const QByteArray text = "[" + doc_->text_.sliced(n.at, n.len).toByteArray() + "]";
    // The brackets turn a bare number into an array that the reader accepts as a document: 12 is
    // read as [12], and at(0) takes it out again.
    return QJsonDocument::fromJson(text).array().at(0);
}

QLatin1StringView Object::const_iterator::key() const
{
    const QByteArrayView k = doc_->key(doc_->members_[size_t(member_)]);
    return QLatin1StringView(k.data(), k.size());
}

Value Object::const_iterator::value() const { return Value(doc_, doc_->members_[size_t(member_)].value); }

Object::const_iterator Object::constFind(QLatin1StringView key) const
{
    const std::string_view wanted(key.data(), size_t(key.size()));
    // A plain scan of this object's own run in members_. There is at most one match, since
    // parseValue refuses an object with equal keys.
    for (int i = first_; i < first_ + count_; ++i)
        if (view(doc_->key(doc_->members_[size_t(i)])) == wanted) return {doc_, i};
    return end();
}

Value Object::value(QLatin1StringView key) const
{
    const const_iterator it = constFind(key);
    return it == end() ? Value() : it.value();
}

Value Array::operator[](qsizetype i) const
{
    // The index counts from first_, so without this check a wrong one would reach the members of
    // another container, which share the same vector.
    if (i < 0 || i >= count_) return Value();
    return Value(doc_, doc_->members_[size_t(first_ + i)].value);
}

// --- reading -------------------------------------------------------------------

std::unique_ptr<Document> Document::read(QByteArrayView text)
{
    // Positions and lengths are kept as int, so a text too long for that is turned away before
    // anything is narrowed.
    if (text.size() >= std::numeric_limits<int>::max()) return nullptr;
    std::unique_ptr<Document> doc(new Document(text));
    // Only a guess at the room needed, 1004 entries for 8000 bytes; the vectors still grow when it
    // falls short.
    doc->nodes_.reserve(size_t(text.size() / 8 + 4));
    doc->members_.reserve(size_t(text.size() / 8 + 4));
    const int root = doc->parseValue(0);
    if (root < 0 || doc->nodes_[size_t(root)].kind != Kind::Object) return nullptr;
    doc->skipSpace();
    // Anything but white space after the closing brace refuses the whole text, as in {} x.
    if (doc->pos_ != doc->text_.size()) return nullptr;
    return doc;
}

// The root is node 0 because parseValue takes a node's place before it reads the children.
Object Document::root() const { return Value(this, 0).toObject(); }

void Document::skipSpace()
{
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
        ++pos_;
    }
}

// On success pos_ stands after the closing quote: for "slot" with its opening quote at 10, at is
// 11, len 4 and pos_ 16. On failure at may already be changed and len is not set.
bool Document::parseString(int& at, int& len)
{
    // At the opening quote: printable ASCII up to the closing one, no escape.
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    at = ++pos_;
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '"') {
            len = pos_ - at;
            ++pos_;
            return true;
        }
        // Bytes from 0x80 up are refused whether char is signed or not: they are either negative,
        // and so below 0x20, or above 0x7E.
        if (c < 0x20 || c > 0x7E || c == '\\') return false;
        ++pos_;
    }
    return false;
}

// Returns the node's index, or -1 on giving up. Nothing is undone then: the vectors stay half
// filled, and read() drops the whole document.
int Document::parseValue(int depth)
{
    skipSpace();
    // The root has depth 0, so values at depth 63 are still read and one at 64 is refused.
    if (pos_ >= text_.size() || depth >= kMaxDepth) return -1;
    const int index = int(nodes_.size());
    nodes_.emplace_back();
    const int start = pos_;
    const char c = text_[pos_];
    // Filled as a local and stored at the end, because reading the children can grow nodes_ and
    // move its elements.
    Node n;
    n.at = start;
    if (c == '{' || c == '[') {
        const bool object = c == '{';
        n.kind = object ? Kind::Object : Kind::Array;
        ++pos_;
        // scratch_ works as a stack, and this container's members start at open. In
        // {"b":[1,2],"a":3} the inner array moves its two members to members_ at 0 and 1 and
        // clears them from scratch_; then a and b, sorted, follow at 2 and 3, so the object gets
        // first 2 and count 2.
        const size_t open = scratch_.size();
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == (object ? '}' : ']')) {
            ++pos_;
        } else {
            // After a comma another member is required, so [1,] fails when parseValue meets the
            // bracket.
            for (;;) {
                Member m;
                if (object) {
                    skipSpace();
                    if (!parseString(m.keyAt, m.keyLen)) return -1;
                    skipSpace();
                    if (pos_ >= text_.size() || text_[pos_] != ':') return -1;
                    ++pos_;
                }
                m.value = parseValue(depth + 1);
                if (m.value < 0) return -1;
                scratch_.push_back(m);
                skipSpace();
                if (pos_ >= text_.size()) return -1;
                const char d = text_[pos_++];
                if (d == ',') continue;
                if (d == (object ? '}' : ']')) break;
                return -1;
            }
        }
        // Taken only after the loop, since each push_back may move the vector; that is also why
        // open is an index.
        const auto from = scratch_.begin() + qsizetype(open);
        if (object) {
            // In the order of the keys, as Qt keeps an object; a key given
            // twice is left to Qt's reader and the duplicate check.
            std::sort(from, scratch_.end(), [this](const Member& a, const Member& b) { return view(key(a)) < view(key(b)); });
            // Sorting has put equal keys side by side, so comparing neighbours finds any repeat.
            for (auto it = from; it + 1 < scratch_.end(); ++it)
                if (view(key(*it)) == view(key(*(it + 1)))) return -1;
        }
        n.first = int(members_.size());
        n.count = int(scratch_.end() - from);
        members_.insert(members_.end(), from, scratch_.end());
        scratch_.resize(open);
    } else if (c == '"') {
        n.kind = Kind::String;
        if (!parseString(n.at, n.len)) return -1;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
        // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
        n.kind = Kind::Number;
        const auto digit = [&] { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; };
        if (text_[pos_] == '-') ++pos_;
        if (!digit()) return -1;
        // A leading zero stands alone: in 012 the number ends after the 0, and the container then
        // finds 1 where a comma or its closing bracket must be.
        if (text_[pos_] == '0') ++pos_;
        else
            while (digit()) ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digit()) return -1;
            while (digit()) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!digit()) return -1;
            while (digit()) ++pos_;
        }
        // Correctly rounded, as Qt reads it; beyond the doubles' range (or
        // below their smallest) Qt has its own answer.
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        const auto [end, error] = std::from_chars(first, last, n.number);
        if (error != std::errc() || end != last) return -1;
        // A zero is accepted only when no digit from 1 to 9 was written: 0.00 passes, while a tiny
        // number rounded to zero does not. Exponent digits count too, so 0e5 is also given up.
        if (n.number == 0 && std::find_if(first, last, [](char d) { return d >= '1' && d <= '9'; }) != last) return -1;
    } else {
        const auto literal = [&](std::string_view word) {
            // substr stops at the end of the text, so a cut-off word such as tru simply does not
            // match, and pos_ moves only on a match.
            if (view(text_.sliced(pos_)).substr(0, word.size()) != word) return false;
            pos_ += int(word.size());
            return true;
        };
        if (literal("true")) {
            n.kind = Kind::Bool;
            n.flag = true;
        } else if (literal("false")) {
            n.kind = Kind::Bool;
        } else if (literal("null")) {
            n.kind = Kind::Null;
        } else {
            return -1;
        }
    }
    // parseString has already set a string's length without its quotes. For the others the text
    // runs from the first character to the last, brackets included, as toQt needs it.
    if (n.kind != Kind::String) n.len = pos_ - start;
    nodes_[size_t(index)] = n;
    return index;
}

} // namespace tarvik::cli::plainjson
