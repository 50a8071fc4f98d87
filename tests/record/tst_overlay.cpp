/*
 * Tests how a profile's setpoints are laid out as segments along the chart's time axis. Each test
 * builds a ProfileData with the profile builders and runs it through Outputs. Outputs passes the
 * setpoint arrays through RecordBuffers::takeSetpoints and then calls computeOverlay. The tests
 * check the returned OverlayPlan and also which output entries were written. Segments follow one
 * another, each as long as its step; they start at zero when idle or at the current step's start
 * during a run. Out-of-range counts and step indices are checked to draw no more than fifteen
 * steps.
 */
#include "profilebuilders.h"
#include "record/overlay.h"

#include <QtTest>
#include <memory>

namespace
{

// The overlay's outputs, prefilled with a marker so untouched entries show.
struct Outputs {
    // A value that no setpoint or time in these profiles takes, so an entry still equal to it was
    // never written.
    static constexpr double kUntouched = -7;
    double jobBoard[kOverlaySteps];
    double jobBottom[kOverlaySteps];
    double segStart[kOverlaySteps];
    double segEnd[kOverlaySteps];
    Outputs()
    {
        for (double* a : {jobBoard, jobBottom, segStart, segEnd})
            std::fill(a, a + kOverlaySteps, kUntouched);
    }
    // The report's setpoints and the drawing, as the window takes them at one moment.
    OverlayPlan run(const ProfileData& p, int active, int runTime, int elapsed)
    {
        // The setpoints pass through a fresh RecordBuffers that is seeded with the current arrays
        // and copied back afterwards, so entries that takeSetpoints leaves alone keep the value an
        // earlier call or the test gave them.
        auto record = std::make_unique<RecordBuffers>();
        std::copy(std::begin(jobBoard), std::end(jobBoard), record->jobBoard);
        std::copy(std::begin(jobBottom), std::end(jobBottom), record->jobBottom);
        record->takeSetpoints(p, active);
        std::copy(std::begin(record->jobBoard), std::end(record->jobBoard), jobBoard);
        std::copy(std::begin(record->jobBottom), std::end(record->jobBottom), jobBottom);
        // segStart and segEnd go straight to computeOverlay, which writes the x range of each step
        // it draws and leaves the other entries as they were.
        return computeOverlay(p, active, runTime, elapsed, segStart, segEnd);
    }
};

// Checks that a segment is drawn from x0 to x1 at the given setpoint.
void compareSegment(const OverlaySegment& s, double x0, double x1, double value)
{
    QVERIFY(s.drawn);
    QCOMPARE(s.x0, x0);
    QCOMPARE(s.x1, x1);
    QCOMPARE(s.value, value);
}

// With durations of 60, 90 and 30 s, the idle segments fall at 0–60, 60–150 and 150–180.
ProfileData threeSteps()
{
    return profileOf({simpleStep(BottomTemp, 180, Off, 0, 60),
                      simpleStep(BoardTemp, 120, Off, 0, 90),
                      simpleStep(Off, 0, BoardTemp, 217, 30)});
}

} // namespace

class OverlayTest : public QObject
{
    Q_OBJECT

private slots:
    void idleProfileOfThreeSteps()
    {
        Outputs o;
        const OverlayPlan plan = o.run(threeSteps(), 0, 0, 0);

        QCOMPARE(plan.firstCleared, 0);
        compareSegment(plan.bottom[0], 0, 60, 180);
        compareSegment(plan.board[1], 60, 150, 120);
        compareSegment(plan.board[2], 150, 180, 217);
        QVERIFY(!plan.board[0].drawn);
        QVERIFY(!plan.bottom[1].drawn);
        QVERIFY(!plan.bottom[2].drawn);
        // The axis ends where the last segment ends: 60 + 90 + 30 = 180.
        QCOMPARE(plan.axisMax, 180.0);

        QCOMPARE(o.jobBottom[0], 180.0);
        QCOMPARE(o.jobBoard[1], 120.0);
        QCOMPARE(o.jobBoard[2], 217.0);
        QCOMPARE(o.segStart[1], 60.0);
        QCOMPARE(o.segEnd[1], 150.0);
        // A line a step does not draw keeps the value it had.
        QCOMPARE(o.jobBoard[0], Outputs::kUntouched);
        QCOMPARE(o.jobBottom[2], Outputs::kUntouched);
        for (int j = 3; j < kOverlaySteps; ++j) {
            QVERIFY(!plan.bottom[j].drawn && !plan.board[j].drawn);
            QCOMPARE(o.segStart[j], Outputs::kUntouched);
        }
    }

