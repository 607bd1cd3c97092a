// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as drawn on the screen, read back pixel by pixel: the main
// window, the chooser and both dialogs, on a desktop whose palette is dark,
// at the scale factor of the run (CTest runs this program at 1, 1.25, 1.5,
// 1.75 and 2 through QT_SCALE_FACTOR). Each numeric field shows its frame on
// all four sides, no text is cut off, every label and field text reads at
// 4.5:1 or more against what it is drawn on, and the toolbar pictures are
// enlarged by whole factors only. Pictures go to $TARVIK_SHOTS when set.

#include "support/MainWindowFixture.h"

#include "controls/ClassicLook.h"
#include "windows/BrowseForm.h"
#include "support/DialogDriver.h"
#include "windows/PrefForm.h"
#include "windows/Edunit.h"
#include "windows/Resources.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <map>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// A dark desktop's palette: light texts on dark faces.
QPalette darkDesktop()
{
    QPalette p;
    const QColor face(53, 53, 53), base(30, 30, 30), text(230, 230, 230);
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, face);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, face);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, face);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Light, QColor(90, 90, 90));
        p.setColor(g, QPalette::Midlight, QColor(75, 75, 75));
        p.setColor(g, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(g, QPalette::Dark, QColor(25, 25, 25));
        p.setColor(g, QPalette::Shadow, Qt::black);
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    return p;
}

// A window as drawn, in device pixels.
struct Shot {
    QImage image;
    qreal dpr = 1;
    QWidget* top = nullptr;

    // The device pixels of `w`'s rectangle `r` (its own coordinates).
    QRect pixels(const QWidget* w, const QRect& r) const
    {
        const QPoint tl = w->mapTo(top, r.topLeft());
        auto round = [](qreal v) { return int(std::floor(v + 0.5)); };
        const int left = round(tl.x() * dpr);
        const int t = round(tl.y() * dpr);
        const int right = round((tl.x() + r.width()) * dpr);
        const int bottom = round((tl.y() + r.height()) * dpr);
        return QRect(QPoint(left, t), QPoint(right - 1, bottom - 1)) & image.rect();
    }
    QRect pixels(const QWidget* w) const { return pixels(w, w->rect()); }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
};

Shot take(QWidget* top, const QString& name)
{
    QApplication::processEvents();
    QTest::qWait(20);
    Shot s;
    s.top = top;
    s.image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    s.dpr = s.image.devicePixelRatio();
    const QString dir = qEnvironmentVariable("TARVIK_SHOTS");
    if (!dir.isEmpty()) {
        const QString factor = QString::number(s.dpr).replace(u'.', u'_');
        s.image.save(QStringLiteral("%1/%2-x%3.png").arg(dir, name, factor));
    }
    return s;
}

// The colour most pixels of an area have.
QColor commonColour(const Shot& s, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[s.image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            best = rgb;
            most = n;
        }
    return QColor(best);
}

// Text pixels: those that stand out from the background.
bool isInk(const QColor& pixel, const QColor& background)
{
    return tarvik::ContrastRatio(pixel, background) >= 1.6;
}

// The contrast of the text in an area: the pixel that differs most from
// the area's background, against that background.
double textContrast(const Shot& s, const QRect& area, QColor* background = nullptr)
{
    const QColor bg = commonColour(s, area);
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, tarvik::ContrastRatio(s.at(x, y), bg));
    if (background) *background = bg;
    return best;
}

// Rows (or columns) of an area holding ink.
struct InkSpan {
    int first = -1;
    int last = -1;
    bool any() const { return first >= 0; }
};
InkSpan inkRows(const Shot& s, const QRect& area, const QColor& bg)
{
    InkSpan span;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(s.at(x, y), bg)) {
                if (span.first < 0) span.first = y;
                span.last = y;
                break;
            }
    return span;
}
InkSpan inkColumns(const Shot& s, const QRect& area, const QColor& bg)
{
    InkSpan span;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (isInk(s.at(x, y), bg)) {
                if (span.first < 0) span.first = x;
                span.last = x;
                break;
            }
    return span;
}

// A line along one side of an area: within one device pixel of the side,
// every pixel of its middle part is darker than `darkerThan`.
bool lineAlong(const Shot& s, const QRect& r, char side, int darkerThan)
{
    const bool horizontal = side == 't' || side == 'b';
    const int length = horizontal ? r.width() : r.height();
    const int from = length / 5, to = length - length / 5;
    for (int inset = -1; inset <= 1; ++inset) {
        bool whole = true;
        for (int i = from; i < to && whole; ++i) {
            int x = 0, y = 0;
            switch (side) {
            case 't': x = r.left() + i; y = r.top() + inset; break;
            case 'b': x = r.left() + i; y = r.bottom() - inset; break;
            case 'l': x = r.left() + inset; y = r.top() + i; break;
            default: x = r.right() - inset; y = r.top() + i; break;
            }
            if (!s.image.rect().contains(x, y) || qGray(s.image.pixel(x, y)) >= darkerThan) whole = false;
        }
        if (whole) return true;
    }
    return false;
}

