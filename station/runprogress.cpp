/*
 * Builds the status-bar texts of a run: its progress while it runs and how it ended once the
 * station is idle. Each text goes through translate under the "RunProgress" context, so a change
 * of language can make it again. clockText formats every time in them, runEndOf picks the case
 * that runEndText words, and stepOfCount leaves out the step count when that count is below the
 * step.
 */
#include "runprogress.h"

#include <QCoreApplication>

QString clockText(int seconds)
{
    const int s = qMax(0, seconds);
    // Minutes have no cap at 59: 7500 gives "125:00", while 65 gives "1:05" because the seconds
    // are padded to two digits with '0'.
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString runProgressText(int step, int stepCount, int runSeconds, int stepLeft)
{
    // An equal count, as in step 5 of 5, still takes the longer form. Only a count below the step
    // drops " из N".
    QString text =
        stepCount >= step
            ? QCoreApplication::translate("RunProgress", "Шаг %1 из %2, %3")
                  .arg(QString::number(step), QString::number(stepCount), clockText(runSeconds))
            : QCoreApplication::translate("RunProgress", "Шаг %1, %2")
                  .arg(QString::number(step), clockText(runSeconds));
    if (stepLeft >= 0)
        text += QCoreApplication::translate("RunProgress", ", до конца шага %1")
                    .arg(clockText(stepLeft));
    return text;
}

QString runFinishedText(int runSeconds)
{
    return QCoreApplication::translate("RunProgress", "Профиль выполнен за %1")
        .arg(clockText(runSeconds));
}

namespace
{

QString stepOfCount(int step, int stepCount)
{
    if (stepCount >= step)
        return QCoreApplication::translate("RunProgress", "на шаге %1 из %2")
            .arg(step)
            .arg(stepCount);
    return QCoreApplication::translate("RunProgress", "на шаге %1").arg(step);
}

} // namespace

RunEnd runEndOf(const RunFacts& run)
{
    // The order decides the case. A lost link wins over a stop or an early end, so step 2 of 4
    // with linkLost set is LinkLost, and the same facts without it are Stopped.
    if (run.linkLost)
        return RunEnd::LinkLost;
    if (run.stopAsked || run.lastStep < run.stepCount)
        return RunEnd::Stopped;
    return RunEnd::Finished;
}

QString runEndText(const RunFacts& run)
{
    switch (runEndOf(run)) {
    case RunEnd::Finished:
        // Finished leaves the switch and falls through to the finished text below.
        break;
    case RunEnd::Stopped:
        return QCoreApplication::translate("RunProgress", "Процесс остановлен %1, %2")
            .arg(stepOfCount(run.lastStep, run.stepCount), clockText(run.runSeconds));
    case RunEnd::LinkLost:
        return QCoreApplication::translate("RunProgress",
                                           "Связь прервана %1; процесс закончился без связи")
            .arg(stepOfCount(run.lastStep, run.stepCount));
    }
    return runFinishedText(run.runSeconds);
}
