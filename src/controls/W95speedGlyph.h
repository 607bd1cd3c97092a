// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glyph pictures of the toolbar buttons.
//
// Each button owns a TButtonGlyph: the button's glyph bitmap (up to four
// pictures side by side, one per face state) and the slots of the finished
// pictures it made from it. Finished pictures are kept in picture lists
// shared by every button, one list per picture size, held by the one shared
// glyph cache. Pictures are made at the first painting in a state and stay
// until the bitmap, the glyph count or the colours change, or the button goes.
//
// Everything here lives on the GUI thread; the shared cache is not locked.

#include "controls/GlyphCache.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class QPainter;

namespace tarvik {

// What the face of a button shows; the value is also the number of the
// picture in the glyph bitmap for that state.
enum TFaceState : quint8 {
    fcUp = 0,        // raised
    fcDisabled = 1,  // raised, disabled picture and caption
    fcDown = 2,      // sunken while the mouse holds it
    fcLatched = 3,   // sunken, checkered face: Down is on
};

// Where the glyph sits relative to the caption.
enum TButtonLayout : quint8 {
    blGlyphLeft = 0,
    blGlyphRight = 1,
    blGlyphTop = 2,
    blGlyphBottom = 3,
};

// The window system's colours a button is drawn in, taken from a widget's
// palette, and the fixed colours of the classic 16-colour set.
struct SystemColors {
    QColor BtnFace;
    QColor BtnShadow;
    QColor BtnHighlight;
    QColor WindowFrame;
    QColor BtnText;
    static SystemColors Of(const QPalette& palette);
};
inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clGray{128, 128, 128};
inline const QColor clOlive{128, 128, 0};

// The whole factor by which glyph pictures are enlarged on a device with
// this many device pixels per point: 1 up to 1.99, 2 from 2, and so on.
int GlyphScaleFor(qreal devicePixelRatio);

// Where PlaceContents puts the glyph and the caption.
struct ContentsPlace {
    QPoint GlyphPos;
    QRect CaptionRect;
};

// A button's glyph bitmap and its finished pictures.
class TButtonGlyph : public QObject {
    Q_OBJECT
public:
    explicit TButtonGlyph(QObject* parent = nullptr);
    ~TButtonGlyph() override;

    // Takes a copy of a new glyph bitmap; a bitmap whose width is 1 to 4
    // times its height gives that many pictures.
    void SetSource(const QImage& bitmap);
    const QImage& SourceBitmap() const { return m_source; }
    // Edits the bitmap in place (as when it is loaded from a file), then
    // runs SourceChanged.
    template <typename Edit> void EditSource(Edit edit)
    {
        edit(m_source);
        SourceChanged();
    }
    // The bitmap was changed: takes its transparent colour anew, drops the
    // pictures and raises OnChange.
    void SourceChanged();

    // Ignores counts below 1; a new count drops the pictures.
    void SetGlyphCount(int count);
    int GlyphCount() const { return m_glyphCount; }
    QColor TransparentColor() const { return m_transparentColor; }

    // Frees the slots of the finished pictures and gives the list back.
    void DropImages();
    // The slot of the finished picture for a state, made now if missing, in
    // the given colours.
    int ImageForState(TFaceState state, const SystemColors& colors);
    // The list holding the finished pictures (null when none is made) and
    // the slot per state (-1: not made).
    TGlyphList* ImageList() const { return m_imageList; }
    int StateImage(TFaceState state) const { return m_stateImage[state & 3]; }

    // Places, draws glyph and caption into `client`; returns the caption
    // rectangle.
    QRect DrawContents(QPainter& painter, const QRect& client, const QString& caption,
                       TButtonLayout layout, int margin, int spacing, TFaceState state,
                       const SystemColors& colors);
    ContentsPlace PlaceContents(const QRect& client, const QString& caption,
                                const QFont& font, TButtonLayout layout, int margin,
                                int spacing) const;
    void DrawGlyph(QPainter& painter, const QPoint& at, TFaceState state,
                   const SystemColors& colors);
    static void DrawCaption(QPainter& painter, const QString& caption, const QRect& rect,
                            TFaceState state, const SystemColors& colors);

    // The colour that marks pixels without glyph: the lower-left pixel, or
    // white for a monochrome bitmap.
    static QColor TransparentColorOf(const QImage& bitmap);
    // The engraved picture of a disabled single-picture glyph: the black
    // pixels in the shadow colour over white ones one place right and down,
    // every other pixel in the face colour.
    static QImage Engraved(const QImage& picture, const SystemColors& colors);

signals:
    void OnChange();

private:
    // A finished picture enlarged for a device with more pixels per point.
    struct ScaledPicture {
        int slot = -1;
        int factor = 0;
        QImage picture;
    };

    QImage m_source;
    ScaledPicture m_scaled[4];
    TGlyphList* m_imageList = nullptr;
    qint16 m_stateImage[4] = {-1, -1, -1, -1};
    QColor m_transparentColor = clOlive;
    quint8 m_glyphCount = 1;
};

} // namespace tarvik
