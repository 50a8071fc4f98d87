/*
 * Looks up a command's expected payload lengths, computes the frame CRC bit by bit, builds frames
 * and says why a request frame would be refused. requestFault checks in a fixed order (overall
 * size, len limit, size against len, CRC, then the command's own len), so a frame is reported with
 * the first fault found.
 */
#include "stationprotocol.h"

namespace
{

// The station's command table: request and reply payload lengths.
const StationCommand kCommands[] = {
    {StationCmd::Status, 0, 12},          {StationCmd::Run, 1, 0},
    {StationCmd::ReadVariable, 2, 2},     {StationCmd::WriteVariable, 4, 0},
    {StationCmd::ReadWorkingBlock, 1, 8}, {StationCmd::SelectStored, 1, 8},
    {StationCmd::ReadListEntry, 1, 8},    {StationCmd::WriteWorkingBlock, 9, 0},
    {StationCmd::StoreWorking, 1, 0},     {StationCmd::FreeSlot, 0, 1},
    {StationCmd::DeleteStored, 1, 0},
};

} // namespace

const StationCommand* stationCommand(quint8 code)
{
    // A linear scan of the eleven-entry table; no code appears twice, so the first match is the
    // only one.
    for (const StationCommand& c : kCommands) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

quint8 stationCrc(const char* data, int count)
{
    // Bit by bit on purpose: a second way of computing what the program looks up in a table.
    quint8 reg = 0xFF;
    for (int i = 0; i < count; ++i) {
        reg ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80) ? quint8((reg << 1) ^ 0x31) : quint8(reg << 1);
    }
    return reg;
}

QByteArray stationFrame(quint8 cmd, const QByteArray& payload)
{
    QByteArray f;
    f.append(char(cmd));
    f.append(char(payload.size()));
    f.append(payload);
    // The CRC covers code, len and payload, so it has to be appended after all three are in place.
    f.append(char(stationCrc(f)));
    return f;
}

QByteArray requestFault(const QByteArray& request)
{
    if (request.size() < 3)
        return QByteArrayLiteral("shorter than a frame");
    const int len = quint8(request[1]);
    if (len > kMaxRequestPayload)
        return QByteArrayLiteral("len above 9");
    if (request.size() != len + 3)
        return QByteArrayLiteral("size does not match len");
    // The CRC byte sits right after the payload, at len + 2; the size check above guarantees that
    // index exists.
    if (quint8(request[len + 2]) != stationCrc(request.constData(), len + 2))
        return QByteArrayLiteral("wrong CRC");
    const StationCommand* c = stationCommand(quint8(request[0]));
    if (c && c->requestPayload != len)
        return QByteArrayLiteral("len wrong for the command");
    return {};
}
