// The window's side of the station's list of stored profiles: the list's sizes in the form,
// the panel that owns the list, and the slots and calls that hand the work to it.
#include "mainwindow.h"

#include "link/connectionpanel.h"
#include "profile/profileeditor.h"
#include "station/stationlistpanel.h"
#include "ui_mainwindow.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

void MainWindow::setupStationList()
{
    QTableWidget* table = ui->tableProf;
    // Sized for the font's resolution; the list is as wide as its columns and shows at least
    // its title row and five profiles.
    table->verticalHeader()->setDefaultSectionSize(scaled(20));
    table->setColumnWidth(0, scaled(30));
    table->setColumnWidth(1, scaled(60));
    table->setColumnWidth(2, scaled(47));
    table->setFixedWidth(2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width() +
                         table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2));
    table->setMinimumHeight(2 * table->frameWidth() +
                            6 * table->verticalHeader()->defaultSectionSize());

    StationListWidgets widgets;
    widgets.list = table;
    widgets.profileName = editor->profileNameEdit();
    widgets.redaktor = ui->redaktor;
    widgets.paika = ui->paika;
    widgets.storeProfile = ui->save_prof;
    widgets.removeProfile = ui->remove_prof;
    widgets.saveProfileAs = ui->SaveAS_File;
    widgets.saveProfileFile = ui->Save_File;

    StationListHooks hooks;
    hooks.linkUp = [this] { return supervision.linkUp == 1; };
    hooks.confirmReplacing = [this](const QString& question) { return confirmReplacing(question); };
    hooks.newProfile = [this] { NewProf(); };
    hooks.discardRecording = [this] { discardRecording(); };
    hooks.profileLoaded = [this] { updatePlayStop(PlayStopEvent::ProfileLoaded); };
    hooks.drawProfile = [this] { GraphProf(); };
    hooks.markProfileClean = [this] { editor->markProfileClean(); };
    hooks.setStepCellsEnabled = [this](bool enabled) { editor->setStepCellsEnabled(enabled); };
    hooks.takeDamagedProfile = [this] { return editor->takeSkipNextRamLoad(); };
    hooks.warnCheckCode = [this] { warnCheckCode(); };
    hooks.warnNotWritten = [this] { warnNotWritten(); };
    hooks.profileCheckCode = [this] { return profileBlockCrc(); };
    hooks.logText = [this](const QString& text) { connection->log(text); };
    hooks.confirmDone = [this](const QString& text) { confirmDone(text); };
    hooks.forgetSavedReport = [this] { recording->setSavedReportPath(QString()); };
    hooks.endTick = [this] { HandlerTimer(); };
    stationList = new StationListPanel(widgets, station, editor->profile(), &feedback,
                                       std::move(hooks), this);
}

// The tick's last station work: the list check, then what the list tells, then the tick ends.
void MainWindow::refreshStationDirectory()
{
    stationList->refresh();
}

bool MainWindow::ReadProfToBlock(int row, int /*column*/)
{
    stationList->readStored(row);
    return true;
}

void MainWindow::RemoveProfStan()
{
    stationList->askDelete();
}

bool MainWindow::Clear_Data_Prof()
{
    stationList->deleteStored();
    return false;
}

void MainWindow::SaveProfStan()
{
    SaveProf();
}

bool MainWindow::SaveProf()
{
    stationList->store();
    return false;
}

void MainWindow::SaveAsProfStan()
{
    stationList->storeAs();
}

void MainWindow::NewProfStan() {}

bool MainWindow::askSendAgain(int blocksTaken)
{
    return stationList->askSendAgain(blocksTaken);
}
