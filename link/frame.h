#pragma once

#include <QString>
#include <QtGlobal>

// Request/reply framing of the station's serial protocol:
//   [0] cmd  [1] len  [2 .. 1+len] payload (little-endian numbers)  [2+len] crc8 over bytes
//   0..1+len
constexpr int kFrameBufSize = 32;
constexpr int kMaxReplyPayload = 12;

namespace Cmd
{
enum : quint8 {
    ReadStatus = 0x00,
    RunControl = 0x01,
    ReadVar = 0x10,
    WriteVar = 0x18,
    ReadBlock = 0x20,
    SelectStored = 0x21,
    ReadListEntry = 0x23,
    WriteBlock = 0x28,
    Store = 0x29,
    NewSlot = 0x2A,
    Delete = 0x2B,
};
}

// Station variables read with Cmd::ReadVar.
namespace StationVar
{
enum : quint16 {
    ProfileList = 3, // [0] stored-profile count, [1] list state
    StepTimeLeft = 13,
};
}

// CRC-8, polynomial 0x31, initial 0xFF, no reflection, no final XOR (CRC-8/NRSC-5).
quint8 crc8(const quint8* data, quint8 count);

// Stores len and cmd, then the CRC of the first len + 2 bytes after the payload.
bool frameBuild(quint8* buf, quint8 cmd, quint8 len);

// A reply is valid when its len is at most 12 and the CRC residue over len + 3 bytes is zero.
bool frameCheck(const quint8* buf);

// Whether the first count bytes received hold a whole reply: its len byte is in, at most 12, and
// all len + 3 bytes have arrived. The serial read ends there instead of waiting out the gap.
bool frameComplete(const quint8* buf, int count);

// What a transfer that received `received` bytes into buf (-1: no port open) amounts to. A reply
// counts only when all its len + 3 bytes arrived and its CRC checks out; the bytes past a
// cut-short reply are left over from an earlier one and must not complete it. The length the
// caller expects does not decide: the station's answer is taken whatever its length.
enum class ReplyVerdict { NoPort, Short, Valid, BadChecksum };
ReplyVerdict replyVerdict(const quint8* buf, int received, int expectedLength);

// " 0x00 0x0A 0xC6\n" style text of len + 3 bytes, never more than the 32-byte buffer.
QString frameDump(const quint8* buf);
