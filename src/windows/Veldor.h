#pragma once
// The editor's main window. It holds the whole editing state: the unit list
// of the open saved game, the equipment list, the settings, the unit being
// edited and the flags FileSaved and LoadFailed; it shows the listed units of
// both sides in two lists and the values of the current unit in numeric
// fields, and wires every command to its operation.
//
// Units are identified by their slot number: every side-list entry carries
// the slot it stands for, so two units of the same name are two units.
//
// The handlers are split by concern over the files VeldorLayout.cpp (controls
// and menu), VeldorUnits.cpp (open, select, show, commit), VeldorSave.cpp
// (saving), VeldorCommands.cpp (unit commands, class and transport) and
// VeldorClose.cpp (leaving the editor).

#include "model/EquipList.h"
#include "model/TroupList.h"
#include "settings/Settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tarvik {

class TNumEdit;
class TUnitForm;
class TWin95SpeedButton;

// Data roles of a side-list entry.
enum SideListRole {
    SlotRole = Qt::UserRole,      // qint16: the slot the entry stands for
    DeadRole = Qt::UserRole + 1,  // bool: the entry carries the marker Dead
};

// Draws a side-list entry as AlliedLBDrawItem does: the marker at the left,
// two pixels down, its top-left colour transparent, the name after it.
class SideListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SideListDelegate(QObject* parent = nullptr);
    static constexpr int ItemHeight = 16;
    static constexpr int MarkerGap = 4;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QImage alive_;
    QImage dead_;
};

