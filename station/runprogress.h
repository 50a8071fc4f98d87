#pragma once

#include <QString>

// Texts of the status-bar read-out that follows a run.

// Seconds as minutes and seconds, "m:ss" ("0:05", "12:40", "125:00"); below 0 counts as 0.
QString clockText(int seconds);

// "Шаг 3 из 5, 1:05" and, when stepLeft is 0 or more, ", до конца шага 0:15". A step count
// below the step (a profile that could not be read back) leaves " из N" out.
QString runProgressText(int step, int stepCount, int runSeconds, int stepLeft = -1);

// "Профиль выполнен за 3:05".
QString runFinishedText(int runSeconds);
