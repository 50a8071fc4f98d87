#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Calls handed from one thread to another. They cross under a std::mutex, which
// ThreadSanitizer sees (the hand-over inside Qt's event queue it does not); Qt's queue only wakes
// the receiving thread, once per call, so the calls keep their place among the signals queued
// for that thread.
class CallHandOver
{
public:
    // From the sending thread: queues call and asks receiver to run its `method` once, which
    // calls runOldest(). Asked under the lock, so the receiver's next turn of it comes after
    // everything the sender did before.
    void hand(std::function<void()> call, QObject* receiver, const char* method)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(call));
        QMetaObject::invokeMethod(receiver, method, Qt::QueuedConnection);
    }

    // On the receiving thread: runs the oldest call handed over.
    void runOldest()
    {
        std::function<void()> call;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (calls.empty())
                return;
            call = std::move(calls.front());
            calls.pop_front();
        }
        call();
    }

    // Orders what follows after the other thread's last hand-over (a thread's end alone is not
    // seen by ThreadSanitizer).
    void settle() { const std::lock_guard<std::mutex> lock(mutex); }

private:
    std::mutex mutex;
    std::deque<std::function<void()>> calls;
};