QString where(const QWidget* w) { return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(); }

// Every numeric field of a window shows its frame on all four sides, and its
// text lies inside the frame, clear of it.
void checkNumericFields(const Shot& s, QWidget* window)
{
    const QList<TNumEdit*> fields = window->findChildren<TNumEdit*>();
    QVERIFY(!fields.isEmpty());
    for (TNumEdit* f : fields) {
        if (!f->isVisible()) continue;
        const QRect r = s.pixels(f);
        const bool editing = f->hasFocus();
        // The field's own frame is black; the platform's frame of the edited
        // field is at least clearly darker than the face around it.
        const int darkerThan = editing ? 170 : 80;
        for (char side : {'t', 'b', 'l', 'r'})
            QVERIFY2(lineAlong(s, r, side, darkerThan),
                     qPrintable(QStringLiteral("%1: no frame on side %2").arg(where(f)).arg(side)));
        if (editing) continue;
        const int t = std::max(1, int(std::floor(s.dpr + 1e-6)));
        const QRect inner = r.adjusted(t, t, -t, -t);
        const QColor base = f->palette().color(QPalette::Base);
        QCOMPARE(s.at(inner.left() + 1, inner.bottom() - 1), base);
        const InkSpan rows = inkRows(s, inner, base);
        const InkSpan cols = inkColumns(s, inner, base);
        QVERIFY2(rows.any(), qPrintable(where(f)));
        // Clear of the frame on every side: nothing cut off.
        QVERIFY2(rows.first > inner.top() && rows.last < inner.bottom(), qPrintable(where(f)));
        QVERIFY2(cols.first > inner.left() && cols.last < inner.right(), qPrintable(where(f)));
    }
}

// A label's whole text shows: its ink spans as many device pixels, across
// and down, as the same text drawn with room all round.
void checkLabelsWhole(const Shot& s, QWidget* window)
{
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        const QRect r = s.pixels(l);
        const QColor bg = commonColour(s, r);
        const InkSpan cols = inkColumns(s, r, bg);
        const InkSpan rows = inkRows(s, r, bg);
        QVERIFY2(cols.any(), qPrintable(where(l)));

        const int room = 20;
        QImage free(r.width() + 2 * room, r.height() + 2 * room, QImage::Format_RGB32);
        free.fill(bg);
        free.setDevicePixelRatio(s.dpr);
        {
            QPainter p(&free);
            p.setFont(l->font());
            p.setPen(l->palette().color(QPalette::WindowText));
            p.drawText(QRectF(room / s.dpr, room / s.dpr, l->width(), l->height()), int(l->alignment()), l->text());
        }
        Shot unclipped;
        unclipped.image = free;
        unclipped.dpr = s.dpr;
        const InkSpan freeCols = inkColumns(unclipped, free.rect(), bg);
        const InkSpan freeRows = inkRows(unclipped, free.rect(), bg);
        const int across = cols.last - cols.first, freeAcross = freeCols.last - freeCols.first;
        const int down = rows.last - rows.first, freeDown = freeRows.last - freeRows.first;
        QVERIFY2(across >= freeAcross - 1 && down >= freeDown - 1,
                 qPrintable(QStringLiteral("%1 cut off: %2 of %3 across, %4 of %5 down")
                                .arg(where(l)).arg(across).arg(freeAcross).arg(down).arg(freeDown)));
    }
}

// Every enabled text of the window against what it is drawn on.
void checkContrast(const Shot& s, QWidget* window)
{
    auto expect = [&](const QWidget* w, const QRect& area) {
        QColor bg;
        const double c = textContrast(s, area, &bg);
        QVERIFY2(c >= tarvik::MinContrast,
                 qPrintable(QStringLiteral("%1: contrast %2 on %3").arg(where(w)).arg(c, 0, 'f', 2).arg(bg.name())));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != window) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->text().isEmpty()) expect(w, s.pixels(w));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->text().isEmpty()) expect(w, s.pixels(w).adjusted(3, 3, -3, -3));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(c);
            option.text = c->text();
            const QRect text = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, c);
            expect(w, s.pixels(c, text));
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            expect(w, s.pixels(b, b->rect().adjusted(4, 4, -4, -4)));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty()) expect(w, s.pixels(g, QRect(8, 0, g->fontMetrics().horizontalAdvance(g->title()), g->fontMetrics().height())));
        }
    }
}

