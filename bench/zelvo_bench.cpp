// Benchmarks of the program itself, each printed as "name value" lines for bench/run.sh:
//   zelvo_bench line      exchanges against the simulated station at real line timing
//   zelvo_bench blocked   how long the event loop stands still while the station works, and
//                         how long a click waits then
//   zelvo_bench poll      UI-thread time of one soldering-mode poll with a full recording
//   zelvo_bench log [unlimited]  memory after 400000 failures logged with diagnostics on
//   zelvo_bench report    opening a report of 7599 rows
//   zelvo_bench journal   the run journal's cost per sample and longest stall over 7599 samples
//   zelvo_bench startup   launch to the window's first paint, and peak memory
#include "benchsupport.h"
#include "simprofiles.h"

#include "app/appearance.h"
#include "app/mainwindow.h"
#include "link/serialline.h"
#include "profile/profile.h"
#include "profile/profileeditor.h"
#include "record/journalreader.h"
#include "record/reportfile.h"
#include "record/runjournal.h"
#include "runat.h"
#include "simfixture.h"
#include "station/stationthread.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>

namespace
{

// The physical limit of a series of exchanges: every byte both ways on the 9600-baud line plus
// the station's reply delay once per reply.
double lineLimitMs(const QVector<QByteArray>& requests)
{
    double ms = 0;
    for (const QByteArray& request : requests) {
        const int bytes = request.size() + StationModel::replyLength(quint8(request.at(0)));
        ms += bytes * SimServer::kByteTimeNs / 1e6 + SimServer::kReplyDelayMs;
    }
    return ms;
}

ProfileData fifteenSteps()
{
    ProfileData p;
    for (int i = 0; i < kMaxSteps; ++i) {
        ProfileStep& s = p.steps[i];
        s.bottomMode = BottomTemp;
        s.bottomSetpoint = quint16(120 + 8 * i);
        s.bottomRate = 15;
        s.topMode = i % 3 == 0 ? FixedPower : BoardTemp;
        s.topSetpoint = s.topMode == FixedPower ? 5000 : quint16(100 + 9 * i);
        s.topRate = 10;
        s.fan = i == kMaxSteps - 1;
        s.signalCode = i == kMaxSteps - 1 ? 3 : 0;
        s.duration = quint16(30 + i);
    }
    p.stepCount = kMaxSteps;
    return p;
}

// Fifty stored profiles; slot 9 (list row 9) holds the fifteen-step one.
QVector<StationProfile> fiftyProfiles()
{
    QVector<StationProfile> list;
    const QVector<StationProfile> defaults = defaultStationProfiles();
    for (int i = 0; i < kStationListRows; ++i) {
        const quint8 slot = quint8(i + 1);
        if (slot == 9) {
            list.append(stationProfileOf(slot, QStringLiteral("Проф15"), fifteenSteps()));
        } else {
            StationProfile p = defaults[i % defaults.size()];
            p.slot = slot;
            list.append(p);
        }
    }
    return list;
}

// A station at the line's real timing (9600 baud and its reply delay) holding fifty stored
// profiles, its clock running `speed` times real time; null, and said why, when none started.
std::unique_ptr<SimFixture> lineStation(int speed)
{
    SimFixtureOptions options;
    options.fast = false;
    options.speed = speed;
    options.selectPort = true;
    auto fx = std::make_unique<SimFixture>(options);
    if (!fx->isValid()) {
        qWarning("no simulated station: %s", qPrintable(fx->errorString()));
        return nullptr;
    }
    fx->model().setStoredProfiles(fiftyProfiles());
    return fx;
}

// Fifteen steps of 500 s (the longest a step may be): 7500 s.
ProfileData longFifteenSteps()
{
    ProfileData p = fifteenSteps();
    for (int i = 0; i < kMaxSteps; ++i)
        p.steps[i].duration = 500;
    return p;
}

// Runs the event loop until done() holds; false after timeoutMs without it.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake; // the loop wakes at least every 5 ms to look at the time
    wake.start(5);
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

StationThread* stationOf(MainWindow& w)
{
    return w.findChild<StationThread*>();
}

// The window's profile editor.
ProfileEditor* editorOf(MainWindow& w)
{
    return w.findChild<ProfileEditor*>();
}

// Until every request the window asked of its station has come back and been applied.
bool settle(MainWindow& w)
{
    StationThread* const station = stationOf(w);
    return waitUntil([station] { return station->pendingRequests() == 0; });
}

// One whole tick of the station's poll and everything the window does with it; true when the
// poll got a valid reply.
bool tick(MainWindow& w)
{
    StationThread* const station = stationOf(w);
    bool valid = false;
    bool ended = false;
    const auto polled =
        QObject::connect(station, &StationThread::polled,
                         [&valid](quint64, const std::optional<StatusReply>& status) {
                             valid = status.has_value();
                         });
    const auto end =
        QObject::connect(station, &StationThread::tickEnded, [&ended](quint64) { ended = true; });
    station->pollNow();
    const bool over = waitUntil([&ended] { return ended; }) && settle(w);
    QObject::disconnect(polled);
    QObject::disconnect(end);
    return over && valid;
}

// The longest the event loop went without turning while the work op starts runs on the
// station's thread: the largest gap between two ticks of a 5 ms probe timer, from 20 ms before
// op until settleMs after finished() holds.
double longestBlockMs(const std::function<void()>& op, const std::function<bool()>& finished,
                      int settleMs = 20)
{
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    qint64 last = 0;
    qint64 longest = 0;
    bool started = false;
    bool ending = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = bench::realtimeNs();
        if (last != 0)
            longest = std::max(longest, now - last);
        last = now;
        if (started && !ending && finished()) {
            ending = true;
            QTimer::singleShot(settleMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        }
    });
    probe.start();
    QTimer::singleShot(20, Qt::PreciseTimer, &loop, [&] {
        op();
        started = true;
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a hang ends the measurement
    loop.exec();
    return ending ? longest / 1e6 : -1;
}

// Notes when a widget has handled a mouse release.
class ReleaseWatch : public QObject
{
public:
    explicit ReleaseWatch(QWidget* widget) { widget->installEventFilter(this); }
    qint64 handledAt = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            handledAt = bench::realtimeNs();
        return false;
    }
};

// Counts the paint events a widget receives, to be sure a measurement included the drawing.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int take() { return std::exchange(m_count, 0); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Answers the next modal file dialog with path, noting the moment it was accepted.
void answerFileDialog(const QString& path, qint64* acceptedAt)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, path, acceptedAt] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        dialog->selectFile(path);
        *acceptedAt = bench::realtimeNs();
        static_cast<QDialog*>(dialog)->accept();
    });
    timer->start();
}

} // namespace

