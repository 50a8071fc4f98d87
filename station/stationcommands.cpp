/*
 * Turns each station command into a frame in the shared buffer and one blocking transaction. send
 * looks the code up in kStationCommands for the request payload length and the reply length to
 * wait for, builds the frame and hands both to the transaction. Typed calls put their payload from
 * byte 2 before calling send, and copy any reply field out of the same buffer as soon as it
 * returns. writeProfile and readProfile chain block commands: block 0 is the header, blocks 1..n
 * are the steps.
 */
#include "stationcommands.h"

#include <cstring>
#include <utility>

namespace
{

// Linear search over the command table; a code missing from the table yields nullptr, which send
// only asserts against.
constexpr const StationCommand* findCommand(quint8 code)
{
    for (const StationCommand& command : kStationCommands) {
        if (command.code == code)
            return &command;
    }
    return nullptr;
}

} // namespace

StepBytes profileHeaderBlock(int stepCount, const QByteArray& name6, quint8 checkCode)
{
    StepBytes header{};
    // The count is clamped into 0..kMaxSteps, so the header never claims more steps than a profile
    // can hold.
    header[0] = quint8(qBound(0, stepCount, int(kMaxSteps)));
    // Copies at most kNameBytes bytes from byte 1 on; a shorter name leaves the remaining bytes
    // zero from the value-initialised header.
    std::memcpy(header.data() + 1, name6.constData(), size_t(qMin<int>(name6.size(), kNameBytes)));
    // The check code follows the six name bytes.
    header[7] = checkCode;
    return header;
}

StationCommands::StationCommands(quint8* frameBuf, StationTransaction transaction)
    : buf(frameBuf), transaction(std::move(transaction))
{
}

// The payload is already in the buffer from byte 2.
bool StationCommands::send(quint8 code)
{
    const StationCommand* command = findCommand(code);
    Q_ASSERT(command);
    // frameBuild frames the payload already in buf, and the table's reply length is what the
    // transaction waits for: a ReadVar reply, for example, is a 5-byte frame.
    frameBuild(buf, code, command->requestLength);
    return transaction(buf, command->replyLength);
}

bool StationCommands::send(quint8 code, int byte)
{
    // The single payload byte is the value cut to its low 8 bits.
    buf[2] = quint8(byte);
    return send(code);
}

std::optional<StatusReply> StationCommands::readStatus()
{
    if (!send(Cmd::ReadStatus))
        return std::nullopt;
    return decodeStatus(buf);
}

bool StationCommands::runControl(bool start)
{
    return send(Cmd::RunControl, start ? 1 : 0);
}

std::optional<quint16> StationCommands::readVariable(quint16 number)
{
    // The variable number goes out low byte first, and the reply carries the value in the same two
    // bytes: bytes 0x34 and 0x12 read back as 0x1234.
    buf[2] = quint8(number & 0xFF);
    buf[3] = quint8(number >> 8);
    if (!send(Cmd::ReadVar))
        return std::nullopt;
    return quint16(buf[2] | buf[3] << 8);
}

bool StationCommands::writeVariable(quint16 number, quint16 value)
{
    buf[2] = quint8(number & 0xFF);
    buf[3] = quint8(number >> 8);
    buf[4] = quint8(value & 0xFF);
    buf[5] = quint8(value >> 8);
    return send(Cmd::WriteVar);
}

// Entry payload: [0] step count, [1..6] name, [7] slot number.
std::optional<StationListEntry> StationCommands::readListEntry(int position)
{
    if (!send(Cmd::ReadListEntry, position))
        return std::nullopt;
    StationListEntry entry;
    entry.stepCount = buf[2];
    entry.name = nameFromBytes(buf + 3, kNameBytes);
    entry.slot = buf[9];
    return entry;
}

bool StationCommands::selectStored(int slot)
{
    return send(Cmd::SelectStored, slot);
}

std::optional<StepBytes> StationCommands::readBlock(int block)
{
    if (!send(Cmd::ReadBlock, block))
        return std::nullopt;
    StepBytes bytes;
    // A full kStepBlockSize block follows the two frame bytes, matching the 3 + kStepBlockSize
    // reply length in the table.
    std::memcpy(bytes.data(), buf + 2, kStepBlockSize);
    return bytes;
}

bool StationCommands::writeBlock(int block, const StepBytes& bytes)
{
    // Block number at byte 2 with the step bytes right after it: the 1 + kStepBlockSize payload
    // the table declares.
    buf[2] = quint8(block);
    std::memcpy(buf + 3, bytes.data(), kStepBlockSize);
    return send(Cmd::WriteBlock);
}

std::optional<int> StationCommands::newSlot()
{
    if (!send(Cmd::NewSlot))
        return std::nullopt;
    // The slot the station hands out is the reply's only payload byte.
    return int(buf[2]);
}

bool StationCommands::store(int slot)
{
    return send(Cmd::Store, slot);
}

bool StationCommands::remove(int slot)
{
    return send(Cmd::Delete, slot);
}

bool StationCommands::writeProfile(ProfileData profile, const QByteArray& name6, quint8 checkCode,
                                   const StepProgress& progress, int* blocksTaken)
{
    int taken = 0;
    // Without a caller's counter the count goes to a local, so the code below can update it either
    // way.
    if (!blocksTaken)
        blocksTaken = &taken;
    *blocksTaken = 0;
    // Steps beyond kMaxSteps are neither counted in the header nor sent.
    const int n = qMin<int>(profile.stepCount, kMaxSteps);
    if (!writeBlock(0, profileHeaderBlock(n, name6, checkCode)))
        return false;
    *blocksTaken = 1;
    // After step k is taken the count is k + 1; a failure on step 3 leaves 3 (the header, step 1
    // and step 2).
    for (int k = 1; k <= n; ++k) {
        if (progress)
            progress(k, n);
        if (!writeBlock(k, encodeStep(profile.steps[k - 1])))
            return false;
        *blocksTaken = k + 1;
    }
    return true;
}

bool StationCommands::readProfile(ProfileData& profile, FailedStep failedStep,
                                  const std::function<void(const QString& name)>& onName,
                                  const StepProgress& progress)
{
    const std::optional<StepBytes> header = readBlock(0);
    if (!header)
        return false;
    // The name goes out before the count is checked, so the caller learns it even when the steps
    // are then refused or lost.
    onName(nameFromBytes(header->data() + 1, kNameBytes));
    const int count = (*header)[0];
    // The model holds at most 15 steps.
    if (count > kMaxSteps)
        return false;
    bool complete = true;
    // A missing step either ends the loop (EndsRead) or leaves that step as it was and goes on
    // (Skipped); either way the result is false.
    for (int k = 1; k <= count; ++k) {
        if (progress)
            progress(k, count);
        const std::optional<StepBytes> step = readBlock(k);
        if (step) {
            // Step k is decoded in place into profile; steps that were not read keep their earlier
            // values.
            decodeStep(profile, k, step->data());
            continue;
        }
        complete = false;
        if (failedStep == FailedStep::EndsRead)
            break;
    }
    return complete;
}
