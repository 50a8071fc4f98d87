#pragma once

#include "profile/profilemodel.h"
#include "stationprofile.h"

#include <QString>

// Between the editor's profile and the simulated station's own step form. Only the nine fields
// are carried over, one by one; the bytes come from the station's encoding, never the program's.

inline StationStep stationStepOf(const ProfileStep& s)
{
    StationStep t;
    t.bottomMode = s.bottomMode;
    t.bottomSetpoint = s.bottomSetpoint;
    t.bottomRate = s.bottomRate;
    t.topMode = s.topMode;
    t.topSetpoint = s.topSetpoint;
    t.topRate = s.topRate;
    t.duration = s.duration;
    t.fan = s.fan;
    t.signalCode = s.signalCode;
    return t;
}

inline ProfileStep profileStepOf(const StationStep& s)
{
    ProfileStep t;
    t.bottomMode = s.bottomMode;
    t.bottomSetpoint = s.bottomSetpoint;
    t.bottomRate = s.bottomRate;
    t.topMode = s.topMode;
    t.topSetpoint = s.topSetpoint;
    t.topRate = s.topRate;
    t.duration = s.duration;
    t.fan = s.fan;
    t.signalCode = s.signalCode;
    return t;
}

// A stored profile made by the station's own encoding, with its own check code.
inline StationProfile stationProfileOf(quint8 slot, const QString& name, const ProfileData& data)
{
    QVector<StationStep> steps;
    for (int k = 0; k < qMin<int>(data.stepCount, kStationMaxSteps); ++k)
        steps.append(stationStepOf(data.steps[k]));
    return StationProfile::fromSteps(slot, name, steps);
}

// The station's profile as the station decodes it.
inline ProfileData profileDataOf(const StationProfile& sp)
{
    ProfileData d;
    for (const StationStep& s : sp.decodedSteps())
        d.steps[d.stepCount++] = profileStepOf(s);
    return d;
}

// A stored profile of `steps` steps of 20, 21, ... s and nothing else set.
inline StationProfile named(quint8 slot, const QString& name, int steps = 1)
{
    ProfileData data;
    for (int i = 0; i < steps; ++i)
        data.steps[i].duration = quint16(20 + i);
    data.stepCount = quint8(steps);
    return stationProfileOf(slot, name, data);
}

// The nine step fields are the same.
inline bool sameStep(const ProfileStep& a, const ProfileStep& b)
{
    return a.bottomMode == b.bottomMode && a.bottomSetpoint == b.bottomSetpoint &&
           a.bottomRate == b.bottomRate && a.topMode == b.topMode &&
           a.topSetpoint == b.topSetpoint && a.topRate == b.topRate && a.fan == b.fan &&
           a.signalCode == b.signalCode && a.duration == b.duration;
}

// The same number of steps, each the same.
inline bool sameSteps(const ProfileData& a, const ProfileData& b)
{
    if (a.stepCount != b.stepCount)
        return false;
    for (int i = 0; i < a.stepCount; ++i) {
        if (!sameStep(a.steps[i], b.steps[i]))
            return false;
    }
    return true;
}

// A short profile of three steps lasting 10, 20 and 30 s, the rest of each step at its default.
inline ProfileData threeTimedSteps()
{
    ProfileData data;
    for (int i = 0; i < 3; ++i)
        data.steps[i].duration = quint16(10 * (i + 1));
    data.stepCount = 3;
    return data;
}
