// The main window's controls, menu and creation.

#include "windows/Veldor.h"

#include "controls/NumCtrl.h"
#include "controls/W95speed.h"
#include "gui/CommandGuard.h"
#include "windows/Edunit.h"
#include "windows/Resources.h"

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
const char* const TVeldorForm::OpenDlgFilter = "Tarvik Saved Game (*.sav)|*.sav";
const char* const TVeldorForm::OpenDlgDefaultExt = "sav";

namespace {
// The area below the menu bar that holds the controls.
constexpr int ClientWidth = 514;
constexpr int ClientHeight = 399;

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}
} // namespace

TVeldorForm::TVeldorForm(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VeldorForm"));
    InitResources();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setAcceptDrops(true);

    createMenu();
    createControls();

    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    centreOnScreen();

    runCommand([this] { FormCreate(); });
}

TVeldorForm::~TVeldorForm()
{
    delete ownUnitForm_;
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

void TVeldorForm::createMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       void (TVeldorForm::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, handler] { command([this, handler] { (this->*handler)(); }); });
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    Open1 = item(file, "Open1", QStringLiteral("&Open"), &TVeldorForm::Open1Click);
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Save1 = item(file, "Save1", QStringLiteral("&Save"), &TVeldorForm::Save1Click);
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    separator(file, "N3");
    Options1 = item(file, "Options1", QStringLiteral("&Preferences..."), &TVeldorForm::Options1Click);
    separator(file, "N2");
    Close1 = item(file, "Close1", QStringLiteral("&Exit"), &TVeldorForm::Close1Click);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    MaxUnit1 = item(edit, "MaxUnit1", QStringLiteral("&Max Unit"), &TVeldorForm::MaxUnit1Click);
    MaxAll1 = item(edit, "MaxAll1", QStringLiteral("Max &All"), &TVeldorForm::MaxAll1Click);
    KillUnit1 = item(edit, "KillUnit1", QStringLiteral("&Kill Unit"), &TVeldorForm::KillUnit1Click);
    separator(edit, "N1");
    Undo1 = item(edit, "Undo1", QStringLiteral("&Undo"), &TVeldorForm::Undo1Click);

    // The window's own shortcuts stay active while the focus is in a field.
    for (QAction* a : {Open1, Save1}) a->setShortcutContext(Qt::WindowShortcut);
}

