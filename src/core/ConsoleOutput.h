// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text for a Windows console. A console shows the bytes a program writes in
// its own code page (437, 850, ... as the system's language has it), so the
// UTF-8 of a name such as "Ärger" would come out as other letters. Written
// to a console, the text goes to it as UTF-16 instead; written to a file or
// a pipe, it stays UTF-8, the bytes other programs read.

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QIODevice>
#include <QStringDecoder>

#include <memory>

namespace tarvik::windows {

class ConsoleOutput : public QIODevice {
public:
    // `handle` is a console screen buffer (a HANDLE).
    explicit ConsoleOutput(void* handle);

    // True when `handle` is a console, false for a file, a pipe or none.
    static bool IsConsole(void* handle);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void* handle_;
    // Keeps a letter whose UTF-8 bytes are split between two writes.
    QStringDecoder utf8_{QStringDecoder::Utf8};
};

// The program's standard output (or, with `error`, its standard error) for
// text: a ConsoleOutput when it is a console, else the stream as a QFile.
// Both are open in text mode, which ends lines with CRLF; the C library's
// own translation is turned off, so that a writer may turn the text mode
// off for data that keeps plain LF.
std::unique_ptr<QIODevice> OpenStandardText(bool error);

} // namespace tarvik::windows

#endif
