/*
 * Holds the window a run's results are judged against and stores it in the settings and in a side
 * file per profile. A window is a fixed preset or the operator's own values. writeCustom writes
 * those values as text pairs, and readCustom takes them back only when every field parses and
 * valid() holds. judgeRun scores each result's distance from the middle of its range with
 * WindowRange::index and keeps the largest score as pwi. Presets are stored by name, which
 * presetName and presetFromName convert both ways.
 */
#include "processwindow.h"

#include "common/filesave.h"
#include "common/settingskeys.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace
{

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Windows of any paste lie well inside these; beyond them the file was damaged.
constexpr double kMaxTemperature = 500.0;
constexpr double kMaxSeconds = 7600.0;
constexpr double kMaxRate = 100.0;

// Needs exactly two numbers split by spaces, such as "150 200", the form rangeText writes. Low and
// high are set even when one of them fails to parse, so a false return must discard the range.
bool readRange(const QSettings& settings, const char* name, WindowRange* range)
{
    const QStringList parts =
        settings.value(key(name)).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    bool okLow = false;
    bool okHigh = false;
    range->low = parts[0].toDouble(&okLow);
    range->high = parts[1].toDouble(&okHigh);
    return okLow && okHigh;
}

QString rangeText(const WindowRange& range)
{
    return QStringLiteral("%1 %2").arg(range.low).arg(range.high);
}

bool rangeWithin(const WindowRange& range, double maximum)
{
    // Zero-width and reversed ranges fail on low < high, and NaN or infinity fails isfinite, so
    // any of them makes the window not valid().
    return std::isfinite(range.low) && std::isfinite(range.high) && range.low >= 0.0 &&
           range.low < range.high && range.high <= maximum;
}

} // namespace

// Example: peak 235..250 has middle 242.5 and half 7.5, so 250 gives 100, 240 gives about 33 and
// 260 gives about 233; a zero or reversed width gives 0.
double WindowRange::index(double value) const
{
    const double half = (high - low) / 2.0;
    return half > 0.0 ? 100.0 * std::abs(value - (low + high) / 2.0) / half : 0.0;
}

ProcessWindow ProcessWindow::preset(ProcessPreset preset)
{
    ProcessWindow w;
    // Only Sn63Pb37 changes anything, and only the liquidus, soak band and peak; every other
    // preset returns the struct's defaults.
    if (preset == ProcessPreset::Sn63Pb37) {
        w.liquidus = 183.0;
        w.soakBand = {100.0, 150.0};
        w.peak = {205.0, 225.0};
    }
    return w;
}

bool ProcessWindow::valid() const
{
    return std::isfinite(liquidus) && liquidus > 0.0 && liquidus <= kMaxTemperature &&
           rangeWithin(soakBand, kMaxTemperature) && rangeWithin(peak, kMaxTemperature) &&
           rangeWithin(aboveLiquidus, kMaxSeconds) && rangeWithin(rise, kMaxRate) &&
           rangeWithin(fall, kMaxRate) && rangeWithin(soak, kMaxSeconds);
}

RunResultsOptions ProcessWindow::options(double rateWindow) const
{
    RunResultsOptions o;
    o.liquidus = liquidus;
    o.soakLow = soakBand.low;
    o.soakHigh = soakBand.high;
    o.rateWindow = rateWindow;
    return o;
}

ProcessWindow ProcessWindow::readCustom(QSettings& settings, bool* ok)
{
    ProcessWindow w;
    settings.beginGroup(key(Ini::kProcessWindowGroup));
    // The && chain stops at the first missing or bad key, and endGroup runs after it on every
    // path, so the settings are never left inside the group.
    bool isNumber = false;
    w.liquidus = settings.value(key(Ini::kLiquidusKey)).toDouble(&isNumber);
    bool read = isNumber && readRange(settings, Ini::kSoakBandKey, &w.soakBand) &&
                readRange(settings, Ini::kPeakKey, &w.peak) &&
                readRange(settings, Ini::kAboveLiquidusKey, &w.aboveLiquidus) &&
                readRange(settings, Ini::kRiseKey, &w.rise) &&
                readRange(settings, Ini::kFallKey, &w.fall) &&
                readRange(settings, Ini::kSoakKey, &w.soak);
    settings.endGroup();
    // Half a window is not the operator's window: take none of it.
    read = read && w.valid();
    if (ok)
        *ok = read;
    return read ? w : preset(ProcessPreset::Sac305);
}

void ProcessWindow::writeCustom(QSettings& settings) const
{
    settings.beginGroup(key(Ini::kProcessWindowGroup));
    settings.setValue(key(Ini::kLiquidusKey), QString::number(liquidus));
    settings.setValue(key(Ini::kSoakBandKey), rangeText(soakBand));
    settings.setValue(key(Ini::kPeakKey), rangeText(peak));
    settings.setValue(key(Ini::kAboveLiquidusKey), rangeText(aboveLiquidus));
    settings.setValue(key(Ini::kRiseKey), rangeText(rise));
    settings.setValue(key(Ini::kFallKey), rangeText(fall));
    settings.setValue(key(Ini::kSoakKey), rangeText(soak));
    settings.endGroup();
}

