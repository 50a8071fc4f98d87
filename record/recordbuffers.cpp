/*
 * Stores station status samples in fixed parallel arrays from index 1. append picks the index. A
 * sample opens a run at 1 while runStarting is set. It advances one entry when its time is later
 * than the last stored one. Otherwise it overwrites the current entry. restartRecording and
 * idleReset rearm the next run. clear zeroes everything. takeSetpoints fills the per-step setpoint
 * tables a report reads.
 */
#include "recordbuffers.h"

#include <algorithm>

// Example: sampleCount 5, timeSec[5] = 12. t = 13 stores at 6. t = 12 overwrites entry 5. At 7599,
// a later time overwrites 7599 and sets full.
int RecordBuffers::append(const StatusReply& status)
{
    // sampleCount is also reset from outside (idle polls); never let it index outside 1..7599.
    const int i = qBound(1, sampleCount, kMaxSample);
    const double t = status.runSeconds();
    int n = i;
    // With runStarting set but sampleCount not 1, the times are compared as usual.
    if (runStarting && i == 1) {
        n = 1;
    } else if (t > timeSec[i]) {
        if (i < kMaxSample)
            n = i + 1;
        else
            full = true; // no room for a new entry: the last one stays current
    }
    if (n < kMaxSample)
        full = false;
    sampleCount = n;
    runStarting = false;

    timeSec[n] = t;
    boardTemp[n] = status.boardTemp;
    bottomTemp[n] = status.bottomTemp;
    topPower[n] = powerPercent(status.topPowerRaw);
    bottomPower[n] = powerPercent(status.bottomPowerRaw);
    runFlag[n] = status.stepRunning();
    stepIndex[n] = status.currentStep() - 1;

    // The first sample of a run drops the previous run's setpoints.
    if (n == 1) {
        std::fill(std::begin(jobBoard), std::end(jobBoard), 0.0);
        std::fill(std::begin(jobBottom), std::end(jobBottom), 0.0);
    }
    reportRowCount = n;
    ++appendCount;
    return n;
}

void RecordBuffers::restartRecording()
{
    sampleCount = 1;
    // The next sample overwrites this time, because runStarting forces it to index 1.
    timeSec[1] = 65535.0;
    full = false;
    runStarting = true;
}

void RecordBuffers::idleReset()
{
    sampleCount = 1;
    runStarting = true;
}

void RecordBuffers::clear()
{
    clearTemperatures();
    std::fill(std::begin(topPower), std::end(topPower), 0);
    std::fill(std::begin(bottomPower), std::end(bottomPower), 0);
    std::fill(std::begin(runFlag), std::end(runFlag), 0);
    std::fill(std::begin(stepIndex), std::end(stepIndex), 0);
    std::fill(std::begin(jobBoard), std::end(jobBoard), 0.0);
    std::fill(std::begin(jobBottom), std::end(jobBottom), 0.0);
    reportRowCount = 0; // appendCount goes on counting, so an earlier save never matches
    restartRecording();
}

void RecordBuffers::clearTemperatures()
{
    // Index 0 is left as it is.
    std::fill(timeSec + 1, timeSec + kRecordCapacity, 0.0);
    std::fill(boardTemp + 1, boardTemp + kRecordCapacity, 0.0);
    std::fill(bottomTemp + 1, bottomTemp + kRecordCapacity, 0.0);
}

void RecordBuffers::takeSetpoints(const ProfileData& profile, int firstStep)
{
    // Example: stepCount 20 and firstStep 3 give j = 3..14. Entries 0..2 keep their values.
    const int count = std::min<int>(profile.stepCount, kOverlaySteps);
    for (int j = std::clamp(firstStep, 0, kOverlaySteps); j < count; ++j) {
        const StepSetpoints setpoints = stepSetpoints(profile.steps[j]);
        if (setpoints.hasBottom)
            jobBottom[j] = setpoints.bottom;
        if (setpoints.hasBoard)
            jobBoard[j] = setpoints.board;
    }
}
