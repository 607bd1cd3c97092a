// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli apply: edits from JSON, in the shape that show --json prints,
// applied through the same document rules as set and prestige. Everything
// is checked and applied in memory first; the first problem refuses the
// whole file with its JSON path, and nothing is written.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/JsonKeys.h"
#include "cli/PlainJson.h"
#include "core/GameFile.h"
#include "core/WholeFile.h"
#include "model/Scenarios.h"
#include "model/UnitFields.h"

#include <QFile>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>

namespace tarvik::cli {

QList<OptionRule> ApplyOptions() { return WriteOptions() << OptionRule{QStringLiteral("equipment"), true}; }

namespace {

// A problem with the content of the edits: a usage error without the
// pointer to the command's help.
[[noreturn]] void refuse(const QString& path, const QString& why)
{
    throw CliError{ExitUsageError, path + QStringLiteral(": ") + why, false};
}

// Where a value lies in the edits, as "units[3].fuel": a chain of the
// members and elements above it, spelt out only when a refusal names it.
struct Path {
    const Path* parent = nullptr;
    QAnyStringView key;   // a member's key, when index < 0
    qsizetype index = -1; // an array's element

    QString text() const
    {
        const QString above = parent ? parent->text() : QString();
        if (index >= 0) return above + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        const QString name = PrintableName(key.toString());
        return above.isEmpty() ? name : above + QLatin1Char('.') + name;
    }
};

[[noreturn]] void refuse(const Path& path, const QString& why) { refuse(path.text(), why); }

// A JSON value as the edits file spells it, for messages.
QString jsonText(const QJsonValue& v)
{
    QString text = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    return PrintableName(text.mid(1, text.size() - 2));
}
QString jsonText(const plainjson::Value& v) { return jsonText(v.toQt()); }

// Whether a value of the edits is `q` (a text or null).
bool same(const QJsonValue& v, const QJsonValue& q) { return v == q; }
bool same(const plainjson::Value& v, const QJsonValue& q)
{
    if (q.isNull()) return v.isNull();
    if (q.isString()) return v.isString() && v.toString() == q.toString();
    return v.toQt() == q;
}

// The two ways the edits are read: by Qt's reader, and as plain JSON.
struct QtJson {
    using Value = QJsonValue;
    using Object = QJsonObject;
    using Array = QJsonArray;
    using Key = QString;
};
struct PlainJson {
    using Value = plainjson::Value;
    using Object = plainjson::Object;
    using Array = plainjson::Array;
    using Key = QLatin1StringView;
};

// A whole number, or a refusal naming what it is instead.
template <typename Where, typename Value>
qint64 wholeNumber(const Where& path, const Value& v)
{
    if (!v.isDouble()) refuse(path, jsonText(v) + QStringLiteral(" is not a number"));
    const double d = v.toDouble();
    if (d != std::floor(d) || !std::isfinite(d)) refuse(path, jsonText(v) + QStringLiteral(" is not a whole number"));
    if (d > 1e12) return qint64(1e12);
    if (d < -1e12) return qint64(-1e12);
    return qint64(d);
}

// Within [min, max], told as the editor's fields tell it. A refusal quotes
// the number as the edits file gave it: wholeNumber holds huge ones at
// +-1e12, which is not what the user wrote.
template <typename Where, typename Value>
int withinRange(const Where& path, qint64 value, int min, int max, const Value& given)
{
    const auto told = [&] { return given.isDouble() ? jsonText(given) : QString::number(value); };
    if (value < min) refuse(path, QStringLiteral("%1 is below %2").arg(told()).arg(min));
    if (value > max) refuse(path, QStringLiteral("%1 is above %2").arg(told()).arg(max));
    return int(value);
}

template <typename Value>
bool movedValue(const Path& path, const Value& v)
{
    if (v.isBool()) return v.toBool();
    std::optional<bool> moved;
    if (v.isString()) moved = ParseMoved(v.toString());
    else if (v.isDouble() && (v.toDouble() == 0 || v.toDouble() == 1)) moved = v.toDouble() == 1;
    if (!moved) refuse(path, jsonText(v) + QStringLiteral(" is not 0 or 1, no or yes, false or true"));
    return *moved;
}

template <typename Json>
class Edits {
public:
    using Value = typename Json::Value;
    using Object = typename Json::Object;
    using Array = typename Json::Array;
    using Key = typename Json::Key;

