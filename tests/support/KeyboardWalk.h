// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player without a mouse needs of a window, read from its widget
// tree: every menu item with an access key of its own in its menu, every
// control the player acts on reachable by Tab (or, for the controls listed
// as driven from another one, through that one), access keys that name one
// control each, labels whose access key leads to a field, and a Tab path
// that reaches every enabled control. Each finding is a sentence naming the
// control, so that a failing test says what to mend.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStringList>
#include <QTest>

namespace tarvik::test {

// The access key of a text: the character after a single '&', in lower case;
// a null character when the text has none ("&&" is a plain ampersand).
inline QChar accessKeyOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

inline QString plain(QString text) { return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&'); }

// The findings of one menu (or a menu bar's titles): an item without an
// access key, two items with the same one.
inline QStringList menuKeyFaults(const QList<QAction*>& actions, const QString& where)
{
    QStringList faults;
    QMap<QChar, QString> seen;
    for (const QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty()) continue;
        const QChar key = accessKeyOf(a->text());
        if (key.isNull()) {
            faults << QStringLiteral("%1: \"%2\" has no access key").arg(where, plain(a->text()));
            continue;
        }
        if (seen.contains(key))
            faults << QStringLiteral("%1: \"%2\" and \"%3\" share the access key %4")
                          .arg(where, seen.value(key), plain(a->text()), key);
        else seen.insert(key, plain(a->text()));
    }
    return faults;
}

// Every menu of a menu bar, and the bar's own titles.
inline QStringList menuBarKeyFaults(const QMenuBar* bar, const QString& where)
{
    QStringList faults = menuKeyFaults(bar->actions(), where + QStringLiteral(" menu bar"));
    for (const QAction* a : bar->actions())
        if (a->menu()) faults << menuKeyFaults(a->menu()->actions(), where + u' ' + plain(a->text()));
    return faults;
}

struct KeyRules {
    // Every button and check box of the window has an access key, but for
    // the default and the Cancel button (the windows of the editor's first
    // version keep their texts as they were).
    bool keysRequired = true;
    // Controls that the keys of another control drive (by object name).
    QStringList drivenByAnother;
};

// A control the player acts on: buttons, fields that take typing, lists and
// tables one can choose in, scrolled views that take the focus.
inline bool isControl(const QWidget* w)
{
    if (qobject_cast<const QHeaderView*>(w)) return false;
    if (qobject_cast<const QAbstractButton*>(w)) return true;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    if (auto* v = qobject_cast<const QAbstractItemView*>(w))
        return v->selectionMode() != QAbstractItemView::NoSelection ||
               v->editTriggers() != QAbstractItemView::NoEditTriggers;
    if (auto* s = qobject_cast<const QAbstractScrollArea*>(w)) return s->focusPolicy() != Qt::NoFocus;
    return false;
}

inline QString nameOf(const QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = plain(b->text());
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

// The controls of a window as the player meets them: shown with it, its own
// (not of a window of their own), not a part of another control (the clear
// button of a field, the viewport of a list), not in its menus.
inline QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !isControl(w)) continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (isControl(p) || qobject_cast<QMenuBar*>(p) || qobject_cast<QMenu*>(p)) part = true;
        if (!part) out << w;
    }
    return out;
}

// The widget a Tab stop stands for: the radio buttons of one group are one
// stop (Tab reaches the checked one, the arrows the others), a field's
// inner parts stand for the field.
inline QWidget* stopOf(QWidget* w, const QList<QWidget*>& controls)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (controls.contains(p))
            return qobject_cast<QRadioButton*>(p) && p->parentWidget() ? p->parentWidget() : p;
    }
    return w;
}

inline QStringList windowKeyFaults(QWidget* window, const KeyRules& rules)
{
    QStringList faults;
    const QString where = window->objectName();
    const QList<QWidget*> controls = controlsOf(window);
    for (QWidget* c : controls) {
        if (rules.drivenByAnother.contains(c->objectName())) continue;
        if (!(c->focusPolicy() & Qt::TabFocus))
            faults << QStringLiteral("%1: %2 cannot be reached by Tab").arg(where, nameOf(c));
    }

    // Access keys: of the window's menu titles, its buttons, its group
    // boxes and the labels of its fields.
    QMap<QChar, QString> seen;
    auto take = [&](const QString& text, const QString& what) {
        const QChar key = accessKeyOf(text);
        if (key.isNull()) return;
        if (seen.contains(key))
            faults << QStringLiteral("%1: %2 and %3 share the access key %4").arg(where, seen.value(key), what, key);
        else seen.insert(key, what);
    };
    QMenuBar* bar = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(window)) bar = main->menuBar();
    if (!bar) bar = window->findChild<QMenuBar*>();
    if (bar && bar->window() == window)
        for (QAction* a : bar->actions()) take(a->text(), QStringLiteral("menu \"%1\"").arg(plain(a->text())));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!controls.contains(b)) continue;
            take(b->text(), nameOf(b));
            // Enter presses the default button and Escape the Cancel button:
            // they need no key of their own, as in Qt's own dialogs.
            auto* push = qobject_cast<QPushButton*>(b);
            const bool byEnterOrEscape =
                push && (push->isDefault() || push->objectName() == QLatin1String("CancelBtn"));
            if (rules.keysRequired && !byEnterOrEscape && !b->text().isEmpty() && accessKeyOf(b->text()).isNull())
                faults << QStringLiteral("%1: %2 has no access key").arg(where, nameOf(b));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            take(g->title(), QStringLiteral("group \"%1\"").arg(plain(g->title())));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->textFormat() == Qt::PlainText || accessKeyOf(l->text()).isNull()) continue;
            if (!l->buddy())
                faults << QStringLiteral("%1: label \"%2\" has an access key but no field").arg(where, plain(l->text()));
            take(l->text(), QStringLiteral("label \"%1\"").arg(plain(l->text())));
        }
    }
    return faults;
}

// Walks the window's Tab path with the real key from the control that has
// the focus, once round: every enabled control that is no part of another
// and not driven by another is met.
inline QStringList tabPathFaults(QWidget* window, const KeyRules& rules)
{
    QStringList faults;
    const QList<QWidget*> controls = controlsOf(window);
    QSet<QWidget*> wanted;
    for (QWidget* c : controls)
        if (c->isEnabled() && !rules.drivenByAnother.contains(c->objectName())) wanted.insert(stopOf(c, controls));
    QSet<QWidget*> met;
    for (int i = 0; i < 2 * int(wanted.size()) + 4; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != window) {
            faults << QStringLiteral("%1: Tab left the window").arg(window->objectName());
            break;
        }
        met.insert(stopOf(focus, controls));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (QWidget* w : wanted)
        if (!met.contains(w)) faults << QStringLiteral("%1: Tab never reaches %2").arg(window->objectName(), nameOf(w));
    return faults;
}

} // namespace tarvik::test
