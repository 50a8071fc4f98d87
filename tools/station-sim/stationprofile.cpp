#include "stationprofile.h"

namespace
{

ProfileStep step(quint16 bottomMode, quint16 bottomSetpoint, quint16 bottomRate, quint16 topMode,
                 quint16 topSetpoint, quint16 topRate, quint16 duration, quint16 fan = 0,
                 quint16 signalCode = 0)
{
    ProfileStep s;
    s.bottomMode = bottomMode;
    s.bottomSetpoint = bottomSetpoint;
    s.bottomRate = bottomRate;
    s.topMode = topMode;
    s.topSetpoint = topSetpoint;
    s.topRate = topRate;
    s.fan = fan;
    s.signalCode = signalCode;
    s.duration = duration;
    return s;
}

ProfileData profile(std::initializer_list<ProfileStep> steps)
{
    ProfileData p;
    for (const ProfileStep& s : steps)
        p.steps[p.stepCount++] = s;
    return p;
}

} // namespace

QString StationProfile::name() const
{
    return nameFromBytes(header.data() + 1, kNameBytes);
}

ProfileData StationProfile::data() const
{
    ProfileData p;
    const int n = qMin(stepCount(), kMaxSteps);
    for (int k = 1; k <= n; ++k)
        decodeStep(p, k, steps[size_t(k - 1)].data());
    return p;
}

StationProfile StationProfile::fromData(quint8 slot, const QString& name, const ProfileData& data)
{
    StationProfile sp;
    sp.slot = slot;
    const int n = qMin<int>(data.stepCount, kMaxSteps);
    const QByteArray nb = nameBytes6(name);
    sp.header[0] = quint8(n);
    for (int i = 0; i < kNameBytes; ++i)
        sp.header[size_t(1 + i)] = quint8(nb[i]);
    sp.header[7] = profileBlockChecksum(data, name);
    for (int i = 0; i < n; ++i)
        sp.steps[size_t(i)] = encodeStep(data.steps[i]);
    return sp;
}

bool operator==(const StationProfile& a, const StationProfile& b)
{
    return a.slot == b.slot && a.header == b.header && a.steps == b.steps;
}

QVector<StationProfile> defaultStationProfiles()
{
    // Rates are in tenths of a degree per second, powers in hundredths of a percent.
    const ProfileData leaded = profile({
        step(BottomTemp, 150, 20, Off, 0, 0, 30),
        step(BottomTemp, 180, 10, BoardTemp, 150, 10, 40),
        step(BottomTemp, 200, 10, BoardTemp, 215, 15, 30, 0, 1),
        step(Off, 0, 0, Off, 0, 0, 40, 1, 3),
    });
    const ProfileData leadFree = profile({
        step(BottomTemp, 180, 20, Standby, 0, 0, 40),
        step(BottomTemp, 200, 10, BoardTemp, 180, 10, 60),
        step(BottomTemp, 230, 10, BoardTemp, 245, 10, 40, 0, 2),
        step(Standby, 0, 0, Off, 0, 0, 60, 1, 3),
    });
    const ProfileData preheat = profile({
        step(FixedPower, 5000, 0, Off, 0, 0, 60),
        step(Hold, 0, 0, Standby, 0, 0, 60, 0, 1),
    });
    const ProfileData quick = profile({
        step(FixedPower, 10000, 0, FixedPower, 625, 0, 10, 1),
    });
    // Appended one by one: GCC's optimiser misreads the initializer-list copy of this large
    // record as an overflow.
    QVector<StationProfile> stored;
    stored.reserve(4);
    stored.append(StationProfile::fromData(1, QStringLiteral("Sn63"), leaded));
    stored.append(StationProfile::fromData(2, QStringLiteral("БГА-95"), leadFree));
    stored.append(StationProfile::fromData(4, QStringLiteral("Прогр"), preheat));
    stored.append(StationProfile::fromData(7, QStringLiteral("T1"), quick));
    return stored;
}
