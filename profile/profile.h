#pragma once

#include "profile/profilemodel.h"

#include <QObject>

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

// The one in-memory profile. The step table's cell widgets are its view: a change to a live
// row's editor, by the operator or the program, is written into that step at once, so readers
// take the fields as they are. Whoever fills the fields from elsewhere calls refreshTable().
//
// A setpoint or rate the step's mode does not use keeps the value it had when the profile was
// last filled, reset, grown by a row or settled; a mode chosen and dropped in between leaves no
// trace in it. Files, blocks and "changed?" comparisons carry those values.
class Profile : public ProfileData
{
public:
    explicit Profile(QTableWidget* table); // the table's cell editors exist already

    QTableWidget* stepTable;

    // Renumbers the rows and enables the live ones, resets the others, after stepCount changed;
    // rows that come alive are taken into their steps as they show.
    void refreshRows();
    // The steps were filled from elsewhere (file, station): the rows show them, and a value an
    // editor had to clamp goes back into its step as shown.
    void refreshTable();
    // The values the steps' modes use now are the ones they keep when a later mode choice stops
    // using them: called where the profile is taken whole (its check code, a store, a load).
    void settle();
    void clearStep(int index); // the step only; refreshTable shows it
    void insertRowAt(int row);
    void removeRowAt(int row);

private:
    QComboBox* combo(int row, int column) const;
    DoubleSpinBoxM* spin(int row, int column) const;
    void bindRow(int row);
    void layOutRows();
    void writeRows();
    void takeRow(int index);
    void takeRows();
    void setNumber(int row);
    void setRowEnabled(int row, bool enabled);
    void resetRow(int row);
    void setDefaults(int row);
    void copyRow(int from, int to);
    int liveSteps() const;

    // Per step, the setpoints and rates its mode falls back to (the other fields are unused).
    ProfileStep kept[kMaxSteps + 1] = {};
    int holdTaking = 0; // > 0 while the program writes rows it takes afterwards
    QObject binding;    // the editors' connections, which end with the profile
};
