// Benchmarks of the program itself, each printed as "name value" lines for bench/run.sh:
//   zelvo_bench line      exchanges against the simulated station at real line timing
//   zelvo_bench blocked   how long the event loop stands still in station work, both waitings
//   zelvo_bench poll      UI-thread time of one soldering-mode poll with a full recording
//   zelvo_bench log [unlimited]  memory after 400000 failures logged with diagnostics on
//   zelvo_bench report    opening a report of 7599 rows
//   zelvo_bench startup   launch to the window's first paint, and peak memory
#include "benchsupport.h"
#include "simprofiles.h"

#include "app/appearance.h"
#include "app/mainwindow.h"
#include "link/serialline.h"
#include "profile/profile.h"
#include "record/reportfile.h"
#include "simfixture.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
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

// The longest the event loop went without turning while op ran from it: the largest gap between
// two ticks of a 5 ms probe timer, from 20 ms before op until settleMs after it returned.
double longestBlockMs(const std::function<void()>& op, int settleMs = 20)
{
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    qint64 last = 0;
    qint64 longest = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = bench::realtimeNs();
        if (last != 0)
            longest = std::max(longest, now - last);
        last = now;
    });
    probe.start();
    QTimer::singleShot(20, Qt::PreciseTimer, &loop, [&] {
        op();
        QTimer::singleShot(settleMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    });
    loop.exec();
    return longest / 1e6;
}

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
    int logMemory(bool unlimited);

private:
    // Lets the window paint what the last call changed, as the event loop would next.
    static void flushPaint()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Brings the link up without waiting for the poll timer: a first good poll at tick 1.
    static bool connectLink(MainWindow& w)
    {
        w.pollTimer->stop();
        w.supervision.tickCount = 1;
        const bool ok = w.GetStat();
        w.supervision.tickCount = 2;
        return ok && w.supervision.linkUp == 1;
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

    struct Mode {
        bool endOnFrame;
        bool blocking;
        const char* suffix;
    };
    // The program's setting, then the waiting blocked as before, then the 70 ms gap.
    for (const Mode mode :
         {Mode{true, false, ""}, Mode{true, true, "_blocking"}, Mode{false, false, "_gap"}}) {
        w.line.setEndOnCompleteFrame(mode.endOnFrame);
        w.line.setWait(mode.blocking ? SerialLine::Wait::Blocking : SerialLine::Wait::EventLoop);
        auto report = [&](const char* name, const QVector<double>& ms, double limit) {
            const QByteArray key = QByteArray(name) + mode.suffix;
            bench::result(key + "_ms", bench::median(ms));
            bench::result(key + "_min_ms", bench::minimum(ms));
            bench::result(QByteArray(name) + "_limit_ms", limit);
        };

        // One status exchange: 3 bytes out, 15 back.
        QVector<double> status;
        for (int i = 0; i < 33; ++i) {
            frameBuild(w.frameBuf, Cmd::ReadStatus, 0);
            const qint64 t = bench::realtimeNs();
            const bool ok = w.exchange(w.frameBuf, kStatusReplyLength);
            const double ms = (bench::realtimeNs() - t) / 1e6;
            if (!ok)
                return 1;
            if (i >= 3) // the first ones warm up the line
                status.append(ms);
        }
        report("status", status, lineLimitMs({QByteArray(3, '\0')}));

        // One list-entry exchange (4 bytes out, 11 back) without any window work around it.
        QVector<double> entry;
        for (int i = 0; i < 20; ++i) {
            w.frameBuf[2] = 1;
            frameBuild(w.frameBuf, Cmd::ReadListEntry, 1);
            const qint64 t = bench::realtimeNs();
            const bool ok = w.exchange(w.frameBuf, 11);
            entry.append((bench::realtimeNs() - t) / 1e6);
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
            w.refreshStationDirectory();
            list.append((bench::realtimeNs() - t) / 1e6);
            const QVector<QByteArray> sent = fx.model().requestLog();
            if (w.lastListedRow != kStationListRows || sent.size() != kStationListRows + 2)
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
            const bool ok = w.ReadProfToBlock(9, 1);
            read.append((bench::realtimeNs() - t) / 1e6);
            if (!ok || w.profile->stepCount != kMaxSteps)
                return 1;
            readLimit = lineLimitMs(fx.model().requestLog());
        }
        report("read15", read, readLimit);

        // The same fifteen steps loaded into the station's working memory.
        QVector<double> load;
        double loadLimit = 0;
        for (int i = 0; i < 5; ++i) {
            fx.model().clearRequestLog();
            w.skipNextRamLoad = 0;
            const qint64 t = bench::realtimeNs();
            w.RAM_prof_load();
            load.append((bench::realtimeNs() - t) / 1e6);
            const QVector<QByteArray> sent = fx.model().requestLog();
            if (sent.size() != kMaxSteps + 1 || w.supervision.linkUp != 1 ||
                fx.model().workingProfile().stepCount() != kMaxSteps)
                return 1;
            loadLimit = lineLimitMs(sent);
        }
        report("load15", load, loadLimit);
        flushPaint();
    }
    return 0;
}

