// The window's wiring of the line: the connection panel and the station, the verdict of each
// exchange the station made (the modes, the panels), the poll's switches and the forwarders of
// the port menu and the connection dialog's buttons.
#include "app/mainwindow.h"
#include "link/connectionpanel.h"
#include "link/portnames.h"
#include "record/runkeeper.h"
#include "station/runprogresspanel.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <qwt_plot.h>

#include <QAction>

void MainWindow::setupPorts()
{
    ConnectionPanel::Hooks hooks;
    hooks.openPort = [this](const QString& device, std::function<void(bool)> done) {
        station->openPort(device, [done = std::move(done)](const bool& opened) { done(opened); });
    };
    hooks.closePort = [this] { station->closePort(); };
    hooks.setPolling = [this](bool on) {
        if (on)
            station->setPolling(true, kPollIntervalMs);
        else
            station->setPolling(false);
    };
    hooks.silenceProgress = [this] { feedback.silence(); };
    connection = new ConnectionPanel({ui->lCountError,
                                      ui->statusBar,
                                      &connectport,
                                      ui->com_port,
                                      {ui->COM1, ui->COM2, ui->COM3, ui->COM4, ui->COM5, ui->COM6,
                                       ui->COM7, ui->COM8, ui->COM9, ui->COM10},
                                      ui->myPlot->canvas(),
                                      scaled(420)},
                                     std::move(hooks), this);
    PortMenu* const ports = connection->ports();
    connect(ports, &PortMenu::closeRequested, this, [this] {
        ExchangeOff();
        station->closePort();
    });
    connect(station, &StationThread::portVanished, connection, &ConnectionPanel::adapterGone);
    connect(station, &StationThread::logText, connection, &ConnectionPanel::log);
    connect(ports, &PortMenu::pollRequested, this, &MainWindow::ExchangeOn);
    ports->probePorts();
}

void MainWindow::autoConnect()
{
    PortMenu* const ports = connection->ports();
    if (const int port = ports->autoConnectPort()) {
        // Should the device go in the moment between the menu's try and the station's open,
        // the polls find no port and the link supervision falls back as for a pulled cable.
        station->openPort(comDevicePath(comPortName(port)));
        ExchangeOn();
        ports->selectComAction(port);
        supervision.linkUp = 0;
    } else {
        Redaktor();
        connection->noPortAtStart();
    }
    connection->showLinkLabel(ConnectionPanel::LinkLabel::NotConnected);
}

void MainWindow::Com_1()
{
    connection->ports()->comSelected(1);
}

void MainWindow::Com_2()
{
    connection->ports()->comSelected(2);
}

void MainWindow::Com_3()
{
    connection->ports()->comSelected(3);
}

void MainWindow::Com_4()
{
    connection->ports()->comSelected(4);
}

void MainWindow::Com_5()
{
    connection->ports()->comSelected(5);
}

void MainWindow::Com_6()
{
    connection->ports()->comSelected(6);
}

void MainWindow::Com_7()
{
    connection->ports()->comSelected(7);
}

void MainWindow::Com_8()
{
    connection->ports()->comSelected(8);
}

void MainWindow::Com_9()
{
    connection->ports()->comSelected(9);
}

void MainWindow::Com_10()
{
    connection->ports()->comSelected(10);
}

void MainWindow::applyVerdict(const LinkVerdict& verdict, const LinkSupervision& state)
{
    supervision = state;
    if (!verdict.valid())
        connection->exchangeFailed();
    if (verdict.fallBack)
        fallBack(verdict);
    if (verdict.restore)
        restoreMode();
}

void MainWindow::afterTickWork(std::function<void()> work)
{
    station->run<bool>(
        StationThread::Lane::Tick, [](Station&) { return true; },
        [work = std::move(work)](const bool&) { work(); });
}

// The offline editor keeps the operator's profile and the recording: a glitch on the line
// must not cost unsaved edits or a run's samples.
void MainWindow::fallBack(const LinkVerdict& verdict)
{
    runProgress->noteLinkLoss();
    keeper->linkLost();
    connection->reportLinkLoss(verdict.fault);
    applyRedaktor(ModeCause::FallBack);
    for (QAction* action :
         {ui->paika, ui->redaktor, ui->registrator, ui->PlayStop, ui->Save_graph, ui->SaveAS_graph})
        action->setEnabled(false);
    // A run the program started goes on in the station: it can be stopped whatever the line does.
    updatePlayStop(PlayStopEvent::RunGoing);
    if (verdict.stationGone())
        ui->remove_prof->setEnabled(false);
}

// The mode comes back with the operator's profile and recording as they are.
void MainWindow::restoreMode()
{
    for (QAction* action : {ui->Open_graph, ui->paika, ui->registrator, ui->redaktor})
        action->setEnabled(true);
    if (ui->paika->isChecked())
        Paika();
    if (ui->registrator->isChecked())
        applyRegistrator(ModeCause::Restore);
    if (ui->redaktor->isChecked())
        applyRedaktor(ModeCause::Restore);
    // The editor may have changed while offline; the run monitor shows the station's running
    // profile again at its next sample.
    if (runMonitor.busy())
        runMonitor.setRunningProfileStale(true);
    connection->showLinkLabel(ConnectionPanel::LinkLabel::Connected);
    connection->stationAnswered();
    connection->reportLinkBack();
    runProgress->noteLinkBack();
    keeper->linkRestored();
}

void MainWindow::ExchangeOn()
{
    station->setPolling(true, kPollIntervalMs);
}

void MainWindow::ExchangeOff()
{
    station->setPolling(false);
    station->resetLink();
    supervision.stop();
}

// The tick's follow-ups are all asked: the station counts the tick once they are done.
void MainWindow::HandlerTimer()
{
    station->endTick(heldTick);
}

void MainWindow::connectToGit()
{
    connection->connectChosen();
}

void MainWindow::diconnectToGit()
{
    connection->disconnectPort();
}

void MainWindow::Connect_port()
{
    connection->showDialog();
}
