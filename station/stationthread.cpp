/*
 * Runs one Station on a thread of its own and carries requests from the window's thread to it and
 * results back. A request made through run gets a fresh id in `pending`, and its work is posted to
 * the station's thread and submitted there on a lane. The work's result returns through `outbox`
 * to runPostedBack, which calls deliver; deliver runs the stored callback and then forgets it.
 * Settings such as polling or tick holding go through post alone, so they carry no id and no
 * result. The destructor posts the shutdown to the station's thread, waits for that thread to end
 * and only then settles the outbox.
 */
#include "stationthread.h"

namespace
{

// Every type here is carried by a station signal that crosses threads, and Qt can queue such an
// argument only once its meta-type is registered; registering again for a second StationThread is
// harmless.
void registerTypes()
{
    qRegisterMetaType<StationListCheck>();
    qRegisterMetaType<StationProfileRead>();
    qRegisterMetaType<StationProfileWrite>();
    qRegisterMetaType<StationWork>();
    qRegisterMetaType<LinkVerdict>();
    qRegisterMetaType<LinkSupervision>();
    qRegisterMetaType<std::optional<StatusReply>>();
}

} // namespace

StationThread::StationThread(QObject* parent) : QObject(parent)
{
    registerTypes();
    // The station has no parent because Qt moves only parentless objects to another thread.
    station = new Station;
    station->moveToThread(&thread);
    // Each station signal is connected to the same-named signal of this object. The station lives
    // on the other thread, so the automatic connection is queued, and each re-emit happens on this
    // object's thread.
    connect(station, &Station::logText, this, &StationThread::logText);
    connect(station, &Station::judged, this, &StationThread::judged);
    connect(station, &Station::progress, this, &StationThread::progress);
    connect(station, &Station::polled, this, &StationThread::polled);
    connect(station, &Station::tickEnded, this, &StationThread::tickEnded);
    connect(station, &Station::linkState, this, &StationThread::linkState);
    connect(station, &Station::portVanished, this, &StationThread::portVanished);
    thread.setObjectName(QStringLiteral("station"));
    // The thread starts only after the move and the connections, so the station's first event
    // already finds them in place.
    thread.start();
}

StationThread::~StationThread()
{
    // The line is closed on the thread that opened it; the last requests' results are dropped.
    // The station goes on its own thread too, as the thread finishes.
    post([s = station] {
        s->shutDown();
        s->deleteLater();
        QThread::currentThread()->quit();
    });
    // Blocks the window's thread until the station's thread has quit, so no new result can reach
    // the outbox after this line.
    thread.wait();
    // The outbox is settled only once the station's thread is over, so nothing can be handed to it
    // afterwards.
    outbox.settle();
    station = nullptr;
}

void StationThread::postBack(std::function<void()> call)
{
    // Each call handed over is paired with a queued invocation of runPostedBack by name, which is
    // why that method is Q_INVOKABLE. Each invocation takes the oldest call, so calls run in the
    // order they were handed over.
    outbox.hand(std::move(call), this, "runPostedBack");
}

void StationThread::runPostedBack()
{
    outbox.runOldest();
}

void StationThread::deliver(quint64 id, const std::any& result)
{
    // An id with no entry in `pending` is ignored.
    const auto found = pending.find(id);
    if (found == pending.end())
        return;
    // The callback is moved out and erased before it runs. A done that starts a new request adds
    // to `pending` while it runs, and pendingRequests already leaves this request out.
    const std::function<void(const std::any&)> done = std::move(found->second);
    pending.erase(found);
    done(result);
}

void StationThread::openPort(const QString& device, Done<bool> done)
{
    run<bool>(
        Lane::Operator, [device](Station& s) { return s.openPort(device); }, std::move(done));
}

void StationThread::closePort(Done<bool> done)
{
    // closePort has no result of its own; it always reports true, so it fits run<bool> and its
    // done marks the point where the close has run.
    run<bool>(
        Lane::Operator,
        [](Station& s) {
            s.closePort();
            return true;
        },
        std::move(done));
}

void StationThread::setPolling(bool on, int intervalMs)
{
    // post bypasses the lanes and `pending`, so setPolling and the settings after it never show up
    // in pendingRequests and have no done.
    post([s = station, on, intervalMs] { s->setPolling(on, intervalMs); });
}

void StationThread::resetLink()
{
    post([s = station] { s->resetLink(); });
}

void StationThread::pollNow()
{
    post([s = station] { s->pollNow(); });
}

void StationThread::setHoldTicks(bool on)
{
    post([s = station, on] { s->setHoldTicks(on); });
}

void StationThread::endTick(quint64 tick)
{
    post([s = station, tick] { s->endTick(tick); });
}

void StationThread::setDiagnostics(bool on)
{
    post([s = station, on] { s->setDiagnostics(on); });
}

void StationThread::setMaxListEntries(int n)
{
    post([s = station, n] { s->setMaxListEntries(n); });
}

void StationThread::readStatus(Lane lane, Done<std::optional<StatusReply>> done)
{
    // The lane comes from the caller here, while the commands that change stored or working
    // profiles always use the Operator lane.
    run<std::optional<StatusReply>>(
        lane, [](Station& s) { return s.commands().readStatus(); }, std::move(done));
}

void StationThread::readVariable(Lane lane, quint16 number, Done<std::optional<quint16>> done)
{
    run<std::optional<quint16>>(
        lane, [number](Station& s) { return s.commands().readVariable(number); }, std::move(done));
}

void StationThread::checkList(Lane lane, bool refreshPending, Done<StationListCheck> done)
{
    // refreshPending is captured by value when the request is made, so a later change to the
    // caller's flag does not alter a request already queued.
    run<StationListCheck>(
        lane, [refreshPending](Station& s) { return s.checkList(refreshPending); },
        std::move(done));
}

void StationThread::readStoredProfile(int slot, const ProfileData& base,
                                      Done<StationProfileRead> done)
{
    // slot and base are captured by value into the lambda, so the work on the station's thread
    // uses its own copies of them.
    run<StationProfileRead>(
        Lane::Operator, [slot, base](Station& s) { return s.readStoredProfile(slot, base); },
        std::move(done));
}

void StationThread::readWorkingProfile(Lane lane, const ProfileData& base,
                                       Done<StationProfileRead> done)
{
    run<StationProfileRead>(
        lane, [base](Station& s) { return s.readWorkingProfile(base); }, std::move(done));
}

void StationThread::writeWorkingProfile(const ProfileData& profile, const QByteArray& name6,
                                        quint8 checkCode, Done<StationProfileWrite> done)
{
    run<StationProfileWrite>(
        Lane::Operator,
        [profile, name6, checkCode](Station& s) {
            return s.writeWorkingProfile(profile, name6, checkCode);
        },
        std::move(done));
}

void StationThread::storeProfile(int slot, const ProfileData& profile, const QByteArray& name6,
                                 quint8 checkCode, Done<StationProfileWrite> done)
{
    run<StationProfileWrite>(
        Lane::Operator,
        [slot, profile, name6, checkCode](Station& s) {
            return s.storeProfile(slot, profile, name6, checkCode);
        },
        std::move(done));
}

void StationThread::removeStored(int slot, Done<bool> done)
{
    run<bool>(
        Lane::Operator, [slot](Station& s) { return s.commands().remove(slot); }, std::move(done));
}

void StationThread::runControl(bool start, Done<bool> done)
{
    run<bool>(
        Lane::Operator, [start](Station& s) { return s.commands().runControl(start); },
        std::move(done));
}
