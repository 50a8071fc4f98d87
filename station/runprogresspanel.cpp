#include "station/runprogresspanel.h"

#include "station/runendbanner.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

RunProgressPanel::RunProgressPanel(const Widgets& widgets, const ProfileData* profile,
                                   QWidget* window)
    : QObject(window), ui(widgets), profile(profile)
{
    setObjectName(QStringLiteral("runProgressPanel"));
    label = new QLabel(window);
    label->setObjectName(QStringLiteral("runProgressLabel"));
    label->setStyleSheet(QStringLiteral("QLabel{font: 11px;}"));
    // A long text is cut at the window's edge rather than widening the window.
    label->setMinimumWidth(160);
    ui.statusBar->addPermanentWidget(label);
    banner = new RunEndBanner(ui.chartCanvas);
}

// While the station runs a profile in soldering or recorder mode: the step of the step count,
// the run time and, in recorder mode while the step timer counts, the time left in the step.
// The first idle poll after a soldering run says how the run ended.
void RunProgressPanel::showRunProgress(const RunPosition& run)
{
    const bool registrator = ui.registrator->isChecked();
    const bool paika = ui.paika->isChecked();
    if (!registrator && !paika) {
        label->clear();
        shown = Shown::Nothing;
        lastRunSeconds = -1;
        facts = RunFacts();
        return;
    }
    if (run.currentStep == 0) {
        if (paika && lastRunSeconds >= 0)
            announceRunEnd();
        else if (lastRunSeconds >= 0) {
            label->clear();
            shown = Shown::Nothing;
        }
        lastRunSeconds = -1;
        facts = RunFacts();
        return;
    }
    if (lastRunSeconds < 0) { // the first running poll: the run began runTime seconds ago
        emit runStarted(QDateTime::currentDateTime().addSecs(-run.runTime));
        banner->hide();
    }
    lastRunSeconds = run.runTime;
    facts.lastStep = run.currentStep;
    facts.stepCount = profile->stepCount;
    facts.runSeconds = run.runTime;
    facts.linkLost = false;
    int stepLeft = -1;
    const int index = run.currentStep - 1;
    if (registrator && run.stepRunning == 1 && index >= 0 && index < kMaxSteps)
        stepLeft = qMax(0, int(profile->steps[index].duration) - run.stepElapsed);
    progress = {run.currentStep, profile->stepCount, run.runTime, stepLeft};
    shown = Shown::Progress;
    showProgress();
}

void RunProgressPanel::showProgress()
{
    label->setText(
        runProgressText(progress.step, progress.stepCount, progress.runSeconds, progress.stepLeft));
}

// Only a run that reached its end beeps: a stop the operator made needs no call, and a run
// whose end the link did not carry is told in red over the chart.
void RunProgressPanel::announceRunEnd()
{
    endedRun = facts;
    shown = Shown::End;
    const QString text = runEndText(endedRun);
    label->setText(text);
    banner->showEnd(runEndOf(endedRun), text);
    if (runEndOf(endedRun) == RunEnd::Finished)
        QApplication::beep();
}

void RunProgressPanel::retranslate()
{
    if (shown == Shown::Progress)
        showProgress();
    else if (shown == Shown::End)
        label->setText(runEndText(endedRun));
    // The banner only ever tells of the run that ended last.
    if (banner->isVisibleTo(banner->parentWidget()))
        banner->showEnd(runEndOf(endedRun), runEndText(endedRun));
}

void RunProgressPanel::noteLinkLoss()
{
    if (lastRunSeconds >= 0)
        facts.linkLost = true;
    if (atLinkLoss.noted)
        return;
    atLinkLoss.noted = true;
    atLinkLoss.playStop = ui.playStop->isEnabled();
    atLinkLoss.saveProf = ui.saveProf->isEnabled();
    atLinkLoss.profile = *profile;
    atLinkLoss.name = ui.profileName->text();
}

// "Выполнить" starts the station's working profile: it comes back only while the editor still
// shows the profile that was there. A store may go on with what was edited meanwhile.
void RunProgressPanel::noteLinkBack()
{
    if (!atLinkLoss.noted)
        return;
    atLinkLoss.noted = false;
    const bool sameProfile =
        ui.profileName->text() == atLinkLoss.name && sameProfileData(*profile, atLinkLoss.profile);
    if (atLinkLoss.playStop && ui.paika->isChecked() && sameProfile)
        ui.playStop->setEnabled(true);
    if (atLinkLoss.saveProf && ui.redaktor->isChecked())
        ui.saveProf->setEnabled(true);
}

void RunProgressPanel::noteStopAsked(bool asked)
{
    facts.stopAsked = asked;
}

void RunProgressPanel::hideRunEnd()
{
    banner->hide();
}