// Named so that the window lets it reach its private state (it declares this class a friend).
class MainWindowTest
{
public:
    int line();
    int blocked();
    int poll();
    int report();
    int journal();
    int logMemory(bool unlimited);

private:
    // Lets the window paint what the last call changed, as the event loop would next.
    static void flushPaint()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Brings the link up without waiting for the poll timer: the timer stopped, then two
    // ticks, the first counted, the second finding the count at 1.
    static bool connectLink(MainWindow& w)
    {
        stationOf(w)->setPolling(false);
        if (!settle(w))
            return false;
        tick(w);
        return tick(w) && w.linkSupervision().linkUp == 1;
    }
};

int MainWindowTest::line()
{
    const std::unique_ptr<SimFixture> station = lineStation(1);
    if (!station)
        return 1;
    SimFixture& fx = *station;

    MainWindow w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    if (!connectLink(w)) {
        qWarning("the window did not connect to the simulated station");
        return 1;
    }
    StationThread* const st = stationOf(w);
    // The station's thread waits in the port and ends a read at the complete frame; only that
    // setting is measured, from the window's request until its result is back on this thread.
    auto report = [&](const char* name, const QVector<double>& ms, double limit) {
        bench::result(QByteArray(name) + "_ms", bench::median(ms));
        bench::result(QByteArray(name) + "_min_ms", bench::minimum(ms));
        bench::result(QByteArray(name) + "_limit_ms", limit);
    };
    // One exchange of the station's commands, asked and awaited from this thread.
    auto exchangeMs = [&](std::function<bool(Station&)> work, bool* ok) {
        std::optional<bool> answered;
        const qint64 t = bench::realtimeNs();
        st->run<bool>(Station::Lane::Operator, std::move(work),
                      [&answered](const bool& r) { answered = r; });
        *ok = waitUntil([&answered] { return answered.has_value(); }) && *answered;
        return (bench::realtimeNs() - t) / 1e6;
    };

    // One status exchange: 3 bytes out, 15 back.
    QVector<double> status;
    for (int i = 0; i < 33; ++i) {
        bool ok = false;
        const double ms =
            exchangeMs([](Station& s) { return s.commands().readStatus().has_value(); }, &ok);
        if (!ok)
            return 1;
        if (i >= 3) // the first ones warm up the line
            status.append(ms);
    }
    report("status", status, lineLimitMs({QByteArray(3, '\0')}));

    // One list-entry exchange (4 bytes out, 11 back) without any window work around it.
    QVector<double> entry;
    for (int i = 0; i < 20; ++i) {
        bool ok = false;
        entry.append(
            exchangeMs([](Station& s) { return s.commands().readListEntry(1).has_value(); }, &ok));
        if (!ok)
            return 1;
    }
    report("entry", entry, lineLimitMs({QByteArray(1, char(Cmd::ReadListEntry)) + "abc"}));

    // The station's list of 50 profiles after it flagged a change.
    QVector<double> list;
    double listLimit = 0;
    for (int i = 0; i < 5; ++i) {
        fx.model().setListState(1);
        fx.model().clearRequestLog();
        const qint64 t = bench::realtimeNs();
        childOf<StationListPanel>(w)->refresh();
        if (!settle(w))
            return 1;
        list.append((bench::realtimeNs() - t) / 1e6);
        const QVector<QByteArray> sent = fx.model().requestLog();
        if (w.findChild<StationListPanel*>()->lastListedRow() != kStationListRows ||
            sent.size() != kStationListRows + 2)
            return 1;
        listLimit = lineLimitMs(sent);
    }
    report("list50", list, listLimit);

    // A fifteen-step profile read from the station (list row 9).
    QVector<double> read;
    double readLimit = 0;
    for (int i = 0; i < 5; ++i) {
        fx.model().clearRequestLog();
        const qint64 t = bench::realtimeNs();
        readProfToBlock(w, 9, 1);
        if (!settle(w))
            return 1;
        read.append((bench::realtimeNs() - t) / 1e6);
        if (editorOf(w)->profile()->stepCount != kMaxSteps)
            return 1;
        readLimit = lineLimitMs(fx.model().requestLog());
    }
    report("read15", read, readLimit);

    // The same fifteen steps loaded into the station's working memory.
    QVector<double> load;
    double loadLimit = 0;
    for (int i = 0; i < 5; ++i) {
        fx.model().clearRequestLog();
        editorOf(w)->setSkipNextRamLoad(0);
        const qint64 t = bench::realtimeNs();
        callBoolSlot(w, "RAM_prof_load");
        if (!settle(w))
            return 1;
        load.append((bench::realtimeNs() - t) / 1e6);
        const QVector<QByteArray> sent = fx.model().requestLog();
        if (sent.size() != kMaxSteps + 1 || w.linkSupervision().linkUp != 1 ||
            fx.model().workingProfile().stepCount() != kMaxSteps)
            return 1;
        loadLimit = lineLimitMs(sent);
    }
    report("load15", load, loadLimit);
    flushPaint();
    return 0;
}

