// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>

namespace tarvik {

namespace {
// The state shared by the static methods of MessageBox: show() reads `handler` and `on`, takes
// from the front of `answers` and adds to the end of `shown`.
struct Script {
    bool on = false;
    MessageBox::Handler handler;
    QList<MsgResult> answers;
    QList<ShownMessage> shown;
};
Script& script()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static Script s;
    return s;
}

MsgResult defaultAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
    }
    return MsgResult::Ok;
}
} // namespace

MsgResult MessageBox::show(const QString& caption, const QString& text, MsgIcon icon,
                           MsgButtons buttons, QWidget* parent)
{
    Script& s = script();
    // Scripted mode wins over a handler. A box given to the handler is not added to `shown`, and
    // the answer it carries is only the default, which the handler may return or replace.
    if (s.handler && !s.on) return s.handler({caption, text, icon, buttons, defaultAnswer(buttons)});
    if (s.on) {
        // With Yes alone queued, a first YesNo box answers Yes and a second falls back to No. A
        // queued answer is not checked against the buttons.
        MsgResult answer = s.answers.isEmpty() ? defaultAnswer(buttons) : s.answers.takeFirst();
        s.shown.append({caption, text, icon, buttons, answer});
        return answer;
    }

    // The window that was active gets the focus back when the box closes,
    // also where no window manager hands it back.
    QPointer<QWidget> previous = QApplication::activeWindow();
    // Declared before the box, so it runs after the box is destroyed, on every return below. The
    // QPointer turns null if the window is deleted while exec() runs its event loop.
    const auto restoreFocus = qScopeGuard([&previous] {
        if (previous && previous->isVisible()) previous->activateWindow();
    });
    QMessageBox box(parent ? parent : previous.data());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case MsgIcon::Warning:
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    const int r = box.exec();
    // exec() gives Qt's button values, not those of MsgResult (Yes is 16384 there and 6 here), so
    // they are mapped and not cast.
    switch (r) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Ok: return MsgResult::Ok;
    // The Cancel button and Escape in a YesNoCancel box also end here, as Cancel.
    default:
        // Closing a Yes/No box through its frame counts as No; any other box
        // closed that way counts as Cancel (or OK when that is all it has).
        if (buttons == MsgButtons::YesNo) return MsgResult::No;
        if (buttons == MsgButtons::Ok) return MsgResult::Ok;
        return MsgResult::Cancel;
    }
}

void MessageBox::warn(const QString& text, QWidget* parent)
{
    show(QString::fromLatin1(kAppCaption), text, MsgIcon::Warning, MsgButtons::Ok, parent);
}

MsgResult MessageBox::ask(const QString& text, MsgButtons buttons, QWidget* parent)
{
    return show(QString::fromLatin1(kAppCaption), text, MsgIcon::Question, buttons, parent);
}

// An empty handler brings the real boxes back.
void MessageBox::setHandler(Handler handler) { script().handler = std::move(handler); }

void MessageBox::setScripted(bool on)
{
    script().on = on;
    // Answers left over must not reach a later scripted run; `shown` stays until clearShown().
    if (!on) script().answers.clear();
}

bool MessageBox::isScripted() { return script().on; }
void MessageBox::queueAnswer(MsgResult answer) { script().answers.append(answer); }
void MessageBox::queueAnswers(const QList<MsgResult>& answers) { script().answers.append(answers); }
// This is the live list: later scripted boxes add to it, so copy it to keep a snapshot.
const QList<ShownMessage>& MessageBox::shown() { return script().shown; }
void MessageBox::clearShown() { script().shown.clear(); }

} // namespace tarvik
