#pragma once

#include "profile/profilemodel.h"
#include "record/recordbuffers.h"

// One horizontal setpoint segment of the profile overlay, in seconds and degrees.
struct OverlaySegment {
    bool drawn = false;
    double x0 = 0.0;
    double x1 = 0.0;
    double value = 0.0;
};

// What the chart draws for a profile: steps firstCleared..14 lose their curves first, then each
// drawn segment is put on its step's curve (bottom: blue, board: red).
struct OverlayPlan {
    int firstCleared = 0;
    OverlaySegment bottom[kOverlaySteps];
    OverlaySegment board[kOverlaySteps];
    double axisMax = 0.0; // the x axis runs from 0 to the predicted end of the profile
};

// Lays out the steps from activeStepIndex on, starting at runTime - stepElapsed, with the
// setpoints stepSetpoints gives, and writes the spans of the steps it draws into segStart/segEnd.
// Steps before activeStepIndex keep their earlier spans. An index outside 0..14 or a step count
// above 15 never reaches beyond the 15 entries.
OverlayPlan computeOverlay(const ProfileData& profile, int activeStepIndex, int runTime,
                           int stepElapsed, double (&segStart)[kOverlaySteps],
                           double (&segEnd)[kOverlaySteps]);
