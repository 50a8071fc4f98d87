#pragma once

#include "record/processwindow.h"
#include "record/runresults.h"

#include <QString>
#include <QVector>

// How a figure stands against its window.
enum class ResultState { NotJudged, Inside, Outside };

// One line of the results table as the operator reads it: the figure, its value with its unit,
// its window ("235–250 °C", "≤ 3 °C/s") and whether the value lies in it.
struct ResultLine {
    QString name;
    QString value; // "—" when the run gives no such figure (no rate window fits, never regulated)
    QString window;
    ResultState state = ResultState::NotJudged;
    QString hint; // what the short name means, for a tool tip
};

// The lines of a run's results, the same in the panel and in the chart's picture: the judged
// figures (peak, time above liquidus, soak, rise, fall), then the time to the peak, the time near
// it, the bottom heater's peak, the largest gap to the board setpoint, and the PWI last. A run
// with no samples gives every value as "—". With `judged` false (a run still going: its peak so
// far is no fault yet) the windows are shown but every state is NotJudged, and no PWI.
QVector<ResultLine> resultLines(const RunResults& results, const ProcessWindow& window,
                                double rateWindow, bool judged);

// The window's text alone: "235–250 °C", or "≤ 3 °C/с" for a one-sided limit.
QString windowText(const WindowRange& range, const QString& unit);
