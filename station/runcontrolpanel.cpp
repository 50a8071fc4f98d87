#include "runcontrolpanel.h"

#include "profile/profile.h"
#include "station/operationfeedback.h"
#include "station/profileblock.h"
#include "station/stationthread.h"

#include <QAction>
#include <QBrush>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QTableWidget>
#include <memory>
#include <qwt_plot.h>

namespace
{

void setBar(QProgressBar* bar, int percent)
{
    // Levels above full power give more than 100 %; the bar keeps what it showed.
    if (percent >= 0 && percent <= 100)
        bar->setValue(percent);
}

// The menu entry and the menu itself, so the port cannot be changed from either.
void setPortMenuEnabled(QMenu* menu, bool enabled)
{
    menu->setEnabled(enabled);
    menu->menuAction()->setEnabled(enabled);
}

QIcon playIcon()
{
    return QIcon(QStringLiteral(":/images/Play.png"));
}

QIcon stopIcon()
{
    return QIcon(QStringLiteral(":/images/Stop.png"));
}

} // namespace

RunControlPanel::RunControlPanel(QWidget* window, const Widgets& widgets, StationThread* station,
                                 RunMonitor& monitor, Profile* profile, OperationFeedback& feedback,
                                 Hooks hooks)
    : QObject(window), window(window), ui(widgets), station(station), monitor(monitor),
      profile(profile), feedback(feedback), hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("runControlPanel"));
}

void RunControlPanel::applyStatus(const StatusReply& status)
{
    shownStatus = status;
    showReadouts();
    setBar(ui.topPower, powerPercent(status.topPowerRaw));
    setBar(ui.bottomPower, powerPercent(status.bottomPowerRaw));
    showFan(status.fanOn());

    std::optional<RunMonitor::Mode> followed;
    if (ui.registrator->isChecked())
        followed = RunMonitor::Mode::Registrator;
    else if (ui.paika->isChecked())
        followed = RunMonitor::Mode::Paika;
    const RunMonitor::Poll poll = monitor.onStatus(status, followed);
    if (monitor.currentStep() == 0)
        hooks.idleReset();
    if (followed)
        followRun(status, *followed, poll);
}

void RunControlPanel::showBlankReadouts()
{
    shownStatus.reset();
    showReadouts();
}

void RunControlPanel::showReadouts()
{
    ui.boardTemp->setText(shownStatus ? boardTempText(shownStatus->boardTemp)
                                      : boardTempBlankText());
    ui.bottomTemp->setText(shownStatus ? bottomTempText(shownStatus->bottomTemp)
                                       : bottomTempBlankText());
}

void RunControlPanel::showFan(bool on)
{
    fanShown = on;
    ui.fan->setText(on ? tr("Вкл.") : tr("Откл."));
}

void RunControlPanel::showPlayStopText(bool stop)
{
    stopShown = stop;
    ui.playStop->setText(stop ? tr("Остановить") : tr("Выполнить"));
}

void RunControlPanel::retranslate()
{
    showReadouts();
    showFan(fanShown);
    showPlayStopText(stopShown);
}

void RunControlPanel::setRowHighlight(int row, bool on)
{
    if (row < 0 || row >= ui.stepTable->rowCount())
        return;
    // Row 1 lies under the merged "Шаг" header and may carry no item at all.
    QTableWidgetItem* item = ui.stepTable->item(row, 0);
    if (!item)
        return;
    item->setData(Qt::BackgroundRole, QBrush(on ? Qt::cyan : Qt::white));
}

// Soldering locks the files and the station list too; the port stays put in both modes.
void RunControlPanel::setLocked(bool paika, bool locked)
{
    if (paika) {
        ui.open->setEnabled(!locked);
        ui.saveFile->setEnabled(!locked);
        ui.saveAsFile->setEnabled(!locked);
        if (locked)
            ui.openGraph->setEnabled(false);
        else {
            ui.playStop->setIcon(playIcon());
            ui.playStop->setChecked(false);
        }
        ui.exit->setEnabled(!locked);
        ui.paika->setEnabled(!locked);
        ui.stationList->setEnabled(!locked);
    }
    setPortMenuEnabled(ui.portMenu, !locked);
}

void RunControlPanel::followRun(const StatusReply& status, RunMonitor::Mode mode,
                                const RunMonitor::Poll& poll)
{
    const bool paika = mode == RunMonitor::Mode::Paika;

    if (poll.unlock)
        setLocked(paika, false);
    if (!poll.running) {
        setRowHighlight(poll.clearRow, false);
        return;
    }

    setLocked(paika, true);
    if (paika) {
        ui.playStop->setIcon(stopIcon());
        updatePlayStop(PlayStopEvent::RunGoing);
    }
    setRowHighlight(poll.highlightRow, true);
    setRowHighlight(poll.clearRow, false);

    hooks.appendSample(status);
    const RunMonitor::AfterSample next = monitor.afterSample(status, hooks.sampleCount());
    if (next.forgetOpenedReport)
        hooks.forgetOpenedReport();
    if (next.readRunningProfile)
        readRunningProfile();
    if (next.keepRunProfile)
        keepRunProfile();
    if (next.showKeptProfile)
        showKeptProfile();
    if (next.askStepTimeLeft) {
        station->readVariable(StationThread::Lane::Tick, StationVar::StepTimeLeft,
                              [this](const std::optional<quint16>& left) {
                                  if (!left)
                                      return;
                                  if (const std::optional<int> elapsed = RunMonitor::elapsedInStep(
                                          *profile, monitor.currentStep(), *left))
                                      monitor.setStepElapsed(*elapsed);
                              });
    }
    // The rest once the read-back and the time left are in.
    hooks.afterTickWork([this, next] {
        if (next.resetStepElapsed)
            monitor.setStepElapsed(0);
        if (next.recordSetpoints)
            hooks.recordSetpoints(monitor.activeStepIndex());
        if (next.drawOverlay)
            hooks.drawOverlay();
        if (next.replot)
            ui.plot->replot();
        if (next.showStopAgain)
            ui.playStop->setIcon(stopIcon());
    });
}

