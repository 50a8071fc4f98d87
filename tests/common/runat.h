#pragma once

#include "station/runmonitor.h"

// Leaves the run as a recorder's poll of `step` (0: idle) at `seconds` of the run does, then
// `elapsed` seconds into the step, for a test that draws or reports a run without the station.
inline void runAt(RunMonitor& run, int step, int seconds, int elapsed = 0)
{
    StatusReply status;
    status.statusBits = quint8(step & 0x0F);
    status.timeWord = quint16(seconds * 2);
    run.onStatus(status, RunMonitor::Mode::Registrator);
    run.setStepElapsed(elapsed);
}
