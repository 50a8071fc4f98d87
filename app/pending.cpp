// TEMPORARY: definitions not yet written in their subsystem files. Each helper deletes the
// lines it implements. This file is removed before the work is finished.
#include "app/mainwindow.h"
#include "link/serialport.h"

// Every bool member here returns false except ReadProfToBlock, which returns true; every void
// member does nothing.
void MainWindow::SaveAS_File() {}
// confirmProfileChanges judges this save by editor->profileChanged() afterwards rather than by any
// result, so while nothing is written a "Save" answer keeps the window open or the mode unchanged.
void MainWindow::Save_File() {}
void MainWindow::Load_File() {}
void MainWindow::ClearRow() {}
void MainWindow::AddRow() {}
bool MainWindow::ReadProfToBlock(int, int) { return true; }
bool MainWindow::Clear_Data_Prof() { return false; }
// The mode switches call this and ignore its result, then go on to emptyStepTable.
bool MainWindow::NewProf() { return false; }
bool MainWindow::SaveProf() { return false; }
void MainWindow::SaveAsProfStan() {}
void MainWindow::SaveProfStan() {}
void MainWindow::RemoveProfStan() {}
void MainWindow::NewProfStan() {}
void MainWindow::GraphProf() {}
bool MainWindow::Play_Stop() { return false; }
bool MainWindow::RAM_prof_load() { return false; }
void MainWindow::SaveAS_graph() {}
void MainWindow::Open_graph() {}
void MainWindow::Save_graph() {}
void MainWindow::setupChart() {}
void MainWindow::setupStepTable() {}
void MainWindow::setupStationList() {}
void MainWindow::initialProfile() {}
void MainWindow::refreshStationDirectory() {}
void MainWindow::registratorBranch(const StatusReply&) {}
void MainWindow::paikaBranch(const StatusReply&) {}
void MainWindow::setRowHighlight(int, bool) {}
quint8 MainWindow::profileBlockCrc() { return 0; }
bool MainWindow::sendProfileBlocks() { return false; }
void MainWindow::setStepCellsEnabled(bool) {}
void MainWindow::loadProfileFile(const QString&) {}
void MainWindow::saveProfileSteps(const QString&) {}
bool MainWindow::writeProfileFile(const QString&) { return false; }
QString MainWindow::profilesFolder() { return {}; }
void MainWindow::appendSample(const StatusReply&) {}
void MainWindow::restartRecording() {}
void MainWindow::clearCurves() {}
// saveWindowSettings stores this as the report step, so each save writes 5 whatever the step combo
// shows.
int MainWindow::reportStep() const { return 5; }
bool MainWindow::writeReport(const QString&) { return false; }
QString MainWindow::reportsFolder() { return {}; }

