// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConsoleOutput.h"

#ifdef Q_OS_WIN

#include <windows.h>

namespace tarvik::cli {

// Shows UTF-8 bytes on a Windows console by turning them into UTF-16 for WriteConsoleW; IsConsole
// tells whether a handle is one it can write to.
ConsoleOutput::ConsoleOutput(void* handle) : handle_(handle) {}

bool ConsoleOutput::IsConsole(void* handle)
{
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(static_cast<HANDLE>(handle), &mode);
}

qint64 ConsoleOutput::writeData(const char* data, qint64 size)
{
    const QString text = utf8_.decode(QByteArrayView(data, size));
    const wchar_t* at = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        // A console takes a limited amount in one call.
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 8192));
        // Zero characters written counts as failure too; otherwise the loop would never end.
        if (!WriteConsoleW(static_cast<HANDLE>(handle_), at, chunk, &written, nullptr) || written == 0) return -1;
        at += written;
        left -= written;
    }
    // Counts the bytes taken, not the UTF-16 units written.
    return size;
}

} // namespace tarvik::cli

#endif
