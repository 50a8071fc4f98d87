/*
 * Serves a simulated station on a pseudo-terminal. start opens the master side, makes it raw at
 * 9600 baud and starts a thread running run. run reads request bytes, cuts them into frames and
 * passes each to the model, writing the model's reply back either at once or one byte at a time at
 * line speed. The model's clock advances by the real time elapsed, times the speed option, with
 * fractions of a millisecond carried over. stop wakes the thread through a pipe, joins it and
 * closes the descriptors; start calls stop first, so a server can be started again. m_lineFree is
 * shared by serveFrames and send, so a timed request begins no earlier than the previous reply
 * ends.
 */
#include "simserver.h"

#include "stationprotocol.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace
{

using namespace std::chrono;

// run waits longer when no request is half-received, and more briefly while bytes are pending, so
// a stalled partial request is found soon after the resync gap.
constexpr int kIdlePollMs = 50;
constexpr int kPartialPollMs = 10;
// Wait used while no client holds the line. It keeps the clock advancing and lets a wake byte end
// the wait quickly.
constexpr int kHangupRetryMs = 5;

// Reads errno, so it must be called right after the failing call, before anything else can change
// errno.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

SimServer::SimServer() = default;

SimServer::~SimServer()
{
    stop();
}

bool SimServer::start(const SimServerOptions& options)
{
    // Releases a running thread and old descriptors before new ones are opened.
    stop();
    m_options = options;
    m_error.clear();
    m_path.clear();

    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        m_error = systemError("posix_openpt");
        return false;
    }
    char name[128] = {};
    termios tio{};
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0 || tcgetattr(m_master, &tio) != 0) {
        m_error = systemError("pseudo-terminal");
        stop();
        return false;
    }
    // Raw from the start: a client that opens the line before configuring it must not get
    // its requests echoed back or held for a newline.
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    // A non-blocking master keeps run's read from stalling. The wake pipe lets stop end run's poll
    // at once.
    if (tcsetattr(m_master, TCSANOW, &tio) != 0 ||
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0 ||
        pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = systemError("pseudo-terminal setup");
        stop();
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    m_slavePath = QByteArray(name);
    m_stop = false;
    m_clockMark = Clock::now();
    m_clockCarryMs = 0;
    m_lineFree = Clock::now();
    // The thread starts last, after every field it reads has been set.
    m_thread = std::thread(&SimServer::run, this);
    return true;
}

void SimServer::stop()
{
    if (m_thread.joinable()) {
        // m_stop is also checked by serveFrames's frame loop and by send between timed bytes, so a
        // reply still being sent stops too.
        m_stop = true;
        const char b = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &b, 1);
        m_thread.join();
    }
    for (int* fd : {&m_master, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void SimServer::advanceClock()
{
    const Clock::time_point now = Clock::now();
    const double realMs = duration<double, std::milli>(now - m_clockMark).count();
    m_clockMark = now;
    if (m_options.speed <= 0)
        return;
    // With speed 1.5, 10.3 real ms and a carry of 0.7, ms is 16.15: the model advances 16 ms and
    // 0.15 is carried.
    const double ms = realMs * m_options.speed + m_clockCarryMs;
    const double whole = std::floor(ms);
    m_clockCarryMs = ms - whole;
    m_model.advance(qint64(whole));
}

void SimServer::run()
{
    QByteArray pending;
    Clock::time_point firstByte;
    Clock::time_point lastByte;
    bool hungUp = false;

    while (!m_stop) {
        if (hungUp) {
            // No client has the line open: the master reports a hang-up until one opens it.
            pollfd wake{m_wake[0], POLLIN, 0};
            ::poll(&wake, 1, kHangupRetryMs);
            advanceClock();
            pollfd line{m_master, POLLIN, 0};
            ::poll(&line, 1, 0);
            // The server stays in this mode only while the master reports a hang-up with no data
            // waiting.
            hungUp = (line.revents & POLLHUP) && !(line.revents & POLLIN);
            continue;
        }

        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, pending.isEmpty() ? kIdlePollMs : kPartialPollMs);
        advanceClock();
        if (r < 0 && errno != EINTR)
            break;
        if (fds[1].revents != 0)
            break;

        const Clock::time_point now = Clock::now();
        if (fds[0].revents & POLLIN) {
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                if (pending.isEmpty())
                    firstByte = now;
                pending.append(buf, int(n));
                lastByte = now;
                // Frames left incomplete stay in pending. continue skips the hang-up and gap
                // checks for this round.
                serveFrames(pending, firstByte);
                continue;
            }
        }
        if (fds[0].revents & (POLLHUP | POLLERR)) {
            // The client closed the line: drop its half-sent request and any reply it did not
            // read, so the next client starts clean.
            pending.clear();
            discardStaleReplies();
            hungUp = true;
            continue;
        }
        // A partial request with no new byte for longer than kResyncGapMs is logged and dropped.
        if (!pending.isEmpty() && now - lastByte > milliseconds(kResyncGapMs)) {
            m_model.noteMalformed(pending, "cut short");
            pending.clear();
        }
    }
}

void SimServer::discardStaleReplies()
{
    // Bytes still in transit are flushed from the master; those already queued for reading
    // on the client side only from a descriptor of the client side, so open one briefly.
    tcflush(m_master, TCIOFLUSH);
    const int fd = ::open(m_slavePath.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        tcflush(fd, TCIOFLUSH);
        ::close(fd);
    }
}

void SimServer::serveFrames(QByteArray& pending, Clock::time_point& firstByte)
{
    bool sliding = false;
    while (pending.size() >= 2 && !m_stop) {
        // The second byte is the payload length, and a whole request is len + 3 bytes. A len of 4
        // gives 7 bytes.
        const int len = quint8(pending[1]);
        if (len > kMaxRequestPayload) {
            // Not the start of a request: slide by one byte and look again (counted once).
            if (!sliding)
                m_model.noteMalformed(pending.left(2), "len above 9");
            sliding = true;
            pending.remove(0, 1);
            continue;
        }
        sliding = false;
        const int size = len + 3;
        if (pending.size() < size)
            return;
        const QByteArray request = pending.left(size);
        pending.remove(0, size);

        // Timing starts at the later of the first byte's arrival and the end of the previous
        // exchange. A 7-byte request is done 7 byte-times after that.
        const Clock::time_point lineStart = std::max(firstByte, m_lineFree);
        const Clock::time_point done = lineStart + nanoseconds(qint64(size) * kByteTimeNs);
        m_lineFree = done;
        send(m_model.handleRequest(request), done);
    }
}

void SimServer::send(const QByteArray& reply, Clock::time_point requestDone)
{
    // An empty reply means the model stays silent.
    if (reply.isEmpty())
        return;
    if (m_options.fast) {
        [[maybe_unused]] const ssize_t n =
            ::write(m_master, reply.constData(), size_t(reply.size()));
        return;
    }
    const Clock::time_point t0 = requestDone + milliseconds(kReplyDelayMs);
    for (int i = 0; i < reply.size(); ++i) {
        // Each byte becomes readable when it would have finished crossing the line.
        std::this_thread::sleep_until(t0 + nanoseconds(qint64(i + 1) * kByteTimeNs));
        if (m_stop)
            return;
        if (::write(m_master, reply.constData() + i, 1) < 0 && errno != EAGAIN)
            return;
    }
    // The next request's timing starts after this reply's last byte.
    m_lineFree = t0 + nanoseconds(qint64(reply.size()) * kByteTimeNs);
}
