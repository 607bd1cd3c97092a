// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls, menu and creation.

#include "windows/Veldor.h"

#include "controls/FieldLabel.h"
#include "controls/NumCtrl.h"
#include "controls/W95speed.h"
#include "gui/AppLook.h"
#include "gui/CommandGuard.h"
#include "views/SaveCompare.h"
#include "views/SavedGameCheck.h"
#include "views/MapController.h"
#include "windows/FailureBox.h"
#include "windows/HistoryWiring.h"
#include "windows/RecentFilesMenu.h"
#include "views/UnitsTableCommands.h"
#include "windows/Edunit.h"
#include "windows/Resources.h"
#include "windows/SettingsDialogs.h"
#include "windows/SideList.h"
#include "windows/ToolPanel.h"
#include "windows/UnitPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace tarvik {

quint16 TVeldorForm::ProgressDuration = 1000;

namespace {
// The area below the menu bar that holds the controls.
constexpr int ClientWidth = 514;
constexpr int ClientHeight = 399;

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
} // namespace

TVeldorForm::TVeldorForm(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VeldorForm"));
    InitResources();
    setFont(WindowFont());
    setAcceptDrops(true);
    // The icon of the main window alone: the splash, the notices and the
    // dialogs carry none, so no other window hands icons to the window system.
    setWindowIcon(AppIcon());

    createActions();
    createMenu();
    createControls();
    connectDocument();
    // The views beside the window.
    checks_ = new SavedGameCheck(*this, this);
    compare_ = new SaveCompare(*this, this);
    new MapController(*this, this);
    InstallUnitsTable(*this);

    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    centreOnScreen();

    runCommand([this] { FormCreate(); });
}

TVeldorForm::~TVeldorForm()
{
    // The document, the session and the history go after the window's
    // own members: none of their notices may reach it any more.
    delete historyWiring_;
    historyWiring_ = nullptr;
    QObject::disconnect(&doc_, nullptr, this, nullptr);
    QObject::disconnect(&session_, nullptr, this, nullptr);
    QObject::disconnect(&history_, nullptr, this, nullptr);
    delete ownUnitForm_;
}

void TVeldorForm::connectDocument()
{
    // Every change of the document, whoever made it, reaches the lists and
    // the fields.
    connect(&doc_, &EditDocument::unitChanged, this, [this](qint16 slot) { unitChanged(slot); });
    connect(&doc_, &EditDocument::prestigeChanged, this, [this](Side side) { prestigeChanged(side); });
    connect(&doc_, &EditDocument::savedStateChanged, this, [this] { updateCaption(); });
    connect(&history_, &EditHistory::stepApplied, this, [this](qint16 slot) { stepApplied(slot); });
    // Another view asks for a unit: it is selected as the user would.
    connect(&session_, &EditSession::currentRequested, this,
            [this](qint16 slot) { command([this, slot] { selectUnitAsUser(slot); }); });
}

void TVeldorForm::AddMenuAction(Menu menu, QAction* action)
{
    switch (menu) {
    case Menu::File: fileMenu_->insertAction(findChild<QAction*>(QStringLiteral("N3")), action); break;
    case Menu::Edit: editMenu_->addAction(action); break;
    case Menu::View: viewMenu_->addAction(action); break;
    }
}

void TVeldorForm::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TVeldorForm::setUnitForm(TUnitForm* form)
{
    unitForm_ = form;
}

TUnitForm* TVeldorForm::unitForm()
{
    if (!unitForm_) {
        if (!ownUnitForm_) ownUnitForm_ = new TUnitForm(this);
        unitForm_ = ownUnitForm_;
    }
    return unitForm_;
}

