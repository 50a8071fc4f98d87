#pragma once

#include "link/frame.h"
#include "link/linkfault.h"

#include <QtGlobal>

// What the window does after one transaction.
struct LinkVerdict {
    ReplyVerdict reply = ReplyVerdict::Valid; // how the transaction ended (replyVerdict)
    LinkFault fault = LinkFault::None;        // why it failed, for the operator
    bool fallBack = false; // first failure since a valid reply: the window goes offline, once
    bool restore = false;  // valid reply at tick 1, first of its tick: the chosen mode comes back

    bool valid() const { return reply == ReplyVerdict::Valid; }
    // No port, or no frame at all: the station is as good as gone. After a checksum error, or a
    // frame that was not the answer, it still answers, so less is switched off.
    bool stationGone() const
    {
        return reply == ReplyVerdict::NoPort || reply == ReplyVerdict::Short;
    }
};

// The link's state as the window sees it, and the verdict on each transaction. The poll timer
// drives it: a failure sets tickCount to 0, each tick adds 1, and a valid reply that finds 1
// there brings the window back, so the poll is the retry.
class LinkSupervision
{
public:
    int linkUp = 0;                // 1 after a valid reply, 0 after a failed one
    int linkFailCount = 0;         // 1 once the fall-back was done for this outage
    int tickCount = 0;             // poll ticks since the last failure or stop
    bool restoredThisTick = false; // one poll makes several exchanges; restore once per tick

    // Judges a transfer that received `received` bytes (-1: no port) into buf, now holding the
    // reply, and moves the state on. The state is final before the window applies the verdict:
    // the slots it calls read linkUp and linkFailCount.
    LinkVerdict judge(const quint8* buf, int received, int expectedLength);
    LinkVerdict judge(ReplyVerdict reply, LinkFault fault = LinkFault::None);

    void tick(); // one tick of the poll timer, after its poll
    void stop(); // the poll timer stopped: the next start counts from 0 again
};
