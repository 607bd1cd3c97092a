// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QList>

namespace tarvik {

namespace {
// Asks for a file name through QFileDialog, or answers from a script without showing a dialog.
// Both entry points first look at the one Script shared by the whole process: when it is on, they
// record the request and hand out the queued paths in order; otherwise they convert the filter,
// run the dialog and return the choice. Turning the script off drops the queued paths but keeps
// the recorded requests until clearRequests.
struct Script {
    bool on = false;
    QStringList paths;
    QList<FileDialog::Request> requests;
};
Script& script()
{
    static Script s;
    return s;
}
} // namespace

QString FileDialog::toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts two by two; a last part without a partner is dropped. Qt separates patterns
    // by spaces, so "Maps|*.a;*.b" becomes "Maps (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description with a parenthesis is taken to carry its patterns already, and its pattern
        // part is not used.
        if (desc.contains(QLatin1Char('(')))
            out << desc;
        else
            out << QStringLiteral("%1 (%2)").arg(desc, pattern);
    }
    // A text without "|" gives a single part and no pair, so it is passed on as it stands.
    if (out.isEmpty() && !filter.isEmpty()) out << filter;
    return out.join(QStringLiteral(";;"));
}

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption,
                                    const QString& initialDir, const QString& filter,
                                    const QString& defaultSuffix)
{
    Script& s = script();
    if (s.on) {
        s.requests.append({caption, initialDir, filter});
        return s.paths.isEmpty() ? QString() : s.paths.takeFirst();
    }
    // The window that was active gets the focus back when the dialog closes,
    // also where no window manager hands it back.
    QPointer<QWidget> previous = QApplication::activeWindow();
    // Declared before the dialog, so it runs after the dialog is destroyed, on each way out. The
    // QPointer turns null if the window was deleted meanwhile.
    const auto restoreFocus = qScopeGuard([&previous] {
        if (previous && previous->isVisible()) previous->activateWindow();
    });
    QFileDialog dialog(parent, caption, initialDir, toQtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption,
                                    const QString& initialPath, const QString& filter,
                                    const QString& defaultSuffix)
{
    Script& s = script();
    if (s.on) {
        // The request's initialDir field holds the initial path here, file name included if there
        // is one.
        s.requests.append({caption, initialPath, filter});
        return s.paths.isEmpty() ? QString() : s.paths.takeFirst();
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    const auto restoreFocus = qScopeGuard([&previous] {
        if (previous && previous->isVisible()) previous->activateWindow();
    });
    QFileDialog dialog(parent, caption, initialPath, toQtFilter(filter));
    // Lets the user enter a name that does not exist yet, which ExistingFile would refuse.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

void FileDialog::setScripted(bool on)
{
    script().on = on;
    if (!on) script().paths.clear();
}
void FileDialog::queuePath(const QString& path) { script().paths.append(path); }
const QList<FileDialog::Request>& FileDialog::requests() { return script().requests; }
void FileDialog::clearRequests() { script().requests.clear(); }

} // namespace tarvik