void TVeldorForm::createActions()
{
    // One action per command; its menu item and its toolbar button both
    // follow it, so enabling the action enables both.
    auto action = [this](const char* name, const QString& caption, void (TVeldorForm::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, handler] { command([this, handler] { (this->*handler)(); }); });
        return a;
    };
    Open1 = action("Open1", tr("&Open"), &TVeldorForm::Open1Click);
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Save1 = action("Save1", tr("&Save"), &TVeldorForm::Save1Click);
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Options1 = action("Options1", tr("&Preferences..."), &TVeldorForm::Options1Click);
    EquipmentFile1 = action("EquipmentFile1", tr("E&quipment File..."), &TVeldorForm::EquipmentFile1Click);
    Close1 = action("Close1", tr("&Exit"), &TVeldorForm::Close1Click);
    MaxUnit1 = action("MaxUnit1", tr("&Max Unit"), &TVeldorForm::MaxUnit1Click);
    MaxAll1 = action("MaxAll1", tr("Max &All"), &TVeldorForm::MaxAll1Click);
    KillUnit1 = action("KillUnit1", tr("&Kill Unit"), &TVeldorForm::KillUnit1Click);
    Undo1 = action("Undo1", tr("&Undo"), &TVeldorForm::Undo1Click);

    // Undo and redo of the shared history name the step they take back or
    // do again, as Qt's own undo actions do.
    UndoChange1 = action("UndoChange1", tr("Undo &Change"), &TVeldorForm::UndoChange1Click);
    UndoChange1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoChange1 = action("RedoChange1", tr("&Redo Change"), &TVeldorForm::RedoChange1Click);
    RedoChange1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    History1 = action("History1", tr("&History"), &TVeldorForm::History1Click);
    ReviewChanges1 = action("ReviewChanges1", tr("Re&view Changes..."), &TVeldorForm::ReviewChanges1Click);
    ReviewChanges1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    RestoreBackup1 = action("RestoreBackup1", tr("&Restore Backup..."), &TVeldorForm::RestoreBackup1Click);
    FindUnit1 = action("FindUnit1", tr("&Find Unit..."), &TVeldorForm::FindUnit1Click);
    FindUnit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    // The window's own shortcuts stay active while the focus is in a field.
    for (QAction* a : {Open1, Save1, ReviewChanges1, FindUnit1}) a->setShortcutContext(Qt::WindowShortcut);
    // Every command that needs an open saved game waits for one.
    for (QAction* a : {Save1, MaxUnit1, MaxAll1, KillUnit1, Undo1, UndoChange1, RedoChange1, ReviewChanges1,
                       RestoreBackup1, FindUnit1})
        a->setEnabled(false);
    // Undo and redo follow the shared history and name its steps; the
    // window's values go into the document before any step.
    historyWiring_ = new HistoryWiring(history_, UndoChange1, RedoChange1, this, [this] {
        // Nothing changes the document while it is being written.
        if (IsSaving()) return false;
        if (!HasOpenFile()) return true;
        if (!finishFieldEdit()) return false;
        commitAll();
        return true;
    });
}

void TVeldorForm::createMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    file->addAction(Open1);
    file->addAction(Save1);
    file->addAction(ReviewChanges1);
    file->addAction(RestoreBackup1);
    separator(file, "N3");
    file->addAction(Options1);
    file->addAction(EquipmentFile1);
    separator(file, "N2");
    // The recent files go here, above Exit, with a separator of their own.
    QAction* recentSeparator = file->addSeparator();
    recentSeparator->setObjectName(QStringLiteral("N4"));
    file->addAction(Close1);
    fileMenu_ = file;
    recent_ = std::make_unique<RecentFilesMenu>(settings_, file, recentSeparator, this, [this](int i) {
        command([this, i] { RecentFileClick(i); });
    });
    openFlow_ = std::make_unique<OpenFlow>(doc_, settings_, *recent_, this, static_cast<OpenFlow::Screen&>(*this));

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addAction(MaxUnit1);
    edit->addAction(MaxAll1);
    edit->addAction(KillUnit1);
    separator(edit, "N1");
    edit->addAction(Undo1);
    separator(edit, "N5");
    edit->addAction(UndoChange1);
    edit->addAction(RedoChange1);
    separator(edit, "N6");
    edit->addAction(FindUnit1);
    editMenu_ = edit;

    QMenu* view = bar->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("View1"));
    view->addAction(History1);
    viewMenu_ = view;
}

