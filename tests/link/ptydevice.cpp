/*
 * Holds the master side of a raw pseudo-terminal and reads it on a worker thread, recording every
 * byte and cutting the stream into frames by the length byte at index 1. Each completed frame
 * counts as one request and, when a reply is queued, gets that reply written back chunk by chunk.
 * One mutex guards the received bytes, the queue, the count and the answering flag, which together
 * with the condition variable lets a waiter know when no reply is queued or being written. The
 * destructor and hangUp join the thread before closing descriptors.
 */
#include "ptydevice.h"

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PtyDevice::PtyDevice()
{
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        master = -1;
        return;
    }
    slavePath = QString::fromLocal8Bit(::ptsname(master));
    termios tio{};
    // Raw mode stops echo and line editing from altering frame bytes.
    if (::tcgetattr(master, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(master, TCSANOW, &tio);
    }
    slaveKeeper = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    // Started last, once master is set, since run polls it.
    worker = std::thread([this] { run(); });
}

PtyDevice::~PtyDevice()
{
    // Set before join: run sees it within one 10 ms poll, or after a reply it is writing finishes.
    stopping = true;
    if (worker.joinable())
        worker.join();
    if (slaveKeeper >= 0)
        ::close(slaveKeeper);
    if (master >= 0)
        ::close(master);
}

void PtyDevice::queueReply(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(mutex);
    replies.push_back(reply);
}

QByteArray PtyDevice::received() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return rx;
}

int PtyDevice::requestCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
}

bool PtyDevice::waitRepliesSent(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    return repliesDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [this] { return replies.empty() && !answering; });
}

void PtyDevice::hangUp()
{
    stopping = true;
    if (worker.joinable())
        worker.join();
    if (slaveKeeper >= 0)
        ::close(slaveKeeper);
    slaveKeeper = -1;
    ::close(master);
    master = -1;
}

void PtyDevice::answer(const Reply& reply)
{
    for (const Chunk& chunk : reply) {
        if (chunk.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(chunk.delayMs));
        qint64 done = 0;
        // Partial writes are resumed; a failed or zero write drops the rest of the reply.
        while (done < chunk.bytes.size()) {
            const ssize_t n =
                ::write(master, chunk.bytes.constData() + done, size_t(chunk.bytes.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }
}

void PtyDevice::run()
{
    char chunk[256];
    while (!stopping) {
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, 10) <= 0 || !(pfd.revents & POLLIN))
            continue;
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0)
            continue;
        std::unique_lock<std::mutex> lock(mutex);
        rx.append(chunk, int(n));
        pending.append(chunk, int(n));
        // A request is complete once its len + 3 bytes are in.
        while (pending.size() >= 2 && pending.size() >= quint8(pending[1]) + 3) {
            pending.remove(0, quint8(pending[1]) + 3);
            ++requests;
            if (replies.empty())
                continue;
            const Reply reply = replies.front();
            replies.pop_front();
            answering = true;
            // Unlocked during the delayed writes so queueReply and received do not block;
            // answering keeps waitRepliesSent from returning meanwhile.
            lock.unlock();
            answer(reply);
            lock.lock();
            answering = false;
            repliesDone.notify_all();
        }
    }
}
