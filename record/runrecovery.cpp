/*
 * Runs at start over the journal folder. It first deletes each journal whose report is already in
 * the reports folder. It then reads each unfinished journal and asks the operator whether to save
 * it as a report. A journal is removed only after its report file was written, so any refusal or
 * failure leaves it in the folder.
 */
#include "runrecovery.h"

#include "common/filesave.h"
#include "record/journalreader.h"
#include "record/reportfile.h"

#include <QDir>
#include <QMessageBox>

void RunRecovery::offerUnfinishedRuns(QWidget* parent, const QString& journalFolder,
                                      const QString& reportsFolder,
                                      const std::function<void(const QString&)>& openReport)
{
    // Its report kept, the journal has nothing more to give.
    for (const QString& journal : keptJournals(journalFolder, reportsFolder))
        removeRunJournal(journal);
    for (const QString& journal : unfinishedJournals(journalFolder)) {
        const RecoveredRun run = readRunJournal(journal);
        // A journal that cannot be read is warned about and left untouched, and the loop moves to
        // the next one.
        if (run.problem != JournalProblem::None) {
            QMessageBox::warning(parent, tr("Предупреждение"), journalProblemText(run, journal),
                                 QMessageBox::Ok);
            continue;
        }
        const QString question =
            tr("Найден незавершенный процесс «%1» от %2 (%3 точек). Сохранить его как отчет?")
                .arg(run.profileName, run.startedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                .arg(run.sampleCount());
        // Any answer other than Yes, including closing the box, keeps the journal in the folder.
        if (QMessageBox::question(parent, tr("Незавершенный процесс"), question,
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            continue;
        // An empty path from freeReportPath counts as a failed save, the same as a failed write.
        const QString path = freeReportPath(reportsFolder, run.profileName, run.startedAt);
        FileSave::Error error;
        if (path.isEmpty() || !FileSave::replaceFile(path, run.reportBytes(), &error)) {
            // The journal stays: the run is offered again at the next start.
            QMessageBox::warning(parent, tr("Предупреждение"),
                                 tr("Отчет процесса не сохранен: %1").arg(error.text()),
                                 QMessageBox::Ok);
            continue;
        }
        // The report exists now, so the journal is deleted before the report is opened for the
        // operator.
        removeRunJournal(journal);
        openReport(path);
    }
}
