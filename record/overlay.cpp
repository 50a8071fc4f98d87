/*
 * Lays the profile's steps from the active one on end to end along the run's time axis, and
 * records the span of each step it draws.
 */
#include "overlay.h"

#include <algorithm>

OverlayPlan computeOverlay(const ProfileData& profile, int activeStepIndex, int runTime,
                           int stepElapsed, double (&segStart)[kOverlaySteps],
                           double (&segEnd)[kOverlaySteps])
{
    OverlayPlan plan;
    // A negative index starts at step 0, and one at or past the step count lays out nothing,
    // leaving axisMax at the origin.
    const int first = std::clamp(activeStepIndex, 0, kOverlaySteps);
    const int count = std::min<int>(profile.stepCount, kOverlaySteps);
    plan.firstCleared = first;

    // Where the current step began: its elapsed time back from now (now itself when unknown).
    const qint64 origin = qint64(runTime) - stepElapsed;
    qint64 sum = 0;
    for (int j = first; j < count; ++j) {
        const ProfileStep& step = profile.steps[j];
        const double x0 = double(origin + sum);
        // Example: runTime 300 and stepElapsed 40 put a 90 s first step at 260..350.
        const double x1 = double(origin + sum + step.duration);
        auto place = [&](OverlaySegment& segment, double value) {
            segment = {true, x0, x1, value};
            segStart[j] = x0;
            segEnd[j] = x1;
        };
        const StepSetpoints setpoints = stepSetpoints(step);
        if (setpoints.hasBottom)
            place(plan.bottom[j], setpoints.bottom);
        if (setpoints.hasBoard)
            place(plan.board[j], setpoints.board);
        sum += step.duration;
    }
    plan.axisMax = double(origin + sum);
    return plan;
}
