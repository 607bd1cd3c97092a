// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of the equipment catalogue: 50 bytes, kept exactly as they lie in
// the file. The accessors read the fields the editor uses at their offsets;
// every other byte is carried along untouched.

#include "model/ByteRecord.h"

namespace tarvik {

// An entry's position in the catalogue, counted from 1. Units name their
// class and transport by it.
using EquipNo = qint16;

class EquipRecord : public ByteRecord<50> {
public:
    static constexpr int NameOffset = 0;
    static constexpr int NameWidth = 19;
    static constexpr int UnitTypeOffset = 19;
    // Unit types 0..17 have names; any other value belongs to no type.
    static constexpr int UnitTypeCount = 18;

    // The bytes up to the first NUL within the 50, as text of the code
    // page 1252 (model/NameText.h).
    QString Name() const { return textUpToNul(Size); }
    // The same bytes, undecoded, as a view into the record.
    QByteArrayView NameBytes() const { return bytesUpToNul(Size); }
    // Big-endian: the byte at 19 is the high byte.
    quint16 UnitType() const { return quint16((bytes_[19] << 8) | bytes_[20]); }
    bool HasUnitType() const { return UnitType() < UnitTypeCount; }

    quint8 SA() const { return bytes_[21]; }
    quint8 HA() const { return bytes_[22]; }
    quint8 AA() const { return bytes_[23]; }
    quint8 NA() const { return bytes_[24]; }
    quint8 GD() const { return bytes_[25]; }
    quint8 AD() const { return bytes_[26]; }
    quint8 CD() const { return bytes_[27]; }
    quint8 TT() const { return bytes_[28]; }
    quint8 INT() const { return bytes_[31]; }
    quint8 RNG() const { return bytes_[32]; }
    quint8 SPT() const { return bytes_[33]; }
    quint8 MVT() const { return bytes_[36]; }
    quint8 FUEL() const { return bytes_[37]; }
    quint8 AMM() const { return bytes_[38]; }

    // Writes the name's bytes (code page 1252) into the 19-byte name field, padded with
    // NUL. A name of 19 characters is ended by the high byte of the type.
    void SetName(const QString& name) { setText(NameWidth, EncodeNameLossy(name)); }
    void SetUnitType(quint16 type)
    {
        bytes_[19] = quint8(type >> 8);
        bytes_[20] = quint8(type & 0xFF);
    }

    friend bool operator==(const EquipRecord&, const EquipRecord&) = default;
};

} // namespace tarvik
