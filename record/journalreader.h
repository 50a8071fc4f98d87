#pragma once

#include "profile/profilemodel.h"
#include "record/alarms.h"
#include "record/recordbuffers.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class QIODevice;

// Reading a run journal (journalformat.h) back, for a run whose program did not live to write
// its report. Nothing here deletes or changes a journal except removeRunJournal().

// Why a journal is not read.
enum class JournalProblem {
    None,
    NotOpened, // the file could not be opened for reading
    Empty,     // cut off before its first line was whole: nothing of the run was written
    Foreign,   // not a run journal
    Newer,     // a run journal of a later format than this program reads
};

// The link's outage inside a run; `back` is invalid when the journal ends inside it.
struct JournalOutage {
    QDateTime lost;
    QDateTime back;
};

// An alarm raised or cleared inside the run (a cleared one carries no reason).
struct JournalAlarm {
    AlarmEvent event;
    QDateTime at;
};

struct RecoveredRun {
    JournalProblem problem = JournalProblem::None;
    int version = 0; // the format the file's first line names
    QDateTime startedAt;
    QString profileName;
    ProfileData profile;
    int reportStep = 5;
    std::unique_ptr<RecordBuffers> record; // the samples as recorded; made unless refused
    QVector<JournalOutage> outages;
    QVector<JournalAlarm> alarms; // in the order they rose and cleared
    bool finished = false;        // the end mark was read
    QDateTime endedAt;
    // The file ended inside a line (a crash during a write) or a line was damaged (a power cut):
    // the run is read up to the last whole line before it.
    bool cutShort = false;
    int wholeLines = 0; // lines read, the first one included

    int sampleCount() const { return record ? record->reportRowCount : 0; }
    // The report of the samples, byte for byte what a report save writes for that recording.
    QByteArray reportBytes() const;
};

RecoveredRun readRunJournal(QIODevice& in);
RecoveredRun readRunJournal(const QString& path);

// For the operator: why the journal at `path` is left as it is.
QString journalProblemText(const RecoveredRun& run, const QString& path);

// The journals in the folder without an end mark, oldest first: runs whose program ended (a
// crash, a kill, a power cut) before the run did. Only a file's last line is read.
QStringList unfinishedJournals(const QString& folder);
// True when the journal's last whole line is its end mark.
bool journalFinished(const QString& path);

// The journals in the folder with their end mark whose report is in reportsFolder: a file there,
// under any name, holds the bytes of the report read back from the journal. A program ended
// between keeping a run's report and removing its journal leaves such a journal.
QStringList keptJournals(const QString& folder, const QString& reportsFolder);

// Deletes one journal: only for after its run's report was written.
bool removeRunJournal(const QString& path);
