// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every message box of the editor goes through here. Tests switch on the
// scripted mode: no box appears, answers come from a queue set in advance,
// and every box that would have been shown is recorded.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tarvik {

enum class MsgIcon { Warning, Exclamation, Question, Error, Information };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
// The values are the modal results of the window system's boxes.
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct ShownMessage {
    QString caption;
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
    MsgResult answer;
};

// The caption of the editor's own boxes.
inline const char* const kAppCaption = "Tarvik Editor";

class MessageBox {
public:
    static MsgResult show(const QString& caption, const QString& text, MsgIcon icon,
                          MsgButtons buttons, QWidget* parent = nullptr);

    // The usual report: caption "Tarvik Editor", warning icon, OK.
    static void warn(const QString& text, QWidget* parent = nullptr);
    // A question with caption "Tarvik Editor" and the question icon.
    static MsgResult ask(const QString& text, MsgButtons buttons, QWidget* parent = nullptr);

    // Programs without windows (the command-line tool) route every box to a
    // handler of their own, which gives the answer.
    using Handler = std::function<MsgResult(const ShownMessage&)>;
    static void setHandler(Handler handler);

    // --- test support ---
    // Scripted mode on: boxes are recorded, not shown. Answers are taken from
    // the queue; with an empty queue an OK box answers Ok and a question
    // answers No (YesNo) or Cancel (YesNoCancel).
    static void setScripted(bool on);
    static bool isScripted();
    static void queueAnswer(MsgResult answer);
    static void queueAnswers(const QList<MsgResult>& answers);
    static const QList<ShownMessage>& shown();
    static void clearShown();
};

} // namespace tarvik
