// The run control panel's construction and the window's slots and members that forward to it.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "record/alarmpanel.h"
#include "station/runprogresspanel.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

void MainWindow::setupRunControl()
{
    RunControlPanel::Widgets widgets;
    widgets.boardTemp = ui->Termo_1;
    widgets.bottomTemp = ui->Termo_2;
    widgets.topPower = ui->PwrTop;
    widgets.bottomPower = ui->PwrBot;
    widgets.fan = ui->Stat_7;
    widgets.stepTable = ui->tableWidget;
    widgets.stationList = ui->tableProf;
    widgets.profileName = editor->profileNameEdit();
    widgets.playStop = ui->PlayStop;
    widgets.registrator = ui->registrator;
    widgets.paika = ui->paika;
    widgets.open = ui->Open;
    widgets.saveFile = ui->Save_File;
    widgets.saveAsFile = ui->SaveAS_File;
    widgets.openGraph = ui->Open_graph;
    widgets.exit = ui->exit;
    widgets.portMenu = ui->com_port;
    widgets.plot = ui->myPlot;

    RunControlPanel::Hooks hooks;
    hooks.idleReset = [this] { recording->idleReset(); };
    hooks.appendSample = [this](const StatusReply& status) { appendSample(status); };
    hooks.sampleCount = [this] { return recording->live().sampleCount; };
    hooks.forgetOpenedReport = [this] { recording->setOpenedReportPath(QString()); };
    hooks.recordSetpoints = [this](int activeStepIndex) {
        recording->live().takeSetpoints(*editor->profile(), activeStepIndex);
    };
    hooks.drawOverlay = [this] { drawProfileOverlay(); };
    hooks.setStepCellsEnabled = [this](bool enabled) { editor->setStepCellsEnabled(enabled); };
    hooks.markProfileClean = [this] { editor->markProfileClean(); };
    hooks.afterTickWork = [this](std::function<void()> work) { afterTickWork(std::move(work)); };
    hooks.askSendAgain = [this](int blocksTaken) { return askSendAgain(blocksTaken); };
    hooks.confirmDone = [this](const QString& text) { confirmDone(text); };
    hooks.takeSkipNextRamLoad = [this] { return editor->takeSkipNextRamLoad(); };
    hooks.skipNextRamLoad = [this] { return editor->skipNextRamLoad(); };
    hooks.setSkipNextRamLoad = [this](int skip) { editor->setSkipNextRamLoad(skip); };
    hooks.runCommanded = [this](bool start) {
        runProgress->noteStopAsked(!start); // a run stopped here is not announced as done
        if (start)
            runProgress->hideRunEnd();
    };
    runPanel = new RunControlPanel(this, widgets, station, runMonitor, editor->profile(), feedback,
                                   std::move(hooks));
}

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
    runPanel->applyStatus(status);
    afterTickWork([this] {
        alarmPanel->afterPoll();
        showRunProgress();
        ui->myPlot->replot();
        updateChartActions();
        refreshStationDirectory();
    });
}

bool MainWindow::Play_Stop()
{
    return runPanel->playStop();
}

bool MainWindow::RAM_prof_load()
{
    runPanel->loadWorkingProfile();
    return false;
}

void MainWindow::loadWorkingProfile(std::function<void(bool loaded)> after)
{
    runPanel->loadWorkingProfile(std::move(after));
}

void MainWindow::setRowHighlight(int row, bool on)
{
    runPanel->setRowHighlight(row, on);
}

void MainWindow::readRunningProfile()
{
    runPanel->readRunningProfile();
}

quint8 MainWindow::profileBlockCrc()
{
    return runPanel->profileBlockCrc();
}

void MainWindow::updatePlayStop(PlayStopEvent event)
{
    runPanel->updatePlayStop(event);
}

void MainWindow::warnNotWritten()
{
    runPanel->warnNotWritten();
}

void MainWindow::warnCheckCode()
{
    runPanel->warnCheckCode();
}
