#pragma once

#include "profile/profilemodel.h"
#include "station/profileblock.h"

#include <QString>
#include <QVector>
#include <array>

// A profile as the station keeps it: the 8-byte header block (step count, six name bytes,
// check code) and the step blocks exactly as they were written, so bytes the station does not
// interpret survive a store and a read-back unchanged.
struct StationProfile {
    using Header = std::array<quint8, kStepBlockSize>;

    quint8 slot = 0;
    Header header{};
    std::array<StepBytes, kMaxSteps> steps{};

    int stepCount() const { return header[0]; }
    QString name() const;
    // The steps decoded; a count above 15 (possible in a written header) yields 15 steps.
    ProfileData data() const;

    // Header and steps encoded from an editor profile, with its check code.
    static StationProfile fromData(quint8 slot, const QString& name, const ProfileData& data);
};

bool operator==(const StationProfile& a, const StationProfile& b);

// The profiles a station holds when it is switched on: a few named ones of different kinds,
// with gaps in the slot numbers so that list position and slot differ.
QVector<StationProfile> defaultStationProfiles();
