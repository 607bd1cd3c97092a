#pragma once
// The numeric field of the editor. While it does not have the focus it shows
// its Value formatted (the windows use the mask "#,##0") and right-aligned,
// painted by the field itself; while it has the focus it shows the bare number,
// left-aligned, limited in length, for typing. When the focus leaves, the
// typed text becomes the Value again, tested against Min and Max.

#include <QLineEdit>
#include <QObject>
#include <QString>

#include <array>

class QFocusEvent;
class QKeyEvent;
class QPaintEvent;

namespace tarvik {

enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
enum TNumericType : quint8 { ntGeneral, ntCurrency, ntPercentage };

// The length limit that the focused numeric field had before it received the
// focus. Only one field has the focus at a time, so all fields share it.
// 0 means no limit.
extern quint16 SavedMaxLength;

// The three display masks of a numeric field of the general type. Each mask
// holds at most MaxMaskLength characters; a longer text is cut when assigned.
class TMasks : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxMaskLength = 25;

    explicit TMasks(QObject* parent = nullptr);

    QString PositiveMask() const { return m_positive; }
    QString NegativeMask() const { return m_negative; }
    QString ZeroMask() const { return m_zero; }
    void setPositiveMask(const QString& mask);
    void setNegativeMask(const QString& mask);
    void setZeroMask(const QString& mask);

    // Copies the three masks of another object; one OnChange when any differed.
    void assign(const TMasks& other);
    bool sameAs(const TMasks& other) const;

signals:
    // A mask changed; the owning field shows its value again.
    void OnChange();

private:
    bool store(QString& slot, const QString& mask);
    QString m_positive;
    QString m_negative;
    QString m_zero;
};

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

signals:
    // Every change of the text, typed or set by the field; never for a text
    // identical to the one before.
    void OnChange();
    // The focus arrived (after the numeric field has made its text plain).
    void OnEnter();
    // An accepted departure of the focus.
    void OnExit();

protected:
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

// The numeric behaviour on top of TCustomStrEdit.
class TCustomNumEdit : public TCustomStrEdit {
    Q_OBJECT
public:
    explicit TCustomNumEdit(QWidget* parent = nullptr);
    ~TCustomNumEdit() override;

    long double Value() const { return m_value; }
    long double Min() const { return m_min; }
    long double Max() const { return m_max; }
    bool Validate() const { return m_validate; }
    quint16 Decimals() const { return m_decimals; }
    quint16 Digits() const { return m_digits; }
    TNumericType NumericType() const { return m_numericType; }
    bool UseRounding() const { return m_useRounding; }
    TMasks* Masks() const { return m_masks; }

    // Tested with CheckRange; a refused number changes nothing (the warning
    // has been shown).
    void setValue(long double value);
    void setMin(long double value);
    void setMax(long double value);
    void setValidate(bool on);
    void setDecimals(quint16 decimals);
    void setDigits(quint16 digits);
    void setNumericType(TNumericType type);
    void setUseRounding(bool on);
    // Copies the masks of another object; the field reformats when they differ.
    void setMasks(const TMasks& masks);

    // The text for a field without focus, and the text for typing.
    virtual void ShowFormatted();
    virtual void ShowPlain();

    // Value in other forms; 0 when Value lies outside the reader's range.
    virtual double DoubleValue() const;
    virtual qint16 IntegerValue() const;
    virtual qint32 LongValue() const;
    // The 6-byte real: exponent byte (bias 129), then 39 mantissa bits with
    // the sign in the top bit of the last byte; little-endian byte order.
    virtual std::array<quint8, 6> RealValue() const;
    virtual QString PlainText() const;
    // Accepted when Validate is off or Min <= x <= Max; otherwise shows
    // "Value must be between %g and %g" (caption "Error") and refuses.
    virtual bool CheckRange(long double x);

protected:
    void enterField(QFocusEvent* event) override;
    void exitField(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    long double m_value = 0;
    long double m_min = 0;
    long double m_max = 0;
    bool m_validate = false;
    quint16 m_decimals = 2;
    quint16 m_digits = 12;
    TNumericType m_numericType = ntCurrency;
    bool m_useRounding = true;
    TMasks* m_masks = nullptr;
    // The text is the user's, kept after a refused or failed departure.
    bool m_keepTyped = false;
};

// The class that the windows place.
class TNumEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);
};

// Keeps the characters of text that belong to allowed, in order; when text
// is not empty and begins or ends with "-", a single "-" goes in front.
QString FilterNumber(const QString& text, const QString& allowed);

} // namespace tarvik
