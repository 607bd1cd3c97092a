// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitChecks.h"

#include "model/UnitTypes.h"

#include <map>

namespace tarvik {

namespace {

// The first entry of each number, looked up without moving the list's
// cursor.
class CatalogueIndex {
public:
    // try_emplace leaves an existing key alone, so of several entries with one number the first
    // stays. The map keeps pointers to the list's own records, so the list must outlive the index
    // and stay unchanged while it is in use.
    explicit CatalogueIndex(const TEquipList& list)
    {
        for (qint32 i = 0; i < list.Count(); ++i) byNo_.try_emplace(int(list.NoAt(i)), &list.RecordAt(i));
    }
    const EquipRecord* find(int no) const
    {
        const auto it = byNo_.find(no);
        return it == byNo_.end() ? nullptr : it->second;
    }

private:
    std::map<int, const EquipRecord*> byNo_;
};

QString entryText(int no, const EquipRecord& entry)
{
    return QStringLiteral("%1 %2").arg(no).arg(entry.Name());
}

// A type number without a name still gives readable text: number 99 would read "type 99" if
// UnitTypeName had nothing for it.
QString typeText(const EquipRecord& entry)
{
    const QString name = UnitTypeName(entry.UnitType());
    return name.isEmpty() ? QStringLiteral("type %1").arg(entry.UnitType()) : name;
}

// Checks one unit and appends what it finds to the shared vector, so the order of the calls is the
// order of the findings. It holds references to the record and the vector and must not outlive
// either. checkCatalogue has to run before checkCapacities, which relies on the class entry found
// there.
class UnitChecker {
public:
    UnitChecker(const TTroupList::Entry& entry, std::vector<Finding>& out) : rec_(entry.rec), slot_(entry.slot), out_(out) {}

    void add(Grade grade, FindingKind kind, FieldId field, int found, std::optional<int> suggested, const QString& text)
    {
        // Slot, side and name are copied into the finding, so it can still be shown after the list
        // has changed or been emptied.
        out_.push_back(Finding{grade, kind, slot_, SideOfSlot(slot_), rec_.Name(), field, found, suggested, text});
    }

    void checkCatalogue(const CatalogueIndex& catalogue)
    {
        const int classNo = rec_.UnitClass();
        const EquipRecord* cls = catalogue.find(classNo);
        if (!cls)
            add(Grade::Invalid, FindingKind::UnknownClass, FieldId::Class, classNo, std::nullopt,
                QStringLiteral("class %1 is not in the catalogue").arg(classNo));

        const int transportNo = rec_.Transport();
        // 0 stands for no transport and is not looked up; otherwise every unit without one would
        // be reported as unknown.
        if (transportNo != 0) {
            const EquipRecord* transport = catalogue.find(transportNo);
            if (!transport)
                add(Grade::Invalid, FindingKind::UnknownTransport, FieldId::Transport, transportNo, std::nullopt,
                    QStringLiteral("transport %1 is not in the catalogue").arg(transportNo));
            else if (!IsTransportType(transport->UnitType()))
                add(Grade::Suspicious, FindingKind::NotATransport, FieldId::Transport, transportNo, std::nullopt,
                    QStringLiteral("transport %1 is of type %2, not a transport")
                        .arg(entryText(transportNo, *transport), typeText(*transport)));
        }
        // Stored even when null: checkCapacities then has nothing to compare with and returns, so
        // an unknown class gives its own finding and no further ones about movement, fuel or
        // ammunition.
        cls_ = cls;
        classNo_ = classNo;
    }

    void checkRanges()
    {
        for (const UnitField& f : UnitFields()) {
            // Class and transport are numbers of the catalogue, the moved
            // flag reads as one of two values whatever its byte holds.
            if (f.id == FieldId::Class || f.id == FieldId::Transport || f.id == FieldId::Moved) continue;
            // Values come through the field table, so a field added there is checked here without
            // a change, unless it is skipped above. No value is suggested, which keeps these
            // findings out of the mends.
            const int value = FieldValue(rec_, f.id);
            if (value > f.max || value < f.min)
                add(Grade::Invalid, FindingKind::OutOfRange, f.id, value, std::nullopt,
                    QStringLiteral("%1 %2 is outside its range %3\u2013%4")
                        .arg(QLatin1String(f.name)).arg(value).arg(f.min).arg(f.max));
        }
    }

