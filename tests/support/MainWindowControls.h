// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls and commands, found the way a user's tools
// find them: by their names. Tests drive the window through these widgets
// and actions, never through members of the window.

#include "controls/NumCtrl.h"
#include "controls/W95speed.h"
#include "windows/SideList.h"
#include "windows/Veldor.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tarvik::test {

// Binds pointers to the widgets and actions of a window that is already built, once, in the
// constructor. Each lookup goes through find(), which searches the window's object tree and leaves
// the pointer null on a miss, with the test marked as failed. WindowUnderTest joins this lookup to
// a real form through two base classes, and their order makes sure the form exists before the
// search begins. The pointers own nothing and are not looked up again, so they hold only while the
// window keeps those objects.
struct MainWindowControls {
    explicit MainWindowControls(QWidget* window) : window_(window)
    {
        // The one member whose name differs from the object name it is looked up by.
        find(Central, "ClientArea");
        find(Panel1, "Panel1");
        find(OpenBtn, "OpenBtn");
        find(SaveBtn, "SaveBtn");
        find(MaxBtn, "MaxBtn");
        find(MaxAllBtn, "MaxAllBtn");
        find(KillBtn, "KillBtn");
        find(UndoBtn, "UndoBtn");
        find(CloseBtn, "CloseBtn");
        find(SzLabel, "SzLabel");
        find(GroupBox1, "GroupBox1");
        find(AlliedLB, "AlliedLB");
        find(GroupBox2, "GroupBox2");
        find(AxisLB, "AxisLB");
        find(CName, "CName");
        find(Label1, "Label1");
        find(StrEd, "StrEd");
        find(ExpEd, "ExpEd");
        find(EntrEd, "EntrEd");
        find(FuelEd, "FuelEd");
        find(AmmoEd, "AmmoEd");
        find(XKoEd, "XKoEd");
        find(YKoEd, "YKoEd");
        find(MovCB, "MovCB");
        find(UnTypEd, "UnTypEd");
        find(TransEd, "TransEd");
        find(ChTypBtn, "ChTypBtn");
        find(ChTransBtn, "ChTransBtn");
        find(GroupBox3, "GroupBox3");
        find(Label10, "Label10");
        find(AllPrestEd, "AllPrestEd");
        find(Label11, "Label11");
        find(AxPrestEd, "AxPrestEd");
        // Actions are not widgets, but they are QObjects, so the same search reaches them as long
        // as their parent chain leads to the window.
        find(Open1, "Open1");
        find(Save1, "Save1");
        find(Options1, "Options1");
        find(Close1, "Close1");
        find(MaxUnit1, "MaxUnit1");
        find(MaxAll1, "MaxAll1");
        find(KillUnit1, "KillUnit1");
        find(Undo1, "Undo1");
        find(UndoChange1, "UndoChange1");
        find(RedoChange1, "RedoChange1");
        find(History1, "History1");
    }

    QWidget* Central = nullptr;
    QFrame* Panel1 = nullptr;
    TWin95SpeedButton* OpenBtn = nullptr;
    TWin95SpeedButton* SaveBtn = nullptr;
    TWin95SpeedButton* MaxBtn = nullptr;
    TWin95SpeedButton* MaxAllBtn = nullptr;
    TWin95SpeedButton* KillBtn = nullptr;
    TWin95SpeedButton* UndoBtn = nullptr;
    TWin95SpeedButton* CloseBtn = nullptr;
    QLabel* SzLabel = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    SideList* AlliedLB = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    SideList* AxisLB = nullptr;
    QLabel* CName = nullptr;
    QLabel* Label1 = nullptr;
    TNumEdit* StrEd = nullptr;
    TNumEdit* ExpEd = nullptr;
    TNumEdit* EntrEd = nullptr;
    TNumEdit* FuelEd = nullptr;
    TNumEdit* AmmoEd = nullptr;
    TNumEdit* XKoEd = nullptr;
    TNumEdit* YKoEd = nullptr;
    QCheckBox* MovCB = nullptr;
    QLineEdit* UnTypEd = nullptr;
    QLineEdit* TransEd = nullptr;
    QPushButton* ChTypBtn = nullptr;
    QPushButton* ChTransBtn = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label10 = nullptr;
    TNumEdit* AllPrestEd = nullptr;
    QLabel* Label11 = nullptr;
    TNumEdit* AxPrestEd = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Options1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* MaxUnit1 = nullptr;
    QAction* MaxAll1 = nullptr;
    QAction* KillUnit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* UndoChange1 = nullptr;
    QAction* RedoChange1 = nullptr;
    QAction* History1 = nullptr;

private:
    template <class T>
    void find(T*& control, const char* name)
    {
        // T comes from the member's declared type, and findChild matches type as well as name: a
        // QLabel named "StrEd" would count as missing for a TNumEdit pointer. Changing a control's
        // class therefore means changing the member here too.
        control = window_->findChild<T*>(QString::fromLatin1(name));
        // qFail records the failure but does not leave the constructor, so the remaining lookups
        // still run. The reported place is this header, which is why the message carries the name.
        if (!control) QTest::qFail(qPrintable(QStringLiteral("no control named %1").arg(QLatin1String(name))),
                                   __FILE__, __LINE__);
    }
    QWidget* window_;
};

// Holds the real main window, so that it is made before its controls are
// looked up.
struct MainWindowHolder {
    TVeldorForm form;
};

// The real main window (form) with its controls at hand by name beside it:
// the window is held, not inherited, so its own members stay its own.
class WindowUnderTest : public MainWindowHolder, public MainWindowControls {
public:
    // Bases are built in the order the class lists them, so MainWindowHolder has made the form
    // before its address is passed on. With the two swapped, the search would run on a window not
    // yet constructed.
    WindowUnderTest() : MainWindowControls(&form) {}
};

} // namespace tarvik::test
