#pragma once
// The editor's main window. The editing state and its rules belong to the
// edit document (model/EditDocument.h); the window shows it: the listed
// units of both sides in two side lists, the current unit in the unit panel,
// prestige in two fields, and one QAction per command that the menu item and
// the toolbar button both follow.
//
// The handlers are split by concern over VeldorLayout.cpp (controls, menu and
// commands), VeldorUnits.cpp (open, select, show, commit), VeldorSave.cpp
// (saving), VeldorCommands.cpp (unit commands, class and transport) and
// VeldorClose.cpp (leaving the editor).

#include "model/EditDocument.h"
#include "settings/Settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvik {

class SideList;
class TNumEdit;
class TUnitForm;
class TWin95SpeedButton;
class UnitPanel;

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

    // Opens a saved game given from outside (a dropped file, the program's
    // argument): everything Open does once the dialog has given a file.
    void OpenSavedGame(const QString& path);

    // --- state, for the program and its tests ---
    const EditDocument& Document() const { return doc_; }
    bool FileSaved() const { return doc_.IsSaved(); }
    bool LoadFailed() const { return loadFailed_; }
    bool IsSaving() const { return saving_; }
    bool HasOpenFile() const { return doc_.HasFile(); }
    QString FileName() const { return doc_.FileName(); }
    int Scenario() const { return doc_.Scenario(); }
    const TroupRecord& CurUnit() const { return doc_.CurUnit(); }
    qint16 CurSlot() const { return doc_.CurSlot(); }
    const TroupRecord& UndoUnit() const { return doc_.UndoUnit(); }
    qint16 UndoSlot() const { return doc_.UndoSlot(); }
    QString CurName() const { return doc_.CurName(); }
    QListWidget* ActiveLB() const;
    const TTroupList& Troups() const { return doc_.Units(); }
    const TSettings& Settings() const { return settings_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The commands, one handler each (named after the menu item).
    void FormCreate();
    void Open1Click();
    void Save1Click();
    void MaxUnit1Click();
    void MaxAll1Click();
    void KillUnit1Click();
    void Undo1Click();
    void Close1Click();
    void Options1Click();
    void ChTypBtnClick();
    void ChTransBtnClick();
    void StrEdExit();
    void AllPrestEdChange();

    // The unit edit operations.
    void SelectUnit();
    void ShowCurrentUnit();
    void CommitEdits();
    void StoreCurrentUnit();
    void MaxCurrentUnit();
    void MaxAllUnits();
    void KillCurrentUnit();
    void UndoCurrentUnit();
    // The marker of a slot's entry, which then becomes the selected entry of
    // its list (as the program's selection).
    void MarkUnitEntry(qint16 slot, bool Dead);
    // Saves the open saved game; true when it was written.
    bool SaveSavedGame();

    // Layout and creation (VeldorLayout.cpp).
    void createActions();
    void createMenu();
    void createControls();
    TWin95SpeedButton* makeToolButton(const QString& name, const QString& glyph, int x, const QString& hint,
                                      QAction* action);
    void centreOnScreen();

    // Side lists (VeldorUnits.cpp).
    void sideListSelected(SideList* list);
    SideList* listOfSlot(qint16 slot) const;
    // Makes the unit of a slot current (what SelectUnit does between the
    // commit and the display).
    void takeUnit(SideList* list, int row);
    // After a saved game failed to load: nothing of an earlier file is shown
    // or can be acted on.
    void showNoFile();
    // The warning box of a failure the model returned.
    void showFailure(const Failure& failure);
    // Something of the open file changed: the document is unsaved, and the
    // caption says so.
    void markChanged();
    // The caption: the file's name, with " *" while it holds unsaved changes.
    void updateCaption();

    // Runs a command handler: not while a save is under way, and inside the
    // default error box (an error ends the command, the editor goes on).
    void command(const std::function<void()>& body);
    // Before a command reads or sets the fields: a numeric field that is
    // being typed into takes its typed number now, as when the focus leaves
    // it. False when the field refused it (its warning has been shown).
    bool finishFieldEdit();
    TUnitForm* unitForm();

    // Closing prompts (VeldorClose.cpp).
    bool askSaveBeforeLeaving(bool& leave);

    // --- controls, each also named by its objectName ---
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
    UnitPanel* Unit = nullptr;
    // The unit panel's controls, under their own names.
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

    // The open dialog's settings.
    static const char* const OpenDlgFilter;
    static const char* const OpenDlgDefaultExt;

    EditDocument doc_;
    TSettings settings_;
    SideList* activeLB_ = nullptr;
    bool loadFailed_ = false;

    bool saving_ = false;  // a save is under way
    bool closing_ = false; // the window has agreed to close
    QPointer<TUnitForm> unitForm_;
    TUnitForm* ownUnitForm_ = nullptr;
};

} // namespace tarvik
