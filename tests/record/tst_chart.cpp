/*
 * Drives the main window's chart panel through Qwt and checks what it draws: the picker and its
 * tracker text, the grid and axis ranges, the two live temperature curves fed by appendSample, the
 * per-step profile overlay drawn by GraphProf, and the report step taken from the selector. Each
 * test gets a fresh window from init, which cleanup drops, while the simulator fixture made in
 * initTestCase serves the whole case and stops it early if it is not valid. The recording's live
 * channels are reached through RunRecording, so tests can both append samples and set counts
 * directly, which is how the full-recording edge is reached.
 */
#include "app/mainwindow.h"
#include "profile/profile.h"
#include "profilebuilders.h"
#include "record/trackerpicker.h"
#include "runat.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QStatusBar>
#include <QtTest>
#include <memory>
#include <qwt_picker_machine.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>

namespace
{

// Builds a status reply for a sample at a given second. The time word counts half seconds, so 5 s
// is sent as 10, and the tests below expect the curves' x values to be the seconds again.
StatusReply runningAt(int seconds, int board, int bottom)
{
    StatusReply s;
    s.timeWord = quint16(2 * seconds);
    s.boardTemp = quint16(board);
    s.bottomTemp = quint16(bottom);
    s.statusBits = 0x41;
    return s;
}

// Every pen the chart sets is expected to have a solid brush, square caps and bevel joins, so only
// color, width and style vary between calls. A failed QCOMPARE returns from this helper only; the
// failure is still recorded against the running test.
void comparePen(const QPen& pen, Qt::GlobalColor color, qreal width, Qt::PenStyle style)
{
    QCOMPARE(pen.color(), QColor(color));
    QCOMPARE(pen.widthF(), width);
    QCOMPARE(pen.style(), style);
    QCOMPARE(pen.brush().style(), Qt::SolidPattern);
    QCOMPARE(pen.capStyle(), Qt::SquareCap);
    QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
}

} // namespace

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

    QwtPlot* plot() { return ui->myPlot; }
    // Looked up by type on each call, so it reaches the panel of the window that init made for the
    // current test.
    ChartPanel* chart() { return w->findChild<ChartPanel*>(); }
    RunRecording* recording() { return w->findChild<RunRecording*>(); }

    void compareAxis(int axis, double from, double to)
    {
        const QwtScaleDiv& div = plot()->axisScaleDiv(axis);
        QCOMPARE(div.lowerBound(), from);
        QCOMPARE(div.upperBound(), to);
    }

    // Three steps of 60, 90 and 30 s: blue at 180, red at 120, red at the top setpoint 217.
    void setThreeSteps()
    {
        profileEditor()->profile()->stepCount = 3;
        profileEditor()->profile()->steps[0] = simpleStep(BottomTemp, 180, Off, 0, 60);
        profileEditor()->profile()->steps[1] = simpleStep(BoardTemp, 120, Off, 0, 90);
        profileEditor()->profile()->steps[2] = simpleStep(Off, 0, BoardTemp, 217, 30);
    }

    // GraphProf is invoked by name through the meta-object system, so it must stay a slot or
    // invokable; the QVERIFY fails if the name no longer resolves.
    void graphProf() { QVERIFY(QMetaObject::invokeMethod(w.get(), "GraphProf")); }

