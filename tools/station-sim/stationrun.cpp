/*
 * Simulates the station running a profile: each 100 ms tick sets heater power levels from the
 * current step's modes, integrates the thermal model of bottom heater and board, then advances the
 * step timer. enterStep seeds each heater's ramp target from the measured temperature, and control
 * moves those targets toward the setpoints each tick. For steps with a regulated heater the step
 * timer only starts once atSetpoint holds. After the last step's duration the run stops.
 */
#include "stationrun.h"

#include <cmath>

namespace
{

constexpr double kBottomHeat = 4.0;   // degrees per second at full power
constexpr double kBottomLoss = 0.008; // per second, toward room temperature
constexpr double kTopHeat = 3.0;
constexpr double kCoupling = 0.02; // bottom heater to board
constexpr double kBoardLoss = 0.004;
constexpr double kFanFactor = 5.0;
constexpr double kGain = 0.1; // full power at 10 degrees below the target
constexpr double kCascadeGain = 2.0;

int level(double fraction)
{
    // Clamps first so negative or excess demands saturate; e.g. fraction 0.53 gives round(8.48) =
    // 8.
    return int(std::lround(qBound(0.0, fraction, 1.0) * StationRun::kFullPower));
}

// Moves a ramp target toward the setpoint by at most rate tenths of a degree per second.
double ramp(double target, double setpoint, quint16 rate, double dt)
{
    if (rate == 0)
        return setpoint;
    // E.g. rate 25 with dt 0.1 moves the target 0.25 degrees per tick.
    const double stepSize = rate / 10.0 * dt;
    // Snapping within one step keeps the target from overshooting and stepping back and forth
    // around the setpoint.
    if (std::fabs(setpoint - target) <= stepSize)
        return setpoint;
    return target + (setpoint > target ? stepSize : -stepSize);
}

} // namespace

using namespace StationMode;

bool StationRun::regulated(quint16 mode)
{
    return mode == BottomTemp || mode == BoardTemp;
}

void StationRun::start(const QVector<StationStep>& steps)
{
    // At most 15 steps are kept; the run clock is reset even when there is nothing to run.
    m_steps = steps.mid(0, kStationMaxSteps);
    m_runMs = 0;
    if (m_steps.isEmpty()) {
        stop();
        return;
    }
    // Steps are numbered from 1, and step() reads m_steps[m_step - 1].
    enterStep(1);
}

void StationRun::stop()
{
    m_step = 0;
    m_counting = false;
    m_stepElapsedMs = 0;
    m_runMs = 0;
    m_bottomPower = 0;
    m_topPower = 0;
}

void StationRun::setTemperatures(double board, double bottom)
{
    m_board = board;
    m_bottom = bottom;
}

void StationRun::enterStep(int k)
{
    m_step = k;
    m_stepElapsedMs = 0;
    const StationStep& s = step();
    // Targets start at the measured temperature each mode works on, so a ramp climbs from where
    // the step begins and Hold keeps that value.
    m_bottomHeater.target = s.bottomMode == BoardTemp ? m_board : m_bottom;
    m_topHeater.target = m_board;
    // Steps without a regulated heater count from the start; otherwise the timer waits unless the
    // setpoints are already reached.
    m_counting = !(regulated(s.bottomMode) || regulated(s.topMode)) || atSetpoint();
}

bool StationRun::atSetpoint() const
{
    const StationStep& s = step();
    auto reached = [](double measured, double setpoint) {
        // A setpoint below room temperature is as far as the station can cool.
        return std::fabs(measured - setpoint) <= kReachBand ||
               (setpoint < kRoomTemp && measured <= kRoomTemp + kReachBand);
    };
    if (s.bottomMode == BottomTemp && !reached(m_bottom, s.bottomSetpoint))
        return false;
    if (s.bottomMode == BoardTemp && s.topMode == BoardTemp) {
        // One board, two setpoints: either one will do, or a step could wait forever.
        return reached(m_board, s.bottomSetpoint) || reached(m_board, s.topSetpoint);
    }
    if (s.bottomMode == BoardTemp && !reached(m_board, s.bottomSetpoint))
        return false;
    if (s.topMode == BoardTemp && !reached(m_board, s.topSetpoint))
        return false;
    return true;
}

double StationRun::boardLoss() const
{
    return kBoardLoss * (fanOn() ? kFanFactor : 1.0);
}

bool StationRun::fanOn() const
{
    return running() && step().fan != 0;
}

int StationRun::signalCode() const
{
    return running() ? step().signalCode : 0;
}

