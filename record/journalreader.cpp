/*
 * Reads a run journal back into a RecoveredRun. The first line must carry the magic word and a
 * version no later than kVersion; after it, readLine splits each whole line on blanks and applies
 * it to the run's fields and its RecordBuffers. Reading stops at the end mark, at a line without
 * its LF, or at the first line that does not parse, and everything before that point is kept.
 * refused() builds the result for a journal that is not read at all. journalFinished looks only at
 * the file's tail, and unfinishedJournals and keptJournals use it to sort a folder's journals;
 * keptJournals also matches a finished journal's rebuilt report against the report files byte for
 * byte.
 */
#include "journalreader.h"

#include "record/journalformat.h"
#include "record/reportfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace
{

// Longer than any line the journal writes (a profile of 15 steps is about 600 bytes).
constexpr int kMaxLineBytes = 4096;

bool toInt(const QByteArray& field, int* out)
{
    bool ok = false;
    *out = field.toInt(&ok);
    return ok;
}

// No reading, time or setpoint the journal keeps comes near this: a larger number, an infinity
// or a NaN is damage, and would overflow the report's whole numbers.
constexpr double kMaxJournalNumber = 1e6;

// The text must parse and also be finite and within ±1e6: "2e6" parses but is refused as damage.
// *out still receives the parsed value.
bool toDouble(const QByteArray& field, double* out)
{
    bool ok = false;
    *out = field.toDouble(&ok);
    return ok && std::isfinite(*out) && std::fabs(*out) <= kMaxJournalNumber;
}

// The field holds milliseconds since 1970; *out is left untouched when the field is not a whole
// number.
bool toTime(const QByteArray& field, QDateTime* out)
{
    bool ok = false;
    const qint64 ms = field.toLongLong(&ok);
    if (ok)
        *out = QDateTime::fromMSecsSinceEpoch(ms);
    return ok;
}

// Needs exactly nine fields (the key and eight values) and an entry from 1 to kMaxSample. Every
// value is parsed into locals first, so a damaged line leaves the buffers as they were. The entry
// indexes the arrays directly, with slot 0 unused.
bool readSample(const QList<QByteArray>& f, RecordBuffers& r)
{
    int n = 0;
    double time = 0;
    double board = 0;
    double bottom = 0;
    int top = 0;
    int bottomPower = 0;
    int runFlag = 0;
    int stepIndex = 0;
    if (f.size() != 9 || !toInt(f[1], &n) || n < 1 || n > kMaxSample || !toDouble(f[2], &time) ||
        !toDouble(f[3], &board) || !toDouble(f[4], &bottom) || !toInt(f[5], &top) ||
        !toInt(f[6], &bottomPower) || !toInt(f[7], &runFlag) || !toInt(f[8], &stepIndex))
        return false;
    // As RecordBuffers::append stores a sample.
    r.timeSec[n] = time;
    r.boardTemp[n] = board;
    r.bottomTemp[n] = bottom;
    r.topPower[n] = top;
    r.bottomPower[n] = bottomPower;
    r.runFlag[n] = runFlag;
    r.stepIndex[n] = stepIndex;
    // Entry 1 means the recording restarted, so the previous recording's setpoints are cleared; a
    // following job line fills them again.
    if (n == 1) {
        std::fill(std::begin(r.jobBoard), std::end(r.jobBoard), 0.0);
        std::fill(std::begin(r.jobBottom), std::end(r.jobBottom), 0.0);
    }
    // These counts follow the last sample line read, so after a restart at entry 1 the report
    // covers only the new recording.
    r.full = n == kMaxSample;
    r.runStarting = false;
    r.sampleCount = n;
    r.reportRowCount = n;
    return true;
}

// Needs the key and then a bottom, board pair for each of the kOverlaySteps steps. Both arrays are
// parsed into locals, so one bad number keeps the previous setpoints whole.
bool readSetpoints(const QList<QByteArray>& f, RecordBuffers& r)
{
    if (f.size() != 1 + 2 * kOverlaySteps)
        return false;
    double bottom[kOverlaySteps];
    double board[kOverlaySteps];
    for (int k = 0; k < kOverlaySteps; ++k) {
        if (!toDouble(f[1 + 2 * k], &bottom[k]) || !toDouble(f[2 + 2 * k], &board[k]))
            return false;
    }
    std::copy(std::begin(bottom), std::end(bottom), std::begin(r.jobBottom));
    std::copy(std::begin(board), std::end(board), std::begin(r.jobBoard));
    return true;
}

// The field count must match the step count exactly: a count of 2 needs 2 + 2 × 9 = 20 fields.
// Each value must fit 16 bits unsigned, so a negative value fails. The profile is replaced only
// when the whole line is read.
bool readProfile(const QList<QByteArray>& f, ProfileData* profile)
{
    int count = 0;
    if (f.size() < 2 || !toInt(f[1], &count) || count < 0 || count > kMaxSteps ||
        f.size() != 2 + count * Journal::kStepFields)
        return false;
    ProfileData read;
    read.stepCount = quint8(count);
    for (int i = 0; i < count; ++i) {
        quint16 fields[Journal::kStepFields];
        for (int k = 0; k < Journal::kStepFields; ++k) {
            bool ok = false;
            fields[k] = f[2 + i * Journal::kStepFields + k].toUShort(&ok);
            if (!ok)
                return false;
        }
        read.steps[i] = {fields[0], fields[1], fields[2], fields[3], fields[4],
                         fields[5], fields[6], fields[7], fields[8]};
    }
    *profile = read;
    return true;
}

// A raised alarm has five fields (key, ms since 1970, run time, rule, reason) and a cleared one
// has four. The rule word's position in kAlarmRules is its AlarmKind.
bool readAlarm(const QList<QByteArray>& f, bool raised, RecoveredRun& run)
{
    if (f.size() != (raised ? 5 : 4))
        return false;
    JournalAlarm alarm;
    alarm.event.raised = raised;
    const auto* rule = std::find(std::begin(Journal::kAlarmRules), std::end(Journal::kAlarmRules),
                                 QByteArray(f[3]));
    if (rule == std::end(Journal::kAlarmRules) || !toTime(f[1], &alarm.at) ||
        !toDouble(f[2], &alarm.event.time))
        return false;
    alarm.event.kind = AlarmKind(rule - std::begin(Journal::kAlarmRules));
    if (raised)
        alarm.event.reason = QString::fromUtf8(QByteArray::fromPercentEncoding(f[4]));
    run.alarms.append(alarm);
    return true;
}

// One whole line of the journal applied to the run; false when it is not one the format has.
bool readLine(const QByteArray& line, RecoveredRun& run)
{
    // split always yields at least one field, so f[0] exists; an empty line matches no key and
    // ends the reading as damage.
    const QList<QByteArray> f = line.split(' ');
    const QByteArray& key = f[0];
    if (key == Journal::kSample)
        return readSample(f, *run.record);
    if (key == Journal::kJob)
        return readSetpoints(f, *run.record);
    if (key == Journal::kName) {
        if (f.size() != 2)
            return false;
        run.profileName = QString::fromUtf8(QByteArray::fromPercentEncoding(f[1]));
        return true;
    }
    if (key == Journal::kStep)
        return f.size() == 2 && toInt(f[1], &run.reportStep);
    if (key == Journal::kProfile)
        return readProfile(f, &run.profile);
    // A version 1 journal cannot hold alarm lines, so one found there counts as damage.
    if (key == Journal::kAlarm || key == Journal::kAlarmCleared)
        return run.version >= 2 && readAlarm(f, key == Journal::kAlarm, run);
    // Every key left takes exactly one value.
    if (f.size() != 2)
        return false;
    if (key == Journal::kStart)
        return toTime(f[1], &run.startedAt);
    if (key == Journal::kLost) {
        JournalOutage outage;
        if (!toTime(f[1], &outage.lost))
            return false;
        run.outages.append(outage);
        return true;
    }
    if (key == Journal::kBack) {
        // A back line is accepted only while the last outage is still open; a back with no lost
        // before it is damage.
        if (run.outages.isEmpty() || run.outages.last().back.isValid())
            return false;
        return toTime(f[1], &run.outages.last().back);
    }
    if (key == Journal::kEnd) {
        run.finished = true;
        return toTime(f[1], &run.endedAt);
    }
    return false;
}

// No RecordBuffers is made, so reportBytes() is empty and sampleCount() is 0.
RecoveredRun refused(JournalProblem problem, int version = 0)
{
    RecoveredRun run;
    run.problem = problem;
    run.version = version;
    return run;
}

} // namespace

