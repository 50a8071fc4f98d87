// The chart panel and the recorded run: their construction, their wiring into the window, and
// the window's slots and helpers that other parts of the window call, handed on to them.
#include "mainwindow.h"

#include "app/savedialog.h"
#include "link/connectionpanel.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "record/chartpanel.h"
#include "record/reportstepcontrol.h"
#include "record/resultspanel.h"
#include "record/runkeeper.h"
#include "record/runrecording.h"
#include "record/runrecovery.h"

#include "ui_mainwindow.h"

#include <QLineEdit>
#include <QStatusBar>

void MainWindow::setupChart()
{
    recording = new RunRecording(this);

    ChartPanelWidgets widgets;
    widgets.plot = ui->myPlot;
    widgets.fileMenu = ui->menu_3;
    widgets.saveReportAs = ui->SaveAS_graph;
    widgets.openReport = ui->Open_graph;
    widgets.stepTable = ui->tableWidget;
    widgets.addRowButton = editor->addRowButton();
    widgets.removeRowButton = editor->removeRowButton();
    widgets.profileNameEdit = editor->profileNameEdit();
    widgets.reportStepCombo = reportStepControl->combo();

    ChartPanelHooks hooks;
    hooks.followsStepTable = [this] {
        return !ui->registrator->isChecked() && !ui->paika->isChecked();
    };
    hooks.position = [this] {
        return OverlayPosition{runMonitor.activeStepIndex(), runMonitor.runTime(),
                               runMonitor.stepElapsed()};
    };
    hooks.reportDialogFolder = [this] { return reportDialogFolder(); };
    hooks.rememberReportFolder = [this](const QString& path) { rememberReportFolder(path); };
    hooks.askSaveFileName = [](const QString& caption, const QString& proposal,
                               const QString& filters) {
        return askSaveFileName(nullptr, caption, proposal, filters);
    };
    hooks.confirmDone = [this](const QString& text) { confirmDone(text); };
    // The opened report takes the live curves' place; the live samples stay in the recording.
    hooks.newProfile = [this] { editor->newProfile(true); };
    hooks.resultsTable = [this] { return results ? results->imageTable() : ChartImageTable(); };

    chart = new ChartPanel(widgets, editor->profile(), recording, std::move(hooks), this);
    connect(chart, &ChartPanel::logLine, this,
            [this](const QString& text) { connection->log(text + QLatin1Char('\n')); });
    connect(chart, &ChartPanel::statusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text, 15000); });

    RunKeeper::Hooks keep;
    keep.profileName = [this] { return editor->profileNameEdit()->text(); };
    keep.reportStep = [this] { return reportStep(); };
    keep.profile = [this] { return ProfileData(*editor->profile()); };
    keep.reportsFolder = [this] { return reportsFolder(); };
    keeper = new RunKeeper(recording, RunKeeper::defaultJournalFolder(), std::move(keep), this);
    // Where the run's report went, or why it could not be kept: in the status bar's message
    // label, beside the controls and the run-end word, and in the log; where it went also on
    // the chart, whose width a path needs.
    connect(keeper, &RunKeeper::told, this, [this](const QString& text) {
        connection->log(text + QLatin1Char('\n'));
        confirmDone(text);
    });
    connect(keeper, &RunKeeper::reportKept, chart, &ChartPanel::showKeptReport);
    connect(keeper, &RunKeeper::runStarted, chart, &ChartPanel::hideKeptReport);
}

void MainWindow::offerUnfinishedRuns()
{
    RunRecovery::offerUnfinishedRuns(this, RunKeeper::defaultJournalFolder(), reportsFolder(),
                                     [this](const QString& path) { chart->openReportFile(path); });
}

void MainWindow::GraphProf()
{
    chart->graphProf();
}

void MainWindow::drawProfileOverlay()
{
    chart->drawProfileOverlay();
}

void MainWindow::SaveAS_graph()
{
    chart->saveReportAs();
}

void MainWindow::Open_graph()
{
    chart->openReport();
}

void MainWindow::Save_graph()
{
    chart->saveReport();
}

void MainWindow::appendSample(const StatusReply& status)
{
    chart->appendSample(status);
}

void MainWindow::restartRecording()
{
    recording->restartRecording();
}

void MainWindow::clearCurves()
{
    chart->clearCurves();
}

void MainWindow::discardRecording()
{
    chart->discardRecording();
}

int MainWindow::reportStep() const
{
    return chart->reportStep();
}

QString MainWindow::reportsFolder()
{
    return RunRecording::reportsFolder();
}

void MainWindow::updateChartActions()
{
    chart->updateChartActions();
}
