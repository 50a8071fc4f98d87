#include "frame.h"

#include <array>

namespace
{

constexpr std::array<quint8, 256> makeCrcTable()
{
    std::array<quint8, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint8 reg = quint8(i);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80) ? quint8((reg << 1) ^ 0x31) : quint8(reg << 1);
        table[size_t(i)] = reg;
    }
    return table;
}

constexpr std::array<quint8, 256> kCrcTable = makeCrcTable();
static_assert(kCrcTable[1] == 0x31 && kCrcTable[2] == 0x62 && kCrcTable[3] == 0x53 &&
                  kCrcTable[255] == 0xAC,
              "CRC-8 table does not follow polynomial 0x31");

} // namespace

quint8 crc8(const quint8* data, quint8 count)
{
    quint8 reg = 0xFF;
    for (int i = 0; i < count; ++i)
        reg = kCrcTable[reg ^ data[i]];
    return reg;
}

bool frameBuild(quint8* buf, quint8 cmd, quint8 len)
{
    buf[1] = len;
    buf[0] = cmd;
    buf[2 + len] = crc8(buf, quint8(len + 2));
    return true;
}

bool frameCheck(const quint8* buf)
{
    const quint8 len = buf[1];
    if (len > kMaxReplyPayload)
        return false;
    return crc8(buf, quint8(len + 3)) == 0;
}

namespace
{

// A whole frame of at most 12 payload bytes starts at buf[0] among count bytes, its CRC right.
bool soundFrameAt(const quint8* buf, int count)
{
    return count >= 3 && buf[1] <= kMaxReplyPayload && count >= buf[1] + 3 && frameCheck(buf);
}

// A frame head whose len byte is in and fits, its last bytes still to come.
bool headArriving(const quint8* buf, int count)
{
    return count < 2 || (buf[1] <= kMaxReplyPayload && count < buf[1] + 3);
}

} // namespace

namespace
{

struct FoundReply {
    int offset = -1;
    bool settled = false;
};

// One scan for both questions: a head still arriving (at the start, or of the request's code)
// ends it, so nothing inside a frame still coming in is ever taken for one.
FoundReply findReply(const quint8* buf, int count, quint8 code)
{
    count = qMin(count, kFrameBufSize);
    if (count <= 0 || headArriving(buf, count))
        return {};
    if (soundFrameAt(buf, count))
        return {0, true};
    int anyCode = -1;
    for (int i = 1; i < count; ++i) {
        if (buf[i] == code) {
            if (headArriving(buf + i, count - i))
                return {anyCode, false};
            if (soundFrameAt(buf + i, count - i))
                return {i, true};
        } else if (anyCode < 0 && soundFrameAt(buf + i, count - i)) {
            anyCode = i;
        }
    }
    return {anyCode, false};
}

} // namespace

int replyOffset(const quint8* buf, int count, quint8 code)
{
    return findReply(buf, count, code).offset;
}

bool replySettled(const quint8* buf, int count, quint8 code)
{
    return findReply(buf, count, code).settled;
}

ReplyVerdict replyVerdict(const quint8* buf, int received, int expectedLength)
{
    if (received < 0)
        return ReplyVerdict::NoPort;
    if (received < 3)
        return ReplyVerdict::Short;
    if (received < buf[1] + 3 || !frameCheck(buf))
        return ReplyVerdict::BadChecksum;
    if (buf[1] + 3 < expectedLength)
        return ReplyVerdict::WrongLength;
    return ReplyVerdict::Valid;
}

int spareReplyBytes(const quint8* buf, int expectedLength)
{
    return qMax(0, buf[1] + 3 - expectedLength);
}

namespace
{

void appendHex(QString& text, const quint8* buf, int count)
{
    for (int i = 0; i < count; ++i) {
        text += buf[i] <= 15 ? QStringLiteral(" 0x0") : QStringLiteral(" 0x");
        text += QString::number(buf[i], 16).toUpper();
    }
    text += QLatin1Char('\n');
}

} // namespace

QString bytesDump(const quint8* buf, int count)
{
    QString text;
    appendHex(text, buf, qMax(0, count));
    return text;
}

QString frameDump(const quint8* buf)
{
    const int shown = qMin(int(buf[1]) + 3, kFrameBufSize);
    QString text;
    text.reserve(shown * 5 + 1);
    appendHex(text, buf, shown);
    return text;
}
