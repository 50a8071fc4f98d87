#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A peer at the far end of a pseudo-terminal for the serial tests. It collects what the
// program sends, splits it into frames by their len byte and answers each request with the
// next queued reply (no reply queued: silence).
class PtyDevice
{
public:
    struct Chunk {
        int delayMs = 0; // pause before these bytes are written
        QByteArray bytes;
    };
    using Reply = QVector<Chunk>;

    PtyDevice();
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    bool isOpen() const { return master >= 0; }
    QString path() const { return slavePath; }

    void queueReply(const Reply& reply);
    QByteArray received() const;
    int requestCount() const;
    // Waits (up to timeoutMs) until every queued reply has been written out.
    bool waitRepliesSent(int timeoutMs);
    // The far end goes away: the line is dead for the program from now on.
    void hangUp();

private:
    void run();
    void answer(const Reply& reply);

    int master = -1;
    int slaveKeeper = -1; // keeps the line up while the program has the port closed
    QString slavePath;
    std::thread worker;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::condition_variable repliesDone;
    QByteArray rx;
    QByteArray pending;
    std::deque<Reply> replies;
    int requests = 0;
    bool answering = false;
};
