#pragma once

#include "link/frame.h"
#include "link/linksupervision.h"
#include "link/serialline.h"
#include "station/callhandover.h"
#include "station/stationcommands.h"
#include "station/statusreply.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

// The station's list of stored profiles as one check read it.
struct StationListCheck {
    bool answered = false; // the list variable arrived; nothing else was asked otherwise
    int count = 0;         // stored profiles the station reports
    int state = 0;         // 1: the station changed its list; 2 and 3: it is busy with it
    bool reread = false;   // the entries were read (and the list variable reset)
    // entries[p - 1]: the entry at position p; empty when its reply did not arrive.
    QVector<std::optional<StationListEntry>> entries;
};

// A profile read from the station: the header's name arrives even when steps do not.
struct StationProfileRead {
    bool complete = false; // the header and every step arrived
    bool named = false;    // the header arrived
    QString name;
    ProfileData profile;
};

// A profile sent block by block: blocksTaken counts the header as one.
struct StationProfileWrite {
    bool sent = false; // every block was taken
    int blocksTaken = 0;
    int slot = 0;        // a store: the slot asked for or given by the station; 0 without one
    bool stored = false; // a store: the store command was answered
};

// Long station work, for the progress the window shows.
enum class StationWork { ListRead, ProfileRead, ProfileWrite };

// The station at the other end of one serial line. It owns the line, the frame buffer, the
// commands, the link supervision and the poll timer, and lives on a thread of its own
// (StationThread), where every exchange is plain blocking code: whatever the line does, the
// thread that asked never waits. Requests run one at a time in the order they came. A poll
// tick reads the status; while the tick is held (setHoldTicks), only its follow-ups (Lane::Tick)
// run, so the operator's requests come between two ticks and never inside one. Every member is
// called on the station's thread.
class Station : public QObject
{
    Q_OBJECT

public:
    enum class Lane {
        Operator, // in turn, between ticks
        Tick,     // a follow-up of the tick in progress, ahead of the operator's requests
    };

    explicit Station(QObject* parent = nullptr);
    ~Station() override;

    // From any thread: runs call on the station's thread, calls in the order posted.
    void post(std::function<void()> call);

    // Queues a request; it runs when its turn comes, with the line at its disposal.
    void submit(Lane lane, std::function<void()> request);

    // Line and poll settings.
    bool openPort(const QString& device);
    void closePort();
    bool isOpen() const { return line.isOpen(); }
    void setPolling(bool on, int intervalMs);
    void resetLink(); // the poll was switched off: the next start counts its ticks from 0
    void pollNow();   // one tick at the next turn, as the timer's
    void setHoldTicks(bool on);
    // The follow-ups of that tick are all asked: it ends after them. A stale id is ignored, and
    // a held tick that gets no follow-up for kTickHoldLimitMs ends by itself, so a window that
    // lost track of it never stops the poll.
    void endTick(quint64 tick);
    static constexpr int kTickHoldLimitMs = 5000;
    void setDiagnostics(bool on) { diagnostics = on; }
    void setMaxListEntries(int n) { maxListEntries = n; }
    // Finishes the requests already asked (no more polls), then closes the line.
    void shutDown();

    // What requests do, on the station's thread.
    StationCommands& commands() { return stationCommands; }
    const LinkSupervision& supervision() const { return link; }
    StationListCheck checkList(bool refreshPending);
    // Into a copy of base: with FailedStep::Skipped a step that does not arrive keeps base's.
    StationProfileRead readStoredProfile(int slot, const ProfileData& base);
    StationProfileRead readWorkingProfile(const ProfileData& base);
    StationProfileWrite writeWorkingProfile(const ProfileData& profile, const QByteArray& name6,
                                            quint8 checkCode);
    // Into the slot given, or a new one the station hands out when slot is 0.
    StationProfileWrite storeProfile(int slot, const ProfileData& profile, const QByteArray& name6,
                                     quint8 checkCode);

signals:
    void logText(const QString& text); // the diagnostics log, while diagnostics are on
    // Each exchange's verdict with the link's state after it.
    void judged(const LinkVerdict& verdict, const LinkSupervision& state);
    void progress(StationWork work, int k, int n);
    // A tick's status poll. With ticks held and a valid status, the tick waits for endTick(tick).
    void polled(quint64 tick, const std::optional<StatusReply>& status);
    void tickEnded(quint64 tick);
    // The link's state after a tick was counted or the poll was reset.
    void linkState(const LinkSupervision& state);
    // The device of the open port went away; the port is closed.
    void portVanished(const QString& device);

private:
    Q_INVOKABLE void runPosted();
    bool exchange(quint8* buf, int expectedLength);
    void schedule();
    void runNext();
    void poll();
    void finishTick();

    SerialLine line;
    quint8 frameBuf[kFrameBufSize] = {};
    LinkSupervision link;
    StationCommands stationCommands{frameBuf, [this](quint8* buf, int expectedLength) {
                                        return exchange(buf, expectedLength);
                                    }};
    QTimer* pollTimer = nullptr;
    QTimer* holdLimit = nullptr;
    CallHandOver inbox; // calls from other threads
    std::deque<std::function<void()>> operatorQueue;
    std::deque<std::function<void()>> tickQueue;
    bool scheduled = false;
    bool pollDue = false; // a tick waits its turn in the queue
    int pollEpoch = 0;    // moves on when the poll is switched off: a waiting tick is dropped
    bool holdTicks = false;
    bool tickOpen = false;
    bool shuttingDown = false;
    quint64 tickId = 0;
    bool diagnostics = false;
    int maxListEntries = 50;
};

Q_DECLARE_METATYPE(StationListCheck)
Q_DECLARE_METATYPE(StationProfileRead)
Q_DECLARE_METATYPE(StationProfileWrite)
Q_DECLARE_METATYPE(StationWork)
Q_DECLARE_METATYPE(LinkVerdict)
Q_DECLARE_METATYPE(LinkSupervision)
Q_DECLARE_METATYPE(std::optional<StatusReply>)
