// Following a running profile in recorder and soldering modes, against the simulated station.
#include "simprofiles.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "profilebuilders.h"
#include "testmain.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>

namespace
{

// Two steps of 60 s and 90 s, bottom heater on the bottom sensor.
StationProfile runningProfile()
{
    // Slot 0, named RUN-1.
    const ProfileData data = profileOf({makeStep(BottomTemp, 150, 20, Off, 0, 0, 0, 0, 60),
                                        makeStep(BottomTemp, 220, 10, Off, 0, 0, 0, 0, 90)});
    return stationProfileOf(0, QStringLiteral("RUN-1"), data);
}

} // namespace

// Each slot drives the window through its modes while the station model reports the run states set
// by reportRun.
class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

    void enterMode(const QString& mode)
    {
        // Any other text, the empty one included, leaves the window in no mode.
        if (mode == QLatin1String("registrator"))
            ui->registrator->trigger();
        else if (mode == QLatin1String("paika"))
            ui->paika->trigger();
    }

    // The station reports this run state until the next call.
    void reportRun(int statusBits, int timeWord)
    {
        // The override applies to each status reply until the next call replaces it.
        StatusOverride fields;
        fields.statusBits = statusBits;
        fields.timeWord = timeWord;
        model().setStatusOverride(fields);
    }

    int timeLeftQueries() const
    {
        int n = 0;
        // Counts only the variable reads whose byte 2 asks for the step's time left.
        for (const QByteArray& r : requests(Cmd::ReadVar))
            n += quint8(r[2]) == StationVar::StepTimeLeft ? 1 : 0;
        return n;
    }

    bool portMenuEnabled() const
    {
        // The port menu counts as enabled only when both the menu widget and its action are.
        return ui->com_port->isEnabled() && ui->com_port->menuAction()->isEnabled();
    }

