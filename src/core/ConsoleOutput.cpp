// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ConsoleOutput.h"

#ifdef Q_OS_WIN

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace tarvik::windows {

// Gives the program a text device for standard output or error. OpenStandardText looks at the
// stream's handle: a console gets a ConsoleOutput, whose writeData decodes the UTF-8 and passes it
// on as UTF-16, and other handles get a QFile on the C stream.
ConsoleOutput::ConsoleOutput(void* handle) : handle_(handle) {}

bool ConsoleOutput::IsConsole(void* handle)
{
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(static_cast<HANDLE>(handle), &mode);
}

qint64 ConsoleOutput::writeData(const char* data, qint64 size)
{
    // The decoder holds back an unfinished letter: when a write ends after C3, the first byte of
    // "Ä" (C3 84), no text comes out for it, yet size is returned because the byte was taken.
    const QString text = utf8_.decode(QByteArrayView(data, size));
    const wchar_t* at = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        // A console takes a limited amount in one call.
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 8192));
        // Zero units written counts as a failure too, or the loop would never end.
        if (!WriteConsoleW(static_cast<HANDLE>(handle_), at, chunk, &written, nullptr) || written == 0) return -1;
        at += written;
        left -= written;
    }
    return size;
}

std::unique_ptr<QIODevice> OpenStandardText(bool error)
{
    FILE* stream = error ? stderr : stdout;
    _setmode(_fileno(stream), _O_BINARY);
    const HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (ConsoleOutput::IsConsole(handle)) {
        auto console = std::make_unique<ConsoleOutput>(handle);
        console->open(QIODevice::WriteOnly | QIODevice::Text);
        return console;
    }
    auto file = std::make_unique<QFile>();
    file->open(stream, QIODevice::WriteOnly | QIODevice::Text);
    return file;
}

} // namespace tarvik::windows

#endif
