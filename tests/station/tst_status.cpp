// The status poll and its readouts against the simulated station.
#include "app/mainwindow.h"
#include "runat.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <memory>

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

private:
    // Loads the given fields into the simulated station so its next status answer carries them,
    // then drives one poll; the result is false when the poll fails, as the silence-fault test
    // relies on.
    bool pollWith(const StatusOverride& fields)
    {
        fx->model().setStatusOverride(fields);
        return tick();
    }

private slots:
    void init()
    {
        // Each test gets a fresh simulated station, so faults and overrides from one test never
        // reach the next.
        fx = std::make_unique<SimFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->errorString()));
        makeWindow();
        // Invoked by name through the meta-object system, so Com_1 must stay a slot or an
        // invokable method for this to reach it.
        QMetaObject::invokeMethod(w.get(), "Com_1");
        // The port opens on the station's thread; its poll timer stays still for this test.
        stationThread()->setPolling(false);
        QVERIFY(settle());
        QVERIFY(tick());
        QVERIFY(tick());
        // With the timer stopped, only explicit ticks poll; after settling, two such ticks must be
        // enough to report the link as up.
        QCOMPARE(w->linkSupervision().linkUp, 1);
    }

    void cleanup() { stop(); }

    // The degree sign stays in one column for one-, two- and three-digit values.
    void temperatureTexts_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("bottom");
        // Each row gives the exact label text, spaces included, so the padding before the degree
        // sign shrinks as the number gains digits.
        QTest::newRow("7") << 7 << "Термодатчик:    7    °C"
                           << "Н.нагреватель:  7   °C";
        QTest::newRow("25") << 25 << "Термодатчик:    25    °C"
                            << "Н.нагреватель:  25   °C";
        QTest::newRow("99") << 99 << "Термодатчик:    99    °C"
                            << "Н.нагреватель:  99   °C";
        QTest::newRow("100") << 100 << "Термодатчик:    100  °C"
                             << "Н.нагреватель:  100 °C";
        QTest::newRow("250") << 250 << "Термодатчик:    250  °C"
                             << "Н.нагреватель:  250 °C";
    }

    void temperatureTexts()
    {
        QFETCH(int, degrees);
        QFETCH(QString, board);
        QFETCH(QString, bottom);
        StatusOverride fields;
        fields.boardTemp = degrees;
        // The other sensor gets 300 minus the value, which differs from it in every row (7 gives
        // 293), so a label showing the wrong field would fail.
        fields.bottomTemp = 300 - degrees;
        QVERIFY(pollWith(fields));
        QCOMPARE(ui->Termo_1->text(), board);
        fields.boardTemp = 300 - degrees;
        fields.bottomTemp = degrees;
        QVERIFY(pollWith(fields));
        QCOMPARE(ui->Termo_2->text(), bottom);
    }

    // A level above full power leaves the bar as it was.
    void powerBars_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("percent");
        QTest::newRow("off") << 0 << 0;
        // Rows 1 to 16 match level × 100 / 16 rounded down: 1 gives 6, 15 gives 93.
        QTest::newRow("1") << 1 << 6;
        QTest::newRow("8") << 8 << 50;
        QTest::newRow("15") << 15 << 93;
        QTest::newRow("full") << 16 << 100;
        // 31 is what the baseline level 5 shows (5 × 100 / 16 = 31.25), so these rows check that
        // the bar keeps its earlier value.
        QTest::newRow("17") << 17 << 31;
        QTest::newRow("255") << 255 << 31;
    }

    void powerBars()
    {
        QFETCH(int, level);
        QFETCH(int, percent);
        StatusOverride fields;
        fields.topPower = 5;
        fields.bottomPower = 5;
        // Both bars start at level 5, so a bar the test does not change must still read 31.
        QVERIFY(pollWith(fields));
        QCOMPARE(ui->PwrTop->value(), 31);

        fields.topPower = level;
        QVERIFY(pollWith(fields));
        QCOMPARE(ui->PwrTop->value(), percent);
        QCOMPARE(ui->PwrBot->value(), 31);

        fields.topPower = 5;
        fields.bottomPower = level;
        QVERIFY(pollWith(fields));
        QCOMPARE(ui->PwrTop->value(), 31);
        QCOMPARE(ui->PwrBot->value(), percent);
    }

    void statusBits_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("timeWord");
        QTest::addColumn<QString>("fan");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("runTime");
        // The low four bits give the step (0x8F gives 15), bit 6 the running flag, and bit 7 the
        // fan text. With a nonzero step, the run time is the time word halved and rounded down:
        // 241 gives 120, and 65535 gives 32767. With step 0 the expected run time is 0.
        QTest::newRow("fan on, idle") << 0x80 << 240 << "Вкл." << 0 << 0 << 0;
        QTest::newRow("step 3 counting") << 0x43 << 240 << "Откл." << 3 << 1 << 120;
        QTest::newRow("step 15 waiting, odd half-second")
            << 0x8F << 241 << "Вкл." << 15 << 0 << 120;
        QTest::newRow("longest run") << 0x41 << 65535 << "Откл." << 1 << 1 << 32767;
        QTest::newRow("bits 4 and 5 only") << 0x30 << 100 << "Откл." << 0 << 0 << 0;
    }

    // In no mode the poll updates the run fields; the idle reset restarts the recording index
    // and the active step.
    void statusBits()
    {
        QFETCH(int, bits);
        QFETCH(int, timeWord);
        QFETCH(QString, fan);
        QFETCH(int, step);
        QFETCH(int, running);
        QFETCH(int, runTime);
        // A nonzero sample count and step index are seeded first, so the test can tell whether the
        // poll resets them or leaves them alone.
        w->findChild<RunRecording*>()->live().sampleCount = 5;
        runAt(runMonitorOf(*w), 4, 77); // step index 3
        StatusOverride fields;
        fields.statusBits = bits;
        fields.timeWord = timeWord;
        QVERIFY(pollWith(fields));
        QCOMPARE(ui->Stat_7->text(), fan);
        QCOMPARE(runMonitorOf(*w).currentStep(), step);
        QCOMPARE(runMonitorOf(*w).stepRunning(), running);
        QCOMPARE(runMonitorOf(*w).runTime(), runTime);
        // Only the step-0 rows expect the count to drop back to 1 and the active step to 0.
        // Otherwise the seeded 5 and 3 must survive the poll.
        QCOMPARE(w->findChild<RunRecording*>()->live().sampleCount, step == 0 ? 1 : 5);
        QCOMPARE(runMonitorOf(*w).activeStepIndex(), step == 0 ? 0 : 3);
    }

    void failedPollKeepsReadouts()
    {
        StatusOverride fields;
        fields.boardTemp = 150;
        fields.bottomTemp = 42;
        fields.topPower = 8;
        fields.bottomPower = 4;
        // 0xC2 sets step 2 and the running bit, and time word 60 gives a run time of 30; the last
        // checks expect these values to still be there.
        fields.statusBits = 0xC2;
        fields.timeWord = 60;
        QVERIFY(pollWith(fields));
        // The first failure falls back, which resets the readouts; a failed poll itself
        // changes none of them.
        fx->model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        QVERIFY(!tick());
        // Marker values are written after the fallback has reset the readouts, so any write made
        // by the second failed poll would show.
        for (QLabel* label : {ui->Termo_1, ui->Termo_2, ui->Stat_7})
            label->setText(QStringLiteral("mark"));
        ui->PwrTop->setValue(50);
        ui->PwrBot->setValue(25);
        fx->model().clearStatusOverride();
        QVERIFY(!tick());
        for (QLabel* label : {ui->Termo_1, ui->Termo_2, ui->Stat_7})
            QCOMPARE(label->text(), QStringLiteral("mark"));
        QCOMPARE(ui->PwrTop->value(), 50);
        QCOMPARE(ui->PwrBot->value(), 25);
        QCOMPARE(runMonitorOf(*w).currentStep(), 2);
        QCOMPARE(runMonitorOf(*w).runTime(), 30);
    }

    // A profile read from the station unlocks the file and store commands once, by mode.
    void stationProfileLoaded_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("storeEnabled");
        QTest::addColumn<bool>("filesEnabled");
        QTest::addColumn<bool>("reportPathKept");
        QTest::addColumn<int>("flagAfter");
        QTest::newRow("editor") << "redaktor" << true << true << false << 0;
        QTest::newRow("soldering") << "paika" << false << true << true << 0;
        QTest::newRow("no mode") << QString() << false << false << true << 1;
    }

    void stationProfileLoaded()
    {
        QFETCH(QString, mode);
        QFETCH(bool, storeEnabled);
        QFETCH(bool, filesEnabled);
        QFETCH(bool, reportPathKept);
        QFETCH(int, flagAfter);
        // Each mode is the object name of a checkable action. The empty row checks none, which
        // leaves no mode selected.
        if (!mode.isEmpty())
            w->findChild<QAction*>(mode)->setChecked(true);
        // A stored profile read into the editor: the next tick's list check follows it up.
        QVERIFY(readProfToBlock(*w, 1, 1));
        QVERIFY(settle());
        QVERIFY(stationList()->stationProfileLoaded());
        // All four actions are disabled first, so any that are enabled afterwards were enabled by
        // this tick.
        for (QAction* action : {ui->save_prof, ui->remove_prof, ui->SaveAS_File, ui->Save_File})
            action->setEnabled(false);
        // A saved report path is set so the test can see whether the tick clears it. Only editor
        // mode expects it cleared.
        w->findChild<RunRecording*>()->setSavedReportPath(QStringLiteral("run.csv"));

        QVERIFY(tick());
        QCOMPARE(ui->save_prof->isEnabled(), storeEnabled);
        QCOMPARE(ui->remove_prof->isEnabled(), storeEnabled);
        QCOMPARE(ui->SaveAS_File->isEnabled(), filesEnabled);
        QCOMPARE(ui->Save_File->isEnabled(), filesEnabled);
        QCOMPARE(w->findChild<RunRecording*>()->savedReportPath().isEmpty(), !reportPathKept);
        // The loaded-profile flag is cleared in both modes but stays set when no mode is chosen,
        // so the follow-up can still happen later.
        QCOMPARE(int(stationList()->stationProfileLoaded()), flagAfter);
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_status.moc"
