#pragma once

#include "profile/profilemodel.h"
#include "station/statusreply.h"

#include <optional>

// What the window does with one status reply while it follows a run in recorder or soldering
// mode. Holds no state: the window passes the latch and the row it last highlighted, and applies
// the answer (rows, locks, sample, read-back, overlay).
class RunMonitor
{
public:
    enum class Mode { Registrator, Paika };

    // The part of the answer that comes before the sample is recorded.
    struct Poll {
        bool running = false;
        bool lock = false;   // a running poll: the mode's commands are locked (again)
        bool unlock = false; // the first idle poll after a run: they come back, once
        int activeStepIndex = 0;
        int highlightRow = -1; // row to colour cyan, -1 none; it becomes the last highlighted row
        int clearRow = -1;     // row to make white again, -1 none
        bool appendSample = false;
    };

    // The rest, once the sample is in and the recording holds sampleCount samples.
    struct AfterSample {
        bool forgetOpenedReport = false; // a new recording, not the report opened before
        bool readRunningProfile = false; // the station's profile into the editor first
        bool askStepTimeLeft = false;    // then stepElapsed from elapsedInStep
        bool resetStepElapsed = false;
        bool recordSetpoints = false; // from activeStepIndex on, after any read-back
        bool drawOverlay = false;
        bool replot = false;
        bool showStopAgain = false; // soldering: the stop icon once more
    };

    explicit RunMonitor(Mode mode) : mode(mode) {}

    Poll onStatus(const StatusReply& status, bool busy, int lastHighlightRow) const;
    AfterSample afterSample(const StatusReply& status, int sampleCount, bool profileStale) const;

    // Seconds spent in the current step from the station's time left (its low byte); nothing
    // when the step lies outside the profile's entries. May be negative.
    static std::optional<int> elapsedInStep(const ProfileData& profile, int currentStep,
                                            quint16 timeLeft);

private:
    Mode mode;
};
