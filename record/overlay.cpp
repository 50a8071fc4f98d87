#include "overlay.h"

#include <algorithm>

OverlayPlan computeOverlay(const ProfileData& profile, int activeStepIndex, int runTime,
                           int stepElapsed, double (&jobBoard)[kOverlaySteps],
                           double (&jobBottom)[kOverlaySteps], double (&segStart)[kOverlaySteps],
                           double (&segEnd)[kOverlaySteps])
{
    OverlayPlan plan;
    const int first = std::clamp(activeStepIndex, 0, kOverlaySteps);
    const int count = std::min<int>(profile.stepCount, kOverlaySteps);
    plan.firstCleared = first;

    // Where the current step began: its elapsed time back from now (now itself when unknown).
    const qint64 origin = qint64(runTime) - stepElapsed;
    qint64 sum = 0;
    for (int j = first; j < count; ++j) {
        const ProfileStep& step = profile.steps[j];
        const double x0 = double(origin + sum);
        const double x1 = double(origin + sum + step.duration);
        auto place = [&](OverlaySegment& segment, double value) {
            segment = {true, x0, x1, value};
            segStart[j] = x0;
            segEnd[j] = x1;
        };
        if (step.bottomMode == BottomTemp) {
            jobBottom[j] = step.bottomSetpoint;
            place(plan.bottom[j], jobBottom[j]);
        } else if (step.bottomMode == BoardTemp) {
            jobBoard[j] = step.bottomSetpoint;
            place(plan.board[j], jobBoard[j]);
        }
        // The top heater regulates on the board sensor too; its setpoint wins the red line.
        if (step.topMode == BoardTemp) {
            jobBoard[j] = step.topSetpoint;
            place(plan.board[j], jobBoard[j]);
        }
        sum += step.duration;
    }
    plan.axisMax = double(origin + sum);
    return plan;
}
