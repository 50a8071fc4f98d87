/*
 * Keeps a journal of the current run in a file of its own, so the run can be recovered. The
 * journal's thread formats header, sample, setpoint, alarm and link lines and queues them. A
 * Writer thread creates the file, appends the lines unbuffered and syncs them to disk about every
 * kSyncIntervalMs. Each start() raises a run number that tags every queued op, so the writer
 * ignores work for any run but the one whose file is open. A write or sync failure closes that
 * run's file, stores the system's reason under the mutex and reports it once on the owner's thread
 * through a queued call, after which that run's lines are no longer queued.
 */
#include "runjournal.h"

#include "record/journalformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace
{

// Whole values are written without decimals: 215.0 gives " 215". Any other value keeps 17
// significant digits, so a reader gets the same double back.
void addNumber(QByteArray& line, double value)
{
    line += ' ';
    // The recorded values are whole numbers; anything else keeps every digit.
    if (value == double(qint64(value)))
        line += QByteArray::number(qint64(value));
    else
        line += QByteArray::number(value, 'g', 17);
}

void addNumber(QByteArray& line, int value)
{
    line += ' ';
    line += QByteArray::number(value);
}

// Wall-clock times are written as milliseconds since the epoch, so the line depends on neither
// time zone nor locale.
QByteArray timeLine(const char* keyword, const QDateTime& at)
{
    return keyword + (' ' + QByteArray::number(at.toMSecsSinceEpoch())) + '\n';
}

// The name is percent-encoded from UTF-8, so spaces or line breaks in a profile name cannot split
// the line or its fields.
QByteArray nameLine(const QString& name)
{
    return QByteArray(Journal::kName) + ' ' + name.toUtf8().toPercentEncoding() + '\n';
}

QByteArray stepLine(int step)
{
    QByteArray line(Journal::kStep);
    addNumber(line, step);
    return line + '\n';
}

// At most kMaxSteps steps are written, even when stepCount is larger. After the count, each step
// gives nine numbers in the fixed order of the list below.
QByteArray profileLine(const ProfileData& profile)
{
    const int count = std::min<int>(profile.stepCount, kMaxSteps);
    QByteArray line(Journal::kProfile);
    addNumber(line, count);
    for (int i = 0; i < count; ++i) {
        const ProfileStep& s = profile.steps[i];
        for (const quint16 field : {s.bottomMode, s.bottomSetpoint, s.bottomRate, s.topMode,
                                    s.topSetpoint, s.topRate, s.fan, s.signalCode, s.duration})
            addNumber(line, int(field));
    }
    return line + '\n';
}

// EDQUOT exists only on some systems; where it does, an exceeded quota counts as a full disk for
// the failure message.
bool isNoSpace(int code)
{
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return code == ENOSPC;
}

} // namespace

// The writer thread and what it shares with the journal's thread (under `mutex`).
struct RunJournal::Writer {
    // Open carries the header bytes and the file's base name, Line and End carry bytes, and Close
    // and Remove carry only the run number.
    enum class Kind { Open, Line, End, Close, Remove };
    struct Op {
        Kind kind;
        quint64 run;
        QByteArray bytes;
        QString baseName; // Open: the file's name without suffix
    };

