// How far a run has got, in a permanent status-bar label that leaves the editor's widgets shown,
// and how it ended, large over the chart.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/runendbanner.h"
#include "station/runprogress.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

void MainWindow::setupRunProgress()
{
    runProgressLabel = new QLabel(this);
    runProgressLabel->setStyleSheet(QStringLiteral("QLabel{font: 11px;}"));
    // A long text is cut at the window's edge rather than widening the window.
    runProgressLabel->setMinimumWidth(160);
    ui->statusBar->addPermanentWidget(runProgressLabel);
    runEndBanner = new RunEndBanner(ui->myPlot->canvas());
}

// Called at the end of every valid poll. While the station runs a profile in soldering or
// recorder mode: the step of the step count, the run time and, in recorder mode while the step
// timer counts, the time left in the step. The first idle poll after a soldering run says how
// the run ended.
void MainWindow::showRunProgress()
{
    const bool registrator = ui->registrator->isChecked();
    const bool paika = ui->paika->isChecked();
    if (!registrator && !paika) {
        runProgressLabel->clear();
        lastRunSeconds = -1;
        runFacts = RunFacts();
        return;
    }
    if (currentStep == 0) {
        if (paika && lastRunSeconds >= 0)
            announceRunEnd();
        else if (lastRunSeconds >= 0)
            runProgressLabel->clear();
        lastRunSeconds = -1;
        runFacts = RunFacts();
        return;
    }
    if (lastRunSeconds < 0) { // the first running poll: the run began runTime seconds ago
        recording->setRunStartedAt(QDateTime::currentDateTime().addSecs(-runTime));
        runEndBanner->hide();
    }
    lastRunSeconds = runTime;
    runFacts.lastStep = currentStep;
    runFacts.stepCount = profile->stepCount;
    runFacts.runSeconds = runTime;
    runFacts.linkLost = false;
    int stepLeft = -1;
    const int index = currentStep - 1;
    if (registrator && stepRunning == 1 && index >= 0 && index < kMaxSteps)
        stepLeft = qMax(0, int(profile->steps[index].duration) - stepElapsed);
    runProgressLabel->setText(runProgressText(currentStep, profile->stepCount, runTime, stepLeft));
}

// Only a run that reached its end beeps: a stop the operator made needs no call, and a run
// whose end the link did not carry is told in red over the chart.
void MainWindow::announceRunEnd()
{
    const RunEnd end = runEndOf(runFacts);
    const QString text = runEndText(runFacts);
    runProgressLabel->setText(text);
    runEndBanner->showEnd(end, text);
    if (end == RunEnd::Finished)
        QApplication::beep();
}

void MainWindow::noteLinkLoss()
{
    if (lastRunSeconds >= 0)
        runFacts.linkLost = true;
    if (atLinkLoss.noted)
        return;
    atLinkLoss.noted = true;
    atLinkLoss.playStop = ui->PlayStop->isEnabled();
    atLinkLoss.saveProf = ui->save_prof->isEnabled();
    atLinkLoss.profile = shownProfile();
    atLinkLoss.name = profileNameEdit->text();
}

// "Выполнить" starts the station's working profile: it comes back only while the editor still
// shows the profile that was there. A store may go on with what was edited meanwhile.
void MainWindow::noteLinkBack()
{
    if (!atLinkLoss.noted)
        return;
    atLinkLoss.noted = false;
    const bool sameProfile = profileNameEdit->text() == atLinkLoss.name &&
                             sameProfileData(shownProfile(), atLinkLoss.profile);
    if (atLinkLoss.playStop && ui->paika->isChecked() && sameProfile)
        ui->PlayStop->setEnabled(true);
    if (atLinkLoss.saveProf && ui->redaktor->isChecked())
        ui->save_prof->setEnabled(true);
}
