/*
 * Turns one recorded sample into an AlarmSample for the alarm rules. It reads the readings, the
 * step, the recorded board setpoint and the step's profile time. It also keeps, across calls, the
 * run time at which the current step's timer was first seen counting, which gives stepElapsed.
 * reset() must come before a new run's first sample.
 */
#include "alarmfeed.h"

#include <algorithm>

AlarmSample AlarmFeed::sampleAt(const RecordBuffers& record, int index, const ProfileData& profile)
{
    AlarmSample s;
    // An out-of-range index returns an idle sample (step 0) and leaves the counting state
    // untouched.
    if (index < 1 || index > kMaxSample)
        return s;
    s.time = record.timeSec[index];
    s.board = record.boardTemp[index];
    s.topPower = record.topPower[index];
    s.bottomPower = record.bottomPower[index];
    const int stepIndex = record.stepIndex[index];
    // The stored index is 0-based, so -1 gives step 0, which is idle.
    s.step = stepIndex + 1;
    s.stepRunning = record.runFlag[index] == 1;
    if (stepIndex >= 0 && stepIndex < kOverlaySteps)
        s.boardSetpoint = std::max(0.0, record.jobBoard[stepIndex]);
    if (stepIndex >= 0 && stepIndex < std::min<int>(profile.stepCount, kMaxSteps))
        s.stepDuration = profile.steps[stepIndex].duration;

    // A run time going back is a new run, whose idle polls the link did not carry.
    if (s.step != countedStep || s.time < lastTime) {
        // When a step first shows up with its timer stopped, nothing is counted, so the first
        // running sample restarts the count. Step 2 seen stopped at t=10 and running at t=12 gives
        // elapsed 0 then, and 8 at t=20.
        countedStep = s.stepRunning ? s.step : 0;
        countFrom = s.time;
    }
    if (s.stepRunning)
        s.stepElapsed = s.time - countFrom;
    lastTime = s.time;
    return s;
}

void AlarmFeed::reset()
{
    countedStep = 0;
    countFrom = 0.0;
    lastTime = 0.0;
}
