/*
 * Converts between decoded step settings and the station's 8-byte blocks, builds profiles from
 * them, and supplies the built-in profile set. A profile's header holds the step count in byte 0,
 * the name as Windows-1251 bytes after it, and a check code in byte 7. encodeStationStep and
 * decodeStationStep are counterparts; fromSteps encodes the steps and then fills byte 7 from
 * checkCode, which the station model also calls to verify a written header.
 */
#include "stationprofile.h"

#include "stationprotocol.h"

#include <QTextCodec>

namespace
{

QTextCodec* cp1251()
{
    return QTextCodec::codecForName("windows-1251");
}

// The two bytes a heater's mode makes of its setpoint v and rate r.
void putPair(quint8* out, quint16 mode, quint16 v, quint16 r)
{
    out[0] = 0;
    out[1] = 0;
    if (mode == StationMode::FixedPower) {
        // Power is in hundredths of a percent and kept as a level: 5000 gives (80000 - 10000) /
        // 10000 = 7, which decodes as (7 + 1) * 625 = 5000. Multiples of 625 survive the round
        // trip; 0 gives level 255, which decodes back to 0.
        const qint32 level = (qint32(v) * 16 - 10000) / 10000;
        out[0] = quint8(level & 0xFF);
    } else if (mode == StationMode::BottomTemp || mode == StationMode::BoardTemp) {
        out[0] = quint8(v & 0xFF);
        // A 10-bit setpoint: low 8 bits in the first byte, top 2 bits in the second, the rate in
        // its upper 6 bits. Setpoint 245 with rate 10 gives F5 28. Rates above 63 and setpoints
        // above 1023 lose their high bits.
        out[1] = quint8(((v >> 8) & 0x03) | ((r << 2) & 0xFF));
    }
}

StationStep step(quint16 bottomMode, quint16 bottomSetpoint, quint16 bottomRate, quint16 topMode,
                 quint16 topSetpoint, quint16 topRate, quint16 duration, quint16 fan = 0,
                 quint16 signalCode = 0)
{
    StationStep s;
    s.bottomMode = bottomMode;
    s.bottomSetpoint = bottomSetpoint;
    s.bottomRate = bottomRate;
    s.topMode = topMode;
    s.topSetpoint = topSetpoint;
    s.topRate = topRate;
    s.duration = duration;
    s.fan = fan;
    s.signalCode = signalCode;
    return s;
}

} // namespace

bool operator==(const StationStep& a, const StationStep& b)
{
    return a.bottomMode == b.bottomMode && a.bottomSetpoint == b.bottomSetpoint &&
           a.bottomRate == b.bottomRate && a.topMode == b.topMode &&
           a.topSetpoint == b.topSetpoint && a.topRate == b.topRate && a.duration == b.duration &&
           a.fan == b.fan && a.signalCode == b.signalCode;
}

StationBlock encodeStationStep(const StationStep& s)
{
    StationBlock b{};
    // The top heater's mode takes the high nibble, the bottom's the low.
    b[0] = quint8(((s.topMode & 0x0F) << 4) | (s.bottomMode & 0x0F));
    // The top heater's pair comes first, in bytes 1 and 2, ahead of the bottom's in 3 and 4.
    putPair(&b[1], s.topMode, s.topSetpoint, s.topRate);
    putPair(&b[3], s.bottomMode, s.bottomSetpoint, s.bottomRate);
    b[5] = quint8(s.duration & 0xFF);
    b[6] = quint8(s.duration >> 8);
    b[7] = quint8(((s.signalCode & 0x0F) << 4) | (s.fan & 0x0F));
    return b;
}

StationStep decodeStationStep(const StationBlock& b)
{
    StationStep s;
    s.bottomMode = b[0] & 0x0F;
    s.topMode = b[0] >> 4;
    if (s.bottomMode == StationMode::FixedPower) {
        s.bottomSetpoint = quint16(((b[3] + 1) % 256) * 625);
    } else if (s.bottomMode == StationMode::BottomTemp || s.bottomMode == StationMode::BoardTemp) {
        s.bottomSetpoint = quint16(b[3] | (b[4] & 0x03) << 8);
        s.bottomRate = b[4] >> 2;
    }
    // The top heater has no temperature of its own: it regulates only on the board.
    if (s.topMode == StationMode::FixedPower) {
        s.topSetpoint = quint16(((b[1] + 1) % 256) * 625);
    } else if (s.topMode == StationMode::BoardTemp) {
        s.topSetpoint = quint16(b[1] | (b[2] & 0x03) << 8);
        s.topRate = b[2] >> 2;
    }
    // Duration is low byte first; byte 7 holds the signal code in its high nibble and the fan in
    // its low.
    s.duration = quint16(b[5] | b[6] << 8);
    s.fan = b[7] & 0x0F;
    s.signalCode = b[7] >> 4;
    return s;
}