QLabel* TVeldorForm::makeLabel(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

TWin95SpeedButton* TVeldorForm::makeToolButton(const QString& name, const QString& glyph, int x,
                                               const QString& hint)
{
    auto* b = new TWin95SpeedButton(Panel1);
    b->setObjectName(name);
    b->setGeometry(x, 3, 25, 25);
    b->setGlyph(ToolbarGlyph(glyph));
    b->setToolTip(hint);
    return b;
}

void TVeldorForm::setupField(TNumEdit* field, int max, int digits, const QString& hint)
{
    field->Masks()->setPositiveMask(QStringLiteral("#,##0"));
    field->Masks()->setNegativeMask(QString());
    field->Masks()->setZeroMask(QString());
    field->setNumericType(ntGeneral);
    field->setDecimals(0);
    field->setDigits(quint16(digits));
    field->setUseRounding(true);
    field->setMin(0);
    field->setMax(max);
    field->setValidate(true);
    field->setValue(0);
    field->ShowFormatted();
    field->setToolTip(hint);
}

void TVeldorForm::createControls()
{
    Central = new QWidget(this);
    Central->setObjectName(QStringLiteral("ClientArea"));
    Central->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(Central);

    Panel1 = new QFrame(Central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, ClientWidth, 31);

    auto bind = [this](TWin95SpeedButton* b, void (TVeldorForm::*handler)()) {
        connect(b, &TWin95SpeedButton::OnClick, this,
                [this, handler] { command([this, handler] { (this->*handler)(); }); });
    };
    OpenBtn = makeToolButton(QStringLiteral("OpenBtn"), QStringLiteral("open"), 12, QStringLiteral("Open file"));
    bind(OpenBtn, &TVeldorForm::Open1Click);
    SaveBtn = makeToolButton(QStringLiteral("SaveBtn"), QStringLiteral("save"), 35, QStringLiteral("Save file"));
    bind(SaveBtn, &TVeldorForm::Save1Click);
    MaxBtn = makeToolButton(QStringLiteral("MaxBtn"), QStringLiteral("maxunit"), 67, QStringLiteral("Max current unit"));
    bind(MaxBtn, &TVeldorForm::MaxUnit1Click);
    MaxAllBtn = makeToolButton(QStringLiteral("MaxAllBtn"), QStringLiteral("maxall"), 90,
                               QStringLiteral("Max all units in current list"));
    bind(MaxAllBtn, &TVeldorForm::MaxAll1Click);
    KillBtn = makeToolButton(QStringLiteral("KillBtn"), QStringLiteral("kill"), 113, QStringLiteral("Kill current unit"));
    bind(KillBtn, &TVeldorForm::KillUnit1Click);
    UndoBtn = makeToolButton(QStringLiteral("UndoBtn"), QStringLiteral("undo"), 147, QStringLiteral("Undo last change"));
    bind(UndoBtn, &TVeldorForm::Undo1Click);
    CloseBtn = makeToolButton(QStringLiteral("CloseBtn"), QStringLiteral("exit"), 183, QStringLiteral("Exit"));
    bind(CloseBtn, &TVeldorForm::Close1Click);

    SzLabel = makeLabel(Panel1, QStringLiteral("Scenario:"), 231, 8);
    SzLabel->setObjectName(QStringLiteral("SzLabel"));
    setTextColour(SzLabel, Blue);

    auto sideList = [this](QGroupBox*& box, QListWidget*& list, const char* boxName,
                           const char* listName, const QString& title, int x) {
        box = new QGroupBox(title, Central);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setGeometry(x, 38, 180, 270);
        list = new QListWidget(box);
        list->setObjectName(QString::fromLatin1(listName));
        list->setGeometry(7, 18, 165, 245);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setItemDelegate(new SideListDelegate(list));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        QListWidget* self = list;
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, self] { sideListSelectionChanged(self); });
    };
    sideList(GroupBox1, AlliedLB, "GroupBox1", "AlliedLB", QStringLiteral("Allied Units"), 9);
    sideList(GroupBox2, AxisLB, "GroupBox2", "AxisLB", QStringLiteral("Axis Units"), 321);

    CName = new QLabel(Central);
    CName->setObjectName(QStringLiteral("CName"));
    CName->setGeometry(194, 40, 122, 16);
    CName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = font();
    bold.setBold(true);
    CName->setFont(bold);
    setTextColour(CName, Blue);

    struct FieldRow {
        QLabel*& label;
        const char* labelName;
        const char* caption;
        int labelY;
        TNumEdit*& field;
        const char* fieldName;
        int fieldY;
        int max;
        int digits;
        const char* hint;
    };
    const FieldRow rows[] = {
        {Label1, "Label1", "Strength", 73, StrEd, "StrEd", 68, 30, 3, "valid values: 0 - 30"},
        {Label2, "Label2", "Experience", 105, ExpEd, "ExpEd", 100, 599, 3,
         "valid values: 0 (killed) - 15 "},
        {Label3, "Label3", "Entrench.", 137, EntrEd, "EntrEd", 132, 8, 3, "valid values: 0 - 8"},
        {Label4, "Label4", "Fuel", 169, FuelEd, "FuelEd", 165, 255, 3, "valid values: 0 - 255"},
        {Label9, "Label9", "Ammo", 201, AmmoEd, "AmmoEd", 196, 255, 12, "valid values: 0 - 255"},
        {Label5, "Label5", "X-Coord.", 233, XKoEd, "XKoEd", 228, 255, 3,
         "valid values: 0 - 255 / check the map before editing"},
        {Label6, "Label6", "Y-Coord.", 265, YKoEd, "YKoEd", 260, 255, 3,
         "valid values: 0 - 255 / check the map before editing"},
    };
    for (const FieldRow& r : rows) {
        r.label = makeLabel(Central, QString::fromLatin1(r.caption), 194, r.labelY);
        r.label->setObjectName(QString::fromLatin1(r.labelName));
        r.field = new TNumEdit(Central);
        r.field->setObjectName(QString::fromLatin1(r.fieldName));
        r.field->setGeometry(262, r.fieldY, 50, 20);
        setupField(r.field, r.max, r.digits, QString::fromLatin1(r.hint));
        TNumEdit* f = r.field;
        connect(f, &TNumEdit::OnExit, this, [this, f] { restoreFieldLimit(f); });
    }
    AmmoEd->setDecimals(2);
    connect(StrEd, &TNumEdit::OnExit, this, [this] { command([this] { StrEdExit(); }); });

    MovCB = new QCheckBox(QStringLiteral("Unit moved"), Central);
    MovCB->setObjectName(QStringLiteral("MovCB"));
    MovCB->setGeometry(209, 294, 97, 15);

    auto nameField = [this](QLabel*& label, const char* labelName, const QString& caption, int y,
                            QLineEdit*& edit, const char* editName) {
        label = makeLabel(Central, caption, 10, y);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(Central);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setGeometry(10, y + 18, 205, 20);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        edit->setPalette(p);
    };
    nameField(Label7, "Label7", QStringLiteral("Class of Unit"), 311, UnTypEd, "UnTypEd");
    nameField(Label8, "Label8", QStringLiteral("Transport"), 351, TransEd, "TransEd");

    ChTypBtn = new QPushButton(QStringLiteral("Change Class"), Central);
    ChTypBtn->setObjectName(QStringLiteral("ChTypBtn"));
    ChTypBtn->setGeometry(220, 327, 100, 22);
    ChTypBtn->setAutoDefault(false);
    connect(ChTypBtn, &QPushButton::clicked, this, [this] { command([this] { ChTypBtnClick(); }); });
    ChTransBtn = new QPushButton(QStringLiteral("Change Transp."), Central);
    ChTransBtn->setObjectName(QStringLiteral("ChTransBtn"));
    ChTransBtn->setGeometry(220, 367, 100, 22);
    ChTransBtn->setAutoDefault(false);
    connect(ChTransBtn, &QPushButton::clicked, this, [this] { command([this] { ChTransBtnClick(); }); });

    GroupBox3 = new QGroupBox(QStringLiteral("Prestige"), Central);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(325, 314, 176, 77);
    Label10 = makeLabel(GroupBox3, QStringLiteral("Allies"), 23, 24);
    Label10->setObjectName(QStringLiteral("Label10"));
    AllPrestEd = new TNumEdit(GroupBox3);
    AllPrestEd->setObjectName(QStringLiteral("AllPrestEd"));
    AllPrestEd->setGeometry(68, 19, 85, 20);
    setupField(AllPrestEd, 65535, 5, QStringLiteral("valid values: 0 (?) - 65535"));
    Label11 = makeLabel(GroupBox3, QStringLiteral("Axis"), 23, 53);
    Label11->setObjectName(QStringLiteral("Label11"));
    AxPrestEd = new TNumEdit(GroupBox3);
    AxPrestEd->setObjectName(QStringLiteral("AxPrestEd"));
    AxPrestEd->setGeometry(69, 48, 85, 20);
    setupField(AxPrestEd, 65535, 5, QStringLiteral("valid values: 0 (!) - 65535"));
    for (TNumEdit* f : {AllPrestEd, AxPrestEd}) {
        // The numbers in red; the frame keeps the window-frame colour.
        QPalette p = f->palette();
        p.setColor(QPalette::Text, Red);
        f->setPalette(p);
        connect(f, &TNumEdit::OnChange, this, [this] { AllPrestEdChange(); });
    }

    // Tab order: the two lists, the unit's fields, the class buttons, prestige.
    QWidget* order[] = {AlliedLB, AxisLB, StrEd,  ExpEd,    EntrEd,     FuelEd,     AmmoEd,
                        XKoEd,    YKoEd,  MovCB, ChTypBtn, ChTransBtn, AllPrestEd, AxPrestEd};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    // Every command that needs an open saved game waits for one.
    setSaveEnabled(false);
    setMaxEnabled(false);
    setMaxAllEnabled(false);
    setKillEnabled(false);
    setUndoEnabled(false);
    setClassButtonsEnabled(false);
}

