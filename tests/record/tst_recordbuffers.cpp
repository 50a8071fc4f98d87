/*
 * Checks RecordBuffers, the per-sample channel arrays that a recording fills from station status
 * replies. append() turns a reply's half-second time word into whole seconds. It then adds an
 * entry, or replaces the last one when the second repeats or time goes back, or keeps overwriting
 * the last slot once the channels are full. restartRecording(), idleReset(), clear() and
 * clearTemperatures() set where the next append starts and what a report can still read through
 * reportRowCount. The first sample of a run lands at index 1 and clears the per-step setpoints.
 */
#include "record/recordbuffers.h"

#include <QtTest>
#include <memory>

namespace
{

// A status reply of a running station at the given half-second count.
StatusReply status(int halfSeconds, int board = 100, int bottom = 150, int step = 1,
                   bool counting = true, int bottomPower = 8, int topPower = 4)
{
    // The low four bits of the status bits hold the step number, and 0x40 is set while counting;
    // for example, step 1 while counting is 0x41.
    StatusReply s;
    s.timeWord = quint16(halfSeconds);
    s.boardTemp = quint16(board);
    s.bottomTemp = quint16(bottom);
    s.statusBits = quint8((counting ? 0x40 : 0) | (step & 0x0F));
    // Power values are raw sixteenths: 8 becomes 50 % and 4 becomes 25 % in the channels.
    s.bottomPowerRaw = quint8(bottomPower);
    s.topPowerRaw = quint8(topPower);
    return s;
}

StatusReply atSecond(int seconds, int board = 100)
{
    // One second is two half-second counts.
    return status(seconds * 2, board);
}

// The buffers are large; keep them off the stack.
std::unique_ptr<RecordBuffers> freshRecording()
{
    auto r = std::make_unique<RecordBuffers>();
    // restartRecording() comes before any append so that the first sample is taken as the start of
    // a run.
    r->restartRecording();
    return r;
}

} // namespace

