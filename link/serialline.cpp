#include "serialline.h"

#include "frame.h"
#include "modemcontrol.h"
#include "portaccess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>

#include <cstring>

namespace
{

// Read limits of the line: the read ends after this much silence between two bytes, or at
// the latest kTotalMs after it began (70 ms + 1 ms for each of the 32 bytes asked for).
constexpr int kIntervalMs = 70;
constexpr int kTotalMs = kIntervalMs + kFrameBufSize * 1;
constexpr int kWriteBaseMs = 50;
constexpr int kWritePerByteMs = 50;

std::unique_ptr<QSerialPort> openConfigured(const QString& device)
{
    if (device.isEmpty())
        return nullptr;
#ifndef Q_OS_WIN
    // QSerialPort takes a lock file before it finds the device missing; start-up probes ten
    // names, most of them usually absent.
    if (!QFileInfo::exists(device))
        return nullptr;
    // Opening sets the line up and the poll writes frames into it: never a terminal's.
    if (!portRefusal(device).isEmpty())
        return nullptr;
#endif
    auto port = std::make_unique<QSerialPort>(device);
    // The settings are applied on open; QSerialPort also takes the port exclusively.
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite))
        return nullptr;
    port->setDataTerminalReady(false);
    return port;
}

// Hands the request to the system and waits until it has taken all of it, within the line's
// write limit.
void writeOut(QSerialPort& port, const quint8* buf, int length)
{
    port.write(reinterpret_cast<const char*>(buf), length);
    const int limitMs = kWriteBaseMs + kWritePerByteMs * length;
    QElapsedTimer clock;
    clock.start();
    while (port.bytesToWrite() > 0) {
        const qint64 left = limitMs - clock.elapsed();
        if (left <= 0 || !port.waitForBytesWritten(int(left)))
            break;
    }
}

} // namespace

SerialLine::SerialLine() : SerialLine(std::make_unique<SystemModemControl>()) {}

SerialLine::SerialLine(std::unique_ptr<ModemControl> modem)
    : modem(modem ? std::move(modem) : std::make_unique<SystemModemControl>())
{
}

SerialLine::~SerialLine()
{
    close();
}

bool SerialLine::open(const QString& device)
{
    // A new open never leaves the previous port held: it is released whatever the outcome,
    // so a failed open also leaves no port open. Opening the port that is already open fails,
    // as the old handle still holds it.
    std::unique_ptr<QSerialPort> opened = openConfigured(device);
    serial = std::move(opened);
    vanished.clear();
    if (serial) {
        // Where the driver has no RS-485 mode, RTS stays low except around each request, so
        // a converter turned round by it hears the station.
        rtsByHand = !modem->requestRs485(*serial);
        if (rtsByHand)
            modem->setRts(*serial, false);
        serial->clearError();
    }
    openDevice = serial ? device : QString();
    return isOpen();
}

void SerialLine::close()
{
    serial.reset();
    openDevice.clear();
}

bool SerialLine::isOpen() const
{
    return serial != nullptr;
}

QString SerialLine::device() const
{
    return openDevice;
}

QString SerialLine::takeVanished()
{
    QString device;
    device.swap(vanished);
    return device;
}

void SerialLine::setEndOnCompleteFrame(bool on)
{
    endOnCompleteFrame = on;
}

// Waits up to ms for more bytes, blocked in the port: the line has a thread of its own.
SerialLine::Wakeup SerialLine::waitForBytes(int ms)
{
    QSerialPort& port = *serial;
    if (port.error() != QSerialPort::NoError)
        return Wakeup::LineError; // the write already found the line dead
    if (port.waitForReadyRead(ms))
        return Wakeup::Arrived;
    return port.error() == QSerialPort::TimeoutError ? Wakeup::TimedOut : Wakeup::LineError;
}

int SerialLine::transact(quint8* buf, int requestLength, LineNoise* noise)
{
    if (noise)
        *noise = LineNoise();
    if (!serial)
        return -1;
    QSerialPort& port = *serial;
    requestLength = qBound(0, requestLength, kFrameBufSize);
    const quint8 code = buf[0];
    LineNoise dropped;

    // Stale bytes of an earlier reply must not be taken for this one. Those already here are
    // taken out first so the log can show them; the purge then drops what is left in transit.
    port.waitForReadyRead(0);
    dropped.beforeRequest = port.readAll();
    port.clear(QSerialPort::AllDirections);
    port.clearError();
    // Turned by hand, RTS goes down only once the last byte has left the UART, and before
    // the reply is listened for; a reply already arriving meanwhile waits in the system.
    if (rtsByHand)
        modem->setRts(port, true);
    writeOut(port, buf, requestLength);
    if (rtsByHand) {
        modem->drain(port);
        modem->setRts(port, false);
    }
    std::fill(buf, buf + requestLength, quint8(0));

    QElapsedTimer clock;
    clock.start();
    qint64 lastByteAt = 0;
    int count = 0;
    auto take = [&] {
        const qint64 got = port.read(reinterpret_cast<char*>(buf) + count, kFrameBufSize - count);
        if (got <= 0)
            return false;
        count += int(got);
        lastByteAt = clock.elapsed();
        return true;
    };
    int idleWakeups = 0;
    while (count < kFrameBufSize) {
        if (take()) {
            idleWakeups = 0;
            if (endOnCompleteFrame && replySettled(buf, count, code))
                break;
            continue;
        }
        const qint64 now = clock.elapsed();
        qint64 wait = kTotalMs - now;
        if (count > 0)
            wait = qMin(wait, kIntervalMs - (now - lastByteAt));
        const Wakeup outcome = wait > 0 ? waitForBytes(int(wait)) : Wakeup::TimedOut;
        if (outcome == Wakeup::TimedOut) {
            // At the limit, bytes the system already holds still count: they came in time
            // and were only not yet fetched.
            port.waitForReadyRead(0);
            take();
            port.clearError(); // a time-out leaves the error set until cleared
            break;
        }
        if (outcome == Wakeup::LineError)
            break; // a dead line reports an error at once
        // Woken without data (a hung-up line): give up rather than spin until the limit.
        if (port.bytesAvailable() == 0 && ++idleWakeups > 2)
            break;
    }

    // Noise ahead of the reply (the tail of an earlier burst) is passed over; whatever follows
    // the reply is no part of it.
    const int start = replyOffset(buf, count, code);
    if (start > 0) {
        dropped.beforeReply = QByteArray(reinterpret_cast<const char*>(buf), start);
        std::memmove(buf, buf + start, size_t(count - start));
        count -= start;
    }
    if (start >= 0 && count > buf[1] + 3)
        dropped.afterReply =
            QByteArray(reinterpret_cast<const char*>(buf) + buf[1] + 3, count - (buf[1] + 3));
    if (noise)
        *noise = dropped;
    // The system says the device itself is gone (EIO, ENXIO, ENODEV): not a silent station.
    if (port.error() == QSerialPort::ResourceError ||
        port.error() == QSerialPort::DeviceNotFoundError) {
        const QString device = openDevice;
        close();
        vanished = device;
    }
    return count;
}
