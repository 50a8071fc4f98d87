#include "station/runmonitor.h"

#include <QtTest>

namespace
{

StatusReply statusOf(int statusBits)
{
    StatusReply status;
    status.statusBits = quint8(statusBits);
    return status;
}

// Follows a sequence of status bytes as the window does and writes what it is told per poll:
// U unlock, L lock, Hr highlight row r, Wr whiten row r, A append, F forget the opened report,
// R read the running profile, K keep the profile the run began with, B show the kept one again,
// T ask the time left, Z zero the elapsed time, S setpoints and overlay, P replot, ! stop icon
// again. Polls are separated by "|". The recording counts its
// samples from 1 at the first running poll after an idle one; staleAt marks the poll at which
// the running profile is stale (after the link came back).
QString follow(RunMonitor::Mode mode, const QList<int>& polls, int staleAt)
{
    RunMonitor monitor;
    int sampleCount = 0;
    QStringList trace;
    for (int i = 0; i < polls.size(); ++i) {
        const StatusReply status = statusOf(polls[i]);
        if (i == staleAt)
            monitor.setRunningProfileStale(true);
        const RunMonitor::Poll poll = monitor.onStatus(status, mode);
        QString t;
        if (poll.unlock)
            t += QLatin1Char('U');
        if (!poll.running) {
            sampleCount = 0;
            if (poll.clearRow >= 0)
                t += QStringLiteral("W%1").arg(poll.clearRow);
            trace << t;
            continue;
        }
        if (poll.lock)
            t += QLatin1Char('L');
        t += QStringLiteral("H%1W%2").arg(poll.highlightRow).arg(poll.clearRow);
        if (poll.appendSample) {
            ++sampleCount;
            t += QLatin1Char('A');
        }
        const RunMonitor::AfterSample next = monitor.afterSample(status, sampleCount);
        // The window reads the running profile back, or shows the kept one, when told, which
        // makes it current again.
        if (next.readRunningProfile || next.showKeptProfile)
            monitor.setRunningProfileStale(false);
        t += next.forgetOpenedReport ? "F" : "";
        t += next.readRunningProfile ? "R" : "";
        t += next.keepRunProfile ? "K" : "";
        t += next.showKeptProfile ? "B" : "";
        t += next.askStepTimeLeft ? "T" : "";
        t += next.resetStepElapsed ? "Z" : "";
        // The setpoints always go with a drawing, so a report never lags the chart.
        if (next.recordSetpoints != next.drawOverlay)
            return QStringLiteral("setpoints without drawing at poll %1").arg(i);
        t += next.drawOverlay ? "S" : "";
        t += next.replot ? "P" : "";
        t += next.showStopAgain ? "!" : "";
        trace << t;
    }
    return trace.join(QLatin1Char('|'));
}

StatusReply statusAt(int statusBits, int timeWord)
{
    StatusReply status = statusOf(statusBits);
    status.timeWord = quint16(timeWord);
    return status;
}

// One poll of a sequence: its status, the mode that follows it ('r' recorder, 'p' soldering,
// 'e' none: the editor), and the elapsed time the recorder's time-left query gives, if any.
struct Step {
    int statusBits;
    int timeWord;
    char mode;
    int elapsedGiven = -1;
};

// The run fields after each poll: run time, step, step timer, active step index, elapsed time
// in the step, last highlighted row, the recorder's and soldering's latches ("r", "p").
QString fields(const QList<Step>& steps)
{
    RunMonitor monitor;
    QStringList trace;
    for (const Step& step : steps) {
        std::optional<RunMonitor::Mode> mode;
        if (step.mode == 'r')
            mode = RunMonitor::Mode::Registrator;
        else if (step.mode == 'p')
            mode = RunMonitor::Mode::Paika;
        monitor.onStatus(statusAt(step.statusBits, step.timeWord), mode);
        if (step.elapsedGiven >= 0)
            monitor.setStepElapsed(step.elapsedGiven);
        QString latches;
        latches += monitor.busy(RunMonitor::Mode::Registrator) ? "r" : "";
        latches += monitor.busy(RunMonitor::Mode::Paika) ? "p" : "";
        trace << QStringLiteral("t%1 s%2%3 i%4 e%5 h%6 %7")
                     .arg(monitor.runTime())
                     .arg(monitor.currentStep())
                     .arg(monitor.stepRunning() ? "+" : "")
                     .arg(monitor.activeStepIndex())
                     .arg(monitor.stepElapsed())
                     .arg(monitor.highlightRow())
                     .arg(latches)
                     .trimmed();
    }
    return trace.join(QLatin1Char('|'));
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class RunMonitorStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<bool>("paika");
        QTest::addColumn<QList<int>>("polls"); // status bytes: bit 6 step timer, bits 0-3 step
        QTest::addColumn<int>("staleAt");
        QTest::addColumn<QString>("trace");

        QTest::newRow("recorder: idle station")
            << false << QList<int>{0, 0} << -1 << QString("W0|W0");
        QTest::newRow("recorder: a two-step run")
            << false << QList<int>{0, 0x41, 0x41, 0x02, 0x42, 0} << -1
            << QString("W0|LH2W1AFRTS|LH2W1AT|LH3W2AZSP|LH3W2AT|UW3");
        QTest::newRow("recorder: first sample while the timer waits")
            << false << QList<int>{0x03, 0x43} << -1 << QString("LH4W3AFRZSP|LH4W3AT");
        QTest::newRow("recorder: the link came back during the run")
            << false << QList<int>{0x41, 0x41, 0x41} << 1
            << QString("LH2W1AFRTS|LH2W1ARTS|LH2W1AT");
        QTest::newRow("recorder: the latch falls once, rows whiten every idle poll")
            << false << QList<int>{0x45, 0, 0} << -1 << QString("LH6W5AFRTS|UW6|W6");
        QTest::newRow("recorder: a second run starts a new recording")
            << false << QList<int>{0x41, 0, 0x41} << -1 << QString("LH2W1AFRTS|UW2|LH2W1AFRTS");

        QTest::newRow("soldering: idle station leaves the rows alone")
            << true << QList<int>{0, 0} << -1 << QString("|");
        QTest::newRow("soldering: a two-step run")
            << true << QList<int>{0, 0x41, 0x41, 0x02, 0x42, 0, 0} << -1
            << QString("|LH2W1AKS!|LH2W1A!|LH3W2ASP|LH3W2A!|UW3|");
        // Soldering never reads the profile back: it shows the one it kept.
        QTest::newRow("soldering: the link came back during the run")
            << true << QList<int>{0x41, 0x41, 0x41} << 1 << QString("LH2W1AKS!|LH2W1ABS!|LH2W1A!");
        // The run ended while the link was away: the next run keeps its own profile.
        QTest::newRow("soldering: the link came back after the run")
            << true << QList<int>{0x41, 0, 0x41} << 1 << QString("LH2W1AKS!|UW2|LH2W1AKS!");
        QTest::newRow("recorder: the link came back after the run")
            << false << QList<int>{0x41, 0, 0x41, 0x41} << 1
            << QString("LH2W1AFRTS|UW2|LH2W1AFRTS|LH2W1AT");
        QTest::newRow("soldering: step 15")
            << true << QList<int>{0x4F, 0} << -1 << QString("LH16W15AKS!|UW16");
    }