    Writer(RunJournal* owner, const QString& folder, SyncWatch synced)
        : owner(owner), folder(folder), synced(std::move(synced))
    {
        // A std::thread rather than a QThread: its join is one ThreadSanitizer sees.
        thread = std::thread([this] { loop(); });
    }
    // Setting quit lets the loop finish the ops already queued and then sync and close the current
    // file; join waits for this, so destroying the journal blocks until pending disk work is done.
    ~Writer()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        wake.notify_all();
        thread.join();
    }

    void push(Op op)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ops.push_back(std::move(op));
        }
        wake.notify_one();
    }

    void loop();
    void process(Op& op);
    void open(const Op& op);
    void write(quint64 run, const QByteArray& bytes);
    void sync(quint64 run);
    void close(quint64 run);
    void fail(quint64 run, int code, const QString& reason);

    RunJournal* const owner;
    const QString folder;
    const SyncWatch synced;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable wake; // ops waiting, or quit
    std::condition_variable idle; // no op waiting or in progress
    std::deque<Op> ops;
    // True while a taken batch is processed outside the lock, so waitWritten cannot return between
    // the swap and the writes.
    bool busy = false;
    bool quit = false;
    QString filePath;      // the file of the latest run opened
    QString failureReason; // the system's words for the latest failure
    bool failureNoSpace = false;
    std::atomic<quint64> failedRun{0}; // read without the lock to skip formatting lines

    // The writer thread's own.
    std::unique_ptr<QFile> file;
    // The run whose file is open; write, sync and close ignore any other run.
    quint64 fileRun = 0;
    bool dirty = false; // written since the last sync
    QElapsedTimer sinceSync;
};

// Sleeps while the queue is empty. When unsynced bytes exist, it wakes no later than the sync
// interval, so lines written just before a quiet spell still reach the disk. The lock is released
// around every disk call, so the journal's thread can keep queueing while the writer waits on the
// disk.
void RunJournal::Writer::loop()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        while (ops.empty() && !quit) {
            if (!dirty) {
                wake.wait(lock);
                continue;
            }
            // If the interval were 1000 ms and 300 ms had passed since the last sync, the wait
            // would be 700 ms unless an op arrived first.
            const qint64 left = kSyncIntervalMs - sinceSync.elapsed();
            if (left > 0) {
                wake.wait_for(lock, std::chrono::milliseconds(left));
                continue;
            }
            lock.unlock();
            sync(fileRun);
            lock.lock();
        }
        if (ops.empty())
            break;
        // The whole queue is taken at once, so a push never waits on disk work.
        std::deque<Op> taken;
        taken.swap(ops);
        busy = true;
        lock.unlock();
        // Lines queued while the disk was slow go out in one write.
        for (auto op = taken.begin(); op != taken.end(); ++op) {
            // Neighbouring Line ops of the same run are merged into the first one. The emptied
            // ones still reach process, where write skips empty bytes.
            if (op->kind == Kind::Line) {
                for (auto next = op + 1;
                     next != taken.end() && next->kind == Kind::Line && next->run == op->run;
                     ++next)
                    op->bytes += std::exchange(next->bytes, QByteArray());
            }
            process(*op);
        }
        // A steady stream of ops never leaves the queue empty, so the sync interval is also
        // checked after each batch.
        if (dirty && sinceSync.elapsed() >= kSyncIntervalMs)
            sync(fileRun);
        lock.lock();
        busy = false;
        // idle is signalled only when nothing new arrived during the batch; otherwise the next
        // pass signals it.
        if (ops.empty())
            idle.notify_all();
    }
    lock.unlock();
    // On quit, the current file gets a final sync and is closed.
    close(fileRun);
}

void RunJournal::Writer::process(Op& op)
{
    switch (op.kind) {
    case Kind::Open:
        // Whatever file is still open, even one of another run, is closed first, so only one file
        // is ever open.
        close(fileRun);
        open(op);
        break;
    case Kind::Line:
        write(op.run, op.bytes);
        break;
    case Kind::End:
        write(op.run, op.bytes);
        close(op.run);
        break;
    case Kind::Close:
        close(op.run);
        break;
    // The path is read under the lock because path() reads it from the journal's thread. The file
    // is removed only when it belongs to this run, so a run whose open failed removes nothing.
    case Kind::Remove: {
        close(op.run);
        QString path;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (fileRun == op.run)
                path = filePath;
        }
        if (!path.isEmpty())
            QFile::remove(path);
        break;
    }
    }
}