int StationRun::timeLeftSeconds() const
{
    if (!running())
        return 0;
    const qint64 total = qint64(step().duration) * 1000;
    if (!m_counting)
        return step().duration;
    const qint64 left = qMax<qint64>(0, total - m_stepElapsedMs);
    // Rounds up, so 1500 ms left shows 2 seconds and only 0 ms shows 0.
    return int((left + 999) / 1000);
}

void StationRun::advance(qint64 ms)
{
    if (ms <= 0)
        return;
    // Remainders below a tick carry over: advance(250) runs two ticks and keeps 50 ms for the next
    // call.
    m_pendingMs += ms;
    while (m_pendingMs >= kTickMs) {
        m_pendingMs -= kTickMs;
        tick();
    }
}

void StationRun::control(double dt)
{
    if (!running()) {
        m_bottomPower = 0;
        m_topPower = 0;
        return;
    }
    const StationStep& s = step();

    switch (s.bottomMode) {
    case FixedPower:
        m_bottomPower = StationStep::powerLevel(s.bottomSetpoint);
        break;
    case BottomTemp:
        m_bottomHeater.target = ramp(m_bottomHeater.target, s.bottomSetpoint, s.bottomRate, dt);
        [[fallthrough]];
    case Hold: {
        const double t = m_bottomHeater.target;
        // A holding term that offsets the heater's loss at the target plus a proportional
        // correction; e.g. target 125 with the heater at 120 gives 0.2 + 0.5 = 0.7, level 11.
        m_bottomPower = level(kBottomLoss * (t - kRoomTemp) / kBottomHeat + kGain * (t - m_bottom));
        break;
    }
    case BoardTemp: {
        // Works on the board through the heater: the heater temperature that would hold the
        // board at the target, corrected by the board's error, then regulated like BottomTemp.
        m_bottomHeater.target = ramp(m_bottomHeater.target, s.bottomSetpoint, s.bottomRate, dt);
        const double t = m_bottomHeater.target;
        // The board settles where coupling from the heater balances its loss, so the heater must
        // exceed the target by that loss over kCoupling, plus twice the board's error.
        const double heater =
            t + boardLoss() * (t - kRoomTemp) / kCoupling + kCascadeGain * (t - m_board);
        m_bottomPower =
            level(kBottomLoss * (heater - kRoomTemp) / kBottomHeat + kGain * (heater - m_bottom));
        break;
    }
    default: // Off, Standby and codes the station does not know
        m_bottomPower = 0;
        break;
    }

    switch (s.topMode) {
    case FixedPower:
        m_topPower = StationStep::powerLevel(s.topSetpoint);
        break;
    case BoardTemp:
        m_topHeater.target = ramp(m_topHeater.target, s.topSetpoint, s.topRate, dt);
        [[fallthrough]];
    case Hold: {
        const double t = m_topHeater.target;
        // Board loss at the target minus what the bottom heater already supplies through coupling,
        // divided by the top heater's strength; a negative result gives level 0.
        const double hold = (boardLoss() * (t - kRoomTemp) - kCoupling * (m_bottom - t)) / kTopHeat;
        m_topPower = level(hold + kGain * (t - m_board));
        break;
    }
    default:
        m_topPower = 0;
        break;
    }
}

void StationRun::tick()
{
    const double dt = kTickMs / 1000.0;
    control(dt);

    const double pb = double(m_bottomPower) / kFullPower;
    const double pt = double(m_topPower) / kFullPower;
    const double loss = boardLoss();
    // Both new temperatures are computed from the old ones before either is stored, one Euler step
    // with the same dt control used.
    const double bottom = m_bottom + dt * (kBottomHeat * pb - kBottomLoss * (m_bottom - kRoomTemp));
    const double board = m_board + dt * (kTopHeat * pt + kCoupling * (m_bottom - m_board) -
                                         loss * (m_board - kRoomTemp));
    m_bottom = bottom;
    m_board = board;

    // Temperatures keep evolving while idle, drifting toward room temperature with zero power.
    if (!running())
        return;
    m_runMs += kTickMs;
    if (!m_counting) {
        // The tick that reaches the setpoint does not count toward the duration; counting begins
        // on the next tick.
        m_counting = atSetpoint();
        return;
    }
    m_stepElapsedMs += kTickMs;
    // A step with duration 0 ends on its first counting tick.
    if (m_stepElapsedMs >= qint64(step().duration) * 1000) {
        if (m_step < m_steps.size())
            enterStep(m_step + 1);
        else
            stop();
    }
}
