/*
 * Runs every exchange with the station one at a time, from calls queued into the event loop, with
 * requests waiting in two lanes. A poll opens a tick. While ticks are held, the tick lane's
 * follow-ups run ahead of the operator's requests until endTick, the hold limit or a failed read
 * closes the tick and advances the link's state. Exchanges, list checks and profile reads and
 * writes go through stationCommands and line, and they report verdicts, logs and progress by
 * signals.
 */
#include "station.h"

#include "link/exchangelog.h"

#include <QTimer>

Station::Station(QObject* parent) : QObject(parent) {}

Station::~Station() = default;

void Station::post(std::function<void()> call)
{
    // Each runPosted runs one handed call, the oldest.
    inbox.hand(std::move(call), this, "runPosted");
}

void Station::runPosted()
{
    inbox.runOldest();
}

void Station::submit(Lane lane, std::function<void()> request)
{
    // After shutDown a tick's follow-up is dropped. Operator requests are still queued, and
    // shutDown's drain runs them.
    if (shuttingDown && lane == Lane::Tick)
        return;
    (lane == Lane::Tick ? tickQueue : operatorQueue).push_back(std::move(request));
    schedule();
}

// The next request runs from the event loop, so requests posted meanwhile from other threads
// are queued first and a tick's follow-ups overtake the operator's requests.
void Station::schedule()
{
    // At most one runNext waits in the event loop, however many submits come before it runs.
    if (scheduled)
        return;
    scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before runNext so that a request submitted from inside the
            // running one can schedule again.
            scheduled = false;
            runNext();
        },
        Qt::QueuedConnection);
}

void Station::runNext()
{
    std::function<void()> request;
    if (tickOpen) {
        if (tickQueue.empty()) {
            // While a tick is open and its lane is empty, operator requests wait. No schedule
            // follows here, so the next submit or finishTick resumes the queue.
            holdLimit->start(); // endTick() or a follow-up comes
            return;
        }
        holdLimit->stop();
        request = std::move(tickQueue.front());
        tickQueue.pop_front();
    } else if (!tickQueue.empty()) {
        // Follow-ups of a tick that has ended already: they still run, ahead of the rest.
        request = std::move(tickQueue.front());
        tickQueue.pop_front();
    } else if (!operatorQueue.empty()) {
        request = std::move(operatorQueue.front());
        operatorQueue.pop_front();
    } else {
        return;
    }
    // Each request runs to its end before the next one is scheduled.
    request();
    schedule();
}

bool Station::openPort(const QString& device)
{
    return line.open(device);
}

void Station::closePort()
{
    line.close();
}

void Station::setPolling(bool on, int intervalMs)
{
    if (!pollTimer) {
        pollTimer = new QTimer(this);
        connect(pollTimer, &QTimer::timeout, this, &Station::pollNow);
    }
    if (on) {
        pollTimer->start(intervalMs);
        return;
    }
    pollTimer->stop();
    // Clearing pollDue lets the next timeout queue afresh. The new epoch makes a poll that is
    // already queued return without reading.
    pollDue = false;
    ++pollEpoch;
}

void Station::resetLink()
{
    link.stop();
    emit linkState(link);
}

// A tick takes its turn among the operator's requests; ticks due while it waits are one tick.
void Station::pollNow()
{
    // Ticks that fall due while a poll waits add nothing: with a 500 ms interval and an operator
    // request taking 1200 ms, the timeouts in between make no extra poll.
    if (pollDue || shuttingDown)
        return;
    pollDue = true;
    submit(Lane::Operator, [this, epoch = pollEpoch] {
        if (epoch != pollEpoch || shuttingDown)
            return; // the poll was switched off meanwhile
        pollDue = false;
        poll();
    });
}

void Station::setHoldTicks(bool on)
{
    holdTicks = on;
    // Turning the hold off closes an open tick at once.
    if (!on && tickOpen)
        finishTick();
}

void Station::endTick(quint64 tick)
{
    submit(Lane::Tick, [this, tick] {
        // The id keeps a late endTick from closing a newer tick: endTick(4) arriving after poll
        // opened tick 5 does nothing.
        if (tickOpen && tick == tickId)
            finishTick();
    });
}

void Station::poll()
{
    // The limit is created at the first poll, before any tick can be open, so finishTick always
    // finds it.
    if (!holdLimit) {
        holdLimit = new QTimer(this);
        holdLimit->setSingleShot(true);
        holdLimit->setInterval(kTickHoldLimitMs);
        connect(holdLimit, &QTimer::timeout, this, [this] {
            if (tickOpen)
                finishTick();
        });
    }
    tickOpen = true;
    ++tickId;
    const std::optional<StatusReply> status = stationCommands.readStatus();
    emit polled(tickId, status);
    // A failed read, or ticks that are not held, end the tick here. Otherwise the receivers of
    // polled queue follow-ups and endTick closes it.
    if (!status || !holdTicks)
        finishTick();
}

