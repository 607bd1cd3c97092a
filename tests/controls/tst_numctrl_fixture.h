// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small window with three numeric fields set up as the editor's windows set
// theirs, for driving real fields by keyboard and mouse.

#include "controls/NumCtrl.h"
#include "gui/MessageBox.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace numctrl_test {

using namespace tarvik;

inline QLocale localeNamed(const QString& name)
{
    if (name == u"de") return QLocale(QLocale::German, QLocale::Germany);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The editor's configuration of a field: mask "#,##0", general type,
// rounding, range test on, no decimals shown.
inline void configureLikeTheWindows(TNumEdit* e, long double min = 0, long double max = 30,
                                    quint16 digits = 5)
{
    e->setNumericType(ntGeneral);
    e->Masks()->setPositiveMask(QStringLiteral("#,##0"));
    e->setUseRounding(true);
    e->setDecimals(0);
    e->setDigits(digits);
    e->setMin(min);
    e->setMax(max);
    e->setValidate(true);
}

struct Spies {
    explicit Spies(TNumEdit* field)
        : change(field, &TNumEdit::OnChange), enter(field, &TNumEdit::OnEnter),
          exit(field, &TNumEdit::OnExit)
    {
    }
    void clear()
    {
        change.clear();
        enter.clear();
        exit.clear();
    }
    QSignalSpy change;
    QSignalSpy enter;
    QSignalSpy exit;
};

class FieldWindow : public QWidget {
public:
    FieldWindow()
    {
        setObjectName(QStringLiteral("FieldWindow"));
        first = make(QStringLiteral("FirstEd"), 8);
        field = make(QStringLiteral("StrEd"), 40);
        next = make(QStringLiteral("NextEd"), 72);
        resize(220, 110);
    }

    bool showAndActivate()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    // The focus arrives in `field` by Tab from `first`.
    void tabIntoField()
    {
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
    }

    TNumEdit* first;
    TNumEdit* field;
    TNumEdit* next;

private:
    TNumEdit* make(const QString& name, int y)
    {
        auto* e = new TNumEdit(this);
        e->setObjectName(name);
        e->move(10, y);
        configureLikeTheWindows(e);
        return e;
    }
};

// Types text into the focused widget; "\b" is Backspace.
inline void typeKeys(QWidget* w, const QString& keys)
{
    for (QChar c : keys) {
        if (c == u'\b') QTest::keyClick(w, Qt::Key_Backspace);
        else QTest::keyClicks(w, QString(c));
    }
}

// Leaves the field the way a player does: "tab", "enter" or "mouse" (a click
// into the next field).
inline void leaveBy(FieldWindow& w, const QString& how)
{
    if (how == u"tab") QTest::keyClick(w.field, Qt::Key_Tab);
    else if (how == u"enter") QTest::keyClick(w.field, Qt::Key_Return);
    else QTest::mouseClick(w.next, Qt::LeftButton, {}, QPoint(6, 6));
}

} // namespace numctrl_test
