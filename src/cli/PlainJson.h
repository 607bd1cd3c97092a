// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reader for plain JSON: objects, arrays, numbers, true, false, null and
// strings of printable ASCII without escapes, each object's keys once; the
// edits that scripts write and show --json prints are mostly that. It takes
// only text that Qt's reader takes as well, with the same values, and gives
// up on everything else (an escape, a byte outside printable ASCII, a key
// given twice, a number Qt would read otherwise, deep nesting, any fault),
// so that Qt's reader and its messages take over. Objects are walked in the
// order of their keys, as QJsonObject walks them.

#include <QByteArrayView>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <memory>
#include <vector>

namespace tarvik::cli::plainjson {

class Document;
class Object;
class Array;

class Value {
public:
    Value() = default; // undefined, as a missing member
    bool isUndefined() const { return node_ < 0; }
    bool isNull() const;
    bool isBool() const;
    bool isDouble() const;
    bool isString() const;
    bool isObject() const;
    bool isArray() const;
    bool toBool() const;
    double toDouble() const;
    QString toString() const;
    Object toObject() const;
    Array toArray() const;
    // The value as Qt's reader gives it, for messages and comparisons.
    QJsonValue toQt() const;

private:
    friend class Document;
    friend class Object;
    friend class Array;
    Value(const Document* doc, int node) : doc_(doc), node_(node) {}
    const Document* doc_ = nullptr;
    int node_ = -1;
};

class Object {
public:
    class const_iterator {
    public:
        // The key's text (printable ASCII), a view of the edits.
        QLatin1StringView key() const;
        Value value() const;
        Value operator*() const { return value(); }
        const_iterator& operator++()
        {
            ++member_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return member_ == o.member_; }
        bool operator!=(const const_iterator& o) const { return member_ != o.member_; }

    private:
        friend class Object;
        const_iterator(const Document* doc, int member) : doc_(doc), member_(member) {}
        const Document* doc_;
        int member_;
    };

    const_iterator begin() const { return {doc_, first_}; }
    const_iterator end() const { return {doc_, first_ + count_}; }
    const_iterator constEnd() const { return end(); }
    const_iterator constFind(QLatin1StringView key) const;
    Value value(QLatin1StringView key) const;

private:
    friend class Value;
    Object(const Document* doc, int first, int count) : doc_(doc), first_(first), count_(count) {}
    const Document* doc_;
    int first_;
    int count_;
};

class Array {
public:
    qsizetype size() const { return count_; }
    Value operator[](qsizetype i) const;

private:
    friend class Value;
    Array(const Document* doc, int first, int count) : doc_(doc), first_(first), count_(count) {}
    const Document* doc_;
    int first_;
    int count_;
};

class Document {
public:
    // The document of `text`, an object; null when the text is not plain
    // JSON as above. The text must outlive the document.
    static std::unique_ptr<Document> read(QByteArrayView text);
    Object root() const;

private:
    friend class Value;
    friend class Object;
    friend class Array;
    enum class Kind : quint8 { Null, Bool, Number, String, Array, Object };
    struct Node {
        Kind kind = Kind::Null;
        bool flag = false;
        double number = 0;
        int at = 0;  // the value's text: a string's inside its quotes
        int len = 0;
        int first = 0; // containers: their members
        int count = 0;
    };
    struct Member {
        int keyAt = 0; // objects: the key's text inside its quotes
        int keyLen = 0;
        int value = 0;
    };

    explicit Document(QByteArrayView text) : text_(text) {}
    int parseValue(int depth);
    bool parseString(int& at, int& len);
    void skipSpace();
    QByteArrayView key(const Member& m) const { return text_.sliced(m.keyAt, m.keyLen); }

    QByteArrayView text_;
    int pos_ = 0;
    std::vector<Node> nodes_;
    std::vector<Member> members_;
    std::vector<Member> scratch_; // members of the containers still open
};

} // namespace tarvik::cli::plainjson
