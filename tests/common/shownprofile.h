#pragma once

// The profile as the step table's cells show it, read from the cells by the tests' own code, to
// hold the editor's model against.
#include "profile/celleditors.h"
#include "profile/profile.h"

#include <QTableWidget>

#include <cmath>

// `model` with the fields the live rows' modes use replaced by what their cells show, scaled as
// stored; the fields a mode does not use stay as the model has them.
inline ProfileData shownProfile(const QTableWidget* table, ProfileData model)
{
    const auto combo = [table](int row, int col) {
        return qobject_cast<QComboBox*>(table->cellWidget(row, col))->currentIndex();
    };
    const auto stored = [table](int row, int col, int scale) {
        const auto* box = qobject_cast<QDoubleSpinBox*>(table->cellWidget(row, col));
        return quint16(scale == 1 ? int(box->value()) : std::lround(box->value() * scale));
    };
    for (int i = 0; i < qMin<int>(model.stepCount, kMaxSteps); ++i) {
        const int row = kFirstStepRow + i;
        ProfileStep& s = model.steps[i];
        s.bottomMode = bottomModeCodes[combo(row, StepCol::BottomMode)];
        s.topMode = topModeCodes[combo(row, StepCol::TopMode)];
        if (s.bottomMode == FixedPower)
            s.bottomSetpoint = stored(row, StepCol::BottomSetpoint, kPowerScale);
        if (s.bottomMode == BottomTemp || s.bottomMode == BoardTemp) {
            s.bottomSetpoint = stored(row, StepCol::BottomSetpoint, 1);
            s.bottomRate = stored(row, StepCol::BottomRate, kRateScale);
        }
        if (s.topMode == FixedPower)
            s.topSetpoint = stored(row, StepCol::TopSetpoint, kPowerScale);
        if (s.topMode == BoardTemp) {
            s.topSetpoint = stored(row, StepCol::TopSetpoint, 1);
            s.topRate = stored(row, StepCol::TopRate, kRateScale);
        }
        s.duration = stored(row, StepCol::Duration, 1);
        s.fan = quint16(combo(row, StepCol::Fan));
        s.signalCode = quint16(combo(row, StepCol::Signal));
    }
    return model;
}
