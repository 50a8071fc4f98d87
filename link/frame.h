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

// Where the reply begins among the first count bytes received. A sound frame at the start is the
// answer whatever its command byte: that byte is the station's own and is never compared with the
// request's. Only when none starts there is the rest searched, for noise ahead of a reply: the
// first sound frame carrying the request's code, else the first sound frame of any code. -1 when
// there is none, or when a head still arriving hides what follows (see replySettled).
int replyOffset(const quint8* buf, int count, quint8 code);

// Whether the read may end at these count bytes: a sound frame at the start, or after noise one
// of the request's code. A head still arriving (at the start, or of the request's code further
// in) is waited for first, so a run of bytes inside its payload is never taken for a frame. A
// sound frame of another code after noise does not end the read: the answer may still follow.
bool replySettled(const quint8* buf, int count, quint8 code);

// What a transfer that received `received` bytes into buf (-1: no port open) amounts to, the
// reply's start moved to buf[0]. A reply counts only when all its len + 3 bytes arrived and its
// CRC checks out; the bytes past a cut-short reply are left over from an earlier one and must not
// complete it. A sound frame shorter than the command table's reply cannot hold what the command
// reads (the previous reply's bytes would be read as data) and fails; a longer one is used, its
// spare bytes unread.
enum class ReplyVerdict { NoPort, Short, Valid, BadChecksum, WrongLength };
ReplyVerdict replyVerdict(const quint8* buf, int received, int expectedLength);

// Bytes a valid reply carries beyond the command table's length (0 for most stations).
int spareReplyBytes(const quint8* buf, int expectedLength);

// The same text for count bytes that are no frame (stray bytes on the line).
QString bytesDump(const quint8* buf, int count);

// " 0x00 0x0A 0xC6\n" style text of len + 3 bytes, never more than the 32-byte buffer.
QString frameDump(const quint8* buf);
