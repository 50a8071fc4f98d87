#pragma once

#include <QString>
#include <QtGlobal>

// The station's 15-byte reply to a status request (little-endian fields).
struct StatusReply {
    quint16 boardTemp = 0;     // board sensor, whole degrees
    quint16 bottomTemp = 0;    // bottom heater, whole degrees
    quint8 bottomPowerRaw = 0; // 16 is full power
    quint8 topPowerRaw = 0;
    quint8 statusBits = 0; // bit 7 fan, bit 6 step timer counting, bits 0-3 current step
    quint16 timeWord = 0;  // run time in half-seconds

    bool fanOn() const { return statusBits & 0x80; }
    int stepRunning() const { return (statusBits >> 6) & 1; }
    int currentStep() const { return statusBits & 0x0F; }
    int runSeconds() const { return timeWord >> 1; }
};

constexpr int kStatusReplyLength = 15;

// Decodes a reply frame (payload from byte 2); the caller has validated it.
StatusReply decodeStatus(const quint8* frame);

// Power level to percent with integer division: 1 -> 6, 8 -> 50, 16 -> 100.
inline int powerPercent(int level)
{
    return level * 100 / 16;
}

// Readout texts; the degree sign stays in one column for two- and three-digit values.
QString boardTempText(int degrees);
QString bottomTempText(int degrees);
// The readouts before the first status and while the station is away.
QString boardTempBlankText();
QString bottomTempBlankText();