// A toolbar picture is the 16 × 16 glyph enlarged by a whole factor, pixel
// for pixel, and centred in the button.
void checkGlyphs(const Shot& s, QWidget* window)
{
    const int k = tarvik::GlyphScaleFor(s.dpr);
    const QList<TWin95SpeedButton*> buttons = window->findChildren<TWin95SpeedButton*>();
    QCOMPARE(buttons.size(), 7);
    for (TWin95SpeedButton* b : buttons) {
        TButtonGlyph& glyph = b->ButtonGlyph();
        const TFaceState state = b->isEnabled() ? fcUp : fcDisabled;
        const int slot = glyph.StateImage(state);
        QVERIFY2(slot >= 0, qPrintable(where(b)));
        const QImage picture = glyph.ImageList()->Picture(slot);
        const QImage expected = picture.scaled(picture.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QRect area = s.pixels(b);
        // Where the enlarged picture lies, pixel for pixel.
        QPoint found(-1, -1);
        for (int y = area.top(); y + expected.height() <= area.bottom() + 1 && found.x() < 0; ++y)
            for (int x = area.left(); x + expected.width() <= area.right() + 1 && found.x() < 0; ++x) {
                bool same = true;
                for (int yy = 0; yy < expected.height() && same; ++yy)
                    for (int xx = 0; xx < expected.width() && same; ++xx)
                        same = (s.image.pixel(x + xx, y + yy) & RGB_MASK) == (expected.pixel(xx, yy) & RGB_MASK);
                if (same) found = QPoint(x, y);
            }
        QVERIFY2(found.x() >= 0, qPrintable(QStringLiteral("%1: picture not drawn pixel for pixel").arg(where(b))));
        // Centred: the gaps on either side differ by at most the rounding
        // of the button's place and one pixel of the bevel.
        const int leftGap = found.x() - area.left();
        const int rightGap = area.right() - (found.x() + expected.width() - 1);
        const int topGap = found.y() - area.top();
        const int bottomGap = area.bottom() - (found.y() + expected.height() - 1);
        const int slack = int(std::ceil(s.dpr)) + 1;
        QVERIFY2(qAbs(leftGap - rightGap) <= slack && qAbs(topGap - bottomGap) <= slack,
                 qPrintable(QStringLiteral("%1: gaps %2 %3 %4 %5").arg(where(b)).arg(leftGap).arg(rightGap).arg(topGap).arg(bottomGap)));
        // The black outline stands out from the face.
        const QColor face = b->palette().color(QPalette::Button);
        QVERIFY2(tarvik::ContrastRatio(face, Qt::black) >= tarvik::MinContrast, qPrintable(face.name()));
    }
}

// Runs `act` on the modal dialog of type T that `open` shows.
template <class T>
void onDialog(const std::function<void()>& open, const std::function<void(T*)>& act)
{
    auto run = tarvik::test::whenShown<T>([&](T* d) {
        QVERIFY(tarvik::test::activate(d));
        act(d);
        d->reject();
    });
    open();
    QVERIFY(run->shown);
}

} // namespace

class TestLooksScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindow();
    void editedFieldKeepsItsFrameAndTextPlace();
    void chooser();
    void setupDialog();
    void preferencesDialog();
};

void TestLooksScreens::initTestCase()
{
    tarvik::test::scriptDialogs();
    // The desktop is dark, also the palettes its theme gives some kinds of
    // control; the editor starts as it always does.
    QApplication::setPalette(darkDesktop());
    for (const char* kind : {"QLabel", "QLineEdit", "QAbstractButton", "QAbstractItemView", "QGroupBox"})
        QApplication::setPalette(darkDesktop(), kind);
    tarvik::ApplyClassicLook(*qApp);
}

