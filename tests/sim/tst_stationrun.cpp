/*
 * Drives a StationModel through whole profile runs on model time alone, and checks each run the
 * way the status replies and readVar report it. Each test loads a working profile with load and
 * starts it with the start request. It then alternates advance calls with readStatus or readVar
 * reads, so nothing waits on a real clock. runUntil polls in 100 ms steps until a condition on the
 * status holds. Each data-driven case pairs a _data method, which fills the columns, with a test
 * that fetches them in the same order.
 */
#include "profilebuilders.h"
#include "simprofiles.h"
#include "simrequests.h"
#include "stationmodel.h"

#include <QtTest>

// A run as the status replies show it: steps, the step timer, run time, heaters and idle.
class StationRunTest : public QObject
{
    Q_OBJECT

private slots:
    void regulatedStepWaitsForItsSetpoint_data();
    void regulatedStepWaitsForItsSetpoint();
    void runStepsThroughAndEndsIdle();
    void stopEndsTheRunAtOnce();
    void fixedPowerLevel_data();
    void fixedPowerLevel();
    void rampRateLimitsTheRise();
    void holdKeepsTheStartingTemperature();
    void fanAndSignalFollowTheStep();
    void temperaturesFallTowardRoomWhenIdle();
    void timeLeftCountsDown();
    void startFromTheStationSide();
    void startWithoutStepsStaysIdle();
    void startWhileRunningKeepsTheRun();
};

namespace
{

// A station whose working profile holds the given steps.
void load(StationModel& m, const QVector<ProfileStep>& steps)
{
    // Every test uses the same profile number and name, so only the steps differ between tests.
    m.setWorkingProfile(stationProfileOf(0, QStringLiteral("test"), profileOf(steps)));
}

void start(StationModel& m)
{
    // Command 0x01 with argument 1 starts the run, and with 0, as stopEndsTheRunAtOnce sends it,
    // it stops. Both answer with three bytes, and so does a start on a profile with no steps,
    // which stays idle.
    QCOMPARE(m.handleRequest(request(0x01, bytes({1}))).size(), 3);
}

// Advances in poll-sized steps until the status satisfies `done`; the limit is model time.
template <typename F> bool runUntil(StationModel& m, F done, int limitSeconds = 3600)
{
    // Ten 100 ms advances make one second, so the default limit allows 36000 polls. The status is
    // checked before each advance, so a condition that already holds returns without moving time;
    // false means the limit ran out.
    for (int t = 0; t < limitSeconds * 10; ++t) {
        if (done(readStatus(m)))
            return true;
        m.advance(100);
    }
    return false;
}

} // namespace

void StationRunTest::regulatedStepWaitsForItsSetpoint_data()
{
    QTest::addColumn<ProfileStep>("step");
    QTest::addColumn<bool>("onBoard"); // the regulated temperature: board or bottom heater
    QTest::addColumn<int>("setpoint");
    // Each band is the setpoint ±6, for example 174..186 around 180. With both heaters on the
    // board, the band runs from 6 below the lower setpoint to 6 above the higher one, 114..136.
    QTest::addColumn<int>("holdLow"); // where the temperature stays while the timer counts
    QTest::addColumn<int>("holdHigh");
    QTest::newRow("bottom heater on its own temperature")
        << simpleStep(BottomTemp, 180, Off, 0, 20) << false << 180 << 174 << 186;
    QTest::newRow("top heater on the board")
        << simpleStep(Off, 0, BoardTemp, 150, 20) << true << 150 << 144 << 156;
    QTest::newRow("bottom heater on the board")
        << simpleStep(BoardTemp, 90, Standby, 0, 20) << true << 90 << 84 << 96;
    // One board, two setpoints: the first one reached starts the timer.
    QTest::newRow("both heaters on the board")
        << simpleStep(BoardTemp, 120, BoardTemp, 130, 20) << true << 120 << 114 << 136;
}

void StationRunTest::regulatedStepWaitsForItsSetpoint()
{
    QFETCH(ProfileStep, step);
    QFETCH(bool, onBoard);
    QFETCH(int, setpoint);
    QFETCH(int, holdLow);
    QFETCH(int, holdHigh);
    StationModel m;
    load(m, {step, simpleStep(Off, 0, Off, 0, 5)});
    start(m);

    StatusReply s = readStatus(m);
    QCOMPARE(s.currentStep(), 1);
    // A regulated step does not count until its setpoint is reached, so right after start the step
    // is current but not running.
    QCOMPARE(s.stepRunning(), 0);
    QCOMPARE(readVar(m, 13), 20); // the whole step is still ahead

    bool heated = false;
    // heated stays set once any poll showed power on either heater, so one such poll is enough.
    QVERIFY(runUntil(m, [&](const StatusReply& r) {
        heated |= r.bottomPowerRaw > 0 || r.topPowerRaw > 0;
        return r.stepRunning() == 1;
    }));
    QVERIFY(heated);
    s = readStatus(m);
    QCOMPARE(s.currentStep(), 1);
    // At the moment the timer starts, the regulated temperature is within 4 degrees of the
    // setpoint.
    QVERIFY(qAbs(int(onBoard ? s.boardTemp : s.bottomTemp) - setpoint) <= 4);

    // Counting, it holds the temperature for the step's duration.
    for (int t = 0; t < 19; ++t) {
        // Nineteen one-second advances keep step 1 current, and the temperature stays in the band
        // the whole time.
        m.advance(1000);
        s = readStatus(m);
        QCOMPARE(s.currentStep(), 1);
        const int temp = onBoard ? s.boardTemp : s.bottomTemp;
        QVERIFY2(temp >= holdLow && temp <= holdHigh, qPrintable(QString::number(temp)));
    }
    // The twentieth second ends the 20 s step. In the status bits, 0x40 is the running flag and
    // the low bits are the step, so 0x42 means step 2 is counting.
    m.advance(1000);
    QCOMPARE(int(readStatus(m).statusBits & 0x4F), 0x42); // an unregulated step counts at once
}

