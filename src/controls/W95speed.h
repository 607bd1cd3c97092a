// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flat toolbar button of the editor.
//
// TWin95SpeedButton draws a glyph and an optional caption on a button face
// with the two-ring bevel of the Windows 95 look. It never takes the focus
// and paints like a windowless control: what it leaves unpainted shows the
// parent. With GroupIndex 0 it is a push button that clicks when the left
// mouse button is released over it; with another GroupIndex it is a toggle
// that stays down, and the buttons of one parent with the same positive
// GroupIndex form a set of which at most one is down.

#include "controls/GroupNotifyEvent.h"
#include "controls/W95speedGlyph.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QShortcut;

namespace tarvik {

// The 8 × 8 checkerboard of a latched face (face colour and white), shared by
// all buttons; null until first needed and again once the last button is gone.
const QImage* LatchPattern();
// The number of buttons that exist.
int LiveButtonCount();

// The Windows 95 face: fills `client` (all but its last column and row) in
// the face colour, draws the two rings inside it, and returns the area left
// for the contents, moved right and down by one pixel when sunken.
QRect DrawFace(QPainter& painter, const QRect& client, int bevelWidth, bool sunken,
               const SystemColors& colors);
// A 3-D frame of `width` rings along `rect`: left and top edges in `topLeft`,
// right and bottom edges (their corners included) in `bottomRight`. Returns
// the rectangle inside the rings.
QRect Frame3D(QPainter& painter, QRect rect, const QColor& topLeft,
              const QColor& bottomRight, int width);

class TWin95SpeedButton : public QWidget {
    Q_OBJECT
public:
    explicit TWin95SpeedButton(QWidget* parent = nullptr);
    ~TWin95SpeedButton() override;

    bool Down() const { return m_down; }
    void setDown(bool value);
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int value);
    bool AllowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool value);
    TButtonLayout Layout() const { return m_layout; }
    void setLayout(TButtonLayout value);
    int Spacing() const { return m_spacing; }
    void setSpacing(int value);
    // -1: computed. Values below -1 are ignored.
    int Margin() const { return m_margin; }
    void setMargin(int value);
    QImage Glyph() const { return m_glyph->SourceBitmap(); }
    void setGlyph(const QImage& bitmap);
    void setGlyph(const QPixmap& bitmap) { setGlyph(bitmap.toImage()); }
    // Clamped to 1..4 (0 is ignored).
    int NumGlyphs() const { return m_glyph->GlyphCount(); }
    void setNumGlyphs(int value);
    // "&" before a letter makes Alt+letter click the enabled button.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    TFaceState FaceState() const { return m_faceState; }
    bool Tracking() const { return m_tracking; }
    TButtonGlyph& ButtonGlyph() { return *m_glyph; }

    // The accelerator test: clicks the enabled button when its caption has
    // "&" before `ch` (any case). True when handled.
    bool DialogChar(QChar ch);
    // Raises OnClick.
    virtual void Click();
    // Sends the group notification to the widgets of the parent.
    void AnnounceDown();

    QSize sizeHint() const override { return QSize(25, 25); }

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void MouseDown(QMouseEvent* event);
    bool Inside(const QPoint& p) const;
    void GroupNotify(GroupNotifyEvent& event);
    void updateShortcut();
    void DropPictures();

    TButtonGlyph* m_glyph;
    QShortcut* m_shortcut = nullptr;
    QString m_caption;
    qint16 m_groupIndex = 0;
    bool m_down = false;
    bool m_tracking = false;
    bool m_allowAllUp = false;
    TButtonLayout m_layout = blGlyphLeft;
    qint16 m_spacing = 4;
    qint16 m_margin = -1;
    TFaceState m_faceState = fcUp;
};

} // namespace tarvik
