// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the equipment reader on bytes in memory: any bytes as Panzequp.eqp.
// Besides not crashing, the list must follow the file: one entry per started
// block of 50 bytes after the header, numbered from 1, each holding the
// file's bytes (the last, short one topped up from the entry before it).

#include "model/EquipList.h"
#include "FuzzSupport.h"

#include <QByteArrayView>

#include <cstring>

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TEquipList list;
    ParseEquipment(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), list);

    const qint64 body = size > 52 ? qint64(size) - 52 : 0;
    const qint64 expected = (body + EquipRecord::Size - 1) / EquipRecord::Size;
    if (list.Count() != expected) fuzz::fail("entry count differs from the file length");

    uint8_t prev[EquipRecord::Size] = {};
    EquipNo want = 1;
    for (bool more = list.First(); more; more = list.Next(), ++want) {
        EquipRecord rec;
        EquipNo no = 0;
        if (!list.GetCurrent(rec, no)) fuzz::fail("GetCurrent failed on a walked entry");
        if (no != want) fuzz::fail("entries not numbered 1, 2, 3, ...");
        uint8_t expect[EquipRecord::Size];
        std::memcpy(expect, prev, sizeof expect);
        const size_t at = 52 + size_t(want - 1) * EquipRecord::Size;
        std::memcpy(expect, data + at, std::min<size_t>(EquipRecord::Size, size - at));
        if (std::memcmp(expect, rec.Data(), EquipRecord::Size) != 0)
            fuzz::fail("an entry does not hold the file's bytes");
        std::memcpy(prev, expect, sizeof prev);

        // Lookups by name and number must find this entry or an earlier one.
        const QString name = rec.Name();
        if (name.size() > EquipRecord::Size) fuzz::fail("name longer than the entry");
        if (!list.FindByName(name)) fuzz::fail("an entry's own name is not found");
        EquipRecord found;
        EquipNo foundNo = 0;
        list.GetCurrent(found, foundNo);
        if (foundNo > no || found.Name() != name) fuzz::fail("FindByName found a wrong entry");
        if (list.NameOf(no) != name) fuzz::fail("NameOf differs from the entry's name");
        // Put the cursor back for Next.
        list.FindByNo(no);
    }
    if (list.NameOf(0) != QStringLiteral("none")) fuzz::fail("NameOf(0) is not \"none\"");
    return 0;
}
