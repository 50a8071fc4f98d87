#pragma once

#include "record/recordbuffers.h"
#include "record/reportrow.h"

#include <QVector>

// One sample of a run as the results see it: station run time in seconds, the board
// thermocouple ("Термодатчик"), the bottom heater, and the board setpoint in force (0 while the
// station regulated no board temperature).
struct RunPoint {
    double time = 0.0;
    double board = 0.0;
    double bottom = 0.0;
    double boardSetpoint = 0.0;
};

// The live or last recorded run, samples 1..reportRowCount, with the setpoint a report row would
// carry (the step's jobBoard while its timer counted).
QVector<RunPoint> runPoints(const RecordBuffers& record);
// An opened report or a reference, rows 1..rowCount (Job_Tп 0: no setpoint).
QVector<RunPoint> runPoints(const ReportRow* rows, int rowCount);

struct RunResultsOptions {
    double liquidus = 217.0;
    double soakLow = 150.0;
    double soakHigh = 200.0;
    double rateWindow = 5.0; // seconds the least-squares rate is taken over
    double peakBand = 5.0;   // "near the peak": within this many degrees of it
    // Two samples further apart than this are a gap (a link outage): the span between them
    // counts towards no time and no rate. Reports thinned to every 10th second stay below it.
    double maxSpan = 15.0;
};

struct RunResults {
    int sampleCount = 0;
    double startTime = 0.0; // run time of the first sample
    double peak = 0.0;
    double peakTime = 0.0;      // run time the peak was first reached
    double timeToPeak = 0.0;    // peakTime - startTime
    double aboveLiquidus = 0.0; // TAL, seconds
    double nearPeak = 0.0;      // seconds within peakBand of the peak
    double soak = 0.0;          // seconds in the soak band before the peak
    bool hasRates = false;      // false when no window of rateWindow seconds fits
    // Both rates are 0 or more: a run that never cooled has a fall of 0.
    double maxRise = 0.0;     // °C/s, the steepest window's slope
    double maxRiseTime = 0.0; // run time at the end of that window
    double maxFall = 0.0;     // °C/s, positive for cooling
    double maxFallTime = 0.0;
    double bottomPeak = 0.0;
    bool regulated = false;   // some sample had a board setpoint in force
    double setpointGap = 0.0; // board - setpoint of the largest magnitude, while regulated
    double setpointGapTime = 0.0;
    double gaps = 0.0; // seconds of spans longer than maxSpan, left out of the times above
};

// Computed whole from the samples each time: one pass for the peak, one for the times, and the
// rate windows, each a handful of samples, so a 7599-sample run costs about a millisecond (once
// a second at most while a run goes) and the live figures simply recompute per sample. (State
// kept between samples would also have to undo a sample that replaced the last entry within one
// station second.)
//
// Time is the station's run time of each sample, never the computer's clock. Between two
// samples the temperature is taken as a straight line, so a threshold crossed between them is
// crossed at the interpolated time; a span longer than maxSpan is a gap and counts nowhere.
// Samples whose time does not move on from the previous one are skipped.
//
// The rate at a sample is the least-squares slope over the shortest run of samples ending there
// that spans at least rateWindow seconds (more than rateWindow only where samples are sparse,
// e.g. a thinned report); runs that hold a gap give no rate.
RunResults computeRunResults(const QVector<RunPoint>& points, const RunResultsOptions& options);
