#pragma once

#include "record/runresults.h"

#include <QString>
#include <QVector>

class QSettings;

enum class ProcessPreset {
    None, // no preset chosen
    Sac305,
    Sn63Pb37,
    Custom, // the operator's own window, kept in the per-user settings
};

// A range of acceptable values. A one-sided limit such as "rise ≤ 3 °C/s" is the range 0..3:
// its middle is half the limit, so a rise of 0 judges as far off as one of 3.
struct WindowRange {
    double low = 0.0;
    double high = 0.0;

    bool contains(double value) const { return value >= low && value <= high; }
    // 100 × |value − middle| / half the width: 100 at either edge, under 100 inside.
    double index(double value) const;
};

// What a run's results are judged against: a paste's liquidus and soak band (they also decide
// how the results are computed) and the window of each judged result.
struct ProcessWindow {
    double liquidus = 217.0;
    WindowRange soakBand{150.0, 200.0};
    WindowRange peak{235.0, 250.0};
    WindowRange aboveLiquidus{45.0, 90.0}; // TAL, seconds
    WindowRange rise{0.0, 3.0};            // °C/s
    WindowRange fall{0.0, 6.0};            // °C/s, positive for cooling
    WindowRange soak{60.0, 120.0};         // seconds

    static ProcessWindow preset(ProcessPreset preset); // None and Custom give SAC305
    // Sane when every range is ordered, temperatures lie in 0..500 and times and rates are not
    // negative; a hand-edited file can give less.
    bool valid() const;
    // The liquidus and soak band for computeRunResults, with the given rate window.
    RunResultsOptions options(double rateWindow) const;

    // The operator's own window, group "ProcessWindow" of the settings. A missing, damaged or
    // not valid() group reads as the SAC305 preset, with *ok false.
    static ProcessWindow readCustom(QSettings& settings, bool* ok = nullptr);
    void writeCustom(QSettings& settings) const;
};

bool sameWindow(const ProcessWindow& a, const ProcessWindow& b);

// The rate window the results are computed with, group "Results" (1..60 s, default 5).
double readRateWindow(QSettings& settings);
void writeRateWindow(QSettings& settings, double seconds);

enum class JudgedResult { Peak, AboveLiquidus, Rise, Fall, Soak };

struct Judgement {
    JudgedResult result = JudgedResult::Peak;
    double value = 0.0;
    WindowRange range;
    bool inside = false;
    double index = 0.0;
};

struct RunJudgement {
    QVector<Judgement> results; // peak, TAL, soak, and the rates when the run had a rate window
    double pwi = 0.0;           // the largest index; under 100 when every result is inside
    bool allInside() const;
};

RunJudgement judgeRun(const RunResults& results, const ProcessWindow& window);

// The preset a profile names, kept in a side file beside it ("BGA1.prf" -> "BGA1.prf.paste",
// one line such as "SAC305"), so the ".prf" itself never changes.
QString presetSidePath(const QString& profilePath);
// None when there is no side file or it holds no known name.
ProcessPreset readProfilePreset(const QString& profilePath);
// None removes the side file. False when the file could not be written or removed.
bool writeProfilePreset(const QString& profilePath, ProcessPreset preset);
// File and settings name of a preset ("SAC305", "Sn63Pb37", "Custom"; empty for None).
QString presetName(ProcessPreset preset);
ProcessPreset presetFromName(const QString& name);

// The window the operator chose last, group "Results" (SAC305 when none or unknown).
ProcessPreset readChosenPreset(QSettings& settings);
void writeChosenPreset(QSettings& settings, ProcessPreset preset);
