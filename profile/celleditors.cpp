#include "celleditors.h"

namespace
{
// Choice indexes of the bottom heater's mode combo; the top heater's are its first four.
enum Choice {
    ChoiceOff = 0,
    ChoiceStandby,
    ChoiceFixed,
    ChoiceBoardTemp,
    ChoiceBottomTemp,
    ChoiceHold
};
} // namespace

// A mode without this parameter: the editor keeps its value but shows nothing and cannot be
// edited. clear() blanks only the text, so the value survives for the next table transfer.
void DoubleSpinBoxM::makeInactive()
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setReadOnly(true);
    clear();
    setFrame(false);
}

// The order of decimals and range matters: setDecimals() rounds the current range and value.
void DoubleSpinBoxM::makeActive(double min, double max, int decimals, bool decimalsFirst,
                                double step, double value)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setReadOnly(false);
    if (decimalsFirst)
        setDecimals(decimals);
    setRange(min, max);
    if (!decimalsFirst)
        setDecimals(decimals);
    setSingleStep(step);
    setValue(value);
    setEnabled(true);
    setFrame(false);
}

void DoubleSpinBoxM::set_limits(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceHold:
        makeInactive();
        break;
    case ChoiceFixed: // percent of full power in the station's sixteen levels
        makeActive(6.25, 100.0, 2, true, 6.25, 6.25);
        break;
    case ChoiceBoardTemp:
        makeActive(80.0, 250.0, 0, false, 1.0, 110.0);
        break;
    case ChoiceBottomTemp:
        makeActive(100.0, 500.0, 0, false, 1.0, 120.0);
        break;
    default:
        break;
    }
}

void DoubleSpinBoxM::set__limits(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceFixed:
    case ChoiceHold:
        makeInactive();
        break;
    case ChoiceBoardTemp:
    case ChoiceBottomTemp: // degrees per second
        makeActive(0.5, 2.0, 1, true, 0.1, 1.0);
        break;
    default:
        break;
    }
}

// The cells are narrow: show the start of the unit, not its end.
void LineEditM::showUnit(const QString& unit)
{
    setText(unit);
    setCursorPosition(0);
    setFrame(false);
}

void LineEditM::set_text(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceHold:
        showUnit(QStringLiteral(" "));
        break;
    case ChoiceFixed:
        showUnit(QStringLiteral("%"));
        break;
    case ChoiceBoardTemp:
    case ChoiceBottomTemp:
        showUnit(QStringLiteral("°C"));
        break;
    default:
        break;
    }
}

void LineEditM::set__text(int index)
{
    switch (index) {
    case ChoiceOff:
    case ChoiceStandby:
    case ChoiceFixed:
    case ChoiceHold:
        showUnit(QStringLiteral(" "));
        break;
    case ChoiceBoardTemp:
    case ChoiceBottomTemp:
        showUnit(QStringLiteral("°C/сек"));
        break;
    default:
        break;
    }
}