class RecordBuffersTest : public QObject
{
    Q_OBJECT

private slots:
    void firstSampleAfterRestartLandsAtOne_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("time 0") << 0;
        QTest::newRow("time 42") << 42;
    }

    void firstSampleAfterRestartLandsAtOne()
    {
        QFETCH(int, seconds);
        auto r = freshRecording();
        // Whatever its time, the first sample goes to index 1 and the report sees one row.
        QCOMPARE(r->append(atSecond(seconds)), 1);
        QCOMPARE(r->sampleCount, 1);
        QCOMPARE(r->timeSec[1], double(seconds));
        QCOMPARE(r->reportRowCount, 1);
    }

    void samePollSecondReplacesTheEntry()
    {
        auto r = freshRecording();
        r->append(atSecond(0));
        // status(2) is second 1 at index 2. status(3) is 1.5 s, which rounds down to the same
        // second, so it replaces index 2.
        r->append(status(2, 101));              // 1 s
        QCOMPARE(r->append(status(3, 102)), 2); // 1.5 s: still second 1, the later one wins
        QCOMPARE(r->sampleCount, 2);
        QCOMPARE(r->timeSec[2], 1.0);
        QCOMPARE(r->boardTemp[2], 102.0);
        QCOMPARE(r->append(status(4, 103)), 3);
    }

    void timeGoingBackwardsReplacesTheLastEntry()
    {
        auto r = freshRecording();
        // Times 0 to 10 fill indices 1 to 11.
        for (int t = 0; t <= 10; ++t)
            r->append(atSecond(t));
        QCOMPARE(r->sampleCount, 11);
        // A new run started without an idle poll in between.
        QCOMPARE(r->append(atSecond(0, 50)), 11);
        // The backwards sample overwrites index 11 while index 10 keeps time 9. A repeat of second
        // 0 replaces it again, and second 1 then moves on to index 12.
        QCOMPARE(r->timeSec[11], 0.0);
        QCOMPARE(r->boardTemp[11], 50.0);
        QCOMPARE(r->timeSec[10], 9.0);
        QCOMPARE(r->append(atSecond(0, 51)), 11);
        QCOMPARE(r->append(atSecond(1, 52)), 12);
    }

    // After an idle poll the next run starts at index 1 whatever its first time, while the
    // samples of the run that ended stay for its report until then.
    void idleResetStartsTheNextRunAtOne_data()
    {
        QTest::addColumn<int>("firstTime");
        QTest::newRow("earlier than the old first time") << 3;
        QTest::newRow("equal to it") << 5;
        QTest::newRow("later") << 6;
        QTest::newRow("much later") << 300;
    }

    void idleResetStartsTheNextRunAtOne()
    {
        QFETCH(int, firstTime);
        auto r = freshRecording();
        // Times 5 to 20 give 16 samples. jobBoard[0] is set to show that the next run's first
        // sample clears it.
        for (int t = 5; t <= 20; ++t)
            r->append(atSecond(t));
        r->jobBoard[0] = 150;
        // Three idle polls in a row do no more than one. The next index returns to 1, while
        // reportRowCount and the old samples stay for the report.
        for (int idle = 0; idle < 3; ++idle)
            r->idleReset();
        QCOMPARE(r->sampleCount, 1);
        QCOMPARE(r->reportRowCount, 16);
        QCOMPARE(r->timeSec[1], 5.0);

        QCOMPARE(r->append(atSecond(firstTime)), 1);
        QCOMPARE(r->timeSec[1], double(firstTime));
        QCOMPARE(r->reportRowCount, 1);
        QCOMPARE(r->jobBoard[0], 0.0);
        QCOMPARE(r->append(atSecond(firstTime + 1)), 2);
    }

    void firstSampleClearsEveryStepSetpoint()
    {
        auto r = freshRecording();
        // Every overlay step gets a nonzero setpoint so that the clearing of each one is visible.
        for (int j = 0; j < kOverlaySteps; ++j) {
            r->jobBoard[j] = 100 + j;
            r->jobBottom[j] = 200 + j;
        }
        r->append(atSecond(0));
        for (int j = 0; j < kOverlaySteps; ++j) {
            QCOMPARE(r->jobBoard[j], 0.0);
            QCOMPARE(r->jobBottom[j], 0.0);
        }
        // A setpoint set after the first sample survives later appends.
        r->jobBoard[3] = 180;
        r->append(atSecond(1));
        QCOMPARE(r->jobBoard[3], 180.0);
    }

    void channelsOfASample_data()
    {
        QTest::addColumn<int>("statusBits");
        QTest::addColumn<int>("bottomRaw");
        QTest::addColumn<int>("topRaw");
        QTest::addColumn<int>("bottomPercent");
        QTest::addColumn<int>("topPercent");
        QTest::addColumn<int>("runFlag");
        QTest::addColumn<int>("stepIndex");
        // Raw power is in sixteenths, truncated to a percent: 16 → 100, 8 → 50, 1 → 6.25 → 6, 15 →
        // 93.75 → 93. Bit 0x40 is the run flag, and the low four bits hold the step, stored as
        // index step − 1. So 0x03 gives run flag 0 and index 2, and 0xCF gives 1 and 14.
        QTest::newRow("full and off") << 0x41 << 16 << 0 << 100 << 0 << 1 << 0;
        QTest::newRow("1 and 8") << 0x03 << 1 << 8 << 6 << 50 << 0 << 2;
        QTest::newRow("15, fan on, step 15") << 0xCF << 15 << 16 << 93 << 100 << 1 << 14;
    }

    void channelsOfASample()
    {
        QFETCH(int, statusBits);
        QFETCH(int, bottomRaw);
        QFETCH(int, topRaw);
        auto r = freshRecording();
        // The sample is half-second count 25 with board 97 and bottom 201; the row's bits and raw
        // powers then replace the defaults.
        StatusReply s = status(25, 97, 201);
        s.statusBits = quint8(statusBits);
        s.bottomPowerRaw = quint8(bottomRaw);
        s.topPowerRaw = quint8(topRaw);
        r->append(s);

        QCOMPARE(r->timeSec[1], 12.0); // 25 half-seconds, rounded down
        QCOMPARE(r->boardTemp[1], 97.0);
        QCOMPARE(r->bottomTemp[1], 201.0);
        QTEST(r->bottomPower[1], "bottomPercent");
        QTEST(r->topPower[1], "topPercent");
        QTEST(r->runFlag[1], "runFlag");
        QTEST(r->stepIndex[1], "stepIndex");
    }

    // A run longer than the channels keeps its last entry current and never writes past it.
    void overflowStaysInBounds()
    {
        auto r = freshRecording();
        // Entry 0 of the channel after each one shows a write past the previous channel's end.
        r->boardTemp[0] = -1;
        r->bottomTemp[0] = -1;
        r->topPower[0] = -1;
        r->bottomPower[0] = -1;
        r->runFlag[0] = -1;
        r->stepIndex[0] = -1;

        // Times 0 to kMaxSample − 1 fill indices 1 to kMaxSample, the last index, without setting
        // full.
        for (int t = 0; t < kMaxSample; ++t)
            r->append(atSecond(t));
        QCOMPARE(r->sampleCount, kMaxSample);
        QVERIFY(!r->full);

        // The first sample past the end sets full and lands on the last index. Later samples
        // overwrite it there, so index kMaxSample − 1 keeps its own time of kMaxSample − 2.
        QCOMPARE(r->append(atSecond(kMaxSample, 222)), kMaxSample);
        QVERIFY(r->full);
        QCOMPARE(r->append(atSecond(kMaxSample + 1, 223)), kMaxSample);
        QCOMPARE(r->timeSec[kMaxSample], double(kMaxSample + 1));
        QCOMPARE(r->boardTemp[kMaxSample], 223.0);
        QCOMPARE(r->timeSec[kMaxSample - 1], double(kMaxSample - 2));
        QCOMPARE(r->reportRowCount, kMaxSample);

        QCOMPARE(r->boardTemp[0], -1.0);
        QCOMPARE(r->bottomTemp[0], -1.0);
        QCOMPARE(r->topPower[0], -1);
        QCOMPARE(r->bottomPower[0], -1);
        QCOMPARE(r->runFlag[0], -1);
        QCOMPARE(r->stepIndex[0], -1);

        // The next run (after an idle poll) records normally again.
        r->idleReset();
        // idleReset() lets the next run record with full cleared.
        r->append(atSecond(0));
        QVERIFY(!r->full);
    }

    void sampleCountSetOutsideTheChannelsIsKeptInside_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // A sampleCount of 0 or below is taken as index 1, and one past the end is held at
        // kMaxSample.
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("negative") << -5 << 1;
        QTest::newRow("past the end") << 9000 << kMaxSample;
    }

    void sampleCountSetOutsideTheChannelsIsKeptInside()
    {
        QFETCH(int, start);
        auto r = freshRecording();
        // The last entry's time is set far ahead, so when sampleCount is held at kMaxSample the
        // sample at time 0 reads as going back and replaces that entry.
        r->timeSec[kMaxSample] = 1e9;
        r->sampleCount = start;
        QTEST(r->append(atSecond(0)), "expected");
    }

    void clearTemperaturesLeavesTheRest()
    {
        auto r = freshRecording();
        for (int t = 0; t < 5; ++t)
            r->append(atSecond(t));
        // clearTemperatures() zeroes time, board and bottom from index 1 on and keeps the counts,
        // powers and run flags. The default raw powers 8 and 4 read back as 50 and 25.
        r->clearTemperatures();
        for (int i = 1; i < kRecordCapacity; ++i) {
            QCOMPARE(r->timeSec[i], 0.0);
            QCOMPARE(r->boardTemp[i], 0.0);
            QCOMPARE(r->bottomTemp[i], 0.0);
        }
        QCOMPARE(r->sampleCount, 5);
        QCOMPARE(r->reportRowCount, 5);
        QCOMPARE(r->bottomPower[3], 50);
        QCOMPARE(r->topPower[3], 25);
        QCOMPARE(r->runFlag[3], 1);
    }

    // A run dropped whole leaves no column behind for a report, and the next sample opens a
    // new run at entry 1.
    void clearForgetsTheRun()
    {
        auto r = freshRecording();
        for (int t = 0; t < 5; ++t)
            r->append(atSecond(t));
        r->jobBoard[0] = 180;
        r->jobBottom[0] = 200;
        // appendCount counts appends over the object's life, and clear() leaves it as it was.
        const quint64 appended = r->appendCount;
        r->clear();
        QCOMPARE(r->reportRowCount, 0);
        QCOMPARE(r->sampleCount, 1);
        QCOMPARE(r->appendCount, appended);
        // Entries from index 2 on are checked to be zero in every channel.
        for (int i = 2; i < kRecordCapacity; ++i) {
            QCOMPARE(r->timeSec[i], 0.0);
            QCOMPARE(r->boardTemp[i] + r->bottomTemp[i], 0.0);
            QCOMPARE(r->topPower[i] + r->bottomPower[i] + r->runFlag[i] + r->stepIndex[i], 0);
        }
        QCOMPARE(r->jobBoard[0] + r->jobBottom[0], 0.0);
        // After clear() the next sample opens a new run at index 1 with one report row.
        QCOMPARE(r->append(atSecond(40)), 1);
        QCOMPARE(r->reportRowCount, 1);
    }
};

QTEST_APPLESS_MAIN(RecordBuffersTest)
#include "tst_recordbuffers.moc"
