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

bool frameComplete(const quint8* buf, int count)
{
    return count >= 2 && buf[1] <= kMaxReplyPayload && count >= buf[1] + 3;
}

ReplyVerdict replyVerdict(const quint8* buf, int received, int expectedLength)
{
    Q_UNUSED(expectedLength)
    if (received < 0)
        return ReplyVerdict::NoPort;
    if (received < 3)
        return ReplyVerdict::Short;
    if (received >= buf[1] + 3 && frameCheck(buf))
        return ReplyVerdict::Valid;
    return ReplyVerdict::BadChecksum;
}

QString frameDump(const quint8* buf)
{
    const int shown = qMin(int(buf[1]) + 3, kFrameBufSize);
    QString text;
    text.reserve(shown * 5 + 1);
    for (int i = 0; i < shown; ++i) {
        text += buf[i] <= 15 ? QStringLiteral(" 0x0") : QStringLiteral(" 0x");
        text += QString::number(buf[i], 16).toUpper();
    }
    text += QLatin1Char('\n');
    return text;
}
