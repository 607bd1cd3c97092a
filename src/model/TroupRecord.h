// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One unit slot of a saved game: 49 bytes, kept exactly as in the file.
// Numbers are little-endian. The setters follow the game's encoding rules, so
// every writer of a unit stores the bytes the same way:
//   strength  writes 256 + s as a word at 31 (the byte at 32 becomes 1),
//   movement  writes m as a word at 41 (the byte at 42 becomes 0 for m < 256),
//   moved     writes 256 or 0 as a word at 43 (43 becomes 0, 44 becomes 1/0),
//   experience E is ExpLevel = E / 100 and ExpPoints = the rest.
// Values go into their bytes as their low 8 bits, without a range check.

#include "model/ByteRecord.h"

namespace tarvik {

class TroupRecord : public ByteRecord<49> {
public:
    static constexpr int NameWidth = 21;

    static TroupRecord FromBytes(const QByteArray& bytes)
    {
        TroupRecord r;
        r.Assign(bytes);
        return r;
    }

    // The bytes up to the first zero byte within the 21 of the field, as
    // text of the code page 1252 (model/NameText.h).
    QString Name() const { return textUpToNul(NameWidth); }
    // The same bytes, undecoded, as a view into the record.
    QByteArrayView NameBytes() const { return bytesUpToNul(NameWidth); }
    quint16 UnitClass() const { return word(21); }
    quint16 Transport() const { return word(23); }
    quint16 XCoord() const { return word(27); }
    quint16 YCoord() const { return word(29); }
    quint8 Strength() const { return bytes_[31]; }
    quint8 Fuel() const { return bytes_[35]; }
    quint8 Ammo() const { return bytes_[36]; }
    quint8 Entrenchment() const { return bytes_[37]; }
    quint8 ExpPoints() const { return bytes_[39]; }
    quint8 ExpLevel() const { return bytes_[40]; }
    int Experience() const { return 100 * ExpLevel() + ExpPoints(); }
    quint8 Movement() const { return bytes_[41]; }
    // Only the value 1 at 44 reads as moved.
    bool Moved() const { return bytes_[44] == 1; }

    void SetUnitClass(quint16 no) { setWord(21, no); }
    void SetTransport(quint16 no) { setWord(23, no); }
    void SetXCoord(quint16 x) { setWord(27, x); }
    void SetYCoord(quint16 y) { setWord(29, y); }
    void SetStrength(int s)
    {
        bytes_[31] = quint8(s);
        bytes_[32] = 1;
    }
    void SetMovement(quint16 m) { setWord(41, m); }
    void SetMoved(bool moved)
    {
        bytes_[43] = 0;
        bytes_[44] = moved ? 1 : 0;
    }
    void SetExperience(int e)
    {
        const int level = e / 100;
        SetExpLevel(level);
        SetExpPoints(e - 100 * level);
    }
    // Raw stores of the low 8 bits.
    void SetFuel(int v) { bytes_[35] = quint8(v); }
    void SetAmmo(int v) { bytes_[36] = quint8(v); }
    void SetEntrenchment(int v) { bytes_[37] = quint8(v); }
    void SetExpPoints(int v) { bytes_[39] = quint8(v); }
    void SetExpLevel(int v) { bytes_[40] = quint8(v); }

    // Writes the name's bytes (code page 1252) into the 21-byte field, padded with
    // zero bytes; a longer name is cut to 21.
    void SetName(const QString& name) { SetNameBytes(EncodeNameLossy(name)); }
    void SetNameBytes(const QByteArray& name) { setText(NameWidth, name); }

    friend bool operator==(const TroupRecord&, const TroupRecord&) = default;
};

} // namespace tarvik