// Station work at the line's real timing, done on the station's thread: the longest time the
// window's event loop stood still meanwhile, and how long a click waited for it.
int MainWindowTest::blocked()
{
    // The run clock stands: every recorder run starts at 0 s.
    const std::unique_ptr<SimFixture> station = lineStation(0);
    if (!station)
        return 1;
    SimFixture& fx = *station;
    fx.model().setWorkingProfile(stationProfileOf(9, QStringLiteral("Проф15"), fifteenSteps()));

    MainWindow w;
    const FormWidgets ui(&w);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    StationThread* const st = stationOf(w);
    if (!connectLink(w))
        return 1;
    bool ok = true;
    auto idle = [st] { return st->pendingRequests() == 0; };
    auto measure = [&](const char* name, int runs, const std::function<void()>& before,
                       const std::function<void()>& op, const std::function<bool()>& finished,
                       const std::function<bool()>& check, int settleMs = 20) {
        QVector<double> ms;
        for (int i = 0; i < runs && ok; ++i) {
            before();
            const double gap = longestBlockMs(op, finished, settleMs);
            ok = gap >= 0 && check();
            ms.append(gap);
        }
        const QByteArray key = QByteArray("blocked_") + name;
        bench::result(key + "_ms", bench::median(ms));
        bench::result(key + "_max_ms", ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()));
    };
    auto nothing = [] {};

    measure(
        "list50", 3, [&] { fx.model().setListState(1); },
        [&] { childOf<StationListPanel>(w)->refresh(); }, idle,
        [&] { return w.findChild<StationListPanel*>()->lastListedRow() == kStationListRows; });

    // A click on a step-table cell while the list of 50 is read: from the press posted to the
    // release handled. Before the station had a thread of its own it waited for the list.
    {
        QWidget* cell = ui.tableWidget->cellWidget(kFirstStepRow, StepCol::Duration);
        ReleaseWatch watch(cell);
        QVector<double> clicks;
        for (int i = 0; i < 5 && ok; ++i) {
            fx.model().setListState(1);
            childOf<StationListPanel>(w)->refresh();
            // Into the list's read: it takes about a second.
            const qint64 started = bench::realtimeNs();
            waitUntil([started] { return bench::realtimeNs() - started > 200'000'000; });
            watch.handledAt = 0;
            const QPoint at = cell->rect().center();
            const qint64 posted = bench::realtimeNs();
            QCoreApplication::postEvent(cell, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                              cell->mapToGlobal(at), Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(cell, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                              cell->mapToGlobal(at), Qt::LeftButton,
                                                              Qt::NoButton, Qt::NoModifier));
            bool duringList = false;
            ok = waitUntil([&] {
                if (watch.handledAt && !duringList)
                    duringList = st->pendingRequests() > 0;
                return watch.handledAt != 0;
            });
            clicks.append((watch.handledAt - posted) / 1e6);
            // The click must have come while the list was still being read.
            ok = ok && duringList && settle(w) &&
                 w.findChild<StationListPanel*>()->lastListedRow() == kStationListRows;
        }
        bench::result("click_list50_ms", bench::median(clicks));
        bench::result("click_list50_max_ms",
                      clicks.isEmpty() ? 0 : *std::max_element(clicks.begin(), clicks.end()));
    }

    // A run recorded earlier would make the read ask whether to replace it: none is left.
    measure(
        "read15", 3, [&] { chartOf(w)->discardRecording(); }, [&] { readProfToBlock(w, 9, 1); },
        idle, [&] { return editorOf(w)->profile()->stepCount == kMaxSteps; });
    measure(
        "load15", 3,
        [&] {
            editorOf(w)->setSkipNextRamLoad(0);
            fx.model().clearRequestLog();
        },
        [&] { callBoolSlot(w, "RAM_prof_load"); }, idle,
        [&] {
            return fx.model().requestLog().size() == kMaxSteps + 1 &&
                   w.linkSupervision().linkUp == 1;
        });

    // The first poll of a recorder run reads the running profile from the station: status,
    // header, 15 steps and the list state (the run is heating up: no time left to read).
    if (!ui.registrator->isChecked()) {
        ui.registrator->trigger();
        settle(w);
    }
    bool tickEnded = false;
    const auto ended = QObject::connect(st, &StationThread::tickEnded,
                                        [&tickEnded](quint64) { tickEnded = true; });
    measure(
        "recorder", 3,
        [&] {
            fx.model().stopRun();
            tick(w); // idle: the next sample is the run's first
            fx.model().startRun();
            fx.model().clearRequestLog();
            tickEnded = false;
        },
        [&] { st->pollNow(); }, [&] { return tickEnded && idle(); },
        [&] {
            return recordingOf(w)->live().sampleCount == 1 &&
                   fx.model().requestLog().size() == kMaxSteps + 3;
        });
    QObject::disconnect(ended);
    fx.model().stopRun();
    tick(w);

    // A silent station, the link already lost: a second with one poll of the station's timer.
    fx.model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
    tick(w);
    fx.model().clearRequestLog();
    measure(
        "silent", 3, [&] { st->setPolling(true, 1000); }, nothing, [] { return true; },
        [&] { return w.linkSupervision().linkUp == 0; }, 1100);
    st->setPolling(false);
    settle(w);
    if (!ok || w.linkSupervision().linkFailCount != 1 || fx.model().requestLog().size() < 3)
        return 1;
    return 0;
}

