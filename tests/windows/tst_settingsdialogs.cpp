// SPDX-License-Identifier: GPL-3.0-or-later
// The setup and preferences dialogs as the user sees them: captions, texts,
// client sizes, controls that fit their places, the number fields' limits,
// the default and cancel keys. Set TARVIK_SCREENSHOT_DIR to keep pictures of
// both dialogs.

#include "support/DialogDriver.h"

#include "controls/NumCtrl.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "windows/BrowseForm.h"
#include "windows/PrefForm.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tarvik;

namespace {

// Any name other than "setup" yields the preferences dialog, so a mistyped data row would test
// that one instead. The caller owns the dialog, which is destroyed at the end of the test through
// the base pointer.
std::unique_ptr<QDialog> makeDialog(const QString& which)
{
    if (which == "setup") return std::make_unique<TBrowseForm>();
    return std::make_unique<TPrefForm>();
}

// Tries the widget kinds in turn; QAbstractButton covers both push buttons and check boxes. A
// widget of another kind gives a null string, which compares equal to an empty one.
QString textOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return QString();
}

// The width a control needs to show its whole text; 0 for a text field,
// whose text is the user's.
int widthForText(QWidget* w)
{
    // Measures the text as a single line, without margins.
    if (auto* l = qobject_cast<QLabel*>(w)) return l->fontMetrics().horizontalAdvance(l->text());
    // The size hint also counts the check box's square and the gap beside it, which the advance of
    // the text alone would miss.
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->sizeHint().width();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->fontMetrics().horizontalAdvance(b->text()) + 8;
    return 0;
}

} // namespace

