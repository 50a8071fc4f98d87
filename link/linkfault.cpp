#include "linkfault.h"

#include "frame.h"

LinkFault classifyReply(int received, const quint8* buf)
{
    if (received < 0)
        return LinkFault::PortClosed;
    if (received == 0)
        return LinkFault::NoAnswer;
    if (received < 3 || received < buf[1] + 3)
        return LinkFault::Incomplete;
    return frameCheck(buf) ? LinkFault::None : LinkFault::Checksum;
}

LinkFault classifyReply(ReplyVerdict verdict, int received, const quint8* buf)
{
    switch (verdict) {
    case ReplyVerdict::Valid:
        return LinkFault::None;
    case ReplyVerdict::OtherCommand:
        return LinkFault::OtherCommand;
    case ReplyVerdict::WrongLength:
        return LinkFault::WrongLength;
    case ReplyVerdict::NoPort:
    case ReplyVerdict::Short:
    case ReplyVerdict::BadChecksum:
        break;
    }
    return classifyReply(received, buf);
}

QString linkFaultText(LinkFault fault)
{
    switch (fault) {
    case LinkFault::None:
        break;
    case LinkFault::PortClosed:
        return QStringLiteral("порт закрыт");
    case LinkFault::NoAnswer:
        return QStringLiteral("станция не отвечает");
    case LinkFault::Incomplete:
        return QStringLiteral("неполный ответ");
    case LinkFault::Checksum:
        return QStringLiteral("ошибка контрольной суммы");
    case LinkFault::OtherCommand:
        return QStringLiteral("ответ на другую команду");
    case LinkFault::WrongLength:
        return QStringLiteral("неверная длина ответа");
    }
    return QString();
}
