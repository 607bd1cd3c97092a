// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit field under the numeric field (controls/NumCtrl.h): its own
// drawing of the text while it does not have the focus, the arrival and
// departure of the focus as the window sees them, and a length limit that
// keeps a longer text intact.

#include <QLineEdit>
#include <QRectF>
#include <QString>

class QFocusEvent;
class QPaintEvent;

namespace tarvik {

enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };

// An edit field that draws its own text, right-aligned or centred, whenever it
// does not have the focus (TextAlignment other than taLeftJustify).
class TCustomStrEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomStrEdit(QWidget* parent = nullptr);
    ~TCustomStrEdit() override;

    TAlignment TextAlignment() const { return m_textAlignment; }
    void setTextAlignment(TAlignment alignment);
    TAlignment SavedAlignment() const { return m_savedAlignment; }
    // Gap between frame and text, fixed when the field is created.
    qint16 TextMargin() const { return m_textMargin; }

    // The length limit of typing (0: none). Unlike QLineEdit::setMaxLength a
    // text already longer than the limit stays; only growing it is stopped.
    quint16 LengthLimit() const { return m_lengthLimit; }
    void setLengthLimit(quint16 limit);

    // Where the top of the text lies, in both states: TextMargin below the
    // top of a framed field, at the top of one without frame.
    int TextTop() const;

    // Where the character at `offset` of the shown text is drawn, in the
    // field's own coordinates; the offset just past the end gives an empty
    // box after the last character. Read by screen readers and magnifiers.
    QRectF CharacterRect(int offset) const;

signals:
    // Every change of the text, typed or set by the field; never for a text
    // identical to the one before.
    void OnChange();
    // The focus arrived (after the numeric field has made its text plain).
    void OnEnter();
    // An accepted departure of the focus.
    void OnExit();

protected:
    // While a field's departure shows a box, the other fields do not take
    // the window's focus coming back as an arrival: the focus may be on its
    // way back to that field. Held during such a box.
    class ExitBoxGuard {
    public:
        explicit ExitBoxGuard(TCustomStrEdit* field);
        ~ExitBoxGuard();
        ExitBoxGuard(const ExitBoxGuard&) = delete;
        ExitBoxGuard& operator=(const ExitBoxGuard&) = delete;

    private:
        TCustomStrEdit* m_outer;
    };

    // Arrival and departure of the focus as the window sees them: a field
    // keeps "the focus" while its window is merely deactivated or a popup
    // menu is open.
    virtual void enterField(QFocusEvent* event);
    virtual void exitField(QFocusEvent* event);
    // The editing layout: left-aligned platform drawing.
    void beginEditingLayout();
    void endEditingLayout();
    bool inEditingLayout() const { return m_editingLayout; }
    bool fieldEntered() const { return m_entered; }
    bool inFocusDeparture() const { return m_inExit; }

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Replaces the text as the field's own doing (no length test, OnChange
    // only when it differs).
    void replaceText(const QString& text);

private:
    friend class LengthLimitValidator;
    // Puts the platform edit's text where the field draws it while showing.
    void placeEditingText();
    TAlignment m_textAlignment = taLeftJustify;
    TAlignment m_savedAlignment = taLeftJustify;
    qint16 m_textMargin = 0;
    quint16 m_lengthLimit = 0;
    bool m_entered = false;
    bool m_editingLayout = false;
    bool m_inExit = false;
    bool m_ownChange = false;
    QString m_lastText;
};

} // namespace tarvik
