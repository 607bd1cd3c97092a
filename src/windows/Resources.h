// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures drawn for the editor, compiled into the program: the toolbar
// glyphs, the two list markers and the window icon.

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace tarvik {

// Makes the pictures available; call once at start (main and tests). Safe
// to call more than once.
void InitResources();

// The names of the toolbar glyphs, in toolbar order: "open", "save", "exit",
// "undo", "maxunit", "maxall", "kill".
QStringList ToolbarGlyphNames();
// A 32 × 16 toolbar bitmap in 16 colours: the glyph, then its greyed form;
// olive marks the pixels without glyph. Null for an unknown name.
QImage ToolbarGlyph(const QString& name);
// The 13 × 12 list marker `Dead` (a red cross on white) or `Alive` (white).
QImage MarkerImage(bool dead);
// The main window's icon: the sizes a window's frame and the task switcher
// show (16, 32, 48). The window system gets every size of it, so it stays
// small; the desktop takes the larger ones from the installed icon theme.
QIcon AppIcon();

} // namespace tarvik
