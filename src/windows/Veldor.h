// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's main window. The editing state and its rules belong to the
// edit document (model/EditDocument.h), its undo history is the one every
// view shares (history/EditHistory.h) and its current unit is the edit
// session (model/EditSession.h); the window shows them: the listed units of
// both sides in two side lists, the current unit in the unit panel, prestige
// in two fields, and one QAction per command that the menu item and the
// toolbar button both follow. It hosts the views over the document
// (views/ViewHost.h).
//
// Veldor.cpp holds the handlers and the unit operations, VeldorLayout.cpp
// the controls, the menu and the start; the work of opening, saving, the
// recent files and the history wiring is done by collaborators in files of
// their own (OpenFlow, SaveFlow, RecentFilesMenu, HistoryWiring).

#include "history/EditHistory.h"
#include "model/EditDocument.h"
#include "model/EditSession.h"
#include "settings/Settings.h"
#include "views/ViewHost.h"
#include "windows/OpenFlow.h"
#include "windows/SaveFlow.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QUndoStack;

namespace tarvik {

class HistoryWiring;
class SaveCompare;
class SavedGameCheck;
class RecentFilesMenu;
class SideList;
class TNumEdit;
class TUnitForm;
class TWin95SpeedButton;
class UnitPanel;

class TVeldorForm : public QMainWindow, public ViewHost, private OpenFlow::Screen {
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
    // OpenSavedGame as a command of its own: not during a save, inside the
    // error box (the program's argument).
    void OpenGiven(const QString& path);

    // --- the host of the views over the document (views/ViewHost.h) ---
    EditDocument& Document() override { return doc_; }
    EditHistory& SharedHistory() override { return history_; }
    EditSession& Session() override { return session_; }
    QWidget* HostWindow() override { return this; }
    void AddMenuAction(Menu menu, QAction* action) override;

    // --- state, for the program and its tests ---
    const EditDocument& Document() const { return doc_; }
    bool FileSaved() const { return doc_.IsSaved(); }
    bool LoadFailed() const { return loadFailed_; }
    bool IsSaving() const { return saveFlow_.Saving(); }
    bool HasOpenFile() const { return doc_.HasFile(); }
    QString FileName() const { return doc_.FileName(); }
    int Scenario() const { return doc_.Scenario(); }
    const TroupRecord& CurUnit() const { return session_.CurUnit(); }
    qint16 CurSlot() const { return session_.CurSlot(); }
    const TroupRecord& UndoUnit() const { return session_.UndoUnit(); }
    qint16 UndoSlot() const { return session_.UndoSlot(); }
    QString CurName() const { return session_.CurName(); }
    QListWidget* ActiveLB() const;
    const TSettings& Settings() const override { return settings_; }
    // The steps of the shared history since Open.
    QUndoStack* History() const { return history_.Stack(); }
    // The saved games opened last, the latest first.
    QStringList RecentFiles() const;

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
    void EquipmentFile1Click();
    void ChTypBtnClick();
    void ChTransBtnClick();
    void StrEdExit();
    void AllPrestEdChange();
    void UndoChange1Click();
    void RedoChange1Click();
    void ReviewChanges1Click();
    void RestoreBackup1Click();
    void FindUnit1Click();
    void RecentFileClick(int index);
    void History1Click();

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

    // What the open flow shows (OpenFlow::Screen).
    void ClearUnits() override;
    void AddListed(const ListedUnit& unit) override;
    void ShowNoFile() override;
    void ShowOpened() override;
    void OpenEnded(bool refused) override;
    bool SaveOpenFile() override { return SaveSavedGame(); }

    // Layout and creation (VeldorLayout.cpp).
    void createActions();
    void createMenu();
    void createControls();
    TWin95SpeedButton* makeToolButton(const QString& name, const QString& glyph, int x, const QString& hint,
                                      QAction* action);
    void centreOnScreen();
    // The document's, the session's and the history's notices.
    void connectDocument();

    // Side lists (VeldorUnits.cpp).
    void sideListSelected(SideList* list);
    SideList* listOfSlot(qint16 slot) const;
    // Makes the unit of a slot current (what SelectUnit does between the
    // commit and the display); `lookedAt` as EditSession::MakeCurrent has it.
    void takeUnit(SideList* list, int row, bool lookedAt = true);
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

    // The history. The fields and prestige are
    // committed into the document, and what changed is a step of the shared
    // history, named by stepText_ when a command set it.
    void recordStep();
    // The document told of a change of a slot or of prestige: the side
    // lists, the fields and the prestige fields follow it.
    void unitChanged(qint16 slot);
    void prestigeChanged(Side side);
    // A step was undone or redone: the unit it concerns becomes current.
    void stepApplied(qint16 slot);
    // Selects a slot's entry in its side list as the user would: the
    // current unit is committed and the unit of that entry becomes current.
    void selectUnitAsUser(qint16 slot);
    // Commits the fields and prestige into the document, so that its
    // changes are the ones a save would write.
    void commitAll();
    // The unit that just became current is shown in the form a commit
    // gives it, which is no change: the document takes that form quietly.
    void storeShownForm();
    // A write of the window's own into the document, whose notices need not
    // come back into the fields.
    void writeOwn(const std::function<void()>& write);
    // Asks with the list of changes before a save when the settings say so;
    // true when the save is to go on.
    bool reviewBeforeSave();

    // Closing prompts.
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
    QAction* EquipmentFile1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* MaxUnit1 = nullptr;
    QAction* MaxAll1 = nullptr;
    QAction* KillUnit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* UndoChange1 = nullptr;
    QAction* RedoChange1 = nullptr;
    QAction* ReviewChanges1 = nullptr;
    QAction* RestoreBackup1 = nullptr;
    QAction* FindUnit1 = nullptr;
    QAction* History1 = nullptr;

    EditDocument doc_;
    EditSession session_{doc_};
    EditHistory history_{doc_};
    TSettings settings_;
    SideList* activeLB_ = nullptr;
    bool loadFailed_ = false;

    bool closing_ = false; // the window has agreed to close
    QPointer<TUnitForm> unitForm_;
    TUnitForm* ownUnitForm_ = nullptr;

    QString stepText_;            // the name of the step a command makes
    int ownWrites_ = 0;           // the window is writing into the document
    bool changesDropped_ = false; // "No" to saving before leaving
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;

    // The collaborators.
    SaveFlow saveFlow_{doc_, this};
    std::unique_ptr<RecentFilesMenu> recent_;
    std::unique_ptr<OpenFlow> openFlow_;
    HistoryWiring* historyWiring_ = nullptr;
    SavedGameCheck* checks_ = nullptr; // Edit > Check Saved Game, and before a save
    SaveCompare* compare_ = nullptr;   // File > Compare With, Restore Backup > Differences
};

} // namespace tarvik