    // The class's values, once its entry is known.
    void checkCapacities()
    {
        if (!cls_) return;
        const QString of = entryText(classNo_, *cls_);
        // Movement has to equal the class's value, so a lower one is reported as well. Fuel and
        // ammunition are reported only above theirs, since a unit may have used some up: with a
        // FUEL of 50, fuel 30 passes and fuel 60 gives a finding that suggests 50.
        if (rec_.Movement() != cls_->MVT())
            add(Grade::Suspicious, FindingKind::MovementDiffers, FieldId::Movement, rec_.Movement(), cls_->MVT(),
                QStringLiteral("movement %1 is not the MVT %2 of %3").arg(rec_.Movement()).arg(cls_->MVT()).arg(of));
        if (rec_.Fuel() > cls_->FUEL())
            add(Grade::Suspicious, FindingKind::FuelAboveCapacity, FieldId::Fuel, rec_.Fuel(), cls_->FUEL(),
                QStringLiteral("fuel %1 is above the FUEL %2 of %3").arg(rec_.Fuel()).arg(cls_->FUEL()).arg(of));
        if (rec_.Ammo() > cls_->AMM())
            add(Grade::Suspicious, FindingKind::AmmoAboveCapacity, FieldId::Ammunition, rec_.Ammo(), cls_->AMM(),
                QStringLiteral("ammunition %1 is above the AMM %2 of %3").arg(rec_.Ammo()).arg(cls_->AMM()).arg(of));
    }

private:
    const TroupRecord& rec_;
    qint16 slot_;
    std::vector<Finding>& out_;
    const EquipRecord* cls_ = nullptr;
    int classNo_ = 0;
};

} // namespace

QString GradeName(Grade grade)
{
    return grade == Grade::Invalid ? QStringLiteral("invalid") : QStringLiteral("suspicious");
}

QString KindName(FindingKind kind)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. The empty text below is reached only by a value that is no enumerator.
    switch (kind) {
    case FindingKind::UnknownClass: return QStringLiteral("unknown_class");
    case FindingKind::UnknownTransport: return QStringLiteral("unknown_transport");
    case FindingKind::OutOfRange: return QStringLiteral("out_of_range");
    case FindingKind::NotATransport: return QStringLiteral("not_a_transport");
    case FindingKind::MovementDiffers: return QStringLiteral("movement_differs");
    case FindingKind::FuelAboveCapacity: return QStringLiteral("fuel_above_capacity");
    case FindingKind::AmmoAboveCapacity: return QStringLiteral("ammunition_above_capacity");
    }
    return QString();
}

std::vector<Finding> CheckUnits(const TTroupList& units, const TEquipList* catalogue)
{
    // Built once for the whole run, so each unit costs a map lookup instead of a walk through the
    // catalogue. It stays empty when there is no catalogue.
    std::optional<CatalogueIndex> index;
    if (catalogue) index.emplace(*catalogue);
    std::vector<Finding> findings;
    for (qint32 i = 0; i < units.Count(); ++i) {
        const TTroupList::Entry& entry = units.At(i);
        if (!IsListed(entry.rec)) continue;
        UnitChecker check(entry, findings);
        // Dead units skip the catalogue checks but still have their ranges checked.
        const bool classChecks = index && IsAlive(entry.rec);
        if (classChecks) check.checkCatalogue(*index);
        check.checkRanges();
        if (classChecks) check.checkCapacities();
    }
    return findings;
}

// Both conditions count: PlanMends dereferences the suggestion without looking again, and has a
// setter for just these three kinds.
bool IsMendable(const Finding& finding)
{
    return finding.suggested.has_value() &&
           (finding.kind == FindingKind::MovementDiffers || finding.kind == FindingKind::FuelAboveCapacity ||
            finding.kind == FindingKind::AmmoAboveCapacity);
}

std::vector<UnitMend> PlanMends(const std::vector<Finding>& chosen, const TTroupList& units)
{
    // Keyed by slot, so several findings of one unit gather in one mend and the result comes out
    // in slot order whatever the order of `chosen`.
    std::map<qint16, UnitMend> bySlot;
    for (const Finding& f : chosen) {
        if (!IsMendable(f)) continue;
        const TTroupList::Entry* entry = nullptr;
        // A plain walk by position, because FindBySlot moves the cursor and cannot be called on a
        // const list. The first entry with the slot is taken; a slot no longer in the list is
        // passed over.
        for (qint32 i = 0; i < units.Count() && !entry; ++i)
            if (units.At(i).slot == f.slot) entry = &units.At(i);
        if (!entry) continue;
        // Only the first finding of a slot creates the mend; later ones get the existing one and
        // add to its `after`. A unit with movement 3 for MVT 5 and fuel 60 for FUEL 50 ends as one
        // mend that changes both.
        auto [it, fresh] = bySlot.try_emplace(f.slot, UnitMend{f.slot, entry->rec, entry->rec});
        TroupRecord& after = it->second.after;
        // Only what the check saw is mended.
        if (FieldValue(entry->rec, f.field) != f.found) continue;
        switch (f.kind) {
        case FindingKind::MovementDiffers: after.SetMovement(quint16(*f.suggested)); break;
        case FindingKind::FuelAboveCapacity: after.SetFuel(*f.suggested); break;
        case FindingKind::AmmoAboveCapacity: after.SetAmmo(*f.suggested); break;
        default: break;
        }
    }
    std::vector<UnitMend> mends;
    // A slot whose findings were all out of date has an entry here with equal records, and is
    // dropped now.
    for (auto& [slot, mend] : bySlot)
        if (mend.after != mend.before) mends.push_back(mend);
    return mends;
}

} // namespace tarvik
