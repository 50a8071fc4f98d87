#pragma once

#include "stationmodel.h"

#include "link/frame.h"
#include "station/statusreply.h"
#include "testbytes.h"

#include <QByteArray>
#include <algorithm>

// Request frames built with the program's own frame helpers.
inline QByteArray request(quint8 cmd, const QByteArray& payload = {})
{
    quint8 buf[kFrameBufSize] = {};
    std::copy_n(payload.constData(), qMin(payload.size(), 9), buf + 2);
    frameBuild(buf, cmd, quint8(qMin(payload.size(), 9)));
    return QByteArray(reinterpret_cast<const char*>(buf), qMin(payload.size(), 9) + 3);
}

inline QByteArray word(int v)
{
    return bytes({v & 0xFF, (v >> 8) & 0xFF});
}

// frameCheck over a copy in a frame-sized buffer, as the program receives a reply.
inline bool replyValid(const QByteArray& reply)
{
    quint8 buf[kFrameBufSize] = {};
    std::copy_n(reply.constData(), qMin(reply.size(), kFrameBufSize), buf);
    return reply.size() >= 3 && frameCheck(buf);
}

inline QByteArray payloadOf(const QByteArray& reply)
{
    return reply.mid(2, reply.size() - 3);
}

// Station variable read and write in one go.
inline int readVar(StationModel& m, int number)
{
    const QByteArray r = m.handleRequest(request(Cmd::ReadVar, word(number)));
    return quint8(r[2]) | quint8(r[3]) << 8;
}

inline void writeVar(StationModel& m, int number, int value)
{
    m.handleRequest(request(Cmd::WriteVar, word(number) + word(value)));
}

inline StatusReply readStatus(StationModel& m)
{
    const QByteArray r = m.handleRequest(request(Cmd::ReadStatus));
    return decodeStatus(reinterpret_cast<const quint8*>(r.constData()));
}
