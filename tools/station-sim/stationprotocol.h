#pragma once

#include <QByteArray>
#include <QtGlobal>

// The line protocol as the station sees it: frames of [cmd, len, payload..., crc], the CRC-8,
// and what the station expects of each command it knows.

namespace StationCmd
{
constexpr quint8 Status = 0x00;
constexpr quint8 Run = 0x01;
constexpr quint8 ReadVariable = 0x10;
constexpr quint8 WriteVariable = 0x18;
constexpr quint8 ReadWorkingBlock = 0x20;
constexpr quint8 SelectStored = 0x21;
constexpr quint8 ReadListEntry = 0x23;
constexpr quint8 WriteWorkingBlock = 0x28;
constexpr quint8 StoreWorking = 0x29;
constexpr quint8 FreeSlot = 0x2A;
constexpr quint8 DeleteStored = 0x2B;
} // namespace StationCmd

namespace StationVariable
{
constexpr quint16 ListInfo = 3;  // low byte: stored profiles, high byte: list state
constexpr quint16 StepLeft = 13; // seconds left in the running step
} // namespace StationVariable

struct StationCommand {
    quint8 code;
    int requestPayload; // the len a request must carry
    int replyPayload;   // the len of the reply
};

// The command the station knows under this code, or nullptr.
const StationCommand* stationCommand(quint8 code);

// CRC-8, polynomial x^8 + x^5 + x^4 + 1, register preset to all ones, shifted out MSB first.
quint8 stationCrc(const char* data, int count);
inline quint8 stationCrc(const QByteArray& bytes)
{
    return stationCrc(bytes.constData(), bytes.size());
}

// A whole frame: code, payload length, payload, CRC over the three.
QByteArray stationFrame(quint8 cmd, const QByteArray& payload);

// Why a request frame is not one the station accepts; empty when it is. Unknown codes are
// accepted with any length up to kMaxRequestPayload.
constexpr int kMaxRequestPayload = 9;
// The longest reply payload a frame may carry.
constexpr int kStationMaxReplyPayload = 12;
QByteArray requestFault(const QByteArray& request);
