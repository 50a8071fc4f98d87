// The exchange's verdict on a reply: whatever bytes arrived and however many, the read's end at
// a complete frame and the verdict agree, the expected length decides only between a valid reply
// and one of the wrong length, a cut-short reply is never valid, the reply's start among stray
// bytes is a sound frame of the request's code, and nothing outside the 32-byte buffer is read.
#include "fuzzsupport.h"
#include "link/frame.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: how many bytes arrived (-1 means no port); byte 1: the expected length; the rest
    // fills the buffer (its first byte is the request's code), exactly 32 bytes on the heap so a
    // read past it is reported.
    if (size < 2)
        return 0;
    const int received = int(data[0] % (kFrameBufSize + 2)) - 1;
    const int expected = data[1];
    std::unique_ptr<quint8[]> frameBuf(new quint8[kFrameBufSize]);
    memset(frameBuf.get(), 0, kFrameBufSize);
    const size_t content = size - 2 < size_t(kFrameBufSize) ? size - 2 : size_t(kFrameBufSize);
    memcpy(frameBuf.get(), data + 2, content);
    const quint8* buf = frameBuf.get();

    const quint8 code = buf[0];
    const ReplyVerdict verdict = replyVerdict(buf, received, code, expected);
    require((verdict == ReplyVerdict::NoPort) == (received < 0));
    require((verdict == ReplyVerdict::Short) == (received >= 0 && received < 3));
    for (int other : {0, 3, 15, kFrameBufSize, 255}) {
        const ReplyVerdict again = replyVerdict(buf, received, code, other);
        const bool sound = verdict == ReplyVerdict::Valid || verdict == ReplyVerdict::WrongLength;
        require(again == verdict ||
                (sound && (again == ReplyVerdict::Valid || again == ReplyVerdict::WrongLength)));
        require((again == ReplyVerdict::Valid) == (sound && other == buf[1] + 3));
    }
    // Another request's code makes a sound frame no answer.
    if (verdict == ReplyVerdict::Valid)
        require(replyVerdict(buf, received, quint8(code + 1), expected) ==
                ReplyVerdict::OtherCommand);

    // A sound frame exactly when the read could have ended at a complete frame that checks out.
    const bool complete = received >= 0 && frameComplete(buf, received);
    require((verdict == ReplyVerdict::Valid || verdict == ReplyVerdict::WrongLength) ==
            (received >= 3 && complete && frameCheck(buf)));

    // The reply's start: a whole frame of the code that checks out, within what arrived, and
    // found again however many bytes arrive after it.
    const int arrived = received < 0 ? 0 : received;
    const int start = replyOffset(buf, arrived, code);
    if (start >= 0) {
        require(buf[start] == code && start + buf[start + 1] + 3 <= arrived &&
                frameCheck(buf + start));
        for (int more = arrived; more <= kFrameBufSize; ++more)
            require(replyOffset(buf, more, code) == start);
    }

    // Completeness only grows with the bytes received, from len + 3 on.
    int firstComplete = -1;
    for (int count = 0; count <= kFrameBufSize; ++count) {
        const bool now = frameComplete(buf, count);
        if (firstComplete >= 0)
            require(now);
        else if (now)
            firstComplete = count;
    }
    require(firstComplete == (buf[1] <= kMaxReplyPayload ? buf[1] + 3 : -1));

    // A reply cut short is never valid, whatever the stale bytes after it.
    if (buf[1] <= kMaxReplyPayload) {
        for (int count = 0; count < buf[1] + 3; ++count)
            require(replyVerdict(buf, count, code, buf[1] + 3) != ReplyVerdict::Valid);
    }

    // The station's reply as the program would frame it: the read ends at its last byte and it
    // is valid there.
    std::unique_ptr<quint8[]> built(new quint8[kFrameBufSize]);
    memcpy(built.get(), buf, kFrameBufSize);
    const quint8 len = buf[1] % (kMaxReplyPayload + 1);
    frameBuild(built.get(), buf[0], len);
    require(frameComplete(built.get(), len + 3) && !frameComplete(built.get(), len + 2));
    require(replyVerdict(built.get(), len + 3, buf[0], len + 3) == ReplyVerdict::Valid);
    require(replyOffset(built.get(), len + 3, buf[0]) == 0);
    return 0;
}
