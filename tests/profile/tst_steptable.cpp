// The step table of the main window: its layout, the cell editors of each mode and the model
// the table is the view of.
#include "steptablehelpers.h"

#include "testmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class MainWindowTest : public StepTableTest
{
    Q_OBJECT

private slots:
    void startsWithOneStep();
    void cellsMadeForTheirTable();
    void headerAndLayout();
    void modeChoiceSetsEditors_data();
    void modeChoiceSetsEditors();
    void switchingModesRestoresDefaults();
    void sameChoiceKeepsEditor();
    void transferRoundTrip();
    void editorValuesStoreRounded_data();
    void editorValuesStoreRounded();
    void writeClampsToEditorRange_data();
    void writeClampsToEditorRange();
    void unknownCodesShowFirstChoice();
    void unusedFieldsKeptThroughTransfer();
    void modelFollowsEachEdit_data();
    void modelFollowsEachEdit();
    void cellsShowTheFilledModel_data();
    void cellsShowTheFilledModel();
    void hiddenValuesKeptUntilSettled_data();
    void hiddenValuesKeptUntilSettled();
    void rowsBeyondStepCountResetAndNumbered();
    void tabWalksRowByColumns();
    void openListShowsWholeChoices();
};

void MainWindowTest::startsWithOneStep()
{
    QCOMPARE(int(profileEditor()->profile()->stepCount), 1);
    QCOMPARE(describe(t.readBack()), describe(Steps{kDefaultStep}));
    // "15" is the smallest duration the editor allows, so the default step shows the duration
    // editor's minimum.
    QCOMPARE(t.spin(2, StepCol::Duration)->text(), QStringLiteral("15"));
    QCOMPARE(t.combo(2, StepCol::BottomMode)->currentText(), QStringLiteral("Откл"));
    QCOMPARE(t.combo(2, StepCol::TopMode)->currentText(), QStringLiteral("Откл"));
    QCOMPARE(t.combo(2, StepCol::Fan)->currentText(), QStringLiteral("Отк"));
    QCOMPARE(t.combo(2, StepCol::Signal)->currentText(), QStringLiteral("Нет"));
    QCOMPARE(profileEditor()->profileNameEdit()->text(), QString());
    t.checkRowsBeyondCount();
}

// Every cell starts in the table's face, and no choice cell has built its list: made any other
// way, the 60 lists and 210 re-layouts are most of the window's start-up.
void MainWindowTest::cellsMadeForTheirTable()
{
    QTableWidget* table = t.table();
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        for (int column = StepCol::BottomMode; column < StepCol::Count; ++column) {
            QWidget* cell = table->cellWidget(row, column);
            const QString where = QStringLiteral("row %1 column %2").arg(row).arg(column);
            // The font is compared for every step cell, not for the header items.
            QVERIFY2(cell && cell->font() == table->font(), qPrintable(where));
            if (qobject_cast<QComboBox*>(cell))
                QVERIFY2(cell->findChildren<QAbstractItemView*>().isEmpty(), qPrintable(where));
        }
    }
}

