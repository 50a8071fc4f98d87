// The profile editor: the step table, its row commands, the new profile and whether the
// editor's profile changed since it was last loaded, stored or saved.
#include "profile/profileeditor.h"

#include "common/dialogfolder.h"
#include "profile/celleditors.h"
#include "profile/profile.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <qwt_plot.h>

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

ProfileEditor::ProfileEditor(const ProfileEditorWidgets& widgets, ProfileEditorHooks hooks,
                             QObject* parent)
    : QObject(parent), m_ui(widgets), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("profileEditor"));
    setupStepTable();
    m_profile = new Profile(m_ui.stepTable);
}

ProfileEditor::~ProfileEditor()
{
    delete m_profile;
}

void ProfileEditor::setupStepTable()
{
    QTableWidget* t = m_ui.stepTable;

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
    t->verticalHeader()->setMinimumSectionSize(m_hooks.scaled(17));
    t->verticalHeader()->setDefaultSectionSize(m_hooks.scaled(20));
    int tableWidth = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    for (const auto& w : widths) {
        t->setColumnWidth(w[0], m_hooks.scaled(w[1]));
        tableWidth += t->columnWidth(w[0]);
    }
    t->setFixedWidth(tableWidth);
    t->setMinimumHeight(2 * t->frameWidth() + 7 * t->verticalHeader()->defaultSectionSize());

    const CellChoices choices = cellChoices();
    const QStringList& bottomModes = choices.bottomModes;
    const QStringList topModes = bottomModes.mid(0, 4);
    const QStringList& fanStates = choices.fanStates;
    const QStringList& signalCodes = choices.signalCodes;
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

ProfileEditor::CellChoices ProfileEditor::cellChoices()
{
    return {{tr("Откл"), tr("Деж"), tr("Фикс"), tr("Tп"), tr("Tн"), tr("Удер")},
            {tr("Отк"), tr("Вкл")},
            {tr("Нет"), tr("1д"), tr("1к"), tr("2к")}};
}

void ProfileEditor::retranslate()
{
    const CellChoices choices = cellChoices();
    QTableWidget* t = m_ui.stepTable;
    const auto rename = [t](int row, int column, const QStringList& texts) {
        if (auto* box = qobject_cast<QComboBox*>(t->cellWidget(row, column))) {
            for (int k = 0; k < box->count() && k < texts.size(); ++k)
                box->setItemText(k, texts.at(k));
        }
    };
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        rename(row, StepCol::BottomMode, choices.bottomModes);
        rename(row, StepCol::TopMode, choices.bottomModes);
        rename(row, StepCol::Fan, choices.fanStates);
        rename(row, StepCol::Signal, choices.signalCodes);
        // Only a rate in degrees per second has a unit that a language names.
        const auto rateUnit = [t, row](int modeColumn, int unitColumn, quint16 (*codeOf)(int)) {
            auto* box = qobject_cast<QComboBox*>(t->cellWidget(row, modeColumn));
            auto* cell = qobject_cast<LineEditM*>(t->cellWidget(row, unitColumn));
            if (!box || !cell)
                return;
            const quint16 code = codeOf(box->currentIndex());
            if (code == BoardTemp || code == BottomTemp)
                cell->set__text(box->currentIndex());
        };
        rateUnit(StepCol::BottomMode, StepCol::BottomRateUnit, bottomCodeForIndex);
        rateUnit(StepCol::TopMode, StepCol::TopRateUnit, topCodeForIndex);
        if (auto* unit = qobject_cast<QLineEdit*>(t->cellWidget(row, StepCol::DurationUnit))) {
            unit->setText(tr("сек"));
            unit->setCursorPosition(0);
        }
    }
    nameStatusBarWidgets();
}

void ProfileEditor::nameStatusBarWidgets()
{
    m_removeRowButton->setText(tr("Удалить строку"));
    m_addRowButton->setText(tr("Добавить строку"));
    m_profileNameLabel->setText(tr("Имя профиля"));
}

