#pragma once

#include "profile/profilemodel.h"
#include "record/alarms.h"
#include "record/recordbuffers.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The journal of the run being recorded (format: journalformat.h), one file per run in a folder
// the caller names. Every call returns at once: the line is formatted here and handed to a
// writer thread of the journal's own, which writes each line as soon as it gets it (a crash or
// kill loses at most the line being written) and syncs the file to the disk every
// kSyncIntervalMs and at the run's end (a power cut loses at most those last seconds). The
// caller's thread never waits for the disk: not for the folder, the file, a write or a sync.
//
// When the folder cannot take the file or a write fails (a full disk, a read-only folder), the
// journal stops writing for the rest of the run, says so once (failed(), state()) and the run
// goes on in memory.
class RunJournal : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSyncIntervalMs = 2000;

    enum class State {
        Idle,    // no run started, or the last one finished
        Writing, // a run is being journaled
        Failed,  // the run goes on without a journal
    };

    // Told on the writer thread after each sync, with the size of the file it made durable: what
    // a power cut would leave (the tests watch it; no sync shows in the file itself).
    using SyncWatch = std::function<void(qint64 syncedBytes)>;

    explicit RunJournal(const QString& folder, QObject* parent = nullptr);
    RunJournal(const QString& folder, SyncWatch synced, QObject* parent = nullptr);
    // Writes what it was given and closes the file; an unfinished run gets no end mark, so it is
    // found as one at the next start.
    ~RunJournal() override;

    // A new journal for a run (a run still open is closed without an end mark); an invalid start
    // counts as now. Its first sample is normally entry 1; entries before the first one recorded
    // are taken from the record then.
    void start(const QDateTime& startedAt, const QString& profileName, const ProfileData& profile,
               int reportStep);
    // What changed since it was last written goes in; the same values again write nothing.
    void noteProfile(const QString& profileName, const ProfileData& profile);
    void noteReportStep(int step);
    void noteSetpoints(const RecordBuffers& record);
    // The sample just stored at `index` (RecordBuffers::append's result), with the setpoints
    // when they changed.
    void recordSample(const RecordBuffers& record, int index);
    // The link's outage inside the run, kept in the run as a marked gap.
    void linkLost(const QDateTime& at = QDateTime::currentDateTime());
    void linkRestored(const QDateTime& at = QDateTime::currentDateTime());
    // An alarm raised or cleared during the run.
    void noteAlarm(const AlarmEvent& event, const QDateTime& at = QDateTime::currentDateTime());
    // The run ended: the setpoints when they changed, the end mark, a sync, the file closed.
    void finish(const RecordBuffers& record, const QDateTime& at = QDateTime::currentDateTime());
    // Removes the last run's file once it is written and closed: for after its report was
    // written. Also the file of a run whose journal failed.
    void discard();

    State state() const;
    // For the operator, once the journal failed: why, and that the run goes on in memory.
    QString failureText() const;
    // The file of the current or last run; empty until the writer made it, or when it could not.
    QString path() const;
    // Waits until everything handed over is written (tests, the benchmark); false on timeout.
    bool waitWritten(int msecs = 30000) const;

signals:
    // Once per run, on this object's thread.
    void failed(const QString& text);

private:
    struct Writer;

    void post(const QByteArray& line);
    void writeSetpointsIfChanged(const RecordBuffers& record);
    void writeEntry(const RecordBuffers& record, int index);
    void reportFailure(quint64 run);

    std::unique_ptr<Writer> writer;
    quint64 run = 0; // this object's thread only, like the values below
    bool running = false;
    bool reported = false;
    int lastIndex = 0; // entry of the last sample journaled; 0 before the first
    QString name;
    ProfileData profile;
    int step = 0;
    double jobBottom[kOverlaySteps] = {};
    double jobBoard[kOverlaySteps] = {};
};