QByteArray stationNameBytes(const QString& name)
{
    // The name is converted at one byte per character, cut to kStationNameBytes and padded with
    // zeros.
    QByteArray b = cp1251()->fromUnicode(name).left(kStationNameBytes);
    b.append(QByteArray(kStationNameBytes - b.size(), '\0'));
    return b;
}

QString StationProfile::name() const
{
    // Name bytes start after the count byte; the first zero ends the name, and a name that fills
    // every byte has none.
    QByteArray b(reinterpret_cast<const char*>(header.data()) + 1, kStationNameBytes);
    const int end = b.indexOf('\0');
    if (end >= 0)
        b.truncate(end);
    return cp1251()->toUnicode(b);
}

QVector<StationStep> StationProfile::decodedSteps() const
{
    QVector<StationStep> out;
    // A count above kStationMaxSteps is capped, so a header with a larger count cannot index past
    // the step blocks.
    for (int k = 0; k < qMin(stepCount(), kStationMaxSteps); ++k)
        out.append(decodeStationStep(steps[size_t(k)]));
    return out;
}

quint8 StationProfile::checkCode() const
{
    // The CRC covers header bytes 0 to 6 and the counted step blocks, never byte 7, which holds
    // it.
    QByteArray block(reinterpret_cast<const char*>(header.data()), 7);
    for (int k = 0; k < qMin(stepCount(), kStationMaxSteps); ++k)
        block.append(reinterpret_cast<const char*>(steps[size_t(k)].data()), 8);
    return stationCrc(block);
}

StationProfile StationProfile::fromSteps(quint8 slot, const QString& name,
                                         const QVector<StationStep>& list)
{
    StationProfile sp;
    sp.slot = slot;
    // Steps past kStationMaxSteps are dropped, and the count written matches what was kept.
    const int n = qMin(list.size(), kStationMaxSteps);
    sp.header[0] = quint8(n);
    const QByteArray nb = stationNameBytes(name);
    for (int i = 0; i < kStationNameBytes; ++i)
        sp.header[size_t(1 + i)] = quint8(nb[i]);
    for (int k = 0; k < n; ++k)
        sp.steps[size_t(k)] = encodeStationStep(list[k]);
    // Computed last, once count, name and steps are all in place.
    sp.header[7] = sp.checkCode();
    return sp;
}

bool operator==(const StationProfile& a, const StationProfile& b)
{
    return a.slot == b.slot && a.header == b.header && a.steps == b.steps;
}

QVector<StationProfile> defaultStationProfiles()
{
    using namespace StationMode;
    // Rates are in tenths of a degree per second, powers in hundredths of a percent.
    const QVector<StationStep> leaded = {
        step(BottomTemp, 150, 20, Off, 0, 0, 30),
        step(BottomTemp, 180, 10, BoardTemp, 150, 10, 40),
        step(BottomTemp, 200, 10, BoardTemp, 215, 15, 30, 0, 1),
        step(Off, 0, 0, Off, 0, 0, 40, 1, 3),
    };
    const QVector<StationStep> leadFree = {
        step(BottomTemp, 180, 20, Standby, 0, 0, 40),
        step(BottomTemp, 200, 10, BoardTemp, 180, 10, 60),
        step(BottomTemp, 230, 10, BoardTemp, 245, 10, 40, 0, 2),
        step(Standby, 0, 0, Off, 0, 0, 60, 1, 3),
    };
    const QVector<StationStep> preheat = {
        step(FixedPower, 5000, 0, Off, 0, 0, 60),
        step(Hold, 0, 0, Standby, 0, 0, 60, 0, 1),
    };
    const QVector<StationStep> quick = {
        step(FixedPower, 10000, 0, FixedPower, 625, 0, 10, 1),
    };
    // Appended one by one: GCC's optimiser misreads the initializer-list copy of this large
    // record as an overflow.
    QVector<StationProfile> stored;
    stored.reserve(4);
    stored.append(StationProfile::fromSteps(1, QStringLiteral("Sn63"), leaded));
    stored.append(StationProfile::fromSteps(2, QStringLiteral("БГА-95"), leadFree));
    stored.append(StationProfile::fromSteps(4, QStringLiteral("Прогр"), preheat));
    stored.append(StationProfile::fromSteps(7, QStringLiteral("T1"), quick));
    return stored;
}
