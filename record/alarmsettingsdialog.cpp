/*
 * Builds an editor for AlarmSettings, filled from the settings passed in. Each alarm kind gets one
 * grid row: a check box that switches the rule and a whole-number spin box for its limit. A final
 * box sets whether an alarm stops the run. Each check box enables or disables its own spin box as
 * it is toggled. settings() reads the widgets back into a new AlarmSettings whatever the dialog's
 * result, so keeping it rests with the caller.
 */
#include "alarmsettingsdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

constexpr double kLargestLimit = 10000.0; // what the settings file takes

} // namespace

AlarmSettingsDialog::AlarmSettingsDialog(const AlarmSettings& settings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("alarmSettingsDialog"));
    setWindowTitle(tr("Аварийные сигналы"));

    // Each rule reads as a sentence: its switch, its limit, the rest of the sentence.
    const struct {
        QString before;
        QString unit;
        QString after;
    } rows[kAlarmKinds] = {
        {tr("Температура платы выше"), tr(" °C"), QString()},
        {tr("Температура платы выше уставки более чем на"), tr(" °C"), QString()},
        {tr("Шаг идет дольше своего времени более чем на"), tr(" с"), QString()},
        {tr("Термодатчик: нет роста на"), tr(" °C"),
         tr("за %1 с при мощности нагревателя от %2 %")
             .arg(AlarmRules::kNoRiseSeconds)
             .arg(AlarmRules::kNoRisePower)},
        {tr("Показание термодатчика ниже 1 °C или выше"), tr(" °C"), QString()},
    };

    auto* grid = new QGridLayout;
    for (int k = 0; k < kAlarmKinds; ++k) {
        ruleOn[k] = new QCheckBox(rows[k].before, this);
        // Names carry the row index, e.g. alarmRuleOn3 and alarmLimit3 for k = 3, so each row's
        // widgets can be found by name.
        ruleOn[k]->setObjectName(QStringLiteral("alarmRuleOn%1").arg(k));
        ruleOn[k]->setChecked(settings.rules[k].enabled);
        limit[k] = new QDoubleSpinBox(this);
        limit[k]->setObjectName(QStringLiteral("alarmLimit%1").arg(k));
        // With no decimals the spin box rounds the limit to a whole number, so a stored 7.6 is
        // shown and returned as 8.
        limit[k]->setDecimals(0);
        limit[k]->setRange(1.0, kLargestLimit);
        limit[k]->setSuffix(rows[k].unit);
        // The spin box clamps a stored limit outside 1 to kLargestLimit, and settings() then
        // returns the clamped value.
        limit[k]->setValue(settings.rules[k].limit);
        // Set by hand because toggled only fires on later changes, not for the state the box
        // already has.
        limit[k]->setEnabled(ruleOn[k]->isChecked());
        connect(ruleOn[k], &QCheckBox::toggled, limit[k], &QWidget::setEnabled);
        grid->addWidget(ruleOn[k], k, 0);
        grid->addWidget(limit[k], k, 1);
        if (!rows[k].after.isEmpty())
            grid->addWidget(new QLabel(rows[k].after, this), k, 2);
    }
    // Extra width goes to the trailing text column, so the check boxes and limits keep their size.
    grid->setColumnStretch(2, 1);

    stopRun = new QCheckBox(tr("Останавливать процесс, когда поднимается аварийный сигнал"), this);
    stopRun->setObjectName(QStringLiteral("alarmStopRun"));
    stopRun->setChecked(settings.stopRun);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(stopRun);
    layout->addWidget(buttons);
}

AlarmSettings AlarmSettingsDialog::settings() const
{
    AlarmSettings s;
    for (int k = 0; k < kAlarmKinds; ++k) {
        s.rules[k].enabled = ruleOn[k]->isChecked();
        s.rules[k].limit = limit[k]->value();
    }
    s.stopRun = stopRun->isChecked();
    return s;
}