int MainWindowTest::poll()
{
    SimFixtureOptions options; // answers at once; the clock stands still
    options.selectPort = true;
    SimFixture fx(options);
    if (!fx.isValid())
        return 1;
    MainWindow w;
    const FormWidgets ui(&w);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    if (!connectLink(w))
        return 1;
    ui.paika->trigger();
    if (!settle(w) || !ui.paika->isChecked())
        return 1;

    // A run of 7599 samples already recorded: a fifteen-step profile over 7599 s.
    RecordBuffers& r = recordingOf(w)->live();
    for (int i = 1; i <= kMaxSample; ++i) {
        r.timeSec[i] = i;
        r.boardTemp[i] = 25 + 200 * std::sin(i / 1200.0) * std::sin(i / 1200.0);
        r.bottomTemp[i] = 30 + 220 * std::sin(i / 1100.0) * std::sin(i / 1100.0);
        r.bottomPower[i] = 50;
        r.topPower[i] = 25;
        r.runFlag[i] = 1;
        r.stepIndex[i] = (i - 1) * kMaxSteps / kMaxSample;
    }
    r.sampleCount = kMaxSample;
    r.reportRowCount = kMaxSample;

    // The profile of the run on the chart: fifteen steps of 500 s drawn from 100 s, so that the
    // axis spans 0 .. 7600 s and every recorded sample lies on it.
    static_cast<ProfileData&>(*editorOf(w)->profile()) = longFifteenSteps();
    editorOf(w)->profile()->refreshTable();
    runAt(runMonitorOf(w), 1, 100);
    callSlot(w, "GraphProf");
    if (ui.myPlot->axisScaleDiv(QwtPlot::xBottom).upperBound() != 7600)
        return 1;

    StatusOverride running;
    running.boardTemp = 183;
    running.bottomTemp = 212;
    running.bottomPower = 8;
    running.topPower = 4;
    running.statusBits = 0xC0 | 15; // fan on, step timer counting, step 15
    PaintCounter canvasPaints(ui.myPlot->canvas());
    int polls = 0;
    // A whole tick: the status, the run monitor, the chart and the station list check, from
    // the request on this thread to the tick's end, the exchanges on the station's thread.
    auto measurePolls = [&](const QByteArray& prefix) {
        QVector<double> wall;
        QVector<double> cpu;
        for (int i = 0; i < 43; ++i, ++polls) {
            running.timeWord = quint16(2 * (kMaxSample + 1 + polls));
            fx.model().setStatusOverride(running);
            fx.model().clearRequestLog();
            flushPaint();
            const qint64 t = bench::realtimeNs();
            const qint64 c = bench::threadCpuNs();
            const bool ok = tick(w);
            flushPaint();
            const double ms = (bench::realtimeNs() - t) / 1e6;
            const double cpuMs = (bench::threadCpuNs() - c) / 1e6;
            if (!ok || recordingOf(w)->live().sampleCount != kMaxSample ||
                !recordingOf(w)->live().full || canvasPaints.take() == 0 ||
                fx.model().requestLog().size() != 2)
                return false;
            if (i >= 3) {
                wall.append(ms);
                cpu.append(cpuMs);
            }
        }
        bench::result(prefix + "_ms", bench::median(wall));
        bench::result(prefix + "_max_ms", *std::max_element(wall.begin(), wall.end()));
        bench::result(prefix + "_cpu_ms", bench::median(cpu));
        bench::result(prefix + "_width", w.width());
        bench::result(prefix + "_height", w.height());
        return true;
    };
    if (!measurePolls("poll"))
        return 1;
    const QSize defaultSize = w.size();
    w.showMaximized();
    QTest::qWait(300);
    if (w.size() == defaultSize) {
        // No window manager (a bare X server) maximises nothing: take the whole screen.
        w.setGeometry(w.screen()->availableGeometry());
        QTest::qWait(300);
    }
    if (w.size() == defaultSize || !measurePolls("poll_maximised"))
        return 1;
    w.showNormal();
    QTest::qWait(300);

    // The line's share: the two exchanges of a poll (status, list state) alone, asked of the
    // station's thread and their result back here.
    StationThread* const st = stationOf(w);
    QVector<double> exchanges;
    for (int i = 0; i < 40; ++i) {
        std::optional<bool> answered;
        const qint64 t = bench::realtimeNs();
        st->run<bool>(
            Station::Lane::Operator,
            [](Station& s) {
                const bool status = s.commands().readStatus().has_value();
                return s.commands().readVariable(StationVar::ProfileList).has_value() && status;
            },
            [&answered](const bool& r) { answered = r; });
        const bool ok = waitUntil([&answered] { return answered.has_value(); }) && *answered;
        exchanges.append((bench::realtimeNs() - t) / 1e6);
        if (!ok)
            return 1;
    }
    bench::result("poll_line_ms", bench::median(exchanges));
    return 0;
}

