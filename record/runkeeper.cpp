#include "runkeeper.h"

#include "record/reportfile.h"
#include "record/runjournal.h"
#include "record/runrecording.h"

#include <QDir>
#include <QStandardPaths>

RunKeeper::RunKeeper(RunRecording* recording, const QString& journalFolder, Hooks hooks,
                     QObject* parent)
    : QObject(parent), recording(recording), runJournal(new RunJournal(journalFolder, this)),
      hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("runKeeper"));
    connect(recording, &RunRecording::sampleStored, this, &RunKeeper::sampleStored);
    connect(recording, &RunRecording::idlePolled, this, &RunKeeper::idlePoll);
    connect(runJournal, &RunJournal::failed, this, &RunKeeper::told);
}

RunKeeper::~RunKeeper() = default;

QString RunKeeper::defaultJournalFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("runs"));
}

void RunKeeper::linkLost()
{
    if (running)
        runJournal->linkLost();
}

void RunKeeper::linkRestored()
{
    if (running)
        runJournal->linkRestored();
}

void RunKeeper::noteAlarm(const AlarmEvent& event)
{
    if (!running)
        return;
    runJournal->noteAlarm(event);
    alarms.append(event);
}

void RunKeeper::sampleStored(int index)
{
    const RecordBuffers& record = recording->live();
    if (!running) {
        running = true;
        alarms.clear();
        // The run's start is known only after its first sample; the journal takes now.
        runJournal->start(QDateTime(), hooks.profileName(), hooks.profile(), hooks.reportStep());
        emit runStarted();
    } else {
        // The same values again write nothing: the profile read back from the station, a name
        // or a report step changed in the middle of the run go in when they change.
        runJournal->noteProfile(hooks.profileName(), hooks.profile());
        runJournal->noteReportStep(hooks.reportStep());
    }
    runJournal->recordSample(record, index);
}

void RunKeeper::idlePoll()
{
    if (!running)
        return;
    running = false;
    if (recording->live().reportRowCount == 0) {
        // The operator left the mode and dropped the run: there is nothing to keep.
        runJournal->finish(recording->live());
        runJournal->discard();
        return;
    }
    const QDateTime startedAt = recording->runStartedAt();
    const QString name = hooks.profileName();
    const QString path =
        freeReportPath(hooks.reportsFolder(), name,
                       startedAt.isValid() ? startedAt : QDateTime::currentDateTime());
    FileSave::Error error;
    if (path.isEmpty() || !recording->writeReport(path, hooks.reportStep(), name, &error)) {
        // No end mark: the journal is offered again at the next start.
        emit told(tr("Отчет процесса не сохранен: %1").arg(error.text()));
        return;
    }
    runJournal->finish(recording->live());
    runJournal->discard();
    const QString text = tr("Отчет сохранен: %1").arg(QDir::toNativeSeparators(path));
    emit told(text);
    emit reportKept(path, text);
}
