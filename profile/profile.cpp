#include "profile.h"

#include "profile/celleditors.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace
{

// Choice indexes whose editors carry a value (see DoubleSpinBoxM).
bool usesSetpoint(int index)
{
    return index == 2 || index == 3 || index == 4;
}

bool usesRate(int index)
{
    return index == 3 || index == 4;
}

void setValue(DoubleSpinBoxM* box, double value)
{
    if (box)
        box->setValue(value);
}

double valueOf(const DoubleSpinBoxM* box)
{
    return box ? box->value() : 0.0;
}

int indexOf(const QComboBox* box)
{
    return box ? qMax(0, box->currentIndex()) : 0;
}

// A stored choice the combo does not offer (from a damaged file) shows as the first one.
void setIndex(QComboBox* box, int index)
{
    if (box)
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

} // namespace

Profile::Profile(QTableWidget* table) : stepTable(table)
{
    stepCount = 0;
    for (int row = kFirstStepRow; row < kStepTableRows; ++row)
        bindRow(row);
    refreshRows();
}

// Connected after the mode combos' own receivers, so a mode change is taken once its editors
// carry the new mode's limits and defaults.
void Profile::bindRow(int row)
{
    if (!stepTable)
        return;
    const int index = row - kFirstStepRow;
    const auto take = [this, index] { takeRow(index); };
    for (int c : {StepCol::BottomMode, StepCol::TopMode, StepCol::Fan, StepCol::Signal}) {
        if (QComboBox* box = combo(row, c))
            QObject::connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), &binding,
                             take);
    }
    for (int c : {StepCol::BottomSetpoint, StepCol::BottomRate, StepCol::TopSetpoint,
                  StepCol::TopRate, StepCol::Duration}) {
        if (DoubleSpinBoxM* box = spin(row, c))
            QObject::connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &binding,
                             take);
    }
}

QComboBox* Profile::combo(int row, int column) const
{
    return stepTable ? qobject_cast<QComboBox*>(stepTable->cellWidget(row, column)) : nullptr;
}

DoubleSpinBoxM* Profile::spin(int row, int column) const
{
    return stepTable ? qobject_cast<DoubleSpinBoxM*>(stepTable->cellWidget(row, column)) : nullptr;
}

// The model never holds more than fifteen steps, whatever a caller stored in stepCount.
int Profile::liveSteps() const
{
    return qMin<int>(stepCount, kMaxSteps);
}

void Profile::setNumber(int row)
{
    if (!stepTable || row >= stepTable->rowCount())
        return;
    QTableWidgetItem* item = stepTable->item(row, StepCol::Number);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        stepTable->setItem(row, StepCol::Number, item);
    }
    item->setText(QString::number(row - kFirstStepRow + 1));
}

void Profile::setRowEnabled(int row, bool enabled)
{
    if (!stepTable)
        return;
    for (int c = StepCol::BottomMode; c < StepCol::Count; ++c) {
        if (QWidget* w = stepTable->cellWidget(row, c))
            w->setEnabled(enabled);
    }
}

// Through the wiring, a mode combo that really changes to "Откл" blanks its editors.
void Profile::resetRow(int row)
{
    setIndex(combo(row, StepCol::BottomMode), 0);
    setIndex(combo(row, StepCol::TopMode), 0);
    if (DoubleSpinBoxM* d = spin(row, StepCol::Duration))
        d->clear();
    setIndex(combo(row, StepCol::Fan), 0);
    setIndex(combo(row, StepCol::Signal), 0);
}

void Profile::setDefaults(int row)
{
    setValue(spin(row, StepCol::Duration), 15);
    setIndex(combo(row, StepCol::BottomMode), 0);
    setIndex(combo(row, StepCol::TopMode), 0);
    setIndex(combo(row, StepCol::Fan), 0);
    setIndex(combo(row, StepCol::Signal), 0);
}

// Each mode is set before its values, so the target editors carry that mode's limits.
void Profile::copyRow(int from, int to)
{
    const int bottom = indexOf(combo(from, StepCol::BottomMode));
    setIndex(combo(to, StepCol::BottomMode), bottom);
    if (usesSetpoint(bottom))
        setValue(spin(to, StepCol::BottomSetpoint), valueOf(spin(from, StepCol::BottomSetpoint)));
    if (usesRate(bottom))
        setValue(spin(to, StepCol::BottomRate), valueOf(spin(from, StepCol::BottomRate)));

    const int top = indexOf(combo(from, StepCol::TopMode));
    setIndex(combo(to, StepCol::TopMode), top);
    if (usesSetpoint(top))
        setValue(spin(to, StepCol::TopSetpoint), valueOf(spin(from, StepCol::TopSetpoint)));
    if (usesRate(top))
        setValue(spin(to, StepCol::TopRate), valueOf(spin(from, StepCol::TopRate)));

    setValue(spin(to, StepCol::Duration), valueOf(spin(from, StepCol::Duration)));
    setIndex(combo(to, StepCol::Fan), indexOf(combo(from, StepCol::Fan)));
    setIndex(combo(to, StepCol::Signal), indexOf(combo(from, StepCol::Signal)));
}

