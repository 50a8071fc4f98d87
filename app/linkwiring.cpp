// The window's wiring of the line: the port menu and the station, the verdict of each exchange
// the station made (the label, the modes, the panels), the log, the poll's switches and the
// connection dialog's buttons.
#include "app/mainwindow.h"
#include "link/portaccess.h"
#include "link/portmenu.h"
#include "link/portnames.h"
#include "record/runkeeper.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// The log stays open for days, often with the station off: it keeps at most kLogMaxLines,
// dropping the oldest kLogDroppedLines at once. Each removal at its start lays the whole text
// out again (tens of ms while the dialog is shown), too slow to do for every new line.
constexpr int kLogMaxLines = 10000;
constexpr int kLogDroppedLines = 1000;

// Why a port is not used stays in the status bar long enough to be read and acted on.
constexpr int kPortNoticeMs = 30000;

} // namespace

void MainWindow::setupPorts()
{
    portMenu = new PortMenu({ui->com_port,
                             {ui->COM1, ui->COM2, ui->COM3, ui->COM4, ui->COM5, ui->COM6, ui->COM7,
                              ui->COM8, ui->COM9, ui->COM10},
                             &connectport},
                            this);
    connect(portMenu, &PortMenu::closeRequested, this, [this] {
        ExchangeOff();
        station->closePort();
    });
    connect(station, &StationThread::portVanished, this, &MainWindow::adapterGone);
    connect(portMenu, &PortMenu::openRequested, this, [this](const QString& device) {
        vanishedDevice.clear();
        station->openPort(device, [this, device](const bool& opened) {
            portOpenProblem = opened ? QString() : portProblem(device);
            if (!portOpenProblem.isEmpty())
                statusBar()->showMessage(portOpenProblem, kPortNoticeMs);
        });
    });
    connect(portMenu, &PortMenu::pollRequested, this, &MainWindow::ExchangeOn);
    connect(portMenu, &PortMenu::notice, this,
            [this](const QString& text) { statusBar()->showMessage(text, kPortNoticeMs); });
    portMenu->probePorts();
}

void MainWindow::autoConnect()
{
    if (const int port = portMenu->autoConnectPort()) {
        // Should the device go in the moment between the menu's try and the station's open,
        // the polls find no port and the link supervision falls back as for a pulled cable.
        station->openPort(comDevicePath(comPortName(port)));
        ExchangeOn();
        portMenu->selectComAction(port);
        supervision.linkUp = 0;
    } else {
        Redaktor();
        noteNoPortAtStart();
    }
    showLinkLabel(LinkLabel::NotConnected);
}

void MainWindow::Com_1()
{
    portMenu->comSelected(1);
}

void MainWindow::Com_2()
{
    portMenu->comSelected(2);
}

void MainWindow::Com_3()
{
    portMenu->comSelected(3);
}

void MainWindow::Com_4()
{
    portMenu->comSelected(4);
}

void MainWindow::Com_5()
{
    portMenu->comSelected(5);
}

void MainWindow::Com_6()
{
    portMenu->comSelected(6);
}

void MainWindow::Com_7()
{
    portMenu->comSelected(7);
}

void MainWindow::Com_8()
{
    portMenu->comSelected(8);
}

void MainWindow::Com_9()
{
    portMenu->comSelected(9);
}

void MainWindow::Com_10()
{
    portMenu->comSelected(10);
}

void MainWindow::applyVerdict(const LinkVerdict& verdict, const LinkSupervision& state)
{
    supervision = state;
    if (!verdict.valid() && !vanishedDevice.isEmpty())
        reopenVanished();
    if (!verdict.valid()) {
        showLinkLabel(LinkLabel::Lost);
        noteUnansweredPolls();
    }
    if (verdict.fallBack)
        fallBack(verdict);
    if (verdict.restore)
        restoreMode();
}

// The polls go on, failing at once on the closed port; each failure looks for the device.
void MainWindow::adapterGone(const QString& device)
{
    vanishedDevice = device;
    vanishedName.clear();
    for (int n = 1; n <= kPortCount && vanishedName.isEmpty(); ++n) {
        if (comDevicePath(comPortName(n)) == device)
            vanishedName = comPortName(n);
    }
    vanishedIdentity = comDeviceIdentity(device, comReportedPorts());
    portOpenProblem = tr("Адаптер %1 отключен").arg(device);
    statusBar()->showMessage(portOpenProblem);
    logText(portOpenProblem + QLatin1Char('\n'));
}