// Station work at the line's real timing, with the transfer's waiting running the event loop and
// then blocked as it was before: the longest time the event loop stood still in each.
int MainWindowTest::blocked()
{
    // The run clock stands: every recorder run starts at 0 s.
    const std::unique_ptr<SimFixture> station = lineStation(0);
    if (!station)
        return 1;
    SimFixture& fx = *station;
    fx.model().setWorkingProfile(stationProfileOf(9, QStringLiteral("Проф15"), fifteenSteps()));

    MainWindow w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;

    struct Mode {
        bool blocking;
        const char* suffix;
    };
    for (const Mode mode : {Mode{false, ""}, Mode{true, "_old"}}) {
        w.line.setWait(mode.blocking ? SerialLine::Wait::Blocking : SerialLine::Wait::EventLoop);
        fx.model().clearFaults();
        if (!connectLink(w))
            return 1;
        bool ok = true;
        auto measure = [&](const char* name, int runs, const std::function<void()>& before,
                           const std::function<bool()>& op, int settleMs = 20) {
            QVector<double> ms;
            for (int i = 0; i < runs && ok; ++i) {
                before();
                ms.append(longestBlockMs([&] { ok = op() && ok; }, settleMs));
            }
            const QByteArray key = QByteArray("blocked_") + name + mode.suffix;
            bench::result(key + "_ms", bench::median(ms));
            bench::result(key + "_max_ms",
                          ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()));
        };
        auto nothing = [] {};

        measure(
            "list50", 3, [&] { fx.model().setListState(1); },
            [&] {
                w.refreshStationDirectory();
                return w.lastListedRow == kStationListRows;
            });
        measure("read15", 3, nothing,
                [&] { return w.ReadProfToBlock(9, 1) && w.profile->stepCount == kMaxSteps; });
        measure(
            "load15", 3, [&] { w.skipNextRamLoad = 0; },
            [&] {
                fx.model().clearRequestLog();
                w.RAM_prof_load();
                return fx.model().requestLog().size() == kMaxSteps + 1 && w.supervision.linkUp == 1;
            });

        // The first poll of a recorder run reads the running profile from the station: status,
        // header, 15 steps and the list state (the run is heating up: no time left to read).
        if (!w.ui->registrator->isChecked())
            w.ui->registrator->trigger();
        measure(
            "recorder", 3,
            [&] {
                fx.model().stopRun();
                w.GetStat(); // idle: the next sample is the run's first
                fx.model().startRun();
                fx.model().clearRequestLog();
            },
            [&] {
                const bool polled = w.GetStat();
                return polled && w.record.sampleCount == 1 &&
                       fx.model().requestLog().size() == kMaxSteps + 3;
            });
        fx.model().stopRun();
        w.GetStat();

        // A silent station, the link already lost: a second with one poll in it.
        fx.model().setFault(Fault::Silence, FaultPlan::kUntilCleared);
        w.GetStat();
        fx.model().clearRequestLog();
        measure(
            "silent", 3, [&] { w.pollTimer->start(1000); },
            [&] { return w.supervision.linkUp == 0; }, 1100);
        w.pollTimer->stop();
        if (!ok || w.supervision.linkFailCount != 1 || fx.model().requestLog().size() < 3)
            return 1;
    }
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
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    if (!connectLink(w))
        return 1;
    w.ui->paika->trigger();
    if (!w.ui->paika->isChecked())
        return 1;

    // A run of 7599 samples already recorded: a fifteen-step profile over 7599 s.
    RecordBuffers& r = w.record;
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
    static_cast<ProfileData&>(*w.profile) = longFifteenSteps();
    w.profile->writeToTable();
    w.activeStepIndex = 0;
    w.runTime = 100;
    w.stepElapsed = 0;
    w.GraphProf();
    if (w.ui->myPlot->axisScaleDiv(QwtPlot::xBottom).upperBound() != 7600)
        return 1;

    StatusOverride running;
    running.boardTemp = 183;
    running.bottomTemp = 212;
    running.bottomPower = 8;
    running.topPower = 4;
    running.statusBits = 0xC0 | 15; // fan on, step timer counting, step 15
    PaintCounter canvasPaints(w.ui->myPlot->canvas());
    int polls = 0;
    // GetStat whole: the status, the run monitor, the chart and the station list check.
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
            const bool ok = w.GetStat();
            flushPaint();
            const double ms = (bench::realtimeNs() - t) / 1e6;
            const double cpuMs = (bench::threadCpuNs() - c) / 1e6;
            if (!ok || w.record.sampleCount != kMaxSample || !w.record.full ||
                canvasPaints.take() == 0 || fx.model().requestLog().size() != 2)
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

    // The line's share: the two exchanges of a poll (status, list state) alone.
    QVector<double> exchanges;
    for (int i = 0; i < 40; ++i) {
        const qint64 t = bench::realtimeNs();
        frameBuild(w.frameBuf, Cmd::ReadStatus, 0);
        bool ok = w.exchange(w.frameBuf, kStatusReplyLength);
        w.frameBuf[2] = quint8(StationVar::ProfileList);
        w.frameBuf[3] = 0;
        frameBuild(w.frameBuf, Cmd::ReadVar, 2);
        ok = w.exchange(w.frameBuf, 5) && ok;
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
    const QString path = QDir(w.reportsFolder()).filePath(QStringLiteral("bench.csv"));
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
        if (acceptedAt == 0 || w.boardCurve->dataSize() != size_t(kMaxSample) ||
            w.reportBoardCurves[kOverlaySteps - 1].dataSize() != 2)
            return 1;
        if (i >= 2)
            open.append(ms);
    }
    bench::result("report_open_ms", bench::median(open));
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
    QTextBrowser* log = w.connectport.textBrowser;
    w.connectport.cBoxDiagn->setChecked(!unlimited);
    if (unlimited)
        log->document()->setUndoRedoEnabled(true); // as it was: every insertion remembered
    flushPaint();
    const QByteArray prefix = unlimited ? "log_unlimited" : "log";
    const long before = bench::procStatusKb("VmRSS");
    const qint64 t = bench::realtimeNs();
    constexpr int kFailures = 400000;
    long half = 0;
    for (int i = 1; i <= kFailures; ++i) {
        frameBuild(w.frameBuf, Cmd::ReadStatus, 0);
        if (w.exchange(w.frameBuf, kStatusReplyLength))
            return 1;
        if (unlimited) {
            QTextCursor cursor = log->textCursor();
            cursor.movePosition(QTextCursor::End);
            log->setTextCursor(cursor);
            log->insertPlainText(QStringLiteral("Ошибка: Порт закрыт!!!\n"));
        }
        if (i % 1000 == 0)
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
    else
        qWarning("usage: zelvo_bench line|blocked|poll|report|log [unlimited]|startup");
    if (rc == 1)
        qWarning("zelvo_bench %s: the program did not behave as expected", argv[1]);
    return rc;
}
