// The profile editor in the window: the panel that owns the step table, the profile name and
// the profile files, made with the form's widgets and its hooks, and the slots that forward to it.
#include "app/mainwindow.h"

#include "app/savedialog.h"
#include "profile/profileeditor.h"
#include "station/runprogresspanel.h"
#include "ui_mainwindow.h"

void MainWindow::setupProfileEditor()
{
    ProfileEditorWidgets widgets;
    widgets.window = this;
    widgets.stepTable = ui->tableWidget;
    widgets.plot = ui->myPlot;
    widgets.saveFileAs = ui->SaveAS_File;
    widgets.saveFile = ui->Save_File;
    widgets.storeProfile = ui->save_prof;
    widgets.redaktor = ui->redaktor;
    widgets.paika = ui->paika;
    widgets.registrator = ui->registrator;

    ProfileEditorHooks hooks;
    hooks.scaled = [this](int pixels) { return scaled(pixels); };
    hooks.linkUp = [this] { return supervision.linkUp == 1; };
    hooks.confirmProfileChanges = [this] { return confirmProfileChanges(); };
    hooks.confirmReplacing = [this](const QString& question) { return confirmReplacing(question); };
    hooks.markProfileNew = [this] { stationList->markProfileNew(); };
    hooks.clearCurves = [this] { clearCurves(); };
    hooks.clearOverlayCurves = [this] { chart->clearOverlayCurves(); };
    hooks.discardRecording = [this] { discardRecording(); };
    hooks.forgetSavedReport = [this] { recording->setSavedReportPath(QString()); };
    hooks.hideRunEnd = [this] {
        if (runProgress)
            runProgress->hideRunEnd();
        if (chart)
            chart->hideKeptReport();
    };
    hooks.drawProfile = [this] { GraphProf(); };
    hooks.loadWorkingProfile = [this](std::function<void(bool loaded)> after) {
        loadWorkingProfile(std::move(after));
    };
    hooks.profileLoaded = [this] { updatePlayStop(PlayStopEvent::ProfileLoaded); };
    hooks.profileRefused = [this] { updatePlayStop(PlayStopEvent::ProfileRefused); };
    hooks.profileCheckCode = [this] { return profileBlockCrc(); };
    hooks.confirmDone = [this](const QString& text) { confirmDone(text); };
    hooks.askSaveFileName = [this](const QString& caption, const QString& proposal,
                                   const QString& filter) {
        return askSaveFileName(this, caption, proposal, filter);
    };
    editor = new ProfileEditor(widgets, std::move(hooks), this);
}

void MainWindow::SaveAS_File()
{
    editor->saveAsFile();
}

void MainWindow::Save_File()
{
    editor->saveFile();
}

void MainWindow::Load_File()
{
    editor->loadFile();
}

void MainWindow::ClearRow()
{
    editor->clearRow();
}

void MainWindow::AddRow()
{
    editor->addRow();
}

// Only the "new profile" command asks about the editor's changes; the program's own calls come
// after that question or have nothing to keep.
bool MainWindow::NewProf()
{
    return editor->newProf(sender() == ui->new_prof);
}
