/*
 * Turns one exchange's result into a LinkFault and the fault into the operator's translated status
 * text. The verdict overload takes the frame rules' word for a valid reply and a too-short frame.
 * For the other verdicts it looks again at the byte count and the bytes themselves.
 */
#include "linkfault.h"

#include "frame.h"

#include <QCoreApplication>

LinkFault classifyReply(int received, const quint8* buf)
{
    if (received < 0)
        return LinkFault::PortClosed;
    if (received == 0)
        return LinkFault::NoAnswer;
    // The check on received < 3 comes first, so buf[1], the announced len, is read only once it
    // has arrived; with len 4 a reply needs 7 bytes, so 6 received is Incomplete.
    if (received < 3 || received < buf[1] + 3)
        return LinkFault::Incomplete;
    return frameCheck(buf) ? LinkFault::None : LinkFault::Checksum;
}

LinkFault classifyReply(ReplyVerdict verdict, int received, const quint8* buf)
{
    switch (verdict) {
    case ReplyVerdict::Valid:
        return LinkFault::None;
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
        return QCoreApplication::translate("LinkFault", "порт закрыт");
    case LinkFault::NoAnswer:
        return QCoreApplication::translate("LinkFault", "станция не отвечает");
    case LinkFault::Incomplete:
        return QCoreApplication::translate("LinkFault", "неполный ответ");
    case LinkFault::Checksum:
        return QCoreApplication::translate("LinkFault", "ошибка контрольной суммы");
    case LinkFault::WrongLength:
        return QCoreApplication::translate("LinkFault", "неверная длина ответа");
    }
    // None has no text and falls through to the empty string.
    return QString();
}
