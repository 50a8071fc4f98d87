#include "mainwindow.h"

#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "record/reportstepcontrol.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>

// A mode is nothing but a set of enabled and disabled commands. The table below says, for each
// command, what each mode slot does with it, so it can be read column by column.
namespace
{

enum ModeColumn {
    PaikaOn,
    PaikaOff,
    RegistratorOn,
    RegistratorOff,
    RedaktorOn,
    RedaktorOff,
    RedaktorOffline,
};

// 'E' enable, 'D' disable, '.' leave as it is; 'd' disables after the column's other steps.
struct ModeRow {
    const char* command;
    const char states[8];
};

// clang-format off
constexpr ModeRow kModeTable[] = {
    //                    Paika   Registr. Redaktor
    //                    on off  on off   on off offline
    {"registrator",      "DE"    ".."     "DE."},
    {"paika",            ".."    "DE"     "DE."},
    {"redaktor",         "DE"    "DE"     "..."},
    {"Open",             "ED"    "D."     "EDE"},
    {"Save_File",        ".D"    ".."     ".D."},
    {"SaveAS_File",      ".D"    ".."     ".D."},
    {"Open_graph",       "DE"    "DE"     "DEE"},
    {"SaveAS_graph",     "ED"    "ED"     "..."},
    {"Save_graph",       "ED"    "ED"     "..."},
    {"PlayStop",         ".D"    ".."     "..."},
    {"new_prof",         "D."    "D."     "EDE"},
    {"save_prof",        ".."    ".."     ".DD"},
    {"save_sa_prof",     ".."    ".."     "EDD"},
    {"remove_prof",      ".."    ".."     ".D."},
    {"tableProf",        "ED"    ".."     "Ed."},
    {"rowEditing",       "D."    "D."     "EDE"},
    {"reportStepCombo",  "ED"    "ED"     "..."},
    {"stepCells",        "Dd"    ".."     "..."},
};
// clang-format on

} // namespace

void MainWindow::applyModeColumn(int column, bool deferred)
{
    for (const ModeRow& row : kModeTable) {
        const char state = row.states[column];
        if (state == '.' || (state == 'd') != deferred)
            continue;
        const bool on = state == 'E';
        const QByteArray name(row.command);
        if (name == "stepCells") {
            editor->setStepCellsEnabled(on);
        } else if (name == "rowEditing") {
            editor->setRowEditingEnabled(on);
        } else if (name == "reportStepCombo") {
            reportStepControl->combo()->setEnabled(on);
        } else if (name == "tableProf") {
            ui->tableProf->setEnabled(on);
        } else if (QAction* action = findChild<QAction*>(QString::fromLatin1(name))) {
            action->setEnabled(on);
        }
    }
}

// Zero steps, with the first row's time editor back at 15 s.
void MainWindow::emptyStepTable()
{
    editor->profile()->stepCount = 0;
    editor->profile()->refreshRows();
    if (auto* time = qobject_cast<QDoubleSpinBox*>(ui->tableWidget->cellWidget(2, 11)))
        time->setValue(15);
    editor->markProfileClean();
}

void MainWindow::Paika()
{
    if (ui->paika->isChecked()) {
        applyModeColumn(PaikaOn, false);
        return;
    }
    if (!confirmLeavingMode(ui->paika))
        return;
    applyModeColumn(PaikaOff, false);
    recording->live().reportRowCount = 0;
    NewProf();
    emptyStepTable();
    applyModeColumn(PaikaOff, true);
}

void MainWindow::Registrator()
{
    applyRegistrator(ModeCause::Operator);
}

void MainWindow::applyRegistrator(ModeCause cause)
{
    if (ui->registrator->isChecked()) {
        applyModeColumn(RegistratorOn, false);
        // The link's return in the middle of a recorded run continues that recording.
        if (!(cause == ModeCause::Restore && runMonitor.busy(RunMonitor::Mode::Registrator))) {
            recording->setOpenedReportPath(QString());
            restartRecording();
        }
        return;
    }
    if (!confirmLeavingMode(ui->registrator))
        return;
    applyModeColumn(RegistratorOff, false);
    recording->live().reportRowCount = 0;
    NewProf();
    emptyStepTable();
}

void MainWindow::Redaktor()
{
    applyRedaktor(ModeCause::Operator);
}

void MainWindow::applyRedaktor(ModeCause cause)
{
    if (supervision.linkUp == 1) {
        // Either way the editor's profile is replaced: its changes are saved or dropped first.
        if (cause == ModeCause::Operator && !confirmProfileChanges()) {
            ui->redaktor->setChecked(!ui->redaktor->isChecked());
            return;
        }
        if (ui->redaktor->isChecked()) {
            applyModeColumn(RedaktorOn, false);
            // A fresh profile is for the operator switching the editor on, not for the link's
            // return in the middle of an edit.
            if (cause != ModeCause::Restore)
                NewProf();
        } else {
            applyModeColumn(RedaktorOff, false);
            NewProf();
            emptyStepTable();
            applyModeColumn(RedaktorOff, true);
        }
    } else if (supervision.linkFailCount == 1) {
        // The profile in the editor stays and becomes editable; only an empty table gets the
        // one step of a new profile.
        Profile* profile = editor->profile();
        if (profile->stepCount == 0) {
            emptyStepTable();
            profile->stepCount = 1;
            profile->refreshRows();
            // A short link outage must not wipe the samples of the run the station goes on
            // with.
            editor->newProfile(cause == ModeCause::FallBack && runMonitor.busy());
        } else {
            profile->refreshRows();
        }
        applyModeColumn(RedaktorOffline, false);
        resetReadoutsOffline();
        // The blanked list names no slot any more; read it again once the station answers.
        stationList->forgetList();
    }
}

void MainWindow::resetReadoutsOffline()
{
    runPanel->showBlankReadouts();
    ui->PwrTop->setValue(0);
    ui->PwrBot->setValue(0);
    for (int row = 1; row <= kStationListRows; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (QTableWidgetItem* item = ui->tableProf->item(row, column))
                item->setText(QStringLiteral(" "));
        }
    }
}