void MainWindowTest::headerAndLayout()
{
    QTableWidget* table = t.table();
    // 17 rows are the two header rows plus 15 step rows, and 15 columns are the number column plus
    // 14 step cells.
    QCOMPARE(table->rowCount(), 17);
    QCOMPARE(table->columnCount(), 15);
    // Each entry is row, column, row span, column span; for example, {0, 1, 1, 5} lays one header
    // across columns 1..5 of row 0, and {0, 6, 1, 5} lays another across 6..10.
    const int spans[][4] = {{0, 0, 2, 1},  {0, 1, 1, 5}, {1, 2, 1, 2}, {1, 4, 1, 2},
                            {1, 7, 1, 2},  {1, 9, 1, 2}, {0, 6, 1, 5}, {0, 11, 2, 2},
                            {0, 13, 2, 1}, {0, 14, 2, 1}};
    for (const auto& s : spans) {
        QCOMPARE(table->rowSpan(s[0], s[1]), s[2]);
        QCOMPARE(table->columnSpan(s[0], s[1]), s[3]);
    }
    const int widths[] = {30, 45, 45, 30, 45, 40, 45, 45, 30, 45, 40, 45, 30, 45, 45};
    for (int c = 0; c < 15; ++c)
        QCOMPARE(table->columnWidth(c), widths[c]);

    const int fixedHeaders[][2] = {{0, 0}, {0, 1}, {0, 6}, {0, 11}, {1, 1}, {1, 2},
                                   {1, 4}, {1, 6}, {1, 7}, {1, 9},  {1, 12}};
    for (const auto& h : fixedHeaders)
        QVERIFY(!(table->item(h[0], h[1])->flags() & Qt::ItemIsEditable));
    // The header text has two spaces, and it is compared literally.
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("Верхний  нагрев"));

    const QStringList bottom = {QStringLiteral("Откл"), QStringLiteral("Деж"),
                                QStringLiteral("Фикс"), QStringLiteral("Tп"),
                                QStringLiteral("Tн"),   QStringLiteral("Удер")};
    for (int row = kFirstStepRow; row < kStepTableRows; ++row) {
        QVERIFY(!(table->item(row, StepCol::Number)->flags() & Qt::ItemIsEditable));
        QCOMPARE(t.unit(row, StepCol::DurationUnit)->text(), QStringLiteral("сек"));
        QStringList items;
        for (int i = 0; i < t.combo(row, StepCol::BottomMode)->count(); ++i)
            items << t.combo(row, StepCol::BottomMode)->itemText(i);
        QCOMPARE(items, bottom);
        // The top list has only four choices, with "Tп" last at index 3; it has no "Tн" or "Удер".
        QCOMPARE(t.combo(row, StepCol::TopMode)->count(), 4);
        QCOMPARE(t.combo(row, StepCol::TopMode)->itemText(3), QStringLiteral("Tп"));
        QCOMPARE(t.combo(row, StepCol::Signal)->itemText(3), QStringLiteral("2к"));
        QCOMPARE(t.combo(row, StepCol::Fan)->itemText(1), QStringLiteral("Вкл"));
        for (int c = StepCol::BottomMode; c < StepCol::Count; ++c) {
            QWidget* cell = table->cellWidget(row, c);
            QVERIFY(cell);
            // Every step cell is a combo, a spin box or a line edit, and each one must be drawn
            // without a frame.
            if (auto* box = qobject_cast<QComboBox*>(cell))
                QVERIFY(!box->hasFrame());
            else if (auto* sb = qobject_cast<QAbstractSpinBox*>(cell))
                QVERIFY(!sb->hasFrame());
            else
                QVERIFY(!qobject_cast<QLineEdit*>(cell)->hasFrame());
        }
        QVERIFY(t.unit(row, StepCol::BottomSetpointUnit)->isReadOnly());
        QVERIFY(t.unit(row, StepCol::DurationUnit)->isReadOnly());
        DoubleSpinBoxM* duration = t.spin(row, StepCol::Duration);
        QCOMPARE(duration->decimals(), 0);
        // Durations are whole seconds from 15 to 500.
        QCOMPARE(duration->minimum(), 15.0);
        QCOMPARE(duration->maximum(), 500.0);
        QVERIFY(!duration->isReadOnly());
        QCOMPARE(duration->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    }
}

void MainWindowTest::modeChoiceSetsEditors_data()
{
    QTest::addColumn<int>("modeColumn");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("setpointActive");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("setpointUnit");
    QTest::addColumn<bool>("rateActive");
    QTest::addColumn<QString>("rateUnit");

    // The four shared modes get rows for both heaters; "Tн" and "Удер" follow for the bottom
    // heater only, since only its list offers them.
    for (int col : {int(StepCol::BottomMode), int(StepCol::TopMode)}) {
        const QString heater = col == StepCol::BottomMode ? "bottom " : "top ";
        QTest::newRow(qPrintable(heater + "Фикс"))
            << col << "Фикс" << true << 6.25 << 100.0 << 2 << 6.25 << 6.25 << "%" << false << " ";
        QTest::newRow(qPrintable(heater + "Tп")) << col << "Tп" << true << 80.0 << 250.0 << 0 << 1.0
                                                 << 110.0 << "°C" << true << "°C/сек";
        QTest::newRow(qPrintable(heater + "Деж"))
            << col << "Деж" << false << 0.0 << 0.0 << 0 << 0.0 << 0.0 << " " << false << " ";
        QTest::newRow(qPrintable(heater + "Откл"))
            << col << "Откл" << false << 0.0 << 0.0 << 0 << 0.0 << 0.0 << " " << false << " ";
    }
    const int col = StepCol::BottomMode;
    QTest::newRow("bottom Tн") << col << "Tн" << true << 100.0 << 500.0 << 0 << 1.0 << 120.0 << "°C"
                               << true << "°C/сек";
    QTest::newRow("bottom Удер") << col << "Удер" << false << 0.0 << 0.0 << 0 << 0.0 << 0.0 << " "
                                 << false << " ";
}

