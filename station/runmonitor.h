#pragma once

#include "profile/profilemodel.h"
#include "station/statusreply.h"

#include <optional>

// The run as the station's status replies show it, and what the followed mode does with each
// reply. Recorder and soldering mode share one path; the window applies the answer (rows, locks,
// sample, read-back, overlay). Every valid poll goes through here, followed or not, so the run
// fields (time, step, elapsed time in the step) are those of the last poll.
class RunMonitor
{
public:
    enum class Mode { Registrator, Paika };

    // The part of the answer that comes before the sample is recorded.
    struct Poll {
        bool running = false;  // a running poll of the followed mode
        bool lock = false;     // a running poll: the mode's commands are locked (again)
        bool unlock = false;   // the first idle poll after a run: they come back, once
        int highlightRow = -1; // row to colour cyan, -1 none; it becomes the last highlighted row
        int clearRow = -1;     // row to make white again, -1 none
        bool appendSample = false;
    };

    // The rest, once the sample is in and the recording holds sampleCount samples.
    struct AfterSample {
        bool forgetOpenedReport = false; // a new recording, not the report opened before
        bool readRunningProfile = false; // recorder: the station's profile into the editor first
        // Soldering never reads the profile back: it keeps the profile the run began with (the
        // one the program loaded) and, after the link came back, shows that one again.
        bool keepRunProfile = false;
        bool showKeptProfile = false;
        bool askStepTimeLeft = false; // then stepElapsed from elapsedInStep
        bool resetStepElapsed = false;
        bool recordSetpoints = false; // from activeStepIndex on, after any read-back
        bool drawOverlay = false;
        bool replot = false;
        bool showStopAgain = false; // soldering: the stop icon once more
    };

    // A valid poll: the run fields, then what the followed mode (none in the editor) does.
    Poll onStatus(const StatusReply& status, std::optional<Mode> followed);
    // For the running poll onStatus last answered, in the mode it followed.
    AfterSample afterSample(const StatusReply& status, int sampleCount) const;

    int runTime() const { return runSeconds; }
    int currentStep() const { return step; }
    int stepRunning() const { return timerCounting; }
    int activeStepIndex() const { return activeIndex; }
    int stepElapsed() const { return elapsed; }
    void setStepElapsed(int seconds) { elapsed = seconds; }
    int highlightRow() const { return highlighted; }

    // A run seen in the mode, whose commands are locked until its first idle poll.
    bool busy(Mode mode) const { return mode == Mode::Paika ? paikaBusy : registratorBusy; }
    bool busy() const { return paikaBusy || registratorBusy; }

    // The running profile is to be shown again at the next sample (the link came back during a
    // run): the recorder reads it back, soldering shows the one it kept. Showing it, or an idle
    // poll, clears this.
    bool runningProfileStale() const { return profileStale; }
    void setRunningProfileStale(bool stale) { profileStale = stale; }

    // Seconds spent in the current step from the station's time left (its low byte); nothing
    // when the step lies outside the profile's entries. May be negative.
    static std::optional<int> elapsedInStep(const ProfileData& profile, int currentStep,
                                            quint16 timeLeft);

private:
    Mode mode = Mode::Registrator; // the mode onStatus last followed
    int runSeconds = 0;
    int step = 0;
    int timerCounting = 0;
    int activeIndex = 0;
    int elapsed = 0;
    int highlighted = 0;
    bool registratorBusy = false;
    bool paikaBusy = false;
    bool profileStale = false;
};
