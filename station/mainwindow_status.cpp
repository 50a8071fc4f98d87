// The once-a-second status poll: readouts, run fields, then the mode's run monitor and the
// station list check.
#include "app/mainwindow.h"
#include "ui_mainwindow.h"

namespace
{

void setBar(QProgressBar* bar, int percent)
{
    // Levels above full power give more than 100 %; the bar keeps what it showed.
    if (percent >= 0 && percent <= 100)
        bar->setValue(percent);
}

} // namespace

bool MainWindow::GetStat()
{
    if (skipPollTick())
        return false;
    const std::optional<StatusReply> reply = station.readStatus();
    if (!reply)
        return false;
    const StatusReply& status = *reply;

    ui->Termo_1->setText(boardTempText(status.boardTemp));
    ui->Termo_2->setText(bottomTempText(status.bottomTemp));
    setBar(ui->PwrTop, powerPercent(status.topPowerRaw));
    setBar(ui->PwrBot, powerPercent(status.bottomPowerRaw));
    ui->Stat_7->setText(status.fanOn() ? tr("Вкл.") : tr("Откл."));

    currentStep = status.currentStep();
    stepRunning = status.stepRunning();
    if (currentStep != 0) {
        runTime = status.runSeconds();
    } else {
        runTime = 0;
        record.idleReset();
        activeStepIndex = 0;
        stepElapsed = 0; // an overlay drawn after the run starts at time 0
    }

    if (ui->registrator->isChecked())
        followRun(status, RunMonitor::Mode::Registrator);
    else if (ui->paika->isChecked())
        followRun(status, RunMonitor::Mode::Paika);
    showRunProgress();

    ui->myPlot->replot();
    updateChartActions();
    refreshStationDirectory();
    if (stationProfileLoaded == 1 && ui->redaktor->isChecked()) {
        for (QAction* action : {ui->save_prof, ui->remove_prof, ui->SaveAS_File, ui->Save_File})
            action->setEnabled(true);
        savedReportPath.clear();
        stationProfileLoaded = 0;
    }
    if (stationProfileLoaded == 1 && ui->paika->isChecked()) {
        ui->SaveAS_File->setEnabled(true);
        ui->Save_File->setEnabled(true);
        stationProfileLoaded = 0;
    }
    checkUnconfirmedStore();
    return true;
}
