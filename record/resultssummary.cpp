#include "resultssummary.h"

#include "common/settingskeys.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace
{

QByteArray number(double value)
{
    // QByteArray::number is locale-free; one decimal is all a whole-degree sensor supports.
    return QByteArray::number(value, 'f', 1);
}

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

} // namespace

QString resultsSummaryPath(const QString& reportPath)
{
    const QFileInfo info(reportPath);
    const QString base = info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return info.dir().filePath(base + QLatin1String(Report::kResultsSuffix));
}

QByteArray resultsSummaryBytes(const RunResults& results, const ProcessWindow& window,
                               ProcessPreset preset, double rateWindow)
{
    const QByteArray crlf("\r\n");
    QByteArray out = QByteArray(Report::kResultsHeader) + crlf;
    const auto plain = [&out, &crlf](const QByteArray& name, const QByteArray& value) {
        out += name + ';' + value + ";;;" + crlf;
    };
    plain("Window", presetName(preset).toLatin1());
    plain("Liquidus", number(window.liquidus));
    plain("RateWindow", number(rateWindow));

    const RunJudgement judged = judgeRun(results, window);
    for (const Judgement& j : judged.results) {
        out += resultKey(j.result) + ';' + number(j.value) + ';' + number(j.range.low) + ';' +
               number(j.range.high) + ';' + (j.inside ? "1" : "0") + crlf;
    }
    plain("PeakTime", number(results.peakTime));
    plain("TimeToPeak", number(results.timeToPeak));
    plain("TimeNearPeak", number(results.nearPeak));
    plain("BottomPeak", number(results.bottomPeak));
    if (results.regulated)
        plain("SetpointGap", number(results.setpointGap));
    if (results.gaps > 0.0)
        plain("Gaps", number(results.gaps));
    plain("PWI", number(judged.pwi));
    return out;
}

bool writeResultsSummary(QIODevice& out, const RunResults& results, const ProcessWindow& window,
                         ProcessPreset preset, double rateWindow)
{
    const QByteArray bytes = resultsSummaryBytes(results, window, preset, rateWindow);
    return out.write(bytes) == bytes.size();
}
