/*
 * Turns one exchange into diagnostics-log text: the request, the reply after its verdict, and
 * stray bytes on the line. All texts are translated under the ExchangeLog context. Polls, whose
 * codes are below kFirstLoggedCode, add text only when their reply fails or carries spare bytes.
 */
#include "exchangelog.h"

#include "serialline.h"

#include <QCoreApplication>

namespace
{

// The log's texts are translated under one name of their own.
class ExchangeLog
{
    Q_DECLARE_TR_FUNCTIONS(ExchangeLog)
};

} // namespace

QString requestLogText(const quint8* buf)
{
    // A poll's request gives no text, so a failed poll shows only its reply.
    if (buf[0] < kFirstLoggedCode)
        return {};
    return QLatin1Char('\n') + ExchangeLog::tr("Запрос: ") + frameDump(buf);
}

QString replyLogText(ReplyVerdict reply, const quint8* buf, int expectedLength)
{
    const QString answer = ExchangeLog::tr("Ответ:  ") + frameDump(buf);
    switch (reply) {
    case ReplyVerdict::Valid: {
        // The spare count is buf[1]+3 minus expectedLength. For example, a reply with len 6 is 9
        // bytes; if 7 are expected it has 2 spare bytes, and the note reads "9 байт вместо 7".
        const int spare = spareReplyBytes(buf, expectedLength);
        if (spare > 0)
            return answer +
                   ExchangeLog::tr("Ответ длиннее ожидаемого (%1 байт вместо %2), "
                                   "лишние байты не использованы:")
                       .arg(buf[1] + 3)
                       .arg(expectedLength) +
                   bytesDump(buf + expectedLength - 1, spare);
        return buf[0] >= kFirstLoggedCode ? answer : QString();
    }
    case ReplyVerdict::NoPort:
        // No frame came back, so no bytes are dumped.
        return ExchangeLog::tr("Ошибка: Порт закрыт!!!\n");
    case ReplyVerdict::Short:
        return answer + ExchangeLog::tr("Ошибка: Сообщение неполное.\n");
    case ReplyVerdict::WrongLength:
        return answer + ExchangeLog::tr("Ошибка: Длина ответа %1 байт вместо %2.\n")
                            .arg(buf[1] + 3)
                            .arg(expectedLength);
    case ReplyVerdict::BadChecksum:
        break;
    }
    // The checksum over cmd, len and payload (len+2 bytes, capped at kFrameBufSize) is the byte
    // frameBuild would have put last. It is shown in hex.
    const quint8 crcCount = quint8(qMin(buf[1] + 2, kFrameBufSize));
    return answer + ExchangeLog::tr("Ошибка: Контрольной суммы. %1 \n")
                        .arg(QString::number(crc8(buf, crcCount), 16));
}

QString noiseLogText(const LineNoise& noise)
{
    QString lines;
    // An empty group adds nothing, so with no noise the result is empty.
    auto add = [&lines](const QString& what, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            lines +=
                what + bytesDump(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
    };
    add(ExchangeLog::tr("Отброшено до запроса:"), noise.beforeRequest);
    add(ExchangeLog::tr("Пропущено перед ответом:"), noise.beforeReply);
    add(ExchangeLog::tr("Отброшено после ответа:"), noise.afterReply);
    return lines;
}
