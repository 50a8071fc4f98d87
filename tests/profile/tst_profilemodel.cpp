/*
 * Tests the free mode-mapping functions and constants that the step table is built on. It checks
 * that combo indexes and heater mode codes convert both ways for each heater, and that unknown
 * codes or indexes fall back to the first choice, Off. It also checks the mode labels, how shown
 * values round to stored integers, and which setpoint a step regulates on. Each data-driven test
 * has a _data function that adds rows, and QTest runs the matching slot once per row, reading the
 * columns with QFETCH. QTEST_APPLESS_MAIN creates no QApplication, so none of these tests may
 * touch widgets.
 */
#include "profile/profilemodel.h"

#include <QtTest>

class ProfileModelTest : public QObject
{
    Q_OBJECT

private slots:
    void choices_data();
    void choices();
    void unknownCodesShowAsOff_data();
    void unknownCodesShowAsOff();
    void unknownIndexesGiveOff();
    void labels();
    void scaledValuesRound_data();
    void scaledValuesRound();
    void stepSetpoints_data();
    void stepSetpoints();
};

// Both heaters' choices, both directions. The bottom combo lists "Tп" before "Tн", so its
// indexes 3 and 4 are not in code order.
void ProfileModelTest::choices_data()
{
    QTest::addColumn<bool>("top");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::newRow("bottom Откл") << false << 0 << int(Off);
    QTest::newRow("bottom Деж") << false << 1 << int(Standby);
    QTest::newRow("bottom Фикс") << false << 2 << int(FixedPower);
    QTest::newRow("bottom Tп") << false << 3 << int(BoardTemp);
    QTest::newRow("bottom Tн") << false << 4 << int(BottomTemp);
    QTest::newRow("bottom Удер") << false << 5 << int(Hold);
    QTest::newRow("top Откл") << true << 0 << int(Off);
    QTest::newRow("top Деж") << true << 1 << int(Standby);
    QTest::newRow("top Фикс") << true << 2 << int(FixedPower);
    QTest::newRow("top Tп") << true << 3 << int(BoardTemp);
}

void ProfileModelTest::choices()
{
    QFETCH(bool, top);
    QFETCH(int, index);
    QFETCH(int, code);
    // The lookup table and the function must both give the same code, so the two cannot drift
    // apart.
    QCOMPARE(int(top ? topModeCodes[index] : bottomModeCodes[index]), code);
    QCOMPARE(int(top ? topCodeForIndex(index) : bottomCodeForIndex(index)), code);
    // The reverse lookups must land on the same index, so each listed pair maps one-to-one in both
    // directions.
    QCOMPARE(top ? topModeIndex[code] : bottomModeIndex[code], index);
    QCOMPARE(top ? topIndexForCode(code) : bottomIndexForCode(code), index);
}

// Code 1 is no mode; the top heater has no 4 or 6; anything else arrives only from damaged
// data. All of them show as the first choice.
void ProfileModelTest::unknownCodesShowAsOff_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("bottomToo");
    // Rows with bottomToo false hold codes the bottom heater does accept, so for them only the top
    // lookup is checked.
    QTest::newRow("1") << 1 << true;
    QTest::newRow("top 4") << 4 << false;
    QTest::newRow("top 6") << 6 << false;
    QTest::newRow("7") << 7 << true;
    QTest::newRow("15") << 15 << true;
    // 65535 is the largest 16-bit code, and -1 is a negative that no stored field can hold.
    QTest::newRow("65535") << 65535 << true;
    QTest::newRow("-1") << -1 << true;
}

void ProfileModelTest::unknownCodesShowAsOff()
{
    QFETCH(int, code);
    QFETCH(bool, bottomToo);
    QCOMPARE(topIndexForCode(code), 0);
    if (bottomToo) {
        QCOMPARE(bottomIndexForCode(code), 0);
        // The label is checked only for codes that neither heater knows; codes 4 and 6 are real
        // bottom modes with their own labels.
        QCOMPARE(modeLabel(code), QStringLiteral("Откл"));
    }
}

void ProfileModelTest::unknownIndexesGiveOff()
{
    // The bottom list has six choices (indexes 0..5), so 6 is the first index out of range; the
    // top list has four (0..3), so 4 and 5 are already out.
    for (int index : {-1, 6, 100})
        QCOMPARE(int(bottomCodeForIndex(index)), int(Off));
    for (int index : {-1, 4, 5, 100})
        QCOMPARE(int(topCodeForIndex(index)), int(Off));
}

// "Tн" and "Tп" begin with a Latin T.
void ProfileModelTest::labels()
{
    QCOMPARE(modeLabel(Off), QStringLiteral("Откл"));
    QCOMPARE(modeLabel(Standby), QStringLiteral("Деж"));
    QCOMPARE(modeLabel(FixedPower), QStringLiteral("Фикс"));
    // The expected text is built from a Latin1 'T', so a Cyrillic look-alike letter in the label
    // would fail the compare.
    QCOMPARE(modeLabel(BottomTemp), QString(QLatin1Char('T') + QStringLiteral("н")));
    QCOMPARE(modeLabel(BoardTemp), QString(QLatin1Char('T') + QStringLiteral("п")));
    QCOMPARE(modeLabel(Hold), QStringLiteral("Удер"));
}