int MainWindowTest::report()
{
    SimFixture fx; // no port selected: the report is opened with the station away
    if (!fx.isValid())
        return 1;
    MainWindow w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;

    // A saved run of 7599 samples over fifteen steps, each step with both setpoints.
    auto record = std::make_unique<RecordBuffers>();
    for (int i = 1; i <= kMaxSample; ++i) {
        record->timeSec[i] = i;
        record->boardTemp[i] = 25 + i % 230;
        record->bottomTemp[i] = 30 + i % 250;
        record->bottomPower[i] = 50;
        record->topPower[i] = 25;
        record->runFlag[i] = 1;
        record->stepIndex[i] = (i - 1) * kMaxSteps / kMaxSample;
    }
    for (int k = 0; k < kOverlaySteps; ++k) {
        record->jobBoard[k] = 100 + 9 * k;
        record->jobBottom[k] = 120 + 8 * k;
    }
    record->sampleCount = kMaxSample;
    record->reportRowCount = kMaxSample;
    const QString path = QDir(RunRecording::reportsFolder()).filePath(QStringLiteral("bench.csv"));
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !writeReportTo(file, *record, 1, QStringLiteral("Проф15")) || !file.commit())
            return 1;
    }

    // Parsing alone.
    QVector<double> parse;
    auto rows = std::make_unique<ReportRow[]>(kReportRows);
    for (int i = 0; i < 10; ++i) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const qint64 t = bench::realtimeNs();
        const ReportReadResult read = readReport(file, rows.get(), kReportRows);
        parse.append((bench::realtimeNs() - t) / 1e6);
        if (read.rowCount != kMaxSample)
            return 1;
    }
    bench::result("report_parse_ms", bench::median(parse));

    // The whole command after the file was chosen: parse, curves, segments, replot, paint.
    QVector<double> open;
    for (int i = 0; i < 7; ++i) {
        qint64 acceptedAt = 0;
        answerFileDialog(path, &acceptedAt);
        QMetaObject::invokeMethod(&w, "Open_graph");
        flushPaint();
        const double ms = (bench::realtimeNs() - acceptedAt) / 1e6;
        if (acceptedAt == 0 || chartOf(w)->boardCurve()->dataSize() != size_t(kMaxSample) ||
            chartOf(w)->reportBoardCurve(kOverlaySteps - 1)->dataSize() != 2)
            return 1;
        if (i >= 2)
            open.append(ms);
    }
    bench::result("report_open_ms", bench::median(open));
    return 0;
}