// Uses the same report writer a save uses, with the step and profile name read last from the
// journal.
QByteArray RecoveredRun::reportBytes() const
{
    if (!record)
        return QByteArray();
    return ::reportBytes(*record, reportStep, profileName);
}

RecoveredRun readRunJournal(QIODevice& in)
{
    const QByteArray magic = QByteArray(Journal::kMagic) + ' ';
    const QByteArray first = in.readLine(kMaxLineBytes);
    // A first line without LF was cut while being written, or ran past kMaxLineBytes.
    if (!first.endsWith('\n')) {
        // Our own file cut inside its first line holds nothing yet; anything else is foreign.
        const int n = std::min(first.size(), magic.size());
        // Compares only as many bytes as arrived: a cut "ZelvoRu" matches the magic's start and
        // gives Empty, "hello" gives Foreign, and nothing at all gives Empty.
        return refused(!first.isEmpty() && first.left(n) != magic.left(n) ? JournalProblem::Foreign
                                                                          : JournalProblem::Empty);
    }
    if (!first.startsWith(magic))
        return refused(JournalProblem::Foreign);
    bool ok = false;
    // For "ZelvoRunJournal 2\n", the text after the magic and its blank trims to "2".
    const int version = first.mid(magic.size()).trimmed().toInt(&ok);
    if (!ok || version < 1)
        return refused(JournalProblem::Foreign);
    if (version > Journal::kVersion)
        return refused(JournalProblem::Newer, version);

    RecoveredRun run;
    run.version = version;
    run.record = std::make_unique<RecordBuffers>();
    // The header line is counted as whole.
    run.wholeLines = 1;
    // Nothing after the end mark is read.
    while (!in.atEnd() && !run.finished) {
        QByteArray line = in.readLine(kMaxLineBytes);
        if (!line.endsWith('\n')) {
            run.cutShort = true;
            break;
        }
        // Drops the LF, so the last field does not carry it into the number parsers.
        line.chop(1);
        if (!readLine(line, run)) {
            run.cutShort = true;
            break;
        }
        ++run.wholeLines;
    }
    return run;
}

