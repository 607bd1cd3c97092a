// The editor's program: the start sequence, then the event loop until the
// main window has closed.

#include "app/ProgramStart.h"
#include "tarvik/Version.h"
#include "windows/InfoForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik Editor"));
    QApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    // Lets the desktop match the window to tarvik-editor.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvik-editor"));
    auto program = tarvik::StartProgram(tarvik::kSplashDuration);
    return app.exec();
}
