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
// R read the running profile, T ask the time left, Z zero the elapsed time, S setpoints and
// overlay, P replot, ! stop icon again. Polls are separated by "|". The recording counts its
// samples from 1 at the first running poll after an idle one; staleAt marks the poll at which
// the running profile is stale (after the link came back).
QString follow(RunMonitor::Mode mode, const QList<int>& polls, int staleAt)
{
    const RunMonitor monitor(mode);
    bool busy = false;
    int highlightRow = 0;
    int sampleCount = 0;
    QStringList trace;
    for (int i = 0; i < polls.size(); ++i) {
        const StatusReply status = statusOf(polls[i]);
        const RunMonitor::Poll poll = monitor.onStatus(status, busy, highlightRow);
        QString t;
        if (poll.unlock) {
            busy = false;
            t += QLatin1Char('U');
        }
        if (!poll.running) {
            sampleCount = 0;
            if (poll.clearRow >= 0)
                t += QStringLiteral("W%1").arg(poll.clearRow);
            trace << t;
            continue;
        }
        busy = true;
        highlightRow = poll.highlightRow;
        if (poll.lock)
            t += QLatin1Char('L');
        t += QStringLiteral("H%1W%2").arg(poll.highlightRow).arg(poll.clearRow);
        if (poll.appendSample) {
            ++sampleCount;
            t += QLatin1Char('A');
        }
        const RunMonitor::AfterSample next = monitor.afterSample(status, sampleCount, i == staleAt);
        t += next.forgetOpenedReport ? "F" : "";
        t += next.readRunningProfile ? "R" : "";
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

} // namespace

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
            << QString("|LH2W1AS!|LH2W1A!|LH3W2ASP|LH3W2A!|UW3|");
        QTest::newRow("soldering: the link came back during the run")
            << true << QList<int>{0x41, 0x41} << 1 << QString("LH2W1AS!|LH2W1ARS!");
        QTest::newRow("soldering: step 15")
            << true << QList<int>{0x4F, 0} << -1 << QString("LH16W15AS!|UW16");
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
