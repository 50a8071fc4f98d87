#pragma once

#include <QByteArray>
#include <QString>

// Ways the simulated station can get a reply wrong.
enum class Fault {
    None,
    Silence,  // no reply at all
    BadCrc,   // the CRC byte is damaged
    Short,    // only the first 3 bytes (2 for an empty-payload reply)
    Oversize, // len 13 with 13 payload bytes and a CRC that checks out
    Extra,    // a valid reply followed by two stray bytes
    Lost,     // the request never arrives: not carried out, not answered
    Length,   // a sound frame one payload byte short (an empty payload gets one byte)
    Late,     // a valid reply whose two stray bytes trail it so late that they come ahead of
              // the next reply
};

// The stray bytes of Extra and Late.
inline QByteArray strayBytes()
{
    return QByteArray("\x55\xAA", 2);
}

// "silence", "crc", "short", "oversize", "extra", "lost", "length", "late" (and "ok" for None);
// Fault::None with ok = false for anything else.
Fault faultFromName(const QString& name, bool* ok = nullptr);
QString faultName(Fault fault);

// The reply with the fault applied (Lost is applied before the request is carried out; here it
// only takes the reply away; the stray bytes of Late are the model's to send with the next reply).
QByteArray applyFault(Fault fault, const QByteArray& reply);

// Which requests get which fault: a fault for the next N replies or until cleared, and
// independently a fault on every Nth reply (for long runs). The counted fault wins when both
// fall on the same reply. Not thread-safe; the station model guards it.
class FaultPlan
{
public:
    static constexpr int kUntilCleared = -1;

    // After `after` sound requests, the next `replies` ones get the fault.
    void set(Fault fault, int replies, int after = 0);
    void setEvery(Fault fault, int n);
    void clear();
    // The fault for the request just received; counts it.
    Fault next();
    Fault counted() const { return m_remaining != 0 && m_delay == 0 ? m_fault : Fault::None; }

private:
    Fault m_fault = Fault::None;
    int m_remaining = 0;
    int m_delay = 0;
    Fault m_everyFault = Fault::None;
    int m_every = 0;
    long long m_replies = 0;
};
