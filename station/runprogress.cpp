#include "runprogress.h"

QString clockText(int seconds)
{
    const int s = qMax(0, seconds);
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString runProgressText(int step, int stepCount, int runSeconds, int stepLeft)
{
    QString text = QStringLiteral("Шаг %1").arg(step);
    if (stepCount >= step)
        text += QStringLiteral(" из %1").arg(stepCount);
    text += QStringLiteral(", ") + clockText(runSeconds);
    if (stepLeft >= 0)
        text += QStringLiteral(", до конца шага ") + clockText(stepLeft);
    return text;
}

QString runFinishedText(int runSeconds)
{
    return QStringLiteral("Профиль выполнен за ") + clockText(runSeconds);
}

namespace
{

QString stepOfCount(int step, int stepCount)
{
    QString text = QStringLiteral("на шаге %1").arg(step);
    if (stepCount >= step)
        text += QStringLiteral(" из %1").arg(stepCount);
    return text;
}

} // namespace

RunEnd runEndOf(const RunFacts& run)
{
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
        break;
    case RunEnd::Stopped:
        return QStringLiteral("Процесс остановлен ") + stepOfCount(run.lastStep, run.stepCount) +
               QStringLiteral(", ") + clockText(run.runSeconds);
    case RunEnd::LinkLost:
        return QStringLiteral("Связь прервана ") + stepOfCount(run.lastStep, run.stepCount) +
               QStringLiteral("; процесс закончился без связи");
    }
    return runFinishedText(run.runSeconds);
}
