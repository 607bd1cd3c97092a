#pragma once
// The unit values tarvik-cli shows and sets, with the limits of the main
// window's fields, and the Max unit change of one record without any fields.

#include "model/MaxValues.h"
#include "model/TroupRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::cli {

enum class FieldId {
    Strength, Experience, Entrenchment, Fuel, Ammunition, X, Y, Moved, Class, Transport, Movement
};

struct UnitField {
    FieldId id;
    const char* name;  // as the command line and the JSON output spell it
    const char* alias; // a short form accepted by set, or nullptr
    int min;
    int max;           // for Class and Transport: the last equipment number
    bool settable;
};

// Every field in the order show lists them; Movement is shown but not set.
const std::vector<UnitField>& UnitFields();
// The settable field of that name or alias (case ignored); nullptr if none.
const UnitField* FindSettableField(const QString& name);
QStringList SettableFieldNames();

int FieldValue(const TroupRecord& rec, FieldId id);

// Stores a value by the record's encoding rules (strength sets the byte
// after it to 1, moved the byte before it to 0). Class and Transport only
// change the equipment number; the caller copies the class's movement.
void SetFieldValue(TroupRecord& rec, FieldId id, int value);

// A whole number within [min, max], digits only. Empty when it is not one.
std::optional<int> ParseNumber(const QString& text, int min, int max);

// A value of the Max values that a field of the main window would refuse.
struct RefusedMaxValue {
    FieldId field;
    int value;
};

// Max unit on a record instead of the main window's fields: relative gives
// strength = experience div 100 + 10 and keeps the experience; otherwise the
// experience and strength take Exp and Str. Fuel, entrenchment and
// ammunition take theirs, and the moved flag becomes the opposite of Moved.
// A value outside its field's limits is refused as the field refuses it: the
// unit keeps its value, and the refusal is listed in `refused`.
void MaxUnitFields(TroupRecord& rec, const MaxValues& max, std::vector<RefusedMaxValue>* refused);

} // namespace tarvik::cli
