// Row commands of the step table: insertion, removal, the new-profile reset, and the table
// staying consistent whatever the operator clicks.
#include "steptablehelpers.h"

#include "testmain.h"
#include "windowslots.h"

#include <QPushButton>
#include <QRandomGenerator>

class MainWindowTest : public StepTableTest
{
    Q_OBJECT

private slots:
    void insertRow_data();
    void insertRow();
    void removeRow_data();
    void removeRow();
    void rowButtonsAct();
    void newProfileLeavesOneStep();
    void cellsEnabledWhateverStepCount();
    void randomClicksKeepTableConsistent();

private:
    // insertRow and removeRow share this helper; they differ only in the slot name and in what
    // their data rows expect.
    void runRowCommand(const char* slot, Steps* want);
};

void MainWindowTest::insertRow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QVector<int>>("expected"); // sample step numbers, -1 the default step

    // Row 2 holds step 0, so with three steps row 4 is the last step; insertion there appends the
    // default step instead of copying.
    QTest::newRow("at the last step appends a default") << 3 << 4 << QVector<int>{0, 1, 2, -1};
    QTest::newRow("at an earlier step copies it below") << 3 << 3 << QVector<int>{0, 1, 1, 2};
    QTest::newRow("at the first step") << 3 << 2 << QVector<int>{0, 0, 1, 2};
    // With no current row (-1), or with a header row current, the command acts as if row 2, the
    // first step, were current.
    QTest::newRow("no current row acts on row 2") << 3 << -1 << QVector<int>{0, 0, 1, 2};
    QTest::newRow("header row acts on row 2") << 3 << 0 << QVector<int>{0, 0, 1, 2};
    QTest::newRow("one step, no current row") << 1 << -1 << QVector<int>{0, -1};
    // A current row past the last step makes insertion do nothing, and so does row 16, the last
    // row of the table.
    QTest::newRow("below the last step") << 3 << 5 << QVector<int>{0, 1, 2};
    QTest::newRow("last table row") << 3 << 16 << QVector<int>{0, 1, 2};
    // With zero steps, insertion adds nothing, whichever row is current.
    QTest::newRow("no steps") << 0 << 2 << QVector<int>{};
    QTest::newRow("no steps, no current row") << 0 << -1 << QVector<int>{};
    QVector<int> fourteen, copied, appended;
    for (int i = 0; i < 14; ++i)
        fourteen << i;
    copied = QVector<int>{0} + fourteen;
    appended = fourteen + QVector<int>{-1};
    // Copying step 0 below row 2 gives 0, 0, 1, ..., 13: fifteen steps, with the copy at index 1.
    QTest::newRow("fourteen steps, first row") << 14 << 2 << copied;
    QTest::newRow("fourteen steps, last step") << 14 << 15 << appended;
    QVector<int> full = fourteen + QVector<int>{14};
    // Fifteen steps fill table rows 2..16, so insertion leaves a full table unchanged at any row.
    QTest::newRow("full table") << 15 << 5 << full;
    QTest::newRow("full table, last row") << 15 << 16 << full;
}

// The first `count` sample steps in the table, row `currentRow` current, then the row command;
// `want` gets the steps of `expected` (sample step numbers, -1 the default step).
void MainWindowTest::runRowCommand(const char* slot, Steps* want)
{
    QFETCH(int, count);
    QFETCH(int, currentRow);
    QFETCH(QVector<int>, expected);

    const Steps sample = sampleSteps();
    t.load(sample.mid(0, count));
    t.table()->setCurrentCell(currentRow, 0);
    // This confirms that setCurrentCell took the row, including -1, which leaves no current cell,
    // before the slot reads it.
    QCOMPARE(t.table()->currentRow(), currentRow);
    // invokeMethod returns false when the object has no invokable member of that name, which fails
    // the test instead of passing silently.
    QVERIFY(QMetaObject::invokeMethod(w, slot));

    for (int k : expected)
        *want << (k < 0 ? kDefaultStep : sample[k]);
}

void MainWindowTest::insertRow()
{
    Steps want;
    runRowCommand("AddRow", &want);
    QCOMPARE(int(profileEditor()->profile()->stepCount), want.size());
    // The model already matches the table after an insertion.
    QCOMPARE(
        describe(Steps(profileEditor()->profile()->steps,
                       profileEditor()->profile()->steps + profileEditor()->profile()->stepCount)),
        describe(want));
    QCOMPARE(describe(t.readBack()), describe(want));
    // Rows past the new step count must be reset after every command.
    t.checkRowsBeyondCount();
}

