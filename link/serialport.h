#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The one serial port of the program, opened by its "COMn" name with the station's line
// settings: 9600 baud, 8N1, no flow control, DTR off. Only the GUI thread calls these.

// 0 when the port was opened and configured, -1 when it could not be opened
// (missing, not a serial device, or already open by this or another program).
int comOpen(const QString& name);

// The same for a device path that comPortDevice() has already given (an empty path: -1).
int comOpenDevice(const QString& device);

// Closes the port if one is open. Always 0.
int comClose();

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

// One request/reply transfer on buf (at least 32 bytes): takes out what is waiting on the line,
// purges both directions, writes requestLength bytes, zeroes them in buf and reads up to 32 reply
// bytes into buf. The reply is the first sound frame that carries the request's code
// (replyOffset): bytes ahead of it are passed over and it is moved to the start of buf. It
// returns only when the transfer is over; while it waits for the reply the thread's event loop
// runs everything but user input (painting, timers, queued calls), so the caller must keep those
// from starting another transfer. Returns -1 when no port is open, otherwise the number of bytes
// in buf from the reply's start (all that arrived when no reply was found). What was passed
// over or dropped goes to noise when given.
int comTransact(quint8* buf, int requestLength, int expectedLength, LineNoise* noise = nullptr);

// The read also ends as soon as a complete frame has arrived (on by default). Off, it waits
// out the 70 ms gap after every reply, as the plain time limits would; benchmarks compare both.
void comSetEndOnCompleteFrame(bool on);

// On, the read waits blocked in the port instead of running the event loop, as it did before;
// the window then neither paints nor runs its timers during a transfer. Benchmarks compare both.
void comSetBlockingWait(bool on);