private slots:
    void initTestCase()
    {
        // One simulator fixture serves every test in the case; an invalid one stops the case here
        // with its own error text.
        fx = std::make_unique<SimFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
    }

    void init() { makeWindow(); }
    // Each test runs on its own window, so state such as a changed rubber band or a drawn profile
    // cannot leak into the next test.
    void cleanup() { w.reset(); }
    void cleanupTestCase() { fx.reset(); }

    // The picker must sit on the plot canvas and read the bottom and left axes, so its positions
    // are time and temperature; a drag-point state machine with an always-on tracker shows text as
    // the mouse moves.
    void pickerReadsOutUnderTheMouse()
    {
        auto* picker = dynamic_cast<TrackerPicker*>(chart()->picker());
        QVERIFY(picker);
        QCOMPARE(picker->parent(), plot()->canvas());
        QCOMPARE(picker->xAxis(), int(QwtPlot::xBottom));
        QCOMPARE(picker->yAxis(), int(QwtPlot::yLeft));
        QCOMPARE(picker->rubberBand(), QwtPicker::CrossRubberBand);
        QCOMPARE(picker->trackerMode(), QwtPicker::AlwaysOn);
        QVERIFY(dynamic_cast<const QwtPickerDragPointMachine*>(picker->stateMachine()));
    }

    void trackerText_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QPointF>("pos"); // (time, temperature)
        QTest::addColumn<QString>("text");
        const int cross = QwtPicker::CrossRubberBand;
        // Values are rounded to whole numbers, half up: 59.5 reads 60 and 249.5 reads 250, while
        // 10.49 stays 10 and -0.7 reads 0. A horizontal line band shows only the temperature and a
        // vertical one only the time.
        QTest::newRow("rounded") << cross << QPointF(59.5, 100.4) << "100°C, 60cek";
        QTest::newRow("just below zero") << cross << QPointF(-0.7, -0.7) << "0°C, 0cek";
        QTest::newRow("upward at .5") << cross << QPointF(10.49, 249.5) << "250°C, 10cek";
        QTest::newRow("horizontal line")
            << int(QwtPicker::HLineRubberBand) << QPointF(59.5, 100.4) << "100°C";
        QTest::newRow("vertical line")
            << int(QwtPicker::VLineRubberBand) << QPointF(59.5, 100.4) << "60cek";
    }

    void trackerText()
    {
        QFETCH(int, band);
        QFETCH(QPointF, pos);
        auto* picker = dynamic_cast<TrackerPicker*>(chart()->picker());
        QVERIFY(picker);
        // The band is set per row because the tracker text depends on it; cleanup's fresh window
        // restores it for the next test.
        picker->setRubberBand(QwtPicker::RubberBand(band));
        QTEST(picker->trackerTextF(pos).text(), "text");
    }

    void gridAxesAndLiveCurves()
    {
        QwtPlotGrid* grid = chart()->grid();
        QCOMPARE(grid->plot(), plot());
        QVERIFY(grid->xMinEnabled() && grid->yMinEnabled());
        // Major lines are black and minor lines gray, both dotted and zero width, i.e. cosmetic
        // pens.
        comparePen(grid->majorPen(), Qt::black, 0, Qt::DotLine);
        comparePen(grid->minorPen(), Qt::gray, 0, Qt::DotLine);
        // Before any profile is drawn, time runs 0..120 and temperature 0..500.
        compareAxis(QwtPlot::xBottom, 0, 120);
        compareAxis(QwtPlot::yLeft, 0, 500);

        comparePen(chart()->boardCurve()->pen(), Qt::black, 2, Qt::SolidLine);
        comparePen(chart()->bottomCurve()->pen(), Qt::magenta, 2, Qt::SolidLine);
        for (QwtPlotCurve* c : {chart()->boardCurve(), chart()->bottomCurve()}) {
            QVERIFY(c->title().isEmpty());
            QCOMPARE(c->style(), QwtPlotCurve::Lines);
            QVERIFY2(!c->isVisible(), "nothing recorded yet: the live curves draw nothing");
        }
    }

    void graphProfDrawsTheProfile()
    {
        // The step spans follow from the durations: 0..60, 60..150 and 150..180 s, so the bottom
        // axis ends at 180. Each step has a bottom and a board overlay curve, and only the channel
        // that is not Off holds points; the other stays empty.
        setThreeSteps();
        graphProf();

        QCOMPARE(points(*chart()->profileBottomCurve(0)), (QVector<QPointF>{{0, 180}, {60, 180}}));
        QCOMPARE(points(*chart()->profileBoardCurve(1)), (QVector<QPointF>{{60, 120}, {150, 120}}));
        QCOMPARE(points(*chart()->profileBoardCurve(2)),
                 (QVector<QPointF>{{150, 217}, {180, 217}}));
        comparePen(chart()->profileBottomCurve(0)->pen(), Qt::blue, 3, Qt::SolidLine);
        comparePen(chart()->profileBoardCurve(1)->pen(), Qt::red, 3, Qt::SolidLine);
        QCOMPARE(chart()->profileBoardCurve(0)->dataSize(), size_t(0));
        QCOMPARE(chart()->profileBottomCurve(1)->dataSize(), size_t(0));
        // Every overlay curve, empty or not, stays attached to the plot for each of the
        // kOverlaySteps indices.
        for (int i = 0; i < kOverlaySteps; ++i) {
            QCOMPARE(chart()->profileBottomCurve(i)->plot(), plot());
            QCOMPARE(chart()->profileBoardCurve(i)->plot(), plot());
        }
        compareAxis(QwtPlot::xBottom, 0, 180);
        compareAxis(QwtPlot::yLeft, 0, 500);
        // GraphProf also writes each step's setpoint into the recording's job channels, indexed by
        // step.
        QCOMPARE(recording()->live().jobBottom[0], 180.0);
        QCOMPARE(recording()->live().jobBoard[2], 217.0);
        QCOMPARE(chart()->segmentEnd(1), 150.0);

        // A shorter profile leaves nothing of the longer one behind.
        profileEditor()->profile()->stepCount = 1;
        // Redrawn with one step, curves 1 and 2 are emptied and the axis shrinks back to the first
        // step's 60 s.
        graphProf();
        QCOMPARE(chart()->profileBoardCurve(1)->dataSize(), size_t(0));
        QCOMPARE(chart()->profileBoardCurve(2)->dataSize(), size_t(0));
        compareAxis(QwtPlot::xBottom, 0, 60);
    }

    void graphProfDuringARun()
    {
        setThreeSteps();
        graphProf();
        // After runAt feeds the run monitor, a second GraphProf keeps step 0 at 0..60 but moves
        // steps 1 and 2 by 90 s, to 150..240 and 240..270, and the axis follows to 270.
        runAt(runMonitorOf(*w), 2, 200, 50);
        graphProf();

        QCOMPARE(points(*chart()->profileBoardCurve(1)),
                 (QVector<QPointF>{{150, 120}, {240, 120}}));
        QCOMPARE(points(*chart()->profileBoardCurve(2)),
                 (QVector<QPointF>{{240, 217}, {270, 217}}));
        QCOMPARE(points(*chart()->profileBottomCurve(0)), (QVector<QPointF>{{0, 180}, {60, 180}}));
        compareAxis(QwtPlot::xBottom, 0, 270);
    }

    void appendSampleShowsTheRecording()
    {
        // Restarting gives a known empty start. Each appended sample becomes one recorded sample
        // and one report row, and the curves plot seconds against the board and bottom
        // temperatures, so runningAt(1, 26, 32) gives (1, 26) and (1, 32).
        recordingOf(*w)->restartRecording();
        chartOf(*w)->appendSample(runningAt(0, 25, 30));
        chartOf(*w)->appendSample(runningAt(1, 26, 32));
        chartOf(*w)->appendSample(runningAt(2, 28, 35));
        QCOMPARE(recording()->live().sampleCount, 3);
        QCOMPARE(recording()->live().reportRowCount, 3);

        for (QwtPlotCurve* c : {chart()->boardCurve(), chart()->bottomCurve()}) {
            QCOMPARE(c->plot(), plot());
            QVERIFY(c->isVisible());
        }
        QCOMPARE(points(*chart()->boardCurve()), (QVector<QPointF>{{0, 25}, {1, 26}, {2, 28}}));
        QCOMPARE(points(*chart()->bottomCurve()), (QVector<QPointF>{{0, 30}, {1, 32}, {2, 35}}));

        // The curves hold copies: the channels changing later does not move them.
        recording()->live().boardTemp[1] = 99;
        QCOMPARE(chart()->boardCurve()->sample(0), QPointF(0, 25));
    }

    void aFullRecordingIsReportedOnce()
    {
        // Setting the count straight to kMaxSample reaches the limit without appending that many
        // samples; the next append marks the recording full and reports it both in the status bar
        // and in the connection dialog's log.
        recording()->live().sampleCount = kMaxSample;
        recording()->live().timeSec[kMaxSample] = 100;
        chartOf(*w)->appendSample(runningAt(200, 50, 60));
        QVERIFY(recording()->live().full);
        QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("Запись заполнена")));
        QVERIFY(connectionDialog(*w)->textBrowser->toPlainText().contains(
            QStringLiteral("Запись заполнена")));
        QCOMPARE(chart()->boardCurve()->dataSize(), size_t(kMaxSample));

        // With the message cleared, a further append at the limit must stay silent: a full
        // recording is reported once, not per sample.
        w->statusBar()->clearMessage();
        chartOf(*w)->appendSample(runningAt(201, 50, 60));
        QVERIFY(w->statusBar()->currentMessage().isEmpty());

        // A new run that fills up again is reported again.
        recording()->live().sampleCount = 1;
        // An append with the count back at 1 comes in between, so the next fill to the limit
        // counts as a new one.
        chartOf(*w)->appendSample(runningAt(0, 50, 60));
        recording()->live().sampleCount = kMaxSample;
        chartOf(*w)->appendSample(runningAt(300, 50, 60));
        QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("Запись заполнена")));
    }

    void clearCurvesZeroesTheTemperatures()
    {
        recordingOf(*w)->restartRecording();
        chartOf(*w)->appendSample(runningAt(5, 25, 30));
        chartOf(*w)->appendSample(runningAt(6, 26, 32));
        const int bottomPower = recording()->live().bottomPower[2];
        // clearCurves refills both curves with kMaxSample points at (0, 0) rather than emptying
        // them, while the recording's counts and channels such as the bottom power keep their
        // values.
        chartOf(*w)->clearCurves();

        QCOMPARE(chart()->boardCurve()->dataSize(), size_t(kMaxSample));
        QCOMPARE(chart()->bottomCurve()->dataSize(), size_t(kMaxSample));
        QCOMPARE(chart()->boardCurve()->sample(1), QPointF(0, 0));
        QCOMPARE(chart()->bottomCurve()->sample(kMaxSample - 1), QPointF(0, 0));
        QCOMPARE(recording()->live().sampleCount, 2);
        QCOMPARE(recording()->live().reportRowCount, 2);
        QCOMPARE(recording()->live().bottomPower[2], bottomPower);
    }

    void reportStepIsTheSelectorsNumber_data()
    {
        // Selector indices 0, 1 and 2 map to report steps 1, 5 and 10.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("step");
        QTest::newRow("1") << 0 << 1;
        QTest::newRow("5") << 1 << 5;
        QTest::newRow("10") << 2 << 10;
    }

    void reportStepIsTheSelectorsNumber()
    {
        QFETCH(int, index);
        reportStepComboOf(*w)->setCurrentIndex(index);
        QTEST(chartOf(*w)->reportStep(), "step");
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_chart.moc"
