#pragma once

// Looks at the window's station from a test, on the station's own thread: what the operator
// cannot see directly (is the poll running, is the port open), asked in turn with the window's
// requests, so the answer comes after everything the window asked before it.
#include "station/stationthread.h"

#include <QList>
#include <QTest>
#include <QTimer>
#include <optional>

// The poll timer as the station runs it.
struct PollState {
    bool active = false;
    int intervalMs = 0;
};

// Runs work on the station's thread after the requests asked before it and waits for the
// answer; none when it did not come within timeoutMs.
template <class R>
std::optional<R> askStation(StationThread* station, std::function<R(Station&)> work,
                            int timeoutMs = 20000)
{
    std::optional<R> answer;
    station->run<R>(StationThread::Lane::Operator, std::move(work),
                    [&answer](const R& r) { answer = r; });
    (void)QTest::qWaitFor([&answer] { return answer.has_value(); }, timeoutMs);
    return answer;
}

// The station's poll timer is its only repeating timer (the tick's hold limit is single-shot);
// before the poll was ever switched on there is none.
inline PollState pollState(StationThread* station)
{
    return askStation<PollState>(station,
                                 [](Station& s) {
                                     PollState state;
                                     for (QTimer* timer : s.findChildren<QTimer*>(
                                              QString(), Qt::FindDirectChildrenOnly)) {
                                         if (!timer->isSingleShot())
                                             state = {timer->isActive(), timer->interval()};
                                     }
                                     return state;
                                 })
        .value_or(PollState{});
}

// The station's end of the line is open.
inline bool portOpen(StationThread* station)
{
    return askStation<bool>(station, [](Station& s) { return s.isOpen(); }).value_or(false);
}

// The link supervision as the station keeps it; the window's copy follows the verdicts of the
// exchanges, so it has not seen the count of a tick that ended after its last exchange.
inline LinkSupervision stationSupervision(StationThread* station)
{
    return askStation<LinkSupervision>(station, [](Station& s) { return s.supervision(); })
        .value_or(LinkSupervision{});
}
