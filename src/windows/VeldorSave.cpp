// Saving the open saved game: the window's side of it. The file work itself
// is SaveSession's; the window commits the fields, shows the notice, takes
// the prestige values and holds off every other input while it runs.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "model/SaveGame.h"
#include "gui/CommandGuard.h"
#include "windows/Info.h"

#include <QApplication>
#include <QCursor>

#include <memory>
#include <optional>

namespace tarvik {

void TVeldorForm::Save1Click()
{
    if (!HasOpenFile()) return;
    if (!finishFieldEdit()) return;
    SaveSavedGame();
}

bool TVeldorForm::SaveSavedGame()
{
    // Saving needs an open saved game; without one there is nothing to write.
    if (!HasOpenFile() || saving_) return false;

    CommitEdits();
    StoreCurrentUnit();

    SaveSession session;
    if (!session.Open(fileName_, scenario_)) return false; // "Error writing file." shown

    // From here until the save has ended the window takes no input: no
    // command, selection or edit can run while the file is being written.
    saving_ = true;
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<TInfoForm> notice;
    std::optional<QString> failure;
    try {
        notice = std::make_unique<TInfoForm>(this);
        notice->ShowInfo(QStringLiteral("Wait..."), QStringLiteral("Saving file %1").arg(fileName_),
                         ProgressDuration);
        session.MakeBackup();
        alliedPrestige_ = quint16(AllPrestEd->LongValue());
        axisPrestige_ = quint16(AxPrestEd->LongValue());
        session.WritePrestige(alliedPrestige_, axisPrestige_);
        session.WriteUnits(TroupList);
        session.Finish();
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    notice.reset();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    saving_ = false;
    if (failure) {
        // The save ended by an error: it is shown, and the changes are kept.
        reportError(*failure);
        return false;
    }
    fileSaved_ = true;
    return true;
}

} // namespace tarvik
