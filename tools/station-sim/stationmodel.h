#pragma once

#include "stationfaults.h"
#include "stationprofile.h"
#include "stationrun.h"

#include "station/statusreply.h"

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <deque>
#include <mutex>
#include <optional>

// Status fields a test can pin, overriding the running model until cleared.
struct StatusOverride {
    std::optional<int> boardTemp;
    std::optional<int> bottomTemp;
    std::optional<int> bottomPower;
    std::optional<int> topPower;
    std::optional<int> statusBits;
    std::optional<int> timeWord;
};

// The simulated station: answers one request frame with one reply frame, keeps the stored
// profiles and the working profile, and runs a profile on a clock that the owner moves with
// advance(). Every public member is thread-safe, so a server thread and a test may share one.
//
// Requests that fail their CRC, are cut short or carry len above 9 get no reply. Commands the
// station does not know get an empty reply (3 bytes) with their own code. Missing payload bytes
// of a known command read as 0; the reply always has the length of the command table.
class StationModel
{
public:
    static constexpr int kMaxRequestPayload = 9;
    static constexpr int kLogCapacity = 100000; // oldest requests are dropped beyond this

    StationModel();

    // Reply length in bytes for a command code (3 for codes the station does not know).
    static int replyLength(quint8 cmd);

    // One exchange: the reply bytes (empty for silence), faults applied.
    QByteArray handleRequest(const QByteArray& request);

    // Moves the station's clock on by ms milliseconds.
    void advance(qint64 ms);

    // Run control as the station's own buttons would do it.
    void startRun();
    void stopRun();
    bool isRunning() const;
    int timeLeftSeconds() const;

    // The status as the next 0x00 reply will carry it (overrides applied).
    StatusReply status() const;
    void setStatusOverride(const StatusOverride& fields);
    void clearStatusOverride();
    void setTemperatures(double board, double bottom);

    QVector<StationProfile> storedProfiles() const;
    void setStoredProfiles(const QVector<StationProfile>& profiles);
    StationProfile workingProfile() const;
    void setWorkingProfile(const StationProfile& profile);
    int listState() const;
    void setListState(int state);

    // Station variables. Variable 3 (count, list state) and 13 (time left) follow the station;
    // setVariable pins any variable to a value until releaseVariable.
    quint16 variable(quint16 number) const;
    void setVariable(quint16 number, quint16 value);
    void releaseVariable(quint16 number);

    // Faults for the next `replies` replies (FaultPlan::kUntilCleared: until cleared).
    void setFault(Fault fault, int replies = 1);
    // Additionally a fault on every nth reply (n <= 0 turns it off).
    void setFaultEvery(Fault fault, int n);
    void clearFaults();

    // Every request frame received, in order, whether answered or not.
    QVector<QByteArray> requestLog() const;
    void clearRequestLog();

private:
    QByteArray answer(quint8 cmd, const quint8* p);
    QByteArray statusPayload() const;
    StatusReply statusLocked() const;
    quint16 variableLocked(quint16 number) const;
    void writeVariable(quint16 number, quint16 value);
    int findSlot(quint8 slot) const;
    quint8 freeSlot() const;

    mutable std::mutex m_mutex;
    StationRun m_run;
    QVector<StationProfile> m_stored;
    StationProfile m_working;
    int m_listState = 0;
    QHash<quint16, quint16> m_variables;
    QHash<quint16, quint16> m_pinned;
    StatusOverride m_override;
    FaultPlan m_faults;
    std::deque<QByteArray> m_log;
};
