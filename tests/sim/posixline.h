#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "simrequests.h"

// The client side of a simulated line, with plain POSIX calls (independent of the program's
// serial code).
class PosixLine
{
public:
    explicit PosixLine(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~PosixLine() { close(); }
    PosixLine(const PosixLine&) = delete;
    PosixLine& operator=(const PosixLine&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    bool write(const QByteArray& bytes)
    {
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Reads until `count` bytes arrived, or nothing came for quietMs; a dead line ends it too.
    QByteArray read(int count, int quietMs = 300)
    {
        QByteArray got;
        while (got.size() < count) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0 || !(p.revents & POLLIN))
                break;
            char buf[64];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, int(n));
        }
        return got;
    }

    QByteArray transact(const QByteArray& request, int expected, int quietMs = 300)
    {
        return write(request) ? read(expected, quietMs) : QByteArray();
    }

private:
    int m_fd;
};
