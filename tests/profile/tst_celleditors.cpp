/*
 * Checks which properties of the two cell editors each slot call changes, by mode index 0 to 5.
 * DoubleSpinBoxM's set_limits and set__limits are tried from a state no slot produces, set up by
 * makeOdd. Active indices must set range, decimals, step and value and leave an editable, enabled,
 * frameless box. Other indices in range must blank the text and make the box read-only with no
 * buttons and no frame, but keep its number, range and enabling. Indices outside 0 to 5 must
 * change nothing. LineEditM's set_text and set__text are checked the same way against their unit
 * text.
 */
#include "profile/celleditors.h"
#include "testmain.h"

#include <QtTest>

// Each slot ending in _data fills a table of named rows; Qt Test then runs the slot of the same
// name once per row, and that slot reads the columns with QFETCH.
class CellEditorsTest : public QObject
{
    Q_OBJECT

private slots:
    void setpointLimits_data();
    void setpointLimits();
    void rateLimits_data();
    void rateLimits();
    void inactiveKeepsValueAndLimits_data();
    void inactiveKeepsValueAndLimits();
    void clearedTextSurvivesFocusAndStaysCleared();
    void unknownIndexChangesNothing();
    void units_data();
    void units();
};

namespace
{

// An editor in a state no branch produces, to show what a slot changes.
void makeOdd(DoubleSpinBoxM& box)
{
    box.setDecimals(3);
    box.setRange(-7, 7000);
    box.setSingleStep(3);
    box.setValue(42);
    box.setFrame(true);
    box.setReadOnly(true);
    box.setButtonSymbols(QAbstractSpinBox::NoButtons);
    box.setEnabled(false);
}

void addActiveColumns()
{
    // Shared by the setpoint and rate tables; checkActive fetches these columns by name, so a
    // renamed column breaks both tests.
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
}

// Besides the row's numbers, this demands the look of an active editor: arrows, writable, enabled
// and frameless, all of which makeOdd had set the other way.
void checkActive(DoubleSpinBoxM& box)
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, decimals);
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(box.minimum(), min);
    QCOMPARE(box.maximum(), max);
    QCOMPARE(box.decimals(), decimals);
    QCOMPARE(box.singleStep(), step);
    QCOMPARE(box.value(), value);
    // The text is compared as displayed, so the decimals column shows up here: 0 decimals gives
    // "110", 2 decimals gives "6.25".
    QCOMPARE(box.text(), text);
    QCOMPARE(box.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    QVERIFY(!box.isReadOnly());
    QVERIFY(box.isEnabled());
    QVERIFY(!box.hasFrame());
}

} // namespace

void CellEditorsTest::setpointLimits_data()
{
    addActiveColumns();
    QTest::newRow("Фикс") << 2 << 6.25 << 100.0 << 2 << 6.25 << 6.25 << "6.25";
    // makeOdd left 42, below this range's minimum of 80; clamping alone would give 80, so the
    // expected 110 shows that the slot writes its own value.
    QTest::newRow("Tп") << 3 << 80.0 << 250.0 << 0 << 1.0 << 110.0 << "110";
    QTest::newRow("Tн") << 4 << 100.0 << 500.0 << 0 << 1.0 << 120.0 << "120";
}

void CellEditorsTest::setpointLimits()
{
    QFETCH(int, index);
    DoubleSpinBoxM box;
    // The C locale makes the decimal separator a dot, so the expected texts hold whatever the
    // system locale is.
    box.setLocale(QLocale::c());
    makeOdd(box);
    box.set_limits(index);
    checkActive(box);
}

void CellEditorsTest::rateLimits_data()
{
    addActiveColumns();
    QTest::newRow("Tп") << 3 << 0.5 << 2.0 << 1 << 0.1 << 1.0 << "1.0";
    QTest::newRow("Tн") << 4 << 0.5 << 2.0 << 1 << 0.1 << 1.0 << "1.0";
}

void CellEditorsTest::rateLimits()
{
    QFETCH(int, index);
    DoubleSpinBoxM box;
    box.setLocale(QLocale::c());
    makeOdd(box);
    box.set__limits(index);
    checkActive(box);
}

// A mode without the parameter blanks the editor but keeps its number, range and enabling.
void CellEditorsTest::inactiveKeepsValueAndLimits_data()
{
    QTest::addColumn<bool>("rate");
    QTest::addColumn<int>("index");
    QTest::newRow("setpoint Откл") << false << 0;
    QTest::newRow("setpoint Деж") << false << 1;
    QTest::newRow("setpoint Удер") << false << 5;
    QTest::newRow("rate Откл") << true << 0;
    QTest::newRow("rate Деж") << true << 1;
    QTest::newRow("rate Фикс") << true << 2;
    QTest::newRow("rate Удер") << true << 5;
}

