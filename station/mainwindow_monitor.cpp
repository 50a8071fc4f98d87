// Run monitor: applies what RunMonitor makes of each status reply in Registrator and Paika
// modes.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/profileblock.h"
#include "station/runmonitor.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <QBrush>
#include <QIcon>
#include <QLineEdit>
#include <QTableWidgetItem>

namespace
{

// The menu entry and the menu itself, so the port cannot be changed from either.
void setPortMenuEnabled(QMenu* menu, bool enabled)
{
    menu->setEnabled(enabled);
    menu->menuAction()->setEnabled(enabled);
}

} // namespace

void MainWindow::setRowHighlight(int row, bool on)
{
    // Any row outside the step table is ignored, so followRun can pass whatever rows the monitor
    // returns without checking them.
    if (row < 0 || row >= ui->tableWidget->rowCount())
        return;
    // Row 1 lies under the merged "Шаг" header and may carry no item at all.
    QTableWidgetItem* item = ui->tableWidget->item(row, 0);
    if (!item)
        return;
    // Only the step-number cell in column 0 is tinted: cyan marks the running step, and white
    // restores it.
    item->setData(Qt::BackgroundRole, QBrush(on ? Qt::cyan : Qt::white));
}

void MainWindow::followRun(const StatusReply& status, RunMonitor::Mode mode)
{
    // The monitor is rebuilt on each call from the mode alone. What lasts between polls lives in
    // MainWindow's fields, which are passed in here and written back.
    const RunMonitor monitor(mode);
    const bool paika = mode == RunMonitor::Mode::Paika;
    // This is a reference to the mode's own flag, so the unlock and the busy = 1 below change
    // paikaBusy or registratorBusy directly.
    int& busy = paika ? paikaBusy : registratorBusy;
    const RunMonitor::Poll poll = monitor.onStatus(status, busy == 1, highlightRow);

    // The unlock is applied before the running check, so a poll that unlocks and reports no run
    // still restores the controls.
    if (poll.unlock) {
        busy = 0;
        if (paika) {
            ui->Open->setEnabled(true);
            ui->Save_File->setEnabled(true);
            ui->SaveAS_File->setEnabled(true);
            ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Play.png")));
            ui->PlayStop->setChecked(false);
            ui->exit->setEnabled(true);
            ui->paika->setEnabled(true);
            ui->tableProf->setEnabled(true);
        }
        setPortMenuEnabled(ui->com_port, true);
    }
    // With no run going, the old row is only un-highlighted; no sample is recorded and no station
    // read is made.
    if (!poll.running) {
        setRowHighlight(poll.clearRow, false);
        return;
    }

    activeStepIndex = poll.activeStepIndex;
    highlightRow = poll.highlightRow;
    // This is set on every running poll, so the next poll tells the monitor that a run was already
    // under way.
    busy = 1;
    if (paika) {
        ui->Open->setEnabled(false);
        ui->Save_File->setEnabled(false);
        ui->SaveAS_File->setEnabled(false);
        ui->Open_graph->setEnabled(false);
        ui->exit->setEnabled(false);
        ui->paika->setEnabled(false);
        ui->tableProf->setEnabled(false);
    }
    setPortMenuEnabled(ui->com_port, false);
    if (paika) {
        ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Stop.png")));
        updatePlayStop(PlayStopEvent::RunGoing);
    }
    // The new row is lit before the old one is cleared; when both are the same row, it ends white.
    setRowHighlight(poll.highlightRow, true);
    setRowHighlight(poll.clearRow, false);

    // The sample is appended first, so afterSample is given a live sample count that already
    // includes it.
    appendSample(status);
    const RunMonitor::AfterSample next =
        monitor.afterSample(status, recording->live().sampleCount, runningProfileStale);
    if (next.forgetOpenedReport)
        recording->setOpenedReportPath(QString());
    if (next.readRunningProfile)
        readRunningProfile();
    // The time left comes back asynchronously on the Tick lane. stepElapsed changes only if a
    // value arrived and elapsedInStep could derive one from it.
    if (next.askStepTimeLeft) {
        station->readVariable(StationThread::Lane::Tick, StationVar::StepTimeLeft,
                              [this](const std::optional<quint16>& left) {
                                  if (!left)
                                      return;
                                  if (const std::optional<int> elapsed =
                                          RunMonitor::elapsedInStep(*profile, currentStep, *left))
                                      stepElapsed = *elapsed;
                              });
    }
    // The rest once the read-back and the time left are in.
    afterTickWork([this, next] {
        // next is copied into the lambda because followRun has returned by the time it runs;
        // activeStepIndex and profile are read then, not now.
        if (next.resetStepElapsed)
            stepElapsed = 0;
        if (next.recordSetpoints)
            recording->live().takeSetpoints(*profile, activeStepIndex);
        if (next.drawOverlay)
            drawProfileOverlay();
        if (next.replot)
            ui->myPlot->replot();
        if (next.showStopAgain)
            ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Stop.png")));
    });
}

void MainWindow::readRunningProfile()
{
    // This is cleared at once, so afterSample on later polls sees the profile as current even
    // before this read completes.
    runningProfileStale = false;
    skipNextRamLoad = 0; // the editor no longer shows the profile of a damaged file
    // The station keeps six bytes of a name: the longer name they begin stays whole.
    station->readWorkingProfile(
        StationThread::Lane::Tick, *profile, [this](const StationProfileRead& read) {
            // Only the six stored bytes are compared. For example, a shown "LEADFREE" and a read
            // "LEADFR" match, so the longer name is kept.
            if (read.named && nameBytes6(read.name) != nameBytes6(profileNameEdit->text()))
                profileNameEdit->setText(read.name);
            // Only the ProfileData part is replaced. The rows and the table are then rebuilt from
            // it, and markProfileClean marks the profile as unedited.
            static_cast<ProfileData&>(*profile) = read.profile;
            profile->refreshRows();
            profile->writeToTable();
            setStepCellsEnabled(false);
            markProfileClean();
        });
}
