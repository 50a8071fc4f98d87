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

// How a followed run ended, as far as the program saw it.
enum class RunEnd {
    Finished, // it was at its last step when the station went idle, and nobody stopped it
    Stopped,  // the operator stopped it, or it ended before its last step
    LinkLost, // the station went idle while the link was down: the end itself was not seen
};

// What the program knew of a run at its last running poll.
struct RunFacts {
    int lastStep = 0;       // the step of the last running poll
    int stepCount = 0;      // the steps of the profile run; below lastStep when not known
    int runSeconds = 0;     // the run time at that poll
    bool stopAsked = false; // the operator sent stop during the run
    bool linkLost = false;  // the link went down after that poll
};

RunEnd runEndOf(const RunFacts& run);

// "Профиль выполнен за 3:05", "Процесс остановлен на шаге 1 из 4, 0:08" or "Связь прервана на
// шаге 2 из 4; процесс закончился без связи" (no time: the last one seen is not the end's).
QString runEndText(const RunFacts& run);
