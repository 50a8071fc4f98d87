/*
 * Checks the status-bar texts a run produces: the m:ss clock, the progress line for each step with
 * an optional step count and time left, and how a run's end is judged finished, stopped or link
 * lost and then worded. Each data function supplies rows that its matching slot compares against
 * the free functions, with no window or station involved.
 */
#include "station/runprogress.h"

#include <QtTest>

class RunProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void clock_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "0:00";
        QTest::newRow("seconds padded") << 5 << "0:05";
        QTest::newRow("minute") << 60 << "1:00";
        QTest::newRow("minutes") << 760 << "12:40";
        // 7500 s reads as 125:00, so minutes are never folded into hours and the minute field
        // grows past 59.
        QTest::newRow("past an hour") << 7500 << "125:00";
        // Negative seconds show as 0:00, with no minus sign.
        QTest::newRow("negative") << -3 << "0:00";
    }

    void clock()
    {
        QFETCH(int, seconds);
        QTEST(clockText(seconds), "text");
    }

    void progress_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("text");
        // A left value of -1 means no step time is known, so the "до конца шага" part is dropped;
        // 65 s reads as 1:05.
        QTest::newRow("soldering") << 3 << 5 << 65 << -1 << "Шаг 3 из 5, 1:05";
        QTest::newRow("recorder, timer counting")
            << 1 << 3 << 5 << 45 << "Шаг 1 из 3, 0:05, до конца шага 0:45";
        QTest::newRow("last second of the step")
            << 2 << 3 << 125 << 0 << "Шаг 2 из 3, 2:05, до конца шага 0:00";
        // A count of 0, or one below the current step as in the next row, drops "из N", so the
        // line never shows a step beyond its count.
        QTest::newRow("count not read back") << 3 << 0 << 10 << -1 << "Шаг 3, 0:10";
        QTest::newRow("count below the step") << 4 << 3 << 10 << -1 << "Шаг 4, 0:10";
    }

    void progress()
    {
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(int, run);
        QFETCH(int, left);
        QTEST(runProgressText(step, count, run, left), "text");
    }

    // 185 s is 3 minutes 5 seconds, hence 3:05.
    void finished() { QCOMPARE(runFinishedText(185), QStringLiteral("Профиль выполнен за 3:05")); }

    // Only a run seen at its last step, not stopped and with the link up, is "выполнен".
    void runEnd_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        // The enum values go into the rows as plain ints, and runEnd compares int(runEndOf(run))
        // against them.
        const int finished = int(RunEnd::Finished);
        const int stopped = int(RunEnd::Stopped);
        const int lost = int(RunEnd::LinkLost);
        QTest::newRow("last step")
            << 4 << 4 << 185 << false << false << finished << "Профиль выполнен за 3:05";
        QTest::newRow("stopped by the operator")
            << 1 << 4 << 8 << true << false << stopped << "Процесс остановлен на шаге 1 из 4, 0:08";
        QTest::newRow("stopped in the last step") << 4 << 4 << 70 << true << false << stopped
                                                  << "Процесс остановлен на шаге 4 из 4, 1:10";
        // A run that ends before its last step counts as stopped even without a stop request; only
        // lastStep equal to stepCount gives Finished.
        QTest::newRow("ended before the last step") << 2 << 4 << 30 << false << false << stopped
                                                    << "Процесс остановлен на шаге 2 из 4, 0:30";
        // With a count of 0 there is nothing to compare against, and the run is judged Finished.
        QTest::newRow("count not read back")
            << 3 << 0 << 40 << false << false << finished << "Профиль выполнен за 0:40";
        QTest::newRow("link lost") << 2 << 4 << 4 << false << true << lost
                                   << "Связь прервана на шаге 2 из 4; процесс закончился без связи";
        // A lost link outranks a stop request: the end is LinkLost even with stopAsked set.
        QTest::newRow("link lost after a stop")
            << 1 << 4 << 4 << true << true << lost
            << "Связь прервана на шаге 1 из 4; процесс закончился без связи";
        QTest::newRow("link lost, count not read back")
            << 2 << 0 << 4 << false << true << lost
            << "Связь прервана на шаге 2; процесс закончился без связи";
    }

    void runEnd()
    {
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(int, seconds);
        QFETCH(bool, stop);
        QFETCH(bool, lost);
        RunFacts run;
        run.lastStep = step;
        run.stepCount = count;
        run.runSeconds = seconds;
        run.stopAsked = stop;
        run.linkLost = lost;
        // The verdict and the text both come from the same RunFacts, so each row checks that the
        // wording matches the verdict.
        QTEST(int(runEndOf(run)), "end");
        QTEST(runEndText(run), "text");
    }
};

QTEST_APPLESS_MAIN(RunProgressTest)
#include "tst_runprogress.moc"
