#pragma once

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal that a child process holds as its controlling terminal, the way the shell
// of a terminal window does: what a stale "Devices" key may name once the number is reused.
class HeldTerminal
{
public:
    HeldTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        char name[128] = {};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
            ::ptsname_r(m_master, name, sizeof name) != 0)
            return;
        m_path = QString::fromLocal8Bit(name);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            // A session leader without a terminal takes the first one it opens as its own.
            ::setsid();
            const int fd = ::open(name, O_RDWR);
            const char ok = fd >= 0 ? '1' : '0';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = '0';
        m_held = m_child > 0 && ::read(ready[0], &ok, 1) == 1 && ok == '1';
        ::close(ready[0]);
        m_watch = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~HeldTerminal()
    {
        release();
        if (m_watch >= 0)
            ::close(m_watch);
        if (m_master >= 0)
            ::close(m_master);
    }
    HeldTerminal(const HeldTerminal&) = delete;
    HeldTerminal& operator=(const HeldTerminal&) = delete;

    bool isValid() const { return m_held && m_watch >= 0; }
    QString path() const { return m_path; }
    qint64 holder() const { return m_child; }

    // The child ends: the pseudo-terminal is nobody's terminal any more.
    void release()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

    // What was written into the terminal so far (taken out).
    QByteArray written()
    {
        QByteArray out;
        const int flags = ::fcntl(m_master, F_GETFL);
        ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
        char buf[256];
        ssize_t n;
        while ((n = ::read(m_master, buf, sizeof buf)) > 0)
            out.append(buf, int(n));
        ::fcntl(m_master, F_SETFL, flags);
        return out;
    }

    // The terminal's line settings, as its shell would find them.
    QByteArray settings() const
    {
        termios t = {};
        if (::tcgetattr(m_watch, &t) != 0)
            return {};
        return QByteArray(reinterpret_cast<const char*>(&t), int(sizeof t));
    }

private:
    int m_master = -1;
    int m_watch = -1;
    pid_t m_child = -1;
    bool m_held = false;
    QString m_path;
};