    Edits(const Console& console, EditDocument& doc, Equipment& equipment, const QString& equipmentOption)
        : console_(console), doc_(doc), equipment_(equipment), equipmentOption_(equipmentOption)
    {
        // A file named on the command line is read whether or not it is needed.
        if (!equipmentOption_.isEmpty()) catalogue();
    }

    void apply(const Object& root)
    {
        static const QStringList keys = {QStringLiteral("format"),   QStringLiteral("file"),
                                         QStringLiteral("scenario"), QStringLiteral("prestige"),
                                         QStringLiteral("equipment"), QStringLiteral("units")};
        for (auto it = root.begin(); it != root.end(); ++it) {
            const QString key = it.key();
            const Value v = it.value();
            if (key == QLatin1String("format")) {
                // Format 1 is the same edits with the keys of an earlier
                // tarvik-cli's show, which are the keys of today's.
                if (!v.isDouble() || (v.toDouble() != 1 && v.toDouble() != kJsonFormat))
                    refuse(key, jsonText(v) + QStringLiteral(" is not a format this tarvik-cli reads (1 or %1)").arg(kJsonFormat));
            } else if (key == QLatin1String("file") || key == QLatin1String("equipment")) {
                // Where show read the files; the command line names them here.
                if (!v.isString() && !v.isNull()) refuse(key, jsonText(v) + QStringLiteral(" is not a file name"));
            } else if (key == QLatin1String("scenario")) {
                scenario(v);
            } else if (key == QLatin1String("prestige")) {
                prestige(v);
            } else if (key == QLatin1String("units")) {
                units(v);
            } else {
                refuse(PrintableName(key), QStringLiteral("unknown key") +
                                               DidYouMean(key, keys, QStringLiteral(" (keys: %1)").arg(keys.join(QStringLiteral(", ")))));
            }
        }
    }

private:
    const Console& console_;
    EditDocument& doc_;
    Equipment& equipment_;
    QString equipmentOption_;
    bool equipmentLoaded_ = false;

    Equipment& catalogue()
    {
        if (!equipmentLoaded_) {
            equipmentLoaded_ = true;
            LoadEquipment(console_, equipmentOption_, false, equipment_);
            doc_.Equipment() = equipment_.list;
        }
        return equipment_;
    }

    void scenario(const Value& v)
    {
        const int number = doc_.Scenario();
        auto check = [&](const QString& path, const Value& n) {
            if (wholeNumber(path, n) != number)
                refuse(path, QStringLiteral("%1 is not the saved game's scenario (%2)").arg(jsonText(n)).arg(number));
        };
        if (v.isDouble()) return check(QStringLiteral("scenario"), v);
        if (!v.isObject()) refuse(QStringLiteral("scenario"), jsonText(v) + QStringLiteral(" is not a scenario"));
        const Object o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString path = QStringLiteral("scenario.") + PrintableName(it.key());
            if (it.key() == QLatin1String("number")) check(path, Value(it.value()));
            else if (it.key() == QLatin1String("name")) {
                if (!same(it.value(), QJsonValue(ScenarioName(number))))
                    refuse(path, QStringLiteral("%1 is not the saved game's scenario (%2)").arg(jsonText(it.value()), ScenarioName(number)));
            } else {
                refuse(path, QStringLiteral("unknown key") + DidYouMean(it.key(), {QStringLiteral("number"), QStringLiteral("name")}));
            }
        }
    }

