#pragma once

#include "profile/profilemodel.h"
#include "record/alarms.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class RunJournal;
struct AlarmEvent;
class RunRecording;

// Keeps every recorded run: journals it on disk from its first sample, and when it ends (the
// first idle poll after it) writes its report into the reports folder under a free name, so
// that neither a crash nor a forgotten save loses it. The journal goes once the report is
// written; a journal that cannot be written is told once and the run goes on in memory.
class RunKeeper : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        // What a report save would write the run with: the name and the report step shown.
        std::function<QString()> profileName;
        std::function<int()> reportStep;
        std::function<ProfileData()> profile; // the profile the run's setpoints come from
        // Asked when a report is written: the folder is made then, not at start.
        std::function<QString()> reportsFolder;
    };

    // The journals go into journalFolder, made at the first run.
    RunKeeper(RunRecording* recording, const QString& journalFolder, Hooks hooks,
              QObject* parent = nullptr);
    ~RunKeeper() override;

    // Where the program keeps its run journals: "runs" in the per-user data folder.
    static QString defaultJournalFolder();

    // The link's outage inside a run: one run with its gap marked.
    void linkLost();
    void linkRestored();
    // An alarm raised or cleared, into the journal of the run going on.
    void noteAlarm(const AlarmEvent& event);

    bool inRun() const { return running; }
    // The alarms of the run going on, or of the last one once it ended, rises and clears in
    // their order.
    const QVector<AlarmEvent>& runAlarms() const { return alarms; }
    const RunJournal& journal() const { return *runJournal; }

signals:
    // A line for the operator: where the report went, or why the run is not journaled.
    void told(const QString& text);
    // The run's report was written to `path`; `text` says so to the operator.
    void reportKept(const QString& path, const QString& text);
    // A new run's first sample: what was said of the last one is old news.
    void runStarted();

private:
    void sampleStored(int index);
    void idlePoll();

    RunRecording* recording;
    RunJournal* runJournal;
    Hooks hooks;
    bool running = false;
    QVector<AlarmEvent> alarms;
};
