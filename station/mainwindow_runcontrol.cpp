// Run control: the working profile in the station, and starting and stopping its run.
#include "app/mainwindow.h"

#include "profile/profile.h"
#include "station/profileblock.h"
#include "station/runprogresspanel.h"
#include "station/stationthread.h"
#include "ui_mainwindow.h"

#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>

quint8 MainWindow::profileBlockCrc()
{
    profile->readFromTable();
    return profileBlockChecksum(*profile, profileNameEdit->text());
}

void MainWindow::warnNotWritten()
{
    QMessageBox::warning(this, tr("Предупреждение"), tr("Профиль не записан в станцию"),
                         QMessageBox::Ok);
}

void MainWindow::warnCheckCode()
{
    QMessageBox::warning(this, tr("Предупреждение"), tr("Ошибка контрольного кода"),
                         QMessageBox::Ok);
}

bool MainWindow::RAM_prof_load()
{
    loadWorkingProfile();
    return false;
}

void MainWindow::loadWorkingProfile(std::function<void(bool loaded)> after)
{
    profile->readFromTable();
    if (skipNextRamLoad) {
        skipNextRamLoad = 0;
        warnCheckCode();
        if (after)
            after(false);
        return;
    }
    const quint8 checkCode = profileBlockCrc();
    const QString name = profileNameEdit->text().trimmed();
    auto busy = std::make_shared<OperationScope>(feedback, tr("Загрузка профиля в станцию"));
    station->writeWorkingProfile(
        *profile, nameBytes6(profileNameEdit->text()), checkCode,
        [this, busy, name, after](const StationProfileWrite& write) mutable {
            busy.reset(); // before any question
            if (write.sent) {
                confirmDone(tr("Профиль «%1» загружен в станцию").arg(name));
                if (after)
                    after(true);
                return;
            }
            // The station's working memory holds a broken profile: nothing may start it.
            updatePlayStop(PlayStopEvent::ProfileRefused);
            if (askSendAgain(write.blocksTaken))
                loadWorkingProfile(after);
            else if (after)
                after(false);
        });
}

// PlayStop starts a run of the working profile in soldering mode, so it comes on only for a
// profile the station was given, and it stays usable to stop a run the program started (after
// a link outage the fall-back has switched it off).
void MainWindow::updatePlayStop(PlayStopEvent event)
{
    switch (event) {
    case PlayStopEvent::ProfileLoaded:
        if (ui->paika->isChecked())
            ui->PlayStop->setEnabled(true);
        break;
    case PlayStopEvent::ProfileRefused:
        ui->PlayStop->setEnabled(false);
        break;
    case PlayStopEvent::RunGoing:
        if (ui->PlayStop->isChecked())
            ui->PlayStop->setEnabled(true);
        break;
    }
}

bool MainWindow::Play_Stop()
{
    const bool start = ui->PlayStop->isChecked();
    runProgress->noteStopAsked(!start); // a run stopped here is not announced as done
    if (start) {
        runProgress->hideRunEnd();
        ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Stop.png")));
        ui->PlayStop->setText(tr("Остановить"));
    } else {
        setRowHighlight(highlightRow, false);
        ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Play.png")));
        ui->PlayStop->setText(tr("Выполнить"));
    }
    station->runControl(start, [this, start](const bool& done) {
        if (done || start)
            return;
        // The stop did not reach the station, so the run goes on: Stop stays to be pressed again.
        ui->PlayStop->setChecked(true);
        ui->PlayStop->setIcon(QIcon(QStringLiteral(":/images/Stop.png")));
        ui->PlayStop->setText(tr("Остановить"));
        updatePlayStop(PlayStopEvent::RunGoing);
    });
    return true;
}
