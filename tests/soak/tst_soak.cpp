// A recorder run and a soldering run longer than the recording holds, with the station's
// replies damaged every few dozen: the window must fall back and come back on every outage,
// stay inside its buffers, keep the samples of the valid polls and not grow.
#include "app/mainwindow.h"
#include "link/frame.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "simfixture.h"
#include "simprofiles.h"
#include "station/stationthread.h"
#include "testmain.h"
#include "windowfixture.h"

#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>
#include <memory>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

namespace
{

// A fifteen-step profile of 9000 s, longer than the 7599 samples the recording
// holds even with every fault: a regulated first step (the step timer waits for its setpoint),
// then fixed power and standby steps.
ProfileData longProfile()
{
    ProfileData p;
    for (int i = 0; i < kMaxSteps; ++i) {
        ProfileStep& s = p.steps[i];
        if (i == 0) {
            s.bottomMode = BottomTemp;
            s.bottomSetpoint = 120;
            s.bottomRate = 20;
        } else {
            s.bottomMode = i % 2 ? FixedPower : Standby;
            s.bottomSetpoint = i % 2 ? 2500 : 0;
        }
        s.topMode = i % 3 == 1 ? FixedPower : Off;
        s.topSetpoint = i % 3 == 1 ? 1250 : 0;
        s.fan = i == kMaxSteps - 1;
        s.duration = 600;
    }
    p.stepCount = kMaxSteps;
    return p;
}

long vmRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

struct Sample {
    double board = 0;
    double bottom = 0;
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void longRunWithFaults_data();
    void longRunWithFaults();

private:
    // One tick of the station's poll, with the station's clock a second further on (unless the
    // test moved it), and all the window does with it; true when the poll got a valid reply.
    // The tick's end is awaited in an event loop of its own: thousands of ticks, none of them
    // waiting longer than its work.
    static bool tick(SimFixture& fx, MainWindow& w, bool advance = true)
    {
        if (advance)
            fx.model().advance(1000);
        StationThread* const station = w.findChild<StationThread*>();
        bool valid = false;
        bool ended = false;
        QEventLoop loop;
        const auto polled = connect(station, &StationThread::polled,
                                    [&valid](quint64, const std::optional<StatusReply>& status) {
                                        valid = status.has_value();
                                    });
        const auto end = connect(station, &StationThread::tickEnded, &loop, [&] {
            ended = true;
            loop.quit();
        });
        QTimer::singleShot(WindowFixture::kWaitMs, &loop, &QEventLoop::quit);
        station->pollNow();
        if (!ended)
            loop.exec();
        disconnect(polled);
        disconnect(end);
        return ended && settle(w) && valid;
    }

    // Until every request the window asked has come back and been applied.
    static bool settle(MainWindow& w)
    {
        StationThread* const station = w.findChild<StationThread*>();
        return QTest::qWaitFor([station] { return station->pendingRequests() == 0; },
                               WindowFixture::kWaitMs);
    }
};

void MainWindowTest::longRunWithFaults_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("faultEvery"); // replies
    // The recorder reads the station's profile again after every outage (16 more replies), so
    // its faults come further apart to give a like number of outages.
    QTest::newRow("recorder") << QStringLiteral("registrator") << 89;
    QTest::newRow("soldering") << QStringLiteral("paika") << 53;
}

