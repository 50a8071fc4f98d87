#pragma once

#include "common/filesave.h"
#include "record/recordbuffers.h"
#include "record/reportrow.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

// The recorded run and the report opened from a file, kept apart. An opened report stands in
// for the time and temperature channels of the live run in what the chart shows and a report
// save writes; the live samples stay underneath until the live run is written to again
// (a sample, a restart, a clear), which then takes the opened values in their place.
class RunRecording : public QObject
{
    Q_OBJECT

public:
    explicit RunRecording(QObject* parent = nullptr);
    ~RunRecording() override;

    // The live run. Its time and temperature channels change only through the calls below.
    RecordBuffers& live() { return *record; }
    const RecordBuffers& live() const { return *record; }

    // Stores one status sample; returns the index it went to (sampleStored says it too).
    int append(const StatusReply& status);
    // A poll of the idle station: the run, if any, has ended (idlePolled).
    void idleReset();
    // True once when a run has filled every entry; again only after it had room once more.
    bool fullToReport();
    void restartRecording();
    void clearTemperatures();
    void clear(); // the run is dropped whole, and an opened report with it

    // The report read from a file: rows 1..count of `rows` (row 0 is its header).
    void showOpened(std::vector<ReportRow> rows, int count);
    bool hasOpened() const { return !opened.empty(); }
    int openedCount() const { return openedRowCount; }
    const ReportRow* openedRows() const { return opened.data(); }

    // The report's bytes of what is shown: the live run, or the opened report in its place.
    QByteArray reportBytes(int step, const QString& profileName) const;
    // Written through a complete temporary copy; on success the shown run counts as saved.
    bool writeReport(const QString& path, int step, const QString& profileName,
                     FileSave::Error* error = nullptr);
    bool unsaved() const; // a recorded run that no report holds yet
    // "Отчеты" in the documents folder, created when missing.
    static QString reportsFolder();

    QString openedReportPath() const { return openedPath; }
    void setOpenedReportPath(const QString& path) { openedPath = path; }
    QString savedReportPath() const { return savedPath; }
    void setSavedReportPath(const QString& path) { savedPath = path; }
    // The start of the last run followed, or the opened report's time.
    QDateTime runStartedAt() const { return startedAt; }
    void setRunStartedAt(const QDateTime& time) { startedAt = time; }

signals:
    void sampleStored(int index);
    void idlePolled();
    void cleared(); // the run dropped whole

private:
    void settleOpened(); // the opened values move into the live run, as the live run is written

    std::unique_ptr<RecordBuffers> record;
    std::vector<ReportRow> opened;
    int openedRowCount = 0;
    bool recordFullReported = false; // the operator was told the recording is full
    quint64 savedAppendCount = 0;    // live().appendCount when a report last saved the run
    QString openedPath;
    QString savedPath;
    QDateTime startedAt;
};