    void prestige(const Value& v)
    {
        if (!v.isObject())
            refuse(QStringLiteral("prestige"), jsonText(v) + QStringLiteral(" is not an object with \"allied\" and \"axis\""));
        const Object o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString path = QStringLiteral("prestige.") + PrintableName(it.key());
            Side side = Side::Allied;
            if (it.key() == QLatin1String("allied")) side = Side::Allied;
            else if (it.key() == QLatin1String("axis")) side = Side::Axis;
            else refuse(path, QStringLiteral("unknown side") + DidYouMean(it.key(), {QStringLiteral("allied"), QStringLiteral("axis")},
                                                                          QStringLiteral(" (allied or axis)")));
            const Value given = it.value();
            doc_.SetPrestige(side, quint16(withinRange(path, wholeNumber(path, given), 0, 65535, given)));
        }
    }

    void units(const Value& v)
    {
        if (!v.isArray()) refuse(QStringLiteral("units"), jsonText(v) + QStringLiteral(" is not a list of units"));
        const Array list = v.toArray();
        const Path units{nullptr, u"units"};
        // The element that named each slot first; -1 while none has.
        std::array<qsizetype, savlayout::SlotCount + 1> seen;
        seen.fill(-1);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const Path path{&units, {}, i};
            const Value item = list[i];
            if (!item.isObject()) refuse(path, jsonText(item) + QStringLiteral(" is not a unit object"));
            const Object o = item.toObject();
            const Value slotValue = o.value(QLatin1String("slot"));
            if (slotValue.isUndefined()) refuse(path, QStringLiteral("the unit has no \"slot\""));
            const Path slotPath{&path, u"slot"};
            const qint64 slot = wholeNumber(slotPath, slotValue);
            if (const QString problem = ListedSlotProblem(doc_, slot); !problem.isEmpty()) refuse(slotPath, problem);
            if (seen[size_t(slot)] >= 0)
                refuse(slotPath, QStringLiteral("slot %1 is given twice (also at units[%2])").arg(slot).arg(seen[size_t(slot)]));
            seen[size_t(slot)] = i;
            unit(path, qint16(slot), o);
        }
    }

    // One unit: the settable fields first, then the values that follow from
    // them, which may stay as show printed them or as they are now.
    void unit(const Path& path, qint16 slot, const Object& o)
    {
        const TroupRecord before = doc_.Unit(slot);
        // The key that named each field first, for a field given twice. (Qt's
        // keys are texts of their own, the plain reader's views of the edits.)
        std::array<Key, size_t(FieldId::Movement) + 1> given;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const Key key = it.key();
            if (isFollowing(key) || key == QLatin1String("slot")) continue;
            const Path keyPath{&path, key};
            const UnitField* field = FindSettableField(key);
            if (!field) refuse(keyPath, QStringLiteral("unknown field") + FieldHint(QAnyStringView(key).toString()));
            Key& first = given[size_t(field->id)];
            if (!first.isNull())
                refuse(keyPath, QStringLiteral("%1 is given twice (also as %2)")
                                    .arg(QLatin1String(field->name), PrintableName(QAnyStringView(first).toString())));
            first = key;
            setField(keyPath, slot, *field, before, it.value());
        }
        const TroupRecord after = doc_.Unit(slot);
        for (auto it = o.begin(); it != o.end(); ++it) {
            const Key key = it.key();
            if (isFollowing(key)) following(Path{&path, key}, key, slot, before, after, it.value());
        }
    }

    static bool isFollowing(const Key& key)
    {
        return key == QLatin1String("side") || key == QLatin1String("name") || key == QLatin1String("alive") ||
               key == QLatin1String("movement");
    }

    void setField(const Path& path, qint16 slot, const UnitField& field, const TroupRecord& before, const Value& v)
    {
        const int now = FieldValue(before, field.id);
        // The value's own path: the member, or the "number" inside it.
        const Path numberPath{&path, u"number"};
        bool atNumber = false;
        qint64 value = 0;
        if (field.id == FieldId::Moved) {
            value = movedValue(path, v) ? 1 : 0;
        } else if ((field.id == FieldId::Class || field.id == FieldId::Transport) && v.isObject()) {
            value = equipmentNumber(path, field, now, v.toObject(), atNumber);
        } else {
            value = wholeNumber(path, v);
        }
        // A value as it stands is kept as it is (also one outside the
        // field's limits that the file already held, such as transport 0),
        // so that show --json comes back unchanged.
        if (value == now) return;
        const Path& valuePath = atNumber ? numberPath : path;
        withinRange(valuePath, value, field.min, field.max, v.isObject() ? v.toObject().value(QLatin1String("number")) : v);
        if ((field.id == FieldId::Class || field.id == FieldId::Transport) && !catalogue().known())
            refuse(valuePath, NoEquipmentText());
        if (const Outcome set = doc_.SetField(slot, field.id, int(value)); set.failed()) refuse(valuePath, set.text());
    }

    // Show's {"number": N, "name": ...} of a class or transport; `atNumber`
    // learns whether the object gives the number.
    qint64 equipmentNumber(const Path& path, const UnitField& field, int now, const Object& o, bool& atNumber)
    {
        qint64 value = now;
        if (const Value number = o.value(QLatin1String("number")); !number.isUndefined()) {
            atNumber = true;
            value = wholeNumber(Path{&path, u"number"}, number);
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            const Key key = it.key();
            const Path keyPath{&path, key};
            if (key == QLatin1String("number")) continue;
            if (key != QLatin1String("name"))
                refuse(keyPath, QStringLiteral("unknown key") + DidYouMean(QAnyStringView(key).toString(), {QStringLiteral("number"), QStringLiteral("name")},
                                                                          QStringLiteral(" (number or name)")));
            // The name follows the number: the catalogue's name of the entry
            // as it is or as it becomes is accepted, and any name without a
            // catalogue to tell.
            if (!it.value().isString() && !it.value().isNull())
                refuse(keyPath, jsonText(it.value()) + QStringLiteral(" is not a name"));
            if (!catalogue().known() || value < field.min || value > field.max) continue;
            const QJsonValue name = nameValue(now);
            const QJsonValue newName = nameValue(int(value));
            if (!same(it.value(), name) && !same(it.value(), newName))
                refuse(keyPath, QStringLiteral("%1 is not the name of entry %2 (%3); the name follows the number")
                                    .arg(jsonText(it.value()))
                                    .arg(value)
                                    .arg(jsonText(newName)));
        }
        return value;
    }

    // The name as show --json gives it: null for a number with no entry.
    QJsonValue nameValue(int equipNo)
    {
        const QString name = catalogue().nameOf(equipNo);
        return name.isEmpty() ? QJsonValue() : QJsonValue(name);
    }

    void following(const Path& path, const Key& key, int slot, const TroupRecord& before,
                   const TroupRecord& after, const Value& v)
    {
        if (key == QLatin1String("side")) {
            if (v.toString().compare(SideName(slot), Qt::CaseInsensitive) != 0)
                refuse(path, QStringLiteral("%1 is not the side of slot %2 (%3); the side follows the slot")
                                 .arg(jsonText(v))
                                 .arg(slot)
                                 .arg(SideName(slot).toLower()));
        } else if (key == QLatin1String("name")) {
            if (!same(v, QJsonValue(before.Name())))
                refuse(path, QStringLiteral("%1 is not the unit's name (\"%2\"); names are not changed")
                                 .arg(jsonText(v), PrintableName(before.Name())));
        } else if (key == QLatin1String("alive")) {
            if (!v.isBool() || (v.toBool() != IsAlive(before) && v.toBool() != IsAlive(after)))
                refuse(path, QStringLiteral("%1 is not the unit's state (%2); it follows the strength")
                                 .arg(jsonText(v), IsAlive(after) ? QStringLiteral("true") : QStringLiteral("false")));
        } else if (key == QLatin1String("movement")) {
            const qint64 m = wholeNumber(path, v);
            if (m != before.Movement() && m != after.Movement())
                refuse(path, QStringLiteral("%1 is not the unit's movement (%2); it follows the class")
                                 .arg(m)
                                 .arg(after.Movement()));
        }
    }
};

