// The step table of the main window: its layout, cell editors and row commands.
#include "app/mainwindow.h"

#include "profile/celleditors.h"
#include "profile/profile.h"
#include "station/runprogresspanel.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

namespace
{

// A setpoint or rate editor starts inactive: no value shown, nothing to edit.
DoubleSpinBoxM* makeParameterBox(QWidget* parent)
{
    auto* box = new DoubleSpinBoxM(parent);
    box->setFrame(false);
    box->clear();
    box->setReadOnly(true);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

DoubleSpinBoxM* makeDurationBox(QWidget* parent)
{
    auto* box = new DoubleSpinBoxM(parent);
    box->setFrame(false);
    box->setDecimals(0);
    box->setRange(15, 500); // seconds
    box->setValue(15);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->setReadOnly(false);
    return box;
}

LineEditM* makeUnitCell(QWidget* parent)
{
    auto* edit = new LineEditM(parent);
    edit->setFrame(false);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

void MainWindow::setupStepTable()
{
    QTableWidget* t = ui->tableWidget;

    // Two header rows made of merged cells: (row, column, rows, columns).
    static const int spans[][4] = {{0, 0, 2, 1},  {0, 1, 1, 5}, {1, 2, 1, 2}, {1, 4, 1, 2},
                                   {1, 7, 1, 2},  {1, 9, 1, 2}, {0, 6, 1, 5}, {0, 11, 2, 2},
                                   {0, 13, 2, 1}, {0, 14, 2, 1}};
    for (const auto& s : spans)
        t->setSpan(s[0], s[1], s[2], s[3]);

    static const int widths[][2] = {
        {StepCol::Number, 30},          {StepCol::BottomMode, 45},
        {StepCol::BottomSetpoint, 45},  {StepCol::BottomSetpointUnit, 30},
        {StepCol::BottomRate, 45},      {StepCol::BottomRateUnit, 40},
        {StepCol::TopMode, 45},         {StepCol::TopSetpoint, 45},
        {StepCol::TopSetpointUnit, 30}, {StepCol::TopRate, 45},
        {StepCol::TopRateUnit, 40},     {StepCol::Duration, 45},
        {StepCol::DurationUnit, 30},    {StepCol::Fan, 45},
        {StepCol::Signal, 45}};
    // Sized for the font's resolution before the cells are made in them. The table is as wide
    // as its columns and takes the height the window gives it, at least two header rows and
    // five steps.
    t->verticalHeader()->setMinimumSectionSize(scaled(17));
    t->verticalHeader()->setDefaultSectionSize(scaled(20));
    int tableWidth = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    for (const auto& w : widths) {
        t->setColumnWidth(w[0], scaled(w[1]));
        tableWidth += t->columnWidth(w[0]);
    }
    t->setFixedWidth(tableWidth);
    t->setMinimumHeight(2 * t->frameWidth() + 7 * t->verticalHeader()->defaultSectionSize());

    const QStringList bottomModes = {tr("Откл"), tr("Деж"), tr("Фикс"),
                                     tr("Tп"),   tr("Tн"),  tr("Удер")};
    const QStringList topModes = bottomModes.mid(0, 4);
    const QStringList fanStates = {tr("Отк"), tr("Вкл")};
    const QStringList signalCodes = {tr("Нет"), tr("1д"), tr("1к"), tr("2к")};
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);

    // Widgets are created in column order, so Tab walks a row from left to right. They are
    // made in the viewport they are placed in: made elsewhere, each would be re-laid out in the
    // table's narrow face when placed.
    QWidget* cells = t->viewport();
    // Given the cell's size now, a cell is not measured for a size of its own when shown.
    const auto place = [t](int row, int column, QWidget* cell) {
        cell->resize(t->columnWidth(column), t->rowHeight(row));
        t->setCellWidget(row, column, cell);
    };
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        QComboBox* bottomMode = new SlimComboBox(bottomModes, cells);
        DoubleSpinBoxM* bottomSetpoint = makeParameterBox(cells);
        LineEditM* bottomSetpointUnit = makeUnitCell(cells);
        DoubleSpinBoxM* bottomRate = makeParameterBox(cells);
        LineEditM* bottomRateUnit = makeUnitCell(cells);
        QComboBox* topMode = new SlimComboBox(topModes, cells);
        DoubleSpinBoxM* topSetpoint = makeParameterBox(cells);
        LineEditM* topSetpointUnit = makeUnitCell(cells);
        DoubleSpinBoxM* topRate = makeParameterBox(cells);
        LineEditM* topRateUnit = makeUnitCell(cells);

        place(row, StepCol::BottomMode, bottomMode);
        place(row, StepCol::BottomSetpoint, bottomSetpoint);
        place(row, StepCol::BottomSetpointUnit, bottomSetpointUnit);
        place(row, StepCol::BottomRate, bottomRate);
        place(row, StepCol::BottomRateUnit, bottomRateUnit);
        place(row, StepCol::TopMode, topMode);
        place(row, StepCol::TopSetpoint, topSetpoint);
        place(row, StepCol::TopSetpointUnit, topSetpointUnit);
        place(row, StepCol::TopRate, topRate);
        place(row, StepCol::TopRateUnit, topRateUnit);
        place(row, StepCol::Duration, makeDurationBox(cells));
        place(row, StepCol::DurationUnit, makeUnitCell(cells));
        QComboBox* fan = new SlimComboBox(fanStates, cells);
        QComboBox* signal = new SlimComboBox(signalCodes, cells);
        place(row, StepCol::Fan, fan);
        place(row, StepCol::Signal, signal);

        // Receivers run in connection order: limits first, then the unit texts.
        connect(bottomMode, indexChanged, bottomSetpoint, &DoubleSpinBoxM::set_limits);
        connect(bottomMode, indexChanged, bottomRate, &DoubleSpinBoxM::set__limits);
        connect(bottomMode, indexChanged, bottomSetpointUnit, &LineEditM::set_text);
        connect(bottomMode, indexChanged, bottomRateUnit, &LineEditM::set__text);
        connect(topMode, indexChanged, topSetpoint, &DoubleSpinBoxM::set_limits);
        connect(topMode, indexChanged, topRate, &DoubleSpinBoxM::set__limits);
        connect(topMode, indexChanged, topSetpointUnit, &LineEditM::set_text);
        connect(topMode, indexChanged, topRateUnit, &LineEditM::set__text);
    }
}

void MainWindow::initialProfile()
{
    QTableWidget* t = ui->tableWidget;
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row - kFirstStepRow + 1));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        t->setItem(row, StepCol::Number, number);
        if (auto* unit = qobject_cast<QLineEdit*>(t->cellWidget(row, StepCol::DurationUnit))) {
            unit->setText(tr("сек"));
            unit->setCursorPosition(0);
        }
    }

    profile->stepCount = 0;
    profile->refreshRows();
    profile->stepCount = 1;
    if (auto* duration =
            qobject_cast<DoubleSpinBoxM*>(t->cellWidget(kFirstStepRow, StepCol::Duration)))
        duration->setValue(15);
    profile->refreshRows();
    NewProf();
}

