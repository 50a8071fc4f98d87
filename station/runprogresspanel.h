#pragma once

#include "profile/profilemodel.h"
#include "station/runprogress.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QStatusBar;
class QWidget;
class RunEndBanner;

// Where a followed run stands at a valid poll, as the run monitor left it.
struct RunPosition {
    int runTime = 0;     // seconds since the run began
    int currentStep = 0; // 0: the station is idle
    int stepRunning = 0; // 1 while the step's timer counts
    int stepElapsed = 0; // seconds of the step's timer
};

// How far a run has got, in a permanent status-bar label that leaves the editor's widgets
// shown, and how it ended, large over the chart; what a link loss switched off and gives back.
class RunProgressPanel : public QObject
{
    Q_OBJECT

public:
    struct Widgets {
        QStatusBar* statusBar = nullptr;
        QWidget* chartCanvas = nullptr; // the run-end banner's place
        QAction* registrator = nullptr;
        QAction* paika = nullptr;
        QAction* redaktor = nullptr;
        QAction* playStop = nullptr;
        QAction* saveProf = nullptr;
        QLineEdit* profileName = nullptr;
    };

    // profile: the editor's profile (its step count and durations), compared at the link's
    // return with what it was at the loss.
    RunProgressPanel(const Widgets& widgets, const ProfileData* profile, QWidget* window);

    void showRunProgress(const RunPosition& run); // after every valid poll
    void noteLinkLoss(); // at the fall-back: the run's end will not be seen, commands go off
    void noteLinkBack(); // at the restore: the commands the loss took come back
    void noteStopAsked(bool asked); // a run stopped here is not announced as done
    void hideRunEnd();              // the operator has gone on: the run-end banner goes
    // The label and the banner again in the language now installed, made from the run.
    void retranslate();

signals:
    // The first running poll of a run: the run began then.
    void runStarted(const QDateTime& at);

private:
    void announceRunEnd();
    void showProgress();

    Widgets ui;
    const ProfileData* profile;
    QLabel* label = nullptr;
    RunEndBanner* banner = nullptr;
    int lastRunSeconds = -1; // run time of the last running poll; -1 when no run was seen
    RunFacts facts;          // the followed run as its last running poll left it
    // What the label shows, so that another language makes it again.
    enum class Shown { Nothing, Progress, End } shown = Shown::Nothing;
    struct {
        int step = 0;
        int stepCount = 0;
        int runSeconds = 0;
        int stepLeft = -1;
    } progress;
    RunFacts endedRun; // the run the label's end text tells of
    // What the link's loss switched off, and the editor's profile then.
    struct {
        bool noted = false;
        bool playStop = false;
        bool saveProf = false;
        ProfileData profile;
        QString name;
    } atLinkLoss;
};
