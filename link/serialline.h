#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class ModemControl;
class QSerialPort;

// Bytes a transfer read but did not take as its reply, for the diagnostics log.
struct LineNoise {
    QByteArray beforeRequest; // came after the previous reply; dropped before the request went out
    QByteArray beforeReply;   // came ahead of the reply's first byte; passed over
    QByteArray afterReply;    // came after the reply's last byte in the same read; dropped

    bool isEmpty() const
    {
        return beforeRequest.isEmpty() && beforeReply.isEmpty() && afterReply.isEmpty();
    }
};

// One serial line to a station, opened by device path with the station's line settings:
// 9600 baud, 8N1, no flow control, DTR off, RTS raised only while sending (by the driver's
// RS-485 mode where it has one, else by the line around each request). Each line owns its
// port, so several lines can talk to several stations at once. The port is made by open() and
// belongs to the thread that called it, which Qt should have started (the main thread or a
// QThread, whether or not its event loop runs): a line must be used (transact, close, destroyed
// while open) only on the thread that opened it. A transfer waits blocked in the port: the
// thread does nothing else meanwhile, so a line wants a thread of its own.
class SerialLine
{
public:
    SerialLine();
    // With a ModemControl of the caller's (a test's) in place of the system's calls.
    explicit SerialLine(std::unique_ptr<ModemControl> modem);
    ~SerialLine(); // closes the port
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens and configures the device (a path comDevicePath() has given); false when it
    // cannot be opened: empty, missing, not a serial device, or already open by this or
    // another program. The port held before is released whatever the outcome, so opening the
    // device that is already open fails (the old handle still holds it) and leaves none open.
    bool open(const QString& device);
    // Releases the port if one is open.
    void close();
    bool isOpen() const;
    // The device open, empty when closed.
    QString device() const;
    // The device that went away under the open port (an adapter pulled out, the far end of a
    // pseudo-terminal gone), taken out: the transfer that found it closed the port at once, as
    // the dead handle would keep Qt's notifiers firing. Empty when none went.
    QString takeVanished();

    // One request/reply transfer on buf (at least 32 bytes): takes out what is waiting on the
    // line, purges both directions, writes requestLength bytes (turning RTS round itself when
    // the driver would not: raised before, lowered once they have left the UART), zeroes them
    // in buf and reads up to 32 reply bytes into buf. The reply is a sound frame at the start, or
    // after noise the one replyOffset picks: bytes ahead of it are passed over and it is moved to
    // the start of buf. It returns only when the transfer is over. Returns -1 when no port is
    // open, otherwise the number of bytes in buf from the reply's start (all that arrived when no
    // reply was found). What was passed over or dropped goes to noise when given.
    int transact(quint8* buf, int requestLength, LineNoise* noise = nullptr);

    // The read also ends as soon as a complete frame has arrived (on by default). Off, it waits
    // out the 70 ms gap after every reply, as the plain time limits would; benchmarks compare
    // both.
    void setEndOnCompleteFrame(bool on);

private:
    enum class Wakeup { Arrived, TimedOut, LineError };
    Wakeup waitForBytes(int ms);

    std::unique_ptr<ModemControl> modem;
    std::unique_ptr<QSerialPort> serial;
    bool rtsByHand = false; // the driver refused its RS-485 mode
    QString openDevice;     // empty while closed
    QString vanished;
    bool endOnCompleteFrame = true;
};
