// The exchange's verdict on a reply: whatever bytes arrived and however many, a sound frame at the
// start is the reply whatever its code, the expected length decides only between a valid reply
// and one too short, a cut-short reply is never valid, where the read ends the reply is found and
// stays found, and nothing outside the 32-byte buffer is read.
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
    const ReplyVerdict verdict = replyVerdict(buf, received, expected);
    require((verdict == ReplyVerdict::NoPort) == (received < 0));
    require((verdict == ReplyVerdict::Short) == (received >= 0 && received < 3));
    // A sound frame exactly when all its len + 3 bytes arrived and its CRC checks out; the
    // expected length decides only between valid and too short.
    const bool sound = verdict == ReplyVerdict::Valid || verdict == ReplyVerdict::WrongLength;
    require(sound == (received >= 3 && buf[1] <= kMaxReplyPayload && received >= buf[1] + 3 &&
                      frameCheck(buf)));
    for (int other : {0, 3, 15, kFrameBufSize, 255}) {
        const ReplyVerdict again = replyVerdict(buf, received, other);
        require(again == verdict ||
                (sound && (again == ReplyVerdict::Valid || again == ReplyVerdict::WrongLength)));
        require((again == ReplyVerdict::Valid) == (sound && other <= buf[1] + 3));
        if (again == ReplyVerdict::Valid)
            require(spareReplyBytes(buf, other) == buf[1] + 3 - other);
    }

    // The reply's start: a whole frame that checks out, within what arrived; at the start
    // whenever one starts there.
    const int arrived = received < 0 ? 0 : received;
    const int start = replyOffset(buf, arrived, code);
    if (start >= 0)
        require(start + buf[start + 1] + 3 <= arrived && frameCheck(buf + start));
    if (arrived >= 3 && buf[1] <= kMaxReplyPayload && arrived >= buf[1] + 3 && frameCheck(buf))
        require(start == 0);
    // Where the read may end, the reply is found there, at the start or of the request's code,
    // and found again however many bytes arrive after it.
    if (replySettled(buf, arrived, code)) {
        require(start == 0 || (start > 0 && buf[start] == code));
        for (int more = arrived; more <= kFrameBufSize; ++more) {
            require(replySettled(buf, more, code));
            require(replyOffset(buf, more, code) == start);
        }
    }

    // A reply cut short is never valid, whatever the stale bytes after it.
    if (buf[1] <= kMaxReplyPayload) {
        for (int count = 0; count < buf[1] + 3; ++count)
            require(replyVerdict(buf, count, buf[1] + 3) != ReplyVerdict::Valid);
    }

    // The station's reply as the program would frame it, under any code: the read ends at its
    // last byte and not before, and it is valid there.
    std::unique_ptr<quint8[]> built(new quint8[kFrameBufSize]);
    memcpy(built.get(), buf, kFrameBufSize);
    const quint8 len = buf[1] % (kMaxReplyPayload + 1);
    frameBuild(built.get(), buf[0], len);
    require(replySettled(built.get(), len + 3, quint8(expected)));
    require(!replySettled(built.get(), len + 2, quint8(expected)));
    require(replyVerdict(built.get(), len + 3, len + 3) == ReplyVerdict::Valid);
    require(replyOffset(built.get(), len + 3, quint8(expected)) == 0);
    return 0;
}
