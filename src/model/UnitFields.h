// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of a unit that the editor shows and sets, with their limits:
// one table for the main window's fields, tarvik-cli and every other writer.
// Also the Max unit rule, as the values it offers to those fields.

#include "model/MaxValues.h"
#include "model/TroupRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik {

enum class FieldId {
    Strength, Experience, Entrenchment, Fuel, Ammunition, X, Y, Moved, Class, Transport, Movement
};

struct UnitField {
    FieldId id;
    const char* name;  // as the command line and the JSON output spell it
    const char* alias; // a short form accepted by the command line, or nullptr
    int min;
    int max;           // for Class and Transport: the largest equipment number
    bool settable;
};

// Every field in the order tarvik-cli lists them; Movement is shown but
// follows the class and is not set by itself.
const std::vector<UnitField>& UnitFields();
const UnitField& FieldOf(FieldId id);
// The field's name as the editor's windows label it ("Strength", "Entrench.",
// "X-Coord."), for lists a player reads.
QString FieldLabel(FieldId id);
// The settable field of that name or alias (case ignored); nullptr if none.
const UnitField* FindSettableField(QAnyStringView name);
QStringList SettableFieldNames();
// True when `value` lies within the field's limits.
inline bool WithinLimits(FieldId id, int value)
{
    const UnitField& f = FieldOf(id);
    return value >= f.min && value <= f.max;
}

int FieldValue(const TroupRecord& rec, FieldId id);

// Stores a value by the record's encoding rules (strength sets the byte
// after it to 1, moved the byte before it to 0), as its low 8 bits for the
// byte fields. Class and Transport only change the equipment number; the
// caller copies the class's movement.
void SetFieldValue(TroupRecord& rec, FieldId id, int value);

// A whole number within [min, max], digits only. Empty when it is not one.
std::optional<int> ParseNumber(const QString& text, int min, int max);

// One value that Max unit gives a field.
struct FieldOffer {
    FieldId field;
    int value;
};

// Max unit on the values of one unit, in the order the fields take them:
// relative gives strength = experience div 100 + 10 and leaves the
// experience; otherwise experience := Exp, then strength := Str. Then fuel,
// entrenchment and ammunition, and the moved flag becomes the opposite of
// Moved (as 0 or 1). The values are not checked against the limits here:
// a field refuses what lies outside its own.
std::vector<FieldOffer> MaxUnitOffers(int experience, const MaxValues& max);

// Max unit on a record instead of fields: every offer within its field's
// limits is stored; one outside them is refused as the field refuses it (the
// unit keeps its value) and listed in `refused`.
void MaxUnitFields(TroupRecord& rec, const MaxValues& max, std::vector<FieldOffer>* refused);

} // namespace tarvik
