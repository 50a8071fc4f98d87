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

// A status reply `seconds` into a run in `step`, its step timer counting or not, with board,
// bottom-heater and power readings that change from second to second.
inline StatusReply statusAt(int seconds, int step, bool counting = true)
{
    StatusReply s;
    s.timeWord = quint16(2 * seconds);
    s.boardTemp = quint16(40 + seconds % 211);
    s.bottomTemp = quint16(55 + seconds % 197);
    s.topPowerRaw = quint8(seconds % 17);
    s.bottomPowerRaw = quint8((3 * seconds) % 17);
    s.statusBits = quint8((counting ? 0x40 : 0) | step);
    return s;
}
