#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstring>

// Races planted on purpose between a QThread and the main thread: ThreadSanitizer must report
// each, with tests/tsan.supp in force. A suppression broad enough to hide them (all of Qt, all
// of QThread) would hide real races of ours too; these probes then fail.
//
//   zelvo_tsanprobe queued   a lambda queued into an object on a QThread writes a plain int
//                            that the main thread reads after a relaxed flag (no happens-before)
//   zelvo_tsanprobe run      QThread::run() and the main thread count up one plain int

namespace
{

int racedOn = 0;
std::atomic<bool> written{false};

class Counter : public QThread
{
protected:
    void run() override
    {
        for (int i = 0; i < 100000; ++i)
            ++racedOn;
    }
};

int probeQueued()
{
    QThread line;
    QObject worker;
    worker.moveToThread(&line);
    line.start();
    QMetaObject::invokeMethod(
        &worker,
        [] {
            racedOn = 42;
            written.store(true, std::memory_order_relaxed);
        },
        Qt::QueuedConnection);
    while (!written.load(std::memory_order_relaxed))
        QThread::yieldCurrentThread();
    const int seen = racedOn;
    line.quit();
    line.wait();
    return seen;
}

int probeRun()
{
    Counter counter;
    counter.start();
    for (int i = 0; i < 100000; ++i)
        ++racedOn;
    counter.wait();
    return racedOn;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool queued = argc > 1 && std::strcmp(argv[1], "queued") == 0;
    const bool run = argc > 1 && std::strcmp(argv[1], "run") == 0;
    if (!queued && !run) {
        std::fprintf(stderr, "usage: zelvo_tsanprobe queued|run\n");
        return 2;
    }
    const int seen = queued ? probeQueued() : probeRun();
    std::printf("probe %s ended with %d and no race reported\n", argv[1], seen);
    return 0;
}