    void segmentsOfOneStep_data()
    {
        QTest::addColumn<int>("bottomMode");
        QTest::addColumn<int>("topMode");
        QTest::addColumn<bool>("blue");
        QTest::addColumn<double>("red"); // 0: no red segment
        // Bottom setpoint 200, top setpoint 150.
        QTest::newRow("Tн, Tп") << 4 << 5 << true << 150.0;
        QTest::newRow("Tн, Фикс") << 4 << 3 << true << 0.0;
        // The expected red value follows this table: with both modes 5 the top's 150 is drawn, and
        // with bottom 5 and top 0 the bottom's 200 is drawn; a 0 expects neither a red segment nor
        // a written jobBoard entry.
        QTest::newRow("Tп, Tп: the top setpoint wins") << 5 << 5 << false << 150.0;
        QTest::newRow("Tп, Откл") << 5 << 0 << false << 200.0;
        QTest::newRow("Фикс, Tп") << 3 << 5 << false << 150.0;
        QTest::newRow("Удер, Деж") << 6 << 2 << false << 0.0;
        QTest::newRow("unknown codes") << 9 << 4 << false << 0.0;
    }

    void segmentsOfOneStep()
    {
        QFETCH(int, bottomMode);
        QFETCH(int, topMode);
        QFETCH(bool, blue);
        QFETCH(double, red);
        ProfileData p;
        p.stepCount = 1;
        p.steps[0] = simpleStep(bottomMode, 200, topMode, 150, 40);
        Outputs o;
        const OverlayPlan plan = o.run(p, 0, 0, 0);

        QCOMPARE(plan.bottom[0].drawn, blue);
        if (blue) {
            compareSegment(plan.bottom[0], 0, 40, 200);
            QCOMPARE(o.jobBottom[0], 200.0);
        } else {
            QCOMPARE(o.jobBottom[0], Outputs::kUntouched);
        }
        QCOMPARE(plan.board[0].drawn, red > 0);
        if (red > 0) {
            compareSegment(plan.board[0], 0, 40, red);
            QCOMPARE(o.jobBoard[0], red);
        } else {
            QCOMPARE(o.jobBoard[0], Outputs::kUntouched);
        }
        // The segment start is written only when the step draws at least one of its two lines.
        QCOMPARE(o.segStart[0], blue || red > 0 ? 0.0 : Outputs::kUntouched);
        QCOMPARE(plan.axisMax, 40.0);
    }

    // During a run the overlay starts where the current step began, or now when that is unknown.
    void runAtTheSecondStep_data()
    {
        QTest::addColumn<int>("stepElapsed");
        QTest::addColumn<double>("start");
        // The run time 200 less 50 s into the step puts step 1 at 150, its 90 s end at 240, and
        // step 2 ends at 270.
        QTest::newRow("50 s into the step") << 50 << 150.0;
        // A zero step timer counts as unknown, so the overlay starts at the run time, 200.
        QTest::newRow("step timer not counting") << 0 << 200.0;
    }