void MainWindowTest::removeRow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QVector<int>>("expected"); // sample step numbers

    // Removal never drops the last remaining step, so a single step stays, whichever row is
    // current.
    QTest::newRow("one step stays") << 1 << 2 << QVector<int>{0};
    QTest::newRow("one step, no current row") << 1 << -1 << QVector<int>{0};
    QTest::newRow("no steps") << 0 << 2 << QVector<int>{};
    QTest::newRow("first step") << 3 << 2 << QVector<int>{1, 2};
    QTest::newRow("middle step") << 3 << 3 << QVector<int>{0, 2};
    QTest::newRow("last step") << 3 << 4 << QVector<int>{0, 1};
    // Unlike insertion, which does nothing there, a current row past the last step removes the
    // last step.
    QTest::newRow("below the last step removes the last") << 3 << 9 << QVector<int>{0, 1};
    QTest::newRow("no current row acts on row 2") << 3 << -1 << QVector<int>{1, 2};
    // Row 1 is the second header row, and it counts as row 2 just as row 0 does for insertion.
    QTest::newRow("header row acts on row 2") << 3 << 1 << QVector<int>{1, 2};
    QVector<int> first14, last14;
    for (int i = 0; i < 14; ++i) {
        first14 << i;
        last14 << i + 1;
    }
    // Row 16 holds step 14, the last of a full table, so steps 0..13 remain.
    QTest::newRow("full table, last row") << 15 << 16 << first14;
    QTest::newRow("full table, first row") << 15 << 2 << last14;
}

void MainWindowTest::removeRow()
{
    Steps want;
    runRowCommand("ClearRow", &want);
    QCOMPARE(int(profileEditor()->profile()->stepCount), want.size());
    QCOMPARE(describe(t.readBack()), describe(want));
    t.checkRowsBeyondCount();
}

void MainWindowTest::rowButtonsAct()
{
    t.load(sampleSteps().mid(0, 2));
    // Row 3 is the second of the two steps. The buttons are enabled by hand, because mouse clicks
    // on a disabled button do nothing.
    t.table()->setCurrentCell(3, 0);
    profileEditor()->addRowButton()->setEnabled(true);
    profileEditor()->removeRowButton()->setEnabled(true);
    // Insertion at a step that is not the last copies it below, giving 3 steps; the two removals
    // that follow bring the count to 1.
    QTest::mouseClick(profileEditor()->addRowButton(), Qt::LeftButton);
    QCOMPARE(int(profileEditor()->profile()->stepCount), 3);
    QTest::mouseClick(profileEditor()->removeRowButton(), Qt::LeftButton);
    QTest::mouseClick(profileEditor()->removeRowButton(), Qt::LeftButton);
    QCOMPARE(int(profileEditor()->profile()->stepCount), 1);
}

void MainWindowTest::newProfileLeavesOneStep()
{
    t.load(sampleSteps().mid(0, 3));
    // The name field and several curves at indexes 0, 3 and 14 are filled first, so the reset has
    // something to clear at both ends of each curve range.
    profileEditor()->profileNameEdit()->setText(QStringLiteral("BGA"));
    const QVector<double> x = {0, 10}, y = {100, 100};
    w->findChild<ChartPanel*>()->profileBottomCurve(3)->setSamples(x, y);
    w->findChild<ChartPanel*>()->profileBoardCurve(14)->setSamples(x, y);
    w->findChild<ChartPanel*>()->reportBoardCurve(0)->setSamples(x, y);
    w->findChild<ChartPanel*>()->reportBottomCurve(14)->setSamples(x, y);

    QVERIFY(!callBoolSlot(*w, "NewProf"));

    QCOMPARE(int(profileEditor()->profile()->stepCount), 1);
    QCOMPARE(profileEditor()->profileNameEdit()->text(), QString());
    // The first row keeps the duration its editor held; everything else is the default.
    ProfileStep kept = kDefaultStep;
    kept.duration = 60;
    QCOMPARE(describe(t.readBack()), describe(Steps{kept}));
    QCOMPARE(t.spin(2, StepCol::Duration)->text(), QStringLiteral("60"));
    // The default mode shows an empty setpoint and a single-space unit, the same as an inactive
    // mode in the step table tests.
    QCOMPARE(t.spin(2, StepCol::BottomSetpoint)->text(), QString());
    QCOMPARE(t.unit(2, StepCol::TopSetpointUnit)->text(), QStringLiteral(" "));
    t.checkRowsBeyondCount();
    QCOMPARE(int(w->findChild<ChartPanel*>()->profileBottomCurve(3)->dataSize()), 0);
    QCOMPARE(int(w->findChild<ChartPanel*>()->profileBoardCurve(14)->dataSize()), 0);
    QCOMPARE(int(w->findChild<ChartPanel*>()->reportBoardCurve(0)->dataSize()), 0);
    QCOMPARE(int(w->findChild<ChartPanel*>()->reportBottomCurve(14)->dataSize()), 0);
}