// Each mode choice reaches the four cells beside it through the wiring.
void MainWindowTest::modeChoiceSetsEditors()
{
    QFETCH(int, modeColumn);
    QFETCH(QString, label);
    QFETCH(bool, setpointActive);
    QFETCH(QString, setpointUnit);
    QFETCH(bool, rateActive);
    QFETCH(QString, rateUnit);

    const int row = 2;
    QComboBox* mode = t.combo(row, modeColumn);
    const int index = mode->findText(label);
    QVERIFY(index >= 0);
    // Start from another active mode, so that the inactive choices have something to blank.
    mode->setCurrentIndex(index == 2 ? 3 : 2);
    mode->setCurrentIndex(index);

    // Both heaters lay out the same four cells right of their mode combo: setpoint, its unit,
    // rate, and the rate's unit at offsets 1 to 4.
    DoubleSpinBoxM* setpoint = t.spin(row, modeColumn + 1);
    LineEditM* setpointUnitCell = t.unit(row, modeColumn + 2);
    DoubleSpinBoxM* rate = t.spin(row, modeColumn + 3);
    LineEditM* rateUnitCell = t.unit(row, modeColumn + 4);

    QCOMPARE(setpoint->isReadOnly(), !setpointActive);
    if (setpointActive) {
        // Limits are fetched only for active modes, because an inactive setpoint shows empty text
        // and its limits are not checked.
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, decimals);
        QFETCH(double, step);
        QFETCH(double, value);
        QCOMPARE(setpoint->minimum(), min);
        QCOMPARE(setpoint->maximum(), max);
        QCOMPARE(setpoint->decimals(), decimals);
        QCOMPARE(setpoint->singleStep(), step);
        QCOMPARE(setpoint->value(), value);
        QVERIFY(!setpoint->text().isEmpty());
        QCOMPARE(setpoint->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    } else {
        QCOMPARE(setpoint->text(), QString());
        // An inactive setpoint hides its arrows as well as its text.
        QCOMPARE(setpoint->buttonSymbols(), QAbstractSpinBox::NoButtons);
    }
    QCOMPARE(setpointUnitCell->text(), setpointUnit);

    QCOMPARE(rate->isReadOnly(), !rateActive);
    if (rateActive) {
        // Every temperature mode shares one rate editor: 0.5 to 2.0 in steps of 0.1, starting at
        // 1.0.
        QCOMPARE(rate->minimum(), 0.5);
        QCOMPARE(rate->maximum(), 2.0);
        QCOMPARE(rate->decimals(), 1);
        QCOMPARE(rate->singleStep(), 0.1);
        QCOMPARE(rate->value(), 1.0);
    } else {
        QCOMPARE(rate->text(), QString());
    }
    QCOMPARE(rateUnitCell->text(), rateUnit);
}