void ProfileModelTest::scaledValuesRound_data()
{
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("stored");
    // The rows fix the factors: 6.25 shown becomes 625 stored, so power is stored in hundredths,
    // and rate 1.4 becomes 14, so rate is stored in tenths.
    QTest::newRow("power 6.25") << 6.25 << kPowerScale << 625;
    QTest::newRow("power 100") << 100.0 << kPowerScale << 10000;
    QTest::newRow("power 56.25") << 56.25 << kPowerScale << 5625;
    QTest::newRow("rate 1.4") << 1.4 << kRateScale << 14;
    QTest::newRow("rate 0.7") << 0.7 << kRateScale << 7;
    QTest::newRow("rate 2.0") << 2.0 << kRateScale << 20;
    // (1.4 - 1e-9) * 10 is 13.99999999; a truncating int conversion would give 13, so
    // scaleToStored has to round to the nearest integer to give 14.
    QTest::newRow("rate held just below 1.4") << 1.4 - 1e-9 << kRateScale << 14;
    QTest::newRow("power held just below 56.25") << 56.25 - 1e-9 << kPowerScale << 5625;
    // As a spin box would hold 1.4 after stepping up from 0.5 by 0.1.
    QTest::newRow("rate 0.5 + 9 x 0.1")
        << 0.5 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 << kRateScale << 14;
}

void ProfileModelTest::scaledValuesRound()
{
    QFETCH(double, shown);
    QFETCH(int, scale);
    QFETCH(int, stored);
    QCOMPARE(int(scaleToStored(shown, scale)), stored);
}

// Which temperature a step regulates on, for every pair of heater modes the table offers and
// for codes it does not know. Bottom setpoint 200, top setpoint 150.
void ProfileModelTest::stepSetpoints_data()
{
    QTest::addColumn<int>("bottomMode");
    QTest::addColumn<int>("topMode");
    // An expected value of 0 also means the matching has-flag is false, because stepSetpoints()
    // derives each flag from the value being above 0.
    QTest::addColumn<double>("bottom"); // 0: no bottom-temperature setpoint
    QTest::addColumn<double>("board");  // 0: no board-temperature setpoint
    QTest::newRow("Tн, Откл") << int(BottomTemp) << int(Off) << 200.0 << 0.0;
    // Bottom on its own temperature and top on the board temperature give two lines, each taking
    // its own heater's setpoint.
    QTest::newRow("Tн, Tп: both lines") << int(BottomTemp) << int(BoardTemp) << 200.0 << 150.0;
    QTest::newRow("Tн, Фикс") << int(BottomTemp) << int(FixedPower) << 200.0 << 0.0;
    // When only the bottom heater regulates on the board temperature, the board line takes the
    // bottom setpoint, 200.
    QTest::newRow("Tп, Откл") << int(BoardTemp) << int(Off) << 0.0 << 200.0;
    // When both heaters choose the board temperature, the board line takes the top setpoint, 150,
    // not the bottom's 200.
    QTest::newRow("Tп, Tп: the top wins") << int(BoardTemp) << int(BoardTemp) << 0.0 << 150.0;
    QTest::newRow("Tп, Деж") << int(BoardTemp) << int(Standby) << 0.0 << 200.0;
    QTest::newRow("Фикс, Tп") << int(FixedPower) << int(BoardTemp) << 0.0 << 150.0;
    QTest::newRow("Откл, Tп") << int(Off) << int(BoardTemp) << 0.0 << 150.0;
    QTest::newRow("Удер, Деж") << int(Hold) << int(Standby) << 0.0 << 0.0;
    QTest::newRow("Фикс, Фикс") << int(FixedPower) << int(FixedPower) << 0.0 << 0.0;
    // Code 9 is no bottom mode, and BottomTemp on the top heater gives no setpoint either, so
    // neither line is set.
    QTest::newRow("unknown bottom, Tн on top") << 9 << int(BottomTemp) << 0.0 << 0.0;
}

void ProfileModelTest::stepSetpoints()
{
    QFETCH(int, bottomMode);
    QFETCH(int, topMode);
    QFETCH(double, bottom);
    QFETCH(double, board);
    ProfileStep step;
    step.bottomMode = quint16(bottomMode);
    step.bottomSetpoint = 200;
    step.topMode = quint16(topMode);
    step.topSetpoint = 150;
    // The free function needs the global qualifier, because inside the class the slot of the same
    // name hides it.
    const StepSetpoints s = ::stepSetpoints(step);
    // When a flag is false, its value must be exactly 0, because the expected column holds 0 for
    // that case.
    QCOMPARE(s.hasBottom, bottom > 0);
    QCOMPARE(s.bottom, bottom);
    QCOMPARE(s.hasBoard, board > 0);
    QCOMPARE(s.board, board);
}

QTEST_APPLESS_MAIN(ProfileModelTest)
#include "tst_profilemodel.moc"
