#pragma once

#include "station/profileblock.h"
#include "station/stationcommands.h"
#include "station/storecheck.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class OperationFeedback;
class OperationScope;
class Profile;
class QAction;
class QLineEdit;
class QTableWidget;
class QWidget;
class StationThread;
struct StationListCheck;
struct StationProfileWrite;

// Rows of the list of stored profiles below its title row.
constexpr int kStationListRows = 50;

// The form's widgets the list works with: the list, the editor's profile name, the mode actions
// it reads and the commands it switches.
struct StationListWidgets {
    QTableWidget* list = nullptr;       // tableProf
    QLineEdit* profileName = nullptr;   // the editor's "Имя профиля"
    QAction* redaktor = nullptr;        // editor mode
    QAction* paika = nullptr;           // soldering mode
    QAction* storeProfile = nullptr;    // save_prof
    QAction* removeProfile = nullptr;   // remove_prof
    QAction* saveProfileAs = nullptr;   // SaveAS_File
    QAction* saveProfileFile = nullptr; // Save_File
};

// What the list needs of the rest of the window.
struct StationListHooks {
    std::function<bool()> linkUp;
    // The operator's leave to replace the editor's profile and the recording; false: keep both.
    std::function<bool(const QString& question)> confirmReplacing;
    std::function<void()> newProfile;       // the editor's empty profile (NewProf)
    std::function<void()> discardRecording; // the recorded run, dropped whole
    std::function<void()> profileLoaded;    // the stored profile read is the station's working one
    std::function<void()> drawProfile;      // the profile over the chart (GraphProf)
    std::function<void()> markProfileClean;
    std::function<void(bool enabled)> setStepCellsEnabled;
    // The editor shows a damaged file's profile: true once, then the flag is spent.
    std::function<bool()> takeDamagedProfile;
    std::function<void()> warnCheckCode;
    std::function<void()> warnNotWritten;
    std::function<quint8()> profileCheckCode; // the editor's profile as the station checks it
    std::function<void(const QString& text)> logText;
    std::function<void(const QString& text)> confirmDone; // a status-bar confirmation
    std::function<void()> forgetSavedReport;
    std::function<void()> endTick; // the tick's station work is done
};

// The station's list of stored profiles and what the operator does with it: reading a stored
// profile into the editor, storing it (in its own slot, as new, with the overwrite question),
// deleting it, the list's refresh in each tick, and the check of a store whose answer was lost.
// Questions are asked here before any request goes to the station.
class StationListPanel : public QObject
{
    Q_OBJECT

public:
    StationListPanel(const StationListWidgets& widgets, StationThread* station, Profile* profile,
                     OperationFeedback* feedback, StationListHooks hooks, QObject* parent);
    ~StationListPanel() override;

    // The operator's commands.
    void readStored(int row); // a click or key on a row of the list
    void store();             // into the profile's slot, or a new one for a new profile
    void storeAs();           // under the editor's name; asks before overwriting one
    void askDelete();         // asked ahead of deleteStored, so that No sends nothing
    void deleteStored();

    // The tick's last station work: the list check, then the store check, then the tick ends.
    void refresh();
    // The list's entries are being read: the operation shows its progress.
    void noteListRead();
    // The list shown names no slot any more (the link went): read it again once it answers.
    void forgetList();
    // Read the list again at the next tick.
    void requestRefresh() { m_refreshPending = true; }
    // The editor's profile has no slot of its own now (a file, a cleared profile): the list
    // shows no row chosen and the next store asks the station for a new slot.
    void markProfileNew()
    {
        m_profileIsNew = true;
        showTiedRow();
    }

    // The working profile is incomplete after `blocksTaken` blocks: true to send it again.
    bool askSendAgain(int blocksTaken);

    // What the list holds.
    int stationProfileCount() const { return m_stationProfileCount; }
    int lastListedRow() const { return m_lastListedRow; }
    int slotOfRow(int row) const; // -1: the row names no slot
    int selectedRow() const { return m_selectedRow; }
    int targetSlot() const { return m_targetSlot; }
    bool profileIsNew() const { return m_profileIsNew; }
    bool overwriteConfirmed() const { return m_overwriteConfirmed; }
    bool refreshPending() const { return m_refreshPending; }
    OperationFeedback* feedback() const { return m_feedback; }
    bool stationProfileLoaded() const { return m_stationProfileLoaded; }

private:
    bool isListedRow(int row) const; // filled by the latest refresh: only such a row names a slot
    QWidget* dialogParent() const;
    void applyList(const StationListCheck& check);
    void showTiedRow(); // selects the row the editor's profile is tied to
    bool confirmDelete();
    // Blocks, then the store command into that slot (0: a new one the station gives).
    void storeInSlot(int slot);
    // freshSlot: the station handed the slot out as free for this store.
    void applyStore(const StationProfileWrite& write, const StepBytes& header, bool freshSlot);
    void checkUnconfirmedStore(); // after a list check: what the list says the slot holds
    void tellStoreCheck(const StoreCheck::Next& verdict);
    void warnBlankName();

    StationListWidgets m_ui;
    StationThread* m_station;
    Profile* m_profile;
    OperationFeedback* m_feedback;
    StationListHooks m_hooks;
    StoreCheck m_storeCheck;
    std::unique_ptr<OperationScope> m_listReadScope; // while the tick reads the list's entries

    int m_stationProfileCount = 0;
    int m_slotNumbers[kStationListRows + 1] = {}; // the slot of each row, -1 for none
    std::optional<StationListEntry> m_entries[kStationListRows + 1]; // each row's entry
    int m_lastListedRow = 1;
    int m_selectedRow = 0;
    int m_targetSlot = 0;
    bool m_profileIsNew = false;
    bool m_overwriteConfirmed = false; // the delete on the same action keeps the editor
    bool m_refreshPending = true;
    bool m_stationProfileLoaded = false; // a stored profile was read: the file commands follow
    bool m_listOverflowLogged = false;   // the station reported more profiles than the list shows
    bool m_deleteDeclined = false;       // the operator said No: the delete sends nothing
};
