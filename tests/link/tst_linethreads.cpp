// Serial lines used from threads of their own, as a station object on its own thread uses its
// line: opened, transacting and closed there, waiting blocked for the replies. Over simulated
// stations through the real serial layer.
#include "link/frame.h"
#include "link/serialline.h"
#include "simfixture.h"
#include "station/statusreply.h"

#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>
#include <mutex>
#include <vector>

namespace
{

constexpr int kTransfers = 20;

enum class ThreadKind {
    NoEventLoop, // a QThread running plain code: no event loop turns
    EventLoop,   // the work is a queued call on a QThread's own running event loop
};

// What one line did on its thread.
struct LineWork {
    QString device;
    bool opened = false;
    QString deviceWhileOpen;
    int loopLevel = -1; // event loops running on the thread while it worked
    QVector<ReplyVerdict> verdicts;
    QVector<int> boardTemps;
    bool queuedCallRanInTransfer = false;
    bool closed = false;
};

// No line transacts before every line is open, so they are open at the same time.
class AllOpen
{
public:
    explicit AllOpen(int lines) : lines(lines) {}
    void arrive()
    {
        opened.release();
        opened.acquire(lines);
        opened.release(lines);
    }

private:
    const int lines;
    QSemaphore opened;
};

void useLine(LineWork& work, AllOpen& allOpen)
{
    work.loopLevel = QThread::currentThread()->loopLevel();
    SerialLine line;
    work.opened = line.open(work.device);
    work.deviceWhileOpen = line.device();
    allOpen.arrive();
    // A blocked wait runs nothing of the thread's own: a call queued to it waits for the
    // transfer to end, so the thread's other work never runs in the middle of a transfer.
    QObject here;
    bool inTransfer = false;
    for (int i = 0; work.opened && i < kTransfers; ++i) {
        QMetaObject::invokeMethod(
            &here, [&] { work.queuedCallRanInTransfer |= inTransfer; }, Qt::QueuedConnection);
        quint8 buf[kFrameBufSize] = {};
        frameBuild(buf, Cmd::ReadStatus, 0);
        inTransfer = true;
        const int received = line.transact(buf, 3);
        inTransfer = false;
        work.verdicts.append(replyVerdict(buf, received, kStatusReplyLength));
        work.boardTemps.append(received == kStatusReplyLength ? decodeStatus(buf).boardTemp : -1);
        QCoreApplication::sendPostedEvents(&here); // on a thread without a loop
    }
    line.close();
    work.closed = !line.isOpen() && line.device().isEmpty();
}

// Each line on a thread of its own, all at once; returns when every thread has ended.
void runOnThreads(ThreadKind kind, std::vector<LineWork>& works)
{
    AllOpen allOpen(int(works.size()));
    // QThread::wait's hand-over is invisible to ThreadSanitizer; each line's results are handed
    // over under a std::mutex as well, which it sees.
    std::mutex handOver;
    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<std::unique_ptr<QObject>> contexts;
    for (LineWork& work : works) {
        auto job = [&work, &allOpen, &handOver] {
            LineWork mine;
            mine.device = work.device;
            useLine(mine, allOpen);
            const std::lock_guard<std::mutex> lock(handOver);
            work = mine;
        };
        if (kind == ThreadKind::NoEventLoop) {
            threads.emplace_back(QThread::create(job));
            threads.back()->start();
            continue;
        }
        threads.push_back(std::make_unique<QThread>());
        QThread* thread = threads.back().get();
        contexts.push_back(std::make_unique<QObject>());
        contexts.back()->moveToThread(thread);
        thread->start();
        QMetaObject::invokeMethod(
            contexts.back().get(),
            [job, thread] {
                job();
                thread->quit();
            },
            Qt::QueuedConnection);
    }
    for (const auto& thread : threads)
        thread->wait();
    const std::lock_guard<std::mutex> lock(handOver);
}

} // namespace

Q_DECLARE_METATYPE(ThreadKind)

class LineThreadsTest : public QObject
{
    Q_OBJECT

private slots:
    void transactOnTheLinesThread_data()
    {
        QTest::addColumn<ThreadKind>("kind");
        QTest::addColumn<int>("lines");
        QTest::newRow("thread without event loop") << ThreadKind::NoEventLoop << 1;
        QTest::newRow("thread with its event loop") << ThreadKind::EventLoop << 1;
        QTest::newRow("two lines at once, threads without event loop")
            << ThreadKind::NoEventLoop << 2;
        QTest::newRow("two lines at once, threads with their event loops")
            << ThreadKind::EventLoop << 2;
    }

    // Each line opens, transacts and closes on its own thread, waiting blocked; two lines
    // open at the same time each talk to their own station, none taking the other's replies.
    void transactOnTheLinesThread()
    {
        QFETCH(ThreadKind, kind);
        QFETCH(int, lines);
        SimFixture fx;
        QVERIFY2(fx.isValid(), qPrintable(fx.errorString()));
        SimServer second;
        SimServerOptions options;
        options.fast = true;
        options.speed = 0;
        QVERIFY2(second.start(options), qPrintable(second.errorString()));
        std::vector<StationModel*> stations = {&fx.model(), &second.model()};
        std::vector<QString> devices = {fx.devicePath(), second.devicePath()};
        stations.resize(size_t(lines));

        std::vector<LineWork> works(static_cast<size_t>(lines));
        for (int n = 0; n < lines; ++n) {
            StatusOverride status;
            status.boardTemp = 100 + 100 * n; // which station answered
            stations[size_t(n)]->setStatusOverride(status);
            works[size_t(n)].device = devices[size_t(n)];
        }
        runOnThreads(kind, works);

        const int expectedLoopLevel = kind == ThreadKind::EventLoop ? 1 : 0;
        for (int n = 0; n < lines; ++n) {
            const LineWork& work = works[size_t(n)];
            QVERIFY(work.opened);
            QCOMPARE(work.deviceWhileOpen, work.device);
            QCOMPARE(work.loopLevel, expectedLoopLevel);
            QCOMPARE(work.verdicts, QVector<ReplyVerdict>(kTransfers, ReplyVerdict::Valid));
            QCOMPARE(work.boardTemps, QVector<int>(kTransfers, 100 + 100 * n));
            QVERIFY(!work.queuedCallRanInTransfer);
            QVERIFY(work.closed);
            const QVector<QByteArray> requests = stations[size_t(n)]->requestLog();
            QCOMPARE(requests.size(), kTransfers);
            for (const QByteArray& request : requests)
                QCOMPARE(request, QByteArray::fromHex("000081"));
        }
        second.stop();
        QCOMPARE(second.model().malformedRequests(), 0);
    }
};

QTEST_GUILESS_MAIN(LineThreadsTest)
#include "tst_linethreads.moc"
