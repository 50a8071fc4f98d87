/*
 * Carries out the RTS handling on each platform: Linux's serial RS-485 ioctls, the Windows comm
 * state's RTS toggle, and a refusal elsewhere. requestRs485 reads the settings, changes only the
 * RTS fields, writes them back and reads them again, so true means the driver kept the mode.
 */
#include "modemcontrol.h"

#include <QSerialPort>

#if defined(Q_OS_LINUX)
#include <linux/serial.h>
#endif
#if defined(Q_OS_UNIX)
#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

bool SystemModemControl::requestRs485(QSerialPort& port)
{
#if defined(Q_OS_LINUX)
    const int fd = int(port.handle());
    serial_rs485 rs485{};
    if (::ioctl(fd, TIOCGRS485, &rs485) != 0)
        return false;
    // RTS is high while sending and, with RTS_AFTER_SEND cleared, low afterwards, so the converter
    // listens between requests.
    rs485.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    rs485.flags &= ~quint32(SER_RS485_RTS_AFTER_SEND);
    if (::ioctl(fd, TIOCSRS485, &rs485) != 0)
        return false;
    // Some drivers take the call but leave the mode off.
    serial_rs485 taken{};
    return ::ioctl(fd, TIOCGRS485, &taken) == 0 && (taken.flags & SER_RS485_ENABLED) != 0;
#elif defined(Q_OS_WIN)
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!::GetCommState(port.handle(), &dcb))
        return false;
    // The driver raises RTS while bytes go out and drops it after.
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    if (!::SetCommState(port.handle(), &dcb))
        return false;
    DCB taken{};
    taken.DCBlength = sizeof(taken);
    return ::GetCommState(port.handle(), &taken) && taken.fRtsControl == RTS_CONTROL_TOGGLE;
#else
    Q_UNUSED(port)
    return false;
#endif
}

void SystemModemControl::setRts(QSerialPort& port, bool raised)
{
#if defined(Q_OS_UNIX)
    // Straight to the driver: QSerialPort would record a refusal as the port's error, which
    // the transfer reads as a dead line.
    const int rts = TIOCM_RTS;
    ::ioctl(int(port.handle()), raised ? TIOCMBIS : TIOCMBIC, &rts);
#else
    // An error already on the port is left for the transfer to see; only a refusal made by this
    // call is cleared.
    const bool clean = port.error() == QSerialPort::NoError;
    if (!port.setRequestToSend(raised) && clean)
        port.clearError();
#endif
}

void SystemModemControl::drain(QSerialPort& port)
{
#if defined(Q_OS_UNIX)
    // A wait cut short by a signal is retried; any other failure ends it.
    while (::tcdrain(int(port.handle())) != 0 && errno == EINTR) {
    }
#elif defined(Q_OS_WIN)
    ::FlushFileBuffers(port.handle());
#else
    Q_UNUSED(port)
#endif
}
