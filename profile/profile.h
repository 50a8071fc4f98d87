#pragma once

#include "profile/profilemodel.h"

class QComboBox;
class QTableWidget;
class DoubleSpinBoxM;

// Columns of the step table; rows 0 and 1 are the header, row = step index + kFirstStepRow.
namespace StepCol
{
enum : int {
    Number = 0,
    BottomMode,
    BottomSetpoint,
    BottomSetpointUnit,
    BottomRate,
    BottomRateUnit,
    TopMode,
    TopSetpoint,
    TopSetpointUnit,
    TopRate,
    TopRateUnit,
    Duration,
    DurationUnit,
    Fan,
    Signal,
    Count
};
} // namespace StepCol

constexpr int kFirstStepRow = 2;
constexpr int kStepTableRows = kFirstStepRow + kMaxSteps;

// The one in-memory profile, bound to the step table that is its working copy while the
// operator edits.
class Profile : public ProfileData
{
public:
    explicit Profile(QTableWidget* table);

    QTableWidget* stepTable;

    void refreshRows();
    void readFromTable();
    void writeToTable();
    void clearStep(int index);
    void insertRowAt(int row);
    void removeRowAt(int row);

private:
    QComboBox* combo(int row, int column) const;
    DoubleSpinBoxM* spin(int row, int column) const;
    void setNumber(int row);
    void setRowEnabled(int row, bool enabled);
    void resetRow(int row);
    void setDefaults(int row);
    void copyRow(int from, int to);
    int liveSteps() const;
};