void TestLooksScreens::mainWindow()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(QStringLiteral("SAVE01.SAV"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    const Shot s = take(&w->form, QStringLiteral("veldor"));
    checkNumericFields(s, &w->form);
    checkLabelsWhole(s, &w->form);
    checkContrast(s, &w->form);
    checkGlyphs(s, &w->form);
    // The side lists' entries.
    for (const char* name : {"AlliedLB", "AxisLB"}) {
        auto* list = w->form.findChild<QListWidget*>(name);
        QVERIFY(list && list->count() > 1);
        const QRect entry = list->visualItemRect(list->item(1)).adjusted(17, 0, 0, 0);
        const double c = textContrast(s, s.pixels(list->viewport(), entry));
        QVERIFY2(c >= tarvik::MinContrast, qPrintable(QString::number(c)));
    }
}

// The field being edited keeps a frame on all four sides, and its text
// stands where it stood while shown.
void TestLooksScreens::editedFieldKeepsItsFrameAndTextPlace()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(QStringLiteral("SAVE01.SAV"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    auto* field = w->form.findChild<TNumEdit*>(QStringLiteral("ExpEd"));
    QVERIFY(field);
    QCOMPARE(field->text(), QStringLiteral("230"));
    const QColor base = field->palette().color(QPalette::Base);
    // The rows of the first digit's ink (the text cursor stands after the
    // last one).
    auto firstDigitRows = [&](const Shot& s) {
        const int t = int(std::ceil(2 * s.dpr));
        const QRect inner = s.pixels(field).adjusted(t, t, -t, -t);
        const InkSpan cols = inkColumns(s, inner, base);
        const int digit = int(field->fontMetrics().horizontalAdvance(u'2') * s.dpr * 0.7);
        return inkRows(s, QRect(cols.first, inner.top(), digit, inner.height()), base);
    };
    const InkSpan shownRows = firstDigitRows(take(&w->form, QStringLiteral("veldor-field-shown")));
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());
    field->deselect();
    const Shot editing = take(&w->form, QStringLiteral("veldor-field-editing"));
    checkNumericFields(editing, &w->form);
    const InkSpan editingRows = firstDigitRows(editing);
    QVERIFY(shownRows.any() && editingRows.any());
    QCOMPARE(editingRows.first, shownRows.first);
    QCOMPARE(editingRows.last, shownRows.last);
}

void TestLooksScreens::chooser()
{
    Home home;
    home.writeSettings(Home::firstRunValues(false));
    const QString path = home.writeGame(QStringLiteral("SAVE01.SAV"), standardGame());
    auto w = showWindow();
    openByButton(*w, path);
    auto* change = w->form.findChild<QPushButton*>(QStringLiteral("ChTypBtn"));
    QVERIFY(change && change->isEnabled());
    onDialog<TUnitForm>([&] { click(change); }, [&](TUnitForm* d) {
        const Shot s = take(d, QStringLiteral("chooser"));
        checkContrast(s, d);
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("InfoGr"));
        QVERIFY(grid);
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        // Every row's label and value show whole, inside the grid.
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int col = 0; col < 2; ++col) {
                const QRect cell = grid->visualRect(grid->model()->index(row, col));
                QVERIFY(grid->viewport()->rect().contains(cell));
                const QRect px = s.pixels(grid->viewport(), cell.adjusted(1, 1, -1, -1));
                QColor bg;
                const double c = textContrast(s, px, &bg);
                QVERIFY2(c >= tarvik::MinContrast, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(c)));
                const InkSpan rows = inkRows(s, px, bg);
                QVERIFY2(rows.first > px.top() && rows.last < px.bottom(), qPrintable(QString::number(row)));
            }
        for (QWidget* radio : d->findChildren<QRadioButton*>()) {
            const QRect r = s.pixels(radio);
            QVERIFY(textContrast(s, r) >= tarvik::MinContrast);
        }
    });
}

void TestLooksScreens::setupDialog()
{
    TBrowseForm d;
    auto run = tarvik::test::whenShown<TBrowseForm>([&](TBrowseForm* dialog) {
        QVERIFY(tarvik::test::activate(dialog));
        dialog->Edit1->setText(QStringLiteral("/games/Data/Panzequp.eqp"));
        dialog->OkBtn->setFocus();
        const Shot s = take(dialog, QStringLiteral("setup"));
        checkLabelsWhole(s, dialog);
        checkContrast(s, dialog);
        dialog->reject();
    });
    d.exec();
    QVERIFY(run->shown);
}

void TestLooksScreens::preferencesDialog()
{
    TPrefForm d;
    auto run = tarvik::test::whenShown<TPrefForm>([&](TPrefForm* dialog) {
        QVERIFY(tarvik::test::activate(dialog));
        dialog->OKBtn->setFocus();
        const Shot s = take(dialog, QStringLiteral("preferences"));
        checkNumericFields(s, dialog);
        checkLabelsWhole(s, dialog);
        checkContrast(s, dialog);
        dialog->reject();
    });
    d.EditValues(Home::firstRunValues(true));
    QVERIFY(run->shown);
}

QTEST_MAIN(TestLooksScreens)
#include "tst_looks_screens.moc"
