// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/ToolPanel.h"

#include <QAccessibleWidget>

namespace tarvik {

namespace {

QAccessibleInterface* toolPanelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(ToolPanel::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
    // Null leaves an object of another class to the other factories, since Qt asks this one about
    // those too.
    return nullptr;
}

} // namespace

ToolPanel::ToolPanel(QWidget* parent) : QFrame(parent)
{
    // The factory serves the whole process, so the first panel installs it for every later one.
    static const bool accessible = (QAccessible::installFactory(toolPanelAccessible), true);
    Q_UNUSED(accessible);
    setAccessibleName(tr("Toolbar"));
}

} // namespace tarvik
