#include "record/runresults.h"

#include <QtTest>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(QVector<RunPoint>)

namespace
{

// The reference curve, every value known by hand: 25 °C at 0 s, up at 2 °C/s to 245 °C at
// 110 s, held to 140 s, down at 4 °C/s to 45 °C at 190 s. The bottom heater runs 20 °C hotter.
double reflow(double t)
{
    if (t <= 110.0)
        return 25.0 + 2.0 * t;
    if (t <= 140.0)
        return 245.0;
    return 245.0 - 4.0 * (t - 140.0);
}

QVector<RunPoint> sampled(const QVector<double>& times,
                          const std::function<double(double)>& curve = reflow)
{
    QVector<RunPoint> points;
    for (double t : times)
        points.append({t, curve(t), curve(t) + 20.0, 0.0});
    return points;
}

QVector<double> every(double step, double from = 0.0, double to = 190.0)
{
    QVector<double> times;
    for (double t = from; t <= to; t += step)
        times.append(t);
    return times;
}

QVector<double> without(QVector<double> times, double after, double before)
{
    times.erase(std::remove_if(times.begin(), times.end(),
                               [=](double t) { return t > after && t < before; }),
                times.end());
    return times;
}

} // namespace

class RunResultsTest : public QObject
{
    Q_OBJECT

private slots:
    void knownCurves_data();
    void knownCurves();
    void setpointGap();
    void recordedRunAndReport();
};

void RunResultsTest::knownCurves_data()
{
    QTest::addColumn<QVector<RunPoint>>("points");
    QTest::addColumn<double>("rateWindow");
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("peakTime");
    QTest::addColumn<double>("tal");
    QTest::addColumn<double>("nearPeak");
    QTest::addColumn<double>("soak");
    QTest::addColumn<double>("rise");
    QTest::addColumn<double>("fall");
    QTest::addColumn<double>("gaps");
    QTest::addColumn<double>("tolerance");     // degrees and seconds
    QTest::addColumn<double>("rateTolerance"); // °C/s

    // Liquidus 217 is crossed at 96 s and 147 s, 240 °C at 107.5 s and 141.25 s, the soak band
    // 150..200 at 62.5 s and 87.5 s; straight lines between samples find those times exactly.
    QTest::newRow("reflow, every second") << sampled(every(1)) << 5.0 << 245.0 << 110.0 << 51.0
                                          << 33.75 << 25.0 << 2.0 << 4.0 << 0.0 << 1e-9 << 1e-9;
    QTest::newRow("reflow, a report thinned to 5 s")
        << sampled(every(5)) << 5.0 << 245.0 << 110.0 << 51.0 << 33.75 << 25.0 << 2.0 << 4.0 << 0.0
        << 1e-9 << 1e-9;
    QTest::newRow("reflow, a report thinned to 10 s")
        << sampled(every(10)) << 5.0 << 245.0 << 110.0 << 51.0 << 33.75 << 25.0 << 2.0 << 4.0 << 0.0
        << 1e-9 << 1e-9;
    {
        // 1 s and 2 s apart in turn (polls lost under load), corners kept.
        QVector<double> times;
        for (double t = 0.0; t <= 190.0; t += 1.0) {
            if (int(t) % 3 != 2 || t == 110.0 || t == 140.0)
                times.append(t);
        }
        QTest::newRow("reflow, unevenly spaced")
            << sampled(times) << 5.0 << 245.0 << 110.0 << 51.0 << 33.75 << 25.0 << 2.0 << 4.0 << 0.0
            << 1e-9 << 1e-9;
    }
    {
        // The same second polled twice: the later sample holds no new time and is skipped.
        QVector<RunPoint> points = sampled(every(1));
        points.insert(50, points[49]);
        QTest::newRow("reflow, a second repeated")
            << points << 5.0 << 245.0 << 110.0 << 51.0 << 33.75 << 25.0 << 2.0 << 4.0 << 0.0 << 1e-9
            << 1e-9;
    }
    // An outage from 100 s to 125 s: its 25 s count nowhere, so TAL is 4 + 22 s, near the peak
    // only 125..141.25 s, and the peak is first seen at 125 s.
    QTest::newRow("reflow, link lost 100..125 s")
        << sampled(without(every(1), 100, 125)) << 5.0 << 245.0 << 125.0 << 26.0 << 16.25 << 25.0
        << 2.0 << 4.0 << 25.0 << 1e-9 << 1e-9;
    // An outage inside the soak band: only 70..87.5 s of it is known.
    QTest::newRow("reflow, link lost 40..70 s")
        << sampled(without(every(1), 40, 70)) << 5.0 << 245.0 << 110.0 << 51.0 << 33.75 << 17.5
        << 2.0 << 4.0 << 30.0 << 1e-9 << 1e-9;

    // ±1 °C in turn on every sample. Over six samples the least-squares slope moves by 3/17.5
    // at most; a one-second window takes the noise whole: 2 + 2 up, 4 + 2 down.
    const auto noisy = [](double t) { return reflow(t) + (int(t) % 2 == 0 ? 1.0 : -1.0); };
    QTest::newRow("noisy reflow, 5 s window")
        << sampled(every(1), noisy) << 5.0 << 246.0 << 110.0 << 51.0 << 33.75 << 25.0 << 2.0 << 4.0
        << 0.0 << 1.0 << 0.18;
    QTest::newRow("noisy reflow, 1 s window")
        << sampled(every(1), noisy) << 1.0 << 246.0 << 110.0 << 51.0 << 33.75 << 25.0 << 4.0 << 6.0
        << 0.0 << 1.0 << 1e-9;

    // Up at 1.5 °C/s from 25 °C to 205 °C at 120 s, then held for a minute: no time above
    // liquidus; 150 and 200 are crossed at 83.33 s and 116.67 s; the run never cools.
    const auto low = [](double t) { return t <= 120.0 ? 25.0 + 1.5 * t : 205.0; };
    QTest::newRow("never reaches liquidus")
        << sampled(every(1, 0, 180), low) << 5.0 << 205.0 << 120.0 << 0.0 << 60.0 + 10.0 / 3.0
        << 100.0 / 3.0 << 1.5 << 0.0 << 0.0 << 1e-9 << 1e-9;
    // A plateau at 240 °C for 60 s: all of it above liquidus and near the peak.
    QTest::newRow("plateau 240 °C for 60 s")
        << sampled(every(1, 0, 60), [](double) { return 240.0; }) << 5.0 << 240.0 << 0.0 << 60.0
        << 60.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1e-9 << 1e-9;
    // Shorter than the rate window: the rates are not known (both stay 0). 26 °C, 5 °C under
    // the peak, is passed at 0.5 s.
    QTest::newRow("three seconds only") << sampled(every(1, 0, 3)) << 5.0 << 31.0 << 3.0 << 0.0
                                        << 2.5 << 0.0 << 0.0 << 0.0 << 0.0 << 1e-9 << 1e-9;
}