    void runAtTheSecondStep()
    {
        QFETCH(int, stepElapsed);
        QFETCH(double, start);
        Outputs o;
        // Step 0's entries are set by hand, so the test can see that a run at step 1 leaves them
        // alone.
        o.segStart[0] = 0;
        o.segEnd[0] = 60;
        o.jobBottom[0] = 180;
        const OverlayPlan plan = o.run(threeSteps(), 1, 200, stepElapsed);

        QCOMPARE(plan.firstCleared, 1);
        compareSegment(plan.board[1], start, start + 90, 120);
        compareSegment(plan.board[2], start + 90, start + 120, 217);
        QCOMPARE(plan.axisMax, start + 120);
        // The earlier step is neither cleared nor moved.
        QVERIFY(!plan.bottom[0].drawn);
        QCOMPARE(o.segStart[0], 0.0);
        QCOMPARE(o.segEnd[0], 60.0);
        QCOMPARE(o.jobBottom[0], 180.0);
    }

    void fifteenSteps()
    {
        ProfileData p;
        p.stepCount = 15;
        for (int j = 0; j < 15; ++j)
            p.steps[j] = simpleStep(BottomTemp, 100 + j, BoardTemp, 80 + j, 10 + j);
        Outputs o;
        const OverlayPlan plan = o.run(p, 0, 0, 0);
        double x = 0;
        for (int j = 0; j < 15; ++j) {
            compareSegment(plan.bottom[j], x, x + 10 + j, 100 + j);
            compareSegment(plan.board[j], x, x + 10 + j, 80 + j);
            x += 10 + j;
        }
        // The durations 10 through 24 over the fifteen steps add up to 255.
        QCOMPARE(plan.axisMax, x);
    }

    // Indices and counts from outside (station, damaged file) never reach past 15 entries.
    void outOfRangeInputsStayInBounds_data()
    {
        QTest::addColumn<int>("stepCount");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("firstCleared");
        QTest::addColumn<int>("drawnSteps");
        QTest::newRow("count 16") << 16 << 0 << 0 << 15;
        QTest::newRow("count 255") << 255 << 0 << 0 << 15;
        // A negative index is drawn like an idle profile from step 0. An index of 15 or more
        // clears from 15 and draws nothing, which leaves the axis at 0.
        QTest::newRow("negative step index") << 3 << -4 << 0 << 3;
        QTest::newRow("step index 15") << 15 << 15 << 15 << 0;
        QTest::newRow("step index 99") << 255 << 99 << 15 << 0;
    }

    void outOfRangeInputsStayInBounds()
    {
        QFETCH(int, stepCount);
        QFETCH(int, active);
        QFETCH(int, drawnSteps);
        ProfileData p;
        // The count is stored in a quint8, so 255 fits and no value wraps before the overlay sees
        // it.
        p.stepCount = quint8(stepCount);
        for (ProfileStep& s : p.steps)
            s = simpleStep(BottomTemp, 100, Off, 0, 10);
        Outputs o;
        const OverlayPlan plan = o.run(p, active, 0, 0);
        QTEST(plan.firstCleared, "firstCleared");
        int drawn = 0;
        for (const OverlaySegment& s : plan.bottom)
            drawn += s.drawn ? 1 : 0;
        QCOMPARE(drawn, drawnSteps);
        QCOMPARE(plan.axisMax, 10.0 * drawnSteps);
    }

    // With nothing left to draw the axis ends at the origin; an idle overlay starts stepElapsed
    // before the run time.
    void nothingToDraw()
    {
        ProfileData p;
        p.stepCount = 2;
        Outputs o;
        // Past the last step the axis ends at the run time less stepElapsed: 300 − 20 = 280.
        QCOMPARE(o.run(p, 2, 300, 20).axisMax, 280.0);
        // When idle, the first segment starts at 0 − 30 = −30.
        QCOMPARE(o.run(threeSteps(), 0, 0, 30).bottom[0].x0, -30.0);
    }
};

QTEST_APPLESS_MAIN(OverlayTest)
#include "tst_overlay.moc"
