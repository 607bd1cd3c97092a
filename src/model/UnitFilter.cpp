// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitFilter.h"

#include "core/NearestWord.h"
#include "model/UnitTypes.h"

namespace tarvik {

namespace {

using Key = UnitFilter::Key;
using Op = UnitFilter::Op;

// Parses a filter text into terms and tests unit records against them. Parse splits the text at
// blanks outside quotes, finds the field, operator and value of each piece, checks that they fit
// together and stops at the first error. Matches then gives each term to holds, which relies on
// what Parse has settled: text in lower case, numbers already read and only operators that suit
// the field. A new key therefore needs an entry in kKeys, its checks in Parse and a case in holds.
struct KeyName {
    const char* name;
    Key key;
};
// The short names first: they are the ones a hint offers.
const KeyName kKeys[] = {
    {"side", Key::Side},      {"name", Key::Name},          {"slot", Key::Slot},
    {"class", Key::Class},    {"transport", Key::Transport}, {"type", Key::Type},
    {"str", Key::Str},        {"exp", Key::Exp},            {"ent", Key::Ent},
    {"fuel", Key::Fuel},      {"ammo", Key::Ammo},          {"x", Key::X},
    {"y", Key::Y},            {"moved", Key::Moved},        {"dead", Key::Dead},
    {"strength", Key::Str},   {"experience", Key::Exp},     {"entrenchment", Key::Ent},
    {"ammunition", Key::Ammo},
};
// Counts the short names at the head of kKeys, side to dead. Parse cuts the field list of its
// message there, so this must change when a short name is added or removed.
constexpr int kShortKeys = 15;

// One character of a term: quoted characters are never operators.
struct TermChar {
    QChar c;
    bool quoted;
    qsizetype at; // index in the filter text
};

// The place of index `at` in characters from 1, a character outside the
// basic plane counting once.
int positionOf(const QString& text, qsizetype at)
{
    // Index 2 in plain text gives place 3, and an index at the end gives one past the last
    // character.
    int pos = 1;
    for (qsizetype i = 0; i < at && i < text.size(); ++i)
        if (!text[i].isLowSurrogate()) ++pos;
    return pos;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isOperatorChar(QChar c) { return c == u'=' || c == u'!' || c == u'<' || c == u'>' || c == u'~'; }

QString opText(Op op)
{
    switch (op) {
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("!=");
    case Op::Less: return QStringLiteral("<");
    case Op::LessEqual: return QStringLiteral("<=");
    case Op::Greater: return QStringLiteral(">");
    case Op::GreaterEqual: return QStringLiteral(">=");
    case Op::Contains: return QStringLiteral("~");
    }
    return QString();
}

std::optional<int> digits(const QString& text)
{
    // At most nine digits fit in an int, so toInt cannot overflow. Parse takes a longer run as a
    // name for class and transport with = or !=.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toInt();
}

std::optional<bool> yesNo(const QString& text)
{
    const QString t = text.toLower();
    if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("0")) return false;
    return std::nullopt;
}

template <typename T>
bool compare(Op op, const T& a, const T& b)
{
    switch (op) {
    case Op::Equal: return a == b;
    case Op::NotEqual: return a != b;
    case Op::Less: return a < b;
    case Op::LessEqual: return a <= b;
    case Op::Greater: return a > b;
    case Op::GreaterEqual: return a >= b;
    // Not reached from holds: Parse refuses ~ for numeric fields, and class and transport with ~
    // go to compareText.
    case Op::Contains: return false;
    }
    return false;
}

bool compareText(Op op, const QString& value, const QString& lowerTerm)
{
    if (op == Op::Contains) return value.contains(lowerTerm, Qt::CaseInsensitive);
    const bool equal = value.compare(lowerTerm, Qt::CaseInsensitive) == 0;
    // Whatever is not != counts as = here, since Parse lets no ordering operator through for text.
    return op == Op::NotEqual ? !equal : equal;
}

} // namespace

QStringList UnitFilter::FieldNames()
{
    QStringList names;
    for (const KeyName& k : kKeys) names << QLatin1String(k.name);
    return names;
}

// A text of blanks alone gives no terms and so a filter that every unit passes.
std::optional<FilterError> UnitFilter::Parse(const QString& text, UnitFilter& filter)
{
    // The message, the place, then a hint: "unknown field 'fule' at 12, did
    // you mean fuel?".
    auto error = [&text](qsizetype at, const QString& message, const QString& hint = QString()) {
        FilterError e;
        e.position = positionOf(text, at);
        e.message = message + QStringLiteral(" at %1").arg(e.position) + hint;
        return std::optional<FilterError>(e);
    };
    // Offers the nearest candidate, or the text in `otherwise` when NearestWord returns an empty
    // string.
    auto hint = [](const QString& word, const QStringList& candidates, const QString& otherwise) {
        const QString nearest = NearestWord(word, candidates);
        return nearest.isEmpty() ? otherwise : QStringLiteral(", did you mean %1?").arg(nearest);
    };

    std::vector<Term> terms;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n) break;
        // One term, up to a blank outside quotes.
        std::vector<TermChar> chars;
        bool anyQuoted = false;
        while (i < n && !isBlank(text[i])) {
            const QChar c = text[i];
            // A quote may open anywhere in a term and closes only at the same mark, so the other
            // kind can stand inside it. The marks are dropped, but the characters between them
            // stay flagged as quoted.
            if (c == u'"' || c == u'\'') {
                const qsizetype open = i;
                ++i;
                while (i < n && text[i] != c) chars.push_back({text[i], true, i}), ++i;
                if (i >= n) return error(open, QStringLiteral("unclosed quote"));
                ++i;
                anyQuoted = true;
                continue;
            }
            chars.push_back({c, false, i});
            ++i;
        }
        const qsizetype termStart = chars.empty() ? i : chars.front().at;