// The tick counts once its follow-ups are over: a valid reply at the next tick's poll brings
// the link back.
void Station::finishTick()
{
    tickOpen = false;
    holdLimit->stop();
    link.tick();
    emit linkState(link);
    emit tickEnded(tickId);
    schedule();
}

void Station::shutDown()
{
    shuttingDown = true;
    if (pollTimer)
        pollTimer->stop();
    // The drain runs every queued request in place, tick lane first. Queued polls see shuttingDown
    // and return, and operator requests submitted during the drain are run by the same loop.
    tickOpen = false;
    while (!tickQueue.empty() || !operatorQueue.empty()) {
        auto& queue = tickQueue.empty() ? operatorQueue : tickQueue;
        const std::function<void()> request = std::move(queue.front());
        queue.pop_front();
        request();
    }
    delete pollTimer;
    pollTimer = nullptr;
    delete holdLimit;
    holdLimit = nullptr;
    line.close();
}

bool Station::exchange(quint8* buf, int expectedLength)
{
    // The code is read before transact, which is handed the same buffer. The length sent is buf[1]
    // + 3, so buf[1] = 4 sends 7 bytes.
    const quint8 requestCode = buf[0];
    if (diagnostics && requestCode >= kFirstLoggedCode)
        emit logText(requestLogText(buf));
    LineNoise noise;
    const int received = line.transact(buf, buf[1] + 3, &noise);
    const QString vanished = line.takeVanished();
    if (!vanished.isEmpty())
        emit portVanished(vanished);
    const LinkVerdict verdict = link.judge(buf, received, expectedLength);
    if (diagnostics) {
        const QString text = noiseLogText(noise) + replyLogText(verdict.reply, buf, expectedLength);
        if (!text.isEmpty())
            emit logText(text);
    }
    emit judged(verdict, link);
    return verdict.valid();
}

StationListCheck Station::checkList(bool refreshPending)
{
    StationListCheck check;
    const std::optional<quint16> variable = stationCommands.readVariable(StationVar::ProfileList);
    if (!variable)
        return check;
    check.answered = true;
    // The low byte is the count and the high byte is the state: 0x0105 gives 5 entries in state 1,
    // which rereads.
    check.count = *variable & 0xFF;
    check.state = *variable >> 8;
    // State 1: the station changed its list; 2 and 3: it is busy with it, so even a pending
    // refresh waits.
    check.reread = check.state == 1 || (refreshPending && check.state != 2 && check.state != 3);
    if (!check.reread)
        return check;
    // Entries are numbered from 1 and capped at maxListEntries. The variable is written back as 0
    // only after a reread.
    const int listed = qMin(check.count, maxListEntries);
    for (int p = 1; p <= listed; ++p) {
        emit progress(StationWork::ListRead, p, listed);
        check.entries.append(stationCommands.readListEntry(p));
    }
    stationCommands.writeVariable(StationVar::ProfileList, 0);
    return check;
}

StationProfileRead Station::readStoredProfile(int slot, const ProfileData& base)
{
    StationProfileRead read;
    // Fields the read does not fill keep base's values. A failed selection returns base with
    // complete left false.
    read.profile = base;
    if (!stationCommands.selectStored(slot))
        return read;
    read.complete = stationCommands.readProfile(
        read.profile, FailedStep::EndsRead,
        [&read](const QString& name) {
            read.named = true;
            read.name = name;
        },
        [this](int k, int n) { emit progress(StationWork::ProfileRead, k, n); });
    return read;
}

StationProfileRead Station::readWorkingProfile(const ProfileData& base)
{
    StationProfileRead read;
    read.profile = base;
    // A step that does not arrive is skipped: the rest of the running profile still shows.
    read.complete = stationCommands.readProfile(read.profile, FailedStep::Skipped,
                                                [&read](const QString& name) {
                                                    read.named = true;
                                                    read.name = name;
                                                });
    return read;
}

StationProfileWrite Station::writeWorkingProfile(const ProfileData& profile,
                                                 const QByteArray& name6, quint8 checkCode)
{
    StationProfileWrite write;
    write.sent = stationCommands.writeProfile(
        profile, name6, checkCode,
        [this](int k, int n) { emit progress(StationWork::ProfileWrite, k, n); },
        &write.blocksTaken);
    return write;
}

StationProfileWrite Station::storeProfile(int slot, const ProfileData& profile,
                                          const QByteArray& name6, quint8 checkCode)
{
    if (slot == 0) {
        // Slot 0 asks the station for a new slot. Without one, a default-constructed write is
        // returned.
        const std::optional<int> given = stationCommands.newSlot();
        if (!given)
            return {};
        slot = *given;
    }
    StationProfileWrite write = writeWorkingProfile(profile, name6, checkCode);
    write.slot = slot;
    // The store is asked for only when the whole profile was sent.
    write.stored = write.sent && stationCommands.store(slot);
    return write;
}
