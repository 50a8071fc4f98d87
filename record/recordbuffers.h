#pragma once

#include "profile/profilemodel.h"
#include "station/statusreply.h"

#include <QtGlobal>

constexpr int kRecordCapacity = 7600; // index 0 never holds a sample: 7599 samples fit
constexpr int kMaxSample = kRecordCapacity - 1;
constexpr int kOverlaySteps = 15;

// The samples of the current or most recent run, in seven parallel fixed-size channels.
struct RecordBuffers {
    double timeSec[kRecordCapacity] = {};
    double boardTemp[kRecordCapacity] = {};
    double bottomTemp[kRecordCapacity] = {};
    int topPower[kRecordCapacity] = {};
    int bottomPower[kRecordCapacity] = {};
    int runFlag[kRecordCapacity] = {};
    int stepIndex[kRecordCapacity] = {};

    int sampleCount = 1;     // index of the last stored sample
    int reportRowCount = 0;  // how many samples a report saves
    quint64 appendCount = 0; // samples stored since start: tells a saved run from a newer one

    // Setpoint each step regulates on (stepSetpoints); 0 where it regulates none. A report
    // reads them for its rows.
    double jobBoard[kOverlaySteps] = {};
    double jobBottom[kOverlaySteps] = {};

    // Set once a run has filled every entry; further samples keep replacing the last one.
    bool full = false;
    // The next sample opens a run at index 1 whatever its time (after an idle poll or a
    // restart); only a run in progress compares times.
    bool runStarting = true;

    // Stores one status sample; returns the new sampleCount.
    int append(const StatusReply& status);
    // sampleCount = 1 and timeSec[1] = 65535, so the next sample lands at index 1.
    void restartRecording();
    // The station reported idle: sampleCount = 1 and the next sample opens a new run at index 1.
    // The samples of the run that ended stay, so it can still be saved.
    void idleReset();
    // Zeroes entries 1..7599 of the time and temperature channels.
    void clearTemperatures();
    // The setpoints of the profile's steps from firstStep on (clamped to 0..15) replace the
    // recorded ones; a step that regulates no temperature keeps its earlier entry.
    void takeSetpoints(const ProfileData& profile, int firstStep);
    // Forgets the run: every channel and setpoint zero, no report rows, the next sample at 1.
    void clear();
};