TWin95SpeedButton* TVeldorForm::makeToolButton(const QString& name, const QString& glyph, int x,
                                               const QString& hint, QAction* action)
{
    auto* b = new TWin95SpeedButton(Panel1);
    b->setObjectName(name);
    b->setGeometry(x, 3, 25, 25);
    b->setGlyph(ToolbarGlyph(glyph));
    b->setToolTip(hint);
    b->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    connect(b, &TWin95SpeedButton::OnClick, action, &QAction::trigger);
    return b;
}

void TVeldorForm::createControls()
{
    Central = new QWidget(this);
    Central->setObjectName(QStringLiteral("ClientArea"));
    Central->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(Central);

    Panel1 = new ToolPanel(Central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, ClientWidth, 31);

    OpenBtn = makeToolButton(QStringLiteral("OpenBtn"), QStringLiteral("open"), 12, tr("Open file"), Open1);
    SaveBtn = makeToolButton(QStringLiteral("SaveBtn"), QStringLiteral("save"), 35, tr("Save file"), Save1);
    MaxBtn = makeToolButton(QStringLiteral("MaxBtn"), QStringLiteral("maxunit"), 67,
                            tr("Max current unit"), MaxUnit1);
    MaxAllBtn = makeToolButton(QStringLiteral("MaxAllBtn"), QStringLiteral("maxall"), 90,
                               tr("Max all units in current list"), MaxAll1);
    KillBtn = makeToolButton(QStringLiteral("KillBtn"), QStringLiteral("kill"), 113,
                             tr("Kill current unit"), KillUnit1);
    UndoBtn = makeToolButton(QStringLiteral("UndoBtn"), QStringLiteral("undo"), 147,
                             tr("Undo last change"), Undo1);
    CloseBtn = makeToolButton(QStringLiteral("CloseBtn"), QStringLiteral("exit"), 183, tr("Exit"), Close1);

    SzLabel = MakeLabel(Panel1, tr("Scenario:"), 231, 8);
    SzLabel->setObjectName(QStringLiteral("SzLabel"));
    SetTextColour(SzLabel, Blue);

    auto sideList = [this](QGroupBox*& box, SideList*& list, const char* boxName, const char* listName,
                           const QString& title, int x) {
        box = new QGroupBox(title, Central);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setGeometry(x, 38, 180, 270);
        list = new SideList(box);
        list->setObjectName(QString::fromLatin1(listName));
        list->setGeometry(7, 18, 165, 245);
        SideList* self = list;
        connect(list, &SideList::userSelected, this, [this, self] { sideListSelected(self); });
    };
    sideList(GroupBox1, AlliedLB, "GroupBox1", "AlliedLB", tr("Allied Units"), 9);
    sideList(GroupBox2, AxisLB, "GroupBox2", "AxisLB", tr("Axis Units"), 321);
    activeLB_ = AlliedLB;
    AlliedLB->setAccessibleName(tr("Allied units"));
    AxisLB->setAccessibleName(tr("Axis units"));

    Unit = new UnitPanel(Central);
    CName = Unit->CName;
    Label1 = Unit->Label1;
    StrEd = Unit->StrEd;
    ExpEd = Unit->ExpEd;
    EntrEd = Unit->EntrEd;
    FuelEd = Unit->FuelEd;
    AmmoEd = Unit->AmmoEd;
    XKoEd = Unit->XKoEd;
    YKoEd = Unit->YKoEd;
    MovCB = Unit->MovCB;
    UnTypEd = Unit->UnTypEd;
    TransEd = Unit->TransEd;
    connect(Unit, &UnitPanel::strengthLeft, this, [this] { command([this] { StrEdExit(); }); });
    // A value left in a field, or the "Unit moved" box clicked, is one step
    // of the history.
    for (const FieldId id : {FieldId::Strength, FieldId::Experience, FieldId::Entrenchment, FieldId::Fuel,
                             FieldId::Ammunition, FieldId::X, FieldId::Y})
        if (TNumEdit* f = Unit->field(id)) connect(f, &TNumEdit::OnExit, this, [this] { recordStep(); });
    connect(MovCB, &QCheckBox::clicked, this, [this] { recordStep(); });

    ChTypBtn = new QPushButton(tr("Change Class"), Central);
    ChTypBtn->setObjectName(QStringLiteral("ChTypBtn"));
    ChTypBtn->setGeometry(220, 327, 100, 22);
    ChTypBtn->setAutoDefault(false);
    connect(ChTypBtn, &QPushButton::clicked, this, [this] { command([this] { ChTypBtnClick(); }); });
    ChTransBtn = new QPushButton(tr("Change Transp."), Central);
    ChTransBtn->setObjectName(QStringLiteral("ChTransBtn"));
    ChTransBtn->setGeometry(220, 367, 100, 22);
    ChTransBtn->setAutoDefault(false);
    connect(ChTransBtn, &QPushButton::clicked, this, [this] { command([this] { ChTransBtnClick(); }); });

    GroupBox3 = new QGroupBox(tr("Prestige"), Central);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(325, 314, 176, 77);
    Label10 = MakeLabel(GroupBox3, tr("Allies"), 23, 24);
    Label10->setObjectName(QStringLiteral("Label10"));
    AllPrestEd = new TNumEdit(GroupBox3);
    AllPrestEd->setObjectName(QStringLiteral("AllPrestEd"));
    AllPrestEd->setGeometry(68, 19, 85, 20);
    SetupNumberField(AllPrestEd, 65535, 5, tr("valid values: 0 (?) - 65535"));
    Label11 = MakeLabel(GroupBox3, tr("Axis"), 23, 53);
    Label11->setObjectName(QStringLiteral("Label11"));
    AxPrestEd = new TNumEdit(GroupBox3);
    AxPrestEd->setObjectName(QStringLiteral("AxPrestEd"));
    AxPrestEd->setGeometry(69, 48, 85, 20);
    SetupNumberField(AxPrestEd, 65535, 5, tr("valid values: 0 (!) - 65535"));
    // Both labels say only the side; the fields' names say what they hold.
    Label10->setBuddy(AllPrestEd);
    Label11->setBuddy(AxPrestEd);
    AllPrestEd->setAccessibleName(tr("Allied prestige"));
    AxPrestEd->setAccessibleName(tr("Axis prestige"));
    AlignLabelWithField(Label10, AllPrestEd);
    AlignLabelWithField(Label11, AxPrestEd);
    for (TNumEdit* f : {AllPrestEd, AxPrestEd}) {
        // The numbers in red; the frame keeps the window-frame colour.
        QPalette p = f->palette();
        p.setColor(QPalette::Text, Red);
        f->setPalette(p);
        connect(f, &TNumEdit::OnChange, this, [this] { AllPrestEdChange(); });
        connect(f, &TNumEdit::OnExit, this, [this] { recordStep(); });
    }

    // Tab order: the two lists, the unit's fields, the class buttons, prestige.
    QList<QWidget*> order{AlliedLB, AxisLB};
    order << Unit->tabOrder() << ChTypBtn << ChTransBtn << AllPrestEd << AxPrestEd;
    for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

    ChTypBtn->setEnabled(false);
    ChTransBtn->setEnabled(false);
    for (TNumEdit* f : Central->findChildren<TNumEdit*>()) historyWiring_->WatchField(f);
}

void TVeldorForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Tarvik Editor"));
    doc_.Clear();
    AlliedLB->clearUnits();
    AxisLB->clearUnits();
    // The settings, with the setup dialog when they name no equipment file.
    // When this fails, the equipment file is not read.
    StartUpSettings(settings_, this, loadFailed_);
    recent_->Rebuild();
    if (loadFailed_) return;
    if (const Outcome loaded = doc_.LoadEquipment(settings_.PanzEquip); loaded.failed()) {
        loadFailed_ = true;
        ShowFailure(loaded.failure());
    }
}

void TVeldorForm::command(const std::function<void()>& body)
{
    if (IsSaving() || closing_) return;
    runCommand(body);
    // Whatever the command changed is one step of the history.
    runCommand([this] { recordStep(); });
}

} // namespace tarvik
