// The once-a-second status poll: readouts, run fields, then the mode's run monitor and the
// station list check.
#include "app/mainwindow.h"
#include "station/stationthread.h"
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

// The station's poll timer drives the ticks; a call asks for one at the station's next turn.
bool MainWindow::GetStat()
{
    station->pollNow();
    return true;
}

// A valid poll: the readouts and run fields, the mode's run monitor, then the list check. The
// tick is held meanwhile, so its follow-ups reach the line before any command of the operator.
void MainWindow::applyStatus(quint64 tick, const StatusReply& status)
{
    heldTick = tick;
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
        recording->live().idleReset();
        activeStepIndex = 0;
        stepElapsed = 0; // an overlay drawn after the run starts at time 0
    }

    if (ui->registrator->isChecked())
        followRun(status, RunMonitor::Mode::Registrator);
    else if (ui->paika->isChecked())
        followRun(status, RunMonitor::Mode::Paika);
    afterTickWork([this] {
        showRunProgress();
        ui->myPlot->replot();
        updateChartActions();
        refreshStationDirectory();
    });
}