void StationRunTest::runStepsThroughAndEndsIdle()
{
    StationModel m;
    // Fixed power, Standby and Off steps count at once, so the run lasts 3 + 2 + 4 = 9 s. That is
    // 18 half-second polls, well within the 30 taken.
    load(m, {simpleStep(FixedPower, 5000, Off, 0, 3), simpleStep(Standby, 0, FixedPower, 10000, 2),
             simpleStep(Off, 0, Off, 0, 4)});
    start(m);
    QString steps;
    int lastStep = -1;
    for (int halfSeconds = 0; halfSeconds < 30; ++halfSeconds) {
        const StatusReply s = readStatus(m);
        // The run starts at poll 0 and each poll adds 500 ms, so while a step is current, timeWord
        // equals the poll count.
        if (s.currentStep() != 0) {
            QCOMPARE(int(s.timeWord), halfSeconds); // run time in half-seconds
            QCOMPARE(s.stepRunning(), 1);
        }
        // Each change of the current step is recorded once, so a run through all three steps and
        // then idle reads 1230.
        if (s.currentStep() != lastStep)
            steps += QString::number(s.currentStep());
        lastStep = s.currentStep();
        m.advance(500);
    }
    QCOMPARE(steps, QStringLiteral("1230"));
    const StatusReply idle = readStatus(m);
    // Once the run is over, the status bits, run time, heater power and step time left are all
    // back to zero.
    QCOMPARE(int(idle.statusBits), 0);
    QCOMPARE(int(idle.timeWord), 0);
    QCOMPARE(int(idle.bottomPowerRaw) + int(idle.topPowerRaw), 0);
    QCOMPARE(readVar(m, 13), 0);
}

void StationRunTest::stopEndsTheRunAtOnce()
{
    StationModel m;
    load(m, {simpleStep(BottomTemp, 200, FixedPower, 10000, 60)});
    start(m);
    // Ten seconds into a 60 s step, so the stop lands in the middle of a step.
    m.advance(10000);
    QVERIFY(readStatus(m).currentStep() == 1);
    QCOMPARE(m.handleRequest(request(0x01, bytes({0}))).size(), 3);
    const StatusReply s = readStatus(m);
    // A single stop request clears the status, the time and both heaters' power before any further
    // advance.
    QCOMPARE(int(s.statusBits), 0);
    QCOMPARE(int(s.timeWord), 0);
    QCOMPARE(int(s.bottomPowerRaw) + int(s.topPowerRaw), 0);
    QVERIFY(!m.isRunning());
}

void StationRunTest::fixedPowerLevel_data()
{
    QTest::addColumn<int>("power"); // hundredths of a percent, as the editor keeps it
    QTest::addColumn<int>("level");
    // Power maps onto 16 levels of 625 hundredths each: 625 / 625 = 1, 5000 / 625 = 8, 10000 / 625
    // = 16.
    QTest::newRow("0 %") << 0 << 0;
    QTest::newRow("6.25 %") << 625 << 1;
    QTest::newRow("50 %") << 5000 << 8;
    QTest::newRow("100 %") << 10000 << 16;
}

void StationRunTest::fixedPowerLevel()
{
    QFETCH(int, power);
    QFETCH(int, level);
    StationModel m;
    load(m, {simpleStep(FixedPower, quint16(power), FixedPower, quint16(power), 10)});
    start(m);
    // One second in, both heaters show the same level, and the step is already counting.
    m.advance(1000);
    const StatusReply s = readStatus(m);
    QCOMPARE(int(s.bottomPowerRaw), level);
    QCOMPARE(int(s.topPowerRaw), level);
    QCOMPARE(s.stepRunning(), 1);
}

