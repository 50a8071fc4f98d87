#pragma once

#include "profile/profilemodel.h"

#include <QByteArray>
#include <QString>
#include <array>

// The station's byte form of a profile: a 7-byte header (step count, six name bytes) followed
// by 8 bytes per step. Its CRC-8 is the profile check code.
constexpr int kBlockHeaderSize = 7;
constexpr int kStepBlockSize = 8;
constexpr int kNameBytes = 6;

using StepBytes = std::array<quint8, kStepBlockSize>;

StepBytes encodeStep(const ProfileStep& step);

// Writes the 8 bytes of step k (1-based) into entry k - 1 and sets stepCount to k.
// k outside 1..15 is ignored: the model holds no more steps.
void decodeStep(ProfileData& profile, int k, const quint8* bytes);

// The first six windows-1251 bytes of a name, zero-filled (never more than six bytes).
// Characters windows-1251 cannot hold become '?', one byte each, so the block stays aligned.
QByteArray nameBytes6(const QString& name);

// A station name of up to max bytes, decoded from windows-1251 up to the first zero byte.
QString nameFromBytes(const quint8* bytes, int max);

// Extends a name of at most six bytes with blanks to exactly six bytes (longer input is cut).
QByteArray padName(const QByteArray& name);

// A name as the station compares it: its six bytes up to the first zero, padded with blanks.
QByteArray comparableName(const QString& name);

// Header + steps 0..stepCount-1 (stepCount is capped at 15), 7 + 8n bytes.
QByteArray profileBlock(const ProfileData& profile, const QString& name);

// crc8 over profileBlock().
quint8 profileBlockChecksum(const ProfileData& profile, const QString& name);
