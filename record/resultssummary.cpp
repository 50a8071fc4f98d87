/*
 * Turns a run's results, its process window and its alarms into a semicolon-separated ASCII
 * summary written beside a report, and maps a report's path to its summary's and back.
 * resultsSummaryBytes builds the whole text in memory: it judges the run through judgeRun and
 * names results and alarm rules through the two key switches. writeResultsSummary only writes
 * those bytes to a device. isResultsSummary recognises a summary by its first line alone, and
 * reportOfResultsSummary reverses resultsSummaryPath for both the current suffix and the older
 * one.
 */
#include "resultssummary.h"

#include "common/settingskeys.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace
{

// Fixed notation, so 217 gives "217.0" and never an exponent form.
QByteArray number(double value)
{
    // QByteArray::number is locale-free; one decimal is all a whole-degree sensor supports.
    return QByteArray::number(value, 'f', 1);
}

// These keys are what a spreadsheet reads, so they stay the same whatever the interface language;
// a value outside the switch gives an empty key.
QByteArray resultKey(JudgedResult result)
{
    switch (result) {
    case JudgedResult::Peak:
        return "Peak";
    case JudgedResult::AboveLiquidus:
        return "TimeAboveLiquidus";
    case JudgedResult::Rise:
        return "MaxRise";
    case JudgedResult::Fall:
        return "MaxFall";
    case JudgedResult::Soak:
        return "Soak";
    }
    return QByteArray();
}

// The alarm rule's key on an Alarm line; as in resultKey, a value outside the switch gives an
// empty key.
QByteArray alarmKey(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::BoardLimit:
        return "BoardLimit";
    case AlarmKind::OverSetpoint:
        return "OverSetpoint";
    case AlarmKind::StepOverTime:
        return "StepOverTime";
    case AlarmKind::NoRise:
        return "NoRise";
    case AlarmKind::SensorRange:
        return "SensorRange";
    }
    return QByteArray();
}

} // namespace

// Only a .csv suffix is stripped, in any case: "run.CSV" gives "run" plus the results suffix,
// while "run.dat" keeps its whole name and gets the suffix after it.
QString resultsSummaryPath(const QString& reportPath)
{
    const QFileInfo info(reportPath);
    const QString base = info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return info.dir().filePath(base + QLatin1String(Report::kResultsSuffix));
}

// The read is limited to a few bytes past the header, enough for the header and a CR LF, so a
// first line with anything after the header is cut and compares unequal. Both line endings are
// accepted. The line is consumed from the device, so a caller that reads on must reposition it.
bool isResultsSummary(QIODevice& in)
{
    const QByteArray first = QByteArray(Report::kResultsHeader);
    const QByteArray line = in.readLine(first.size() + 3);
    return line == first + "\r\n" || line == first + '\n';
}

// The current suffix is tried first, then the older one. The name must be longer than the suffix,
// so a file named only the suffix gives no report. The match ignores case, while the base keeps
// its own case and always gets a lower-case ".csv".
QString reportOfResultsSummary(const QString& summaryPath)
{
    const QFileInfo info(summaryPath);
    const QString name = info.fileName();
    for (const char* suffix : {Report::kResultsSuffix, Report::kOldResultsSuffix}) {
        const QLatin1String ending(suffix);
        if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
            return info.dir().filePath(name.left(name.size() - ending.size()) +
                                       QStringLiteral(".csv"));
    }
    return QString();
}

QByteArray resultsSummaryBytes(const RunResults& results, const ProcessWindow& window,
                               ProcessPreset preset, double rateWindow,
                               const QVector<AlarmEvent>& alarms)
{
    const QByteArray crlf("\r\n");
    QByteArray out = QByteArray(Report::kResultsHeader) + crlf;
    // Each line that is not judged gets three empty fields, so every line has the header's five
    // columns.
    const auto plain = [&out, &crlf](const QByteArray& name, const QByteArray& value) {
        out += name + ';' + value + ";;;" + crlf;
    };
    plain("Window", presetName(preset).toLatin1());
    plain("Liquidus", number(window.liquidus));
    plain("RateWindow", number(rateWindow));

    // Judged lines appear only for the results judgeRun returns, and in its order.
    const RunJudgement judged = judgeRun(results, window);
    for (const Judgement& j : judged.results) {
        out += resultKey(j.result) + ';' + number(j.value) + ';' + number(j.range.low) + ';' +
               number(j.range.high) + ';' + (j.inside ? "1" : "0") + crlf;
    }
    plain("PeakTime", number(results.peakTime));
    plain("TimeToPeak", number(results.timeToPeak));
    plain("TimeNearPeak", number(results.nearPeak));
    plain("BottomPeak", number(results.bottomPeak));
    // SetpointGap appears only for a regulated run and Gaps only when positive, so a reader must
    // not expect a line at a fixed position.
    if (results.regulated)
        plain("SetpointGap", number(results.setpointGap));
    if (results.gaps > 0.0)
        plain("Gaps", number(results.gaps));
    plain("PWI", number(judged.pwi));

    // Each rise with the clear that ended it; a rule rises again only once it has cleared.
    for (int k = 0; k < alarms.size(); ++k) {
        if (!alarms[k].raised)
            continue;
        QByteArray cleared;
        // The clear is the first later event of the same kind that is not a rise; with none, the
        // field stays empty. Example: BoardLimit rises at 12, NoRise rises at 15, BoardLimit
        // clears at 30. This gives "Alarm;BoardLimit;12.0;30.0;" and then "Alarm;NoRise;15.0;;".
        for (int later = k + 1; later < alarms.size(); ++later) {
            if (!alarms[later].raised && alarms[later].kind == alarms[k].kind) {
                cleared = number(alarms[later].time);
                break;
            }
        }
        out += "Alarm;" + alarmKey(alarms[k].kind) + ';' + number(alarms[k].time) + ';' + cleared +
               ';' + crlf;
    }
    return out;
}

bool writeResultsSummary(QIODevice& out, const RunResults& results, const ProcessWindow& window,
                         ProcessPreset preset, double rateWindow, const QVector<AlarmEvent>& alarms)
{
    const QByteArray bytes = resultsSummaryBytes(results, window, preset, rateWindow, alarms);
    // True only when the device took every byte. A short write or a failed one (-1) gives false,
    // and whatever was written stays on the device.
    return out.write(bytes) == bytes.size();
}