void MainWindowTest::longRunWithFaults()
{
    QFETCH(QString, mode);
    QFETCH(int, faultEvery);
    SimFixtureOptions options; // fast line; the clock moves only when the test moves it
    options.selectPort = true;
    SimFixture fx(options);
    QVERIFY2(fx.isValid(), qPrintable(fx.errorString()));
    const StationProfile stored = stationProfileOf(7, QStringLiteral("Долгий"), longProfile());
    fx.model().setStoredProfiles({stored});

    MainWindow w;
    const FormWidgets ui(&w);
    callSlot(w, "ExchangeOff");
    for (int i = 0; i < 3; ++i)
        QVERIFY(tick(fx, w));
    QCOMPARE(w.linkSupervision().linkUp, 1);

    QAction* modeAction = mode == QLatin1String("paika") ? ui.paika : ui.registrator;
    QVERIFY(modeAction->isEnabled());
    modeAction->trigger();
    QVERIFY(settle(w));
    QVERIFY(modeAction->isChecked());
    if (modeAction == ui.paika) {
        // The operator picks the stored profile and starts it from the window.
        QVERIFY(readProfToBlock(w, 1, 1));
        QVERIFY(settle(w));
        QCOMPARE(int(w.findChild<ProfileEditor*>()->profile()->stepCount), kMaxSteps);
        QVERIFY(ui.PlayStop->isEnabled());
        ui.PlayStop->trigger();
        QVERIFY(settle(w));
    } else {
        // The station is started on its own front panel; the recorder follows it.
        fx.model().setWorkingProfile(stored);
        fx.model().startRun();
    }
    QVERIFY(fx.model().isRunning());

    const Fault kinds[] = {Fault::Silence, Fault::BadCrc, Fault::Short, Fault::Oversize,
                           Fault::Extra};
    const int kKindTicks = 1500; // ticks before the next kind of fault
    const int kMaxTicks = 11000; // the run ends after about 9100 s
    const long rssStart = vmRssKb();

    QHash<int, Sample> validSamples; // by run second, as the station sent them
    int outages = 0;
    int recoveries = 0;
    int stopMissing = 0; // soldering-run polls after a recovery without the Stop command
    int unlocked = 0;    // soldering-run polls after a recovery with mode and file commands open
    int ticksDown = 0;
    int ticks = 0;
    bool wasUp = true;
    while (ticks < kMaxTicks && fx.model().isRunning()) {
        if (ticks % kKindTicks == 0)
            fx.model().setFaultEvery(kinds[(ticks / kKindTicks) % 5], faultEvery);
        const StationStatus next = [&] {
            fx.model().advance(1000);
            return fx.model().status();
        }();
        const bool ok = tick(fx, w, false);
        ++ticks;
        if (ok && next.currentStep() != 0)
            validSamples.insert(next.runSeconds(),
                                {double(next.boardTemp), double(next.bottomTemp)});

        QVERIFY(w.findChild<RunRecording*>()->live().sampleCount >= 1 &&
                w.findChild<RunRecording*>()->live().sampleCount <= kMaxSample);
        QVERIFY(w.findChild<RunRecording*>()->live().reportRowCount <= kMaxSample);
        // The label tells an outage even when a later exchange of the same poll succeeded:
        // it turns to "Не подключена" at every failure and back only when the mode returns.
        const bool up = ui.lCountError->text() == QStringLiteral("Подключена");
        if (wasUp && !up) {
            ++outages;
            QCOMPARE(ui.lCountError->text(), QStringLiteral("Не подключена"));
            QVERIFY(!modeAction->isEnabled()); // fell back to the offline editor
        }
        if (!wasUp && up) {
            ++recoveries;
            QVERIFY(modeAction->isChecked()); // the chosen mode is back
        }
        if (up && runMonitorOf(w).busy(RunMonitor::Mode::Paika)) {
            stopMissing += wasUp && !ui.PlayStop->isEnabled();
            unlocked += ui.paika->isEnabled() || ui.Open->isEnabled();
        }
        ticksDown = up ? 0 : ticksDown + 1;
        QVERIFY2(ticksDown < 5, "the link did not come back after an outage");
        wasUp = up;
        if (ticks % 1000 == 0)
            fx.model().clearRequestLog();
    }
    fx.model().clearFaults();
    // A few clean polls: the window sees the station idle and leaves the run.
    for (int i = 0; i < 3; ++i)
        QVERIFY(tick(fx, w));
    const long rssEnd = vmRssKb();
    qInfo("%s: %d polls, %d outages, %d recoveries, %d valid samples, VmRSS %ld kB -> %ld kB",
          qPrintable(mode), ticks, outages, recoveries, int(validSamples.size()), rssStart, rssEnd);
    qInfo("diagnostics log: %d lines", connectionDialog(w)->textBrowser->document()->blockCount());
    if (modeAction == ui.paika)
        qInfo("soldering run: %d polls without the Stop command, %d with the commands unlocked",
              stopMissing, unlocked);

    QVERIFY2(!fx.model().isRunning(), "the run did not end");
    QVERIFY(outages > 100);
    QCOMPARE(recoveries, outages);
    QCOMPARE(w.linkSupervision().linkUp, 1);
    QVERIFY(modeAction->isChecked() && modeAction->isEnabled());
    QVERIFY(validSamples.size() > kMaxSample);

    // The operator can stop the run from the window at any time, and cannot change the mode or
    // open a file while it runs.
    QCOMPARE(stopMissing, 0);
    QCOMPARE(unlocked, 0);

    // Every entry of the full recording is a sample some valid poll delivered, in time order.
    int kept = 0;
    int firstForeign = 0;
    double lastTime = -1;
    for (int i = 1; i <= kMaxSample; ++i) {
        const int t = int(w.findChild<RunRecording*>()->live().timeSec[i]);
        const auto found = validSamples.constFind(t);
        if (found != validSamples.cend() &&
            found->board == w.findChild<RunRecording*>()->live().boardTemp[i] &&
            found->bottom == w.findChild<RunRecording*>()->live().bottomTemp[i] &&
            w.findChild<RunRecording*>()->live().timeSec[i] > lastTime) {
            ++kept;
            lastTime = w.findChild<RunRecording*>()->live().timeSec[i];
        } else if (firstForeign == 0) {
            firstForeign = i;
        }
    }
    if (firstForeign)
        qInfo("recording: %d of %d entries from valid polls; entry %d is not (%g s, %g, %g)", kept,
              kMaxSample, firstForeign, w.findChild<RunRecording*>()->live().timeSec[firstForeign],
              w.findChild<RunRecording*>()->live().boardTemp[firstForeign],
              w.findChild<RunRecording*>()->live().bottomTemp[firstForeign]);
    // A soldering run whose first poll comes after its first second starts at entry 2; entry 1
    // then keeps the time 0 the profile reset gave it.
    const bool firstUnused =
        w.findChild<RunRecording*>()->live().timeSec[1] == 0 && !validSamples.contains(0);
    QCOMPARE(kept, kMaxSample - int(firstUnused));
    QCOMPARE(w.findChild<RunRecording*>()->live().reportRowCount, kMaxSample);

    // Memory stays flat: a very loose bound, the figures above are the record. AddressSanitizer
    // keeps freed memory in quarantine (256 MB), so there the figures say nothing.
#if !defined(SOAK_UNDER_ASAN)
    QVERIFY2(rssEnd - rssStart < 100 * 1024, "the resident set grew by more than 100 MB");
#endif
}

ZELVO_TEST_MAIN(MainWindowTest)
#include "tst_soak.moc"
