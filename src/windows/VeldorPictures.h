#pragma once
// The pictures the main window uses: toolbar glyphs, the list markers and the
// window icon. They come from the editor's resources; until a picture exists
// there, a plain stand-in keeps the window usable.

#include <QIcon>
#include <QImage>
#include <QString>

#if __has_include("windows/Resources.h")
#include "windows/Resources.h"
#define TARVIK_HAVE_RESOURCES 1
#endif

namespace tarvik::veldor {

inline void initPictures()
{
#ifdef TARVIK_HAVE_RESOURCES
    InitResources();
#endif
}

inline QImage toolbarGlyph(const QString& name)
{
#ifdef TARVIK_HAVE_RESOURCES
    return ToolbarGlyph(name);
#else
    Q_UNUSED(name);
    QImage img(32, 16, QImage::Format_ARGB32);
    img.fill(Qt::gray);
    return img;
#endif
}

inline QImage markerImage(bool dead)
{
#ifdef TARVIK_HAVE_RESOURCES
    return MarkerImage(dead);
#else
    QImage img(13, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (dead)
        for (int i = 0; i < 12; ++i) {
            img.setPixel(i, i, qRgb(255, 0, 0));
            img.setPixel(11 - i, i, qRgb(255, 0, 0));
        }
    return img;
#endif
}

inline QIcon appIcon()
{
#ifdef TARVIK_HAVE_RESOURCES
    return AppIcon();
#else
    return QIcon(QPixmap::fromImage(markerImage(false)));
#endif
}

} // namespace tarvik::veldor