void MainWindowTest::switchingModesRestoresDefaults()
{
    QComboBox* mode = t.combo(2, StepCol::BottomMode);
    DoubleSpinBoxM* setpoint = t.spin(2, StepCol::BottomSetpoint);
    DoubleSpinBoxM* rate = t.spin(2, StepCol::BottomRate);

    mode->setCurrentIndex(mode->findText(QStringLiteral("Tн")));
    setpoint->setValue(300);
    rate->setValue(1.5);
    mode->setCurrentIndex(mode->findText(QStringLiteral("Tп")));
    // Values set under "Tн" do not carry over: "Tп" resets the setpoint to 110 with maximum 250,
    // and the rate to 1.0.
    QCOMPARE(setpoint->value(), 110.0);
    QCOMPARE(setpoint->maximum(), 250.0);
    QCOMPARE(rate->value(), 1.0);

    setpoint->setValue(200);
    rate->setValue(1.8);
    mode->setCurrentIndex(mode->findText(QStringLiteral("Tн")));
    // Going back to "Tн" restores its own default, 120, and maximum, 500, not the 300 typed
    // before.
    QCOMPARE(setpoint->value(), 120.0);
    QCOMPARE(setpoint->maximum(), 500.0);
    QCOMPARE(rate->value(), 1.0);
}

// A combo set to the index it shows emits nothing: limits stay and the stored value is shown.
void MainWindowTest::sameChoiceKeepsEditor()
{
    QComboBox* mode = t.combo(2, StepCol::BottomMode);
    DoubleSpinBoxM* setpoint = t.spin(2, StepCol::BottomSetpoint);
    mode->setCurrentIndex(mode->findText(QStringLiteral("Tн")));
    setpoint->setValue(300);
    mode->setCurrentIndex(mode->findText(QStringLiteral("Tн")));
    QCOMPARE(setpoint->value(), 300.0);

    // The combo already shows "Tн", so loading emits no change, yet the load still writes 450 and
    // the stored rate 12 as 1.2.
    t.load({makeStep(BottomTemp, 450, 12, Off, 0, 0, 0, 0, 30)});
    QCOMPARE(setpoint->value(), 450.0);
    QCOMPARE(setpoint->maximum(), 500.0);
    QCOMPARE(t.spin(2, StepCol::BottomRate)->value(), 1.2);
}

void MainWindowTest::transferRoundTrip()
{
    const Steps steps = sampleSteps();
    t.load(steps);
    QCOMPARE(describe(t.readBack()), describe(steps));
    QCOMPARE(t.spin(2, StepCol::TopSetpoint)->value(), 50.0);
    QCOMPARE(t.spin(2, StepCol::BottomRate)->value(), 1.5);
    QCOMPARE(t.unit(3, StepCol::BottomSetpointUnit)->text(), QStringLiteral("%"));
    QCOMPARE(t.combo(4, StepCol::BottomMode)->currentText(), QStringLiteral("Tп"));
    QCOMPARE(t.combo(2, StepCol::BottomMode)->currentText(), QStringLiteral("Tн"));
}

void MainWindowTest::editorValuesStoreRounded_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("column");
    // Single steps from the default: 6.25 plus 15 steps of 6.25 is 100, 1.0 plus 4 steps of 0.1 is
    // 1.4, 1.0 minus 3 steps is 0.7, and 120 plus 125 steps of 1 is 245.
    QTest::addColumn<int>("steps"); // single steps up from the mode's default
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("power 6.25") << "Фикс" << int(StepCol::BottomSetpoint) << 0 << 6.25 << 625;
    QTest::newRow("power 100") << "Фикс" << int(StepCol::BottomSetpoint) << 15 << 100.0 << 10000;
    QTest::newRow("rate 1.4") << "Tн" << int(StepCol::BottomRate) << 4 << 1.4 << 14;
    QTest::newRow("rate 0.7") << "Tн" << int(StepCol::BottomRate) << -3 << 0.7 << 7;
    QTest::newRow("temperature 245") << "Tн" << int(StepCol::BottomSetpoint) << 125 << 245.0 << 245;
}

// Values reached with the arrows are sums of steps in floating point; storing rounds them.
void MainWindowTest::editorValuesStoreRounded()
{
    QFETCH(QString, mode);
    QFETCH(int, column);
    QFETCH(int, steps);
    QFETCH(double, value);
    QFETCH(int, stored);

    QComboBox* box = t.combo(2, StepCol::BottomMode);
    box->setCurrentIndex(box->findText(mode));
    DoubleSpinBoxM* editor = t.spin(2, column);
    editor->stepBy(steps);
    // The value is compared with a tolerance, because the arrow sums are not exact in floating
    // point.
    QVERIFY(qAbs(editor->value() - value) < 1e-9);
    const ProfileStep s = t.readBack().value(0);
    // The step's rounded integer is read from the field that matches the edited column.
    QCOMPARE(int(column == StepCol::BottomRate ? s.bottomRate : s.bottomSetpoint), stored);
}

