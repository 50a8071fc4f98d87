// The run progress panel in the window: made with the status bar's and the chart's widgets, fed
// after every valid poll with where the followed run stands, told of the link's loss and return.
#include "app/mainwindow.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "station/runprogresspanel.h"
#include "ui_mainwindow.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

void MainWindow::setupRunProgress()
{
    runProgress =
        new RunProgressPanel({ui->statusBar, ui->myPlot->canvas(), ui->registrator, ui->paika,
                              ui->redaktor, ui->PlayStop, ui->save_prof, editor->profileNameEdit()},
                             editor->profile(), this);
    connect(runProgress, &RunProgressPanel::runStarted, this,
            [this](const QDateTime& at) { recording->setRunStartedAt(at); });
}

void MainWindow::showRunProgress()
{
    runProgress->showRunProgress({runMonitor.runTime(), runMonitor.currentStep(),
                                  runMonitor.stepRunning(), runMonitor.stepElapsed()});
}
