/*
 * Keeps the live run in a RecordBuffers of its own and an opened report's rows beside it, without
 * mixing the two until the live run is written again. append and restartRecording first fold the
 * opened rows into the live buffers through settleOpened. clearTemperatures and clear drop them
 * instead. reportBytes applies them only to a copy, so the live buffers stay unchanged.
 * writeReport records the live appendCount, and unsaved() compares it with later samples.
 */
#include "runrecording.h"

#include "record/reportfile.h"

#include <QDir>
#include <QStandardPaths>

namespace
{

// An opened report replaces the run's times and temperatures whole: entries past its rows read
// as zero, the other channels stay the live run's.
void putOpened(RecordBuffers& record, const std::vector<ReportRow>& rows, int count)
{
    // Entry 0 is never written here, matching row 0 of the report being its header. Entries from
    // count onward keep the zeros that clearTemperatures left.
    record.clearTemperatures();
    for (int j = 1; j <= count && j < kRecordCapacity; ++j) {
        record.timeSec[j] = rows[j].time;
        record.bottomTemp[j] = rows[j].bottomTemp;
        record.boardTemp[j] = rows[j].boardTemp;
    }
}

} // namespace

RunRecording::RunRecording(QObject* parent)
    : QObject(parent), record(std::make_unique<RecordBuffers>())
{
    setObjectName(QStringLiteral("runRecording"));
}

RunRecording::~RunRecording() = default;

int RunRecording::append(const StatusReply& status)
{
    // The opened values become the live run's before the new sample is stored next to them.
    settleOpened();
    const int index = record->append(status);
    emit sampleStored(index);
    return index;
}

void RunRecording::idleReset()
{
    record->idleReset();
    emit idlePolled();
}

bool RunRecording::fullToReport()
{
    // The flag resets whenever the buffers have room, so a later fill is reported again. For a
    // full recording, the first call returns true and every later call returns false.
    if (!record->full) {
        recordFullReported = false;
        return false;
    }
    if (recordFullReported)
        return false;
    recordFullReported = true;
    return true;
}

void RunRecording::restartRecording()
{
    settleOpened();
    record->restartRecording();
}

void RunRecording::clearTemperatures()
{
    opened.clear();
    openedRowCount = 0;
    record->clearTemperatures();
}

void RunRecording::clear()
{
    opened.clear();
    openedRowCount = 0;
    record->clear();
    emit cleared();
}

void RunRecording::showOpened(std::vector<ReportRow> rows, int count)
{
    opened = std::move(rows);
    // The count can be at most the vector's size minus one, because row 0 is the header. For
    // example, 10 rows and a count of 20 give 9.
    openedRowCount = qBound(0, count, int(opened.size()) - 1);
}

void RunRecording::settleOpened()
{
    if (opened.empty())
        return;
    putOpened(*record, opened, openedRowCount);
    opened.clear();
    openedRowCount = 0;
}

QByteArray RunRecording::reportBytes(int step, const QString& profileName) const
{
    if (opened.empty())
        return ::reportBytes(*record, step, profileName);
    // A copy takes the opened values, so a save from this const method leaves the live buffers as
    // they are.
    auto shown = std::make_unique<RecordBuffers>(*record);
    putOpened(*shown, opened, openedRowCount);
    return ::reportBytes(*shown, step, profileName);
}

bool RunRecording::writeReport(const QString& path, int step, const QString& profileName,
                               FileSave::Error* error)
{
    if (!FileSave::replaceFile(path, reportBytes(step, profileName), error))
        return false;
    // This is set only after the file was replaced, so a failed save leaves unsaved() true.
    savedAppendCount = record->appendCount;
    return true;
}

bool RunRecording::unsaved() const
{
    // With no report rows the run never counts as unsaved.
    return record->reportRowCount > 0 && record->appendCount != savedAppendCount;
}

QString RunRecording::reportsFolder()
{
    const QString name = QStringLiteral("Отчеты");
    QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The documents folder too: without it the dialogs would open in the working directory.
    QDir().mkpath(documents.filePath(name));
    return documents.filePath(name);
}
