#pragma once

#include "station/station.h"

#include <QObject>
#include <QThread>
#include <any>
#include <functional>
#include <map>

// One Station on a thread of its own, reached from the thread that made this object (the
// window's): every call returns at once, the work is queued on the station's thread, and its
// result comes back as a call of `done` on this thread, in the order the requests ran, after
// the signals the work emitted. Nothing is shared between two of them, so a program can talk to
// two stations on two lines.
class StationThread : public QObject
{
    Q_OBJECT

public:
    template <class R> using Done = std::function<void(const R&)>;
    using Lane = Station::Lane;

    explicit StationThread(QObject* parent = nullptr);
    // Lets the request in progress and those already asked run, without their results, then
    // closes the line and ends the thread.
    ~StationThread() override;

    // Any work on the line; its result comes back through done. With no work of its own it
    // marks a point in the queue: done runs once the requests asked before it have run.
    template <class R> void run(Lane lane, std::function<R(Station&)> work, Done<R> done = {})
    {
        // The result travels as a copy; done itself never leaves this thread, so whatever it
        // holds (a busy cursor's scope, widgets) ends here too.
        const quint64 id = ++lastRequest;
        pending.emplace(id, [done = std::move(done)](const std::any& result) {
            if (done)
                done(std::any_cast<const R&>(result));
        });
        station->post([this, lane, work = std::move(work), id] {
            station->submit(lane, [this, work, id] {
                std::any result = work(*station);
                postBack([this, id, result = std::move(result)] { deliver(id, result); });
            });
        });
    }

    // Requests asked whose results have not come back yet.
    int pendingRequests() const { return int(pending.size()); }

    void openPort(const QString& device, Done<bool> done = {});
    void closePort(Done<bool> done = {});
    void setPolling(bool on, int intervalMs = 1000);
    void resetLink();
    void pollNow();
    void setHoldTicks(bool on);
    void endTick(quint64 tick);
    void setDiagnostics(bool on);
    void setMaxListEntries(int n);

    void readStatus(Lane lane, Done<std::optional<StatusReply>> done);
    void readVariable(Lane lane, quint16 number, Done<std::optional<quint16>> done);
    void checkList(Lane lane, bool refreshPending, Done<StationListCheck> done);
    void readStoredProfile(int slot, const ProfileData& base, Done<StationProfileRead> done);
    void readWorkingProfile(Lane lane, const ProfileData& base, Done<StationProfileRead> done);
    void writeWorkingProfile(const ProfileData& profile, const QByteArray& name6, quint8 checkCode,
                             Done<StationProfileWrite> done);
    void storeProfile(int slot, const ProfileData& profile, const QByteArray& name6,
                      quint8 checkCode, Done<StationProfileWrite> done);
    void removeStored(int slot, Done<bool> done = {});
    void runControl(bool start, Done<bool> done = {});

signals:
    // The station's signals, on this object's thread.
    void logText(const QString& text);
    void judged(const LinkVerdict& verdict, const LinkSupervision& state);
    void progress(StationWork work, int k, int n);
    void polled(quint64 tick, const std::optional<StatusReply>& status);
    void tickEnded(quint64 tick);
    // The link's state after a tick was counted or the poll was reset.
    void linkState(const LinkSupervision& state);
    void portVanished(const QString& device);

private:
    void post(std::function<void()> call) { station->post(std::move(call)); }
    // From the station's thread: runs call on this object's thread, calls in the order posted.
    void postBack(std::function<void()> call);
    Q_INVOKABLE void runPostedBack();
    void deliver(quint64 id, const std::any& result);

    QThread thread;
    Station* station = nullptr;
    quint64 lastRequest = 0;
    std::map<quint64, std::function<void(const std::any&)>> pending;
    CallHandOver outbox; // results and calls from the station's thread
};
