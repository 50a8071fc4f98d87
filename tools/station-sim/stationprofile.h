#pragma once

#include <QString>
#include <QVector>
#include <array>

// The heater mode codes the station knows; other codes drive nothing.
namespace StationMode
{
constexpr quint16 Off = 0;
constexpr quint16 Standby = 2;
constexpr quint16 FixedPower = 3;
constexpr quint16 BottomTemp = 4;
constexpr quint16 BoardTemp = 5;
constexpr quint16 Hold = 6;
} // namespace StationMode

constexpr int kStationMaxSteps = 15;
constexpr int kStationNameBytes = 6;

// One step as the station reads it from its 8-byte block, in the units of a profile file:
// temperatures in degrees, rates in tenths of a degree per second, fixed power in hundredths
// of a percent, duration in seconds.
struct StationStep {
    quint16 bottomMode = 0;
    quint16 bottomSetpoint = 0;
    quint16 bottomRate = 0;
    quint16 topMode = 0;
    quint16 topSetpoint = 0;
    quint16 topRate = 0;
    quint16 duration = 0;
    quint16 fan = 0;
    quint16 signalCode = 0;

    // The station's fixed power level 0..16 for a FixedPower setpoint (16 is full power).
    static int powerLevel(quint16 setpoint) { return qMin(setpoint / 625, 16); }
};

bool operator==(const StationStep& a, const StationStep& b);

using StationBlock = std::array<quint8, 8>;

// Block layout: [0] top mode << 4 | bottom mode, [1..2] top pair, [3..4] bottom pair,
// [5..6] duration LE, [7] signal << 4 | fan. A temperature pair is the low 8 bits of the
// setpoint, then its bits 8..9 with the rate above them; a power pair is the level minus one.
StationBlock encodeStationStep(const StationStep& step);
// Parameters of modes without any (Off, Standby, Hold, unknown codes) stay 0.
StationStep decodeStationStep(const StationBlock& block);

// A name as the station keeps it: the first six windows-1251 bytes, zero-filled.
QByteArray stationNameBytes(const QString& name);

// A profile as the station keeps it: the 8-byte header block (step count, six name bytes,
// check code) and the step blocks exactly as they were written, so bytes the station does not
// interpret survive a store and a read-back unchanged.
struct StationProfile {
    using Header = std::array<quint8, 8>;

    quint8 slot = 0;
    Header header{};
    std::array<StationBlock, kStationMaxSteps> steps{};

    int stepCount() const { return header[0]; }
    // Header bytes 1..6 up to the first zero byte, from windows-1251.
    QString name() const;
    // The steps decoded; a count above 15 (possible in a written header) yields 15 steps.
    QVector<StationStep> decodedSteps() const;
    // CRC-8 over the header's count and name and the first stepCount() step blocks: what
    // header byte 7 should hold.
    quint8 checkCode() const;

    static StationProfile fromSteps(quint8 slot, const QString& name,
                                    const QVector<StationStep>& steps);
};

bool operator==(const StationProfile& a, const StationProfile& b);

// The profiles a station holds when it is switched on: a few named ones of different kinds,
// with gaps in the slot numbers so that list position and slot differ.
QVector<StationProfile> defaultStationProfiles();