// Edits are a few kilobytes; more than this is no edits file (a device, a
// runaway pipe) and is refused without being read to its end.
constexpr qint64 kEditsLimit = qint64(64) << 20;

[[noreturn]] void tooLarge(const QString& shownName)
{
    fail(ExitUsageError, QStringLiteral("%1: the edits are larger than %2 MiB; nothing written")
                             .arg(shownName)
                             .arg(kEditsLimit >> 20));
}

// Standard input or a pipe, to its end, up to the limit.
QByteArray readStream(QIODevice* in, const QString& shownName)
{
    QByteArray bytes;
    for (;;) {
        // What is there now, up to one byte beyond the limit.
        QByteArray part = in->read(qMin<qint64>(1 << 20, kEditsLimit + 1 - bytes.size()));
        if (part.isEmpty()) break; // the end (a read of a pipe waits for more)
        bytes += part;
        if (bytes.size() > kEditsLimit) tooLarge(shownName);
    }
    return bytes;
}

QByteArray readEdits(const Console& console, const QString& name)
{
    if (name == QLatin1String("-")) return readStream(console.in, QStringLiteral("standard input"));
    if (const QString reason = MissingFileReason(name); !reason.isEmpty())
        fail(ExitFileError, name + QStringLiteral(": ") + reason);
    // A pipe (the shell's <(...)) is read as standard input is.
    if (IsPipe(name)) {
        QFile pipe(name);
        if (!pipe.open(QIODevice::ReadOnly))
            fail(ExitFileError, name + QStringLiteral(": cannot be read (") + pipe.errorString() + QLatin1Char(')'));
        return readStream(&pipe, name);
    }
    GameFile file;
    if (const Outcome opened = file.openExisting(name, GameFile::Access::ReadOnly); opened.failed())
        fail(ExitFileError, name + QStringLiteral(": cannot be read (") + opened.text() + QLatin1Char(')'));
    const BoundedRead read = ReadOpenFile(file, kEditsLimit);
    if (read.problem == BoundedRead::Problem::TooLarge) tooLarge(name);
    if (!read.ok()) fail(ExitFileError, name + QStringLiteral(": changed while it was read"));
    return read.bytes;
}

} // namespace

void ApplyCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 2)
        fail(ExitUsageError, QStringLiteral("give a saved game and an edits file (- for standard input): "
                                            "tarvik-cli apply SAVE EDITS.json|-"));
    const QString editsName = args.positional[1];
    const QString shownName = editsName == QLatin1String("-") ? QStringLiteral("standard input") : editsName;
    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Write, doc);
    const QByteArray bytes = readEdits(console, editsName);
    FinishOptions options;
    options.dryRun = args.has(QStringLiteral("dry-run"));
    options.json = args.has(QStringLiteral("json"));
    options.noBackup = args.has(QStringLiteral("no-backup"));
    Equipment equipment;
    options.equipment = &equipment;
    const QString equipmentOption = args.value(QStringLiteral("equipment"));

    // Plain JSON is read by our own reader, which takes only what Qt's
    // takes, with the same values; anything else goes through Qt's reader.
    if (const std::unique_ptr<plainjson::Document> plain = plainjson::Document::read(bytes)) {
        Edits<PlainJson> edits(console, doc, equipment, equipmentOption);
        edits.apply(plain->root());
        FinishEdit(console, doc, options);
        return;
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw CliError{ExitUsageError,
                       QStringLiteral("%1: not JSON: %2 at byte %3").arg(shownName, error.errorString()).arg(error.offset), false};
    // Qt's reader keeps the last of two equal keys; the edits must say
    // what they mean once.
    if (const std::optional<QString> key = DuplicateKey(bytes))
        throw CliError{ExitUsageError, QStringLiteral("%1: %2: the key is given twice").arg(shownName, *key), false};
    if (!json.isObject())
        throw CliError{ExitUsageError,
                       QStringLiteral("%1: the edits are one JSON object with \"units\" and/or \"prestige\"").arg(shownName),
                       false};

    Edits<QtJson> edits(console, doc, equipment, equipmentOption);
    edits.apply(json.object());
    FinishEdit(console, doc, options);
}

} // namespace tarvik::cli