void RunResultsTest::knownCurves()
{
    QFETCH(QVector<RunPoint>, points);
    QFETCH(double, rateWindow);
    QFETCH(double, tolerance);
    RunResultsOptions options;
    options.rateWindow = rateWindow;
    const RunResults r = computeRunResults(points, options);

    const auto near = [tolerance](double actual, double expected) {
        return std::abs(actual - expected) <= tolerance;
    };
    QFETCH(double, peak);
    QFETCH(double, peakTime);
    QFETCH(double, tal);
    QFETCH(double, nearPeak);
    QFETCH(double, soak);
    QFETCH(double, rise);
    QFETCH(double, fall);
    QFETCH(double, gaps);
    QVERIFY2(near(r.peak, peak), qPrintable(QString::number(r.peak)));
    QVERIFY2(near(r.peakTime, peakTime), qPrintable(QString::number(r.peakTime)));
    QVERIFY2(near(r.timeToPeak, peakTime), qPrintable(QString::number(r.timeToPeak)));
    QVERIFY2(near(r.aboveLiquidus, tal), qPrintable(QString::number(r.aboveLiquidus)));
    QVERIFY2(near(r.nearPeak, nearPeak), qPrintable(QString::number(r.nearPeak)));
    QVERIFY2(near(r.soak, soak), qPrintable(QString::number(r.soak)));
    QFETCH(double, rateTolerance);
    QVERIFY2(std::abs(r.maxRise - rise) <= rateTolerance, qPrintable(QString::number(r.maxRise)));
    QVERIFY2(std::abs(r.maxFall - fall) <= rateTolerance, qPrintable(QString::number(r.maxFall)));
    QVERIFY2(near(r.gaps, gaps), qPrintable(QString::number(r.gaps)));
    QVERIFY(near(r.bottomPeak, peak + 20.0));
    QCOMPARE(r.hasRates, points.last().time - points.first().time >= rateWindow);
}

void RunResultsTest::setpointGap()
{
    // Regulated to 245 °C from 100 s to 140 s: the board is furthest off (20 °C under) at 100 s.
    QVector<RunPoint> points = sampled(every(1));
    for (RunPoint& p : points) {
        if (p.time >= 100.0 && p.time <= 140.0)
            p.boardSetpoint = 245.0;
    }
    const RunResults r = computeRunResults(points, RunResultsOptions());
    QVERIFY(r.regulated);
    QCOMPARE(r.setpointGap, -20.0);
    QCOMPARE(r.setpointGapTime, 100.0);

    const RunResults unregulated = computeRunResults(sampled(every(1)), RunResultsOptions());
    QVERIFY(!unregulated.regulated);
}

void RunResultsTest::recordedRunAndReport()
{
    // A recorded run carries a setpoint only while its step timer counted, as a report row
    // does; a report row's Job_Tп is the setpoint as it stands.
    auto record = std::make_unique<RecordBuffers>();
    record->restartRecording();
    for (int t = 0; t < 4; ++t) {
        StatusReply s;
        s.timeWord = quint16(2 * t);
        s.boardTemp = quint16(100 + t);
        s.bottomTemp = quint16(150 + t);
        s.statusBits = quint8((t >= 2 ? 0x40 : 0) | 2);
        record->append(s);
    }
    record->jobBoard[1] = 180.0;
    const QVector<RunPoint> live = runPoints(*record);
    QCOMPARE(live.size(), 4);
    QCOMPARE(live[1].time, 1.0);
    QCOMPARE(live[1].board, 101.0);
    QCOMPARE(live[1].bottom, 151.0);
    QCOMPARE(live[1].boardSetpoint, 0.0);
    QCOMPARE(live[3].boardSetpoint, 180.0);

    ReportRow rows[3];
    rows[1] = {5, 160, 120, 0, 0};
    rows[2] = {10, 170, 130, 0, 200};
    const QVector<RunPoint> opened = runPoints(rows, 2);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[1].time, 10.0);
    QCOMPARE(opened[1].board, 130.0);
    QCOMPARE(opened[1].bottom, 170.0);
    QCOMPARE(opened[1].boardSetpoint, 200.0);
    QCOMPARE(computeRunResults(opened, RunResultsOptions()).setpointGap, -70.0);
}

QTEST_APPLESS_MAIN(RunResultsTest)
#include "tst_runresults.moc"
