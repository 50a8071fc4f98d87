// The alarms of a run: their panel over the chart, fed after each poll, with the run's journal
// and the operator's stop as its hooks, and "Параметры" → "Аварийные сигналы...".
#include "mainwindow.h"

#include "common/settingsstore.h"
#include "link/connectionpanel.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "record/alarmpanel.h"
#include "record/alarmsettingsdialog.h"
#include "record/chartpanel.h"
#include "record/runkeeper.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QSettings>
#include <qwt_plot_canvas.h>

void MainWindow::setupAlarms()
{
    const AlarmSettings settings = AlarmSettings::read(*SettingsStore::readUser());

    AlarmPanel::Hooks hooks;
    hooks.record = [this](const AlarmEvent& event) { keeper->noteAlarm(event); };
    // Exactly the operator's stop: the same command, and the run's end told as a stop.
    hooks.stopRun = [this] {
        ui->PlayStop->setChecked(false);
        Play_Stop();
    };
    alarmPanel = new AlarmPanel(ui->myPlot->canvas(), recording, editor->profile(), settings,
                                std::move(hooks), this);
    connect(alarmPanel, &AlarmPanel::logLine, this,
            [this](const QString& text) { connection->log(text + QLatin1Char('\n')); });
    // The legend steps down under the standing alarms, so that none of its entries is hidden.
    connect(alarmPanel, &AlarmPanel::chartTopTaken, chart, &ChartPanel::dropLegend);

    QAction* edit = ui->menu->addAction(tr("Аварийные сигналы..."));
    edit->setObjectName(QStringLiteral("alarmSettings"));
    connect(edit, &QAction::triggered, this, [this] { editAlarmSettings(); });
}

// Kept in the per-user settings at once; the rules apply from the next sample.
void MainWindow::editAlarmSettings()
{
    AlarmSettingsDialog dialog(alarmPanel->settings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const AlarmSettings settings = dialog.settings();
    alarmPanel->setSettings(settings);
    FileSave::Error error;
    if (!SettingsStore::changeUser([&settings](QSettings& ini) { settings.write(ini); }, &error))
        QMessageBox::warning(this, tr("Предупреждение"), error.text(), QMessageBox::Ok);
}
