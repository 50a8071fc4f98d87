#pragma once

#include "profile/profilemodel.h"
#include "record/alarms.h"
#include "record/recordbuffers.h"

// What the alarm rules are given for a recorded sample of the run: its readings, the board
// setpoint the recording holds for its step, the step's time in the profile and how long the
// step's timer has counted. That count is kept here from the run time, from the first sample
// that saw the step's timer count: the station's time left is asked only in recorder mode, and
// it never tells a step that overruns (it stops at 0).
class AlarmFeed
{
public:
    AlarmSample sampleAt(const RecordBuffers& record, int index, const ProfileData& profile);
    // A new run: no step counted yet.
    void reset();

private:
    int countedStep = 0;    // 1-based step whose timer was seen counting, 0 none
    double countFrom = 0.0; // the run time it was first seen counting
    double lastTime = 0.0;  // the run time of the sample before
};
