// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display masks of the numeric field (controls/NumCtrl.h).

#include <QObject>
#include <QString>

namespace tarvik {

// The three display masks of a numeric field of the general type. Each mask
// holds at most MaxMaskLength characters; a longer text is cut when assigned.
class TMasks : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMaskLength = 25;

    explicit TMasks(QObject* parent = nullptr);

    QString PositiveMask() const { return m_positive; }
    QString NegativeMask() const { return m_negative; }
    QString ZeroMask() const { return m_zero; }
    void setPositiveMask(const QString& mask);
    void setNegativeMask(const QString& mask);
    void setZeroMask(const QString& mask);

    // Copies the three masks of another object; one OnChange when any differed.
    void assign(const TMasks& other);
    bool sameAs(const TMasks& other) const;

signals:
    // A mask changed; the owning field shows its value again.
    void OnChange();

private:
    bool store(QString& slot, const QString& mask);
    QString m_positive;
    QString m_negative;
    QString m_zero;
};

} // namespace tarvik
