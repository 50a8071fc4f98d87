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