void ProfileEditor::makeStatusBarWidgets()
{
    QWidget* window = m_ui.window;
    m_removeRowButton = new QPushButton(window);
    m_removeRowButton->setEnabled(false);
    m_addRowButton = new QPushButton(window);
    m_addRowButton->setEnabled(false);

    m_profileNameLabel = new QLabel(window);
    nameStatusBarWidgets();
    m_profileNameLabel->setStyleSheet(QStringLiteral("QLabel{font: bold 11px;}"));
    m_profileNameEdit = new QLineEdit(window);
    m_profileNameEdit->setFixedSize(m_hooks.scaled(60), m_hooks.scaled(20));
    m_profileNameEdit->setEnabled(false);
}

void ProfileEditor::initialProfile()
{
    QTableWidget* t = m_ui.stepTable;
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row - kFirstStepRow + 1));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        t->setItem(row, StepCol::Number, number);
        if (auto* unit = qobject_cast<QLineEdit*>(t->cellWidget(row, StepCol::DurationUnit))) {
            unit->setText(tr("сек"));
            unit->setCursorPosition(0);
        }
    }

    m_profile->stepCount = 0;
    m_profile->refreshRows();
    m_profile->stepCount = 1;
    if (auto* duration =
            qobject_cast<DoubleSpinBoxM*>(t->cellWidget(kFirstStepRow, StepCol::Duration)))
        duration->setValue(15);
    m_profile->refreshRows();
    newProf(false);
}

// Enables or disables every step row, whatever the step count.
void ProfileEditor::setStepCellsEnabled(bool enabled)
{
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        for (int c = StepCol::BottomMode; c < StepCol::Count; ++c) {
            if (QWidget* w = m_ui.stepTable->cellWidget(row, c))
                w->setEnabled(enabled);
        }
    }
}

void ProfileEditor::setRowEditingEnabled(bool enabled)
{
    m_removeRowButton->setEnabled(enabled);
    m_addRowButton->setEnabled(enabled);
    m_profileNameEdit->setEnabled(enabled);
}

void ProfileEditor::addRow()
{
    m_profile->insertRowAt(m_ui.stepTable->currentRow());
}

void ProfileEditor::clearRow()
{
    m_profile->removeRowAt(m_ui.stepTable->currentRow());
}

// No caller reads the result. The command asks before the editor's changes are lost; the
// program's own calls come after that question or have nothing to keep.
bool ProfileEditor::newProf(bool byOperator)
{
    if (byOperator && !m_hooks.confirmProfileChanges())
        return false;
    newProfile(false);
    // A cleared profile is no longer the stored one it replaced: storing it must not overwrite
    // that slot.
    if (byOperator)
        m_hooks.markProfileNew();
    return false;
}

void ProfileEditor::markProfileClean()
{
    m_cleanProfile = *m_profile;
    m_cleanProfileName = m_profileNameEdit->text();
}

bool ProfileEditor::profileChanged() const
{
    return m_profileNameEdit->text() != m_cleanProfileName ||
           !sameProfileData(*m_profile, m_cleanProfile);
}

void ProfileEditor::newProfile(bool keepRecording)
{
    m_profile->stepCount = 0;
    m_profile->refreshRows();
    m_profile->stepCount = 1;
    m_profile->refreshRows();
    // Shown again as the step now holds it: the duration cell's text was blanked with the rows.
    m_profile->refreshTable();
    m_profileNameEdit->clear();
    m_skipNextRamLoad = 0; // the flag belongs to the damaged file's profile only

    if (!keepRecording)
        m_hooks.clearCurves();
    m_ui.plot->replot();
    m_hooks.clearOverlayCurves();
    m_ui.plot->replot();
    m_hooks.hideRunEnd(); // the operator has gone on to something new
    markProfileClean();
}

bool ProfileEditor::takeSkipNextRamLoad()
{
    const bool skip = m_skipNextRamLoad != 0;
    m_skipNextRamLoad = 0;
    return skip;
}

QString ProfileEditor::profileDialogFolder() const
{
    return DialogFolder::folderOr(m_rememberedProfilesFolder, profilesFolder());
}

void ProfileEditor::rememberProfileFolder(const QString& chosenPath)
{
    if (!chosenPath.isEmpty())
        m_rememberedProfilesFolder = DialogFolder::folderToRemember(chosenPath, profilesFolder());
}