class TVeldorForm : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window and runs FormCreate: the settings (with the setup
    // dialog on a first run) and the equipment file. The window is not shown.
    explicit TVeldorForm(QWidget* parent = nullptr);
    ~TVeldorForm() override;

    // How long the notice "Wait..." stays during a save, in milliseconds. The
    // editor uses 1000; tests lower it.
    static quint16 ProgressDuration;

    // The chooser of class and transport, created once at start and kept by
    // the program. Without one the window makes its own on first use.
    void setUnitForm(TUnitForm* form);
    TUnitForm* unitForm();

    // --- the window's operations, called by its commands and by tests ---
    void FormCreate();
    void Open1Click();
    // Open from a given path (the open dialog's answer, or a dropped file):
    // everything Open does once the dialog has given a file.
    void OpenSavedGame(const QString& path);
    void Save1Click();
    // Saves the open saved game; true when it was written.
    bool SaveSavedGame();
    void MaxUnit1Click();
    void MaxAll1Click();
    void KillUnit1Click();
    void Undo1Click();
    void Close1Click();
    void Options1Click();
    void ChTypBtnClick();
    void ChTransBtnClick();

    void SelectUnit();
    void ShowCurrentUnit();
    void CommitEdits();
    void StoreCurrentUnit();
    void MaxCurrentUnit();
    void MaxAllUnits();
    void KillCurrentUnit();
    void UndoCurrentUnit();
    void MarkUnitEntry(qint16 slot, bool Dead);
    void StrEdExit();
    void AllPrestEdChange();

    // --- state, for the program and its tests ---
    bool FileSaved() const { return fileSaved_; }
    bool LoadFailed() const { return loadFailed_; }
    bool IsSaving() const { return saving_; }
    bool HasOpenFile() const { return !TroupList.IsEmpty(); }
    QString FileName() const { return fileName_; }
    int Scenario() const { return scenario_; }
    const TroupRecord& CurUnit() const { return curUnit_; }
    qint16 CurSlot() const { return curSlot_; }
    const TroupRecord& UndoUnit() const { return undoUnit_; }
    qint16 UndoSlot() const { return undoSlot_; }
    QString CurName() const { return curName_; }
    QListWidget* ActiveLB() const { return activeLB_; }
    TTroupList& Troups() { return TroupList; }
    TEquipList& Equipment() { return EquipList; }
    TSettings& Settings() { return settings_; }
    quint16 AlliedPrestige() const { return alliedPrestige_; }
    quint16 AxisPrestige() const { return axisPrestige_; }

    // The file name part of a path: the text after its last "/", "\" or ":".
    static QString FileNamePart(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Layout and creation (VeldorLayout.cpp).
    void createControls();
    void createMenu();
    void setupField(TNumEdit* field, int max, int digits, const QString& hint);
    QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y);
    TWin95SpeedButton* makeToolButton(const QString& name, const QString& glyph, int x,
                                      const QString& hint);
    void centreOnScreen();

    // Enabled states: each command's toolbar button and menu item together.
    void setSaveEnabled(bool on);
    void setMaxEnabled(bool on);
    void setMaxAllEnabled(bool on);
    void setKillEnabled(bool on);
    void setUndoEnabled(bool on);
    void setClassButtonsEnabled(bool on);

    // Side lists (VeldorUnits.cpp).
    void addListedUnit(const QString& name, qint16 slot, bool alliedSide, bool alive);
    void sideListSelectionChanged(QListWidget* list);
    void selectEntryByProgram(QListWidget* list, int row);
    void clearSideLists();
    QListWidgetItem* entryOfSlot(qint16 slot, QListWidget** list = nullptr) const;
    // Makes the unit of a side-list entry current (what SelectUnit does between the commit and the display).
    void takeUnitOfEntry(QListWidgetItem* item);
    // After a saved game failed to load: nothing of an earlier file is shown
    // or can be acted on.
    void showNoFile();
    void clearUnitFields();
    // Puts a stored value into its field. A value above the field's usual
    // maximum is shown as it is (the field's limit follows it for this unit)
    // without a warning, and is kept when the unit is committed untouched.
    void showFieldValue(TNumEdit* field, int value);
    // A field whose limit was widened for one unit gets its usual limit back
    // once it holds a value within it.
    void restoreFieldLimit(TNumEdit* field);

    // Runs a command handler: not while a save is under way, and inside the
    // default error box (an error ends the command, the editor goes on).
    void command(const std::function<void()>& body);
    // Before a command reads or sets the fields: a numeric field that is
    // being typed into takes its typed number now, as when the focus leaves
    // it. False when the field refused it (its warning has been shown).
    bool finishFieldEdit();

    // Closing prompts (VeldorClose.cpp).
    bool askSaveBeforeLeaving(bool withCancel, bool& leave);

public:
    // --- controls, named as in the window's layout table ---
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
    QListWidget* AlliedLB = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QListWidget* AxisLB = nullptr;
    QLabel* CName = nullptr;
    QLabel* Label1 = nullptr;
    TNumEdit* StrEd = nullptr;
    QLabel* Label2 = nullptr;
    TNumEdit* ExpEd = nullptr;
    QLabel* Label3 = nullptr;
    TNumEdit* EntrEd = nullptr;
    QLabel* Label4 = nullptr;
    TNumEdit* FuelEd = nullptr;
    QLabel* Label9 = nullptr;
    TNumEdit* AmmoEd = nullptr;
    QLabel* Label5 = nullptr;
    TNumEdit* XKoEd = nullptr;
    QLabel* Label6 = nullptr;
    TNumEdit* YKoEd = nullptr;
    QCheckBox* MovCB = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* UnTypEd = nullptr;
    QPushButton* ChTypBtn = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* TransEd = nullptr;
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

    // The open dialog's settings.
    static const char* const OpenDlgFilter;
    static const char* const OpenDlgDefaultExt;

private:
    TTroupList TroupList;
    TEquipList EquipList;
    TSettings settings_;
    QString fileName_;
    int scenario_ = 0;
    quint16 alliedPrestige_ = 0;
    quint16 axisPrestige_ = 0;
    TroupRecord curUnit_;
    qint16 curSlot_ = 0;
    TroupRecord undoUnit_;
    qint16 undoSlot_ = 0;
    QString curName_;
    QListWidget* activeLB_ = nullptr;
    bool fileSaved_ = true;
    bool loadFailed_ = false;

    bool saving_ = false;          // a save is under way
    bool programSelecting_ = false; // the program changes a list's selection
    bool closing_ = false;         // the window has agreed to close
    QPointer<TUnitForm> unitForm_;
    TUnitForm* ownUnitForm_ = nullptr;
};

} // namespace tarvik