// The run journal over a whole recording: 7599 samples of a 15-step run, stored and handed to the
// journal as the window does (the setpoints at each new step), one every millisecond so that the
// writer's syncs fall inside the run, in a folder on the disk of the temporary files. Timed on
// the calling thread, which is what the window waits for. For reference, the same number of
// lines written and synced every two seconds on the calling thread itself.
int MainWindowTest::journal()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const ProfileData profile = longFifteenSteps();
    const QString name = QStringLiteral("Проф15");
    auto record = std::make_unique<RecordBuffers>();
    QVector<double> perSample;
    QString path;
    {
        RunJournal journal(dir.filePath(QStringLiteral("runs")));
        journal.start(QDateTime::currentDateTime(), name, profile, 5);
        int step = 0;
        for (int i = 0; i < kMaxSample; ++i) {
            StatusReply status;
            status.timeWord = quint16(2 * i);
            status.boardTemp = quint16(25 + i % 230);
            status.bottomTemp = quint16(30 + i % 250);
            status.topPowerRaw = quint8(i % 17);
            status.bottomPowerRaw = quint8((3 * i) % 17);
            const int stepNow = 1 + i * kMaxSteps / kMaxSample;
            status.statusBits = quint8(0x40 | stepNow);
            const int n = record->append(status);
            const qint64 t = bench::realtimeNs();
            journal.recordSample(*record, n);
            if (stepNow != step) {
                record->takeSetpoints(profile, stepNow - 1);
                journal.noteSetpoints(*record);
            }
            perSample.append((bench::realtimeNs() - t) / 1e3);
            step = stepNow;
            QThread::usleep(1000);
        }
        const qint64 t = bench::realtimeNs();
        journal.finish(*record);
        if (!journal.waitWritten() || journal.state() != RunJournal::State::Idle)
            return 1;
        bench::result("journal_end_on_disk_ms", (bench::realtimeNs() - t) / 1e6);
        path = journal.path();
    }
    const RecoveredRun back = readRunJournal(path);
    if (!back.finished || back.sampleCount() != kMaxSample ||
        back.reportBytes() != reportBytes(*record, 5, name))
        return 1;
    bench::result("journal_sample_us", bench::median(perSample));
    bench::result("journal_sample_max_ms",
                  *std::max_element(perSample.begin(), perSample.end()) / 1e3);
    bench::result("journal_file_kb", QFileInfo(path).size() / 1024.0);

    // The reference: each line written and, every two seconds, synced where it is recorded.
    QFile direct(dir.filePath(QStringLiteral("direct.journal")));
    if (!direct.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 1;
    QVector<double> directSample;
    qint64 lastSync = bench::realtimeNs();
    for (int i = 0; i < kMaxSample; ++i) {
        const qint64 t = bench::realtimeNs();
        const QByteArray line =
            "s " + QByteArray::number(i + 1) + ' ' + QByteArray::number(i) + " 183 212 25 50 1 7\n";
        if (direct.write(line) != line.size())
            return 1;
        if (t - lastSync >= qint64(RunJournal::kSyncIntervalMs) * 1000000) {
            ::fdatasync(direct.handle());
            lastSync = t;
        }
        directSample.append((bench::realtimeNs() - t) / 1e3);
        QThread::usleep(1000);
    }
    bench::result("journal_direct_sample_us", bench::median(directSample));
    bench::result("journal_direct_max_ms",
                  *std::max_element(directSample.begin(), directSample.end()) / 1e3);
    return 0;
}

