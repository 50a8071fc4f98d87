#include "runmonitor.h"

RunMonitor::Poll RunMonitor::onStatus(const StatusReply& status, bool busy,
                                      int lastHighlightRow) const
{
    Poll poll;
    const int step = status.currentStep();
    if (step == 0) {
        poll.unlock = busy;
        // The recorder whitens its last row on every idle poll, soldering only once.
        if (mode == Mode::Registrator || busy)
            poll.clearRow = lastHighlightRow;
        return poll;
    }
    poll.running = true;
    poll.lock = true;
    poll.activeStepIndex = step - 1;
    // Step k sits in row k + 1; row k held the step before (the hidden cell for step 1).
    poll.highlightRow = step + 1;
    poll.clearRow = step;
    poll.appendSample = true;
    return poll;
}

RunMonitor::AfterSample RunMonitor::afterSample(const StatusReply& status, int sampleCount,
                                                bool profileStale) const
{
    AfterSample next;
    const bool first = sampleCount == 1;
    const bool counting = status.stepRunning() == 1;
    if (mode == Mode::Registrator) {
        next.forgetOpenedReport = first;
        next.readRunningProfile = first || profileStale;
        next.askStepTimeLeft = counting;
        next.resetStepElapsed = !counting;
        next.drawOverlay = next.readRunningProfile || !counting;
    } else {
        // After the link's return the table shows the station's running profile again.
        next.readRunningProfile = profileStale;
        next.drawOverlay = first || profileStale || !counting;
        next.showStopAgain = counting;
    }
    next.recordSetpoints = next.drawOverlay;
    next.replot = !counting;
    return next;
}

std::optional<int> RunMonitor::elapsedInStep(const ProfileData& profile, int currentStep,
                                             quint16 timeLeft)
{
    const int index = currentStep - 1;
    if (index < 0 || index >= kMaxSteps)
        return std::nullopt;
    // Only the low byte carries the seconds left.
    return int(profile.steps[index].duration) - int(timeLeft & 0xFF);
}