void StationRunTest::rampRateLimitsTheRise()
{
    StationModel m;
    ProfileStep slow = simpleStep(BottomTemp, 200, Off, 0, 10);
    slow.bottomRate = 10; // 1 degree per second
    load(m, {slow});
    start(m);
    // Starting from 25 degrees, after t seconds the bottom should be near 25 + t, for example 65
    // at 40 s, within 8 degrees. The 200-degree setpoint is still far off at 100 s, so the step
    // never starts counting.
    for (int t = 20; t <= 100; t += 20) {
        m.advance(20000);
        const int bottom = readStatus(m).bottomTemp;
        QVERIFY2(qAbs(bottom - (25 + t)) <= 8, qPrintable(QString::number(bottom)));
        QCOMPARE(readStatus(m).stepRunning(), 0);
    }
}

void StationRunTest::holdKeepsTheStartingTemperature()
{
    StationModel m;
    // Board 90 and bottom 150, in the argument order that temperaturesFallTowardRoomWhenIdle
    // confirms.
    m.setTemperatures(90, 150);
    load(m, {simpleStep(Hold, 0, Off, 0, 120)});
    start(m);
    // Hold counts at once, and 100 s later the bottom is still within 3 degrees of 150.
    QCOMPARE(readStatus(m).stepRunning(), 1);
    m.advance(100000);
    QVERIFY(qAbs(int(readStatus(m).bottomTemp) - 150) <= 3);
}

void StationRunTest::fanAndSignalFollowTheStep()
{
    StationModel m;
    ProfileStep withFan = simpleStep(Off, 0, Off, 0, 2);
    withFan.fan = 1;
    withFan.signalCode = 2;
    load(m, {simpleStep(Off, 0, Off, 0, 2), withFan});
    start(m);
    // Step 1 is running: the flag 0x40 together with step 1.
    QCOMPARE(int(readStatus(m).statusBits), 0x41);
    m.advance(2000);
    const QByteArray r = m.handleRequest(request(0x00));
    // In byte 11 of the raw status reply, 0x80 appears only in the step with the fan on, next to
    // 0x40 for running and 2 for the step.
    QCOMPARE(int(quint8(r[11])), 0x80 | 0x40 | 2);
    QCOMPARE(int(r[10]), 2); // the signal, in a byte the program does not read
    m.advance(2000);
    // At 4 s both 2 s steps are over, so the run has ended.
    QCOMPARE(int(readStatus(m).statusBits), 0);
}

void StationRunTest::temperaturesFallTowardRoomWhenIdle()
{
    StationModel m;
    m.setTemperatures(200, 300);
    const StatusReply hot = readStatus(m);
    QCOMPARE(int(hot.boardTemp), 200);
    QCOMPARE(int(hot.bottomTemp), 300);
    // A minute cools the bottom but leaves it above 25; a further hour brings both within 2
    // degrees of 25.
    m.advance(60000);
    const StatusReply cooler = readStatus(m);
    QVERIFY(cooler.bottomTemp < 300 && cooler.bottomTemp > 25);
    m.advance(3600 * 1000);
    const StatusReply cold = readStatus(m);
    QVERIFY(cold.bottomTemp <= 27 && cold.boardTemp <= 27);
}

void StationRunTest::timeLeftCountsDown()
{
    StationModel m;
    load(m, {simpleStep(Off, 0, Off, 0, 60), simpleStep(Off, 0, Off, 0, 400)});
    start(m);
    m.advance(15000);
    // Variable 13 counts the step's seconds left: 60 − 15 = 45.
    QCOMPARE(readVar(m, 13), 45);
    m.advance(45000);
    QCOMPARE(readStatus(m).currentStep(), 2);
    QCOMPARE(readVar(m, 13), 255); // one byte's worth until the rest fits
    // After 200 of the 400 s, the 200 left fit in one byte again.
    m.advance(200000);
    QCOMPARE(readVar(m, 13), 200);
}

void StationRunTest::startFromTheStationSide()
{
    StationModel m;
    load(m, {simpleStep(Off, 0, Off, 0, 1)});
    // startRun and stopRun act on the model directly, without a request through handleRequest.
    m.startRun();
    QCOMPARE(readStatus(m).currentStep(), 1);
    m.stopRun();
    QCOMPARE(readStatus(m).currentStep(), 0);
}

void StationRunTest::startWithoutStepsStaysIdle()
{
    StationModel m;
    m.setWorkingProfile(StationProfile());
    // The start request still gets its three-byte reply, checked in start, but no step becomes
    // current.
    start(m);
    QCOMPARE(int(readStatus(m).statusBits), 0);
}

void StationRunTest::startWhileRunningKeepsTheRun()
{
    StationModel m;
    load(m, {simpleStep(Off, 0, Off, 0, 2), simpleStep(Off, 0, Off, 0, 2)});
    start(m);
    m.advance(3000);
    // The second start comes 3 s in and keeps the run: step 2 is current, and timeWord counts 6
    // half-seconds from the first start.
    start(m);
    const StatusReply s = readStatus(m);
    QCOMPARE(s.currentStep(), 2);
    QCOMPARE(int(s.timeWord), 6);
}

QTEST_GUILESS_MAIN(StationRunTest)
#include "tst_stationrun.moc"
