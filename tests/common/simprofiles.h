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
