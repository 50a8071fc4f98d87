#pragma once

#include "stationfaults.h"
#include "stationprofile.h"
#include "stationrun.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// The fields of a status reply (payload of 0x00) as the station fills them.
struct StationStatus {
    quint16 boardTemp = 0;
    quint16 bottomTemp = 0;
    quint8 bottomPowerRaw = 0;
    quint8 topPowerRaw = 0;
    quint8 signalCode = 0;
    quint8 statusBits = 0; // 7: fan, 6: step timer counting, 0..3: step
    quint16 timeWord = 0;  // run time in half-seconds

    int currentStep() const { return statusBits & 0x0F; }
    int runSeconds() const { return timeWord / 2; }
};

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
// A request that fails its CRC, is cut short, carries len above 9 or a len that is not its
// command's gets no reply and is counted as malformed. Commands the station does not know get
// an empty reply (3 bytes) with their own code. A header block written with a check code that
// does not match the blocks held is stored as received, counted and reported.
// How a station frames its replies where stations in the field may differ from this one: under
// a command byte of its own (the request's with its top bit turned over) and with spare payload
// bytes after what the command reads (as many as fit in 12).
struct ReplyDialect {
    bool ownCode = false;
    int spareBytes = 0;
    static constexpr quint8 kSpareByte = 0xE7;
};

class StationModel
{
public:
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
    StationStatus status() const;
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

    // Faults for the next `replies` requests (FaultPlan::kUntilCleared: until cleared), after
    // `after` sound ones.
    void setFault(Fault fault, int replies = 1, int after = 0);
    // Additionally a fault on every nth reply (n <= 0 turns it off).
    void setFaultEvery(Fault fault, int n);
    void clearFaults();

    // The reply framing of a station other than the default one.
    void setDialect(const ReplyDialect& dialect);
    ReplyDialect dialect() const;

    // Every request frame received, in order, whether answered or not (lost ones too).
    QVector<QByteArray> requestLog() const;
    void clearRequestLog();

    // Requests the station refused (see above), and header blocks whose check code did not
    // match the blocks held when it was checked: once all steps of the count were written
    // after the header, or at the next store, run start or block read if that comes first.
    int malformedRequests() const;
    int checkCodeMismatches() const;
    void clearCounts();
    // A line for every refused request and every mismatch, as the station reports them; the
    // sink (if set) gets each line as well, from the thread that handled the request.
    QStringList messages() const;
    void setMessageSink(std::function<void(const QString&)> sink);
    // Counts a request the line could not make sense of (cut short, len above 9).
    void noteMalformed(const QByteArray& bytes, const char* why);

private:
    QByteArray answer(quint8 cmd, const quint8* p);
    QByteArray statusPayload() const;
    StationStatus statusLocked() const;
    void report(const QString& line);
    void malformedLocked(const QByteArray& bytes, const char* why);
    void checkWorkingCodeLocked();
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
    ReplyDialect m_dialect;
    QByteArray m_lateBytes; // stray bytes of a Late reply, sent ahead of the next reply
    std::deque<QByteArray> m_log;
    int m_malformed = 0;
    int m_mismatches = 0;
    // Step blocks 1..15 written since the last header block (bit k), while a check is due.
    bool m_checkDue = false;
    quint32 m_writtenSteps = 0;
    QStringList m_messages;
    std::function<void(const QString&)> m_sink;
};