bool sameWindow(const ProcessWindow& a, const ProcessWindow& b)
{
    const auto same = [](const WindowRange& x, const WindowRange& y) {
        return x.low == y.low && x.high == y.high;
    };
    return a.liquidus == b.liquidus && same(a.soakBand, b.soakBand) && same(a.peak, b.peak) &&
           same(a.aboveLiquidus, b.aboveLiquidus) && same(a.rise, b.rise) && same(a.fall, b.fall) &&
           same(a.soak, b.soak);
}

double readRateWindow(QSettings& settings)
{
    bool isNumber = false;
    const double seconds =
        settings.value(key(Ini::kResultsGroup) + QLatin1Char('/') + key(Ini::kRateWindowKey))
            .toDouble(&isNumber);
    // A value that is not a number or lies outside 1..60, such as 0.5 or 90, gives the
    // RunResultsOptions default.
    return isNumber && seconds >= 1.0 && seconds <= 60.0 ? seconds : RunResultsOptions().rateWindow;
}

void writeRateWindow(QSettings& settings, double seconds)
{
    settings.setValue(key(Ini::kResultsGroup) + QLatin1Char('/') + key(Ini::kRateWindowKey),
                      QString::number(seconds));
}

// True for an empty results list, which is what judgeRun returns for a run with no samples.
bool RunJudgement::allInside() const
{
    return std::all_of(results.begin(), results.end(), [](const Judgement& j) { return j.inside; });
}

RunJudgement judgeRun(const RunResults& results, const ProcessWindow& window)
{
    RunJudgement judged;
    if (results.sampleCount == 0)
        return judged;
    const auto judge = [&judged](JudgedResult what, double value, const WindowRange& range) {
        Judgement j;
        j.result = what;
        j.value = value;
        j.range = range;
        j.inside = range.contains(value);
        j.index = range.index(value);
        // pwi starts at 0 and only grows, so it ends as the largest index of the results appended.
        judged.pwi = std::max(judged.pwi, j.index);
        judged.results.append(j);
    };
    judge(JudgedResult::Peak, results.peak, window.peak);
    judge(JudgedResult::AboveLiquidus, results.aboveLiquidus, window.aboveLiquidus);
    // Rates are judged only when the run had them, so results holds three or five entries, in the
    // order Peak, AboveLiquidus, Rise, Fall, Soak.
    if (results.hasRates) {
        judge(JudgedResult::Rise, results.maxRise, window.rise);
        judge(JudgedResult::Fall, results.maxFall, window.fall);
    }
    judge(JudgedResult::Soak, results.soak, window.soak);
    return judged;
}

QString presetSidePath(const QString& profilePath)
{
    return profilePath + QLatin1String(Prf::kPresetSuffix);
}

QString presetName(ProcessPreset preset)
{
    switch (preset) {
    case ProcessPreset::Sac305:
        return QStringLiteral("SAC305");
    case ProcessPreset::Sn63Pb37:
        return QStringLiteral("Sn63Pb37");
    case ProcessPreset::Custom:
        return QStringLiteral("Custom");
    case ProcessPreset::None:
        break;
    }
    return QString();
}

ProcessPreset presetFromName(const QString& name)
{
    for (ProcessPreset p :
         {ProcessPreset::Sac305, ProcessPreset::Sn63Pb37, ProcessPreset::Custom}) {
        // Trimming lets the side file's trailing line break through; the match is case-sensitive,
        // so "sac305" reads as None.
        if (name.trimmed() == presetName(p))
            return p;
    }
    return ProcessPreset::None;
}

ProcessPreset readProfilePreset(const QString& profilePath)
{
    QFile file(presetSidePath(profilePath));
    if (!file.open(QIODevice::ReadOnly))
        return ProcessPreset::None;
    // One short line is all the file ever holds; anything longer is not ours.
    return presetFromName(QString::fromLatin1(file.readLine(64)));
}

bool writeProfilePreset(const QString& profilePath, ProcessPreset preset)
{
    const QString path = presetSidePath(profilePath);
    // A side file that is already absent counts as removed.
    if (preset == ProcessPreset::None)
        return !QFile::exists(path) || QFile::remove(path);
    // The name and CRLF are written whole through FileSave::replaceFile; presetFromName trims the
    // line break when the file is read back.
    return FileSave::replaceFile(path, presetName(preset).toLatin1() + "\r\n");
}

ProcessPreset readChosenPreset(QSettings& settings)
{
    const ProcessPreset chosen = presetFromName(
        settings.value(key(Ini::kResultsGroup) + QLatin1Char('/') + key(Ini::kChosenWindowKey))
            .toString());
    // An empty or unknown stored name, such as the empty name writeChosenPreset stores for None,
    // reads as Sac305.
    return chosen == ProcessPreset::None ? ProcessPreset::Sac305 : chosen;
}

void writeChosenPreset(QSettings& settings, ProcessPreset preset)
{
    settings.setValue(key(Ini::kResultsGroup) + QLatin1Char('/') + key(Ini::kChosenWindowKey),
                      presetName(preset));
}
