#include "exchangelog.h"

#include "serialline.h"

QString requestLogText(const quint8* buf)
{
    if (buf[0] < kFirstLoggedCode)
        return {};
    return QStringLiteral("\nЗапрос: ") + frameDump(buf);
}

QString replyLogText(ReplyVerdict reply, const quint8* buf, int expectedLength)
{
    const QString answer = QStringLiteral("Ответ:  ") + frameDump(buf);
    switch (reply) {
    case ReplyVerdict::Valid:
        return buf[0] >= kFirstLoggedCode ? answer : QString();
    case ReplyVerdict::NoPort:
        return QStringLiteral("Ошибка: Порт закрыт!!!\n");
    case ReplyVerdict::Short:
        return answer + QStringLiteral("Ошибка: Сообщение неполное.\n");
    case ReplyVerdict::OtherCommand:
        return answer + QStringLiteral("Ошибка: Ответ на другую команду.\n");
    case ReplyVerdict::WrongLength:
        return answer + QStringLiteral("Ошибка: Длина ответа %1 байт вместо %2.\n")
                            .arg(buf[1] + 3)
                            .arg(expectedLength);
    case ReplyVerdict::BadChecksum:
        break;
    }
    const quint8 crcCount = quint8(qMin(buf[1] + 2, kFrameBufSize));
    return answer + QStringLiteral("Ошибка: Контрольной суммы. ") +
           QString::number(crc8(buf, crcCount), 16) + QStringLiteral(" \n");
}

QString noiseLogText(const LineNoise& noise)
{
    QString text;
    auto add = [&text](const QString& what, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            text +=
                what + bytesDump(reinterpret_cast<const quint8*>(bytes.constData()), bytes.size());
    };
    add(QStringLiteral("Отброшено до запроса:"), noise.beforeRequest);
    add(QStringLiteral("Пропущено перед ответом:"), noise.beforeReply);
    add(QStringLiteral("Отброшено после ответа:"), noise.afterReply);
    return text;
}
