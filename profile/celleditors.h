#pragma once

#include <QComboBox>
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

// Mode, fan and signal cell of the step table. The columns are 45 px wide: a slim arrow leaves
// room for labels such as "Откл", and the open list is as wide as its longest choice. Painted
// here rather than by a style sheet, which would build all 60 cells' lists at start.
class SlimComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit SlimComboBox(const QStringList& items, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QSize hint; // the choices are fixed; only a new font or style changes it
};