    void sequences()
    {
        QFETCH(bool, paika);
        QFETCH(QList<int>, polls);
        QFETCH(int, staleAt);
        QFETCH(QString, trace);
        QCOMPARE(
            follow(paika ? RunMonitor::Mode::Paika : RunMonitor::Mode::Registrator, polls, staleAt),
            trace);
    }

    // Every poll sets the run fields, followed or not; the step index, the highlighted row and
    // the latch move only with the mode that follows the run, and each mode keeps its own latch.
    void runFields_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("trace");
        QTest::newRow("recorder: run, time left, idle")
            << QList<Step>{{0x41, 20, 'r'}, {0x42, 81, 'r', 15}, {0, 0, 'r'}}
            << QString("t10 s1+ i0 e0 h2 r|t40 s2+ i1 e15 h3 r|t0 s0 i0 e0 h3");
        QTest::newRow("editor: time and step only")
            << QList<Step>{{0x43, 200, 'e'}, {0x03, 202, 'e'}}
            << QString("t100 s3+ i0 e0 h0|t101 s3 i0 e0 h0");
        QTest::newRow("editor keeps the index of the run followed before")
            << QList<Step>{{0x42, 10, 'p'}, {0x43, 20, 'e'}, {0, 0, 'e'}}
            << QString("t5 s2+ i1 e0 h3 p|t10 s3+ i1 e0 h3 p|t0 s0 i0 e0 h3 p");
        QTest::newRow("the recorder's idle poll leaves soldering's latch")
            << QList<Step>{{0x41, 0, 'p'}, {0, 0, 'r'}, {0x41, 2, 'r'}, {0, 0, 'p'}}
            << QString("t0 s1+ i0 e0 h2 p|t0 s0 i0 e0 h2 p|t1 s1+ i0 e0 h2 rp|t0 s0 i0 e0 h2 r");
        QTest::newRow("the longest run time")
            << QList<Step>{{0x4F, 65535, 'r'}} << QString("t32767 s15+ i14 e0 h16 r");
    }

    void runFields()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, trace);
        QCOMPARE(fields(steps), trace);
    }

    void elapsedInStep_data()
    {
        QTest::addColumn<int>("currentStep");
        QTest::addColumn<int>("timeLeft");
        QTest::addColumn<int>("elapsed"); // -1000: none
        QTest::newRow("60 s step, 45 s left") << 2 << 45 << 15;
        QTest::newRow("only the low byte counts") << 2 << 0x012D << 15;
        QTest::newRow("more left than the step lasts") << 2 << 70 << -10;
        QTest::newRow("step 15") << 15 << 5 << 25;
        QTest::newRow("no step") << 0 << 5 << -1000;
        QTest::newRow("past the profile's entries") << 16 << 5 << -1000;
    }

    void elapsedInStep()
    {
        QFETCH(int, currentStep);
        QFETCH(int, timeLeft);
        QFETCH(int, elapsed);
        ProfileData profile;
        profile.stepCount = 2;
        profile.steps[0].duration = 30;
        profile.steps[1].duration = 60;
        profile.steps[14].duration = 30;
        const std::optional<int> got =
            RunMonitor::elapsedInStep(profile, currentStep, quint16(timeLeft));
        QCOMPARE(got.value_or(-1000), elapsed);
    }
};

QTEST_APPLESS_MAIN(RunMonitorStepsTest)
#include "tst_runmonitorsteps.moc"