void RunJournal::Writer::open(const Op& op)
{
    // fileRun is taken even when the open fails below; with no file, write then drops this run's
    // lines.
    fileRun = op.run;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Cleared first, so path() never gives an earlier run's file while this one opens.
        filePath.clear();
    }
    QDir dir(folder);
    // errno is reset before each call, so the code read afterwards comes from that call; mkpath
    // succeeds on a folder that already exists.
    errno = 0;
    if (!QDir().mkpath(folder)) {
        const int code = errno;
        fail(op.run, code,
             QCoreApplication::translate("RunJournal", "Папка %1 недоступна")
                 .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // A new file of its own: a name taken (two runs in one second, another program) gets a number.
    for (int n = 1; n < 100; ++n) {
        const QString name =
            op.baseName + (n > 1 ? QStringLiteral("_%1").arg(n) : QString()) + Journal::kFileSuffix;
        if (QFileInfo::exists(dir.filePath(name)))
            continue;
        auto made = std::make_unique<QFile>(dir.filePath(name));
        errno = 0;
        // Unbuffered, so QFile holds no bytes of its own and a failed write shows at once rather
        // than at a later flush.
        if (!made->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            const int code = errno;
            if (QFileInfo::exists(dir.filePath(name)))
                continue;
            fail(op.run, code, made->errorString());
            return;
        }
        file = std::move(made);
        {
            std::lock_guard<std::mutex> lock(mutex);
            filePath = file->fileName();
        }
        sinceSync.start();
        // The header is the file's first write.
        write(op.run, op.bytes);
        return;
    }
    // When every name is taken, the failure is reported as a name that already exists.
    fail(op.run, EEXIST, QString::fromLocal8Bit(std::strerror(EEXIST)));
}

void RunJournal::Writer::write(quint64 run, const QByteArray& bytes)
{
    // Bytes for a run with no open file (its open failed, it was closed, or a newer run replaced
    // it) are dropped without a report.
    if (!file || fileRun != run || bytes.isEmpty())
        return;
    errno = 0;
    // Unbuffered: the bytes are in the system's hands when write() returns.
    if (file->write(bytes) != bytes.size()) {
        const int code = errno;
        fail(run, code, file->errorString());
        return;
    }
    dirty = true;
}

void RunJournal::Writer::sync(quint64 run)
{
    if (!file || fileRun != run || !dirty)
        return;
    // dirty is cleared and the timer restarted before the sync, so a failed sync is not retried;
    // fail closes the file instead.
    dirty = false;
    sinceSync.start();
#ifdef Q_OS_WIN
    // Both calls push the written data to the device. Only after that does synced get the file
    // size, as the amount known to be on disk; the callback runs on the writer thread.
    const bool done = ::_commit(file->handle()) == 0;
#else
    const bool done = ::fdatasync(file->handle()) == 0;
#endif
    const int code = errno;
    if (!done) {
        fail(run, code, QString::fromLocal8Bit(std::strerror(code)));
        return;
    }
    if (synced)
        synced(file->size());
}

void RunJournal::Writer::close(quint64 run)
{
    if (!file || fileRun != run)
        return;
    // The last sync runs before close. A failing sync resets file through fail, hence the check
    // before closing.
    sync(run);
    if (file)
        file->close();
    file.reset();
    dirty = false;
}

void RunJournal::Writer::fail(quint64 run, int code, const QString& reason)
{
    // Nothing more of this run is written; what is on disk stays for the reader.
    if (file && fileRun == run) {
        file->close();
        file.reset();
        dirty = false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A system error code is preferred to Qt's error string; a code of 0 keeps the reason
        // passed in.
        failureReason = code > 0 ? QString::fromLocal8Bit(std::strerror(code)) : reason;
        failureNoSpace = isNoSpace(code);
    }
    // Stored after the reason, so anyone who sees failedRun and then takes the mutex finds that
    // run's reason.
    failedRun = run;
    RunJournal* const to = owner;
    // The report runs later on the owner's thread, and reportFailure ignores it if another run has
    // started meanwhile.
    QMetaObject::invokeMethod(
        to, [to, run] { to->reportFailure(run); }, Qt::QueuedConnection);
}

RunJournal::RunJournal(const QString& folder, QObject* parent) : RunJournal(folder, {}, parent) {}

RunJournal::RunJournal(const QString& folder, SyncWatch synced, QObject* parent)
    : QObject(parent), writer(std::make_unique<Writer>(this, folder, std::move(synced)))
{
}

RunJournal::~RunJournal() = default;

void RunJournal::start(const QDateTime& runStart, const QString& profileName,
                       const ProfileData& profileData, int reportStep)
{
    // The file's name and the recovered report's are made from the start: never leave it out.
    const QDateTime startedAt = runStart.isValid() ? runStart : QDateTime::currentDateTime();
    // A run still being written is closed without an end line.
    if (running)
        writer->push({Writer::Kind::Close, run, {}, {}});
    // The new number makes the writer skip anything still queued for the previous run. It also
    // clears the failure seen by post and state(), since failedRun no longer matches.
    ++run;
    running = true;
    reported = false;
    lastIndex = 0;
    name = profileName;
    profile = profileData;
    step = reportStep;
    // Setpoints restart at zero, so the first nonzero setpoint in the record writes a job line.
    std::fill(std::begin(jobBottom), std::end(jobBottom), 0.0);
    std::fill(std::begin(jobBoard), std::end(jobBoard), 0.0);

    // The header goes out in the single Open op, so version, start time, name, report step and
    // profile are the file's first bytes.
    QByteArray header = Journal::kMagic + (' ' + QByteArray::number(Journal::kVersion)) + '\n';
    header += timeLine(Journal::kStart, startedAt);
    header += nameLine(name);
    header += stepLine(step);
    header += profileLine(profile);
    // The name has one-second resolution; two starts in the same second get a numbered suffix in
    // open.
    const QString baseName =
        QStringLiteral("run_") + startedAt.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    writer->push({Writer::Kind::Open, run, header, baseName});
}

void RunJournal::post(const QByteArray& line)
{
    // Lines are dropped, not kept for later, when no run is going or the current run has failed.
    if (running && writer->failedRun != run)
        writer->push({Writer::Kind::Line, run, line, {}});
}

void RunJournal::noteProfile(const QString& profileName, const ProfileData& profileData)
{
    if (!running)
        return;
    // After the header's copy, only changes are journalled.
    if (profileName != name) {
        name = profileName;
        post(nameLine(name));
    }
    if (!sameProfileData(profileData, profile)) {
        profile = profileData;
        post(profileLine(profile));
    }
}

void RunJournal::noteReportStep(int reportStep)
{
    if (!running || reportStep == step)
        return;
    step = reportStep;
    post(stepLine(step));
}

void RunJournal::noteSetpoints(const RecordBuffers& record)
{
    if (running)
        writeSetpointsIfChanged(record);
}

// A job line holds each step's bottom and board setpoints in pairs, and is written only when any
// of them differs from the last line written.
void RunJournal::writeSetpointsIfChanged(const RecordBuffers& record)
{
    if (std::equal(std::begin(jobBottom), std::end(jobBottom), std::begin(record.jobBottom)) &&
        std::equal(std::begin(jobBoard), std::end(jobBoard), std::begin(record.jobBoard)))
        return;
    QByteArray line(Journal::kJob);
    for (int k = 0; k < kOverlaySteps; ++k) {
        jobBottom[k] = record.jobBottom[k];
        jobBoard[k] = record.jobBoard[k];
        addNumber(line, jobBottom[k]);
        addNumber(line, jobBoard[k]);
    }
    post(line + '\n');
}

void RunJournal::writeEntry(const RecordBuffers& record, int index)
{
    QByteArray line(Journal::kSample);
    line.reserve(48);
    addNumber(line, index);
    addNumber(line, record.timeSec[index]);
    addNumber(line, record.boardTemp[index]);
    addNumber(line, record.bottomTemp[index]);
    addNumber(line, record.topPower[index]);
    addNumber(line, record.bottomPower[index]);
    addNumber(line, record.runFlag[index]);
    addNumber(line, record.stepIndex[index]);
    post(line + '\n');
}

void RunJournal::recordSample(const RecordBuffers& record, int index)
{
    // Sample indices start at 1; index 0 and indices past kMaxSample are ignored.
    if (!running || index < 1 || index > kMaxSample)
        return;
    // A journal started late takes the run's earlier entries from the record, so that its
    // report holds what the recording's does.
    if (lastIndex == 0) {
        // If the first sample the journal sees is index 40, entries 1 to 39 are written from the
        // record first, then 40.
        for (int i = 1; i < index; ++i)
            writeEntry(record, i);
    }
    writeEntry(record, index);
    lastIndex = index;
    // After the entry: a replayed entry 1 clears the setpoints, as the recording does.
    writeSetpointsIfChanged(record);
}

void RunJournal::linkLost(const QDateTime& at)
{
    // Link events go through post like any line, so they are dropped outside a run or after a
    // failure.
    post(timeLine(Journal::kLost, at));
}

void RunJournal::linkRestored(const QDateTime& at)
{
    post(timeLine(Journal::kBack, at));
}

void RunJournal::noteAlarm(const AlarmEvent& event, const QDateTime& at)
{
    // The rule word is picked from kAlarmRules by the kind's value, so the table must list one
    // word per kind in the enum's order; the assert checks only the count.
    static_assert(sizeof(Journal::kAlarmRules) / sizeof(Journal::kAlarmRules[0]) == kAlarmKinds,
                  "a journal word for every alarm rule");
    QByteArray line(event.raised ? Journal::kAlarm : Journal::kAlarmCleared);
    // The wall-clock time comes before the run time. Only a raised alarm carries its reason,
    // percent-encoded from UTF-8.
    line += ' ' + QByteArray::number(at.toMSecsSinceEpoch());
    addNumber(line, event.time);
    line += ' ';
    line += Journal::kAlarmRules[int(event.kind)];
    if (event.raised)
        line += ' ' + event.reason.toUtf8().toPercentEncoding();
    post(line + '\n');
}

void RunJournal::finish(const RecordBuffers& record, const QDateTime& at)
{
    if (!running)
        return;
    // The last setpoints go out before the end line. The end line travels as an End op, so the
    // writer writes it and closes the file in one step.
    writeSetpointsIfChanged(record);
    running = false;
    writer->push({Writer::Kind::End, run, timeLine(Journal::kEnd, at), {}});
}

void RunJournal::discard()
{
    // Remove closes this run's file and deletes it. running is cleared first, so any later posts
    // are dropped.
    running = false;
    writer->push({Writer::Kind::Remove, run, {}, {}});
}

RunJournal::State RunJournal::state() const
{
    // Failed takes precedence over Writing and stays after the run ends, until a new start raises
    // the run number; run 0 means no run has started.
    if (run != 0 && writer->failedRun == run)
        return State::Failed;
    return running ? State::Writing : State::Idle;
}

QString RunJournal::failureText() const
{
    std::lock_guard<std::mutex> lock(writer->mutex);
    // The disk-full wording replaces the system's words when the last failure's code was a
    // no-space error.
    if (writer->failureNoSpace)
        return tr("Недостаточно места на диске: журнал процесса не записывается, процесс "
                  "хранится только в памяти");
    return tr("%1: журнал процесса не записывается, процесс хранится только в памяти")
        .arg(writer->failureReason);
}

QString RunJournal::path() const
{
    std::lock_guard<std::mutex> lock(writer->mutex);
    return writer->filePath;
}

bool RunJournal::waitWritten(int msecs) const
{
    std::unique_lock<std::mutex> lock(writer->mutex);
    // False when the timeout passes with work still queued or in progress; true at once when the
    // writer is already idle.
    return writer->idle.wait_for(lock, std::chrono::milliseconds(msecs),
                                 [this] { return writer->ops.empty() && !writer->busy; });
}

void RunJournal::reportFailure(quint64 failedRun)
{
    // A late report from an earlier run, or a second failure of the same run, emits nothing.
    if (failedRun != run || reported)
        return;
    reported = true;
    emit failed(failureText());
}
