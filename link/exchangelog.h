#pragma once

#include "link/frame.h"

#include <QString>

struct LineNoise;

// The diagnostics log's texts for one exchange. Requests and replies of polls (codes below
// kFirstLoggedCode) are logged only when they fail: the poll runs every second.
constexpr quint8 kFirstLoggedCode = 32;

// "\nЗапрос: 0x23 ..." for a request worth logging, empty for a poll.
QString requestLogText(const quint8* buf);

// The reply's text after its verdict; empty for a valid reply to a poll that carries no spare
// bytes.
QString replyLogText(ReplyVerdict reply, const quint8* buf, int expectedLength);

// The lines for bytes on the line that were no part of a reply.
QString noiseLogText(const LineNoise& noise);
