#pragma once

#include "link/frame.h"
#include "profile/profilemodel.h"
#include "station/profileblock.h"
#include "station/statusreply.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// One command of the station: its code, the payload length of the request and the length of
// the whole reply frame the transaction waits for.
struct StationCommand {
    quint8 code;
    quint8 requestLength;
    int replyLength;
};

// Every command the program sends; an empty reply payload is a 3-byte frame.
constexpr StationCommand kStationCommands[] = {
    {Cmd::ReadStatus, 0, kStatusReplyLength},
    {Cmd::RunControl, 1, 3},
    {Cmd::ReadVar, 2, 5},
    {Cmd::WriteVar, 4, 3},
    {Cmd::ReadBlock, 1, 3 + kStepBlockSize},
    {Cmd::SelectStored, 1, 3 + kStepBlockSize},
    {Cmd::ReadListEntry, 1, 3 + kStepBlockSize},
    {Cmd::WriteBlock, 1 + kStepBlockSize, 3},
    {Cmd::Store, 1, 3},
    {Cmd::NewSlot, 0, 4},
    {Cmd::Delete, 1, 3},
};

// Sends the request built in buf and receives the reply into it; true only for a valid reply
// of expectedLength bytes. The window's exchange, with its log and link supervision.
using StationTransaction = std::function<bool(quint8* buf, int expectedLength)>;

// One entry of the station's list of stored profiles.
struct StationListEntry {
    int stepCount = 0;
    QString name;
    int slot = 0;
};

// Block 0 of the working profile: the step count (at most 15), the six name bytes, the check
// code.
StepBytes profileHeaderBlock(int stepCount, const QByteArray& name6, quint8 checkCode);

// Called before step k of n goes on the line, so a long profile transfer can show how far it got.
using StepProgress = std::function<void(int k, int n)>;

// What a profile read does when a step block does not arrive.
enum class FailedStep {
    EndsRead, // the read stops and fails
    Skipped,  // the step keeps what it held and the read goes on
};

// The station's commands as typed calls. Each builds its request in the shared frame buffer and
// goes through the one transaction; whatever a reply carries is taken from the buffer at once,
// before the next command can overwrite it.
class StationCommands
{
public:
    StationCommands(quint8* frameBuf, StationTransaction transaction);

    std::optional<StatusReply> readStatus();
    bool runControl(bool start);
    std::optional<quint16> readVariable(quint16 number);
    bool writeVariable(quint16 number, quint16 value);
    std::optional<StationListEntry> readListEntry(int position);
    bool selectStored(int slot);
    // Block 0 is the header (step count, six name bytes, check code), block k is step k.
    std::optional<StepBytes> readBlock(int block);
    bool writeBlock(int block, const StepBytes& bytes);
    std::optional<int> newSlot();
    bool store(int slot);
    bool remove(int slot);

    // The working profile: block 0 with the step count, name and check code, then steps 1..n.
    // Stops at the first block the station did not take: a lost step would leave it a profile
    // mixed from old and new blocks. The profile is taken by value because a failed exchange
    // may reset the editor's profile while the blocks are still being sent. blocksTaken, when
    // given, gets how many blocks the station acknowledged (the header counts as one).
    bool writeProfile(ProfileData profile, const QByteArray& name6, quint8 checkCode,
                      const StepProgress& progress = {}, int* blocksTaken = nullptr);

    // The working profile into `profile`: the header, whose name goes to onName as soon as it
    // arrives, then steps 1..count decoded in place. True when the header and every step
    // arrived; a count above 15 reads no step and fails.
    bool readProfile(ProfileData& profile, FailedStep failedStep,
                     const std::function<void(const QString& name)>& onName,
                     const StepProgress& progress = {});

private:
    bool send(quint8 code);
    bool send(quint8 code, int byte); // a one-byte request payload

    quint8* buf;
    StationTransaction transaction;
};