void CellEditorsTest::inactiveKeepsValueAndLimits()
{
    QFETCH(bool, rate);
    QFETCH(int, index);
    // makeOdd disables the box, so both enabled states are tried to show the slot keeps the
    // enabling it finds rather than setting one.
    for (bool enabled : {false, true}) {
        DoubleSpinBoxM box;
        makeOdd(box);
        // Undoes makeOdd's read-only state and missing buttons so the checks below can only pass
        // if the slot sets them itself.
        box.setReadOnly(false);
        box.setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        box.setEnabled(enabled);
        // Index 2 is active for the setpoint but not for the rate, so it appears only in the rate
        // rows of this table.
        rate ? box.set__limits(index) : box.set_limits(index);
        QCOMPARE(box.text(), QString());
        QCOMPARE(box.value(), 42.0);
        QCOMPARE(box.minimum(), -7.0);
        QCOMPARE(box.maximum(), 7000.0);
        QCOMPARE(box.decimals(), 3);
        QCOMPARE(box.singleStep(), 3.0);
        QVERIFY(box.isReadOnly());
        QCOMPARE(box.buttonSymbols(), QAbstractSpinBox::NoButtons);
        QCOMPARE(box.isEnabled(), enabled);
        QVERIFY(!box.hasFrame());
    }
}

// The blank must not be refilled by the spin box on its own (focus changes, an
// editingFinished), and the next value written shows again.
void CellEditorsTest::clearedTextSurvivesFocusAndStaysCleared()
{
    // A real shown window with a second focusable widget is needed, so that focus can actually
    // enter and leave the box; both widgets are owned by the window.
    QWidget window;
    auto* box = new DoubleSpinBoxM(&window);
    auto* other = new QLineEdit(&window);
    box->setLocale(QLocale::c());
    // Index 4 gives the range 100 to 500, so 245 is accepted before index 0 blanks the box.
    box->set_limits(4);
    box->setValue(245);
    box->set_limits(0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    other->setFocus();
    // Delivers the queued focus events before the text is checked.
    QCoreApplication::processEvents();
    QCOMPARE(box->text(), QString());
    QCOMPARE(box->value(), 245.0);

    // The box already holds 245, so the text must come back even though the number does not
    // change.
    box->setValue(245);
    QCOMPARE(box->text(), QStringLiteral("245"));
}

void CellEditorsTest::unknownIndexChangesNothing()
{
    // One index below the range, the first one past the last mode, and one far beyond it.
    for (int index : {-1, 6, 99}) {
        DoubleSpinBoxM box;
        box.setLocale(QLocale::c());
        makeOdd(box);
        box.set_limits(index);
        box.set__limits(index);
        // Decimals 3 in the C locale show 42 as "42.000", so the text was not blanked.
        QCOMPARE(box.text(), QStringLiteral("42.000"));
        QCOMPARE(box.minimum(), -7.0);
        QCOMPARE(box.decimals(), 3);
        QVERIFY(box.hasFrame());
        QVERIFY(!box.isEnabled());

        LineEditM unit;
        unit.setText(QStringLiteral("x"));
        unit.set_text(index);
        unit.set__text(index);
        QCOMPARE(unit.text(), QStringLiteral("x"));
    }
}

void CellEditorsTest::units_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("setpointUnit");
    QTest::addColumn<QString>("rateUnit");
    // Modes without a unit get a single space, not an empty string.
    QTest::newRow("Откл") << 0 << " "
                          << " ";
    QTest::newRow("Деж") << 1 << " "
                         << " ";
    QTest::newRow("Фикс") << 2 << "%"
                          << " ";
    QTest::newRow("Tп") << 3 << "°C"
                        << "°C/сек";
    QTest::newRow("Tн") << 4 << "°C"
                        << "°C/сек";
    QTest::newRow("Удер") << 5 << " "
                          << " ";
}

void CellEditorsTest::units()
{
    QFETCH(int, index);
    QFETCH(QString, setpointUnit);
    QFETCH(QString, rateUnit);
    LineEditM setpoint;
    LineEditM rate;
    // set_text gives the setpoint's unit and set__text gives the rate's unit, each from the same
    // mode index.
    setpoint.set_text(index);
    rate.set__text(index);
    QCOMPARE(setpoint.text(), setpointUnit);
    QCOMPARE(rate.text(), rateUnit);
}

// The moc output is included at the end because the Q_OBJECT class is declared in this source
// file.
ZELVO_TEST_MAIN(CellEditorsTest)
#include "tst_celleditors.moc"