        // j ends up as the length of the possible field name: 4 for fuel<20, with < at index 4.
        size_t j = 0;
        while (j < chars.size() && !chars[j].quoted && isAsciiLetter(chars[j].c)) ++j;
        // Without an unquoted operator right after the letters, the whole term is a bare word,
        // later operators included: U-47=x looks for names that contain that text.
        if (j >= chars.size() || chars[j].quoted || !isOperatorChar(chars[j].c)) {
            // A bare word: the name contains it.
            QString word;
            for (const TermChar& t : chars) word += t.c;
            terms.push_back(Term{Key::Name, Op::Contains, word.toLower()});
            continue;
        }
        const qsizetype opAt = chars[j].at;
        // Gives a null character past the end or for a quoted one, so fuel<"=5" is read as < with
        // the value =5.
        const auto next = [&](size_t k) { return k < chars.size() && !chars[k].quoted ? chars[k].c : QChar(); };
        Op op = Op::Equal;
        size_t opLength = 1;
        const QChar c0 = chars[j].c, c1 = next(j + 1);
        // The two-character operators come first, or <= would be read as < with a value that
        // starts with =. Only a ! without = is left for the error.
        if (c0 == u'!' && c1 == u'=') op = Op::NotEqual, opLength = 2;
        else if (c0 == u'<' && c1 == u'=') op = Op::LessEqual, opLength = 2;
        else if (c0 == u'>' && c1 == u'=') op = Op::GreaterEqual, opLength = 2;
        else if (c0 == u'=') op = Op::Equal;
        else if (c0 == u'<') op = Op::Less;
        else if (c0 == u'>') op = Op::Greater;
        else if (c0 == u'~') op = Op::Contains;
        else return error(opAt, QStringLiteral("'!' is not an operator"), QStringLiteral(", did you mean !=?"));
        // Tested once the operator is known, so that the message for <=5 can show <= whole.
        if (j == 0) return error(opAt, QStringLiteral("missing field before '%1'").arg(opText(op)));

        QString fieldName;
        for (size_t k = 0; k < j; ++k) fieldName += chars[k].c;
        const KeyName* known = nullptr;
        for (const KeyName& k : kKeys)
            if (fieldName.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) known = &k;
        if (!known) {
            // The message lists only short names, but long ones are candidates for the nearest
            // match too.
            const QStringList shortNames = FieldNames().mid(0, kShortKeys);
            return error(termStart, QStringLiteral("unknown field '%1'").arg(fieldName),
                                        hint(fieldName, FieldNames(),
                                             QStringLiteral(" (fields: %1)").arg(shortNames.join(QLatin1Char(' ')))));
        }
        // Messages use the table's spelling whatever was typed: FUEL is shown as fuel.
        const QString field = QLatin1String(known->name);

        const size_t valueStart = j + opLength;
        QString value;
        for (size_t k = valueStart; k < chars.size(); ++k) value += chars[k].c;
        // Without a value the place is the end of the term: the text fuel< reports place 6.
        const qsizetype valueAt = valueStart < chars.size() ? chars[valueStart].at : i;
        const bool valueQuoted = anyQuoted && valueStart < chars.size() && chars.back().quoted;
        if (value.isEmpty() && !valueQuoted) return error(valueAt, QStringLiteral("missing value for %1").arg(field));
        const QString notHere = QStringLiteral("'%1' does not apply to %2").arg(opText(op), field);