void MainWindowTest::cellsEnabledWhateverStepCount()
{
    t.load(sampleSteps().mid(0, 2));
    profileEditor()->setStepCellsEnabled(true);
    // The loop runs to kStepTableRows, so the rows past the two steps must follow the enabled
    // state too.
    for (int row = kFirstStepRow; row < kStepTableRows; ++row)
        for (int c = StepCol::BottomMode; c < StepCol::Count; ++c)
            QVERIFY(t.table()->cellWidget(row, c)->isEnabled());
    profileEditor()->setStepCellsEnabled(false);
    for (int row = kFirstStepRow; row < kStepTableRows; ++row)
        for (int c = StepCol::BottomMode; c < StepCol::Count; ++c)
            QVERIFY(!t.table()->cellWidget(row, c)->isEnabled());
    // Enabling or disabling the cells must leave the step count unchanged.
    QCOMPARE(int(profileEditor()->profile()->stepCount), 2);
}

// Whatever order the operator clicks in, the step count stays within 1..15 (0 only before a
// new profile), rows past the last step stay reset and the model matches the table.
void MainWindowTest::randomClicksKeepTableConsistent()
{
    // A fixed seed makes the 400 clicks the same on every run, so a failing click number can be
    // reproduced.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 400; ++i) {
        // bounded(-1, 18) gives -1..17: -1 clears the current cell, and 17 lies past the last of
        // the 17 table rows.
        const int row = random.bounded(-1, 18);
        t.table()->setCurrentCell(row, int(random.bounded(0, 15)));
        // Out of five outcomes, 0 and 1 insert (twice as often as remove), 2 removes, 3 changes a
        // mode choice, and 4 starts a new profile one time in ten.
        switch (random.bounded(5)) {
        case 0:
        case 1:
            QVERIFY(QMetaObject::invokeMethod(w, "AddRow"));
            break;
        case 2:
            QVERIFY(QMetaObject::invokeMethod(w, "ClearRow"));
            break;
        case 3: {
            // The bound stays at least 1, because the generator's bounded() must not be given 0
            // when the step count is 0.
            const int n = qMax(1, int(profileEditor()->profile()->stepCount));
            const int r = kFirstStepRow + int(random.bounded(n));
            QComboBox* box = t.combo(r, random.bounded(2) ? StepCol::BottomMode : StepCol::TopMode);
            box->setCurrentIndex(random.bounded(box->count()));
            break;
        }
        default:
            if (random.bounded(10) == 0)
                callSlot(*w, "NewProf");
            break;
        }
        const int n = profileEditor()->profile()->stepCount;
        QVERIFY2(n >= 1 && n <= kMaxSteps, qPrintable(QStringLiteral("click %1").arg(i)));
        t.checkRowsBeyondCount();
        // A failing compare inside a helper returns only from that helper, so the failure is
        // caught here and the loop stops, reporting the click number.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("click %1").arg(i)));
        // The table shows exactly what it gives the model.
        const Steps shown = t.readBack();
        QCOMPARE(describe(t.shown()), describe(shown));
        // refreshTable rewrites the cells from the model, so reading back the same steps
        // afterwards shows that the model held exactly what the table showed.
        profileEditor()->profile()->refreshTable();
        QCOMPARE(describe(t.readBack()), describe(shown));
    }
}

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_steprows.moc"