// A row out of the profile gets back the setpoints and rates its step keeps, so what a later
// fill or row takes from it is what it held when it was last live and settled.
void Profile::layOutRows()
{
    const int n = liveSteps();
    for (int i = 0; i < kMaxSteps; ++i) {
        const int row = i + kFirstStepRow;
        setNumber(row);
        setRowEnabled(row, i < n);
        if (i >= n) {
            resetRow(row);
            ProfileStep& s = steps[i];
            s.bottomSetpoint = kept[i].bottomSetpoint;
            s.bottomRate = kept[i].bottomRate;
            s.topSetpoint = kept[i].topSetpoint;
            s.topRate = kept[i].topRate;
        }
    }
}

void Profile::refreshRows()
{
    ++holdTaking;
    layOutRows();
    --holdTaking;
    takeRows();
}

// The editors are written with taking held off: a mode set before its values would otherwise
// put that mode's defaults into the step being shown. Entries beyond the count were not filled
// (a file) or come from this profile (a station read starts from it): they keep what they kept.
void Profile::refreshTable()
{
    settle();
    ++holdTaking;
    layOutRows();
    writeRows();
    --holdTaking;
    takeRows();
}

void Profile::settle()
{
    std::copy(steps, steps + liveSteps(), kept);
}

void Profile::takeRows()
{
    for (int i = 0; i < liveSteps(); ++i)
        takeRow(i);
}

// Which fields a mode uses and how they are scaled; the others get back what the step keeps.
void Profile::takeRow(int index)
{
    if (holdTaking > 0 || !stepTable || index >= liveSteps())
        return;
    const int row = index + kFirstStepRow;
    ProfileStep& s = steps[index];
    s.bottomSetpoint = kept[index].bottomSetpoint;
    s.bottomRate = kept[index].bottomRate;
    s.topSetpoint = kept[index].topSetpoint;
    s.topRate = kept[index].topRate;

    s.bottomMode = bottomCodeForIndex(indexOf(combo(row, StepCol::BottomMode)));
    if (s.bottomMode == FixedPower) {
        s.bottomSetpoint = scaleToStored(valueOf(spin(row, StepCol::BottomSetpoint)), kPowerScale);
    } else if (s.bottomMode == BottomTemp || s.bottomMode == BoardTemp) {
        s.bottomSetpoint = quint16(valueOf(spin(row, StepCol::BottomSetpoint)));
        s.bottomRate = scaleToStored(valueOf(spin(row, StepCol::BottomRate)), kRateScale);
    }

    s.topMode = topCodeForIndex(indexOf(combo(row, StepCol::TopMode)));
    if (s.topMode == FixedPower) {
        s.topSetpoint = scaleToStored(valueOf(spin(row, StepCol::TopSetpoint)), kPowerScale);
    } else if (s.topMode == BoardTemp) {
        s.topSetpoint = quint16(valueOf(spin(row, StepCol::TopSetpoint)));
        s.topRate = scaleToStored(valueOf(spin(row, StepCol::TopRate)), kRateScale);
    }

    s.duration = quint16(valueOf(spin(row, StepCol::Duration)));
    s.fan = quint16(indexOf(combo(row, StepCol::Fan)));
    s.signalCode = quint16(indexOf(combo(row, StepCol::Signal)));
}

void Profile::writeRows()
{
    for (int i = 0; i < liveSteps(); ++i) {
        const int row = i + kFirstStepRow;
        const ProfileStep& s = steps[i];

        const int bottom = bottomIndexForCode(s.bottomMode);
        setIndex(combo(row, StepCol::BottomMode), bottom);
        if (bottom == 2) {
            setValue(spin(row, StepCol::BottomSetpoint), s.bottomSetpoint / double(kPowerScale));
        } else if (usesRate(bottom)) {
            setValue(spin(row, StepCol::BottomSetpoint), s.bottomSetpoint);
            setValue(spin(row, StepCol::BottomRate), s.bottomRate / double(kRateScale));
        }

        const int top = topIndexForCode(s.topMode);
        setIndex(combo(row, StepCol::TopMode), top);
        if (top == 2) {
            setValue(spin(row, StepCol::TopSetpoint), s.topSetpoint / double(kPowerScale));
        } else if (top == 3) {
            setValue(spin(row, StepCol::TopSetpoint), s.topSetpoint);
            setValue(spin(row, StepCol::TopRate), s.topRate / double(kRateScale));
        }

        setValue(spin(row, StepCol::Duration), s.duration);
        setIndex(combo(row, StepCol::Fan), s.fan);
        setIndex(combo(row, StepCol::Signal), s.signalCode);
    }
}

void Profile::clearStep(int index)
{
    if (index >= 0 && index <= kMaxSteps)
        steps[index] = ProfileStep();
}

// The new step is a copy of the one at row, placed after it; at the last step's row it is a
// default step instead.
void Profile::insertRowAt(int row)
{
    const int r = qMax(row, kFirstStepRow);
    const int n = liveSteps();
    if (n >= kMaxSteps || r - kFirstStepRow >= n)
        return;
    const int last = n + 1; // the last step's row
    ++holdTaking;
    if (r == last) {
        setDefaults(last + 1);
    } else {
        for (int to = last + 1; to > r; --to)
            copyRow(to - 1, to);
    }
    --holdTaking;
    stepCount = quint8(n + 1);
    refreshRows();
    settle();
}

// At or below the last step's row the last step goes; a profile keeps at least one step.
void Profile::removeRowAt(int row)
{
    const int r = qMax(row, kFirstStepRow);
    const int n = liveSteps();
    ++holdTaking;
    for (int to = r; to <= n; ++to)
        copyRow(to + 1, to);
    --holdTaking;
    takeRows();
    if (n <= 1)
        return;
    stepCount = quint8(n - 1);
    refreshRows();
}