        // The exact tests on side, here and in holds, need lower case; `value` keeps the typed
        // case for messages.
        Term term{known->key, op, value.toLower()};
        switch (known->key) {
        case Key::Side:
            if (op != Op::Equal && op != Op::NotEqual) return error(opAt, notHere);
            if (term.text != QLatin1String("allied") && term.text != QLatin1String("axis"))
                return error(valueAt, QStringLiteral("unknown side '%1'").arg(value),
                                          hint(value, {QStringLiteral("allied"), QStringLiteral("axis")},
                                               QStringLiteral(" (allied or axis)")));
            break;
        case Key::Moved:
        case Key::Dead: {
            if (op != Op::Equal && op != Op::NotEqual) return error(opAt, notHere);
            const std::optional<bool> flag = yesNo(value);
            if (!flag) return error(valueAt, QStringLiteral("'%1' is not yes or no").arg(value));
            // moved=yes and moved=1 become the same term.
            term.number = *flag ? 1 : 0;
            break;
        }
        case Key::Name:
            if (op != Op::Equal && op != Op::NotEqual && op != Op::Contains) return error(opAt, notHere);
            break;
        case Key::Type:
            if (op != Op::Equal && op != Op::NotEqual && op != Op::Contains) return error(opAt, notHere);
            // With = or != a misspelt type is reported instead of quietly matching no unit; with ~
            // a part of a name is enough.
            if (op != Op::Contains) {
                bool found = false;
                for (const QString& t : UnitTypeNames()) found = found || t.compare(value, Qt::CaseInsensitive) == 0;
                if (!found)
                    return error(valueAt, QStringLiteral("unknown type '%1'").arg(value),
                                              hint(value, UnitTypeNames(),
                                                   QStringLiteral(" (types: %1)").arg(UnitTypeNames().join(QStringLiteral(", ")))));
            }
            break;
        case Key::Class:
        case Key::Transport:
            // class>=100 compares entry numbers and class=Tank compares names. With ~ digits stay
            // text, so class~2 looks for a 2 in the name.
            if (op != Op::Contains) {
                if (const std::optional<int> number = digits(value)) {
                    term.byNumber = true;
                    term.number = *number;
                } else if (op != Op::Equal && op != Op::NotEqual) {
                    return error(opAt, QStringLiteral("'%1' needs a number for %2").arg(opText(op), field));
                }
            }
            break;
        // Digits alone are taken, so -5 is refused. Field limits are not applied: fuel<999 is
        // accepted.
        default: {
            if (op == Op::Contains) return error(opAt, notHere);
            const std::optional<int> number = digits(value);
            if (!number) return error(valueAt, QStringLiteral("'%1' is not a number").arg(value));
            term.number = *number;
            break;
        }
        }
        terms.push_back(term);
    }
    // Reached only when every term is good, so after an error the filter still holds its earlier
    // terms.
    filter.terms_ = std::move(terms);
    return std::nullopt;
}

bool UnitFilter::NeedsCatalogue() const
{
    // class=Tank needs the catalogue, while class=120 is tested against the record's own number.
    for (const Term& t : terms_)
        if (t.key == Key::Type || ((t.key == Key::Class || t.key == Key::Transport) && !t.byNumber)) return true;
    return false;
}

bool UnitFilter::Matches(const TroupRecord& rec, int slot, const EquipmentIndex& equipment) const
{
    for (const Term& t : terms_)
        if (!holds(t, rec, slot, equipment)) return false;
    return true;
}

bool UnitFilter::holds(const Term& t, const TroupRecord& rec, int slot, const EquipmentIndex& equipment) const
{
    switch (t.key) {
    case Key::Side: {
        // Even slots are Axis and odd ones Allied: slot 4 passes side=axis and side!=allied.
        const bool axis = slot % 2 == 0;
        const bool equal = axis == (t.text == QLatin1String("axis"));
        return t.op == Op::NotEqual ? !equal : equal;
    }
    case Key::Name: return compareText(t.op, rec.Name(), t.text);
    case Key::Class:
    case Key::Transport: {
        const int no = t.key == Key::Class ? rec.UnitClass() : rec.Transport();
        if (t.byNumber) return compare(t.op, no, t.number);
        return compareText(t.op, equipment.Name(no), t.text);
    }
    // The type is that of the unit's class; its transport is not looked at.
    case Key::Type: return compareText(t.op, equipment.TypeName(rec.UnitClass()), t.text);
    case Key::Moved:
    case Key::Dead: {
        // A unit counts as dead when its strength is 0, so dead=no passes one with strength 5.
        const bool flag = t.key == Key::Moved ? rec.Moved() : rec.Strength() == 0;
        const bool equal = flag == (t.number != 0);
        return t.op == Op::NotEqual ? !equal : equal;
    }
    case Key::Slot: return compare(t.op, slot, t.number);
    // compare takes both sides as one type, hence the casts to int to match t.number.
    case Key::Str: return compare(t.op, int(rec.Strength()), t.number);
    case Key::Exp: return compare(t.op, rec.Experience(), t.number);
    case Key::Ent: return compare(t.op, int(rec.Entrenchment()), t.number);
    case Key::Fuel: return compare(t.op, int(rec.Fuel()), t.number);
    case Key::Ammo: return compare(t.op, int(rec.Ammo()), t.number);
    case Key::X: return compare(t.op, int(rec.XCoord()), t.number);
    case Key::Y: return compare(t.op, int(rec.YCoord()), t.number);
    }
    return false;
}

} // namespace tarvik
