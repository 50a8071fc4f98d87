/*
 * Builds the lines of a run's results table, shared by the panel and the chart's picture: each
 * line holds a name, a value with its unit, a window text, an in/out state and a tool-tip hint.
 * resultLines judges the run once with judgeRun, then formats each figure and looks up its state
 * through small lambdas. windowText formats a window range on its own. Names and units go through
 * QCoreApplication::translate in the "ResultsTable" context, so the lines follow the language
 * installed when they are built.
 */
#include "resultstable.h"

#include <QCoreApplication>

namespace
{

// The dash shown for a value the run cannot give; it is decoded as UTF-8 where it is used.
constexpr char kNone[] = "—";

// The degree unit is not translated, unlike the seconds and rate units.
QString degrees()
{
    return QStringLiteral("°C");
}

QString seconds()
{
    return QCoreApplication::translate("ResultsTable", "с");
}

QString rate()
{
    return QCoreApplication::translate("ResultsTable", "°C/с");
}

// Whole degrees and seconds: the sensor reads whole degrees and the station counts whole
// seconds; a rate keeps one decimal.
QString number(double value, int decimals)
{
    // QString::number ignores the system locale, so the decimal point is always '.'.
    return QString::number(value, 'f', decimals);
}

QString valueText(double value, int decimals, const QString& unit)
{
    return number(value, decimals) + QLatin1Char(' ') + unit;
}

} // namespace

// A range counts as a rate only when the unit text equals the translated rate unit, and only then
// does it get one decimal. A low of exactly 0 is treated as one-sided: {0, 3} with the rate unit
// gives "≤ 3.0 °C/с", while {235, 250} in degrees gives "235–250 °C".
QString windowText(const WindowRange& range, const QString& unit)
{
    const int decimals = unit == rate() ? 1 : 0;
    if (range.low == 0.0)
        return QStringLiteral("≤ ") + valueText(range.high, decimals, unit);
    return number(range.low, decimals) + QStringLiteral("–") +
           valueText(range.high, decimals, unit);
}

