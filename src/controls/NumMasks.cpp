// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumMasks.h"

namespace tarvik {

// Holds the mask texts and emits OnChange only when a stored text really differs, with every write
// going through store().
TMasks::TMasks(QObject* parent) : QObject(parent), m_positive(QStringLiteral("#,##0")) {}

void TMasks::setPositiveMask(const QString& mask)
{
    if (store(m_positive, mask)) emit OnChange();
}

void TMasks::setNegativeMask(const QString& mask)
{
    if (store(m_negative, mask)) emit OnChange();
}

void TMasks::setZeroMask(const QString& mask)
{
    if (store(m_zero, mask)) emit OnChange();
}

void TMasks::assign(const TMasks& other)
{
    if (&other == this) return;
    bool changed = store(m_positive, other.m_positive);
    // store() stands before the "||" so that it runs even when an earlier mask has already
    // changed.
    changed = store(m_negative, other.m_negative) || changed;
    changed = store(m_zero, other.m_zero) || changed;
    if (changed) emit OnChange();
}

bool TMasks::sameAs(const TMasks& other) const
{
    return m_positive == other.m_positive && m_negative == other.m_negative &&
           m_zero == other.m_zero;
}

bool TMasks::store(QString& slot, const QString& mask)
{
    // The cut comes before the comparison, so a text differing only after its 25th character
    // counts as unchanged.
    const QString cut = mask.left(MaxMaskLength);
    if (slot == cut) return false;
    slot = cut;
    return true;
}

} // namespace tarvik
