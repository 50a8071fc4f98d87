#pragma once

#include "record/alarms.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

// "Аварийные сигналы": each rule on or off with its limit, and whether an alarm stops the run.
// It only edits a copy; the window keeps and applies what was accepted.
class AlarmSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    AlarmSettingsDialog(const AlarmSettings& settings, QWidget* parent);

    AlarmSettings settings() const;

private:
    QCheckBox* ruleOn[kAlarmKinds] = {};
    QDoubleSpinBox* limit[kAlarmKinds] = {};
    QCheckBox* stopRun = nullptr;
};
