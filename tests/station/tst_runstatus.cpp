// How far a run has got, in the status bar, for a three-step run in recorder and soldering
// modes, and the word that a soldering run is done.
#include "modalanswer.h"
#include "simprofiles.h"
#include "testmain.h"
#include "windowfixture.h"

#include "profile/profile.h"
#include "profilebuilders.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace
{

// Three steps of 60, 90 and 30 s.
ProfileData threeSteps()
{
    return profileOf({simpleStep(BottomTemp, 150, Off, 0, 60),
                      simpleStep(BottomTemp, 220, Off, 0, 90),
                      simpleStep(Off, 0, BoardTemp, 200, 30)});
}

} // namespace

class MainWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

    // The station reports this run state until the next call.
    void reportRun(int statusBits, int seconds)
    {
        StatusOverride fields;
        fields.statusBits = statusBits;
        fields.timeWord = 2 * seconds;
        model().setStatusOverride(fields);
    }

    QString progress() const
    {
        return w->findChild<QLabel*>(QStringLiteral("runProgressLabel"))->text();
    }

    // The controls stay in view; the message label holds `message` (a prefix), none by default.
    void statusBarWidgetsStayVisible(const QString& message = QString())
    {
        for (QWidget* widget : {static_cast<QWidget*>(statusSpacerOf(*w)),
                                static_cast<QWidget*>(profileEditor()->removeRowButton()),
                                static_cast<QWidget*>(profileEditor()->addRowButton()),
                                static_cast<QWidget*>(profileEditor()->profileNameLabel()),
                                static_cast<QWidget*>(profileEditor()->profileNameEdit()),
                                static_cast<QWidget*>(reportStepLabelOf(*w)),
                                static_cast<QWidget*>(reportStepComboOf(*w))})
            QVERIFY(widget->isVisible());
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("runProgressLabel"))->isVisible());
        if (message.isEmpty())
            QVERIFY(w->statusBar()->currentMessage().isEmpty());
        else
            QVERIFY2(w->statusBar()->currentMessage().startsWith(message),
                     qPrintable(w->statusBar()->currentMessage()));
    }

private slots:
    void init()
    {
        QVERIFY2(startConnected(), qPrintable(errorString()));
        model().setWorkingProfile(stationProfileOf(0, QStringLiteral("THREE"), threeSteps()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() { stop(); }

    void nothingShownWithoutARun()
    {
        QVERIFY(progress().isEmpty());
        ui->paika->trigger();
        QVERIFY(tick());
        QVERIFY(progress().isEmpty());
    }

    void recorderRun_data()
    {
        QTest::addColumn<int>("statusBits");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("timeLeft"); // what the station says is left in the step
        QTest::addColumn<QString>("text");
        QTest::newRow("step 1, timer counting")
            << 0x41 << 5 << 55 << "Шаг 1 из 3, 0:05, до конца шага 0:55";
        QTest::newRow("step 2, timer counting")
            << 0x42 << 100 << 50 << "Шаг 2 из 3, 1:40, до конца шага 0:50";
        QTest::newRow("step 3, waiting") << 0x03 << 170 << 30 << "Шаг 3 из 3, 2:50";
    }

    void recorderRun()
    {
        QFETCH(int, statusBits);
        QFETCH(int, seconds);
        QFETCH(int, timeLeft);
        ui->registrator->trigger();
        model().setVariable(StationVar::StepTimeLeft, quint16(timeLeft));
        reportRun(statusBits, seconds);
        QVERIFY(tick());
        QCOMPARE(int(profileEditor()->profile()->stepCount), 3); // read back from the station
        QTEST(progress(), "text");
        statusBarWidgetsStayVisible();

        // The run ends: no message for a recorder run, the read-out goes.
        reportRun(0x00, 0);
        QVERIFY(tick());
        QVERIFY(progress().isEmpty());
    }

    void solderingRunAndItsEnd()
    {
        static_cast<ProfileData&>(*profileEditor()->profile()) = threeSteps();
        profileEditor()->profile()->refreshTable();
        ui->paika->trigger();
        const int steps[][2] = {{0x41, 10}, {0x42, 75}, {0x43, 185}};
        const char* texts[] = {"Шаг 1 из 3, 0:10", "Шаг 2 из 3, 1:15", "Шаг 3 из 3, 3:05"};
        for (int i = 0; i < 3; ++i) {
            reportRun(steps[i][0], steps[i][1]);
            QVERIFY(tick());
            QCOMPARE(progress(), QString::fromUtf8(texts[i]));
            // The run began at the first poll's run time before it: the picture's title time.
            QVERIFY(qAbs(w->findChild<RunRecording*>()->runStartedAt().secsTo(
                             QDateTime::currentDateTime()) -
                         10) <= 5);
        }
        statusBarWidgetsStayVisible();

        reportRun(0x00, 0);
        QVERIFY(tick());
        QCOMPARE(progress(), QStringLiteral("Профиль выполнен за 3:05"));
        // The run was kept as a report, and the window says where.
        statusBarWidgetsStayVisible(QStringLiteral("Отчет сохранен: "));
        // The status bar has no room left for a path: the chart says it whole, inside it, with
        // the report's own name readable.
        const auto* note = w->findChild<QLabel*>(QStringLiteral("keptReportNote"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->toolTip(), w->statusBar()->currentMessage());
        QVERIFY2(note->text().startsWith(QStringLiteral("Отчет сохранен: ")) &&
                     note->text().endsWith(QStringLiteral(".csv")),
                 qPrintable(note->text()));
        QVERIFY(note->parentWidget()->rect().contains(note->geometry()));
        QVERIFY(note->fontMetrics().horizontalAdvance(note->text()) <=
                note->contentsRect().width());
        // The report of the run can be saved at once.
        QVERIFY(ui->SaveAS_graph->isEnabled());
        QCOMPARE(w->findChild<RunRecording*>()->live().reportRowCount, 3);

        // Later idle polls leave the word as it is; switching the mode off takes it away.
        QVERIFY(tick());
        QCOMPARE(progress(), QStringLiteral("Профиль выполнен за 3:05"));
        // The run that ended was kept as a report: leaving soldering asks nothing.
        QVERIFY(!recordingOf(*w)->unsaved());
        ui->paika->trigger();
        QVERIFY(tick());
        QVERIFY(progress().isEmpty());
        QVERIFY(!note->isVisible()); // the operator has gone on
    }
};

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_runstatus.moc"
