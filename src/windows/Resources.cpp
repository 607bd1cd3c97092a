// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Resources.h"

#include <QtGlobal>

// Registers the compiled-in pictures; the macro must stand outside any
// namespace.
static void InitTarvikResources()
{
    Q_INIT_RESOURCE(tarvik);
}

namespace tarvik {

void InitResources()
{
    // The static's initializer runs on the first call only: the comma operator registers the
    // pictures, then yields true. Later calls find the static set and register nothing.
    static const bool done = (InitTarvikResources(), true);
    Q_UNUSED(done);
}

QStringList ToolbarGlyphNames()
{
    return {QStringLiteral("open"),    QStringLiteral("save"),   QStringLiteral("exit"),
            QStringLiteral("undo"),    QStringLiteral("maxunit"), QStringLiteral("maxall"),
            QStringLiteral("kill")};
}

QImage ToolbarGlyph(const QString& name)
{
    InitResources();
    // A name outside the toolbar's list gives a null image before a path is built from it.
    if (!ToolbarGlyphNames().contains(name))
        return {};
    return QImage(QStringLiteral(":/tarvik/glyphs/%1.bmp").arg(name));
}

QImage MarkerImage(bool dead)
{
    InitResources();
    return QImage(dead ? QStringLiteral(":/tarvik/markers/dead.bmp")
                       : QStringLiteral(":/tarvik/markers/alive.bmp"));
}

QIcon AppIcon()
{
    InitResources();
    QIcon icon;
    // Each size has its own file, 16 giving tarvik-16.png, so that the small sizes are drawn
    // pictures and not scaled ones.
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/tarvik/icon/tarvik-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace tarvik
