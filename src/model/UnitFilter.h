// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter language of the units table, the batch edit and tarvik-cli:
// terms separated by blanks, all of which must hold. A term is FIELD OP
// VALUE, OP one of = != < <= > >= ~ (~: contains, case ignored), FIELD one of
//   side name slot class transport type str exp ent fuel ammo x y moved dead
// (and the long names of the field table: strength, experience, ...); a bare
// word means that the name contains it. Quotes (" or ') hold blanks:
//   side=axis type=Tank fuel<20      dead=no exp<100      wolves
//   name~"iron w"
// Texts compare without regard to case. class and transport compare the
// entry's number when the value is a number, else its name; type is the unit
// type name of the unit's class in the catalogue.

#include "model/EquipmentIndex.h"
#include "model/TroupRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik {

// Why a filter text is refused: the message names the place, counted in
// characters from 1 ("unknown field 'fule' at 12, did you mean fuel?").
struct FilterError {
    int position = 1;
    QString message;
};

class UnitFilter {
public:
    enum class Key { Side, Name, Slot, Class, Transport, Type, Str, Exp, Ent, Fuel, Ammo, X, Y, Moved, Dead };
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

    // The filter that every unit passes.
    UnitFilter() = default;

    // The filter of `text`, or why it is refused.
    static std::optional<FilterError> Parse(const QString& text, UnitFilter& filter);

    bool IsEmpty() const { return terms_.empty(); }
    // True when a term needs the catalogue (class or transport by name, type).
    bool NeedsCatalogue() const;
    // True when the listed unit in `slot` passes every term.
    bool Matches(const TroupRecord& rec, int slot, const EquipmentIndex& equipment) const;

    // The field names the language knows, short ones first.
    static QStringList FieldNames();

private:
    struct Term {
        Key key;
        Op op;
        QString text; // lower case, for the text fields
        int number = 0;
        bool byNumber = false; // class/transport: the value is a number
    };
    bool holds(const Term& term, const TroupRecord& rec, int slot, const EquipmentIndex& equipment) const;

    std::vector<Term> terms_;
};

} // namespace tarvik