void MainWindowTest::writeClampsToEditorRange_data()
{
    QTest::addColumn<ProfileStep>("step");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("shown");
    // makeStep takes bottom mode, setpoint and rate, then top mode, setpoint and rate, then fan,
    // signal and duration, going by how these tests use it.
    QTest::newRow("bottom Tп 600") << makeStep(BoardTemp, 600, 10, Off, 0, 0, 0, 0, 15)
                                   << int(StepCol::BottomSetpoint) << 250.0;
    QTest::newRow("top Tп 600") << makeStep(Off, 0, 0, BoardTemp, 600, 10, 0, 0, 15)
                                << int(StepCol::TopSetpoint) << 250.0;
    QTest::newRow("bottom Tн 50") << makeStep(BottomTemp, 50, 10, Off, 0, 0, 0, 0, 15)
                                  << int(StepCol::BottomSetpoint) << 100.0;
    QTest::newRow("power 0") << makeStep(FixedPower, 0, 0, Off, 0, 0, 0, 0, 15)
                             << int(StepCol::BottomSetpoint) << 6.25;
    // A stored rate of 63 means 6.3, above the editor's 2.0, so it shows 2.0, just as 600 shows as
    // 250 and 50 as 100.
    QTest::newRow("rate 63") << makeStep(BottomTemp, 200, 63, Off, 0, 0, 0, 0, 15)
                             << int(StepCol::BottomRate) << 2.0;
    QTest::newRow("duration 0") << makeStep(Off, 0, 0, Off, 0, 0, 0, 0, 0) << int(StepCol::Duration)
                                << 15.0;
    QTest::newRow("duration 65535")
        << makeStep(Off, 0, 0, Off, 0, 0, 0, 0, 65535) << int(StepCol::Duration) << 500.0;
}

void MainWindowTest::writeClampsToEditorRange()
{
    QFETCH(ProfileStep, step);
    QFETCH(int, column);
    QFETCH(double, shown);
    t.load({step});
    QCOMPARE(t.spin(2, column)->value(), shown);
}

// Codes no choice produces (damaged files, station blocks) show as the first choice.
void MainWindowTest::unknownCodesShowFirstChoice()
{
    // Mode codes 1, 7, 15 and 65535, top codes 4 and 6, and fan and signal codes outside their
    // lists all have to fall back to index 0.
    const Steps odd = {makeStep(1, 300, 9, 4, 300, 9, 2, 4, 60),
                       makeStep(7, 300, 9, 6, 300, 9, 9, 200, 60),
                       makeStep(65535, 300, 9, 1, 300, 9, 65535, 65535, 60),
                       makeStep(15, 300, 9, 15, 300, 9, 0, 0, 60)};
    t.load(odd);
    for (int row = 2; row < 2 + odd.size(); ++row) {
        for (int c : {StepCol::BottomMode, StepCol::TopMode, StepCol::Fan, StepCol::Signal})
            QCOMPARE(t.combo(row, c)->currentIndex(), 0);
    }
    for (const ProfileStep& s : t.readBack()) {
        QCOMPARE(int(s.bottomMode), int(Off));
        QCOMPARE(int(s.topMode), int(Off));
        QCOMPARE(int(s.fan), 0);
        QCOMPARE(int(s.signalCode), 0);
        // The duration, 60, lies inside the editor's range, so it comes back unchanged next to the
        // reset choices.
        QCOMPARE(int(s.duration), 60);
    }
}

void MainWindowTest::unusedFieldsKeptThroughTransfer()
{
    // "Откл" and "Деж" use no setpoint or rate, yet the values loaded into those fields come back
    // unchanged.
    t.load({makeStep(Off, 777, 33, Standby, 1234, 5, 0, 0, 15)});
    const ProfileStep s = t.readBack().value(0);
    QCOMPARE(int(s.bottomSetpoint), 777);
    QCOMPARE(int(s.bottomRate), 33);
    QCOMPARE(int(s.topSetpoint), 1234);
    QCOMPARE(int(s.topRate), 5);
}

