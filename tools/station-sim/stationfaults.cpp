/*
 * Maps fault names to Fault values and back through one shared table, reshapes a reply frame to
 * show a fault, and decides which reply gets which fault. applyFault only rewrites bytes and keeps
 * no state. FaultPlan::next is meant to be called once per received request, since each call moves
 * its counters; the station model calls it before applyFault for the same request.
 */
#include "stationfaults.h"

#include "stationprotocol.h"

namespace
{

struct FaultNameEntry {
    Fault fault;
    const char* name;
};

// Both lookups scan this table in order, and each Fault appears in it once, so
// faultName(faultFromName(n)) gives n back for every listed name.
const FaultNameEntry kNames[] = {
    {Fault::None, "ok"},     {Fault::Silence, "silence"},   {Fault::BadCrc, "crc"},
    {Fault::Short, "short"}, {Fault::Oversize, "oversize"}, {Fault::Extra, "extra"},
    {Fault::Lost, "lost"},   {Fault::Length, "length"},     {Fault::Late, "late"},
};

} // namespace

Fault faultFromName(const QString& name, bool* ok)
{
    for (const FaultNameEntry& e : kNames) {
        if (name == QLatin1String(e.name)) {
            if (ok)
                *ok = true;
            return e.fault;
        }
    }
    // An unknown name yields None, the same value as "ok"; only *ok tells the two apart.
    if (ok)
        *ok = false;
    return Fault::None;
}

QString faultName(Fault fault)
{
    for (const FaultNameEntry& e : kNames) {
        if (e.fault == fault)
            return QString::fromLatin1(e.name);
    }
    return {};
}

QByteArray applyFault(Fault fault, const QByteArray& reply)
{
    // An empty reply passes through unchanged under every fault, which also keeps the index
    // arithmetic below from reaching before the first byte.
    if (reply.isEmpty())
        return reply;
    switch (fault) {
    case Fault::None:
        return reply;
    case Fault::Silence:
    case Fault::Lost:
        return {};
    case Fault::BadCrc: {
        QByteArray r = reply;
        // XOR with a non-zero mask always changes the CRC byte, so the damaged frame can never
        // check out by chance.
        r[r.size() - 1] = char(quint8(r[r.size() - 1]) ^ 0x5A);
        return r;
    }
    case Fault::Short:
        // A 5-byte reply keeps 3 bytes and a 3-byte empty-payload reply keeps 2, so the CRC byte
        // is always lost.
        return reply.left(qMin(3, reply.size() - 1));
    case Fault::Oversize: {
        // Correct in every respect but the length, so only the len rule can reject it.
        constexpr int kLen = 13; // one more than the largest reply payload
        // Example: a 4-byte reply keeps 3 bytes, gets 12 zero bytes to make 13 payload bytes, has
        // len set to 13, then a fresh CRC: 16 bytes in all.
        QByteArray r = reply.left(2 + qMin(reply.size() - 3, kLen));
        r.append(QByteArray(2 + kLen - r.size(), '\0'));
        r[1] = char(kLen);
        r.append(char(stationCrc(r)));
        return r;
    }
    case Fault::Extra:
        return reply + strayBytes();
    case Fault::Late:
        return reply;
    case Fault::Length: {
        // Correct in every respect but the length the command table gives its reply.
        QByteArray r = reply.left(reply.size() - 1);
        // Example: a 5-byte reply with 2 payload bytes drops its CRC, then one payload byte, gets
        // len 1 and a new CRC: 4 bytes.
        if (quint8(r[1]) > 0)
            r.chop(1);
        else
            r.append('\0');
        r[1] = char(r.size() - 2);
        r.append(char(stationCrc(r)));
        return r;
    }
    }
    return reply;
}

void FaultPlan::set(Fault fault, int replies, int after)
{
    m_fault = fault;
    // A count for None is zeroed, so counted() reports None; kUntilCleared is negative and stays
    // non-zero.
    m_remaining = fault == Fault::None ? 0 : replies;
    m_delay = m_remaining != 0 ? qMax(0, after) : 0;
}

void FaultPlan::setEvery(Fault fault, int n)
{
    m_everyFault = n > 0 ? fault : Fault::None;
    m_every = n > 0 ? n : 0;
    // Restarting the reply counter makes the nth reply counted from this call on.
    m_replies = 0;
}

void FaultPlan::clear()
{
    set(Fault::None, 0);
    setEvery(Fault::None, 0);
}

// The delay is spent first; a negative count is never decremented, so such a fault lasts until
// cleared. Example: set(BadCrc, 2, 1) gives None, BadCrc, BadCrc, then None again.
Fault FaultPlan::next()
{
    ++m_replies;
    if (m_delay > 0) {
        --m_delay;
    } else if (m_remaining != 0) {
        if (m_remaining > 0)
            --m_remaining;
        return m_fault;
    }
    // m_replies counts every call, counted faults included, so an every-nth fault that falls on a
    // counted reply is hidden by it.
    if (m_every > 0 && m_replies % m_every == 0)
        return m_everyFault;
    return Fault::None;
}
