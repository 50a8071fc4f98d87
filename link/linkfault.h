#pragma once

#include "link/frame.h"

#include <QString>
#include <QtGlobal>

// Why an exchange failed, as far as the bytes tell: the operator can then tell line noise
// from a pulled cable.
enum class LinkFault {
    None,        // a complete reply whose check code is right
    PortClosed,  // no port is open
    NoAnswer,    // not a single byte came back
    Incomplete,  // fewer bytes than the reply announces
    Checksum,    // all bytes arrived but the check code is wrong
    WrongLength, // a sound frame too short to hold what the command reads
};

// The verdict on a transaction that returned `received` (-1: no port) with the reply in buf.
LinkFault classifyReply(int received, const quint8* buf);

// The same for a transaction the frame rules already judged (replyVerdict).
LinkFault classifyReply(ReplyVerdict verdict, int received, const quint8* buf);

// A short lower-case text for the status bar: "нет ответа", "неполный ответ", ...
QString linkFaultText(LinkFault fault);
