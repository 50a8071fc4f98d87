// The window's side of the line: the verdict of each exchange the station made, the log, the
// poll's switches and the connection dialog's buttons.
#include "app/mainwindow.h"
#include "link/portnames.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// The log stays open for days, often with the station off: it keeps at most kLogMaxLines,
// dropping the oldest kLogDroppedLines at once. Each removal at its start lays the whole text
// out again (tens of ms while the dialog is shown), too slow to do for every new line.
constexpr int kLogMaxLines = 10000;
constexpr int kLogDroppedLines = 1000;

} // namespace

void MainWindow::applyVerdict(const LinkVerdict& verdict, const LinkSupervision& state)
{
    supervision = state;
    if (!verdict.valid())
        ui->lCountError->setText(tr("Не подключена"));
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
    noteLinkLoss();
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
    ui->lCountError->setText(tr("Подключена"));
    reportLinkBack();
    noteLinkBack();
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
    ui->lCountError->setText(tr("Подключена"));
    const QString name = connectport.cBoxSelectPort->currentText();
    // A port opened earlier (start-up or the port menu) is released first, so it is never
    // left open without a handle (the line refuses to open the port it already holds).
    station->closePort();
    station->openPort(comDevicePath(name), [this, name](const bool& opened) {
        portOpenResult = opened ? 0 : -1;
        if (!opened) {
            logText(tr("Подключиться к порту %1 не удалось\n").arg(name));
            return;
        }
        logText(tr("Подключение к порту %1 прошло удачно\n").arg(name));
        connectport.pButtonConnect->setEnabled(false);
        connectport.pButtonDiConnect->setEnabled(true);
    });
    station->setPolling(true, kPollIntervalMs);
}

void MainWindow::diconnectToGit()
{
    station->setPolling(false);
    ui->lCountError->setText(QLatin1Char(' ') + tr("Не подключена"));
    station->closePort();
    connectport.pButtonConnect->setEnabled(true);
    connectport.pButtonDiConnect->setEnabled(false);
    logText(tr("Соединение разорвано\n"));
}

void MainWindow::Connect_port()
{
    connectport.setModal(false);
    connectport.show();
    connectport.raise();
}