// The diagnostics log over a long time with the station away: 400000 failed exchanges logged
// with diagnostics on (no port open, one line each, as fast as the window can log them). The
// dialog is closed, as it mostly is. Unlimited: the line goes in as the log took it before it
// had a limit, at its end, nothing dropped and every insertion kept for undo.
int MainWindowTest::logMemory(bool unlimited)
{
    SimFixture fx; // no port selected: every exchange fails at once
    if (!fx.isValid())
        return 1;
    MainWindow w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    QTextBrowser* log = connectionDialog(w)->textBrowser;
    connectionDialog(w)->cBoxDiagn->setChecked(!unlimited);
    if (unlimited)
        log->document()->setUndoRedoEnabled(true); // as it was: every insertion remembered
    flushPaint();
    const QByteArray prefix = unlimited ? "log_unlimited" : "log";
    const long before = bench::procStatusKb("VmRSS");
    const qint64 t = bench::realtimeNs();
    constexpr int kFailures = 400000;
    long half = 0;
    constexpr int kBatch = 1000;
    StationThread* const st = stationOf(w);
    for (int i = kBatch; i <= kFailures; i += kBatch) {
        // A thousand failures on the station's thread, their lines logged here as they come.
        std::optional<int> answered;
        st->run<int>(
            Station::Lane::Operator,
            [](Station& s) {
                int valid = 0;
                for (int k = 0; k < kBatch; ++k)
                    valid += s.commands().readStatus().has_value();
                return valid;
            },
            [&answered](const int& valid) { answered = valid; });
        if (!waitUntil([&answered] { return answered.has_value(); }) || *answered != 0)
            return 1;
        if (unlimited) {
            for (int k = 0; k < kBatch; ++k) {
                QTextCursor cursor = log->textCursor();
                cursor.movePosition(QTextCursor::End);
                log->setTextCursor(cursor);
                log->insertPlainText(QStringLiteral("Ошибка: Порт закрыт!!!\n"));
            }
        }
        flushPaint();
        if (i == kFailures / 2)
            half = bench::procStatusKb("VmRSS");
    }
    flushPaint();
    bench::result(prefix + "_second_half_growth_kb", double(bench::procStatusKb("VmRSS") - half));
    bench::result(prefix + "_seconds", (bench::realtimeNs() - t) / 1e9);
    bench::result(prefix + "_rss_growth_kb", double(bench::procStatusKb("VmRSS") - before));
    bench::result(prefix + "_lines", log->document()->blockCount() - 1);
    return 0;
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();

    if (mode == "startup") {
        // What main() does; run from a working directory whose "Zelvo.ini" names no real port.
        applyInterfaceFont(app);
        bench::result("zelvo_app_ms", bench::msSinceLaunch());
        MainWindow window;
        bench::result("zelvo_constructed_ms", bench::msSinceLaunch());
        bench::FirstPaint probe(&window, "zelvo_");
        window.show();
        return app.exec();
    }
    MainWindowTest bench;
    int rc = 2;
    if (mode == "line")
        rc = bench.line();
    else if (mode == "blocked")
        rc = bench.blocked();
    else if (mode == "poll")
        rc = bench.poll();
    else if (mode == "log")
        rc = bench.logMemory(argc > 2 && QByteArray(argv[2]) == "unlimited");
    else if (mode == "report")
        rc = bench.report();
    else if (mode == "journal")
        rc = bench.journal();
    else
        qWarning("usage: zelvo_bench line|blocked|poll|report|journal|log [unlimited]|startup");
    if (rc == 1)
        qWarning("zelvo_bench %s: the program did not behave as expected", argv[1]);
    return rc;
}
