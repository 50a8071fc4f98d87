#pragma once

#include "stationmodel.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

struct SimServerOptions {
    // No line pacing and no reply delay: replies are written at once.
    bool fast = false;
    // The station's clock runs this many times faster than real time; 0 stops it, so only
    // StationModel::advance() moves it.
    double speed = 1.0;
};

// Serves a StationModel on a pseudo-terminal. A client opens devicePath() like a serial port;
// requests are assembled from their len byte and answered on a thread of the server's own.
//
// By default the line behaves like the station's 9600-baud line: a request counts as received
// once its bytes would have crossed the line, the reply follows after kReplyDelayMs and its
// bytes are written one by one, kByteTimeNs apart. A partial request is dropped after
// kResyncGapMs without a byte. While no client has the port open, replies still queued for
// the last client are discarded, so a new client does not read stale bytes.
class SimServer
{
public:
    static constexpr int kReplyDelayMs = 2;
    static constexpr int kByteTimeNs = 1041667; // 10 bits at 9600 baud
    static constexpr int kResyncGapMs = 50;

    SimServer();
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Opens a new pseudo-terminal and starts serving; false (see errorString()) on failure.
    bool start(const SimServerOptions& options = {});
    // Stops the thread and closes the line: a client still holding the port sees it go dead.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

    // The client side, e.g. "/dev/pts/3"; empty before start().
    QString devicePath() const { return m_path; }
    QString errorString() const { return m_error; }
    SimServerOptions options() const { return m_options; }

    StationModel& model() { return m_model; }

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void serveFrames(QByteArray& pending, Clock::time_point& firstByte);
    void send(const QByteArray& reply, Clock::time_point requestDone);
    void advanceClock();
    void discardStaleReplies();

    StationModel m_model;
    SimServerOptions m_options;
    QString m_path;
    QByteArray m_slavePath;
    QString m_error;
    int m_master = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    Clock::time_point m_clockMark;
    double m_clockCarryMs = 0;
    Clock::time_point m_lineFree;
};