// Enables or disables every step row, whatever the step count.
void MainWindow::setStepCellsEnabled(bool enabled)
{
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        for (int c = StepCol::BottomMode; c < StepCol::Count; ++c) {
            if (QWidget* w = ui->tableWidget->cellWidget(row, c))
                w->setEnabled(enabled);
        }
    }
}

void MainWindow::AddRow()
{
    profile->insertRowAt(ui->tableWidget->currentRow());
}

void MainWindow::ClearRow()
{
    profile->removeRowAt(ui->tableWidget->currentRow());
}

// Always false; no caller reads it. The command asks before the editor's changes are lost;
// the program's own calls come after that question or have nothing to keep.
bool MainWindow::NewProf()
{
    const bool byOperator = sender() == ui->new_prof;
    if (byOperator && !confirmProfileChanges())
        return false;
    newProfile(false);
    // A cleared profile is no longer the stored one it replaced: storing it must not overwrite
    // that slot.
    if (byOperator)
        stationList->markProfileNew();
    return false;
}

ProfileData MainWindow::shownProfile()
{
    Profile shown(nullptr);
    static_cast<ProfileData&>(shown) = *profile;
    shown.stepTable = ui->tableWidget;
    shown.readFromTable();
    return std::move(shown);
}

void MainWindow::markProfileClean()
{
    cleanProfile = shownProfile();
    cleanProfileName = profileNameEdit->text();
}

bool MainWindow::profileChanged()
{
    return profileNameEdit->text() != cleanProfileName ||
           !sameProfileData(shownProfile(), cleanProfile);
}

void MainWindow::newProfile(bool keepRecording)
{
    profile->stepCount = 0;
    profile->refreshRows();
    profile->stepCount = 1;
    profile->refreshRows();
    profile->readFromTable();
    profile->writeToTable();
    profileNameEdit->clear();
    skipNextRamLoad = 0; // the flag belongs to the damaged file's profile only

    if (!keepRecording)
        clearCurves();
    ui->myPlot->replot();
    chart->clearOverlayCurves();
    ui->myPlot->replot();
    if (runProgress)
        runProgress->hideRunEnd(); // the operator has gone on to something new
    markProfileClean();
}