// Each slot ending in _data fills the rows for the test of the same name, and every test makes its
// own dialog. What the tests share is the record of message boxes and the queue of file dialog
// answers, so a test that counts either must start from a cleared one.
class TestSettingsDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::scriptDialogs(); }
    // QTest calls this before each test function and again before each data row, so the box counts
    // checked below don't include boxes from an earlier row.
    void init() { MessageBox::clearShown(); }

    void texts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("setup caption") << "setup" << "" << "Tarvik Editor Setup";
        QTest::newRow("setup label 1") << "setup" << "Label1" << "Please enter location of Panzequp.eqp:";
        QTest::newRow("setup label 2") << "setup" << "Label2" << "( Should be in ./Data/ )";
        QTest::newRow("setup field starts empty") << "setup" << "Edit1" << "";
        QTest::newRow("setup Browse") << "setup" << "BrowseBtn" << "Browse";
        QTest::newRow("setup OK") << "setup" << "OkBtn" << "OK";
        QTest::newRow("setup Cancel") << "setup" << "CancelBtn" << "Cancel";
        QTest::newRow("prefs caption") << "prefs" << "" << "Preferences";
        QTest::newRow("prefs heading") << "prefs" << "Label1" << "Values used by 'Max' - Command :";
        QTest::newRow("prefs RelCB") << "prefs" << "RelCB" << "Strength relative to Experience";
        QTest::newRow("prefs Experience") << "prefs" << "Label2" << "Experience";
        QTest::newRow("prefs Strength") << "prefs" << "Label3" << "Strength";
        QTest::newRow("prefs Fuel") << "prefs" << "Label4" << "Fuel";
        QTest::newRow("prefs Ammo") << "prefs" << "Label5" << "Ammo";
        QTest::newRow("prefs Entrenchment") << "prefs" << "Label6" << "Entrenchment";
        QTest::newRow("prefs MvCB") << "prefs" << "MvCB" << "Unit has not moved";
        QTest::newRow("prefs OK") << "prefs" << "OKBtn" << "OK";
        QTest::newRow("prefs Cancel") << "prefs" << "CancelBtn" << "Cancel";
    }
    void texts()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        auto d = makeDialog(dialog);
        // A row without a control name is about the dialog itself, so its caption is compared and
        // no child is looked up.
        if (name.isEmpty()) {
            // QTEST fetches the expected value from the row's "text" column itself, which is why
            // that column has no QFETCH.
            QTEST(d->windowTitle(), "text");
            return;
        }
        QWidget* w = d->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QTEST(textOf(w), "text");
    }

    // The client area has its size and cannot be resized; every control lies
    // inside its parent, apart from its neighbours, with room for its text;
    // the dialog is centred on the screen.
    void layout_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("setup") << "setup" << QSize(275, 120) << "OkBtn";
        QTest::newRow("prefs") << "prefs" << QSize(212, 279) << "OKBtn";
    }
    void layout()
    {
        QFETCH(QString, dialog);
        QFETCH(QSize, client);
        auto d = makeDialog(dialog);
        d->show();
        // Visibility and the final position are only meaningful once the window is on the screen;
        // the checks below skip invisible widgets and would pass emptily without this.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCOMPARE(d->size(), client);
        // Minimum and maximum both equal to the client size leave the user nothing to resize.
        QCOMPARE(d->minimumSize(), client);
        QCOMPARE(d->maximumSize(), client);
        QFETCH(QString, defaultButton);
        QVERIFY(d->findChild<QPushButton*>(defaultButton)->isDefault());
        const QPoint screenCentre = d->screen()->availableGeometry().center();
        // The distance is the offset across plus the offset down: 25 and 15 pass, 25 and 16 do
        // not.
        QVERIFY2((d->geometry().center() - screenCentre).manhattanLength() <= 40,
                 qPrintable(QStringLiteral("dialog at %1,%2").arg(d->x()).arg(d->y())));

        const QList<QWidget*> all = d->findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (w->objectName().isEmpty() || !w->isVisible()) continue; // the widgets' own parts
            QWidget* parent = w->parentWidget();
            // A widget's geometry is in its parent's coordinates, so it is held against the
            // parent's own rectangle, which starts at 0,0, and not against the dialog's.
            QVERIFY2(parent->rect().contains(w->geometry()), qPrintable(w->objectName()));
            if (const int need = widthForText(w); need > 0)
                QVERIFY2(need <= w->width(),
                         qPrintable(QStringLiteral("%1 needs %2 pixels").arg(w->objectName()).arg(need)));
            // Only siblings are compared, since geometries under different parents have different
            // origins. Controls that merely touch pass: one at x 0 with width 10 covers pixels 0
            // to 9, and a neighbour may start at 10.
            for (QWidget* other : all) {
                if (other == w || other->parentWidget() != parent || other->objectName().isEmpty()) continue;
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(w->objectName() + " overlaps " + other->objectName()));
            }
        }
        if (const QString shots = qEnvironmentVariable("TARVIK_SCREENSHOT_DIR"); !shots.isEmpty()) {
            // The cast gives null for the setup dialog, which is pictured as it stands.
            if (auto* p = qobject_cast<TPrefForm*>(d.get())) {
                // As after a first run.
                p->ExEd->setValue(599);
                p->StEd->setValue(15);
                p->FuEd->setValue(255);
                p->AmEd->setValue(255);
                p->EnEd->setValue(8);
                p->RelCB->setChecked(true);
                p->MvCB->setChecked(true);
            }
            QTest::qWait(50);
            // Saving does not create the folder, so a missing one fails the test.
            QVERIFY(d->grab().save(QDir(shots).filePath(dialog + ".png")));
        }
    }

    // Each field takes whole numbers from 0 to its limit and as many digits
    // as the limit has.
    void fieldLimits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("digits");
        QTest::newRow("Experience") << "ExEd" << 599 << 3;
        QTest::newRow("Strength") << "StEd" << 30 << 2;
        QTest::newRow("Fuel") << "FuEd" << 255 << 3;
        QTest::newRow("Ammo") << "AmEd" << 255 << 3;
        // The digit count is a column of its own and not worked out from the limit: this field
        // takes three digits although its limit is 8.
        QTest::newRow("Entrenchment") << "EnEd" << 8 << 3;
    }
    void fieldLimits()
    {
        QFETCH(QString, name);
        QFETCH(int, max);
        QFETCH(int, digits);
        TPrefForm d;
        auto* field = d.findChild<TNumEdit*>(name);
        QVERIFY(field);
        field->setValue(max);
        QCOMPARE(field->IntegerValue(), qint16(max));
        QVERIFY(MessageBox::shown().isEmpty());
        // Both values lie just outside the range. Each must raise one box and leave the field
        // unchanged: for Strength, 31 and -1 are refused and 30 stays.
        field->setValue(max + 1);
        field->setValue(-1);
        QCOMPARE(field->IntegerValue(), qint16(max));
        QCOMPARE(MessageBox::shown().size(), 2);
        QCOMPARE(MessageBox::shown().at(0).text, QStringLiteral("Value must be between 0 and %1").arg(max));
        MessageBox::clearShown();

        d.show();
        QVERIFY(test::activate(&d));
        field->setFocus();
        // Selects the present text, so that the typed digits replace it instead of being added to
        // a field that is already full.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Types one digit too many: with three allowed, 1111 must end as 111. Only the length is
        // tested here, as 111 lies above some of the limits.
        QTest::keyClicks(field, QString(digits + 1, u'1'));
        QCOMPARE(field->text(), QString(digits, u'1'));
    }

    // Enter presses OK in the setup dialog; with no file named, the dialog
    // answers with its box and stays open.
    void setupEnterPressesOk()
    {
        TBrowseForm d;
        // The action has to be set up before exec(), which does not return until the dialog
        // closes.
        auto run = test::whenShown<TBrowseForm>([](TBrowseForm* dialog) {
            QVERIFY(test::activate(dialog));
            dialog->Edit1->setFocus();
            // The key goes to the text field, not to the button, so the box appears only if OK
            // acts as the dialog's default button.
            QTest::keyClick(dialog->Edit1, Qt::Key_Return);
        });
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        // Rejected alone would also fit a dialog that Enter had cancelled; this and the box's text
        // tell the two apart.
        QVERIFY(run->leftOpen);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().at(0).text, QString("File not found! - Please use Browse Button."));
    }

    // After Browse has picked a file the focus is on OK, so that Enter
    // accepts the file instead of opening the file dialog again. A cancelled
    // Browse leaves the focus on Browse.
    void setupBrowseFocusesOk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Panzequp.eqp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // init() clears only the message boxes, so the file dialog's record is cleared here for
        // the count at the end to hold.
        FileDialog::clearRequests();
        // One answer for each press of Browse, in order: the first cancels, the second names the
        // file.
        FileDialog::queuePath(QString());
        FileDialog::queuePath(path);
        TBrowseForm d;
        // Noted while the dialog is open and compared after exec(), when the focus inside it is
        // gone.
        QString focusAfterCancel, focusAfterPick;
        auto run = test::whenShown<TBrowseForm>([&](TBrowseForm* dialog) {
            QVERIFY(test::activate(dialog));
            dialog->BrowseBtn->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dialog->BrowseBtn, Qt::Key_Space); // cancelled
            focusAfterCancel = QApplication::focusWidget()->objectName();
            QTest::keyClick(dialog->BrowseBtn, Qt::Key_Space); // picks the file
            focusAfterPick = QApplication::focusWidget()->objectName();
            // Sent to whichever widget has the focus. Were that still Browse, Enter would ask for
            // a file a third time and the dialog would not be accepted.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QVERIFY(!run->leftOpen);
        QCOMPARE(focusAfterCancel, QStringLiteral("BrowseBtn"));
        QCOMPARE(focusAfterPick, QStringLiteral("OkBtn"));
        // The dialog keeps the path with the platform's separators, backslashes on Windows, while
        // QTemporaryDir gives forward slashes.
        QCOMPARE(d.EquipPath, QDir::toNativeSeparators(path));
        QCOMPARE(FileDialog::requests().size(), 2); // Enter browsed no more
        QVERIFY(MessageBox::shown().isEmpty());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestSettingsDialogs)
#include "tst_settingsdialogs.moc"
