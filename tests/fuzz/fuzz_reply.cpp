// Station replies: whatever bytes land in the 32-byte frame buffer, checking, dumping and
// decoding them stays inside the buffer, and a frame the program builds always checks out.
#include "fuzzsupport.h"
#include "link/frame.h"
#include "profile/profilemodel.h"
#include "station/profileblock.h"
#include "station/statusreply.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly 32 bytes on the heap, so a read past the end is an AddressSanitizer report.
    std::unique_ptr<quint8[]> frameBuf(new quint8[kFrameBufSize]);
    memset(frameBuf.get(), 0, kFrameBufSize);
    memcpy(frameBuf.get(), data, size < kFrameBufSize ? size : kFrameBufSize);
    const quint8* buf = frameBuf.get();

    const bool valid = frameCheck(buf);
    require(!valid || buf[1] <= kMaxReplyPayload);
    const QString dump = frameDump(buf);
    const int shown = qMin(int(buf[1]) + 3, kFrameBufSize);
    require(dump.size() == shown * 5 + 1);

    // The callers decode only valid frames, but nothing may go wrong if one did not.
    const StatusReply status = decodeStatus(buf);
    require(status.currentStep() <= 15 && status.stepRunning() <= 1);
    (void)boardTempText(status.boardTemp);
    (void)bottomTempText(status.bottomTemp);
    (void)powerPercent(status.bottomPowerRaw);

    // A profile step read from the station: byte 32 of the input picks the step number, so
    // numbers outside 1..15 are tried too.
    ProfileData profile;
    const int k = size > kFrameBufSize ? int(qint8(data[kFrameBufSize])) : 1;
    decodeStep(profile, k, buf + 2);
    require(profile.stepCount <= kMaxSteps);
    require(profile.stepCount == ((k >= 1 && k <= kMaxSteps) ? k : 0));
    for (int i = 0; i < profile.stepCount; ++i) {
        const ProfileStep& s = profile.steps[i];
        require(bottomIndexForCode(s.bottomMode) >= 0 && topIndexForCode(s.topMode) >= 0);
        (void)modeLabel(s.bottomMode);
        (void)modeLabel(s.topMode);
    }

    // List entry and block header: step count, six name bytes, slot.
    const QString name = nameFromBytes(buf + 3, kNameBytes);
    require(name.size() <= kNameBytes);
    require(nameBytes6(name).size() == kNameBytes);
    require(padName(nameBytes6(name)).size() == kNameBytes);
    const QByteArray block = profileBlock(profile, name);
    require(block.size() == kBlockHeaderSize + kStepBlockSize * profile.stepCount);
    (void)profileBlockChecksum(profile, name);

    // The same payload framed by the program is a valid reply of its length.
    const quint8 len = buf[1] % (kMaxReplyPayload + 1);
    std::unique_ptr<quint8[]> built(new quint8[kFrameBufSize]);
    memcpy(built.get(), buf, kFrameBufSize);
    frameBuild(built.get(), buf[0], len);
    require(frameCheck(built.get()));
    return 0;
}
