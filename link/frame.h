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
// all len + 3 bytes have arrived.
bool frameComplete(const quint8* buf, int count);

// Where the reply to a request with this code begins among the first count bytes received: the
// first offset holding a whole frame of that code whose CRC checks out. Stray bytes ahead of it
// are passed over, but a head of that code whose bytes are still arriving is waited for before
// later offsets are looked at, so a run of bytes inside its payload is never taken for a frame.
// -1 while there is no such frame. The serial read ends as soon as there is one.
int replyOffset(const quint8* buf, int count, quint8 code);

// What a transfer that received `received` bytes into buf (-1: no port open) amounts to, the
// reply's start moved to buf[0]. A reply counts only when all its len + 3 bytes arrived and its
// CRC checks out; the bytes past a cut-short reply are left over from an earlier one and must not
// complete it. A valid frame is still no answer when its code is not the request's, or when its
// length is not the one the command table gives for the request: a short reply would leave the
// previous reply's bytes in the buffer to be read as data.
enum class ReplyVerdict { NoPort, Short, Valid, BadChecksum, OtherCommand, WrongLength };
ReplyVerdict replyVerdict(const quint8* buf, int received, quint8 requestCode, int expectedLength);

// The same text for count bytes that are no frame (stray bytes on the line).
QString bytesDump(const quint8* buf, int count);

// " 0x00 0x0A 0xC6\n" style text of len + 3 bytes, never more than the 32-byte buffer.
QString frameDump(const quint8* buf);