void TVeldorForm::setSaveEnabled(bool on)
{
    SaveBtn->setEnabled(on);
    Save1->setEnabled(on);
}

void TVeldorForm::setMaxEnabled(bool on)
{
    MaxBtn->setEnabled(on);
    MaxUnit1->setEnabled(on);
}

void TVeldorForm::setMaxAllEnabled(bool on)
{
    MaxAllBtn->setEnabled(on);
    MaxAll1->setEnabled(on);
}

void TVeldorForm::setKillEnabled(bool on)
{
    KillBtn->setEnabled(on);
    KillUnit1->setEnabled(on);
}

void TVeldorForm::setUndoEnabled(bool on)
{
    UndoBtn->setEnabled(on);
    Undo1->setEnabled(on);
}

void TVeldorForm::setClassButtonsEnabled(bool on)
{
    ChTypBtn->setEnabled(on);
    ChTransBtn->setEnabled(on);
}

void TVeldorForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Tarvik Editor"));
    TroupList.Clear();
    clearSideLists();
    fileSaved_ = true;
    // The settings, with the setup dialog when they name no equipment file.
    // When this fails, the equipment file is not read.
    settings_.StartUp(this, loadFailed_);
    if (!loadFailed_) ReadEquipment(settings_.PanzEquip, EquipList, loadFailed_);
}

void TVeldorForm::command(const std::function<void()>& body)
{
    if (saving_ || closing_) return;
    runCommand(body);
}

} // namespace tarvik
