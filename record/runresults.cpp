/*
 * Turns a run into RunPoint samples, from either the live buffers or an opened report's rows, and
 * derives its summary figures. computeRunResults first drops samples whose time does not move on.
 * It then makes three passes: the extremes and the largest setpoint gap, time within temperature
 * bands by straight-line interpolation between neighbours, and the steepest least-squares rise and
 * fall. Spans longer than maxSpan count as gaps. They add no band time, and no rate window reaches
 * across them.
 */
#include "runresults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Stands for a band with no upper limit.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// Seconds of the straight line from (t0, v0) to (t1, v1) that lie within [low, high].
double timeWithin(double t0, double v0, double t1, double v1, double low, double high)
{
    const double span = t1 - t0;
    // A flat segment is either wholly inside the band or wholly outside it. This also avoids
    // dividing by zero below.
    if (v0 == v1)
        return v0 >= low && v0 <= high ? span : 0.0;
    // The line's share s (0..1) where it is at low and at high, in rising order.
    double a = (low - v0) / (v1 - v0);
    // For example, v0 200, v1 220, low 217 and no high give a of 0.85 and b of +inf. That is 15%
    // of the span above low.
    double b = std::isinf(high) ? (v1 > v0 ? kNoLimit : -kNoLimit) : (high - v0) / (v1 - v0);
    if (a > b)
        std::swap(a, b);
    const double from = std::max(a, 0.0);
    const double to = std::min(b, 1.0);
    return to > from ? span * (to - from) : 0.0;
}

// Least-squares slope of points[first..last], centred on their mean time for precision.
double slope(const QVector<RunPoint>& points, int first, int last)
{
    const int n = last - first + 1;
    double meanT = 0.0;
    double meanV = 0.0;
    for (int i = first; i <= last; ++i) {
        meanT += points[i].time;
        meanV += points[i].board;
    }
    meanT /= n;
    meanV /= n;
    double stt = 0.0;
    double stv = 0.0;
    for (int i = first; i <= last; ++i) {
        const double dt = points[i].time - meanT;
        stt += dt * dt;
        stv += dt * (points[i].board - meanV);
    }
    // If all the times are equal, the slope is 0.
    return stt > 0.0 ? stv / stt : 0.0;
}

} // namespace

QVector<RunPoint> runPoints(const RecordBuffers& record)
{
    QVector<RunPoint> points;
    // Entries run from 1 and are capped at kMaxSample.
    const int last = std::min(record.reportRowCount, kMaxSample);
    points.reserve(std::max(last, 0));
    for (int i = 1; i <= last; ++i) {
        const int s = record.stepIndex[i];
        // A setpoint counts only when the step index is in range and the run flag is set. Values
        // of zero or below become 0, which computeRunResults treats as not regulated.
        const bool known = s >= 0 && s < kOverlaySteps && record.runFlag[i] != 0;
        const double setpoint = known ? record.jobBoard[s] : 0.0;
        points.append({record.timeSec[i], record.boardTemp[i], record.bottomTemp[i],
                       setpoint > 0.0 ? setpoint : 0.0});
    }
    return points;
}

QVector<RunPoint> runPoints(const ReportRow* rows, int rowCount)
{
    QVector<RunPoint> points;
    points.reserve(std::max(rowCount, 0));
    // Rows 1..rowCount are read, because row 0 is the header.
    for (int i = 1; i <= rowCount; ++i)
        points.append({double(rows[i].time), double(rows[i].boardTemp), double(rows[i].bottomTemp),
                       double(rows[i].boardJob)});
    return points;
}

RunResults computeRunResults(const QVector<RunPoint>& input, const RunResultsOptions& options)
{
    RunResults r;
    // Keep only samples whose time moves on, so every span below is positive.
    QVector<RunPoint> points;
    points.reserve(input.size());
    for (const RunPoint& p : input) {
        // For example, times 0, 1, 1, 2 keep 0, 1, 2. A sample that goes back in time is dropped
        // as well.
        if (points.isEmpty() || p.time > points.last().time)
            points.append(p);
    }
    r.sampleCount = points.size();
    if (points.isEmpty())
        return r;

    r.startTime = points.first().time;
    r.peak = points.first().board;
    r.peakTime = r.startTime;
    r.bottomPeak = points.first().bottom;
    for (const RunPoint& p : points) {
        if (p.board > r.peak) {
            r.peak = p.board;
            r.peakTime = p.time;
        }
        r.bottomPeak = std::max(r.bottomPeak, p.bottom);
        if (p.boardSetpoint > 0.0) {
            const double gap = p.board - p.boardSetpoint;
            // The gap with the largest absolute value wins, with its sign kept. The first
            // regulated sample is always taken.
            if (!r.regulated || std::abs(gap) > std::abs(r.setpointGap)) {
                r.setpointGap = gap;
                r.setpointGapTime = p.time;
            }
            r.regulated = true;
        }
    }
    r.timeToPeak = r.peakTime - r.startTime;

    for (int i = 1; i < points.size(); ++i) {
        const RunPoint& a = points[i - 1];
        const RunPoint& b = points[i];
        // A longer span adds only to gaps and to no band.
        if (b.time - a.time > options.maxSpan) {
            r.gaps += b.time - a.time;
            continue;
        }
        r.aboveLiquidus += timeWithin(a.time, a.board, b.time, b.board, options.liquidus, kNoLimit);
        r.nearPeak +=
            timeWithin(a.time, a.board, b.time, b.board, r.peak - options.peakBand, kNoLimit);
        // Soak counts only segments that end at or before the peak.
        if (b.time <= r.peakTime)
            r.soak +=
                timeWithin(a.time, a.board, b.time, b.board, options.soakLow, options.soakHigh);
    }

    // first: the latest sample that still leaves the window at least rateWindow long;
    // lastGap: the latest sample that ends a gap, so no window reaches back over it.
    int first = 0;
    int lastGap = 0;
    for (int i = 1; i < points.size(); ++i) {
        if (points[i].time - points[i - 1].time > options.maxSpan)
            lastGap = i;
        // For example, with rateWindow 10 and times 0, 4, 8, 12, at i = 3 the window stays at 0,
        // because 12 − 4 < 10. The slope then covers samples 0..3.
        while (first + 1 < i && points[i].time - points[first + 1].time >= options.rateWindow)
            ++first;
        // A window is skipped if it would start before the last gap ended, or if it is still
        // shorter than rateWindow.
        if (first < lastGap || points[i].time - points[first].time < options.rateWindow)
            continue;
        const double s = slope(points, first, i);
        if (s > r.maxRise) {
            r.maxRise = s;
            r.maxRiseTime = points[i].time;
        }
        if (-s > r.maxFall) {
            r.maxFall = -s;
            r.maxFallTime = points[i].time;
        }
        // This stays false when no window ever qualified, and then maxRise and maxFall keep their
        // defaults.
        r.hasRates = true;
    }
    return r;
}
