#include "runmonitor.h"

RunMonitor::Poll RunMonitor::onStatus(const StatusReply& status, std::optional<Mode> followed)
{
    step = status.currentStep();
    timerCounting = status.stepRunning();
    if (step != 0) {
        runSeconds = status.runSeconds();
    } else {
        runSeconds = 0;
        activeIndex = 0;
        elapsed = 0;          // an overlay drawn after the run starts at time 0
        profileStale = false; // the run the link came back to is over
    }

    Poll poll;
    if (!followed)
        return poll;
    mode = *followed;
    bool& busyLatch = mode == Mode::Paika ? paikaBusy : registratorBusy;
    if (step == 0) {
        poll.unlock = busyLatch;
        // The recorder whitens its last row on every idle poll, soldering only once.
        if (mode == Mode::Registrator || busyLatch)
            poll.clearRow = highlighted;
        busyLatch = false;
        return poll;
    }
    poll.running = true;
    poll.lock = true;
    activeIndex = step - 1;
    // Step k sits in row k + 1; row k held the step before (the hidden cell for step 1).
    poll.highlightRow = step + 1;
    poll.clearRow = step;
    poll.appendSample = true;
    highlighted = poll.highlightRow;
    busyLatch = true;
    return poll;
}

RunMonitor::AfterSample RunMonitor::afterSample(const StatusReply& status, int sampleCount) const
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
        // Soldering never reads the profile back, as it runs the one loaded; after the link's
        // return the table shows the profile the run began with again.
        next.keepRunProfile = first;
        next.showKeptProfile = profileStale && !first;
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