// Two steps to edit: bottom "Tн" 245 °C at 1.5 °C/s with top "Фикс" 50 %, and bottom "Фикс"
// 6.25 % with top "Tп" 180 °C at 0.8 °C/s.
static const Steps kTwoSteps = {makeStep(BottomTemp, 245, 15, FixedPower, 5000, 0, 1, 2, 60),
                                makeStep(FixedPower, 625, 0, BoardTemp, 180, 8, 0, 3, 100)};

void MainWindowTest::modelFollowsEachEdit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("edit"); // "choose": a choice index; "set": a value; "up": the key
    QTest::addColumn<double>("value");
    QTest::addColumn<Steps>("want");
    const ProfileStep a = kTwoSteps[0];
    const ProfileStep b = kTwoSteps[1];
    // The lambda returns a modified copy of a step, with the bottom heater's mode, setpoint and
    // rate replaced.
    const auto bottom = [](ProfileStep s, quint16 mode, quint16 setpoint, quint16 rate) {
        s.bottomMode = mode;
        s.bottomSetpoint = setpoint;
        s.bottomRate = rate;
        return s;
    };
    ProfileStep aTyped = a, bStepped = b, aLonger = a, aNoFan = a, bSignal = b, aTopOff = a;
    bStepped.topRate = 9;
    aLonger.duration = 200;
    aNoFan.fan = 0;
    bSignal.signalCode = 1;
    aTopOff.topMode = Off;
    aTyped.bottomSetpoint = 300;

    // Choosing "Фикс" stores its default power, 625 (6.25 %), while the bottom rate keeps the
    // loaded 15, because "Фикс" does not use a rate.
    QTest::newRow("bottom choice Фикс, its default")
        << 2 << int(StepCol::BottomMode) << "choose" << 2.0
        << Steps{bottom(a, FixedPower, 625, 15), b};
    // Choosing "Tп" stores its defaults: 110 °C, and a rate of 1.0, stored as 10.
    QTest::newRow("bottom choice Tп, its defaults")
        << 2 << int(StepCol::BottomMode) << "choose" << 3.0
        << Steps{bottom(a, BoardTemp, 110, 10), b};
    QTest::newRow("bottom setpoint set")
        << 2 << int(StepCol::BottomSetpoint) << "set" << 300.0 << Steps{aTyped, b};
    // Step b's top rate is 8 (0.8), and one up-key step of 0.1 makes it 9.
    QTest::newRow("top rate by the up key")
        << 3 << int(StepCol::TopRate) << "up" << 0.0 << Steps{a, bStepped};
    // Step b's power 625 (6.25 %) goes up one step of 6.25 to 12.5 %, stored as 1250.
    QTest::newRow("power by the up key") << 3 << int(StepCol::BottomSetpoint) << "up" << 0.0
                                         << Steps{a, bottom(b, FixedPower, 1250, 0)};
    QTest::newRow("duration set") << 2 << int(StepCol::Duration) << "set" << 200.0
                                  << Steps{aLonger, b};
    QTest::newRow("fan off") << 2 << int(StepCol::Fan) << "choose" << 0.0 << Steps{aNoFan, b};
    QTest::newRow("signal 1д") << 3 << int(StepCol::Signal) << "choose" << 1.0 << Steps{a, bSignal};
    // Turning the top heater off changes only its mode; its power of 5000 stays in the model.
    QTest::newRow("top choice Откл keeps its power")
        << 2 << int(StepCol::TopMode) << "choose" << 0.0 << Steps{aTopOff, b};
}

// Each change of a cell is in the model at once, with nothing asked to read the table.
void MainWindowTest::modelFollowsEachEdit()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, edit);
    QFETCH(double, value);
    QFETCH(Steps, want);

    t.load(kTwoSteps);
    if (edit == QLatin1String("choose"))
        t.combo(row, column)->setCurrentIndex(int(value));
    else if (edit == QLatin1String("set"))
        t.spin(row, column)->setValue(value);
    else
        QTest::keyClick(t.spin(row, column), Qt::Key_Up);

    const Profile* model = profileEditor()->profile();
    const Steps now(model->steps, model->steps + model->stepCount);
    QCOMPARE(describe(now), describe(want));
    const auto hidden = [](const ProfileStep& s) {
        return QVector<int>{s.bottomSetpoint, s.bottomRate, s.topSetpoint, s.topRate};
    };
    for (int i = 0; i < want.size(); ++i) // the fields a mode does not use too
        QCOMPARE(hidden(now[i]), hidden(want[i]));
    // The cells must also show exactly the expected steps.
    QCOMPARE(describe(t.shown()), describe(want));
}