private slots:
    void init()
    {
        QVERIFY2(startConnected(), qPrintable(errorString()));
        // Set after connecting, so the first poll of each test finds RUN-1 in working memory.
        model().setWorkingProfile(runningProfile());
    }
    void cleanup() { stop(); }

    void runningStepIsHighlighted_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("statusBits");
        QTest::addColumn<int>("cyanRow"); // 0: nothing highlighted, nothing recorded
        // In the status bits the low nibble is the step number and bit 0x40 is set while the
        // step's time counts; a step's row is its number plus one, so step 3 lights row 4 and step
        // 15 lights row 16.
        QTest::newRow("recorder, step 3") << "registrator" << 0x43 << 4;
        QTest::newRow("recorder, step 1") << "registrator" << 0x41 << 2;
        QTest::newRow("recorder, step 15") << "registrator" << 0x4F << 16;
        QTest::newRow("soldering, step 3") << "paika" << 0x43 << 4;
        QTest::newRow("no mode") << "" << 0x43 << 0;
    }

    void runningStepIsHighlighted()
    {
        QFETCH(QString, mode);
        QFETCH(int, statusBits);
        QFETCH(int, cyanRow);
        QTableWidget* table = ui->tableWidget;
        enterMode(mode);
        // The step before step n was on row n, which is the step number itself.
        const int previousRow = (statusBits & 0x0F);
        // As left by the step before.
        w->findChild<RunControlPanel*>()->setRowHighlight(previousRow, true);
        reportRun(statusBits, 20);

        QVERIFY(tick());

        if (cyanRow == 0) {
            // Rows 0 and 1 are the header, and the row lit by hand is left out of the check.
            for (int row = 2; row < table->rowCount(); ++row)
                QVERIFY(row == previousRow || backgroundOf(table, row) != QColor(Qt::cyan));
            QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, 0);
            return;
        }
        QCOMPARE(backgroundOf(table, cyanRow), QColor(Qt::cyan));
        if (table->item(previousRow, 0)) // step 1's previous row is under the merged header
            QCOMPARE(backgroundOf(table, previousRow), QColor(Qt::white));
        QCOMPARE(runMonitorOf(*w).highlightRow(), cyanRow);
        // activeStepIndex counts from 0, one less than the reported step.
        QCOMPARE(runMonitorOf(*w).activeStepIndex(), (statusBits & 0x0F) - 1);
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, 1);
    }

    void recorderReadsRunningProfileOnce()
    {
        enterMode(QStringLiteral("registrator"));
        // A report path set beforehand shows whether following a run clears it.
        w->findChild<RunRecording*>()->setOpenedReportPath(QStringLiteral("old.csv"));
        reportRun(0x41, 0);
        model().clearRequestLog();

        QVERIFY(tick());

        // Reads the header and the two steps its count names, blocks 0 to 2.
        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), (QVector<int>{0, 1, 2}));
        QCOMPARE(profileEditor()->profileNameEdit()->text(), QStringLiteral("RUN-1"));
        QCOMPARE(int(profileEditor()->profile()->stepCount), 2);
        QTableWidget* table = ui->tableWidget;
        // Column 11 holds the step durations, 60 and 90 s.
        QCOMPARE(qobject_cast<QDoubleSpinBox*>(table->cellWidget(2, 11))->value(), 60.0);
        QCOMPARE(qobject_cast<QDoubleSpinBox*>(table->cellWidget(3, 11))->value(), 90.0);
        // The table is locked while the run is followed.
        QVERIFY(!table->cellWidget(2, 1)->isEnabled());
        QVERIFY(w->findChild<RunRecording*>()->openedReportPath().isEmpty());
        QVERIFY(!portMenuEnabled());

        // Later samples of the same run read nothing back.
        reportRun(0x41, 4);
        model().clearRequestLog();
        QVERIFY(tick());
        QVERIFY(requests(Cmd::ReadBlock).isEmpty());
        // The second sample is added to the first, and nothing is read back.
        QCOMPARE(w->findChild<RunRecording*>()->live().sampleCount, 2);
    }

    // The read-back goes on past a step that does not arrive; a header count of 16 or more
    // reads no step at all.
    void recorderReadBackSkipsFailedSteps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("failAfter"); // sound replies before the lost one; -1: none
        QTest::addColumn<QVector<int>>("blocks");
        // Replies: status, header, step 1, step 2 (lost), step 3.
        QTest::newRow("step 2 lost") << 3 << 3 << QVector<int>{0, 1, 2, 3};
        QTest::newRow("count 16") << 16 << -1 << QVector<int>{0};
        QTest::newRow("count 255") << 255 << -1 << QVector<int>{0};
    }

    void recorderReadBackSkipsFailedSteps()
    {
        QFETCH(int, count);
        QFETCH(int, failAfter);
        QFETCH(QVector<int>, blocks);
        const ProfileData data = profileOf({makeStep(BottomTemp, 150, 20, Off, 0, 0, 0, 0, 60),
                                            makeStep(BottomTemp, 220, 10, Off, 0, 0, 0, 0, 90),
                                            makeStep(Off, 0, 0, Off, 0, 0, 1, 0, 30)});
        StationProfile sp = stationProfileOf(0, QStringLiteral("RUN-3"), data);
        // Only the count byte changes; the steps stay those of the three-step profile.
        sp.header[0] = quint8(count);
        model().setWorkingProfile(sp);
        enterMode(QStringLiteral("registrator"));
        reportRun(0x01, 0);
        model().clearRequestLog();
        // One silent reply follows failAfter answered ones.
        if (failAfter >= 0)
            model().setFault(Fault::Silence, 1, failAfter);

        tick();

        // A count of 16 or 255 stops the read after the header.
        QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), blocks);
        if (failAfter >= 0) {
            // Step 1 went with the fall-back at the lost reply; step 3 came after it.
            QCOMPARE(int(profileEditor()->profile()->stepCount), 3);
            // Step 3's duration of 30 and fan of 1 show that it was read after the loss.
            QCOMPARE(int(profileEditor()->profile()->steps[2].duration), 30);
            QCOMPARE(int(profileEditor()->profile()->steps[2].fan), 1);
        }
    }

    void recorderKeepsTimeSpentInStep_data()
    {
        QTest::addColumn<int>("statusBits");
        QTest::addColumn<int>("timeLeft");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("queries");
        // Time spent is the step's duration minus the time left: 60 − 45 = 15, 90 − 30 = 60, and
        // 60 − 75 = −15 is kept as it is; with 0x01 the time is not counting, so no query is made
        // and the time spent is 0.
        QTest::newRow("step 1 counting") << 0x41 << 45 << 15 << 1;
        QTest::newRow("step 2 counting") << 0x42 << 30 << 60 << 1;
        QTest::newRow("more left than the step lasts") << 0x41 << 75 << -15 << 1;
        QTest::newRow("waiting for the setpoint") << 0x01 << 45 << 0 << 0;
    }

    void recorderKeepsTimeSpentInStep()
    {
        QFETCH(int, statusBits);
        QFETCH(int, timeLeft);
        QFETCH(int, elapsed);
        QFETCH(int, queries);
        enterMode(QStringLiteral("registrator"));
        model().setVariable(StationVar::StepTimeLeft, quint16(timeLeft));
        // 99 is set first so that a value left untouched would show.
        runMonitorOf(*w).setStepElapsed(99);
        reportRun(statusBits, 0);
        model().clearRequestLog();

        QVERIFY(tick());

        QCOMPARE(runMonitorOf(*w).stepElapsed(), elapsed);
        QCOMPARE(timeLeftQueries(), queries);
    }

    // The link comes back while the station runs: the recorder reads the running profile
    // again; soldering reads nothing back (its profile is the one the program loaded), so the
    // station gets its polls and the list check only.
    void linkBackDuringRunReadsBackInRecorderOnly_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("readsBack");
        QTest::newRow("soldering") << "paika" << false;
        QTest::newRow("recorder") << "registrator" << true;
    }

    void linkBackDuringRunReadsBackInRecorderOnly()
    {
        QFETCH(QString, mode);
        QFETCH(bool, readsBack);
        enterMode(mode);
        reportRun(0x41, 2);
        // Two running polls come first, so the run is being followed before the link goes.
        QVERIFY(tick());
        reportRun(0x41, 4);
        QVERIFY(tick());

        model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        // The poll fails and the link is counted as down.
        QVERIFY(!tick());
        QCOMPARE(w->linkSupervision().linkUp, 0);
        model().clearFaults();
        model().clearRequestLog();
        reportRun(0x41, 8);
        // Two answered polls bring the link back while the run still counts.
        QVERIFY(tick());
        reportRun(0x41, 10);
        QVERIFY(tick());
        QCOMPARE(w->linkSupervision().linkUp, 1);
        QVERIFY(runMonitorOf(*w).busy());

        if (readsBack) {
            QCOMPARE(firstPayloadBytes(Cmd::ReadBlock), (QVector<int>{0, 1, 2}));
        } else {
            QVERIFY(requests(Cmd::ReadBlock).isEmpty());
            // In soldering, none of the commands that choose, write, store, create, delete or run
            // a profile goes out.
            for (quint8 cmd : {Cmd::SelectStored, Cmd::WriteBlock, Cmd::Store, Cmd::NewSlot,
                               Cmd::Delete, Cmd::RunControl})
                QVERIFY(requests(cmd).isEmpty());
        }
    }

    void solderingLocksAndUnlocksOnce()
    {
        enterMode(QStringLiteral("paika"));
        // Enabled beforehand so the lock can be seen taking them away.
        ui->Save_File->setEnabled(true);
        ui->SaveAS_File->setEnabled(true);
        ui->PlayStop->setEnabled(true);
        ui->PlayStop->setChecked(true);
        const QList<QAction*> locked = {ui->Open,       ui->Save_File, ui->SaveAS_File,
                                        ui->Open_graph, ui->exit,      ui->paika};

        // The first running poll locks the file commands, exit, the mode switch, the station list
        // and the port menu, and shows Stop.
        reportRun(0x41, 2);
        QVERIFY(tick());
        for (QAction* action : locked)
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(!ui->tableProf->isEnabled());
        QVERIFY(!portMenuEnabled());
        QVERIFY(sameIcon(ui->PlayStop->icon(), QStringLiteral(":/images/Stop.png")));

        // The first idle poll gives them back, except Open_graph, and unchecks PlayStop.
        reportRun(0x00, 0);
        QVERIFY(tick());
        for (QAction* action : {ui->Open, ui->Save_File, ui->SaveAS_File, ui->exit, ui->paika})
            QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY(!ui->Open_graph->isEnabled()); // soldering mode keeps it off
        QVERIFY(ui->tableProf->isEnabled());
        QVERIFY(portMenuEnabled());
        QVERIFY(!ui->PlayStop->isChecked());
        QVERIFY(sameIcon(ui->PlayStop->icon(), QStringLiteral(":/images/Play.png")));

        // Only the first idle poll unlocks: later ones leave the commands alone.
        ui->Open->setEnabled(false);
        ui->exit->setEnabled(false);
        ui->PlayStop->setChecked(true);
        QVERIFY(tick());
        QVERIFY(!ui->Open->isEnabled());
        QVERIFY(!ui->exit->isEnabled());
        QVERIFY(ui->PlayStop->isChecked());
    }

    void recorderLocksOnlyThePortMenuOnce()
    {
        enterMode(QStringLiteral("registrator"));
        // Recorder mode leaves Open as it found it while a run is followed.
        const bool openBefore = ui->Open->isEnabled();

        reportRun(0x41, 2);
        QVERIFY(tick());
        QVERIFY(!portMenuEnabled());
        QCOMPARE(ui->Open->isEnabled(), openBefore);
        QVERIFY(ui->exit->isEnabled());

        reportRun(0x00, 0);
        QVERIFY(tick());
        QVERIFY(portMenuEnabled());

        // A second idle poll does not enable the port menu again.
        ui->com_port->setEnabled(false);
        QVERIFY(tick());
        QVERIFY(!ui->com_port->isEnabled());
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_runmonitor.moc"