RecoveredRun readRunJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(JournalProblem::NotOpened);
    return readRunJournal(file);
}

// Returns an empty string for a run that was read (None).
QString journalProblemText(const RecoveredRun& run, const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (run.problem) {
    case JournalProblem::None:
        break;
    case JournalProblem::NotOpened:
        return QCoreApplication::translate("RunJournal", "Невозможно открыть журнал процесса %1")
            .arg(name);
    case JournalProblem::Empty:
        return QCoreApplication::translate("RunJournal", "Журнал процесса %1 пуст").arg(name);
    case JournalProblem::Foreign:
        return QCoreApplication::translate("RunJournal",
                                           "Файл %1 не является журналом процесса Zelvo")
            .arg(name);
    case JournalProblem::Newer:
        return QCoreApplication::translate("RunJournal",
                                           "Журнал процесса %1 записан более новой версией "
                                           "программы (формат %2) и не может быть прочитан")
            .arg(name)
            .arg(run.version);
    }
    return QString();
}

bool journalFinished(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The end mark is short: the file's last bytes hold it whole.
    const qint64 tail = 64;
    if (file.size() > tail && !file.seek(file.size() - tail))
        return false;
    QByteArray bytes = file.readAll();
    if (!bytes.endsWith('\n'))
        return false;
    bytes.chop(1);
    // With no earlier LF, lastIndexOf gives -1 and the whole tail is taken as the last line. Only
    // the key is checked; its time is not parsed.
    const QByteArray last = bytes.mid(bytes.lastIndexOf('\n') + 1);
    return last.startsWith(QByteArray(Journal::kEnd) + ' ');
}

QStringList unfinishedJournals(const QString& folder)
{
    const QDir dir(folder);
    QStringList found;
    // The names begin with the run's start, so their order is the runs' order.
    const QStringList names = dir.entryList(
        {QLatin1Char('*') + QLatin1String(Journal::kFileSuffix)}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (!journalFinished(path))
            found.append(path);
    }
    return found;
}

QStringList keptJournals(const QString& folder, const QString& reportsFolder)
{
    const QDir journals(folder);
    const QStringList names = journals.entryList(
        {QLatin1Char('*') + QLatin1String(Journal::kFileSuffix)}, QDir::Files, QDir::Name);
    QStringList kept;
    QFileInfoList reports;
    bool listed = false;
    for (const QString& name : names) {
        const QString path = journals.filePath(name);
        // The cheap tail check runs first, and the full read happens only for journals that pass
        // it.
        if (!journalFinished(path))
            continue;
        const RecoveredRun run = readRunJournal(path);
        if (run.problem != JournalProblem::None || !run.finished)
            continue;
        // The reports folder is listed once, and only when a finished journal is found.
        if (!listed) {
            reports = QDir(reportsFolder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files);
            listed = true;
        }
        // The report may have taken a numbered name, and the name says nothing of its samples:
        // the bytes tell the run's report.
        const QByteArray bytes = run.reportBytes();
        const bool found =
            std::any_of(reports.cbegin(), reports.cend(), [&bytes](const QFileInfo& report) {
                // A size mismatch rules a report out before its bytes are read.
                if (report.size() != bytes.size())
                    return false;
                QFile file(report.filePath());
                return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
            });
        if (found)
            kept.append(path);
    }
    return kept;
}

bool removeRunJournal(const QString& path)
{
    return QFile::remove(path);
}
