/*
 * MainWindow's chart work: setting up the plot with its picker, grid and the two live curves;
 * drawing the profile overlay as pairs of two-point curves per step; and feeding each status
 * sample from the RecordBuffers into the live curves. The curves read their points straight from
 * the record's arrays starting at slot 1, so every change to the record is followed by new
 * setSamples calls.
 */
#include "app/mainwindow.h"
#include "record/chartstyle.h"
#include "record/overlay.h"
#include "record/trackerpicker.h"

#include "profile/profile.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QStatusBar>
#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_grid.h>

// The live curves start attached but hidden (see showLiveCurve); nothing is drawn until they
// are given points.
void MainWindow::setupChart()
{
    QwtPlot* plot = ui->myPlot;

    // Always on, so the read-out follows the pointer without a click; the drag-point machine picks
    // one point while dragging.
    auto* picker = new TrackerPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::CrossRubberBand,
                                     QwtPicker::AlwaysOn, plot->canvas());
    picker->setStateMachine(new QwtPickerDragPointMachine);
    plotPicker = picker;

    plotGrid = new QwtPlotGrid;
    plotGrid->enableXMin(true);
    plotGrid->enableYMin(true);
    plotGrid->setMajorPen(chartPen(Qt::black, 0, Qt::DotLine));
    plotGrid->setMinorPen(chartPen(Qt::gray, 0, Qt::DotLine));
    plotGrid->attach(plot);

    // The starting view: 0 to 120 s across and 0 to 500 °C up.
    plot->setAxisScale(QwtPlot::xBottom, 0, 120);
    plot->setAxisScale(QwtPlot::yLeft, 0, 500);

    boardCurve = new QwtPlotCurve;
    boardCurve->setPen(chartPen(Qt::black, 2));
    bottomCurve = new QwtPlotCurve;
    bottomCurve->setPen(chartPen(Qt::magenta, 2));
    for (QwtPlotCurve* curve : {boardCurve, bottomCurve}) {
        curve->setVisible(false);
        curve->attach(plot);
    }

    setupChartTools();
}

// The report's setpoints follow the profile at the same moments the overlay is drawn.
void MainWindow::GraphProf()
{
    // The setpoints are taken before drawing, so the report and the overlay agree for the same
    // active step.
    record.takeSetpoints(*profile, runMonitor.activeStepIndex());
    drawProfileOverlay();
}

void MainWindow::drawProfileOverlay()
{
    drawOverlay(computeOverlay(*profile, runMonitor.activeStepIndex(), runMonitor.runTime(),
                               runMonitor.stepElapsed(), segStart, segEnd));
}

void MainWindow::drawOverlay(const OverlayPlan& plan)
{
    QwtPlot* plot = ui->myPlot;

    // From firstCleared on, each step's curves are emptied and reattached; steps before it keep
    // what they last drew.
    for (int i = plan.firstCleared; i < kOverlaySteps; ++i) {
        for (QwtPlotCurve* curve : {&profileBottomCurves[i], &profileBoardCurves[i]}) {
            curve->setSamples(QVector<QPointF>());
            curve->attach(plot);
        }
    }

    auto draw = [plot](QwtPlotCurve& curve, const OverlaySegment& segment, Qt::GlobalColor color) {
        // A segment that is not drawn leaves its curve empty from the loop above.
        if (!segment.drawn)
            return;
        const double xs[2] = {segment.x0, segment.x1};
        const double ys[2] = {segment.value, segment.value};
        curve.setPen(chartPen(color, 3));
        curve.setSamples(xs, ys, 2);
        curve.attach(plot);
    };
    for (int j = plan.firstCleared; j < kOverlaySteps; ++j) {
        draw(profileBottomCurves[j], plan.bottom[j], Qt::blue);
        draw(profileBoardCurves[j], plan.board[j], Qt::red);
    }

    // KeepZoom: if the operator has zoomed, the new view waits as the zoom base instead of
    // replacing it.
    showChartView(plan.axisMax, ChartView::KeepZoom);
    plot->replot();
}

void MainWindow::appendSample(const StatusReply& status)
{
    // The n samples sit in slots 1 to n, which is why the curves start at index 1.
    const int n = record.append(status);
    boardCurve->setSamples(&record.timeSec[1], &record.boardTemp[1], n);
    bottomCurve->setSamples(&record.timeSec[1], &record.bottomTemp[1], n);
    showLiveCurve(boardCurve, ui->myPlot);
    showLiveCurve(bottomCurve, ui->myPlot);

    // The full-record message appears once each time the record fills and is armed again once it
    // is no longer full.
    if (!record.full) {
        recordFullReported = false;
    } else if (!recordFullReported) {
        recordFullReported = true;
        const QString text = tr("Запись заполнена (%1 отсчетов): новые отсчеты "
                                "заменяют последний")
                                 .arg(kMaxSample);
        logText(text + QLatin1Char('\n'));
        statusBar()->showMessage(text, 15000);
    }
}

void MainWindow::restartRecording()
{
    record.restartRecording();
}

void MainWindow::clearCurves()
{
    record.clearTemperatures();
    // All kMaxSample points stay attached, not just the recorded ones.
    boardCurve->setSamples(&record.timeSec[1], &record.boardTemp[1], kMaxSample);
    bottomCurve->setSamples(&record.timeSec[1], &record.bottomTemp[1], kMaxSample);
}

void MainWindow::discardRecording()
{
    record.clear();
    boardCurve->setSamples(QVector<QPointF>());
    bottomCurve->setSamples(QVector<QPointF>());
    ui->myPlot->replot();
}

int MainWindow::reportStep() const
{
    // The combo's text is the step in whole numbers; text that is not a number gives 0.
    return reportStepCombo->currentText().toInt();
}
