#pragma once

#include <QDoubleSpinBox>
#include <QLineEdit>

// Setpoint, rate and duration cell of the step table. The slots take the heater mode combo's
// choice index (not the mode code) and give the editor that mode's limits and default.
class DoubleSpinBoxM : public QDoubleSpinBox
{
    Q_OBJECT

public:
    using QDoubleSpinBox::QDoubleSpinBox;

public slots:
    void set_limits(int index);  // setpoint cell
    void set__limits(int index); // rate cell

private:
    void makeInactive();
    void makeActive(double min, double max, int decimals, bool decimalsFirst, double step,
                    double value);
};

// Unit cell beside a setpoint or rate editor; same argument as DoubleSpinBoxM.
class LineEditM : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

public slots:
    void set_text(int index);  // setpoint unit
    void set__text(int index); // rate unit

private:
    void showUnit(const QString& unit);
};
