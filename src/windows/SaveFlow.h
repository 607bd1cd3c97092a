// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving the open saved game, the main window's side of it: the file work is
// the edit document's; the flow shows the notice "Wait...", holds off every
// input to the window while the file is written, asks about a changed file
// and a backup that could not be made, and shows what went wrong.

#include <QCoreApplication>
#include <QtGlobal>

class QWidget;

namespace tarvik {

class EditDocument;
class TInfoForm;

class SaveFlow {
public:
    Q_DECLARE_TR_FUNCTIONS(tarvik::SaveFlow)
public:
    SaveFlow(EditDocument& doc, QWidget* window);
    SaveFlow(const SaveFlow&) = delete;
    SaveFlow& operator=(const SaveFlow&) = delete;

    // How long the notice stays, in milliseconds (the window's
    // ProgressDuration).
    void setNoticeDuration(quint16 ms) { duration_ = ms; }

    // True from the moment the file is open for writing until the save has
    // ended: no command, selection or edit may run.
    bool Saving() const { return saving_; }

    // Writes the document into its file; the caller has committed every
    // view's values. True when it was written.
    bool Run();

private:
    TInfoForm* notice();

    EditDocument& doc_;
    QWidget* window_;
    quint16 duration_ = 1000;
    bool saving_ = false;
    // The notice of every save, made at the first and hidden between saves.
    TInfoForm* notice_ = nullptr;
};

} // namespace tarvik
