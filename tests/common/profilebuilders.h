#pragma once

// Steps and profiles for tests, GUI-free: core tests include this with zelvo_core alone.
#include "profile/profilemodel.h"

#include <QMetaType>
#include <QVector>
#include <algorithm>

Q_DECLARE_METATYPE(ProfileStep)

// A step with every field given in the order of a ".prf" step line; fields left out are 0.
inline ProfileStep makeStep(int bottomMode, int bottomSetpoint = 0, int bottomRate = 0,
                            int topMode = 0, int topSetpoint = 0, int topRate = 0, int fan = 0,
                            int signalCode = 0, int duration = 0)
{
    ProfileStep s;
    s.bottomMode = quint16(bottomMode);
    s.bottomSetpoint = quint16(bottomSetpoint);
    s.bottomRate = quint16(bottomRate);
    s.topMode = quint16(topMode);
    s.topSetpoint = quint16(topSetpoint);
    s.topRate = quint16(topRate);
    s.fan = quint16(fan);
    s.signalCode = quint16(signalCode);
    s.duration = quint16(duration);
    return s;
}

// A step of two heater modes and setpoints and a duration; rates, fan and signal are 0.
inline ProfileStep simpleStep(int bottomMode, int bottomSetpoint, int topMode, int topSetpoint,
                              int duration)
{
    return makeStep(bottomMode, bottomSetpoint, 0, topMode, topSetpoint, 0, 0, 0, duration);
}

// A profile of the given steps (at most kMaxSteps).
inline ProfileData profileOf(const QVector<ProfileStep>& steps)
{
    Q_ASSERT(steps.size() <= kMaxSteps);
    ProfileData p;
    p.stepCount = quint8(steps.size());
    std::copy(steps.begin(), steps.end(), p.steps);
    return p;
}
