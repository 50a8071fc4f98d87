// Run monitor: follows the profile the station runs in Registrator and Paika modes.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/profileblock.h"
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
    if (row < 0 || row >= ui->tableWidget->rowCount())
        return;
    // Row 1 lies under the merged "Шаг" header and may carry no item at all.
    QTableWidgetItem* item = ui->tableWidget->item(row, 0);
    if (!item)
        return;
    item->setData(Qt::BackgroundRole, QBrush(on ? Qt::cyan : Qt::white));
}

void MainWindow::registratorBranch(const StatusReply& status)
{
    if (currentStep == 0) {
        if (registratorBusy == 1) {
            registratorBusy = 0;
            setPortMenuEnabled(ui->com_port, true);
        }
        setRowHighlight(highlightRow, false);
        return;
    }

    activeStepIndex = currentStep - 1;
    highlightRow = currentStep + 1;
    registratorBusy = 1;
    setPortMenuEnabled(ui->com_port, false);
    setRowHighlight(currentStep + 1, true);
    setRowHighlight(currentStep, false);

    appendSample(status);
    const int n = record.sampleCount;
    const bool reread = n == 1 || runningProfileStale;

    if (n == 1)
        openedReportPath.clear();
    if (reread)
        readRunningProfile();

    if (stepRunning == 1) {
        // Only the low byte carries the seconds left.
        if (const std::optional<quint16> left = station.readVariable(StationVar::StepTimeLeft)) {
            const int index = currentStep - 1;
            if (index >= 0 && index < kMaxSteps)
                stepElapsed = int(profile->steps[index].duration) - int(*left & 0xFF);
        }
    } else {
        stepElapsed = 0;
    }

    if (reread)
        GraphProf();
    if (stepRunning == 0) {
        GraphProf();
        ui->myPlot->replot();
    }
}

void MainWindow::readRunningProfile()
{
    runningProfileStale = false;
    skipNextRamLoad = 0; // the editor no longer shows the profile of a damaged file
    // A step that does not arrive is skipped: the rest of the running profile still shows.
    // The station keeps six bytes of a name: the longer name they begin stays whole.
    station.readProfile(*profile, FailedStep::Skipped, [this](const QString& name) {
        if (nameBytes6(name) != nameBytes6(profileNameEdit->text()))
            profileNameEdit->setText(name);
    });
    profile->refreshRows();
    profile->writeToTable();
    setStepCellsEnabled(false);
    markProfileClean();
}

void MainWindow::paikaBranch(const StatusReply& status)
{
    if (currentStep == 0) {
        if (paikaBusy == 1) {
            paikaBusy = 0;
            ui->Open->setEnabled(true);
            ui->Save_File->setEnabled(true);
            ui->SaveAS_File->setEnabled(true);
            ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Play.png")));
            ui->PlayStop->setChecked(false);
            ui->exit->setEnabled(true);
            ui->paika->setEnabled(true);
            ui->tableProf->setEnabled(true);
            setPortMenuEnabled(ui->com_port, true);
            setRowHighlight(highlightRow, false);
        }
        return;
    }

    activeStepIndex = currentStep - 1;
    highlightRow = currentStep + 1;
    paikaBusy = 1;
    ui->Open->setEnabled(false);
    ui->Save_File->setEnabled(false);
    ui->SaveAS_File->setEnabled(false);
    ui->Open_graph->setEnabled(false);
    ui->exit->setEnabled(false);
    ui->paika->setEnabled(false);
    ui->tableProf->setEnabled(false);
    setPortMenuEnabled(ui->com_port, false);
    ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Stop.png")));
    updatePlayStop(PlayStopEvent::RunGoing);
    setRowHighlight(currentStep + 1, true);
    setRowHighlight(currentStep, false);

    appendSample(status);
    // After the link's return the table shows the station's running profile again.
    const bool reread = runningProfileStale;
    if (reread)
        readRunningProfile();
    if (record.sampleCount == 1 || reread)
        GraphProf();
    if (stepRunning == 0) {
        GraphProf();
        ui->myPlot->replot();
    } else {
        ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Stop.png")));
    }
}