void MainWindowTest::cellsShowTheFilledModel_data()
{
    QTest::addColumn<ProfileStep>("step");
    QTest::addColumn<QStringList>("cells"); // columns 1..14 of the step's row as shown
    QTest::newRow("Tн and Фикс") << makeStep(BottomTemp, 245, 15, FixedPower, 5000, 0, 1, 2, 60)
                                 << QStringList{"Tн", "245", "°C", "1.5", "°C/сек", "Фикс", "50",
                                                "%",  "",    " ",  "60",  "сек",    "Вкл",  "1к"};
    QTest::newRow("Tп on both, hidden values kept out")
        << makeStep(BoardTemp, 150, 20, BoardTemp, 217, 5, 0, 3, 500)
        << QStringList{"Tп", "150", "°C",     "2",   "°C/сек", "Tп",  "217",
                       "°C", "0.5", "°C/сек", "500", "сек",    "Отк", "2к"};
    QTest::newRow("Деж and Удер") << makeStep(Hold, 300, 9, Standby, 1234, 5, 0, 1, 15)
                                  << QStringList{"Удер", "", " ", "",   " ",   "Деж", "",
                                                 " ",    "", " ", "15", "сек", "Отк", "1д"};
    QTest::newRow("clamped to the editors")
        << makeStep(BoardTemp, 600, 63, FixedPower, 0, 0, 0, 0, 0)
        << QStringList{"Tп", "250", "°C", "2",  "°C/сек", "Фикс", "6.25",
                       "%",  "",    " ",  "15", "сек",    "Отк",  "Нет"};
}

// The model filled from elsewhere and shown: each cell shows its field, and the one copy holds
// what the cells show (a clamped value as clamped).
void MainWindowTest::cellsShowTheFilledModel()
{
    QFETCH(ProfileStep, step);
    QFETCH(QStringList, cells);

    Profile* model = profileEditor()->profile();
    // The model is written directly, and refreshTable pushes it into the cells; the second step
    // lands on row kFirstStepRow + 1.
    model->stepCount = 2;
    model->steps[0] = kTwoSteps[1];
    model->steps[1] = step;
    model->refreshTable();

    const int row = kFirstStepRow + 1;
    for (int c = StepCol::BottomMode; c < StepCol::Count; ++c) {
        QWidget* cell = t.table()->cellWidget(row, c);
        QString text;
        if (auto* box = qobject_cast<QComboBox*>(cell))
            text = box->currentText();
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(cell))
            text = spin->text().isEmpty() ? QString() : QString::number(spin->value());
        else if (auto* edit = qobject_cast<QLineEdit*>(cell))
            text = edit->text();
        // The expected list starts at column 1, so cell c is at position c - 1.
        QCOMPARE(text, cells.value(c - 1));
    }
    QCOMPARE(describe(t.readBack()), describe(t.shown()));
    // Refreshing the table must leave the first step exactly as it was written.
    QCOMPARE(describe(t.readBack().value(0)), describe(kTwoSteps[1]));
}

void MainWindowTest::hiddenValuesKeptUntilSettled_data()
{
    QTest::addColumn<QStringList>("edits"); // "mode <choice>", "setpoint <value>", "settle"
    QTest::addColumn<int>("setpoint");      // the bottom setpoint and rate the model holds then
    QTest::addColumn<int>("rate");
    // The step starts as loaded: bottom "Tн" 200 °C at 1.5 °C/s.
    QTest::newRow("edited, then hidden: as loaded")
        << QStringList{"setpoint 250", "mode 0"} << 200 << 15;
    QTest::newRow("edited, settled, hidden: as settled")
        << QStringList{"setpoint 250", "settle", "mode 0"} << 250 << 15;
    QTest::newRow("Фикс chosen and dropped: as loaded")
        << QStringList{"mode 0", "mode 2", "mode 0"} << 200 << 15;
    QTest::newRow("Фикс chosen, settled, dropped: its power")
        << QStringList{"mode 2", "settle", "mode 0"} << 625 << 15;
    QTest::newRow("hidden and chosen again: the mode's defaults")
        << QStringList{"setpoint 250", "mode 0", "mode 4"} << 120 << 10;
    QTest::newRow("a row added settles")
        << QStringList{"setpoint 250", "add", "mode 0"} << 250 << 15;
}

