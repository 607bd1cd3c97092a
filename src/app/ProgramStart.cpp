// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramStart.h"

#include "controls/ClassicLook.h"

#include "windows/Edunit.h"
#include "windows/InfoForm.h"
#include "windows/Veldor.h"
#include "windows/Resources.h"

#include "gui/AppLook.h"
#include "gui/FocusKeeper.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace tarvik {

TProgram::TProgram() = default;
TProgram::~TProgram()
{
    // The main window goes first; the chooser lives until the program ends.
    VeldorForm.reset();
    UnitForm.reset();
}

std::unique_ptr<TProgram> StartProgram(quint16 splashDuration, const QString& openPath)
{
    InitResources();
    InstallFocusKeeper();
    ApplyApplicationLook(*qApp);
    ApplyClassicLook(*qApp);

    auto program = std::make_unique<TProgram>();
    auto splash = std::make_unique<TInfoForm>();
    // The windows are made while the splash is on screen, from the first
    // round of its wait after it has been painted; the main window's native
    // window too, so that showing it afterwards only maps it.
    splash->ShowInfo(QString::fromLatin1(kSplashTitle), QString::fromLatin1(kSplashCredit), splashDuration,
                     [&program] {
                         program->VeldorForm = std::make_unique<TVeldorForm>();
                         program->UnitForm = std::make_unique<TUnitForm>();
                         program->VeldorForm->setUnitForm(program->UnitForm.get());
                         program->VeldorForm->winId();
                     });

    splash->hide();
    splash.reset();

    program->VeldorForm->show();
    program->VeldorForm->activateWindow();
    if (!openPath.isEmpty()) {
        QPointer<TVeldorForm> window = program->VeldorForm.get();
        QTimer::singleShot(0, window, [window, openPath] {
            if (window) window->OpenGiven(openPath);
        });
    }
    return program;
}

} // namespace tarvik
