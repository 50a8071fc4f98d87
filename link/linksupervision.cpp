#include "linksupervision.h"

LinkVerdict LinkSupervision::judge(const quint8* buf, int received, int expectedLength)
{
    const ReplyVerdict reply = replyVerdict(buf, received, expectedLength);
    return judge(reply, classifyReply(reply, received, buf));
}

LinkVerdict LinkSupervision::judge(ReplyVerdict reply, LinkFault fault)
{
    LinkVerdict verdict;
    verdict.reply = reply;
    verdict.fault = fault;
    if (reply == ReplyVerdict::Valid) {
        linkFailCount = 0;
        linkUp = 1;
        // Later exchanges of the same poll must not undo what the run monitor locked after the
        // first one restored the mode.
        verdict.restore = tickCount == 1 && !restoredThisTick;
        if (verdict.restore)
            restoredThisTick = true;
        return verdict;
    }
    tickCount = 0;
    restoredThisTick = false;
    linkUp = 0;
    verdict.fallBack = linkFailCount == 0;
    linkFailCount = 1;
    return verdict;
}

void LinkSupervision::tick()
{
    ++tickCount;
    restoredThisTick = false;
}

void LinkSupervision::stop()
{
    tickCount = 0;
    restoredThisTick = false;
    linkFailCount = 0;
}
