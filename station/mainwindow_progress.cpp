// How far a run has got, in a permanent status-bar label that leaves the editor's widgets shown.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/runprogress.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

void MainWindow::setupRunProgress()
{
    runProgressLabel = new QLabel(this);
    runProgressLabel->setStyleSheet(QStringLiteral("QLabel{font: 11px;}"));
    // A long text is cut at the window's edge rather than widening the window.
    runProgressLabel->setMinimumWidth(160);
    ui->statusBar->addPermanentWidget(runProgressLabel);
}

// Called at the end of every valid poll. While the station runs a profile in soldering or
// recorder mode: the step of the step count, the run time and, in recorder mode while the step
// timer counts, the time left in the step. The first idle poll after a soldering run says that
// the profile is done and beeps once.
void MainWindow::showRunProgress()
{
    const bool registrator = ui->registrator->isChecked();
    const bool paika = ui->paika->isChecked();
    if (!registrator && !paika) {
        runProgressLabel->clear();
        lastRunSeconds = -1;
        return;
    }
    if (currentStep == 0) {
        if (paika && lastRunSeconds >= 0) {
            runProgressLabel->setText(runFinishedText(lastRunSeconds));
            QApplication::beep();
        } else if (lastRunSeconds >= 0) {
            runProgressLabel->clear();
        }
        lastRunSeconds = -1;
        return;
    }
    if (lastRunSeconds < 0) // the first running poll: the run began runTime seconds ago
        runStartedAt = QDateTime::currentDateTime().addSecs(-runTime);
    lastRunSeconds = runTime;
    int stepLeft = -1;
    const int index = currentStep - 1;
    if (registrator && stepRunning == 1 && index >= 0 && index < kMaxSteps)
        stepLeft = qMax(0, int(profile->steps[index].duration) - stepElapsed);
    runProgressLabel->setText(runProgressText(currentStep, profile->stepCount, runTime, stepLeft));
}