void RunControlPanel::readRunningProfile()
{
    monitor.setRunningProfileStale(false);
    hooks.setSkipNextRamLoad(0); // the editor no longer shows the profile of a damaged file
    // The station keeps six bytes of a name: the longer name they begin stays whole.
    station->readWorkingProfile(
        StationThread::Lane::Tick, *profile, [this](const StationProfileRead& read) {
            if (read.named && nameBytes6(read.name) != nameBytes6(ui.profileName->text()))
                ui.profileName->setText(read.name);
            static_cast<ProfileData&>(*profile) = read.profile;
            profile->refreshTable();
            hooks.setStepCellsEnabled(false);
            hooks.markProfileClean();
        });
}

void RunControlPanel::keepRunProfile()
{
    keptProfile = KeptProfile{*profile, ui.profileName->text(), hooks.skipNextRamLoad()};
}

// Whatever the offline editor did meanwhile, the table, the name and the overlay show the
// profile the run began with again, with the damaged file's flag it had; nothing is asked of
// the station.
void RunControlPanel::showKeptProfile()
{
    monitor.setRunningProfileStale(false);
    if (!keptProfile)
        return;
    ui.profileName->setText(keptProfile->name);
    static_cast<ProfileData&>(*profile) = keptProfile->profile;
    profile->refreshTable();
    hooks.setSkipNextRamLoad(keptProfile->skipNextRamLoad);
    hooks.setStepCellsEnabled(false);
    hooks.markProfileClean();
}

quint8 RunControlPanel::profileBlockCrc()
{
    profile->settle();
    return profileBlockChecksum(*profile, ui.profileName->text());
}

void RunControlPanel::warnNotWritten()
{
    QMessageBox::warning(window, tr("Предупреждение"), tr("Профиль не записан в станцию"),
                         QMessageBox::Ok);
}

void RunControlPanel::warnCheckCode()
{
    QMessageBox::warning(window, tr("Предупреждение"), tr("Ошибка контрольного кода"),
                         QMessageBox::Ok);
}

void RunControlPanel::loadWorkingProfile(std::function<void(bool loaded)> after)
{
    profile->settle();
    if (hooks.takeSkipNextRamLoad()) {
        warnCheckCode();
        if (after)
            after(false);
        return;
    }
    const quint8 checkCode = profileBlockCrc();
    const QString name = ui.profileName->text().trimmed();
    auto busy = std::make_shared<OperationScope>(feedback, tr("Загрузка профиля в станцию"));
    station->writeWorkingProfile(
        *profile, nameBytes6(ui.profileName->text()), checkCode,
        [this, busy, name, after](const StationProfileWrite& write) mutable {
            busy.reset(); // before any question
            if (write.sent) {
                hooks.confirmDone(tr("Профиль «%1» загружен в станцию").arg(name));
                if (after)
                    after(true);
                return;
            }
            // The station's working memory holds a broken profile: nothing may start it.
            updatePlayStop(PlayStopEvent::ProfileRefused);
            if (hooks.askSendAgain(write.blocksTaken))
                loadWorkingProfile(after);
            else if (after)
                after(false);
        });
}

// PlayStop starts a run of the working profile in soldering mode, so it comes on only for a
// profile the station was given, and it stays usable to stop a run the program started (after
// a link outage the fall-back has switched it off).
void RunControlPanel::updatePlayStop(PlayStopEvent event)
{
    switch (event) {
    case PlayStopEvent::ProfileLoaded:
        if (ui.paika->isChecked())
            ui.playStop->setEnabled(true);
        break;
    case PlayStopEvent::ProfileRefused:
        ui.playStop->setEnabled(false);
        break;
    case PlayStopEvent::RunGoing:
        if (ui.playStop->isChecked())
            ui.playStop->setEnabled(true);
        break;
    }
}

bool RunControlPanel::playStop()
{
    const bool start = ui.playStop->isChecked();
    hooks.runCommanded(start);
    if (start) {
        ui.playStop->setIcon(stopIcon());
        showPlayStopText(true);
    } else {
        setRowHighlight(monitor.highlightRow(), false);
        ui.playStop->setIcon(playIcon());
        showPlayStopText(false);
    }
    station->runControl(start, [this, start](const bool& done) {
        if (done || start)
            return;
        // The stop did not reach the station, so the run goes on: Stop stays to be pressed again.
        ui.playStop->setChecked(true);
        ui.playStop->setIcon(stopIcon());
        showPlayStopText(true);
        updatePlayStop(PlayStopEvent::RunGoing);
    });
    return true;
}
