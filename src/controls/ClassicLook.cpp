// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ClassicLook.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace tarvik {

namespace {

// The colours of the classic 16-colour desktop.
const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kNavy(0, 0, 128);

double channelLuminance(int c)
{
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channelLuminance(rgb.red()) + 0.7152 * channelLuminance(rgb.green()) +
           0.0722 * channelLuminance(rgb.blue());
}

void applyToApplication();

// Makes each window take the light look when it is shown, so that windows
// made anywhere (boxes, file dialogs, menus) keep it too.
// A desktop theme that changes while the editor runs gives its colours
// anew; the light look is then given again.
// Marks a window that has been given the look.
constexpr const char* kLookGiven = "tarvikClassicLookGiven";

class ClassicLookKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            // Once per window, at its first showing: a menu, the save's notice
            // and the chooser are shown again and again.
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !widget->property(kLookGiven).toBool()) {
                widget->setProperty(kLookGiven, true);
                ApplyClassicLook(widget);
            }
        } else if (event->type() == QEvent::ThemeChange && !m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                applyToApplication();
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->isVisible()) ApplyClassicLook(window);
            });
        }
        return false;
    }

private:
    bool m_pending = false;
};

// The text roles of a control and the roles of the background they are
// drawn on.
struct TextOnBackground {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};
constexpr TextOnBackground kTextRoles[] = {
    {QPalette::WindowText, QPalette::Window},
    {QPalette::Text, QPalette::Base},
    {QPalette::ButtonText, QPalette::Button},
};

void makeTextsLegible(QWidget* widget)
{
    QPalette pal = widget->palette();
    bool changed = false;
    for (const TextOnBackground& pair : kTextRoles) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor text = pal.color(group, pair.text);
            const QColor legible = LegibleOn(text, pal.color(group, pair.background));
            if (legible != text) {
                pal.setColor(group, pair.text, legible);
                changed = true;
            }
        }
    }
    if (changed) widget->setPalette(pal);
}

// The kinds of control for which the desktop's theme may give a palette.
constexpr const char* kThemedKinds[] = {
    "QToolButton", "QAbstractButton", "QCheckBox",  "QRadioButton", "QHeaderView",
    "QAbstractItemView", "QMessageBoxLabel", "QTabBar", "QLabel", "QGroupBox",
    "QMenu", "QMenuBar", "QTextEdit", "QTextControl", "QLineEdit", "QComboBox",
};

} // namespace

QPalette ClassicPalette()
{
    QPalette pal;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        auto set = [&](QPalette::ColorRole role, const QColor& colour) { pal.setColor(group, role, colour); };
        set(QPalette::Window, kFace);
        set(QPalette::WindowText, disabled ? kShadow : kBlack);
        set(QPalette::Base, kWhite);
        set(QPalette::AlternateBase, kWhite);
        set(QPalette::Text, disabled ? kShadow : kBlack);
        set(QPalette::PlaceholderText, kShadow);
        set(QPalette::Button, kFace);
        set(QPalette::ButtonText, disabled ? kShadow : kBlack);
        set(QPalette::BrightText, kWhite);
        set(QPalette::Light, kWhite);
        set(QPalette::Midlight, QColor(223, 223, 223));
        set(QPalette::Mid, QColor(160, 160, 160));
        set(QPalette::Dark, kShadow);
        set(QPalette::Shadow, kBlack);
        set(QPalette::Highlight, disabled ? kShadow : kNavy);
        set(QPalette::HighlightedText, kWhite);
        set(QPalette::Link, QColor(0, 0, 255));
        set(QPalette::LinkVisited, QColor(128, 0, 128));
        set(QPalette::ToolTipBase, QColor(255, 255, 225));
        set(QPalette::ToolTipText, kBlack);
    }
    return pal;
}

namespace {
void applyToApplication()
{
    const QPalette classic = ClassicPalette();
    QApplication::setPalette(classic);
    // A desktop theme may give kinds of control palettes of their own, which
    // take precedence over the window's; these kinds take the light one.
    for (const char* kind : kThemedKinds) QApplication::setPalette(classic, kind);
}

} // namespace

void ApplyClassicLook(QApplication& app)
{
    applyToApplication();
    static ClassicLookKeeper* keeper = nullptr;
    if (!keeper) {
        keeper = new ClassicLookKeeper(&app);
        app.installEventFilter(keeper);
    }
}

void ApplyClassicLook(QWidget* window)
{
    if (!window) return;
    window->setPalette(ClassicPalette());
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isWindow()) continue; // a window of its own takes the look when shown
        makeTextsLegible(child);
    }
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    double la = luminance(a);
    double lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

QColor LegibleOn(const QColor& text, const QColor& background, double ratio)
{
    if (ContrastRatio(text, background) >= ratio) return text;
    const QColor rgb = text.toRgb();
    const bool towardBlack = luminance(background) >= 0.18;
    // The colour at t: the text's channels scaled toward black (t from 1 to
    // 0) or blended toward white (t from 0 to 1).
    auto at = [&](double t) {
        auto channel = [&](int c) {
            return towardBlack ? int(std::floor(c * t)) : int(std::ceil(c + (255 - c) * t));
        };
        return QColor(channel(rgb.red()), channel(rgb.green()), channel(rgb.blue()), rgb.alpha());
    };
    // Search for the smallest change that reads at `ratio`.
    double lo = towardBlack ? 0.0 : 1.0; // reads
    double hi = towardBlack ? 1.0 : 0.0; // does not read
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        if (ContrastRatio(at(mid), background) >= ratio) lo = mid;
        else hi = mid;
    }
    return at(lo);
}

} // namespace tarvik
