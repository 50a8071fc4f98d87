#include "linksupervision.h"

#include "link/frame.h"

LinkReply LinkSupervision::classify(int received, const quint8* buf)
{
    if (received < 0)
        return LinkReply::PortClosed;
    if (received < 3)
        return LinkReply::Incomplete;
    // The bytes past a cut-short reply are left over from the previous one and could complete
    // it; a reply counts only when all its len + 3 bytes arrived.
    if (received >= buf[1] + 3 && frameCheck(buf))
        return LinkReply::Valid;
    return LinkReply::ChecksumError;
}

LinkVerdict LinkSupervision::judge(int received, const quint8* buf)
{
    return judge(classify(received, buf));
}

LinkVerdict LinkSupervision::judge(LinkReply reply)
{
    LinkVerdict verdict;
    verdict.reply = reply;
    if (reply == LinkReply::Valid) {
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
