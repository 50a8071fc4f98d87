#pragma once

#include "profile/profilemodel.h"
#include "station/runmonitor.h"
#include "station/statusreply.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class OperationFeedback;
class Profile;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableWidget;
class QWidget;
class QwtPlot;
class StationThread;

// What PlayStop's enabled state follows, besides the mode table and the link's fall-back.
enum class PlayStopEvent {
    ProfileLoaded,  // the editor's profile is, or is being made, the station's working profile
    ProfileRefused, // the working profile is not the one shown: damaged file, blocks not taken
    RunGoing,       // a run the program started goes on: a running poll, the link's fall-back
};

// The run's widgets: the readouts, the running step's row, the commands locked while a run
// goes, PlayStop, and the editor's profile loaded into the station's working memory. It
// applies what the RunMonitor makes of each poll; what other parts of the window do along the
// way (the sample, the overlay, the editor's state) comes in as hooks.
class RunControlPanel : public QObject
{
    Q_OBJECT

public:
    // The form's widgets this panel drives.
    struct Widgets {
        QLabel* boardTemp = nullptr;  // Termo_1
        QLabel* bottomTemp = nullptr; // Termo_2
        QProgressBar* topPower = nullptr;
        QProgressBar* bottomPower = nullptr;
        QLabel* fan = nullptr; // Stat_7
        QTableWidget* stepTable = nullptr;
        QTableWidget* stationList = nullptr;
        QLineEdit* profileName = nullptr;
        QAction* playStop = nullptr;
        QAction* registrator = nullptr;
        QAction* paika = nullptr;
        QAction* open = nullptr;
        QAction* saveFile = nullptr;
        QAction* saveAsFile = nullptr;
        QAction* openGraph = nullptr;
        QAction* exit = nullptr;
        QMenu* portMenu = nullptr;
        QwtPlot* plot = nullptr;
    };

    // What belongs to other parts of the window.
    struct Hooks {
        std::function<void()> idleReset;                      // an idle poll: the recording's
        std::function<void(const StatusReply&)> appendSample; // a running poll's sample
        std::function<int()> sampleCount;
        std::function<void()> forgetOpenedReport;
        std::function<void(int activeStepIndex)> recordSetpoints;
        std::function<void()> drawOverlay;
        std::function<void(bool enabled)> setStepCellsEnabled;
        std::function<void()> markProfileClean;
        std::function<void(std::function<void()>)> afterTickWork;
        std::function<bool(int blocksTaken)> askSendAgain;
        std::function<void(const QString&)> confirmDone;
        std::function<bool()> takeSkipNextRamLoad; // true once after a damaged file was opened
        std::function<int()> skipNextRamLoad;      // the damaged file's flag, left as it is
        std::function<void(int skip)> setSkipNextRamLoad;
        std::function<void(bool start)> runCommanded; // before the start or stop goes out
    };

    // window: the parent, and the parent of the warnings.
    RunControlPanel(QWidget* window, const Widgets& widgets, StationThread* station,
                    RunMonitor& monitor, Profile* profile, OperationFeedback& feedback,
                    Hooks hooks);

    // A valid poll: readouts, run fields, then the followed mode's answer.
    void applyStatus(const StatusReply& status);
    void setRowHighlight(int row, bool on); // column 0 of the step table: cyan / white
    void readRunningProfile(); // the station's working profile into the editor, table locked
    // Soldering: the editor's profile the run began with, and that profile shown again.
    void keepRunProfile();
    void showKeptProfile();
    quint8 profileBlockCrc(); // settles the profile, then the block's check code
    // The blocks, sent again while the operator asks; then after(loaded).
    void loadWorkingProfile(std::function<void(bool loaded)> after = {});
    void updatePlayStop(PlayStopEvent event);
    bool playStop(); // PlayStop triggered: start or stop as it is now checked
    void warnNotWritten();
    void warnCheckCode();
    // The readouts without values (at start, with the station away) and the fan's state.
    void showBlankReadouts();
    void showFan(bool on);
    // Its texts again in the language now installed, made from what they show.
    void retranslate();

    RunMonitor& runMonitor() const { return monitor; }

private:
    void followRun(const StatusReply& status, RunMonitor::Mode mode, const RunMonitor::Poll& poll);
    void setLocked(bool paika, bool locked);
    void showReadouts();
    void showPlayStopText(bool stop);

    QWidget* window;
    Widgets ui;
    StationThread* station;
    RunMonitor& monitor;
    Profile* profile;
    OperationFeedback& feedback;
    Hooks hooks;
    // What the texts show, so that another language makes them again.
    std::optional<StatusReply> shownStatus; // none: the blank readouts
    bool fanShown = false;
    bool stopShown = false; // PlayStop reads "Остановить"
    // The profile a soldering run began with: the one the program loaded into the station.
    struct KeptProfile {
        ProfileData profile;
        QString name;
        int skipNextRamLoad = 0;
    };
    std::optional<KeptProfile> keptProfile;
};