// A setpoint or rate the step's mode does not use keeps what it held when the profile was last
// loaded or settled (by a save, store or load into the station): the bytes those write.
void MainWindowTest::hiddenValuesKeptUntilSettled()
{
    QFETCH(QStringList, edits);
    QFETCH(int, setpoint);
    QFETCH(int, rate);

    t.load({makeStep(BottomTemp, 200, 15, Off, 0, 0, 0, 0, 30)});
    Profile* model = profileEditor()->profile();
    for (const QString& edit : edits) {
        const QStringList words = edit.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("mode"))
            t.combo(2, StepCol::BottomMode)->setCurrentIndex(words[1].toInt());
        else if (words[0] == QLatin1String("setpoint"))
            t.spin(2, StepCol::BottomSetpoint)->setValue(words[1].toDouble());
        else if (words[0] == QLatin1String("add"))
            model->insertRowAt(kFirstStepRow);
        else
            model->settle();
    }
    QCOMPARE(int(model->steps[0].bottomSetpoint), setpoint);
    QCOMPARE(int(model->steps[0].bottomRate), rate);
}

void MainWindowTest::rowsBeyondStepCountResetAndNumbered()
{
    t.load(sampleSteps());
    // Loading all the sample steps and then only three checks that the second load resets rows
    // 5..16, which the first load had filled.
    t.load(sampleSteps().mid(0, 3));
    t.checkRowsBeyondCount();
    for (int row = 2; row < 5; ++row)
        QVERIFY(!t.spin(row, StepCol::Duration)->text().isEmpty());
}

// With every mode active, Tab from the first mode cell visits the row's cells left to right.
void MainWindowTest::tabWalksRowByColumns()
{
    t.load({makeStep(BottomTemp, 200, 10, BoardTemp, 150, 10, 0, 0, 30)});
    // The window has to be shown and active, or the cells cannot take keyboard focus.
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWidget* first = t.combo(2, StepCol::BottomMode);
    first->setFocus();
    // QTRY_VERIFY retries, because focus can arrive only after events are processed.
    QTRY_VERIFY(first->hasFocus());
    for (int c = StepCol::BottomSetpoint; c < StepCol::Count; ++c) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* cell = t.table()->cellWidget(2, c);
        QWidget* focus = QApplication::focusWidget();
        // Focus may land on a child inside the cell, such as a spin box's inner line edit, so an
        // ancestor match is accepted too.
        QVERIFY2(focus && (focus == cell || cell->isAncestorOf(focus)),
                 qPrintable(QStringLiteral("column %1").arg(c)));
    }
    w->hide();
}

// The choices of an open list are read whole, while the cell keeps its 45 px.
void MainWindowTest::openListShowsWholeChoices()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (int column : {int(StepCol::BottomMode), int(StepCol::TopMode), int(StepCol::Fan),
                       int(StepCol::Signal)}) {
        auto* box = qobject_cast<QComboBox*>(t.table()->cellWidget(kFirstStepRow, column));
        QVERIFY(box);
        QCOMPARE(t.table()->columnWidth(column), 45);
        // The closed combo must still fit inside its 45 px column.
        QVERIFY(box->width() <= 45);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // At least the width the box itself would need to show its longest choice.
        QVERIFY2(list->width() >= box->sizeHint().width(),
                 qPrintable(QStringLiteral("column %1: %2 of %3 px")
                                .arg(column)
                                .arg(list->width())
                                .arg(box->sizeHint().width())));
        box->hidePopup();
    }
    w->hide();
}

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_steptable.moc"