// The name's device as "Zelvo.ini" and the names given say now: one the operator has pinned to
// the name since, or the same adapter back under the same path. A pseudo-terminal's number is
// handed to whatever program opens one next, so the same path is not the same device there.
void MainWindow::reopenVanished()
{
    const QString device = vanishedName.isEmpty() ? vanishedDevice : comDevicePath(vanishedName);
    if (reopening || !QFileInfo::exists(device))
        return;
    if (device == vanishedDevice &&
        (isPseudoTerminal(deviceNode(device)) ||
         comDeviceIdentity(device, comReportedPorts()) != vanishedIdentity))
        return;
    reopening = true;
    station->openPort(device, [this, device](const bool& opened) {
        reopening = false;
        if (!opened || vanishedDevice.isEmpty())
            return;
        vanishedDevice.clear();
        portOpenProblem.clear();
        logText(tr("Адаптер %1 снова подключен\n").arg(device));
    });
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
    noteLinkLoss();
    keeper->linkLost();
    reportLinkLoss(verdict.fault);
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
    showLinkLabel(LinkLabel::Connected);
    noteStationAnswered();
    reportLinkBack();
    noteLinkBack();
    keeper->linkRestored();
}

// Text goes to the end of the log even when the operator has clicked somewhere inside it.
void MainWindow::logText(const QString& text)
{
    QTextBrowser* log = connectport.textBrowser;
    QTextCursor cursor = log->textCursor();
    cursor.movePosition(QTextCursor::End);
    log->setTextCursor(cursor);
    log->insertPlainText(text);

    QTextDocument* document = log->document();
    if (document->blockCount() > kLogMaxLines) {
        QTextCursor oldest(document);
        oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            document->blockCount() - (kLogMaxLines - kLogDroppedLines));
        oldest.removeSelectedText();
    }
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
    showLinkLabel(LinkLabel::Connected);
    const QString name = connectport.cBoxSelectPort->currentText();
    const QString device = comDevicePath(name);
    // A port opened earlier (start-up or the port menu) is released first, so it is never
    // left open without a handle (the line refuses to open the port it already holds).
    station->closePort();
    vanishedDevice.clear();
    station->openPort(device, [this, name, device](const bool& opened) {
        portMenu->setPortOpen(opened);
        if (!opened) {
            // An empty list: no port opened; the ports that are there say why.
            portOpenProblem = name.isEmpty() ? portMenu->problems() : portProblem(device);
            logText(name.isEmpty() ? tr("Подключиться не удалось: ни один порт не открывается\n")
                                   : tr("Подключиться к порту %1 не удалось\n").arg(name));
            if (!portOpenProblem.isEmpty()) {
                logText(portOpenProblem + QLatin1Char('\n'));
                portOpenProblem.replace(QLatin1Char('\n'), QLatin1String("; "));
                statusBar()->showMessage(portOpenProblem, kPortNoticeMs);
            }
            return;
        }
        portOpenProblem.clear();
        logText(tr("Подключение к порту %1 прошло удачно\n").arg(name));
        connectport.pButtonConnect->setEnabled(false);
        connectport.pButtonDiConnect->setEnabled(true);
    });
    station->setPolling(true, kPollIntervalMs);
}

void MainWindow::diconnectToGit()
{
    station->setPolling(false);
    showLinkLabel(LinkLabel::NotConnected);
    vanishedDevice.clear();
    station->closePort();
    connectport.pButtonConnect->setEnabled(true);
    connectport.pButtonDiConnect->setEnabled(false);
    logText(tr("Соединение разорвано\n"));
}

void MainWindow::Connect_port()
{
    portMenu->rescanPorts();
    connectport.setModal(false);
    connectport.show();
    connectport.raise();
}

// The link label's three texts; the window keeps which one shows so that another language
// makes it again.
void MainWindow::showLinkLabel(LinkLabel state)
{
    linkLabel = state;
    switch (state) {
    case LinkLabel::NotConnected:
        ui->lCountError->setText(QLatin1Char(' ') + tr("Не подключена"));
        break;
    case LinkLabel::Lost:
        ui->lCountError->setText(tr("Не подключена"));
        break;
    case LinkLabel::Connected:
        ui->lCountError->setText(tr("Подключена"));
        break;
    }
}