QVector<ResultLine> resultLines(const RunResults& results, const ProcessWindow& window,
                                double rateWindow, bool judged)
{
    // With no sample at all, every value becomes the dash and every state NotJudged, whatever
    // judgeRun returns.
    const bool any = results.sampleCount > 0;
    const RunJudgement judgement = judgeRun(results, window);
    // A result that judgeRun leaves out stays NotJudged even in a judged run; the first judgement
    // of that result decides.
    const auto stateOf = [&](JudgedResult what) {
        if (!judged)
            return ResultState::NotJudged;
        for (const Judgement& j : judgement.results) {
            if (j.result == what)
                return j.inside ? ResultState::Inside : ResultState::Outside;
        }
        return ResultState::NotJudged;
    };
    const QString none = QString::fromUtf8(kNone);
    const auto line = [&](const QString& name, bool has, double value, int decimals,
                          const QString& unit) {
        ResultLine l;
        l.name = name;
        l.value = any && has ? valueText(value, decimals, unit) : none;
        return l;
    };
    const auto judgedLine = [&](const QString& name, bool has, double value, int decimals,
                                const QString& unit, const WindowRange& range, JudgedResult what) {
        ResultLine l = line(name, has, value, decimals, unit);
        l.window = windowText(range, unit);
        // A figure the run lacks (has false, such as no rates) still shows its window but gets no
        // state.
        l.state = any && has ? stateOf(what) : ResultState::NotJudged;
        return l;
    };
    // The rate window is shown in whole seconds: 5.0 gives "5" in both the rate names and their
    // hints.
    const QString rateSeconds = number(rateWindow, 0);

    QVector<ResultLine> lines;
    lines << judgedLine(QCoreApplication::translate("ResultsTable", "Пик"), true, results.peak, 0,
                        degrees(), window.peak, JudgedResult::Peak);
    lines << judgedLine(
        QCoreApplication::translate("ResultsTable", "Выше %1 °C").arg(number(window.liquidus, 0)),
        true, results.aboveLiquidus, 0, seconds(), window.aboveLiquidus,
        JudgedResult::AboveLiquidus);
    lines << judgedLine(QCoreApplication::translate("ResultsTable", "Выдержка"), true, results.soak,
                        0, seconds(), window.soak, JudgedResult::Soak);
    lines << judgedLine(
        QCoreApplication::translate("ResultsTable", "Нагрев за %1 с").arg(rateSeconds),
        results.hasRates, results.maxRise, 1, rate(), window.rise, JudgedResult::Rise);
    lines << judgedLine(
        QCoreApplication::translate("ResultsTable", "Остывание за %1 с").arg(rateSeconds),
        results.hasRates, results.maxFall, 1, rate(), window.fall, JudgedResult::Fall);
    lines << line(QCoreApplication::translate("ResultsTable", "До пика"), true, results.timeToPeak,
                  0, seconds());
    lines << line(QCoreApplication::translate("ResultsTable", "Пик ±5 °C"), true, results.nearPeak,
                  0, seconds());
    lines << line(QCoreApplication::translate("ResultsTable", "Пик Тн"), true, results.bottomPeak,
                  0, degrees());
    // The setpoint gap is not judged. It has a value only for a regulated run, and a positive gap
    // gets a leading plus: 4 gives "+4 °C", -3 stays "-3 °C", and 0 gets no sign.
    ResultLine gap = line(QCoreApplication::translate("ResultsTable", "От задания Тп"),
                          results.regulated, results.setpointGap, 0, degrees());
    if (any && results.regulated && results.setpointGap > 0)
        gap.value.prepend(QLatin1Char('+'));
    lines << gap;
    // The hints are matched to lines by position. The array must hold one hint for each line
    // pushed above, in the same order, because the loop below indexes it by line number.
    const QString hints[] = {
        QCoreApplication::translate("ResultsTable", "Наибольшая температура платы"),
        QCoreApplication::translate("ResultsTable", "Время выше ликвидуса"),
        QCoreApplication::translate("ResultsTable", "Время в зоне %1–%2 °C до пика")
            .arg(number(window.soakBand.low, 0), number(window.soakBand.high, 0)),
        QCoreApplication::translate("ResultsTable",
                                    "Наибольшая скорость нагрева платы по отрезку %1 с")
            .arg(rateSeconds),
        QCoreApplication::translate("ResultsTable",
                                    "Наибольшая скорость остывания платы по отрезку %1 с")
            .arg(rateSeconds),
        QCoreApplication::translate("ResultsTable", "Время от начала процесса до пика"),
        QCoreApplication::translate("ResultsTable", "Время в пределах 5 °C от пика"),
        QCoreApplication::translate("ResultsTable", "Наибольшая температура нижнего нагревателя"),
        QCoreApplication::translate(
            "ResultsTable",
            "Наибольшее отклонение платы от задания, пока станция регулировала по Тп"),
    };
    for (int k = 0; k < lines.size(); ++k)
        lines[k].hint = hints[k];

    // Only for a run judged whole: a run's index so far says nothing of its end.
    ResultLine pwi = line(QStringLiteral("PWI"), judged && !judgement.results.isEmpty(),
                          judgement.pwi, 0, QStringLiteral("%"));
    // The PWI value needs a judged run with at least one judgement. Its state needs only a judged
    // run with samples, and it is Inside only when judgement.allInside() holds.
    pwi.window = QStringLiteral("< 100 %");
    pwi.hint = QCoreApplication::translate(
        "ResultsTable", "Индекс окна процесса: меньше 100 %, когда все показатели в своих окнах");
    if (judged && any)
        pwi.state = judgement.allInside() ? ResultState::Inside : ResultState::Outside;
    lines << pwi;
    return lines;
}
